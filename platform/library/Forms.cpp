#include "platform/library/Forms.h"

#include "platform/rules/Broadcast.h"
#include "platform/seam/Host.h"

TApplication* Application = nullptr;

namespace {

// The code point that ends a UTF-8 text.
char32_t LastCodePoint(const std::string& text) {
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const auto lead = static_cast<unsigned char>(text[start]);
  if (lead < 0x80) return lead;
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  char32_t code = lead & (0x3F >> (length - 1));
  for (std::size_t i = start + 1; i < text.size(); ++i)
    code = code << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
  return code;
}

// Clears a flag on the way out of a scope, however it is left.
struct TFlagScope {
  explicit TFlagScope(bool& flag) : Flag(flag) { Flag = true; }
  ~TFlagScope() { Flag = false; }
  bool& Flag;
};

}  // namespace

// TForm

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  TControl::SetVisible(false);
  SetColor(clWindow);
  FCanvas.OnChange = [this] {
    // Drawing outside a paint goes to the screen at once, as on a window's
    // own device context.
    if (!FPainting && FWindow) FWindow->Present(FFrame, ClientRect());
  };
  FCanvas.Attach(&FFrame, TPoint{}, ClientRect());
}

TForm::~TForm() {
  DestroyComponents();
  FWindow.reset();
}

void TForm::SetFixedScale(int scale) {
  FFixedScale = scale;
  if (FWindow) FWindow->SetFixedScale(scale);
}

bool TForm::Showing() const { return FWindow && FWindow->Showing(); }

THandle TForm::Handle() {
  if (!FWindow) CreateHandle();
  return FWindow->Handle();
}

void TForm::CreateParams(TCreateParams& params) {
  params.Caption = Caption();
  params.Style = FBorderStyle == bsNone ? WS_POPUP : WS_POPUP | WS_CAPTION;
  params.X = Left();
  params.Y = Top();
  params.ClientWidth = FClientWidth;
  params.ClientHeight = FClientHeight;
  params.DefaultPosition = FPosition == poDefault || FPosition == poDefaultPosOnly;
  params.WndParent = Application ? Application->Handle() : 0;
}

void TForm::CreateHandle() {
  TCreateParams params;
  CreateParams(params);
  FWindow = Host().CreateWindow(*this, params);
  if (FFixedScale) FWindow->SetFixedScale(FFixedScale);
  SyncBounds();
}

void TForm::SyncBounds() { UpdateBoundsRect(FWindow->WindowRect()); }

void TForm::SetCaption(const std::string& value) {
  SetText(value);
  if (FWindow) FWindow->SetText(value);
}

void TForm::SetClientSize(int width, int height) {
  if (width == FClientWidth && height == FClientHeight) return;
  const int frameWidth = Width() - FClientWidth;
  const int frameHeight = Height() - FClientHeight;
  FClientWidth = width;
  FClientHeight = height;
  FFrame.Canvas().Brush().Color = Color();
  FFrame.SetSize(width, height);
  FCanvas.Attach(&FFrame, TPoint{}, ClientRect());
  if (FWindow) {
    FWindow->SetClientSize(width, height);
    SyncBounds();
  } else {
    UpdateBoundsRect(Bounds(Left(), Top(), width + frameWidth, height + frameHeight));
  }
  Invalidate();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  if (!FWindow) {
    UpdateBoundsRect(Bounds(left, top, width, height));
    return;
  }
  if (left != Left() || top != Top()) FWindow->MoveTo(left, top);
}

void TForm::SetVisible(bool value) {
  if (value == Visible()) return;
  TControl::SetVisible(value);
  // Until the create event is over, showing is only recorded: the window
  // comes on screen once, at the end, if it is still to be visible.
  if (value && !FCreating) {
    Handle();
    FWindow->Show(true);
  } else if (!value && FWindow) {
    FWindow->Hide();
  }
}

void TForm::InvalidateRect(const TRect& rect, bool erase) {
  TWinControl::InvalidateRect(rect, erase);
  if (FWindow && !UpdateRect().IsEmpty()) FWindow->RequestPaint();
}

void TForm::Invalidate() { InvalidateRect(ClientRect(), true); }

void TForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (Application && Application->MainForm() == this)
    Application->Terminate();
  else if (action == caHide)
    SetVisible(false);
}

void TForm::AfterConstruction() {
  try {
    if (OnCreate) OnCreate(this);
  } catch (const Exception& e) {
    Application->HandleException(e);
  }
  FCreating = false;
  if (Visible() && !(FWindow && FWindow->Showing())) {
    Handle();
    FWindow->Show(true);
  }
}

void TForm::HostMessage(TMessage& message) {
  try {
    WndProc(message);
  } catch (const Exception& e) {
    Application->HandleException(e);
  }
}

void TForm::WndProc(TMessage& message) {
  if ((message.Msg == WM_MOVE || message.Msg == WM_SIZE) && FWindow) SyncBounds();
  Dispatch(message);
}

void TForm::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      PaintHandler();
      break;
    case WM_ERASEBKGND:
      EraseBackground(message);
      break;
    case WM_ACTIVATE:
      if ((message.WParam & 0xFFFF) != WA_INACTIVE) {
        if (OnActivate) OnActivate(this);
      } else if (OnDeactivate) {
        OnDeactivate(this);
      }
      DefaultHandler(message);
      break;
    case WM_LBUTTONDOWN:
      MouseDown(message, mbLeft);
      break;
    case WM_RBUTTONDOWN:
      MouseDown(message, mbRight);
      break;
    case WM_LBUTTONUP:
      if (FClickPending && !ControlAt({LParamX(message.LParam), LParamY(message.LParam)}) &&
          OnClick)
        OnClick(this);
      FClickPending = false;
      break;
    case WM_RBUTTONUP:
      ContextMenu(message);
      break;
    case WM_CLOSE:
      Close();
      break;
    case WM_MENUITEMCHOSEN:
      if (message.LParam) reinterpret_cast<TMenuItem*>(message.LParam)->Click();
      break;
    case WM_SHOWWINDOW:
      // A window coming on screen is painted anew, background first.
      if (message.WParam) Invalidate();
      DefaultHandler(message);
      break;
    default:
      DefaultHandler(message);
  }
}

