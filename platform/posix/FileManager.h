// Opens a folder in the desktop's file manager, with xdg-open.
#pragma once

#include <string>

// Starts xdg-open for the folder, apart from the program, so that it and the
// file manager it starts outlive the program and are never its to wait for.
// False when it cannot be started, xdg-open missing among them.
bool OpenInFileManager(const std::string& folder);
