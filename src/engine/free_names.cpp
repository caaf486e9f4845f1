#include "engine/free_names.h"

#include <limits>
#include <utility>

#include "runtime/files.h"
#include "runtime/path.h"

std::string OutputName(const std::string& folder, std::int64_t number,
                       const std::string& extension) {
  std::string name = folder;
  name += rt::kPathSeparator;
  name += std::to_string(number);
  name += extension;
  return name;
}

bool FreeNameSearch::Write(const std::string& folder, std::int64_t number,
                           const std::string& extension, const rt::Bytes& picture,
                           const NameSearchHooks& hooks, std::string& written) {
  const bool sameFolder = folder == folder_ && extension == extension_;
  for (std::int64_t tries = 0;; ++tries, ++number) {
    if (tries > 0 && hooks.betweenTries) {
      hooks.betweenTries();
    }
    // After the entry's own number and the next one, the search goes on past where it last
    // found room: the numbers in between were taken a moment ago.
    if (tries == 2 && sameFolder && lastFound_ >= number) {
      number = lastFound_ + 1;
    }
    if (number == std::numeric_limits<std::int64_t>::max()) {
      return false;  // no number is left to try
    }
    std::string name = OutputName(folder, number, extension);
    if (rt::FileExists(name) || (hooks.takenAnyway && hooks.takenAnyway(name))) {
      continue;
    }
    if (const rt::NewFileResult result = hooks.writeNewFile ? hooks.writeNewFile(name, picture)
                                                            : rt::WriteNewFile(name, picture);
        result != rt::NewFileResult::NameTaken) {
      if (result != rt::NewFileResult::Written) {
        return false;  // a failure left nothing behind
      }
      folder_ = folder;
      extension_ = extension;
      lastFound_ = number;
      written = std::move(name);
      return true;
    }
  }
}
