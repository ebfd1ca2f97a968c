// What the user is told of a character's problems, in the clock's words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Character.h"

// A text with %1, %2... replaced by the arguments, in order.
std::string Substitute(std::string_view pattern, const std::vector<std::string>& arguments);

// "file: what is wrong", for one problem; path is the file's own path.
std::string ProblemLine(const TCharacterProblem& problem, const std::string& path);

// The box of a character that cannot be used: the folder, then each
// problem on a line of its own.
std::string BrokenCharacterText(TFolders& folders, const std::string& folder,
                                const std::vector<TCharacterProblem>& problems);
