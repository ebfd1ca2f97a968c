#include "ui/CharacterMenu.h"

#include <algorithm>

#include "platform/formats/BmpFile.h"
#include "platform/library/Forms.h"
#include "platform/seam/Host.h"
#include "ui/CharacterTexts.h"
#include "ui/Texts.h"

namespace {

TPngDecoder SystemDecoder() {
  return [](std::span<const std::uint8_t> bytes, int maxSide) {
    return Host().DecodePng(bytes, maxSide);
  };
}

std::unique_ptr<TBitmap> BuiltInPicture(const char* resource) {
  auto picture = std::make_unique<TBitmap>();
  LoadBmp(*picture, Host().FindResource(resource));
  return picture;
}

std::unique_ptr<TCharacter> BuiltInCharacter() {
  auto character = std::make_unique<TCharacter>();
  character->Info.Name = TextOf(TText::BuiltInCharacter);
  character->Picture = BuiltInPicture("CHARACTER");
  character->Poses = BuiltInPicture("POSES");
  character->Digits = BuiltInPicture("DIGITS");
  return character;
}

// A menu takes "&" as the mark of its item's key; a name shows as it is.
std::string MenuCaption(const std::string& name) {
  // "A&B" becomes "A&&B", which the menu shows as "A&B".
  std::string caption;
  for (const char c : name) caption += c == '&' ? std::string("&&") : std::string(1, c);
  return caption;
}

// Characters of one name are told apart by their folders' ids.
std::string ChoiceCaption(const TCharacterChoice& choice) {
  if (choice.Id.empty()) return TextOf(TText::BuiltInCharacter);
  const std::string name = choice.ShownName(TextLanguage());
  return choice.NameShared ? Substitute(TextOf(TText::NameAndId), {name, choice.Id}) : name;
}

// The most entries a menu of characters has while there are not more
// than this many groups: a menu taller than the screen cannot be read
// where the system does not scroll it, as a tray's may not.
constexpr std::size_t MenuLength = 20;

// The lengths of the groups the characters other than the built-in one are
// listed in: none while they fit in one menu, else as few groups as keep
// each within MenuLength, all of about one length.
std::vector<std::size_t> GroupLengths(std::size_t others) {
  if (others <= MenuLength) return {};
  const std::size_t groups = std::min((others + MenuLength - 1) / MenuLength, MenuLength);
  std::vector<std::size_t> lengths(groups, others / groups);
  for (std::size_t i = 0; i < others % groups; ++i) ++lengths[i];
  return lengths;
}

}  // namespace

TCharacterMenu::TCharacterMenu(TComponent* owner, TCallbacks callbacks)
    : FOwner(owner), FCallbacks(std::move(callbacks)) {}

// The items stay where they are and take the characters in their order, so
// that a menu a tray keeps hears only of what changed.
TMenuItem* TCharacterMenu::Refresh(TMenuItem* items, int index) {
  std::vector<TCharacterChoice> choices =
      FKnown.Choices(Host().Folders(), SystemDecoder(), Host().CharacterFolders(), TextLanguage(),
                     TextOf(TText::BuiltInCharacter));
  KeepInForce(choices);
  if (choices.empty()) {
    Remove();
    return nullptr;
  }
  if (!FSubmenu) {
    FSubmenu = new TMenuItem(FOwner);
    FSubmenu->SetName("Characters");
    items->Insert(index, FSubmenu);
    Add(FSubmenu);
    FItems.front().Choice = TCharacterChoice{"", "", "", "", true};
  }
  LayOut(choices.size());
  for (std::size_t i = 0; i < choices.size(); ++i) FItems[i + 1].Choice = std::move(choices[i]);
  ShowLanguage();
  return FSubmenu;
}

// Worn, it is the clock's until another is chosen, folder or not.
void TCharacterMenu::KeepInForce(std::vector<TCharacterChoice>& choices) const {
  if (FId.empty()) return;
  for (const TCharacterChoice& choice : choices)
    if (choice.Id == FId) return;
  for (const TItem& item : FItems)
    if (item.Choice.Id == FId) choices.push_back(item.Choice);
}

// The others go straight below the submenu, after the built-in one, while
// they fit in one menu or where submenus open inline, else in groups below
// it; the groups are made anew when their lengths change.
void TCharacterMenu::LayOut(std::size_t others) {
  const std::vector<std::size_t> lengths =
      Host().OpensSubmenusInline() ? std::vector<std::size_t>{} : GroupLengths(others);
  std::vector<std::size_t> now;
  for (const TMenuItem* group : FGroups) now.push_back(static_cast<std::size_t>(group->Count()));
  if (lengths != now) {
    KeepItems(1);
    RemoveGroups();
    for (const std::size_t length : lengths) {
      auto* group = new TMenuItem(FOwner);
      FSubmenu->Add(group);
      FGroups.push_back(group);
      for (std::size_t i = 0; i < length; ++i) Add(group);
    }
  }
  if (!lengths.empty()) return;
  KeepItems(others + 1);
  while (FItems.size() < others + 1) Add(FSubmenu);
}

