// The character: a girl in a marching band's red jacket and tall hat, whose
// plate shows the day, standing behind a brass board that shows the time.
// The pose region holds her head, shoulders and arms; each pose changes the
// arms, the hands and the face.
#include <array>
#include <stdexcept>

#include "tools/artgen/Art.h"
#include "tools/artgen/Artwork.h"

namespace {

// Colours of the character.
constexpr TPixel Black = RGBPixel(0, 0, 0);
constexpr TPixel Ink = RGBPixel(48, 28, 40);  // the outer outline
// A shade apart from Black, which stands for "nothing drawn here" and for cut corners. Dark parts
// of the figure take this colour instead. It is also the first level that Greys returns.
constexpr TPixel NearBlack = RGBPixel(8, 8, 8);
constexpr TPixel HatBlue = RGBPixel(48, 70, 156);
constexpr TPixel HatShade = RGBPixel(32, 46, 110);
constexpr TPixel HatLight = RGBPixel(92, 120, 204);
constexpr TPixel HatInk = RGBPixel(22, 26, 62);
constexpr TPixel Gold = RGBPixel(236, 190, 72);
constexpr TPixel GoldShade = RGBPixel(172, 124, 42);
constexpr TPixel GoldLight = RGBPixel(255, 232, 150);
constexpr TPixel GoldInk = RGBPixel(100, 66, 26);
constexpr TPixel Red = RGBPixel(222, 60, 70);
constexpr TPixel RedShade = RGBPixel(152, 34, 48);
constexpr TPixel RedLight = RGBPixel(255, 136, 136);
constexpr TPixel Hair = RGBPixel(190, 106, 60);
constexpr TPixel HairShade = RGBPixel(136, 70, 42);
constexpr TPixel HairLight = RGBPixel(232, 154, 98);
constexpr TPixel HairInk = RGBPixel(84, 40, 30);
constexpr TPixel Skin = RGBPixel(255, 226, 200);
constexpr TPixel SkinShade = RGBPixel(240, 188, 160);
constexpr TPixel SkinInk = RGBPixel(170, 94, 72);
constexpr TPixel Blush = RGBPixel(255, 164, 164);
constexpr TPixel EyeInk = RGBPixel(52, 30, 44);
constexpr TPixel Iris = RGBPixel(70, 104, 190);
constexpr TPixel IrisLight = RGBPixel(120, 170, 236);
constexpr TPixel White = RGBPixel(255, 255, 255);
constexpr TPixel MouthInk = RGBPixel(126, 34, 46);
constexpr TPixel MouthInside = RGBPixel(226, 96, 108);
constexpr TPixel Tights = RGBPixel(250, 246, 240);
constexpr TPixel TightsShade = RGBPixel(208, 204, 214);
constexpr TPixel Shoe = RGBPixel(112, 46, 42);
constexpr TPixel ShoeLight = RGBPixel(168, 84, 72);
constexpr TPixel Dream = RGBPixel(214, 232, 255);
constexpr TPixel DreamInk = RGBPixel(70, 80, 140);

// The pose region's corners: how many pixels of each row, counted from the
// region's edge, lie outside the character; top rows first, bottom rows last
// first. The top is the round of her hair, the bottom her shoulders:
// 45 + 45 + 9 + 10 = 109 pixels.
constexpr std::array<int, 11> TopCorner = {12, 8, 6, 5, 4, 3, 2, 2, 1, 1, 1};
constexpr std::array<int, 5> BottomLeftCorner = {4, 2, 1, 1, 1};
constexpr std::array<int, 5> BottomRightCorner = {4, 3, 1, 1, 1};
// The cells cut one pixel more, on the right edge just above the bottom
// right corner.
constexpr TPoint CellNotch = {54, 44};

// The board's corners, by row from its top (and from its bottom).
constexpr int BoardTop = 95;
constexpr int BoardBottom = 134;
constexpr std::array<int, 11> BoardCorner = {8, 6, 4, 3, 2, 2, 1, 1, 1, 1, 1};

// Rows outside the table, negative ones included, give 0, so callers may pass a distance from
// either end of a region without checking it first.
template <std::size_t N>
int Inset(const std::array<int, N>& corner, int row) {
  return row >= 0 && row < static_cast<int>(N) ? corner[row] : 0;
}

// Whether the pixel (x, y) of a region-sized cell is a black corner pixel.
bool CornerPixel(int x, int y) {
  // The region is 55 x 50. In row 0 the inset is 12, so columns 0 to 11 and 43 to 54 are corner.
  // In row 49 the bottom tables are read at index 0, leaving columns 4 to 50.
  const int w = PoseRegion.Width(), h = PoseRegion.Height();
  const int top = Inset(TopCorner, y);
  if (x < top || x >= w - top) return true;
  return x < Inset(BottomLeftCorner, h - 1 - y) || x >= w - Inset(BottomRightCorner, h - 1 - y);
}

// The region without its corners, in picture coordinates. The cast turns a pixel centre back into
// its column or row: x = 10.5 becomes 10, which is column 0 of the region.
TShape RegionShape() {
  return TShape([](double x, double y) {
    const int px = static_cast<int>(x) - PoseRegion.Left, py = static_cast<int>(y) - PoseRegion.Top;
    return px >= 0 && py >= 0 && px < PoseRegion.Width() && py < PoseRegion.Height() &&
           !CornerPixel(px, py);
  });
}

TShape BoardShape() {
  return TShape([](double x, double y) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    if (py < BoardTop || py > BoardBottom) return false;
    // The board is 40 rows high and the corner table 11 long, so at most one of the two terms is
    // nonzero. Row 95 gives 8 + 0, which leaves columns 11 to 64.
    const int inset = Inset(BoardCorner, py - BoardTop) + Inset(BoardCorner, BoardBottom - py);
    return px >= 3 + inset && px <= 72 - inset;
  });
}

