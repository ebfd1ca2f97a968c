/*
 * Checks the functions that read and rewrite the text of a desktop entry. One decides whether an
 * entry starts its program at log-in, one returns the entry with a given program path in it, and
 * one returns it marked as hidden. All take and return plain strings, so no file is touched, and
 * the results are compared byte for byte, line ends included.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/formats/DesktopEntry.h"

namespace {

// Ends with a line break, so that a test can append a further key or group directly.
const std::string Shipped =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Morvane\n"
    "Exec=morvane\n"
    "Icon=morvane\n"
    "X-GNOME-Autostart-enabled=true\n";

TEST(DesktopEntry, AnEntryStartsItsProgramUnlessItIsHiddenOrSwitchedOff) {
  // Keys count only inside the desktop entry group: Hidden in a later group changes nothing, and
  // an Exec before any group header starts nothing. Blanks around the value are ignored.
  const struct {
    const char* What;
    std::string Entry;
    bool Starts;
  } cases[] = {
      {"the shipped one", Shipped, true},
      {"someone else's Exec", "[Desktop Entry]\nExec=/opt/clock --quiet\n", true},
      {"hidden", Shipped + "Hidden=true\n", false},
      {"hidden, with blanks", "[Desktop Entry]\nHidden = true \n", false},
      {"not hidden", Shipped + "Hidden=false\n", true},
      {"switched off in GNOME's way",
       "[Desktop Entry]\nExec=morvane\nX-GNOME-Autostart-enabled=false\n", false},
      {"hidden in another group only", Shipped + "[Desktop Action x]\nHidden=true\n", true},
      {"no group of a desktop entry", "Exec=morvane\n", false},
      {"nothing", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryStartsAtLogIn(c.Entry), c.Starts) << c.What;
}

// Exec and TryExec name the program by its path, in the format's quoting
// and escapes; the rest of the entry stays as it was.
TEST(DesktopEntry, TheEntryWrittenStartsTheProgramByItsPath) {
  // Exec passes through more layers than TryExec. For /opt/$x\y/m% quoting puts a backslash before
  // the dollar sign and the backslash, the string escape then doubles every backslash, and the
  // percent sign is doubled as well. TryExec gets the string escape alone: no quotes, and a single
  // percent sign.
  const struct {
    const char* Program;
    const char* Exec;
    const char* TryExec;
  } cases[] = {
      {"/usr/bin/morvane", "/usr/bin/morvane", "/usr/bin/morvane"},
      {"/home/a b/morvane", "\"/home/a b/morvane\"", "/home/a b/morvane"},
      {"/opt/$x\\y/m%", "\"/opt/\\\\$x\\\\\\\\y/m%%\"", "/opt/$x\\\\y/m%"},
      {"/opt/100%/morvane", "/opt/100%%/morvane", "/opt/100%/morvane"},
      {"/tmp/a\nb", "\"/tmp/a\\nb\"", "/tmp/a\\nb"},
  };
  for (const auto& c : cases) {
    const std::string exec = std::string("Exec=") + c.Exec + "\n";
    const std::string tryExec = std::string("TryExec=") + c.TryExec + "\n";
    // Exec is replaced in its place, while TryExec, which the shipped entry lacks, is added at the
    // end.
    EXPECT_EQ(EntryStarting(Shipped, c.Program),
              "[Desktop Entry]\nType=Application\nName=Morvane\n" + exec +
                  "Icon=morvane\nX-GNOME-Autostart-enabled=true\n" + tryExec)
        << c.Program;
  }
}

// The Exec of the action group must stay as it is, because only the main group's keys are
// rewritten.
TEST(DesktopEntry, ATryExecThereIsReplacedWhereItStandsAndLineEndsAreKept) {
  EXPECT_EQ(
      EntryStarting("[Desktop Entry]\r\nTryExec=morvane\r\nExec=morvane\r\n\r\n"
                    "[Desktop Action quit]\r\nExec=other\r\n",
                    "/usr/local/bin/morvane"),
      "[Desktop Entry]\r\nTryExec=/usr/local/bin/morvane\r\nExec=/usr/local/bin/morvane\r\n\r\n"
      "[Desktop Action quit]\r\nExec=other\r\n");
}

TEST(DesktopEntry, AHiddenEntryStartsNothing) {
  const std::string hidden = HiddenEntry(Shipped);
  EXPECT_EQ(hidden, Shipped + "Hidden=true\n");
  EXPECT_FALSE(EntryStartsAtLogIn(hidden));
  // An entry that already says Hidden=false must end up hidden too; the outcome is checked here,
  // not the text.
  EXPECT_FALSE(EntryStartsAtLogIn(HiddenEntry(Shipped + "Hidden=false\n")));
}

}  // namespace
