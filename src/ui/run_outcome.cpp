#include "ui/run_outcome.h"

#include <cstddef>

#include "runtime/code_page.h"

namespace {

// Enough to show what went wrong without a message box taller than the screen.
constexpr std::size_t kNamedFailures = 5;

std::string_view FailureText(EntryFailure why) {
  switch (why) {
    case EntryFailure::NotInList:
      return "已不在列表中";
    case EntryFailure::CannotRead:
      return "无法读取文件";
    case EntryFailure::TooLarge:
      return "文件太大";
    case EntryFailure::NotAPicture:
      return "不是图片或图片已损坏";
    case EntryFailure::NoFormat:
      return "转换格式无效, 请在转换设置中重新选择";
    case EntryFailure::CannotWrite:
      return "无法写入保存目录";
  }
  return "";
}

}  // namespace

void RunOutcome::EntryFailed(int number, std::string_view path, EntryFailure why) {
  ++failed_;
  if (named_.size() < kNamedFailures) {
    named_.push_back({number, std::string(path), why});
  }
}

std::string RunOutcome::EndMessage() const {
  if (failed_ == 0) {
    return "图片转换完毕!";
  }
  // Appended piece by piece: GCC 12 for Windows takes a literal put before a string for an
  // overlapping copy.
  std::string text = "转换了 ";
  text += std::to_string(written_);
  text += " 张图片, ";
  text += std::to_string(failed_);
  text += " 张失败:";
  for (const Failure& failure : named_) {
    text += "\n第 ";
    text += std::to_string(failure.number);
    text += " 张";
    if (!failure.path.empty()) {
      // Paths are in the system's code page; the message is UTF-8 like every text it shows.
      text += ' ';
      text += rt::Utf8FromSystem(failure.path);
    }
    text += ": ";
    text += FailureText(failure.why);
  }
  if (const int unnamed = failed_ - static_cast<int>(named_.size()); unnamed > 0) {
    text += "\n另有 ";
    text += std::to_string(unnamed);
    text += " 张失败.";
  }
  return text;
}
