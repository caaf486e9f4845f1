// The configuration file config.ini in the program folder (or, for an installed copy, the user's
// settings folder): the save folder and the output format outlive the process there, in the
// section "配置".
#pragma once

#include <string>
#include <string_view>

// runFolder followed by "config.ini", built afresh for every read and write. When the program
// may not write its own folder (an installed copy), the file lies in the user's settings folder
// for the program instead, same format, same rules.
std::string ConfigFilePath();
// The same path for a store, which makes a missing settings folder first.
std::string ConfigFilePathForStore();

// Loads the save folder and the format code into AppState; a missing file, key or value gives
// the defaults: no save folder, GIF.
void LoadConfiguration();

// The main window's creation handler: loads the configuration.
void OnMainWindowCreated();

// Each store writes at once; a file that cannot be written is not noticed, and the value the
// caller already put into AppState holds for the rest of the process. A save folder with blanks
// or quotes at its ends is stored quoted, so that it loads back as it was.
void StoreSaveFolder(std::string_view folder);

// False for a value the file cannot hold: a line break would end its line and begin another.
bool CanBeStored(std::string_view value);
void StoreFormatCode(double code);
