// The second character, Tinker: a small steel robot on treads, who shows
// the day on the screen of its head and the time on its chest. The pose
// region holds its face plate, its shoulders and its arms; each pose
// changes the arms, the eyes and the mouth. Its pictures are PNG files, as
// anyone's character may be, with pure black as the transparent colour.
#include <array>
#include <map>
#include <stdexcept>

#include "tools/artgen/Art.h"
#include "tools/artgen/Artwork.h"
#include "tools/imagefiles/PngFile.h"

namespace {

// Pure black is left out when a pose is painted, so the dark label fields use this shade to stay
// opaque over a wallpaper.
constexpr TPixel NearBlack = RGBPixel(8, 8, 8);
constexpr TPixel Steel = RGBPixel(150, 170, 190);
constexpr TPixel SteelShade = RGBPixel(104, 120, 146);
constexpr TPixel SteelLight = RGBPixel(208, 222, 236);
constexpr TPixel SteelInk = RGBPixel(40, 48, 66);
constexpr TPixel Visor = RGBPixel(28, 38, 58);
constexpr TPixel Glow = RGBPixel(96, 232, 255);
constexpr TPixel GlowLight = RGBPixel(210, 250, 255);
constexpr TPixel Lamp = RGBPixel(255, 92, 80);
constexpr TPixel LampInk = RGBPixel(120, 30, 30);
constexpr TPixel LampLight = RGBPixel(255, 190, 170);
constexpr TPixel Cheek = RGBPixel(255, 140, 170);
constexpr TPixel Tread = RGBPixel(62, 66, 78);
constexpr TPixel TreadInk = RGBPixel(22, 24, 30);
constexpr TPixel Brass = RGBPixel(214, 172, 74);
constexpr TPixel BrassShade = RGBPixel(150, 112, 40);
constexpr TPixel Dream = RGBPixel(214, 232, 255);
constexpr TPixel DreamInk = RGBPixel(70, 80, 140);
// The digits: the built-in glyphs in the robot's glow.
constexpr TPixel DigitGlow = RGBPixel(120, 236, 255);
constexpr TPixel DigitGlowEdge = RGBPixel(40, 136, 176);

// Later shapes paint over earlier ones, so the head covers the foot of the antenna. The innermost
// field, 25, 18 to 49, 43, lies under the day label that the preview places there.
void DrawHead(TArt& art) {
  // The antenna and its lamp.
  art.Fill(Capsule(37.5, 4, 37.5, 10, 0.7), SteelInk);
  art.Outlined(Ellipse(37.5, 4.0, 3.0, 3.0), Lamp, LampInk);
  art.Fill(Ellipse(36.5, 3.0, 1.0, 1.0), LampLight);
  // The head with its screen for the day.
  art.Outlined(RoundRect(16, 10, 59, 47, 7.0), Steel, SteelInk);
  art.Fill(RoundRect(18, 12, 21, 44, 1.5), SteelLight);
  art.Fill(RoundRect(55, 13, 57, 44, 1.0), SteelShade);
  art.Outlined(RoundRect(23, 16, 51, 45, 1.0), SteelShade, SteelInk);
  art.Fill(RoundRect(25, 18, 49, 43, 0.0), NearBlack);
  // Ear bolts.
  for (const double x : {14.5, 60.5}) art.Outlined(Ellipse(x, 30.0, 2.2, 4.0), Brass, BrassShade);
}

// The neck is drawn first and spans rows 78 to 86. The shoulders then cover it from row 84 and the
// face plate down to row 80, which leaves a short piece between them.
void DrawShoulders(TArt& art) {
  art.Fill(RoundRect(33, 78, 41, 86, 0.0), SteelShade);
  art.Outlined(RoundRect(15, 84, 59, 100, 6.0), Steel, SteelInk);
  art.Fill(RoundRect(18, 86, 56, 87, 0.5), SteelLight);
  // The face plate, its visor dark.
  art.Outlined(RoundRect(15, 46, 59, 80, 7.0), Steel, SteelInk);
  art.Fill(RoundRect(17, 48, 57, 49, 0.5), SteelLight);
  art.Outlined(RoundRect(19, 53, 55, 74, 4.0), Visor, SteelInk);
}

void DrawBody(TArt& art) {
  art.Outlined(RoundRect(3, 96, 71, 134, 6.0), Steel, SteelInk);
  art.Fill(RoundRect(5, 97, 69, 99, 1.0), SteelLight);
  art.Fill(RoundRect(5, 130, 69, 132, 1.0), SteelShade);
  // A frame around the time field, whose top left corner, 7, 102, is also that of the preview's
  // time label.
  art.Outlined(RoundRect(5, 100, 68, 129, 1.0), SteelShade, SteelInk);
  art.Fill(RoundRect(7, 102, 66, 127, 0.0), NearBlack);
}

void DrawTreads(TArt& art) {
  art.Fill(RoundRect(33, 134, 41, 138, 0.0), SteelShade);
  // The treads' shape runs on to 152, so it is limited by the line along the picture's bottom
  // edge.
  const TShape ground = Above(0, CharacterHeight, CharacterWidth, CharacterHeight);
  art.Outlined(RoundRect(12, 137, 62, 152, 6.0) & ground, Tread, TreadInk);
  for (const double x : {20.5, 32.0, 43.0, 54.5})
    art.Outlined(Ellipse(x, 143.5, 3.4, 3.4), Brass, BrassShade);
}

// The eyes glow on the visor at x 24 and 43, row 57; the mouth about x 37,
// row 68.
enum class TEyes { Round, Happy, Wide, Closed, Wink, Squint };
enum class TMouth { Grille, Open, Round, Flat, Smile, Small };

// The legend is built on the first call and then shared by eyes, mouths and icon, so a colour
// changed here changes all three. The dot in the drawings has no entry.
const std::map<char, TPixel>& FaceLegend() {
  static const std::map<char, TPixel> legend = {
      {'g', Glow}, {'G', GlowLight}, {'v', Visor}, {'c', Cheek}};
  return legend;
}

constexpr const char* RoundEye = R"(
.ggggg.
gGGgggg
gGggggg
ggggggg
ggggggg
.ggggg.
)";
constexpr const char* HappyEye = R"(
.......
..ggg..
.gg.gg.
gg...gg
g.....g
.......
)";
constexpr const char* WideEye = R"(
ggggggg
gGGGGGg
gGgggGg
gGgggGg
gGGGGGg
ggggggg
)";
constexpr const char* ClosedEye = R"(
.......
.......
.......
ggggggg
.ggggg.
.......
)";
constexpr const char* SquintEye = R"(
.......
gg.....
..ggg..
....ggg
..ggg..
gg.....
)";

