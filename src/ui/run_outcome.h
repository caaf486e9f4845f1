// What a conversion run tells the person at its end: how many entries were written, how many
// failed, and why the first of them failed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/entry_failure.h"

class RunOutcome {
 public:
  void EntryWritten() { ++written_; }
  void EntryFailed(int number, std::string_view path, EntryFailure why);

  // "图片转换完毕!" when no entry failed; otherwise the counts and the first failures named.
  std::string EndMessage() const;

 private:
  struct Failure {
    int number;
    std::string path;
    EntryFailure why;
  };
  int written_ = 0;
  int failed_ = 0;
  std::vector<Failure> named_;  // the first few failures; the rest are only counted
};
