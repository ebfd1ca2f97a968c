// The XDG autostart entry that has the session start the clock at log-in:
// the user's own, in $XDG_CONFIG_HOME/autostart (else ~/.config/autostart),
// over one of the same name that the system gives, in each folder of
// $XDG_CONFIG_DIRS (else /etc/xdg) below autostart/.
#pragma once

#include <string>
#include <vector>

// The name of the entry, as the packages ship it for the user to copy.
inline constexpr const char* AutostartFileName = "morvane.desktop";

struct TAutostartFolders {
  std::string User;  // empty when the user has no home folder
  std::vector<std::string> System;
};
TAutostartFolders AutostartFolders();

class TAutostart {
 public:
  // shippedEntry is the entry the packages ship; the one written is that
  // entry starting program.
  TAutostart(TAutostartFolders folders, std::string shippedEntry, std::string program);

  // Whether the session will start the clock: by the first entry of the
  // name that can be read, the user's first, whatever program it names.
  bool Starts() const;
  // Writes the user's entry, or removes it and, where an entry of the
  // system's would still start the clock, writes one that hides it. An
  // entry that is a symbolic link is replaced or removed itself, never the
  // file it leads to. False when the session would not do as asked.
  bool Set(bool start) const;

 private:
  std::string UserEntry() const;
  // Whether an entry of the system's starts the clock, the user's aside.
  bool SystemStarts() const;

  TAutostartFolders FFolders;
  std::string FShippedEntry;
  std::string FProgram;
};

// The absolute path of the program that is running, as the system gives
// it; empty when it does not.
std::string RunningProgram();
