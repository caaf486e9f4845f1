#include "ui/picture_list_commands.h"

#include <string>
#include <vector>

#include "runtime/controls.h"
#include "runtime/dialogs.h"
#include "runtime/files.h"
#include "runtime/gui.h"
#include "runtime/path.h"
#include "runtime/platform.h"
#include "state/app_state.h"
#include "state/config_file.h"
#include "ui/main_window.h"

void AddPicture() {
  rt::FileDialogSetKind(通用对话框1, rt::FileDialogKind::OpenFile);
  if (!rt::FileDialogOpen(通用对话框1)) {
    return;
  }
  const int position = rt::ListAddText(列表框1, rt::FileDialogFileName(通用对话框1));
  rt::ListSetSelection(列表框1, position);
}

void ImportFolder() {
  const std::string folder = rt::ChooseFolder("请选择图片目录:");
  if (folder.empty()) {
    return;
  }
  ImportFolderAt(folder);
}

void AddPaths(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    // A folder's import lets messages run, and the main window may be closed meanwhile.
    if (!rt::ControlExists(列表框1)) {
      return;
    }
    if (rt::FolderExists(path)) {
      ImportFolderAt(rt::ChosenFolderText(path));
      continue;
    }
    const int position = rt::ListAddText(列表框1, path);
    rt::ListSetSelection(列表框1, position);
  }
}

void ImportFolderAt(const std::string& folder) {
  // The separator goes in even after the root folder, which already ends in one.
  const std::string prefix = folder + rt::kPathSeparator;
  rt::OpenFileSearch search;
  std::string name = search.First(prefix + "*.*");
  while (!name.empty()) {
    // Every command can run inside the message step below, closing the main window too:
    // once the list is gone there is nothing left to add to.
    if (!rt::ControlExists(列表框1)) {
      return;
    }
    const int position = rt::ListAddText(列表框1, prefix + name);
    rt::ListSetSelection(列表框1, position);
    name = search.Next();
    rt::LetPendingMessagesRun();
  }
}

void RemovePicture() {
  rt::ListRemoveAt(列表框1, rt::ListSelection(列表框1));
}

void ClearPictures() {
  rt::ListRemoveAll(列表框1);
}

void ChooseSaveFolder() {
  // A cancelled chooser empties the save folder too, so the next run asks for one first.
  std::string folder = rt::ChooseFolder("请选择图片保存目录:");
  if (!CanBeStored(folder)) {
    // Stored, it would load back as another folder; the save folder stays as it was.
    rt::ShowMessage("目录名称中有换行符, 无法保存, 请另选一个目录.", "温馨提示!");
    return;
  }
  AppState.saveFolder.swap(folder);
  StoreSaveFolder(AppState.saveFolder);
}