TShape Mirror(double cx, double cy, double rx, double ry, bool right) {
  return Ellipse(right ? 75.0 - cx : cx, cy, rx, ry);
}

// Goes over the hair, since the visor reaches down into row 45, the first row of the pose region.
// It is the same in every pose, as StackPoses demands of all that lies above that row.
void DrawHat(TArt& art) {
  art.Outlined(Polygon({{19, 12}, {56, 12}, {54, 45}, {21, 45}}), HatBlue, HatInk);
  art.Fill(Polygon({{20, 13}, {23, 13}, {24, 44}, {22, 44}}), HatLight);
  art.Fill(Polygon({{52, 13}, {55, 13}, {53, 44}, {51, 44}}), HatShade);
  // Gold rim at the top and the plate that shows the day.
  art.Outlined(RoundRect(19, 11, 55, 14, 1.5), Gold, GoldInk);
  art.Outlined(RoundRect(23, 16, 50, 44, 1.0), Gold, GoldInk);
  art.Fill(RoundRect(24, 17, 49, 43, 0.5), GoldShade);
  art.Fill(RoundRect(25, 18, 48, 42, 0.0), NearBlack);
  // Visor.
  art.Outlined(Ellipse(37.5, 44.0, 17.5, 2.0), HatShade, HatInk);
  art.Fill(Ellipse(37.5, 43.6, 13.0, 0.7), HatLight);
  // Pompom.
  art.Outlined(Ellipse(37.5, 10.5, 5.2, 4.8), Red, RedShade);
  art.Fill(Ellipse(36.0, 9.0, 2.0, 1.6), RedLight);
}

