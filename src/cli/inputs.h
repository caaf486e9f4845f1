// The command line's inputs as the list of entries to convert: a file is one entry, a folder
// gives its files as the desktop program's folder import takes them (sorted by name, hidden files
// too, subfolders left out), and with a descent the files of its subfolders after them.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> EntriesOfInputs(const std::vector<std::string>& inputs, bool recursive);
