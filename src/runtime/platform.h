// What the process needs of its platform around the windows: where the program lies, how a fault
// it cannot go on from is reported, and the form in which a chosen folder is handed out. Each
// platform's services implement it once; every GUI backend shares it.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Brings up what the user-interface thread needs of the platform, before anything else of the
// run (OLE on Windows).
void EnterPlatform();
// Lets go of what the platform holds for the program at the orderly end: the libraries bound by
// name, OLE.
void LeavePlatform();

// Works out the program folder from `programPath` (the running executable's own path when
// empty): the folder part, without a trailing separator, empty for a path without one. Makes
// it the working directory. False when the executable's own path cannot be read.
bool EnterProgramFolder(std::string programPath, std::string& programFolder);
// The running executable's folder, as EnterProgramFolder works it out, without entering it: for
// a command-line tool, whose relative paths are the caller's. False, `programFolder` untouched,
// when the executable's own path cannot be read.
bool FindProgramFolder(std::string& programFolder);

// The folder config.ini lives in, ending in a separator: `runFolder`, the program's own, wherever
// the program may write there (a portable copy, a build folder, any folder on Windows);
// otherwise, for an installed copy, the user's settings folder of the program
// ($XDG_CONFIG_HOME/picbatch/ on Linux). With `forStore`, a settings folder that is missing is
// made, so that the first store finds it.
std::string SettingsFolder(const std::string& runFolder, bool forStore);

// `path` made absolute against the working directory as it is now; an absolute path as it is.
std::string AbsolutePath(std::string path);

// Writes the fatal error report where the platform keeps such reports (standard error on Linux).
// Allocates nothing: it runs when memory is gone.
void WriteFatalReport(std::string_view fault);

// How many processors this process may run on; at least 1.
int UsableCores();

// A folder as the folder chooser hands it out: the root folder keeps its separator, any other
// folder has none at its end.
std::string ChosenFolderText(std::string folder);

}  // namespace rt