void TForm::DefaultHandler(TMessage& message) {
  if (FWindow) FWindow->DefaultHandler(message);
}

void TForm::EraseBackground(TMessage& message) {
  auto* dc = reinterpret_cast<TDeviceContext*>(message.WParam);
  if (dc && dc->Canvas) {
    dc->Canvas->Brush().Color = Color();
    dc->Canvas->Brush().Style = bsSolid;
    dc->Canvas->FillRect(ClientRect());
  }
  message.Result = 1;
}

void TForm::PaintHandler() {
  const TRect update = UpdateRect();
  const bool erase = UpdateErase();
  Validate();
  if (update.IsEmpty() || !FWindow) return;
  {
    TFlagScope painting(FPainting);
    struct TClipReset {
      TForm& Form;
      ~TClipReset() { Form.FCanvas.Attach(&Form.FFrame, TPoint{}, Form.ClientRect()); }
    } clipReset{*this};
    FCanvas.Attach(&FFrame, TPoint{}, update);
    if (erase) {
      TDeviceContext dc{&FCanvas};
      Perform(WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(&dc), 0);
    }
    if (!CoveredByOpaqueControl(update) && OnPaint) OnPaint(this);
    PaintControls(FFrame, update);
  }
  FWindow->Present(FFrame, update);
}

bool TForm::CoveredByOpaqueControl(const TRect& area) const {
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* control = Controls(i);
    if (control->Visible() && control->ControlStyle().Contains(csOpaque) &&
        IntersectRect(control->BoundsRect(), area) == area)
      return true;
  }
  return false;
}

TControl* TForm::ControlAt(TPoint client) const {
  for (int i = ControlCount() - 1; i >= 0; --i) {
    TControl* control = Controls(i);
    if (control->Visible() && control->BoundsRect().Contains(client)) return control;
  }
  return nullptr;
}

void TForm::MouseDown(TMessage& message, TMouseButton button) {
  const TPoint p{LParamX(message.LParam), LParamY(message.LParam)};
  TControl* target = ControlAt(p);
  if (button == mbLeft) FClickPending = !target;
  const TShiftState shift{button == mbLeft ? ssLeft : ssRight};
  if (target) {
    if (target->OnMouseDown)
      target->OnMouseDown(target, button, shift, p.X - target->Left(), p.Y - target->Top());
  } else if (OnMouseDown) {
    OnMouseDown(this, button, shift, p.X, p.Y);
  }
}

void TForm::ContextMenu(TMessage& message) {
  const TPoint p{LParamX(message.LParam), LParamY(message.LParam)};
  TControl* target = ControlAt(p);
  TPopupMenu* menu = target && target->PopupMenu() ? target->PopupMenu() : PopupMenu();
  if (!menu || !menu->AutoPopup()) return;
  const TPoint at = FWindow->ClientToScreen(p);
  menu->Popup(at.X, at.Y);
}

// TApplication

namespace {
// The application's own window handles nothing itself: every message gets
// the system's default handling (its text, the end of the session).
class TApplicationWindowClient : public THostWindowClient {
 public:
  void HostMessage(TMessage& message) override {
    if (HandedOnToHiddenForms(message.Msg) && Application)
      if (TForm* form = Application->MainForm();
          form && form->HandleAllocated() && !form->Showing())
        form->Perform(message.Msg, message.WParam, message.LParam);
    if (Window) Window->DefaultHandler(message);
  }
  THostWindow* Window = nullptr;
};
}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
  Application = this;
  auto client = std::make_unique<TApplicationWindowClient>();
  TCreateParams params;
  params.Style = WS_POPUP | WS_CAPTION;
  FWindow = Host().CreateWindow(*client, params);
  client->Window = FWindow.get();
  FWindowClient = std::move(client);
}

TApplication::~TApplication() {
  DestroyComponents();
  FWindow.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::SetTitle(const std::string& value) {
  FTitle = value;
  FWindow->SetText(value);
}

THandle TApplication::Handle() const { return FWindow->Handle(); }

THandle TApplication::IconHandle() const { return Host().ApplicationIcon(); }

void TApplication::Run() {
  if (FShowMainForm && FMainForm) FMainForm->SetVisible(true);
  if (!FTerminated) Host().RunMessageLoop();
}

void TApplication::Terminate() {
  FTerminated = true;
  Host().Quit();
}

void TApplication::ProcessMessages() { Host().ProcessMessages(); }

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return Host().MessageBox(Handle(), text, caption, flags);
}

void TApplication::ShowException(const Exception& e) {
  std::string text = e.Message();
  if (!text.empty() && LastCodePoint(text) > U'.') text += '.';
  MessageBox(text, FTitle, MB_OK | MB_ICONERROR);
}

void TApplication::HandleException(const Exception& e) { ShowException(e); }

void ShowMessage(const std::string& text) {
  // Without a main form nothing of the program is on the taskbar: the
  // application's window stands in while the message is open.
  THostWindow* window = Host().FindWindow(Application->Handle());
  const bool standIn = !Application->MainForm() && window && !window->Showing();
  if (standIn) window->Show(false);
  Host().MessageBox(Application->Handle(), text, Application->Title(), MB_OK);
  if (standIn) window->Hide();
}
