// Why an entry was not written, in words a person understands: the same reasons for the desktop
// run and the command line.
#pragma once

enum class EntryFailure {
  NotInList,    // the entry was removed from the list before its turn came
  CannotRead,   // missing, a folder, locked or unreadable
  TooLarge,     // larger than any picture, or more than memory can hold
  NotAPicture,  // no picture, or a damaged one
  NoFormat,     // the format code names no output format
  CannotWrite,  // the save folder is missing, read-only or full
};
