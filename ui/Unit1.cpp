#include "ui/Unit1.h"

#include "core/ClockTick.h"
#include "platform/rules/Screens.h"
#include "platform/seam/Host.h"
#include "platform/seam/SystemApi.h"
#include "ui/CharacterTexts.h"
#include "ui/Texts.h"

TMorvaneForm1* MorvaneForm1 = nullptr;

TMorvaneForm1::TMorvaneForm1(TComponent* owner, TStoredLayoutOnly) : TForm(owner) {
  ReadStoredLayout(*this);
}

TMorvaneForm1::TMorvaneForm1(TComponent* owner) : TMorvaneForm1(owner, TStoredLayoutOnly{}) {
  SeedRandom(static_cast<std::uint32_t>(ToUnixSeconds(Now())));
  SetClientWidth(75);
  SetClientHeight(150);
  FPoseBitmap = std::make_unique<TBitmap>();
  FPoseBitmap->SetWidth(75);
  FPoseBitmap->SetHeight(150);
  ImageList1->SetWidth(75);
  ImageList1->SetHeight(150);
  FPosePending = 1;
  ComposePoses();
  TMenuItem* items = PopupMenu1->Items();
  Characters = FCharacters.Refresh(items, items->IndexOf(top) + 1);
}

// The six pose images, from the character picture in Image1 and the pose
// strip in Image2.
void TMorvaneForm1::ComposePoses() {
  ImageList1->Clear();
  for (int i = 0; i < 6; ++i) {
    FPoseBitmap->Canvas().Draw(0, 0, *Image1->Picture()->Bitmap());
    FPoseBitmap->Canvas().CopyRect(Rect(10, 45, 65, 95), Image2->Picture()->Bitmap()->Canvas(),
                                   Rect(0, 50 * i, 55, 50 * i + 50));
    ImageList1->AddMasked(*FPoseBitmap, clBlack);
  }
}

TCharacterMenu::TCallbacks TMorvaneForm1::CharacterCallbacks() {
  return {[this](const TCharacter& character) { WearCharacter(character); },
          [this] { CharacterChosen(); },
          [this] {
            if (FTrayIconShown) ShowCharacterIcon();
          }};
}

// The pictures go where the stored layout put the built-in ones; the poses
// are composed again and the labels take the new strip.
void TMorvaneForm1::WearCharacter(const TCharacter& character) {
  Image1->Picture()->Bitmap()->Assign(character.Picture.get());
  Image2->Picture()->Bitmap()->Assign(character.Poses.get());
  BitmapLabel1->SetBaseBitmap(character.Digits.get());
  BitmapLabel2->SetBaseBitmap(character.Digits.get());
  ComposePoses();
}

// The choice is kept at once, as the user's other changes are.
void TMorvaneForm1::CharacterChosen() {
  DrawPose();
  Invalidate();
  KeepSettings();
}

THandle TMorvaneForm1::TrayIconHandle() const {
  if (const THandle icon = FCharacters.IconHandle()) return icon;
  return Application->IconHandle();
}

void TMorvaneForm1::ShowCharacterIcon() { ModifyTrayIcon(NIF_ICON); }

void TMorvaneForm1::ModifyTrayIcon(unsigned flags) {
  TNotifyIconData data;
  data.Wnd = Handle();
  data.ID = 100;
  data.Flags = flags;
  data.Icon = TrayIconHandle();
  data.Tip = TextOf(TText::DisplayName);
  Shell_NotifyIcon(NIM_MODIFY, data);
}

void TMorvaneForm1::SetLanguage(TLanguage language) {
  FLanguage = language;
  ShowLanguage(language);
  ShowSettingsTicks();
  KeepSettings();
}

// The boxes opened from now on speak it too, the class library's among
// them.
void TMorvaneForm1::ShowLanguage(TLanguage language) {
  if (language == TextLanguage()) return;
  SetTextLanguage(language);
  Application->SetTitle(TextOf(TText::DisplayName));
  CaptionFromStoredLayout(*this);
  ApplyShowCaption();
  FCharacters.ShowLanguage();
  if (FTrayIconShown) ModifyTrayIcon(NIF_TIP);
}

TMorvaneForm1::~TMorvaneForm1() = default;

void TMorvaneForm1::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.Style |= WS_DLGFRAME;
}

