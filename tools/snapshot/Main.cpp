// snapshot: runs the clock on the simulated desktop and writes what it shows
// for a given local time, pose, placement and wallpaper, as a PNG or BMP
// file. These frames are the reference the Windows and Linux builds are
// compared with, and the README's screenshot.
//
//   snapshot --time 2026-12-20T12:35 [--pose 0..5] [--placement top|normal|pinned]
//            [--wallpaper file.bmp] [--at X,Y] [--scale 1..8] [--screen]
//            [--character DIR] --out file.png|file.bmp
//
// Without --pose the clock's own random choice stands. --scale puts the clock
// on a monitor of that density (1024 x 768 times the scale), in the
// monitor's own pixels, as --at and the wallpaper are: pinned, the
// wallpaper shows through at those pixels. --screen writes the whole
// simulated screen instead of the client area. --character draws the
// character of that folder, as the clock does when its settings name it; a
// folder with a problem is told and drawn not at all.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CheckCharacter.h"
#include "app/Morvane.h"
#include "platform/formats/BmpFile.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/libpng/LibPng.h"
#include "platform/posix/PosixFolders.h"
#include "res/Artwork.h"
#include "tools/imagefiles/BmpWriter.h"
#include "tools/imagefiles/PngFile.h"
#include "ui/Unit1.h"

namespace {

struct TOptions {
  TDateTime Time{2026, 12, 20, 12, 35, 0, 0};
  int Pose = -1;
  std::string Placement = "normal";
  std::string Wallpaper;
  TPoint At{500, 350};
  int Scale = 1;
  bool Screen = false;
  std::string Character;
  std::string Out;
};

constexpr const char* UsageText =
    "usage: snapshot --time YYYY-MM-DDTHH:MM [--pose 0..5] [--placement top|normal|pinned]\n"
    "                [--wallpaper file.bmp] [--at X,Y] [--scale 1..8] [--screen]\n"
    "                [--character DIR] --out file.png|file.bmp\n";

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr, "snapshot: %s\n%s", why, UsageText);
  std::exit(2);
}

TOptions Parse(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("no value after " + arg).c_str());
      return argv[++i];
    };
    if (arg == "--help") {
      std::printf("%s", UsageText);
      std::exit(0);
    }
    if (arg == "--time") {
      const std::string t = value();
      TDateTime d{};
      if (std::sscanf(t.c_str(), "%d-%d-%dT%d:%d", &d.Year, &d.Month, &d.Day, &d.Hour, &d.Minute) !=
              5 ||
          d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Day > DaysInMonth(d.Year, d.Month) ||
          d.Hour < 0 || d.Hour > 23 || d.Minute < 0 || d.Minute > 59)
        Usage("bad --time");
      o.Time = d;
    } else if (arg == "--pose") {
      const auto pose = TryStrToInt(value());
      if (!pose || *pose < 0 || *pose > 5) Usage("--pose takes 0 to 5");
      o.Pose = *pose;
    } else if (arg == "--placement") {
      o.Placement = value();
      if (o.Placement != "top" && o.Placement != "normal" && o.Placement != "pinned")
        Usage("bad --placement");
    } else if (arg == "--wallpaper") {
      o.Wallpaper = value();
    } else if (arg == "--at") {
      if (std::sscanf(value().c_str(), "%d,%d", &o.At.X, &o.At.Y) != 2) Usage("bad --at");
    } else if (arg == "--scale") {
      const auto scale = TryStrToInt(value());
      if (!scale || *scale < 1 || *scale > MaxFixedScale) Usage("--scale takes 1 to 8");
      o.Scale = *scale;
    } else if (arg == "--screen") {
      o.Screen = true;
    } else if (arg == "--character") {
      o.Character = value();
    } else if (arg == "--out") {
      o.Out = value();
    } else {
      Usage(("unknown option " + arg).c_str());
    }
  }
  if (o.Out.empty()) Usage("no --out");
  return o;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Usage(("cannot read " + path).c_str());
  return {std::istreambuf_iterator<char>(in), {}};
}

