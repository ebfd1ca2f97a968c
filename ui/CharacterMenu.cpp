#include "ui/CharacterMenu.h"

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
  character->Info.Name = Texts::BuiltInCharacter;
  character->Picture = BuiltInPicture("CHARACTER");
  character->Poses = BuiltInPicture("POSES");
  character->Digits = BuiltInPicture("DIGITS");
  return character;
}

// A menu takes "&" as the mark of its item's key; a name shows as it is.
std::string MenuCaption(const std::string& name) {
  std::string caption;
  for (const char c : name) caption += c == '&' ? std::string("&&") : std::string(1, c);
  return caption;
}

// Characters of one name are told apart by their folders' ids.
std::string ChoiceCaption(const TCharacterChoice& choice) {
  return choice.NameShared ? Substitute(Texts::NameAndId, {choice.Name, choice.Id}) : choice.Name;
}

}  // namespace

TCharacterMenu::TCharacterMenu(TComponent* owner, TCallbacks callbacks)
    : FOwner(owner), FCallbacks(std::move(callbacks)) {}

TMenuItem* TCharacterMenu::Build(TMenuItem* items, int index) {
  const std::vector<TCharacterChoice> choices = CharacterChoices(
      Host().Folders(), SystemDecoder(), Host().CharacterFolders(), Texts::BuiltInCharacter);
  if (choices.empty()) return nullptr;
  FSubmenu = new TMenuItem(FOwner);
  FSubmenu->SetName("Characters");
  FSubmenu->SetCaption(Texts::CharacterMenu);
  items->Insert(index, FSubmenu);
  Add("", "", Texts::BuiltInCharacter, true);
  for (const TCharacterChoice& choice : choices)
    Add(choice.Id, choice.Folder, ChoiceCaption(choice), choice.Usable);
  UpdateChecks();
  return FSubmenu;
}

// A character that cannot be used is there, greyed: its folder was found.
void TCharacterMenu::Add(const std::string& id, const std::string& folder, const std::string& name,
                         bool usable) {
  auto* item = new TMenuItem(FOwner);
  item->SetCaption(MenuCaption(name));
  item->SetEnabled(usable);
  item->OnClick = [this, id, folder](TComponent*) { Choose(id, folder); };
  FSubmenu->Add(item);
  FItems.push_back(TItem{item, id, folder});
}

// The mended folder is used at the next start, as the setting stays.
std::string TCharacterMenu::Start(const std::optional<std::string>& id) {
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
                              Texts::DisplayName, MB_OK | MB_ICONWARNING);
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
  if (character.Icon) FIcon = std::make_unique<TIcon>(*character.Icon);
  FCallbacks.IconChanged();
  UpdateChecks();
}

void TCharacterMenu::UpdateChecks() {
  for (const TItem& item : FItems) item.Item->SetChecked(item.Id == FId);
}

THandle TCharacterMenu::IconHandle() const { return FIcon ? FIcon->Handle() : THandle{}; }
