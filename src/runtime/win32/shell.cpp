// The desktop's shell is ShellExecuteA of shell32.dll.
#include "runtime/shell.h"

#include <string>

#include "runtime/win32/dynamic_calls.h"

namespace rt {

void AskShell(WindowHandle owner, std::string_view operation, std::string_view target,
              std::string_view parameters, std::string_view folder, int showState) {
  // Each view is copied into a std::string so the call receives zero-terminated texts, which the
  // views themselves need not be.
  const std::string operationText(operation);
  const std::string targetText(target);
  const std::string parametersText(parameters);
  const std::string folderText(folder);
  // The returned value is not examined; the caller learns nothing of whether the launch worked.
  win32::dll::ShellExecuteA(reinterpret_cast<HWND>(owner), operationText.c_str(),
                            targetText.c_str(), parametersText.c_str(), folderText.c_str(),
                            showState);
}

}  // namespace rt