// Lays the hair over the whole region first, so that the later parts need not meet exactly: where
// they leave a gap, hair shows and not black, which CheckRegion would reject.
void DrawHead(TArt& art) {
  // Hair behind: it fills the pose region but for its corners.
  art.Outlined(RegionShape(), Hair, HairInk);
  // Taking the higher, wider ellipse away leaves only a crescent of shade low behind the head.
  art.Fill((Ellipse(37.5, 70, 22, 22) & RegionShape()) - Ellipse(37.5, 60, 26, 16), HairShade);
  for (const double x : {13.5, 16.5, 58.5, 61.5})
    art.Fill(Capsule(x, 62, x, 90, 0.5) & RegionShape(), HairShade);
  art.Fill(Capsule(12.5, 56, 12.5, 86, 0.5), HairLight);
  // Shoulders in the band's red jacket, the neck, the face.
  art.Outlined(RoundRect(18, 82, 56, 100, 7.0), Red, RedShade);
  // The neck comes before the face, whose chin then covers its upper rows.
  art.Fill(RoundRect(33, 78, 41, 86, 2.0), SkinShade);
  art.Outlined(Ellipse(37.5, 67.5, 15.2, 14.2), Skin, SkinInk);
  // Collar and buttons.
  art.Outlined(Polygon({{30, 83}, {37.5, 89}, {45, 83}, {41, 82}, {37.5, 85}, {34, 82}}), White,
               TightsShade);
  art.Outlined(Ellipse(37.5, 92.0, 1.4, 1.4), Gold, GoldShade);
  art.Outlined(Mirror(22.5, 85.5, 4.0, 2.0, false), Gold, GoldShade);
  art.Outlined(Mirror(22.5, 85.5, 4.0, 2.0, true), Gold, GoldShade);
  // Fringe and side locks.
  art.Outlined(Polygon({{20, 46},
                        {55, 46},
                        {55, 63},
                        {51, 58},
                        {48, 62},
                        {45, 56},
                        {41, 60},
                        {37.5, 55},
                        {34, 60},
                        {30, 56},
                        {27, 62},
                        {24, 58},
                        {20, 63}}),
               Hair, HairInk);
  art.Outlined(Polygon({{19, 52}, {26, 58}, {25, 74}, {23, 84}, {19, 88}, {18, 70}}), Hair,
               HairInk);
  art.Outlined(Polygon({{56, 52}, {49, 58}, {50, 74}, {52, 84}, {56, 88}, {57, 70}}), Hair,
               HairInk);
  art.Fill(Ellipse(37.5, 50.5, 13.0, 1.3), HairLight);
}

// Has to follow DrawHead, because the jacket runs on to row 100 and the board hides what lies
// below the pose region, from row 95 down.
void DrawBoard(TArt& art) {
  art.Outlined(BoardShape(), Gold, GoldInk);
  // The light band takes rows 96 and 97 and the shade below it rows 131 to 133, so the ink of the
  // outermost rows, 95 and 134, stays.
  art.Fill(BoardShape() & Polygon({{4, 96}, {71, 96}, {71, 98}, {4, 98}}), GoldLight);
  art.Fill(BoardShape() & Polygon({{4, 131}, {71, 131}, {71, 134}, {4, 134}}), GoldShade);
  art.Fill(RoundRect(6, 101, 67, 128, 0.0), GoldShade);
  // Columns 7 to 66 are 60 pixels, the width of five cells of DigitCellWidth.
  art.Fill(RoundRect(7, 102, 66, 127, 0.0), NearBlack);
  for (const TPoint bolt : {TPoint{70, 100}, TPoint{70, 129}})
    art.Outlined(Ellipse(bolt.X + 0.5, bolt.Y + 0.5, 1.5, 1.5), GoldLight, GoldShade);
}

void DrawLegs(TArt& art) {
  // A dark backing for the legs. They cover columns 31 to 36 and 39 to 44, so columns 37 and 38
  // between them stay NearBlack and not pure black.
  art.Fill(RoundRect(31, 135, 44, 146, 0.0), NearBlack);
  art.Outlined(RoundRect(26, 135, 49, 138, 1.5), HatBlue, HatInk);
  art.Outlined(RoundRect(31, 138, 36, 146, 0.0), Tights, TightsShade);
  art.Outlined(RoundRect(39, 138, 44, 146, 0.0), Tights, TightsShade);
  // Flat soles: the two shoes make one run along the bottom row.
  const TShape ground = Above(0, CharacterHeight, CharacterWidth, CharacterHeight);
  // The shoe is drawn two rows and more too tall and cut at y = 150, so its rounded lower corners
  // fall away. The cut comes before outlining, so the last row, 149, counts as edge and gets the
  // ink.
  art.Outlined(RoundRect(29, 145, 37, 152, 2.0) & ground, Shoe, Ink);
  art.Outlined(RoundRect(38, 145, 46, 152, 2.0) & ground, Shoe, Ink);
  art.Fill(Ellipse(32.5, 146.8, 1.8, 0.8), ShoeLight);
  art.Fill(Ellipse(42.5, 146.8, 1.8, 0.8), ShoeLight);
}

// Faces: eyes 5 x 7 at x 28 and 42, row 62; the mouth about x 37, row 74.
enum class TEyes { Open, Happy, Wide, Closed, Wink, Keen };
enum class TMouth { Smile, Open, Round, Small, Grin, Shout };