// The pose the window shows: the one whose opaque pixels the frame has
// everywhere outside the labels.
int PoseShown(const TMorvaneForm1& form, const TBitmap& frame) {
  for (int i = 0; i < form.ImageList1->Count(); ++i) {
    const TBitmap& image = form.ImageList1->Image(i);
    bool same = true;
    for (int y = 0; y < 150 && same; ++y)
      for (int x = 0; x < 75 && same; ++x) {
        const TPoint p{x, y};
        if (form.BitmapLabel1->BoundsRect().Contains(p) ||
            form.BitmapLabel2->BoundsRect().Contains(p) || image.Pixel(x, y) == 0)
          continue;
        same = frame.Pixel(x, y) == image.Pixel(x, y);
      }
    if (same) return i;
  }
  return -1;
}

// The folder's own name is the character's id, and the folder above it is
// where the clock finds it.
void UseCharacter(THeadlessHost& desktop, TFolders& folders, std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::size_t slash = folder.rfind('/');
  const std::string id = slash == folder.npos ? folder : folder.substr(slash + 1);
  const std::string parent = slash == folder.npos ? "."
                             : slash == 0         ? "/"
                                                  : folder.substr(0, slash);
  if (!IsCharacterId(id)) Usage(("the folder's name cannot be a character's id: " + id).c_str());
  const TCharacterCheck check = CheckCharacter(folders, DecodePngWithLibpng, folder);
  if (!check.Fine) {
    std::fprintf(stderr, "snapshot: the character cannot be used:\n%s", check.Report.c_str());
    std::exit(1);
  }
  desktop.UseFolders(&folders);
  desktop.SetPngDecoder(DecodePngWithLibpng);
  desktop.SetCharacterFolders({parent});
  desktop.KeyStore().PutText("Software\\Tessaline\\Morvane", "Character", id);
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions options = Parse(argc, argv);
  THeadlessHost desktop;
  TPosixFolders folders;
  if (!options.Character.empty()) UseCharacter(desktop, folders, options.Character);
  desktop.SetResources(ArtworkResources());
  desktop.Clock().SetLocalTime(options.Time);
  const TRect monitor = Rect(0, 0, TScreen::Width * options.Scale, TScreen::Height * options.Scale);
  desktop.Screen().SetMonitors({TMonitor{monitor, monitor, double(options.Scale), true}});
  TBitmap wallpaper;
  if (!options.Wallpaper.empty()) {
    try {
      LoadBmp(wallpaper, ReadFile(options.Wallpaper));
    } catch (const Exception& e) {
      Usage(e.Message().c_str());
    }
    desktop.Screen().SetWallpaper(&wallpaper);
  }
  TMemoryKeyStore& store = desktop.KeyStore();
  const char* section = "Software\\Tessaline\\Morvane";
  store.PutText(section, "X", std::to_string(options.At.X));
  store.PutText(section, "Y", std::to_string(options.At.Y));
  store.PutText(section, "Top", options.Placement == "top" ? "1" : "0");
  store.PutText(section, "Normal", options.Placement == "normal" ? "1" : "0");
  store.PutText(section, "Bottom", options.Placement == "pinned" ? "1" : "0");

  TBitmap shot;
  bool found = true;
  TApplication application;
  desktop.Messages().OnSession([&] {
    TMorvaneForm1& form = *MorvaneForm1;
    THeadlessWindow& window = *desktop.Windows().Window(form.Handle());
    TBitmap frame;
    const auto shown = [&] {
      SampleBlocks(window.Presented(), window.Scale(), frame);
      return PoseShown(form, frame);
    };
    // Each hide and show from the tray draws a new random pose, pinned or not.
    for (int tries = 0; options.Pose >= 0 && shown() != options.Pose; ++tries) {
      if (tries == 500) {
        found = false;
        return;
      }
      desktop.Tray().LeftClick();
      desktop.Tray().LeftClick();
    }
    if (options.Screen)
      desktop.Screen().Compose(shot);
    else
      shot.Assign(&window.Presented());
  });
  MorvaneMain();
  if (!found || shot.Empty()) {
    std::fprintf(stderr, "snapshot: the clock did not show the pose asked for\n");
    return 1;
  }
  const bool bmp =
      options.Out.size() > 4 && options.Out.compare(options.Out.size() - 4, 4, ".bmp") == 0;
  const std::vector<std::uint8_t> bytes = bmp ? EncodeBmp(shot, 24) : EncodePng(shot);
  std::ofstream out(options.Out, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "snapshot: cannot write %s\n", options.Out.c_str());
    return 1;
  }
  return 0;
}