// Left and right are as seen by the viewer. A wink pairs the round eye on the left with the happy
// one on the right; the other moods use one shape for both.
void DrawEye(TArt& art, TEyes eyes, bool right) {
  // The shapes are seven columns wide, so they take columns 24 to 30 and 44 to 50, equally far
  // from column 37 in the middle of the face.
  const int x = right ? 44 : 24;
  const char* shape = RoundEye;
  switch (eyes) {
    case TEyes::Round:
      break;
    case TEyes::Happy:
      shape = HappyEye;
      break;
    case TEyes::Wide:
      shape = WideEye;
      break;
    case TEyes::Closed:
      shape = ClosedEye;
      break;
    case TEyes::Wink:
      shape = right ? HappyEye : RoundEye;
      break;
    case TEyes::Squint:
      shape = SquintEye;
      break;
  }
  art.Stamp(x, 57, shape, FaceLegend(), right);
}

void DrawMouth(TArt& art, TMouth mouth) {
  // Each mouth has its own corner, chosen to centre it on column 37: the grille is 11 wide and
  // starts at 32, the open mouth 9 wide at 33, the round one 5 wide at 35. A mouth of another
  // width needs a new start.
  static const std::map<TMouth, std::pair<TPoint, const char*>> mouths = {
      {TMouth::Grille, {{32, 67}, "g.g.g.g.g.g\ng.g.g.g.g.g"}},
      {TMouth::Open, {{33, 66}, "ggggggggg\ngGGGGGGGg\n.gGGGGGg.\n..ggggg.."}},
      {TMouth::Round, {{35, 66}, ".ggg.\ngGGGg\ngGGGg\n.ggg."}},
      {TMouth::Flat, {{33, 68}, "ggggggggg"}},
      {TMouth::Smile, {{33, 67}, "g.......g\n.ggggggg."}},
      {TMouth::Small, {{35, 68}, ".ggg.\ng...g"}},
  };
  // A mouth missing from the table raises std::out_of_range here.
  const auto& [at, shape] = mouths.at(mouth);
  art.Stamp(at.X, at.Y, shape, FaceLegend());
}

