// Desktop entries as the XDG autostart reads them: whether an entry has its
// program started at log-in, and an entry made from another to start a
// program of its own.
#pragma once

#include <string>
#include <string_view>

// Whether a session starts the program of the entry: one with a group
// [Desktop Entry] that neither says Hidden=true nor is switched off the way
// GNOME switches entries off (X-GNOME-Autostart-enabled=false).
bool EntryStartsAtLogIn(std::string_view entry);

// The entry with Exec and TryExec, added where it has none, naming the
// program by its path, written as the format asks: Exec quoted and escaped
// where the path holds a character it reserves, both with their backslashes
// and line breaks escaped. Every other line stays as it stands.
std::string EntryStarting(std::string_view entry, std::string_view program);

// The entry with Hidden=true: for the user's folder, where it hides an
// entry of the same name that the system gives.
std::string HiddenEntry(std::string_view entry);