void TMorvaneForm1::FormCreate(TComponent*) {
  FTrayIconShown = AddTrayIcon();
  PopupMenu1->OnPopup = [this](TComponent*) { MenuPopup(); };
  ShowStartAtLogIn();
  const TInitialTexts texts = InitialTexts();
  BitmapLabel1->SetCaption(texts.TimeText);
  BitmapLabel1->SetLeft(CentredLeft(ClientWidth(), BitmapLabel1->Width()));
  BitmapLabel2->SetCaption(texts.DayText);
  BitmapLabel2->SetLeft(CentredLeft(ClientWidth(), BitmapLabel2->Width()));
  FLastMinute = texts.Minute;
  const TLoadedSettings loaded = LoadSettings();
  ApplySettings(loaded);
  const std::string characterProblems = FCharacters.Start(loaded.Character);
  const TZOrderCall call = InitialPlacementCall(PlacementChecks(), Visible());
  SetWindowPos(Handle(), call.InsertAfter, 0, 0, 0, 0, call.Flags);
  DrawPose();
  Invalidate();
  if (!characterProblems.empty()) Warn(characterProblems);
}

void TMorvaneForm1::FormClose(TComponent*, TCloseAction&) {
  SaveSettings(CurrentSettings());
  FPoseBitmap.reset();
  RemoveTrayIcon();
}

void TMorvaneForm1::FormPaint(TComponent*) { DrawPose(); }

void TMorvaneForm1::FormClick(TComponent*) {
  DrawPose();
  Invalidate();
}

void TMorvaneForm1::FormActivate(TComponent*) {
  DrawPose();
  Invalidate();
}

void TMorvaneForm1::FormDeactivate(TComponent*) {
  DrawPose();
  Invalidate();
}

void TMorvaneForm1::Timer1Timer(TComponent*) {
  const std::optional<TMinuteChange> change = ClockTick(FLastMinute);
  if (!change) return;
  FLastMinute = change->Minute;
  FPosePending = 1;
  DrawPose();
  BitmapLabel1->SetCaption(change->TimeText);
  BitmapLabel2->SetCaption(change->DayText);
  ApplyShowCaption();
  Invalidate();
}

void TMorvaneForm1::BitmapLabel1MouseDown(TComponent*, TMouseButton, TShiftState, int, int) {}

bool TMorvaneForm1::Pinned() const { return IsPinned(PlacementChecks()); }

TPlacementChecks TMorvaneForm1::PlacementChecks() const {
  return TPlacementChecks{K1->Checked(), K2->Checked(), K3->Checked()};
}

void TMorvaneForm1::SetPlacementChecks(const TPlacementChecks& checks) {
  K1->SetChecked(checks.K1);
  K2->SetChecked(checks.K2);
  K3->SetChecked(checks.K3);
}

// Each value as it was read, the language first, so that a load error's
// box speaks it; that error is the create event's, after the values before
// it and once the window is where it can be reached. The first start puts
// the window on the primary monitor.
void TMorvaneForm1::ApplySettings(const TLoadedSettings& loaded) {
  FLanguage = loaded.Language;
  ShowLanguage(loaded.Language.value_or(TLanguage::Japanese));
  if (loaded.X) SetLeft(*loaded.X);
  if (loaded.Y) SetTop(*loaded.Y);
  if (loaded.Visible) SetVisible(*loaded.Visible);
  if (loaded.Top) K1->SetChecked(*loaded.Top);
  if (loaded.Normal) K2->SetChecked(*loaded.Normal);
  if (loaded.Bottom) K3->SetChecked(*loaded.Bottom);
  KeepReachable();
  SetFixedScale(loaded.Scale);
  ShowSettingsTicks();
  FUserPosition = TPoint{Left(), Top()};
  if (!loaded.PositionSaved) {
    FUserPosition = OnPrimaryMonitor(BoundsRect(), GetMonitors());
    SetBounds(FUserPosition.X, FUserPosition.Y, Width(), Height());
  }
  FUserPlacePartlyOff = !WhollyOnWorkAreas(BoundsRect(), GetMonitors());
  FUserPlaceLoaded = true;
  KeepOnScreen();
  ApplyShowCaption();
  FKeptSettings = CurrentSettings();
  if (loaded.Error) throw *loaded.Error;
}

TSettings TMorvaneForm1::CurrentSettings() const {
  const bool visible = !FShownForLackOfTray && Visible();
  return TSettings{FUserPosition.X,       FUserPosition.Y, visible,     PlacementChecks(),
                   FCharacters.Setting(), FLanguage,       FScaleChoice};
}

