// The whole clock on the simulated desktop, with artwork whose every colour
// is known, so that a frame can be checked pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Morvane.h"
#include "platform/formats/BmpFile.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/library/Forms.h"
#include "platform/rules/Desktop.h"
#include "support/LabelExpectation.h"
#include "tools/imagefiles/BmpWriter.h"
#include "ui/Texts.h"
#include "ui/Unit1.h"

inline constexpr const char* SectionKey = "Software\\Tessaline\\Morvane";
inline constexpr const char* VendorKey = "Software\\Tessaline";
inline constexpr const char* DisplayName = "モルヴェーン";
inline constexpr TPixel Black = 0;

// Pictures in the shapes the clock expects: the character with black
// margins, six pose cells with black corners and black dots inside (so the
// wallpaper shows through them when pinned), and a digit strip whose cells
// are told apart by colour.
// Another variant is the same shapes in other colours, for a character of
// one's own.
class TTestArtwork {
 public:
  explicit TTestArtwork(int variant = 0) {
    const int v = 100 * variant;
    TBitmap character(75, 150);
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 75; ++x)
        character.ScanLine(y)[x] =
            y < 6 || x < 3 || x > 72 ? Black : RGBPixel(90 + x, 40 + y, 20 + v);
    TBitmap poses(55, 300);
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 55; ++x) {
        const int i = y / 50;
        const int cy = y % 50;
        const bool corner = (x < 2 || x > 52) && (cy < 2 || cy > 47);
        const bool dot = (x + cy + i) % 9 == 0;
        poses.ScanLine(y)[x] = corner || dot ? Black : RGBPixel(200 - v, 30 * i + x, 100 + cy);
      }
    TBitmap digits(132, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 132; ++x) {
        const bool ground = y < 2 || y == 29 || x % 12 < 2;
        digits.ScanLine(y)[x] =
            ground ? Black : RGBPixel(20 * (x / 12) + 10, 8 * y, x % 12 * 20 + v / 4);
      }
    FCharacter = EncodeBmp(character, 24);
    FPoses = EncodeBmp(poses, 24);
    FDigits = EncodeBmp(digits, 24);
    FIcon = {0, 0, 1, 0, 1, 0};
    Rebuild();
  }

  std::span<const TResource> Resources() const { return FTable; }
  // Replaces the bytes of one picture, for a damaged build.
  void Replace(const std::string& name, std::vector<std::uint8_t> bytes) {
    if (name == "CHARACTER") FCharacter = std::move(bytes);
    if (name == "POSES") FPoses = std::move(bytes);
    Rebuild();
  }

  void LoadDigits(TBitmap& digits) const { LoadBmp(digits, FDigits); }
  // The three pictures as files of a character's folder.
  const std::vector<std::uint8_t>& CharacterFile() const { return FCharacter; }
  const std::vector<std::uint8_t>& PosesFile() const { return FPoses; }
  const std::vector<std::uint8_t>& DigitsFile() const { return FDigits; }

  // Pose image i: the character with cell i pasted into (10,45)-(65,95).
  void LoadPoseImage(int i, TBitmap& image) const {
    LoadBmp(image, FCharacter);
    TBitmap poses;
    LoadBmp(poses, FPoses);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 55; ++x) image.ScanLine(45 + y)[10 + x] = poses.Pixel(x, 50 * i + y);
  }

 private:
  void Rebuild() {
    FTable = {
        {"CHARACTER", FCharacter}, {"POSES", FPoses}, {"DIGITS", FDigits}, {"MAINICON", FIcon}};
  }
  std::vector<std::uint8_t> FCharacter, FPoses, FDigits, FIcon;
  std::vector<TResource> FTable;
};

// One run of the program, as one process on the desktop: its own
// application object, its mutex released when it ends.
class TClockProcess {
 public:
  explicit TClockProcess(THeadlessHost& desktop)
      : FDesktop(desktop),
        FSavedApplication(Application),
        FSavedForm(MorvaneForm1),
        FProcess(desktop.Processes().BeginProcess()),
        FApplication(std::make_unique<TApplication>()) {
    MorvaneForm1 = nullptr;
  }
  ~TClockProcess() {
    FApplication.reset();
    Application = FSavedApplication;
    MorvaneForm1 = FSavedForm;
    FDesktop.Processes().EndProcess(FProcess);
  }
  int Main() { return MorvaneMain(); }

 private:
  THeadlessHost& FDesktop;
  TApplication* FSavedApplication;
  TMorvaneForm1* FSavedForm;
  int FProcess;
  std::unique_ptr<TApplication> FApplication;
};

class ClockTest : public ::testing::Test {
 protected:
  ClockTest() {
    Desktop.SetResources(Art.Resources());
    Desktop.Clock().SetLocalTime(TDateTime{2026, 12, 20, 12, 35, 10, 0});
    Wallpaper.SetSize(TScreen::Width, TScreen::Height);
    for (int y = 0; y < Wallpaper.Height(); ++y)
      for (int x = 0; x < Wallpaper.Width(); ++x)
        Wallpaper.ScanLine(y)[x] = RGBPixel(x % 251, y % 241, 77);
    Desktop.Screen().SetWallpaper(&Wallpaper);
    Art.LoadDigits(Digits);
  }
  // The next test starts in the default language, as a new process would.
  ~ClockTest() override { SetTextLanguage(TLanguage::Japanese); }

