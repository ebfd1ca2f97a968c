/*
 * Keeps the windows by handle and, separately, their order from top to bottom; hidden windows keep
 * their place in it and are skipped when the shown ones are asked for. Add and Remove change both
 * together, since lookups from the order expect each handle to be in the map. The stack holds
 * plain pointers, so a window must be removed before it is destroyed. Activation is apart from the
 * order: Raise does not activate, and Activate does not raise.
 */
#include "platform/headless/WindowStack.h"

#include <algorithm>

void TWindowStack::Add(THeadlessWindow& window) {
  FWindows[window.Handle()] = &window;
  FZOrder.insert(FirstNotTopmost(), window.Handle());
}

void TWindowStack::Remove(THeadlessWindow& window) {
  const THandle h = window.Handle();
  FWindows.erase(h);
  std::erase(FZOrder, h);
  if (FActive == h) FActive = 0;
  if (FForeground == h) FForeground = 0;
}

TPoint TWindowStack::DefaultPosition() {
  // The steps run from (26, 26) to (208, 208), eight in all, and then start again.
  const TPoint at{26 + 26 * FCascade, 26 + 26 * FCascade};
  FCascade = (FCascade + 1) % 8;
  return at;
}

THeadlessWindow* TWindowStack::Window(THandle handle) const {
  const auto it = FWindows.find(handle);
  return it == FWindows.end() ? nullptr : it->second;
}

std::vector<THeadlessWindow*> TWindowStack::All() const {
  std::vector<THeadlessWindow*> all;
  for (const auto& [handle, window] : FWindows) all.push_back(window);
  return all;
}

THeadlessWindow* TWindowStack::TakePaintDue() {
  for (const auto& [handle, window] : FWindows)
    if (window->TakePaintRequest()) return window;
  return nullptr;
}

std::vector<THandle> TWindowStack::ZOrder() const {
  std::vector<THandle> shown;
  for (THandle h : FZOrder)
    if (FWindows.at(h)->Showing()) shown.push_back(h);
  return shown;
}

THandle TWindowStack::WindowAt(TPoint screen) const {
  for (THandle h : FZOrder) {
    const THeadlessWindow& w = *FWindows.at(h);
    if (w.Showing() && w.WindowRect().Contains(screen)) return h;
  }
  return 0;
}

std::vector<std::string> TWindowStack::TaskbarEntries() const {
  std::vector<std::string> entries;
  for (const auto& [handle, window] : FWindows)
    if (window->Showing() && !window->Owner() && !window->Foreign())
      entries.push_back(window->Text());
  return entries;
}

std::vector<THandle>::iterator TWindowStack::FirstNotTopmost() {
  return std::find_if(FZOrder.begin(), FZOrder.end(),
                      [this](THandle h) { return !FWindows.at(h)->Topmost(); });
}

void TWindowStack::Raise(THeadlessWindow& window, std::intptr_t insertAfter) {
  const THandle h = window.Handle();
  // Taken out first, so that the positions found below are in a list without it.
  std::erase(FZOrder, h);
  if (insertAfter == HWND_TOPMOST) {
    window.SetTopmost(true);
    FZOrder.insert(FZOrder.begin(), h);
  } else if (insertAfter == HWND_NOTOPMOST) {
    window.SetTopmost(false);
    FZOrder.insert(FirstNotTopmost(), h);
  } else if (insertAfter == HWND_BOTTOM) {
    window.SetTopmost(false);
    FZOrder.push_back(h);
  } else if (insertAfter == HWND_TOP) {
    FZOrder.insert(window.Topmost() ? FZOrder.begin() : FirstNotTopmost(), h);
  } else {
    auto after = std::find(FZOrder.begin(), FZOrder.end(), static_cast<THandle>(insertAfter));
    // A handle that is not found leaves the end of the list, so the window goes to the bottom.
    if (after != FZOrder.end()) ++after;
    FZOrder.insert(after, h);
  }
}

void TWindowStack::Activate(THeadlessWindow& window, std::uintptr_t how) {
  if (FActive == window.Handle()) return;
  THeadlessWindow* previous = Window(FActive);
  // Both are set before the messages go out, so a handler that asks for the active window already
  // gets the new one.
  FActive = window.Handle();
  FForeground = window.Handle();
  if (previous) previous->Send(WM_ACTIVATE, WA_INACTIVE, 0);
  window.Send(WM_ACTIVATE, how, 0);
}

void TWindowStack::Deactivate(THeadlessWindow& window) {
  if (FActive != window.Handle()) return;
  // The foreground window stays as it was.
  FActive = 0;
  window.Send(WM_ACTIVATE, WA_INACTIVE, 0);
}