// Without a tray icon a hidden clock could not be reached at all: its own
// menu needs the window on screen. The window shows, and the user's choice
// (hidden) is kept for when a tray comes.
void TMorvaneForm1::KeepReachable() {
  if (FTrayIconShown || Visible()) return;
  FShownForLackOfTray = true;
  SetVisible(true);
  ApplyShowCaption();
}

// A tray came up (at last, or anew): the icon goes into it, and a window
// that was shown only for lack of one goes back to the user's choice.
void TMorvaneForm1::HandleTaskbarCreated(TMessage&) {
  if (!AddTrayIcon()) return;
  FTrayIconShown = true;
  if (FShownForLackOfTray) {
    FShownForLackOfTray = false;
    SetVisible(false);
    ApplyShowCaption();
  }
  UpdateShowItem();
}

// The tray went, and the icon with it: as without a tray from the start,
// the window stays within reach until a tray comes again.
void TMorvaneForm1::HandleTrayGone(TMessage&) {
  FTrayIconShown = false;
  KeepReachable();
  UpdateShowItem();
}

// Without a tray, hiding, which would leave the user no way back, cannot be
// chosen. What the system keeps is read afresh: whether it starts the clock
// at log-in, and the characters in their folders, so that one copied there
// is in the menu at once.
void TMorvaneForm1::MenuPopup() {
  UpdateShowItem();
  ShowStartAtLogIn();
  TMenuItem* items = PopupMenu1->Items();
  Characters = FCharacters.Refresh(items, items->IndexOf(top) + 1);
  S3->SetEnabled(!Host().UserCharacterFolder().empty());
}

void TMorvaneForm1::UpdateShowItem() { Show->SetEnabled(FTrayIconShown || !Visible()); }

// The window goes where the user put it, if it can be reached there, and
// otherwise the shortest way onto the nearest monitor: when the monitor it
// stood on comes back, so does the window. While the user holds it, it
// goes where the hand takes it.
void TMorvaneForm1::KeepOnScreen() {
  if (!FUserPlaceLoaded || FDragging) return;
  const TRect user = Bounds(FUserPosition.X, FUserPosition.Y, Width(), Height());
  const TPoint place = ReachablePosition(user, GetMonitors(), FUserPlacePartlyOff);
  if (place.X == Left() && place.Y == Top()) return;
  SetBounds(place.X, place.Y, Width(), Height());
}

// A change of the user's is kept as soon as it settles, so that a lost
// display, a kill or a power cut takes nothing with it. A failure here is
// the close's to report, when it saves again.
void TMorvaneForm1::KeepSettings() { KeepSettings(CurrentSettings()); }

void TMorvaneForm1::KeepSettings(const TSettings& settings) {
  if (settings == FKeptSettings) return;
  try {
    SaveSettings(settings);
    FKeptSettings = settings;
  } catch (const Exception&) {
  }
}

int TMorvaneForm1::RandomPose() { return Random31() % 6; }

void TMorvaneForm1::DrawPose() {
  if (Pinned()) {
    Image1->SetVisible(false);
    if (FPosePending == 1) {
      FPoseIndex = RandomPose();
      FPosePending = 0;
    }
    ImageList1->Draw(Canvas(), 0, 0, FPoseIndex);
    return;
  }
  // After the close event there is no work surface left to compose on.
  if (!FPoseBitmap) return;
  FPoseBitmap->Canvas().Brush().Color = clBlack;
  FPoseBitmap->Canvas().FillRect(Rect(0, 0, Image1->Width(), Image1->Height()));
  ImageList1->Draw(FPoseBitmap->Canvas(), 0, 0, RandomPose());
  Image1->Picture()->Bitmap()->Canvas().Draw(0, 0, *FPoseBitmap);
  Image1->SetVisible(true);
}

void TMorvaneForm1::WndProc(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN) {
    if (!Pinned()) Drag();
    return;
  }
  TForm::WndProc(Message);
}

