// What a program without a window of its own tells the user: a program
// for Windows' desktop has no console, so the text goes where it can be
// read.
#pragma once

#include <string>

// To the file or pipe the program's output is sent to; else to the console
// of the program that started it; else, with no console at all, in a box
// (an information box when fine, a warning box otherwise), captioned with
// title. UTF-8 text.
void Report(const std::string& title, const std::string& text, bool fine);