// The dot has no entry, so Stamp leaves those pixels alone and the face shows through.
const std::map<char, TPixel>& FaceLegend() {
  static const std::map<char, TPixel> legend = {{'k', EyeInk}, {'i', Iris},     {'I', IrisLight},
                                                {'w', White},  {'m', MouthInk}, {'r', MouthInside},
                                                {'s', Skin}};
  return legend;
}

constexpr const char* OpenEye = R"(
.kkk.
kkkkk
kwiik
kiiik
kiIIk
kiIIk
.kkk.
)";
constexpr const char* HappyEye = R"(
.....
.....
.kkk.
kk.kk
k...k
.....
.....
)";
constexpr const char* WideEye = R"(
.kkk.
kwwwk
kwkwk
kwkwk
kwwwk
.kkk.
.....
)";
constexpr const char* ClosedEye = R"(
.....
.....
.....
k...k
.kkk.
.....
.....
)";

void DrawEye(TArt& art, TEyes eyes, bool right) {
  const int x = right ? 42 : 28;
  const char* shape = OpenEye;
  switch (eyes) {
    case TEyes::Open:
    case TEyes::Keen:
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
      shape = right ? HappyEye : OpenEye;
      break;
  }
  // Mirroring puts the white glint on the outer side of both eyes. The columns match too: 28 to 32
  // on the left reflect to 42 to 46 on the right.
  art.Stamp(x, 62, shape, FaceLegend(), right);
  // Keen is the open eye with a brow added. Its inner end is one pixel lower than its outer end,
  // and it is painted after the eye so that it lies over the fringe.
  if (eyes == TEyes::Keen) {
    art.Fill(right ? Capsule(42.5, 61.0, 46.5, 60.0, 0.6) : Capsule(28.5, 60.0, 32.5, 61.0, 0.6),
             EyeInk);
  }
}

// Each mouth has its own top left corner because the shapes differ in width: Small is 3 wide from
// column 36 and Shout 7 wide from column 34, both centred on column 37. A new TMouth value needs
// an entry here, or at() throws.
void DrawMouth(TArt& art, TMouth mouth) {
  static const std::map<TMouth, std::pair<TPoint, const char*>> mouths = {
      {TMouth::Smile, {{35, 75}, "m...m\n.mmm."}},
      {TMouth::Open, {{34, 74}, "mmmmmm\nmrrrrm\n.mrrm.\n..mm.."}},
      {TMouth::Round, {{36, 74}, ".mm.\nmrrm\nmrrm\n.mm."}},
      {TMouth::Small, {{36, 76}, "mmm"}},
      {TMouth::Grin, {{35, 75}, "m...m\n.mmm.\n..rr."}},
      {TMouth::Shout, {{34, 74}, ".mmmmm.\nmrrrrrm\nmrrrrrm\n.mrrrm.\n..mmm.."}},
  };
  const auto& [at, shape] = mouths.at(mouth);
  art.Stamp(at.X, at.Y, shape, FaceLegend());
}

void DrawFace(TArt& art, TEyes eyes, TMouth mouth) {
  art.Fill(Ellipse(26.5, 72.5, 2.6, 1.2), Blush);
  art.Fill(Ellipse(48.5, 72.5, 2.6, 1.2), Blush);
  DrawEye(art, eyes, false);
  DrawEye(art, eyes, true);
  DrawMouth(art, mouth);
}

// Arms: a sleeve from the shoulder through the elbow to the wrist, then the
// hand.
enum class THand { Rest, Open, Fist, Peace, Cheek };
// Positions are given as for the arm on the viewer's left, in picture coordinates. DrawArm
// reflects them for the other arm, so one set of numbers serves both sides.
struct TArm {
  double ElbowX, ElbowY, WristX, WristY;
  THand Hand;
};

// Takes a wrist position that is already reflected; right only decides which way the thumb points.
// Rest, Cheek and Fist share the bare palm and differ by where the arm puts it.
void DrawHand(TArt& art, double x, double y, THand hand, bool right) {
  const double side = right ? -1.0 : 1.0;  // towards the face
  TShape palm = Ellipse(x, y, 2.6, 2.4);
  switch (hand) {
    case THand::Rest:
    case THand::Cheek:
    case THand::Fist:
      break;
    case THand::Open:
      // The fingers spread because the tips lie 1.3 times as far out as the roots: with the wrist
      // at x = 58 the tips are at 55.4, 58 and 60.6.
      for (const double dx : {-2.0, 0.0, 2.0})
        palm = palm | Capsule(x + dx, y - 1, x + dx * 1.3, y - 5.5, 0.5);
      palm = palm | Capsule(x + side * 2.5, y, x + side * 4.0, y - 2.0, 0.5);
      break;
    case THand::Peace:
      palm = palm | Capsule(x - 1.0, y - 1, x - 2.6, y - 7.0, 0.55) |
             Capsule(x + 1.0, y - 1, x + 2.6, y - 7.0, 0.55);
      break;
  }
  // All parts are joined into one shape before framing, so no line runs between palm and fingers.
  art.Framed(palm, Skin, SkinInk);
}

