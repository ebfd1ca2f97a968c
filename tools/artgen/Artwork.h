// The clock's artwork, drawn by code: the character picture, the six pose
// cells, the digit strip, the application icon, and a preview of them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Graphics.h"

inline constexpr int CharacterWidth = 75;
inline constexpr int CharacterHeight = 150;
inline constexpr int PoseCount = 6;
// Where a pose cell goes in the character picture.
inline constexpr TRect PoseRegion = {10, 45, 65, 95};

inline constexpr int DigitCellWidth = 12;
inline constexpr int DigitCellHeight = 30;
inline constexpr TPixel DigitColour = RGBPixel(255, 208, 96);
inline constexpr TPixel DigitEdgeColour = RGBPixel(176, 128, 48);

// The whole character in one pose, on pure black.
void DrawFigure(TBitmap& picture, int pose);
// The character picture: the figure in pose 0, the pose region's corners cut.
void DrawCharacter(TBitmap& picture);
// Six cells of the pose region stacked, one per pose, corners cut alike.
void DrawPoseStrip(TBitmap& strip);
// The pose strip of a figure that draw(picture, pose) draws whole: the pose
// region of each pose, top to bottom. A pose that differs from pose 0
// outside the region is a fault of the drawing, told with `what`.
void StackPoses(TBitmap& strip, const std::function<void(TBitmap&, int)>& draw,
                const std::string& what);
void DrawDigitStrip(TBitmap& strip);
// The icon's picture, its transparent pixels in background.
void DrawIcon(TBitmap& picture, TPixel background);

// The second character, Tinker the robot, shipped as a folder of PNG files.
void DrawRobotCharacter(TBitmap& picture);
void DrawRobotPoseStrip(TBitmap& strip);
void DrawRobotDigitStrip(TBitmap& strip);
void DrawRobotIcon(TBitmap& icon);
std::vector<std::uint8_t> RobotPng(void (*draw)(TBitmap&));
std::string RobotIni();

// The files, byte for byte.
std::vector<std::uint8_t> CharacterBmp();
std::vector<std::uint8_t> PosesBmp();
std::vector<std::uint8_t> DigitsBmp();
std::vector<std::uint8_t> MainIconIco();
// The six pose images as the clock composes them, with "12:35" and "13" as
// its labels render them, at four times the size.
std::vector<std::uint8_t> PreviewPng(const std::vector<std::uint8_t>& character,
                                     const std::vector<std::uint8_t>& poses,
                                     const std::vector<std::uint8_t>& digits);

// For people who draw digits: for each label height given, a digit cell
// whose rows are coloured by what the label does with them (shown, dropped
// by the squeeze, left out), with a tall glyph over them, and beside it the
// glyph as the label shows it; at eight times the size.
std::vector<std::uint8_t> DigitRowsPng(const std::vector<int>& heights);

// A character's three pictures.
struct TCharacterPictures {
  TBitmap Character, Poses, Digits;
};
// The characters side by side, each in its first two poses as the clock
// shows them, at three times the size.
std::vector<std::uint8_t> SideBySidePng(const TCharacterPictures& first,
                                        const TCharacterPictures& second);
