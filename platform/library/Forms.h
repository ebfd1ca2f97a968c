// Forms and the application object.
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <string>

#include "platform/library/Controls.h"
#include "platform/library/Menus.h"
#include "platform/seam/HostWindow.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TComponent* sender, TCloseAction& action)>;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SHIFTJIS_CHARSET = 128;

struct TFont {
  int Charset = DEFAULT_CHARSET;
  TColor Color = clBlack;
  int Height = -11;
  std::string Name;
  TFontStyles Style;
};

// A top-level window whose client area the form composes itself: the
// background erase, then its own paint event where no opaque control covers
// the area, then its windowless controls bottom to top. A form's window is
// made when it is first needed, from CreateParams. Forms are made with
// Application->CreateForm, which raises their create event.
class TForm : public TWinControl, public THostWindowClient {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  THandle Handle();
  bool HandleAllocated() const { return FWindow != nullptr; }
  // The window is on the screen (which Visible alone does not say).
  bool Showing() const;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value) { FBorderStyle = value; }
  const std::string& Caption() const { return Text(); }
  void SetCaption(const std::string& value);
  int ClientWidth() const { return FClientWidth; }
  int ClientHeight() const { return FClientHeight; }
  void SetClientWidth(int value) { SetClientSize(value, FClientHeight); }
  void SetClientHeight(int value) { SetClientSize(FClientWidth, value); }
  TFont& Font() { return FFont; }
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int value) { FTextHeight = value; }

  // Fixes the scale the window is shown at (see THostWindow): 1 to
  // MaxFixedScale; 0 lets it follow the monitor.
  void SetFixedScale(int scale);
  int FixedScale() const { return FFixedScale; }

  // Left and Top are the outer corner on the screen; moving sends WM_MOVE.
  void SetBounds(int left, int top, int width, int height) override;
  TRect ClientRect() const override { return Rect(0, 0, FClientWidth, FClientHeight); }
  void SetVisible(bool value) override;
  void InvalidateRect(const TRect& rect, bool erase) override;
  void Invalidate() override;

  // The window's canvas: the client frame, clipped to the area being painted
  // during a paint and to the client area otherwise.
  TCanvas& Canvas() { return FCanvas; }
  // What the client area shows.
  const TBitmap& Frame() const { return FFrame; }

  // Raises the close event; closing the main form ends the application.
  void Close();

  TNotifyEvent OnCreate;
  TNotifyEvent OnPaint;
  TNotifyEvent OnClick;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;

  // Runs once the constructor is done: the create event, whose errors are
  // shown, and then the window comes on screen if the form is visible.
  virtual void AfterConstruction();

  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;

 protected:
  virtual void CreateParams(TCreateParams& params);
  // The system's handling of a message.
  void DefaultHandler(TMessage& message);

 private:
  void HostMessage(TMessage& message) override;
  void SetClientSize(int width, int height);
  void CreateHandle();
  void SyncBounds();
  void PaintHandler();
  bool CoveredByOpaqueControl(const TRect& area) const;
  TControl* ControlAt(TPoint client) const;
  void MouseDown(TMessage& message, TMouseButton button);
  void ContextMenu(TMessage& message);
  void EraseBackground(TMessage& message);

  std::unique_ptr<THostWindow> FWindow;
  TFormBorderStyle FBorderStyle = bsSizeable;
  int FClientWidth = 0;
  int FClientHeight = 0;
  TFont FFont;
  TPosition FPosition = poDesigned;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  int FFixedScale = 0;
  TBitmap FFrame;
  TCanvas FCanvas;
  bool FPainting = false;
  bool FClickPending = false;
  bool FCreating = true;
};

// The program's application object: its own hidden window owns the forms'
// windows, so that they have no taskbar buttons of their own.
class TApplication : public TComponent {
 public:
  // Becomes the process's Application.
  TApplication();
  ~TApplication() override;

  void Initialize() {}
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value);
  THandle Handle() const;
  TForm* MainForm() const { return FMainForm; }
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool value) { FShowMainForm = value; }
  bool Terminated() const { return FTerminated; }
  // The icon that the host loaded as the application's.
  THandle IconHandle() const;

  // Makes a form owned by the application. reference is set before the
  // form's constructor runs; the first form made becomes the main form.
  template <typename T>
  void CreateForm(T*& reference);

  // The message loop, until Terminate.
  void Run();
  void Terminate();
  // Handles every message already waiting.
  void ProcessMessages();

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
  // The error box: the message with a full stop appended when its last
  // character sorts after ".", captioned with the title.
  void ShowException(const Exception& e);
  // Where errors of event and message handlers end: shown, then the
  // program goes on.
  void HandleException(const Exception& e);

 private:
  std::string FTitle;
  std::unique_ptr<THostWindowClient> FWindowClient;
  std::unique_ptr<THostWindow> FWindow;
  TForm* FMainForm = nullptr;
  bool FShowMainForm = true;
  bool FTerminated = false;
};

extern TApplication* Application;

// A modal message captioned with the application's title, with one OK.
void ShowMessage(const std::string& text);

template <typename T>
void TApplication::CreateForm(T*& reference) {
  void* memory = ::operator new(sizeof(T));
  reference = static_cast<T*>(memory);
  T* form;
  try {
    form = new (memory) T(this);
  } catch (...) {
    reference = nullptr;
    ::operator delete(memory);
    throw;
  }
  if (!FMainForm) FMainForm = form;
  form->AfterConstruction();
}