// The system's move loop returns once the move is over. Where the window
// stands as the button goes up (WM_EXITSIZEMOVE, before the loop returns)
// is the user's place, kept at once; a last place that the system tells of
// before the loop returns, as a window manager does once it lets the
// pointer go, is kept as it comes.
void TMorvaneForm1::Drag() {
  struct TDragScope {
    bool& Dragging;
    bool& Released;
    TDragScope(bool& dragging, bool& released) : Dragging(dragging), Released(released) {
      Dragging = true;
      Released = false;
    }
    ~TDragScope() {
      Dragging = false;
      Released = false;
    }
  };
  FPlaceBeforeDrag = FUserPosition;
  {
    const TDragScope drag(FDragging, FDragReleased);
    SendMessage(Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  }
  KeepDraggedPlace();
}

// A press that moved nothing leaves the place as it was.
void TMorvaneForm1::KeepDraggedPlace() {
  if (FUserPosition == FPlaceBeforeDrag) return;
  FUserPlacePartlyOff = !WhollyOnWorkAreas(BoundsRect(), GetMonitors());
  KeepSettings();
}

void TMorvaneForm1::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOVE:
      HandleMove(Message);
      break;
    case WM_EXITSIZEMOVE:
      HandleExitSizeMove(Message);
      break;
    case WM_ERASEBKGND:
      HandleEraseBkgnd(Message);
      break;
    case WM_WINDOWPOSCHANGING:
      HandleWindowPosChanging(Message);
      break;
    case WM_TRAYNOTIFY:
      HandleTrayNotify(Message);
      break;
    case WM_TASKBARCREATED:
      HandleTaskbarCreated(Message);
      break;
    case WM_TRAYGONE:
      HandleTrayGone(Message);
      break;
    case WM_ENDSESSION:
      HandleEndSession(Message);
      break;
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
    case WM_DPICHANGED:
      HandleScreensChanged(Message);
      break;
    default:
      TForm::Dispatch(Message);
  }
}

// The button is up; the move loop has yet to return.
void TMorvaneForm1::HandleExitSizeMove(TMessage&) {
  if (!FDragging) return;
  FDragReleased = true;
  KeepDraggedPlace();
}

void TMorvaneForm1::HandleMove(TMessage&) {
  if (FDragging) FUserPosition = TPoint{Left(), Top()};
  if (FDragReleased) KeepDraggedPlace();
  Invalidate();
}

// Monitors came or went, moved, changed their work areas, or the window's
// density changed: the window must still be reachable, and is drawn anew.
void TMorvaneForm1::HandleScreensChanged(TMessage& Message) {
  if (Message.Msg == WM_SETTINGCHANGE && Message.WParam != SPI_SETWORKAREA) {
    TForm::Dispatch(Message);
    return;
  }
  if (Message.Msg == WM_DPICHANGED) TForm::Dispatch(Message);
  KeepOnScreen();
  Invalidate();
}

void TMorvaneForm1::HandleEraseBkgnd(TMessage& Message) {
  if (!Pinned()) {
    Image1->SetVisible(true);
    return;
  }
  Image1->SetVisible(false);
  DefWindowProc(GetDesktopWindow(), WM_ICONERASEBKGND, Message.WParam, 0);
  Message.Result = 1;
}

void TMorvaneForm1::HandleWindowPosChanging(TMessage& Message) {
  if (!Pinned()) return;
  reinterpret_cast<TWindowPos*>(Message.LParam)->HwndInsertAfter = HWND_BOTTOM;
  TForm::Dispatch(Message);
}

// The session ends without the close event; the settings of this run are
// saved as the close event would. There is no one left to tell of a failure.
void TMorvaneForm1::HandleEndSession(TMessage& Message) {
  if (!Message.WParam) return;
  try {
    SaveSettings(CurrentSettings());
  } catch (const Exception&) {
  }
}

void TMorvaneForm1::HandleTrayNotify(TMessage& Message) {
  if (Message.LParam == WM_RBUTTONDOWN) {
    SetForegroundWindow(Handle());
    Application->ProcessMessages();
    GetCursorPos(FPopupPoint);
    ApplyShowCaption();
    PopupMenu1->Popup(FPopupPoint.X, FPopupPoint.Y);
  } else if (Message.LParam == WM_LBUTTONDOWN) {
    KeepVisibility(!Visible());
    SetVisible(!Visible());
    ApplyShowCaption();
    FPosePending = 1;
    DrawPose();
    Invalidate();
    KeepSettings();
  }
}

// The Show item says what choosing it will do, in every menu and at every
// moment: it follows each change of the window's visibility.
void TMorvaneForm1::ApplyShowCaption() {
  Show->SetCaption(Visible() ? TextOf(TText::Hide) : TextOf(TText::Show));
}