// The two capsules share the elbow point, so the sleeve bends without a gap. The hand comes last,
// over the cuff.
void DrawArm(TArt& art, const TArm& arm, bool right) {
  const double shoulderX = right ? 54.0 : 21.0, shoulderY = 87.0;
  auto mx = [right](double x) { return right ? 75.0 - x : x; };
  // The sleeve must stay inside the pose region. An elbow at x = 13 reaches 13 - 2.6 = 10.4, which
  // still takes in the pixel centre 10.5 of the region's first column, 10; one pixel further out
  // would make StackPoses throw.
  const TShape sleeve = Capsule(shoulderX, shoulderY, mx(arm.ElbowX), arm.ElbowY, 2.8) |
                        Capsule(mx(arm.ElbowX), arm.ElbowY, mx(arm.WristX), arm.WristY, 2.6);
  art.Outlined(sleeve, Red, RedShade);
  DrawHand(art, mx(arm.WristX), arm.WristY, arm.Hand, right);
}

struct TPose {
  TArm Left, Right;  // as seen: Right is on the viewer's right
  TEyes Eyes;
  TMouth Mouth;
};

constexpr TArm Resting = {19.0, 91.0, 21.0, 92.0, THand::Rest};

// The index is the pose number. Entry 0 is the one DrawCharacter shows and StackPoses compares the
// others with, and DrawExtras goes by number 3, the sleeper, so reordering needs changes there as
// well.
const std::array<TPose, PoseCount> Poses = {{
    {Resting, Resting, TEyes::Open, TMouth::Smile},
    {Resting, {15.0, 80.0, 17.0, 68.0, THand::Open}, TEyes::Happy, TMouth::Open},
    {{17.0, 82.0, 24.0, 76.0, THand::Cheek},
     {17.0, 82.0, 24.0, 76.0, THand::Cheek},
     TEyes::Wide,
     TMouth::Round},
    {{24.0, 89.0, 35.0, 79.0, THand::Fist}, Resting, TEyes::Closed, TMouth::Small},
    {Resting, {14.0, 80.0, 17.0, 69.0, THand::Peace}, TEyes::Wink, TMouth::Grin},
    {{13.0, 80.0, 15.0, 70.0, THand::Fist},
     {13.0, 80.0, 15.0, 70.0, THand::Fist},
     TEyes::Keen,
     TMouth::Shout},
}};

// Both letters lie inside the pose region, the larger one in columns 55 to 59 and rows 55 to 59.
// Anything added for a single pose has to keep within it too.
void DrawExtras(TArt& art, int pose) {
  const std::map<char, TPixel> dream = {{'z', Dream}, {'o', DreamInk}};
  if (pose == 3) {
    art.Stamp(50, 51, "zzz.\n.zzo\nzzzo\n.ooo", dream);
    art.Stamp(55, 55, "zzzz.\n..zzo\n.zzo.\nzzzzo\n.oooo", dream);
  }
}

// Throws if a pixel that belongs to the character is still pure black. It must see the figure
// before CellNotch is cut, because the notch is not a corner pixel and would count as a hole.
void CheckRegion(const TBitmap& picture) {
  for (int y = 0; y < PoseRegion.Height(); ++y)
    for (int x = 0; x < PoseRegion.Width(); ++x)
      if (!CornerPixel(x, y) && picture.Pixel(PoseRegion.Left + x, PoseRegion.Top + y) == Black)
        throw std::runtime_error("a hole in the pose region");
}

// Here left and top say where the region's first pixel lies: (10, 45) in the character picture,
// (0, 50 * i) in the strip.
void CutCorners(TBitmap& picture, int left, int top) {
  for (int y = 0; y < PoseRegion.Height(); ++y)
    for (int x = 0; x < PoseRegion.Width(); ++x)
      if (CornerPixel(x, y)) picture.ScanLine(top + y)[left + x] = Black;
}

