// The clock window's characters: the built-in one and those of folders,
// the submenu that chooses among them, and the tray icon that follows.
#include "core/Settings.h"
#include "platform/Host.h"
#include "ui/CharacterTexts.h"
#include "ui/Texts.h"
#include "ui/Unit1.h"

namespace {

TPngDecoder SystemDecoder() {
  return [](std::span<const std::uint8_t> bytes, int maxSide) {
    return Host().DecodePng(bytes, maxSide);
  };
}

std::unique_ptr<TBitmap> BuiltInPicture(const char* resource) {
  auto picture = std::make_unique<TBitmap>();
  picture->LoadFromBmp(Host().FindResource(resource));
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

}  // namespace

void TMorvaneForm1::BuildCharacterMenu() {
  const std::vector<TCharacterChoice> choices =
      CharacterChoices(Host().Folders(), SystemDecoder(), Host().CharacterFolders());
  if (choices.empty()) return;
  Characters = new TMenuItem(this);
  Characters->SetName("Characters");
  Characters->SetCaption(Texts::CharacterMenu);
  TMenuItem* items = PopupMenu1->Items();
  items->Insert(items->IndexOf(top) + 1, Characters);
  AddCharacterItem("", "", Texts::BuiltInCharacter, true);
  for (const TCharacterChoice& choice : choices)
    AddCharacterItem(choice.Id, choice.Folder, choice.Name, choice.Usable);
  UpdateCharacterChecks();
}

// A character that cannot be used is there, greyed: its folder was found.
void TMorvaneForm1::AddCharacterItem(const std::string& id, const std::string& folder,
                                     const std::string& name, bool usable) {
  auto* item = new TMenuItem(this);
  item->SetCaption(MenuCaption(name));
  item->SetEnabled(usable);
  item->OnClick = [this, id, folder](TComponent*) { ChooseCharacter(id, folder); };
  Characters->Add(item);
  FCharacterItems.push_back(TCharacterItem{item, id, folder});
}

// The character the settings name, where it is found. One that cannot be
// used leaves the built-in one in force and the setting as it is, so that
// the folder mended is used at the next start; the text of its box is
// returned, for the create event to show once the clock is drawn.
std::string TMorvaneForm1::StartCharacter(const std::optional<std::string>& id) {
  FCharacterSetting = id;
  if (!id || id->empty()) return {};
  for (const TFoundCharacter& found : FindCharacters(Host().Folders(), Host().CharacterFolders())) {
    if (found.Id != *id) continue;
    const TCharacterLoad load = LoadCharacter(Host().Folders(), SystemDecoder(), found.Folder);
    if (!load.Character) return BrokenCharacterText(Host().Folders(), found.Folder, load.Problems);
    UseCharacter(*load.Character, *id);
    break;
  }
  return {};
}

// Read again as it is chosen: the folder may have changed since the clock
// started. The choice is kept at once, with the other values as a save
// writes them, so that they keep their order.
void TMorvaneForm1::ChooseCharacter(const std::string& id, const std::string& folder) {
  if (id.empty()) {
    UseCharacter(*BuiltInCharacter(), id);
  } else {
    const TCharacterLoad load = LoadCharacter(Host().Folders(), SystemDecoder(), folder);
    if (!load.Character) {
      Application->MessageBox(BrokenCharacterText(Host().Folders(), folder, load.Problems),
                              Texts::DisplayName, MB_OK | MB_ICONWARNING);
      return;
    }
    UseCharacter(*load.Character, id);
  }
  DrawPose();
  Invalidate();
  FCharacterSetting = id;
  SaveSettings(CurrentSettings());
}

// The pictures go where the stored layout put the built-in ones; the poses
// are composed again and the labels take the new strip.
void TMorvaneForm1::UseCharacter(const TCharacter& character, const std::string& id) {
  Image1->Picture()->Bitmap()->Assign(character.Picture.get());
  Image2->Picture()->Bitmap()->Assign(character.Poses.get());
  BitmapLabel1->SetBaseBitmap(character.Digits.get());
  BitmapLabel2->SetBaseBitmap(character.Digits.get());
  ComposePoses();
  FCharacterId = id;
  // The icon shown goes once the tray has the new one.
  const std::unique_ptr<TIcon> previous = std::move(FCharacterIcon);
  if (character.Icon) FCharacterIcon = std::make_unique<TIcon>(*character.Icon);
  if (FTrayIconShown) ShowCharacterIcon();
  UpdateCharacterChecks();
}

void TMorvaneForm1::UpdateCharacterChecks() {
  for (const TCharacterItem& item : FCharacterItems) item.Item->SetChecked(item.Id == FCharacterId);
}

THandle TMorvaneForm1::TrayIconHandle() const {
  if (FCharacterIcon && FCharacterIcon->Handle()) return FCharacterIcon->Handle();
  return Application->IconHandle();
}

void TMorvaneForm1::ShowCharacterIcon() {
  TNotifyIconData data;
  data.Wnd = Handle();
  data.ID = 100;
  data.Flags = NIF_ICON;
  data.Icon = TrayIconHandle();
  Shell_NotifyIcon(NIM_MODIFY, data);
}
