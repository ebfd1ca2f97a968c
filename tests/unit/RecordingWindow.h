// A clock window for the settings and placement suites: it holds the values
// those read and write, and writes down every operation in order.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/Placement.h"
#include "core/Settings.h"

class TRecordingWindow : public ISettingsWindow, public IPlacementWindow {
 public:
  int Left() const override { return FLeft; }
  void SetLeft(int left) override { Note("Left", FLeft = left); }
  int Top() const override { return FTop; }
  void SetTop(int top) override { Note("Top", FTop = top); }
  bool Visible() const override { return FVisible; }
  void SetVisible(bool visible) override { Note("Visible", FVisible = visible); }
  bool K1Checked() const override { return FK1; }
  void SetK1Checked(bool checked) override { Note("K1", FK1 = checked); }
  bool K2Checked() const override { return FK2; }
  void SetK2Checked(bool checked) override { Note("K2", FK2 = checked); }
  bool K3Checked() const override { return FK3; }
  void SetK3Checked(bool checked) override { Note("K3", FK3 = checked); }
  void SetWindowPos(std::intptr_t insertAfter, unsigned flags) override {
    char flagText[16];
    std::snprintf(flagText, sizeof flagText, "0x%02X", flags);
    Log.push_back("SetWindowPos " + std::to_string(insertAfter) + " " + flagText);
  }
  void DrawPose() override { Log.push_back("DrawPose"); }
  void Invalidate() override { Log.push_back("Invalidate"); }

  // Where the system placed the window before the settings, and the check
  // marks as the layout stores them.
  int FLeft = 7;
  int FTop = 9;
  bool FVisible = true;
  bool FK1 = false;
  bool FK2 = false;
  bool FK3 = false;
  std::vector<std::string> Log;

 private:
  void Note(const char* what, int value) { Log.push_back(what + (" " + std::to_string(value))); }
};
