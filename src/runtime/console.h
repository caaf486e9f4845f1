// What a command-line tool needs of its console: whether a stream is a terminal, writing to it,
// and the interrupt (Ctrl+C, a request to terminate), which it is told of
// instead of being ended by it.
#pragma once

#include <string_view>

namespace rt {

enum class ConsoleStream { Output, Error };

// True when the stream goes to a terminal a person reads, not into a file or a pipe.
bool IsTerminal(ConsoleStream stream);

// Writes `text` (bytes of the system code page) whole; false when not all of it could be
// written, for instance into a pipe whose reader has gone.
bool WriteToConsole(ConsoleStream stream, std::string_view text);

// From now on an interrupt does not end the process: it is noted, and InterruptRequested tells
// of it. A reader that goes away from the output no longer ends the process either.
void NoteInterrupts();
bool InterruptRequested();

}  // namespace rt