// The window shown or hidden is kept before it is seen so, so that a kill
// the moment the window has gone finds the change kept.
void TMorvaneForm1::KeepVisibility(bool visible) {
  TSettings settings = CurrentSettings();
  settings.Visible = visible;
  KeepSettings(settings);
}

void TMorvaneForm1::ShowClick(TComponent*) {
  KeepVisibility(!Visible());
  if (Visible()) {
    SetVisible(false);
    Show->SetCaption(TextOf(TText::Show));
  } else {
    SetVisible(true);
    Show->SetCaption(TextOf(TText::Hide));
    FPosePending = 1;
  }
  DrawPose();
  Invalidate();
  KeepSettings();
}

void TMorvaneForm1::K1Click(TComponent*) { Place(TPlacement::Top); }

void TMorvaneForm1::K2Click(TComponent*) { Place(TPlacement::Normal); }

void TMorvaneForm1::K3Click(TComponent*) { Place(TPlacement::Bottom); }

void TMorvaneForm1::Place(TPlacement placement) {
  const TPlacementCommand& command = PlacementCommand(placement);
  SetPlacementChecks(command.Checks);
  SetWindowPos(Handle(), command.Call.InsertAfter, 0, 0, 0, 0, command.Call.Flags);
  DrawPose();
  Invalidate();
  KeepSettings();
}

// The system holds the choice: the tick, turned over by the choice, asks it
// for the start or against it, and then shows what it did.
void TMorvaneForm1::S1Click(TComponent*) {
  if (!Host().SetStartAtLogIn(S1->Checked())) Warn(TextOf(TText::StartAtLogInFailed));
  ShowStartAtLogIn();
}

void TMorvaneForm1::ShowStartAtLogIn() { S1->SetChecked(Host().StartsAtLogIn()); }

void TMorvaneForm1::Z0Click(TComponent*) { ChooseScale(0); }

void TMorvaneForm1::Z1Click(TComponent*) { ChooseScale(1); }

void TMorvaneForm1::Z2Click(TComponent*) { ChooseScale(2); }

void TMorvaneForm1::Z3Click(TComponent*) { ChooseScale(3); }

// At once: the window keeps its top-left corner and, as after any change of
// scale, stays within reach, its place the user's still.
void TMorvaneForm1::ChooseScale(int scale) {
  FScaleChoice = scale;
  SetFixedScale(scale);
  ShowSettingsTicks();
  KeepSettings();
}

// The scale in force ticks its item; one typed into the settings that the
// menu does not offer ticks none.
void TMorvaneForm1::ShowSettingsTicks() {
  const int scale = FixedScale();
  Z0->SetChecked(scale == 0);
  Z1->SetChecked(scale == 1);
  Z2->SetChecked(scale == 2);
  Z3->SetChecked(scale == 3);
  L1->SetChecked(TextLanguage() == TLanguage::Japanese);
  L2->SetChecked(TextLanguage() == TLanguage::English);
}

void TMorvaneForm1::S3Click(TComponent*) {
  const std::string folder = Host().UserCharacterFolder();
  if (!folder.empty() && !Host().OpenFolder(folder))
    Warn(Substitute(TextOf(TText::FolderNotOpened), {folder}));
}

void TMorvaneForm1::L1Click(TComponent*) { SetLanguage(TLanguage::Japanese); }

void TMorvaneForm1::L2Click(TComponent*) { SetLanguage(TLanguage::English); }

void TMorvaneForm1::Warn(const std::string& text) {
  Application->MessageBox(text, TextOf(TText::DisplayName), MB_OK | MB_ICONWARNING);
}

void TMorvaneForm1::K4Click(TComponent*) {
  Application->MessageBox(TextOf(TText::VersionText), TextOf(TText::VersionCaption),
                          MB_OK | MB_ICONINFORMATION);
}

void TMorvaneForm1::ExitClick(TComponent*) { Close(); }

bool TMorvaneForm1::AddTrayIcon() {
  TNotifyIconData data;
  data.Wnd = Handle();
  data.ID = 100;
  data.Flags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.CallbackMessage = WM_TRAYNOTIFY;
  data.Icon = TrayIconHandle();
  data.Tip = TextOf(TText::DisplayName);
  data.Menu = PopupMenu1;
  return Shell_NotifyIcon(NIM_ADD, data);
}

void TMorvaneForm1::RemoveTrayIcon() {
  TNotifyIconData data;
  data.Wnd = Handle();
  data.ID = 100;
  data.Flags = 0;
  Shell_NotifyIcon(NIM_DELETE, data);
}