// An arm: from the shoulder through the elbow to a round hand.
struct TArm {
  double ElbowX, ElbowY, HandX, HandY;
};

// Both arms are given in the left arm's coordinates, and the right one is mirrored here.
void DrawArm(TArt& art, const TArm& arm, bool right) {
  // Mirrors about x 37.5: the right shoulder lands at 75 - 18 = 57, and a hand at 15 goes to 60.
  const auto mx = [right](double x) { return right ? 75.0 - x : x; };
  const double shoulderX = mx(18.0), shoulderY = 90.0;
  // Upper and lower arm are joined into one shape before outlining, so that the ink runs around
  // the whole limb and not across the elbow.
  const TShape limb = Capsule(shoulderX, shoulderY, mx(arm.ElbowX), arm.ElbowY, 2.2) |
                      Capsule(mx(arm.ElbowX), arm.ElbowY, mx(arm.HandX), arm.HandY, 2.0);
  art.Outlined(limb, SteelShade, SteelInk);
  // Drawn after the limb, so the hand covers its end.
  art.Outlined(Ellipse(mx(arm.HandX), arm.HandY, 3.2, 3.2), Brass, BrassShade);
}

// Equal numbers in Left and Right give a symmetrical pose, because DrawArm mirrors the right arm.
struct TPose {
  TArm Left, Right;  // as seen
  TEyes Eyes;
  TMouth Mouth;
};

// A resting arm, folded close to the shoulder at 18, 90. The hand's radius of 3.2 brings its lower
// edge to 95.2, just above the body, which begins at row 96.
constexpr TArm Down = {14.0, 91.0, 15.0, 92.0};

// The index is the pose number, so the order matters: entry 0 is also the character picture, and
// DrawExtras tests for 3 and 5. What differs between poses has to lie inside PoseRegion, as the
// preview copies only that region from the strip.
const std::array<TPose, PoseCount> Poses = {{
    {Down, Down, TEyes::Round, TMouth::Grille},
    {Down, {12.0, 80.0, 15.0, 65.0}, TEyes::Happy, TMouth::Open},
    {{12.0, 78.0, 14.0, 60.0}, {12.0, 78.0, 14.0, 60.0}, TEyes::Wide, TMouth::Round},
    {Down, Down, TEyes::Closed, TMouth::Flat},
    {{14.0, 82.0, 24.0, 84.0}, Down, TEyes::Wink, TMouth::Smile},
    {{16.0, 84.0, 20.0, 77.0}, {16.0, 84.0, 20.0, 77.0}, TEyes::Squint, TMouth::Small},
}};

// Adds what belongs to a single pose: the two letters to the closed eyes of pose 3, and the cheeks
// to the squint of pose 5.
void DrawExtras(TArt& art, int pose) {
  const std::map<char, TPixel> dream = {{'z', Dream}, {'o', DreamInk}};
  if (pose == 3) {
    // The small letter fills rows 47 to 50 and the larger one rows 51 to 55, further right, so
    // they do not overlap.
    art.Stamp(53, 47, "zzz.\n.zzo\nzzzo\n.ooo", dream);
    art.Stamp(58, 51, "zzzz.\n..zzo\n.zzo.\nzzzzo\n.oooo", dream);
  }
  if (pose == 5) {
    // The cheeks mirror each other about x 37.5: 75 - 22.5 = 52.5.
    art.Fill(Ellipse(22.5, 72.0, 2.0, 1.0), Cheek);
    art.Fill(Ellipse(52.5, 72.0, 2.0, 1.0), Cheek);
  }
}

