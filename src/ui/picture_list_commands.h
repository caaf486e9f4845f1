// The commands that fill and trim the picture list and choose the save folder.
#pragma once

#include <string>
#include <vector>

void AddPicture();
void ImportFolder();
void RemovePicture();
void ClearPictures();
void ChooseSaveFolder();

// Adds files and folders given by path, in order, as the commands above add them: a file as
// AddPicture adds the one it chose, a folder as ImportFolder imports the one it chose. Serves
// the command line and files dropped onto the main window.
void AddPaths(const std::vector<std::string>& paths);
// Imports every file of `folder` (as the folder chooser gives it), letting messages run after
// each.
void ImportFolderAt(const std::string& folder);
