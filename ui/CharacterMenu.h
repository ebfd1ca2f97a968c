// The characters the clock can wear: the built-in one and those of
// folders, the submenu that chooses among them, and the tray icon of the
// one in force. The window is told what to show through its callbacks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Character.h"
#include "platform/library/Icons.h"
#include "platform/library/Menus.h"

class TCharacterMenu {
 public:
  struct TCallbacks {
    // The window takes the character's pictures.
    std::function<void(const TCharacter&)> Wear;
    // The user chose the character now worn: the window shows and keeps it.
    std::function<void()> Chosen;
    // The character in force has another tray icon.
    std::function<void()> IconChanged;
  };

  // The items are made with owner, which owns them.
  TCharacterMenu(TComponent* owner, TCallbacks callbacks);

  // Reads the characters in their folders again, those whose files look
  // changed since the last reading. The submenu is in items,
  // at index, while a character of one's own is found or is in force, and
  // lists the built-in one and those found, a long list in groups; the one
  // in force stays listed, and ticked, when its folder has gone. Returns
  // the submenu, or none.
  TMenuItem* Refresh(TMenuItem* items, int index);

  // Wears the character the settings name, where it is found. One that
  // cannot be used leaves the built-in one in force and the setting as it
  // is; the text of its box is returned, for the window to show once it is
  // drawn.
  std::string Start(const std::optional<std::string>& id);

  // The value the settings keep: nothing until one is read or chosen.
  const std::optional<std::string>& Setting() const { return FSetting; }

  // The tray icon of the character in force, or 0 for the clock's own.
  THandle IconHandle() const;

  // Captions the submenu anew in the language in force: the built-in
  // character first, then the others by their names in that language.
  void ShowLanguage();

 private:
  // An item of the submenu, and the character it stands for; the built-in
  // one, first, has an empty id.
  struct TItem {
    TMenuItem* Item;
    TCharacterChoice Choice;
  };

  void LayOut(std::size_t others);
  void Add(TMenuItem* parent);
  void KeepInForce(std::vector<TCharacterChoice>& choices) const;
  void KeepItems(std::size_t count);
  void RemoveGroups();
  void Remove();
  void ShowItem(const TItem& item);
  void Choose(const std::string& id, const std::string& folder);
  void Use(const TCharacter& character, const std::string& id);
  void UpdateChecks();

  TComponent* FOwner;
  TCallbacks FCallbacks;
  TMenuItem* FSubmenu = nullptr;
  std::vector<TItem> FItems;        // in the order they are listed
  std::vector<TMenuItem*> FGroups;  // the groups a long list is split in
  TKnownCharacters FKnown;
  std::string FId;  // the character in force; empty: the built-in one
  std::optional<std::string> FSetting;
  std::unique_ptr<TIcon> FIcon;
};
