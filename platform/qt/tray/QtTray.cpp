#include "platform/qt/tray/QtTray.h"

#include <QCoreApplication>

#include "platform/library/Menus.h"
#include "platform/qt/tray/DBusMenu.h"
#include "platform/qt/tray/ItemConnection.h"
#include "platform/qt/tray/StatusNotifierItem.h"
#include "platform/qt/tray/StatusNotifierWatch.h"
#include "platform/qt/tray/XEmbedIcon.h"
#include "platform/qt/x11/X11Events.h"

TQtTray::TQtTray(const TX11Connection& x11, TCallbacks callbacks)
    : FX11(x11), FXEmbedTray(x11), FCallbacks(std::move(callbacks)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
  FWatch = std::make_unique<TStatusNotifierWatch>(
      [this] { TraysChanged(); }, [this](const QString& item) { ItemDropped(item); });
}

TQtTray::~TQtTray() {
  if (auto* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
  Withdraw();
}

void TQtTray::WaitForTrays() { FWatch->WaitForAnswer(); }

bool TQtTray::Add(const TNotifyIconData& data, const QIcon& icon) {
  if (FRecord) return false;
  const TKind kind = Available();
  if (kind == TKind::None) return false;
  FIcon = icon;
  FRecord = data;
  if (Show(kind)) return true;
  FRecord.reset();
  return false;
}

bool TQtTray::Remove(const TNotifyIconData& data) {
  if (!FRecord || FRecord->Wnd != data.Wnd || FRecord->ID != data.ID) return false;
  Withdraw();
  FRecord.reset();
  return true;
}

bool TQtTray::Modify(const TNotifyIconData& data, const QIcon& icon) {
  if (!FRecord || FRecord->Wnd != data.Wnd || FRecord->ID != data.ID) return false;
  if (data.Flags & NIF_ICON) {
    FIcon = icon;
    if (FItem) FItem->SetIcon(FIcon);
    if (FXEmbed) FXEmbed->SetIcon(FIcon);
  }
  if (data.Flags & NIF_TIP) {
    FRecord->Flags |= NIF_TIP;
    FRecord->Tip = data.Tip;
    if (FItem) FItem->SetTitle(Tip());
    if (FXEmbed) FXEmbed->setToolTip(Tip());
  }
  return true;
}

bool TQtTray::IsIconMenu(const TPopupMenu& menu) const { return FRecord && FRecord->Menu == &menu; }

// A tray of items is preferred: it shows the menu in the desktop's own way.
TQtTray::TKind TQtTray::Available() const {
  if (FWatch->Available()) return TKind::StatusNotifier;
  if (FXEmbedTray.Manager() && !FWatch->ProxiesXEmbed()) return TKind::XEmbed;
  return TKind::None;
}

// The icon shows as an item, in an XEmbed tray, or nowhere.
bool TQtTray::StillShown() const {
  if (FItem) return FWatch->Available();
  if (FXEmbed) return FXEmbedTray.Manager() == FXEmbed->Manager() && !FWatch->ProxiesXEmbed();
  return false;
}

bool TQtTray::Show(TKind kind) {
  if (kind == TKind::StatusNotifier) return ShowItem();
  return kind == TKind::XEmbed && ShowInXEmbed();
}

bool TQtTray::ShowItem() {
  FItemBus = std::make_unique<TItemConnection>();
  if (!FItemBus->Connected()) {
    FItemBus.reset();
    return false;
  }
  if (FRecord->Menu)
    FMenu = std::make_unique<TDBusMenu>(
        *FRecord->Menu, FItemBus->Bus(),
        TDBusMenu::TCallbacks{[this] { MenuAboutToShow(); },
                              [this](int id) { Later([this, id] { Chosen(id); }); }});
  // Without its menu the item has the tray ask for the program's own.
  if (FMenu && !FMenu->Served()) FMenu.reset();
  FItem = std::make_unique<TStatusNotifierItem>(
      FItemBus->Bus(), FIcon, Tip(), FMenu ? TDBusMenu::Path : "/NO_DBUSMENU",
      TStatusNotifierItem::TCallbacks{[this] { Later([this] { Mouse(WM_LBUTTONDOWN); }); },
                                      [this] { Later([this] { Mouse(WM_MBUTTONDOWN); }); },
                                      [this] { Later([this] { Mouse(WM_RBUTTONDOWN); }); },
                                      [this] { Later([this] { Lost(); }); }});
  if (!FItem->Served()) {
    Withdraw();
    return false;
  }
  FRegistrations = 1;
  return true;
}

bool TQtTray::ShowInXEmbed() {
  const std::uint32_t manager = FXEmbedTray.Manager();
  if (!manager) return false;
  FXEmbed = std::make_unique<TXEmbedIcon>(
      FX11, manager, FXEmbedTray.Blends(manager), FIcon, Tip(),
      [this](unsigned mouse) { Later([this, mouse] { Mouse(mouse); }); });
  if (FXEmbed->Docking()) return true;
  FXEmbed.reset();
  return false;
}

QString TQtTray::Tip() const {
  return FRecord->Flags & NIF_TIP ? QString::fromStdString(FRecord->Tip) : QString();
}

void TQtTray::Withdraw() {
  FItem.reset();
  FMenu.reset();
  FItemBus.reset();
  FXEmbed.reset();
}

// Looked at once the events that told of the change are handled.
void TQtTray::TraysChanged() {
  if (std::exchange(FChangePosted, true)) return;
  Later([this] {
    FChangePosted = false;
    if (!FRecord) {
      if (Available() != TKind::None) FCallbacks.TrayAppeared();
      return;
    }
    if (!StillShown()) {
      Lost();
      return;
    }
    // A tray of items came after the icon went into an XEmbed tray, as
    // where both come up together: the icon moves to the one preferred.
    if (FXEmbed && Available() == TKind::StatusNotifier) {
      Withdraw();
      if (!ShowItem()) Lost();
    }
  });
}

// A watcher may let an item go that is still there, as one that is starting
// does when it comes across the item twice: the item registers again, a few
// times at the most.
void TQtTray::ItemDropped(const QString& item) {
  constexpr int MostRegistrations = 4;
  if (!FItem || !FItem->NamedBy(item) || FRegistrations >= MostRegistrations) return;
  ++FRegistrations;
  Later([this] {
    if (FItem) FItem->Register();
  });
}

// The tray that showed the icon is gone, or would not take it.
void TQtTray::Lost() {
  Withdraw();
  if (!FRecord || Show(Available())) return;
  const TNotifyIconData record = *FRecord;
  FRecord.reset();
  FCallbacks.TrayGone(record);
}

// The icon's callback, handled from the loop once the tray's own event is
// over.
void TQtTray::Mouse(unsigned mouseMessage) {
  if (!FRecord || !(FRecord->Flags & NIF_MESSAGE)) return;
  FCallbacks.Notify(*FRecord, mouseMessage);
}

// Chosen in the tray's menu, run once the tray's call is over, if the item
// is still in the menu.
void TQtTray::Chosen(int id) {
  TMenuItem* item = FMenu ? FMenu->Item(id) : nullptr;
  if (item && item->Enabled() && FRecord) FCallbacks.Chosen(*FRecord, *item);
}

void TQtTray::MenuAboutToShow() {
  if (!FRecord || !(FRecord->Flags & NIF_MESSAGE)) return;
  const TNotifyIconData record = *FRecord;
  FUpdatingMenu = true;
  FCallbacks.Notify(record, WM_RBUTTONDOWN);
  FUpdatingMenu = false;
}

void TQtTray::Later(std::function<void()> action) {
  QMetaObject::invokeMethod(&FContext, std::move(action), Qt::QueuedConnection);
}

// The icon shows once the tray has taken it in: a tray that sizes it
// earlier, while it is still on the root window, may size it wrong. It is
// shown at once, before the map by the tray that follows is handled: Qt
// shows a window only as one that is not mapped yet.
bool TQtTray::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  const void* event = X11Event(eventType, message);
  if (!event) return false;
  if (FXEmbedTray.IsAnnouncement(event) || (FXEmbed && FXEmbed->IsTrayGone(event))) TraysChanged();
  if (FXEmbed && FXEmbed->IsTakenIn(event)) FXEmbed->show();
  return false;
}