// Draws the complete robot for one pose. The parts outside the arms, eyes, mouth and extras do not
// depend on the pose.
void DrawRobot(TBitmap& picture, int pose) {
  picture.Canvas().Brush().Color = clBlack;
  // Going through size zero drops the old pixels, so a reused bitmap keeps nothing of an earlier
  // drawing. The brush is set to the transparent black before the new size is given.
  picture.SetSize(0, 0);
  picture.SetSize(CharacterWidth, CharacterHeight);
  TArt art(picture);
  // A pose number outside the table raises std::out_of_range.
  const TPose& p = Poses.at(pose);
  DrawHead(art);
  DrawBody(art);
  DrawTreads(art);
  // The order matters from here on: the face plate covers the head's lower edge and the shoulders
  // the body's upper edge, the eyes and mouth need the visor beneath them, and raised arms go over
  // the face.
  DrawShoulders(art);
  DrawEye(art, p.Eyes, false);
  DrawEye(art, p.Eyes, true);
  DrawMouth(art, p.Mouth);
  DrawArm(art, p.Left, false);
  DrawArm(art, p.Right, true);
  DrawExtras(art, pose);
}

}  // namespace

void DrawRobotCharacter(TBitmap& picture) { DrawRobot(picture, 0); }

void DrawRobotPoseStrip(TBitmap& strip) { StackPoses(strip, DrawRobot, "robot pose"); }

void DrawRobotDigitStrip(TBitmap& strip) {
  strip.Canvas().Brush().Color = clBlack;
  DrawDigitStrip(strip);
  // Recolours by exact match: fill and edge colours are swapped and any other pixel, such as the
  // background, stays. A blended shade between the two would not be caught, so the digits must be
  // drawn in flat colours.
  for (int y = 0; y < strip.Height(); ++y)
    for (TPixel* p = strip.ScanLine(y); p != strip.ScanLine(y) + strip.Width(); ++p)
      *p = *p == DigitColour ? DigitGlow : *p == DigitEdgeColour ? DigitGlowEdge : *p;
}

// The tray icon: the robot's head, 32 x 32.
void DrawRobotIcon(TBitmap& icon) {
  // The same clearing as in DrawRobot. The head is drawn anew for this size with fewer details,
  // not scaled down.
  icon.Canvas().Brush().Color = clBlack;
  icon.SetSize(0, 0);
  icon.SetSize(32, 32);
  TArt art(icon);
  art.Fill(Capsule(16, 2, 16, 6, 0.7), SteelInk);
  art.Outlined(Ellipse(16.0, 3.0, 2.5, 2.5), Lamp, LampInk);
  art.Outlined(RoundRect(3, 6, 28, 30, 6.0), Steel, SteelInk);
  art.Outlined(RoundRect(6, 11, 25, 25, 3.0), Visor, SteelInk);
  // Both eyes use the same drawing, at columns 9 to 13 and 18 to 22, equally far from the middle
  // of the 32 columns.
  art.Stamp(9, 15, ".ggg.\ngGggg\nggggg\n.ggg.", FaceLegend());
  art.Stamp(18, 15, ".ggg.\ngGggg\nggggg\n.ggg.", FaceLegend());
  art.Stamp(12, 21, "g.g.g.g", FaceLegend());
}

// Takes the drawing function as a pointer and gives it an empty bitmap, so the function has to set
// the size itself; EncodePng raises an exception if it is left empty.
std::vector<std::uint8_t> RobotPng(void (*draw)(TBitmap&)) {
  TBitmap picture;
  draw(picture);
  return EncodePng(picture);
}

// Main.cpp writes this text byte for byte, so the Japanese name reaches the file in the encoding
// the compiler uses for plain string literals.
std::string RobotIni() {
  return "; Tinker, the clock's second character, drawn by tools/artgen (Robot.cpp).\n"
         "[Character]\n"
         "Name=Tinker\n"
         "Name[ja]=ティンカー\n"
         "Author=Tessaline\n";
}