  // Runs the clock from its start; story runs as the user once it is idle.
  // Returns the program's exit code.
  int RunClock(std::function<void()> story) {
    TClockProcess process(Desktop);
    Desktop.Messages().OnSession(std::move(story));
    return process.Main();
  }

  TMorvaneForm1& Form() const { return *MorvaneForm1; }
  THeadlessWindow& Window() const { return *Desktop.Windows().Window(Form().Handle()); }
  const TBitmap& Frame() const { return Window().Presented(); }
  TPoint ClientCentre() const {
    const TRect r = Window().ClientRectOnScreen();
    return TPoint{r.Left + 37, r.Top + 70};
  }

  // Presses the left button at a point and moves the pointer through the
  // points of the path, then lets go: on the clock window, a drag. A hand
  // given instead moves and lets go as it likes, inside the move loop.
  void Drag(TPoint from, std::initializer_list<TPoint> path) {
    const std::vector<TPoint> points(path);
    Drag(from, [&] {
      for (const TPoint& p : points) Desktop.Pointer().MovePointer(p);
      Desktop.Pointer().LeftUp();
    });
  }
  void Drag(TPoint from, std::function<void()> hand) {
    Desktop.Pointer().OnMoveLoop(std::move(hand));
    Desktop.Pointer().LeftDown(from);
    Desktop.Pointer().OnMoveLoop(nullptr);
    Desktop.Pointer().LeftUp();
  }

  // Chooses a menu item through the window's own context menu.
  void ChooseFromWindowMenu(std::initializer_list<std::string> path) {
    Desktop.Dialogs().OnMenu([path](TOpenMenu& menu) { menu.Choose(path); });
    Desktop.Pointer().RightClick(ClientCentre());
    Desktop.Dialogs().OnMenu(nullptr);
  }
  // Chooses a menu item through the tray icon's menu.
  void ChooseFromTrayMenu(std::initializer_list<std::string> path) {
    Desktop.Dialogs().OnMenu([path](TOpenMenu& menu) { menu.Choose(path); });
    Desktop.Tray().RightClick();
    Desktop.Dialogs().OnMenu(nullptr);
  }

  std::optional<std::string> Stored(const char* name) {
    const auto value = Desktop.KeyStore().Value(SectionKey, name);
    if (!value) return std::nullopt;
    return value->Data;
  }

  // The artwork the frames are checked against: the built-in one unless a
  // story says another.
  void ExpectArtwork(const TTestArtwork& art) {
    ShownArt = &art;
    art.LoadDigits(Digits);
  }

  // The label's expected pixel at frame point (x, y), or nothing outside it.
  std::optional<TPixel> LabelPixel(const TBitmapLabel& label, int x, int y) const {
    if (!label.BoundsRect().Contains(Point(x, y))) return std::nullopt;
    return ExpectedLabelPixel(Digits, "0123456789:", label.Caption(), label.Width(), label.Height(),
                              Black, x - label.Left(), y - label.Top());
  }

  // Which pose the frame shows: the first whose image matches everywhere
  // outside the labels, with the wallpaper behind it when pinned; -1 if none.
  int PoseOnScreen(bool pinned) const {
    for (int i = 0; i < 6; ++i)
      if (FrameMatchesPose(i, pinned)) return i;
    return -1;
  }

  // At scale s every pixel of the expected picture is an s x s block of the
  // frame; pinned, where the pose is black, the wallpaper shows pixel for
  // pixel of the screen.
  bool FrameMatchesPose(int pose, bool pinned) const {
    TBitmap image;
    ShownArt->LoadPoseImage(pose, image);
    const int s = Window().Scale();
    const TBitmap& frame = Frame();
    const TPoint origin = Window().ClientOrigin();
    if (frame.Width() != 75 * s || frame.Height() != 150 * s) return false;
    for (int y = 0; y < 150 * s; ++y)
      for (int x = 0; x < 75 * s; ++x) {
        const int cx = x / s;
        const int cy = y / s;
        std::optional<TPixel> expected = LabelPixel(*Form().BitmapLabel1, cx, cy);
        if (!expected) expected = LabelPixel(*Form().BitmapLabel2, cx, cy);
        if (!expected) {
          expected = image.Pixel(cx, cy);
          if (pinned && *expected == Black)
            expected = WallpaperPixel(TPoint{origin.X + x, origin.Y + y});
        }
        if (frame.Pixel(x, y) != *expected) return false;
      }
    return true;
  }

  // The wallpaper's pixel at a screen point; the desktop's colour beyond it.
  TPixel WallpaperPixel(TPoint at) const {
    return Wallpaper.BoundsRect().Contains(at) ? Wallpaper.Pixel(at.X, at.Y)
                                               : ColorToPixel(DesktopColor);
  }

  THeadlessHost Desktop;
  TTestArtwork Art;
  const TTestArtwork* ShownArt = &Art;
  TBitmap Wallpaper;
  TBitmap Digits;
};