// Deletes the items past the first count.
void TCharacterMenu::KeepItems(std::size_t count) {
  while (FItems.size() > count) {
    delete FItems.back().Item;
    FItems.pop_back();
  }
}

void TCharacterMenu::RemoveGroups() {
  for (const TMenuItem* group : FGroups) delete group;
  FGroups.clear();
}

void TCharacterMenu::Remove() {
  KeepItems(0);
  RemoveGroups();
  delete FSubmenu;
  FSubmenu = nullptr;
}

// Each item stands for the character at its place, which a change of
// language, or of the folders, may give to another.
void TCharacterMenu::Add(TMenuItem* parent) {
  auto* item = new TMenuItem(FOwner);
  const std::size_t place = FItems.size();
  item->OnClick = [this, place](TComponent*) {
    const TCharacterChoice chosen = FItems[place].Choice;
    Choose(chosen.Id, chosen.Folder);
  };
  parent->Add(item);
  FItems.push_back(TItem{item, {}});
}

void TCharacterMenu::ShowLanguage() {
  if (!FSubmenu) return;
  FSubmenu->SetCaption(TextOf(TText::CharacterMenu));
  std::vector<TCharacterChoice> others;
  for (std::size_t i = 1; i < FItems.size(); ++i) others.push_back(FItems[i].Choice);
  SortChoices(others, TextLanguage(), TextOf(TText::BuiltInCharacter));
  for (std::size_t i = 0; i < others.size(); ++i) FItems[i + 1].Choice = others[i];
  for (const TItem& item : FItems) ShowItem(item);
  // A group is named by its first and last characters.
  std::size_t first = 1;
  for (TMenuItem* group : FGroups) {
    const std::size_t last = first + static_cast<std::size_t>(group->Count()) - 1;
    group->SetCaption(MenuCaption(Substitute(
        TextOf(TText::CharacterGroup),
        {ChoiceCaption(FItems[first].Choice), ChoiceCaption(FItems[last].Choice)})));
    first = last + 1;
  }
}

// A character that cannot be used is there, greyed: its folder was found.
void TCharacterMenu::ShowItem(const TItem& item) {
  const TCharacterChoice& choice = item.Choice;
  item.Item->SetCaption(MenuCaption(ChoiceCaption(choice)));
  item.Item->SetEnabled(choice.Usable);
  item.Item->SetChecked(choice.Id == FId);
}

// The mended folder is used at the next start, as the setting stays.
std::string TCharacterMenu::Start(const std::optional<std::string>& id) {
  // Set before the search, so an id whose folder is missing or broken survives the next save.
  FSetting = id;
  if (!id || id->empty()) return {};
  for (const TFoundCharacter& found : FindCharacters(Host().Folders(), Host().CharacterFolders())) {
    if (found.Id != *id) continue;
    const TCharacterLoad load = LoadCharacter(Host().Folders(), SystemDecoder(), found.Folder);
    if (!load.Character) return BrokenCharacterText(Host().Folders(), found.Folder, load.Problems);
    Use(*load.Character, *id);
    break;
  }
  return {};
}

// Read again as it is chosen: the folder may have changed since the clock
// started.
void TCharacterMenu::Choose(const std::string& id, const std::string& folder) {
  if (id.empty()) {
    Use(*BuiltInCharacter(), id);
  } else {
    const TCharacterLoad load = LoadCharacter(Host().Folders(), SystemDecoder(), folder);
    if (!load.Character) {
      Application->MessageBox(BrokenCharacterText(Host().Folders(), folder, load.Problems),
                              TextOf(TText::DisplayName), MB_OK | MB_ICONWARNING);
      return;
    }
    Use(*load.Character, id);
  }
  FSetting = id;
  FCallbacks.Chosen();
}

void TCharacterMenu::Use(const TCharacter& character, const std::string& id) {
  FCallbacks.Wear(character);
  FId = id;
  // The icon shown goes once the tray has the new one.
  const std::unique_ptr<TIcon> previous = std::move(FIcon);
  // The move left FIcon null, so a character without an icon makes IconHandle return 0 when
  // IconChanged asks.
  if (character.Icon) FIcon = std::make_unique<TIcon>(*character.Icon);
  FCallbacks.IconChanged();
  UpdateChecks();
}

void TCharacterMenu::UpdateChecks() {
  for (const TItem& item : FItems) item.Item->SetChecked(item.Choice.Id == FId);
}

THandle TCharacterMenu::IconHandle() const { return FIcon ? FIcon->Handle() : THandle{}; }
