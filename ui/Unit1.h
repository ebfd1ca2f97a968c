// The clock window: the character in one of six poses, the time and the
// day, its tray icon and its menu.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/BMPLabel.h"
#include "core/Placement.h"
#include "core/Settings.h"
#include "platform/library/ExtCtrls.h"
#include "platform/library/Forms.h"
#include "platform/library/Icons.h"
#include "platform/library/ImgList.h"
#include "platform/library/Menus.h"
#include "ui/CharacterMenu.h"

// The tray icon's callback message.
inline constexpr unsigned WM_TRAYNOTIFY = WM_USER + 1;

// Asks for the window as its stored layout leaves it, before the
// constructor's own steps: to look at what the layout holds.
struct TStoredLayoutOnly {};

class TMorvaneForm1 : public TForm {
 public:
  explicit TMorvaneForm1(TComponent* owner);
  TMorvaneForm1(TComponent* owner, TStoredLayoutOnly);
  ~TMorvaneForm1() override;

  // Components, made from the stored layout.
  TTimer* Timer1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* Exit = nullptr;
  TMenuItem* Show = nullptr;
  TImage* Image1 = nullptr;
  TImageList* ImageList1 = nullptr;
  TMenuItem* top = nullptr;
  TMenuItem* K1 = nullptr;
  TMenuItem* K2 = nullptr;
  TMenuItem* K3 = nullptr;
  TBitmapLabel* BitmapLabel1 = nullptr;
  TBitmapLabel* BitmapLabel2 = nullptr;
  TMenuItem* K4 = nullptr;
  TImage* Image2 = nullptr;
  // The submenu of characters, after top; there only while a character of
  // one's own is found.
  TMenuItem* Characters = nullptr;
  // The settings submenu, after the characters (or top): the start at
  // log-in (S1), the size (S2, with Z0 for automatic and Z1 to Z3), the
  // characters' folder (S3) and the language (S4, with L1 and L2).
  TMenuItem* Settings = nullptr;
  TMenuItem* S1 = nullptr;
  TMenuItem* S2 = nullptr;
  TMenuItem* Z0 = nullptr;
  TMenuItem* Z1 = nullptr;
  TMenuItem* Z2 = nullptr;
  TMenuItem* Z3 = nullptr;
  TMenuItem* S3 = nullptr;
  TMenuItem* S4 = nullptr;
  TMenuItem* L1 = nullptr;
  TMenuItem* L2 = nullptr;

  // Event handlers, bound by the stored layout.
  void FormCreate(TComponent* Sender);
  void FormClose(TComponent* Sender, TCloseAction& Action);
  void FormPaint(TComponent* Sender);
  void FormClick(TComponent* Sender);
  void FormActivate(TComponent* Sender);
  void FormDeactivate(TComponent* Sender);
  void Timer1Timer(TComponent* Sender);
  void ShowClick(TComponent* Sender);
  void ExitClick(TComponent* Sender);
  void K4Click(TComponent* Sender);
  void K1Click(TComponent* Sender);
  void K2Click(TComponent* Sender);
  void K3Click(TComponent* Sender);
  void S1Click(TComponent* Sender);
  void Z0Click(TComponent* Sender);
  void Z1Click(TComponent* Sender);
  void Z2Click(TComponent* Sender);
  void Z3Click(TComponent* Sender);
  void S3Click(TComponent* Sender);
  void L1Click(TComponent* Sender);
  void L2Click(TComponent* Sender);
  void BitmapLabel1MouseDown(TComponent* Sender, TMouseButton Button, TShiftState Shift, int X,
                             int Y);

  // Draws the current pose: composed into Image1 when not pinned, straight
  // onto the window over the wallpaper when pinned.
  void DrawPose();

  // The language the user chose: every text of the clock shows in it at
  // once, and it is kept.
  void SetLanguage(TLanguage language);

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  void HandleMove(TMessage& Message);
  void HandleExitSizeMove(TMessage& Message);
  void HandleEraseBkgnd(TMessage& Message);
  void HandleWindowPosChanging(TMessage& Message);
  void HandleTrayNotify(TMessage& Message);
  void HandleEndSession(TMessage& Message);
  void HandleScreensChanged(TMessage& Message);
  void HandleTaskbarCreated(TMessage& Message);
  void HandleTrayGone(TMessage& Message);
  void KeepReachable();
  void MenuPopup();
  void UpdateShowItem();
  void Drag();
  void KeepDraggedPlace();
  void KeepOnScreen();
  void KeepSettings();
  void KeepSettings(const TSettings& settings);
  void KeepVisibility(bool visible);
  bool AddTrayIcon();
  void RemoveTrayIcon();
  void ApplyShowCaption();
  void ApplySettings(const TLoadedSettings& loaded);
  TSettings CurrentSettings() const;
  TPlacementChecks PlacementChecks() const;
  void ComposePoses();
  TCharacterMenu::TCallbacks CharacterCallbacks();
  void WearCharacter(const TCharacter& character);
  void CharacterChosen();
  void ShowCharacterIcon();
  void ModifyTrayIcon(unsigned flags);
  void ShowLanguage(TLanguage language);
  void ChooseScale(int scale);
  void ShowSettingsTicks();
  void ShowStartAtLogIn();
  void Warn(const std::string& text);
  THandle TrayIconHandle() const;
  void SetPlacementChecks(const TPlacementChecks& checks);
  void Place(TPlacement placement);
  bool Pinned() const;
  static int RandomPose();

  int FLastMinute = 0;
  int FPosePending = 0;
  int FPoseIndex = 0;
  TPoint FPopupPoint;
  // Where the user put the window (loaded, or dragged to): what is saved.
  // A move that only brings the window back on screen leaves it alone, as
  // does any other move that is not the user's drag.
  TPoint FUserPosition;
  // The user put it partly off the work areas: it stays so, as long as at
  // least half of it can be seen.
  bool FUserPlacePartlyOff = false;
  bool FUserPlaceLoaded = false;
  bool FDragging = false;
  // The button is up, and the move loop has not returned yet.
  bool FDragReleased = false;
  TPoint FPlaceBeforeDrag;
  // The settings as last loaded or kept: what a change is told by.
  TSettings FKeptSettings;
  // Whether the icon is in the tray; while it is not, a window the user
  // hid is on screen all the same (FShownForLackOfTray).
  bool FTrayIconShown = false;
  bool FShownForLackOfTray = false;
  std::unique_ptr<TBitmap> FPoseBitmap;
  // The character in force, the value the settings keep, its submenu
  // and its tray icon.
  TCharacterMenu FCharacters{this, CharacterCallbacks()};
  // The language as the settings keep it: nothing until one is read or
  // chosen.
  std::optional<TLanguage> FLanguage;
  // The scale chosen from the menu, 0 for automatic: nothing until one is,
  // so that a scale typed into the settings stays as it was typed.
  std::optional<int> FScaleChoice;
};

extern TMorvaneForm1* MorvaneForm1;

// Reads the stored layout into the form: its own properties, then its
// components in stored order, then the references between them.
void ReadStoredLayout(TMorvaneForm1& form);
// Gives the form and its menu items their stored captions anew, in the
// language in force.
void CaptionFromStoredLayout(TMorvaneForm1& form);

// A glyph label as the stored layout has it. It shows the rows of each cell
// above its height; the rows below are left out before the cell is
// squeezed into the label.
struct TStoredLabel {
  int Height = 0;
  std::string Glyphs;
};
// The label of that name: BitmapLabel1 shows the time, BitmapLabel2 the day.
TStoredLabel StoredLabel(std::string_view name);
