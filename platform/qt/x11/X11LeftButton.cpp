/*
 * Calls back once when the left button is found up. Three things lead to Check: a call queued at
 * construction, a repeating timer, and raw button releases seen by the native event filter. None
 * of them is taken as proof; Check asks the server for the button's state each time. FInputOpcode
 * is the switch for the raw events: while it is 0 the filter ignores everything, and the timer
 * alone finds the release.
 */
#include "platform/qt/x11/X11LeftButton.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "platform/qt/x11/X11Connection.h"
#include "platform/qt/x11/X11Events.h"

// With no connection FRoot and FInputOpcode stay 0, LeftDown answers false, and the queued Check
// calls onUp on the first turn of the event loop.
TX11LeftButtonWatch::TX11LeftButtonWatch(const TX11Connection& x11, std::function<void()> onUp)
    : FOnUp(std::move(onUp)), FConnection(x11.Connection()) {
  if (FConnection) {
    // The root of the screen the pointer is on, where its raw events go.
    const TReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(FConnection, xcb_query_pointer(FConnection, x11.Root()), nullptr));
    FRoot = pointer ? pointer->root : x11.Root();
    if (pointer) {
      FStartX = pointer->root_x;
      FStartY = pointer->root_y;
    }
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(FConnection, &xcb_input_id);
    // Extension events share one generic type, so the filter needs the extension's opcode to tell
    // these from others.
    if (FRoot && input && input->present) FInputOpcode = input->major_opcode;
    if (FInputOpcode && !SelectReleases(true)) FInputOpcode = 0;
  }
  QCoreApplication::instance()->installNativeEventFilter(this);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Check(); });
  FTimer.start(CheckMilliseconds);
  // The button may have been let go before the watch began.
  QMetaObject::invokeMethod(
      &FTimer, [this] { Check(); }, Qt::QueuedConnection);
}

TX11LeftButtonWatch::~TX11LeftButtonWatch() {
  // The application object may already be gone when a watch outlives it.
  if (auto* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
  if (FInputOpcode) SelectReleases(false);
}

// Raw releases are selected for on the root, beside whatever else this
// connection asked of the server there, and only while the watch lasts:
// every release on the screen wakes the program then.
bool TX11LeftButtonWatch::SelectReleases(bool on) {
  // A selection replaces the whole mask this client had for the device on that window, so the
  // present mask is read first and the release bit added to it.
  std::vector<std::uint32_t> words;
  if (on) {
    const TReply<xcb_input_xi_get_selected_events_reply_t> selected(
        xcb_input_xi_get_selected_events_reply(
            FConnection, xcb_input_xi_get_selected_events(FConnection, FRoot), nullptr));
    // Without the present mask, a selection could drop events that others in the program rely on.
    if (!selected) return false;
    for (xcb_input_event_mask_iterator_t it =
             xcb_input_xi_get_selected_events_masks_iterator(selected.get());
         it.rem; xcb_input_event_mask_next(&it))
      if (it.data->deviceid == XCB_INPUT_DEVICE_ALL_MASTER) {
        const std::uint32_t* mask = xcb_input_event_mask_mask(it.data);
        words.assign(mask, mask + it.data->mask_len);
      }
    if (words.empty()) words.push_back(0);
    FSelectedBefore = words[0];
    words[0] |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
  } else {
    words.push_back(FSelectedBefore);
  }
  // The request is a four-byte head, device and mask length, followed by the mask words: one mask
  // word makes two words in all.
  std::vector<std::uint32_t> request(1 + words.size());
  auto* head = reinterpret_cast<xcb_input_event_mask_t*>(request.data());
  head->deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
  head->mask_len = static_cast<std::uint16_t>(words.size());
  std::copy(words.begin(), words.end(), request.begin() + 1);
  const xcb_void_cookie_t cookie = xcb_input_xi_select_events_checked(FConnection, FRoot, 1, head);
  // Waits for the server's verdict; a null error means the selection was accepted.
  const TReply<xcb_generic_error_t> error(xcb_request_check(FConnection, cookie));
  return !error;
}

// Any button's release queues a Check, which then asks about the left one. It is queued so that
// onUp does not run inside the filter, and false leaves the event to Qt.
bool TX11LeftButtonWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (!FInputOpcode || !X11Event(eventType, message)) return false;
  const auto* event = static_cast<const xcb_ge_generic_event_t*>(message);
  if ((event->response_type & 0x7F) == XCB_GE_GENERIC && event->extension == FInputOpcode &&
      event->event_type == XCB_INPUT_RAW_BUTTON_RELEASE)
    QMetaObject::invokeMethod(
        &FTimer, [this] { Check(); }, Qt::QueuedConnection);
  return false;
}

// The button as mapped: the left one is the first of the pointer's.
bool TX11LeftButtonWatch::LeftDown() const {
  if (!FConnection || !FRoot) return false;
  const TReply<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(FConnection, xcb_query_pointer(FConnection, FRoot), nullptr));
  // A failed query counts as up, so a broken connection ends the watch instead of prolonging it.
  return pointer && (pointer->mask & XCB_BUTTON_MASK_1);
}

bool TX11LeftButtonWatch::PointerUnseen() const {
  if (!FConnection || !FRoot) return false;
  const TReply<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(FConnection, xcb_query_pointer(FConnection, FRoot), nullptr));
  return pointer && pointer->root_x == FStartX && pointer->root_y == FStartY;
}

void TX11LeftButtonWatch::Check() {
  if (FUp || LeftDown()) return;
  // Set before the callback: a Check still queued, or one run by an event loop inside onUp, then
  // returns at once.
  FUp = true;
  FTimer.stop();
  FOnUp();
}
