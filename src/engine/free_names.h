// The search for a free output name: the entry's own number first, then the next ones, never
// replacing anything. It remembers where it last found room in its folder, so that a run over a
// folder that already holds its numbers tries a few names per entry, not every taken one again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/bytes.h"
#include "runtime/files.h"

// What a caller adds to the search; each may be left empty.
struct NameSearchHooks {
  // Runs between two tries; the desktop run lets window messages run there.
  std::function<void()> betweenTries;
  // True for a name that counts as taken although no file has it yet.
  std::function<bool(const std::string&)> takenAnyway;
  // Writes the new file in place of rt::WriteNewFile; the desktop run writes on another thread
  // while the window answers.
  std::function<rt::NewFileResult(const std::string&, const rt::Bytes&)> writeNewFile;
};

class FreeNameSearch {
 public:
  // Writes `picture` as folder + separator + number + extension, or under the first free number
  // after it. True with the name in `written` when the picture was written; false when it
  // could not be, with nothing left behind and `written` untouched.
  bool Write(const std::string& folder, std::int64_t number, const std::string& extension,
             const rt::Bytes& picture, const NameSearchHooks& hooks, std::string& written);

 private:
  // Where the last picture went in `folder_` with `extension_`: the numbers from the first try
  // up to it were found taken or taken by this search.
  std::string folder_;
  std::string extension_;
  std::int64_t lastFound_ = 0;
};

// folder + separator + decimal number + extension: the separator goes in even after a root
// folder that already ends in one.
std::string OutputName(const std::string& folder, std::int64_t number,
                       const std::string& extension);