// The levels 8 to 248 in steps of 8 are 31 greys, and 252 makes 32. White and black are left out
// because ColourTable places them itself, at its two ends.
std::vector<TPixel> Greys() {
  std::vector<TPixel> greys;
  for (int level = 8; level <= 248; level += 8) greys.push_back(RGBPixel(level, level, level));
  greys.push_back(RGBPixel(252, 252, 252));
  return greys;
}

}  // namespace

void DrawFigure(TBitmap& picture, int pose) {
  // Callers reuse a bitmap for several poses. Shrinking it to nothing first drops the old pixels,
  // so the new area starts black and no earlier pose shows through.
  picture.Canvas().Brush().Color = clBlack;
  picture.SetSize(0, 0);
  picture.SetSize(CharacterWidth, CharacterHeight);
  TArt art(picture);
  // A pose outside 0 to 5 throws here, negative numbers included, since they turn into huge
  // indexes.
  const TPose& p = Poses.at(pose);
  // Later parts cover earlier ones: hat over hair, board over jacket, face over fringe, arms over
  // face and jacket. In pose 3, for example, the fist at (35, 79) has to lie over the chin.
  DrawHead(art);
  DrawHat(art);
  DrawBoard(art);
  DrawLegs(art);
  DrawFace(art, p.Eyes, p.Mouth);
  DrawArm(art, p.Left, false);
  DrawArm(art, p.Right, true);
  DrawExtras(art, pose);
}

void DrawCharacter(TBitmap& picture) {
  DrawFigure(picture, 0);
  CheckRegion(picture);
  CutCorners(picture, PoseRegion.Left, PoseRegion.Top);
}

void StackPoses(TBitmap& strip, const std::function<void(TBitmap&, int)>& draw,
                const std::string& what) {
  // The strip is 55 x 300; pose 3 fills rows 150 to 199.
  strip.SetSize(PoseRegion.Width(), PoseRegion.Height() * PoseCount);
  TBitmap first, figure;
  // Pose 0 is kept as the reference. Each pose is compared with it before its region is copied,
  // because a change outside the region would be lost in the strip. An exception leaves the strip
  // partly filled.
  draw(first, 0);
  for (int i = 0; i < PoseCount; ++i) {
    draw(figure, i);
    for (int y = 0; y < CharacterHeight; ++y)
      for (int x = 0; x < CharacterWidth; ++x)
        if (!PoseRegion.Contains({x, y}) && figure.Pixel(x, y) != first.Pixel(x, y))
          throw std::runtime_error(what + " " + std::to_string(i) + " reaches out of its region");
    const int top = PoseRegion.Height() * i;
    strip.Canvas().CopyRect(Rect(0, top, PoseRegion.Width(), top + PoseRegion.Height()),
                            figure.Canvas(), PoseRegion);
  }
}

void DrawPoseStrip(TBitmap& strip) {
  StackPoses(
      strip,
      [](TBitmap& figure, int pose) {
        // The check sits in the callback so that each whole figure is tested before its region is
        // copied and cut.
        DrawFigure(figure, pose);
        CheckRegion(figure);
      },
      "pose");
  for (int i = 0; i < PoseCount; ++i) {
    const int top = PoseRegion.Height() * i;
    CutCorners(strip, 0, top);
    // CutCorners does not cover this pixel, so a cell has 109 + 1 = 110 black pixels, while the
    // character picture keeps the pixel as drawn.
    strip.ScanLine(top + CellNotch.Y)[CellNotch.X] = Black;
  }
}

std::vector<std::uint8_t> CharacterBmp() {
  TBitmap picture;
  DrawCharacter(picture);
  const std::vector<TPixel> greys = Greys();
  // White, 32 greys and black take 34 of the 256 entries, leaving 222 for the picture's other
  // colours and the filler.
  return IndexedBmp(picture, ColourTable(256, greys, picture));
}

std::vector<std::uint8_t> PosesBmp() {
  TBitmap strip;
  DrawPoseStrip(strip);
  const std::vector<TPixel> greys = Greys();
  // The smaller table leaves 160 - 34 = 126 entries for the colours of all six poses together.
  return IndexedBmp(strip, ColourTable(160, greys, strip));
}
