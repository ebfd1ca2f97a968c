// The stored layout of the clock window, and the reader that applies it in
// stored order, as a form is loaded: the window's own properties, then each
// component with its properties, then the references to components.
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/formats/BmpFile.h"
#include "platform/seam/Host.h"
#include "ui/Texts.h"
#include "ui/Unit1.h"

namespace {

// Holds the clock window's layout as two constant tables and builds the live form from them.
// ReadStoredLayout runs a TLayoutReader over the form's own properties, then over the components,
// making each one, storing it in its field of TMorvaneForm1, attaching it and setting its
// properties in table order. References to popup menus are put off until every component exists.
// The same tables serve later calls: CaptionFromStoredLayout writes the captions again after a
// change of language, and StoredLabel reads a label's height and glyphs without needing a form.
// TProp names the properties, and which of them a class accepts is decided by the Apply functions.
enum class TProp {
  Left, Top, Width, Height, BorderStyle, Caption, ClientHeight, ClientWidth, Color, Font,
  PopupMenu, Position, Visible, PixelsPerInch, TextHeight, AutoSize, Picture, BaseBitmap,
  BitmapString, StretchMode, AutoCheck, RadioItem, OnActivate, OnClick, OnClose, OnCreate,
  OnDeactivate, OnPaint, OnMouseDown, OnTimer,
};

using TNotifyHandler = void (TMorvaneForm1::*)(TComponent*);
using TCloseHandler = void (TMorvaneForm1::*)(TComponent*, TCloseAction&);
using TMouseHandler = void (TMorvaneForm1::*)(TComponent*, TMouseButton, TShiftState, int, int);

// A picture stored with the layout, by its resource name.
struct TPictureData {
  // A struct of its own keeps a resource name apart from a component name and from plain text: as
  // bare const char* the three would be one and the same alternative of TValue.
  const char* Resource;
};
// A component of the layout, by name.
struct TComponentRef {
  // Must equal the Name of an entry in StoredComponents, since it is looked up by text once all of
  // them are made.
  const char* Name;
};

// A caption is a text of the clock's, by its key, in the language in force;
// a label's caption is the text as it stands.
using TValue = std::variant<int, bool, const char*, TText, TFont, TStretchMode, TPictureData,
                            TComponentRef, TNotifyHandler, TCloseHandler, TMouseHandler>;

// The alternative held in Value has to be exactly the one the reader asks for with std::get; there
// is no conversion, and a mismatch throws std::bad_variant_access. That is why enum values such as
// bsNone are stored as int{bsNone} and cast back when applied.
struct TStoredProperty {
  TProp Prop;
  TValue Value;
};

// The field a component is read into; its type tells the class to make.
using TField = std::variant<TImage* TMorvaneForm1::*, TBitmapLabel* TMorvaneForm1::*,
                            TTimer* TMorvaneForm1::*, TPopupMenu* TMorvaneForm1::*,
                            TMenuItem* TMorvaneForm1::*, TImageList* TMorvaneForm1::*>;

// One entry makes one component. Parent is null for anything that is not a menu item; a menu item
// needs one, because its name is turned into a string_view without a test for null.
struct TStoredComponent {
  const char* Name;
  TField Field;
  const char* Parent;  // the menu or menu item a menu item belongs to
  std::vector<TStoredProperty> Properties;
};

using M = TMorvaneForm1;

// Built at the first call and shared by all later ones, so references to its entries stay good for
// the whole run.
const std::vector<TStoredProperty>& StoredForm() {
  static const std::vector<TStoredProperty> form = {
      {TProp::Left, 197},
      {TProp::Top, 111},
      {TProp::BorderStyle, int{bsNone}},
      {TProp::Caption, TText::DisplayName},
      {TProp::ClientHeight, 150},
      {TProp::ClientWidth, 108},
      {TProp::Color, int{clBlack}},
      {TProp::Font, TFont{SHIFTJIS_CHARSET, clBlack, -16, "ＭＳ Ｐゴシック", {fsBold}}},
      {TProp::PopupMenu, TComponentRef{"PopupMenu1"}},
      {TProp::Position, int{poDefault}},
      {TProp::Visible, true},
      {TProp::OnActivate, &M::FormActivate},
      {TProp::OnClick, &M::FormClick},
      {TProp::OnClose, &M::FormClose},
      {TProp::OnCreate, &M::FormCreate},
      {TProp::OnDeactivate, &M::FormDeactivate},
      {TProp::OnPaint, &M::FormPaint},
      {TProp::PixelsPerInch, 96},
      {TProp::TextHeight, 16},
  };
  return form;
}

// The order counts. A menu item's parent has to stand before it, as PopupMenu1 does before top and
// top before K1, because the parent is looked up while the item is read. Items of one menu are
// added in table order. Controls may name PopupMenu1 before its entry, since that reference is
// resolved at the end. Within a label, BaseBitmap comes before BitmapString.
const std::vector<TStoredComponent>& StoredComponents() {
  const TStretchMode both{smHorizontal, smVertical};
  static const std::vector<TStoredComponent> components = {
      {"Image1", &M::Image1, nullptr,
       {{TProp::Left, 0},
        {TProp::Top, 0},
        {TProp::Width, 75},
        {TProp::Height, 150},
        {TProp::AutoSize, true},
        {TProp::Picture, TPictureData{"CHARACTER"}},
        {TProp::PopupMenu, TComponentRef{"PopupMenu1"}},
        {TProp::Visible, false},
        {TProp::OnMouseDown, &M::BitmapLabel1MouseDown}}},
      {"BitmapLabel1", &M::BitmapLabel1, nullptr,
       {{TProp::Left, 8},
        {TProp::Top, 102},
        {TProp::Width, 60},
        {TProp::Height, 26},
        {TProp::AutoSize, false},
        {TProp::BaseBitmap, TPictureData{"DIGITS"}},
        {TProp::BitmapString, "0123456789:"},
        {TProp::Caption, "12:35"},
        {TProp::StretchMode, both},
        {TProp::PopupMenu, TComponentRef{"PopupMenu1"}},
        {TProp::OnMouseDown, &M::BitmapLabel1MouseDown}}},
      {"BitmapLabel2", &M::BitmapLabel2, nullptr,
       {{TProp::Left, 24},
        {TProp::Top, 18},
        {TProp::Width, 24},
        {TProp::Height, 25},
        {TProp::AutoSize, false},
        {TProp::BaseBitmap, TPictureData{"DIGITS"}},
        {TProp::BitmapString, "0123456789:"},
        {TProp::Caption, "13"},
        {TProp::StretchMode, both},
        {TProp::PopupMenu, TComponentRef{"PopupMenu1"}},
        {TProp::OnMouseDown, &M::BitmapLabel1MouseDown}}},
      {"Image2", &M::Image2, nullptr,
       {{TProp::Left, 74},
        {TProp::Top, 5},
        {TProp::Width, 55},
        {TProp::Height, 300},
        {TProp::Picture, TPictureData{"POSES"}},
        {TProp::Visible, false}}},
      {"Timer1", &M::Timer1, nullptr, {{TProp::OnTimer, &M::Timer1Timer}}},
      {"PopupMenu1", &M::PopupMenu1, nullptr, {}},
      {"Show", &M::Show, "PopupMenu1",
       {{TProp::Caption, TText::Show}, {TProp::OnClick, &M::ShowClick}}},
      {"top", &M::top, "PopupMenu1", {{TProp::Caption, TText::WindowMenu}}},
      {"K1", &M::K1, "top", {{TProp::Caption, TText::OnTop}, {TProp::OnClick, &M::K1Click}}},
      {"K2", &M::K2, "top", {{TProp::Caption, TText::Normal}, {TProp::OnClick, &M::K2Click}}},
      {"K3", &M::K3, "top", {{TProp::Caption, TText::Pinned}, {TProp::OnClick, &M::K3Click}}},
      {"Settings", &M::Settings, "PopupMenu1", {{TProp::Caption, TText::SettingsMenu}}},
      {"S1", &M::S1, "Settings",
       {{TProp::Caption, TText::StartAtLogIn},
        {TProp::AutoCheck, true},
        {TProp::OnClick, &M::S1Click}}},
      {"S2", &M::S2, "Settings", {{TProp::Caption, TText::SizeMenu}}},
      {"Z0", &M::Z0, "S2",
       {{TProp::Caption, TText::AutomaticSize},
        {TProp::RadioItem, true},
        {TProp::OnClick, &M::Z0Click}}},
      {"Z1", &M::Z1, "S2",
       {{TProp::Caption, TText::Size1}, {TProp::RadioItem, true}, {TProp::OnClick, &M::Z1Click}}},
      {"Z2", &M::Z2, "S2",
       {{TProp::Caption, TText::Size2}, {TProp::RadioItem, true}, {TProp::OnClick, &M::Z2Click}}},
      {"Z3", &M::Z3, "S2",
       {{TProp::Caption, TText::Size3}, {TProp::RadioItem, true}, {TProp::OnClick, &M::Z3Click}}},
      {"S3", &M::S3, "Settings",
       {{TProp::Caption, TText::OpenCharactersFolder}, {TProp::OnClick, &M::S3Click}}},
      {"S4", &M::S4, "Settings", {{TProp::Caption, TText::LanguageMenu}}},
      {"L1", &M::L1, "S4",
       {{TProp::Caption, TText::Japanese}, {TProp::RadioItem, true}, {TProp::OnClick, &M::L1Click}}},
      {"L2", &M::L2, "S4",
       {{TProp::Caption, TText::English}, {TProp::RadioItem, true}, {TProp::OnClick, &M::L2Click}}},
      {"K4", &M::K4, "PopupMenu1",
       {{TProp::Caption, TText::Version}, {TProp::OnClick, &M::K4Click}}},
      {"Exit", &M::Exit, "PopupMenu1",
       {{TProp::Caption, TText::Quit}, {TProp::OnClick, &M::ExitClick}}},
      {"ImageList1", &M::ImageList1, nullptr, {}},
  };
  return components;
}

// Stops the reading with an exception when a table entry has a property its class does not handle,
// so that a wrong entry shows at once instead of being dropped. It never returns, which the
// switches and the timer's Apply count on.
[[noreturn]] void Unsupported(const char* component) {
  throw Exception(std::string("stored layout: a property of ") + component +
                  " is not supported");
}

// Lives only for the length of one Read. Event handlers therefore capture the form and not the
// reader, while the fixups may capture the reader because Read runs them itself.
class TLayoutReader {
 public:
  explicit TLayoutReader(TMorvaneForm1& form) : F(form) {}

  void Read() {
    for (const TStoredProperty& p : StoredForm()) ApplyToForm(p);
    for (const TStoredComponent& c : StoredComponents()) ReadComponent(c);
    // Last, because a fixup searches the form's components by name: Image1 asks for PopupMenu1,
    // which is made five entries after it.
    for (const auto& fixup : FFixups) fixup();
  }

 private:
  template <typename T>
  static const T& As(const TStoredProperty& p) {
    // The type asked for must be the one stored; asking for int where the entry holds a bool
    // throws.
    return std::get<T>(p.Value);
  }

  TNotifyEvent Notify(const TStoredProperty& p) {
    // The handler is copied out of the table and the form is held by reference, so the event can
    // fire long after the reader is gone, but not after the form is.
    return [&form = F, handler = As<TNotifyHandler>(p)](TComponent* sender) {
      (form.*handler)(sender);
    };
  }

  TMouseEvent Mouse(const TStoredProperty& p) {
    return [&form = F, handler = As<TMouseHandler>(p)](TComponent* s, TMouseButton b,
                                                      TShiftState sh, int x, int y) {
      (form.*handler)(s, b, sh, x, y);
    };
  }

  static void LoadPicture(TBitmap& bitmap, const TStoredProperty& p) {
    LoadBmp(bitmap, Host().FindResource(As<TPictureData>(p).Resource));
  }

  // A reference is resolved once every component has been read.
  void SetPopupMenuLater(TControl& control, const TStoredProperty& p) {
    // Points at a string literal of the static table, so the pointer is still good when the fixup
    // runs.
    const char* name = As<TComponentRef>(p).Name;
    FFixups.push_back([this, &control, name] { control.SetPopupMenu(Find<TPopupMenu>(name)); });
  }

  template <typename T>
  T* Find(std::string_view name) const {
    // A linear search that compares the text of the names. A component found under the name but of
    // another class gives null, and only a name that is not there at all throws.
    for (int i = 0; i < F.ComponentCount(); ++i)
      if (F.Components(i)->Name() == name) return dynamic_cast<T*>(F.Components(i));
    throw Exception("stored layout: no component " + std::string(name));
  }

  void ApplyToForm(const TStoredProperty& p) {
    // The window's size comes from ClientHeight and ClientWidth alone; Width and Height are not
    // handled here and would be refused.
    switch (p.Prop) {
      case TProp::Left: F.SetLeft(As<int>(p)); break;
      case TProp::Top: F.SetTop(As<int>(p)); break;
      case TProp::BorderStyle: F.SetBorderStyle(static_cast<TFormBorderStyle>(As<int>(p))); break;
      case TProp::Caption: F.SetCaption(TextOf(As<TText>(p))); break;
      case TProp::ClientHeight: F.SetClientHeight(As<int>(p)); break;
      case TProp::ClientWidth: F.SetClientWidth(As<int>(p)); break;
      case TProp::Color: F.SetColor(As<int>(p)); break;
      case TProp::Font: F.Font() = As<TFont>(p); break;
      case TProp::PopupMenu: SetPopupMenuLater(F, p); break;
      case TProp::Position: F.SetPosition(static_cast<TPosition>(As<int>(p))); break;
      // Recorded: the window comes on screen after the create event, which
      // may change it.
      case TProp::Visible: F.SetVisible(As<bool>(p)); break;
      case TProp::PixelsPerInch: F.SetPixelsPerInch(As<int>(p)); break;
      case TProp::TextHeight: F.SetTextHeight(As<int>(p)); break;
      case TProp::OnActivate: F.OnActivate = Notify(p); break;
      case TProp::OnClick: F.OnClick = Notify(p); break;
      case TProp::OnCreate: F.OnCreate = Notify(p); break;
      case TProp::OnDeactivate: F.OnDeactivate = Notify(p); break;
      case TProp::OnPaint: F.OnPaint = Notify(p); break;
      case TProp::OnClose:
        F.OnClose = [&form = F, handler = As<TCloseHandler>(p)](TComponent* s, TCloseAction& a) {
          (form.*handler)(s, a);
        };
        break;
      default: Unsupported("the form");
    }
  }

  void ReadComponent(const TStoredComponent& stored) {
    // The visitor is compiled once for each pointer type in TField, and the field's own type gives
    // the class to make: &M::Timer1 is a TTimer* member, so T is TTimer and a new TTimer goes into
    // F.Timer1.
    std::visit(
        [&](auto field) {
          using T = std::remove_pointer_t<std::remove_reference_t<decltype(F.*field)>>;
          T* component = new T(&F);
          // Named before anything else is done with it, as later entries find their parent by this
          // name.
          component->SetName(stored.Name);
          F.*field = component;
          // The overload is chosen by T: controls go onto the form, menu items into their menu,
          // and the rest are left unattached.
          Attach(*component, stored);
          for (const TStoredProperty& p : stored.Properties) Apply(*component, p);
        },
        stored.Field);
  }

  void Attach(TControl& control, const TStoredComponent&) { control.SetParent(&F); }
  void Attach(TMenuItem& item, const TStoredComponent& stored) {
    // A parent is either the popup menu itself, whose root item takes the new one, or another menu
    // item. Show goes to PopupMenu1's Items, while K1 is added to top. A parent of any other class
    // would make the second lookup give null, so the table must name one of these two.
    if (auto* menu = dynamic_cast<TPopupMenu*>(FindAny(stored.Parent)))
      menu->Items()->Add(&item);
    else
      Find<TMenuItem>(stored.Parent)->Add(&item);
  }
  // Taken by components that are neither controls nor menu items, such as the timer, which need no
  // place on the form.
  void Attach(TComponent&, const TStoredComponent&) {}

  TComponent* FindAny(std::string_view name) const { return Find<TComponent>(name); }

  // The properties images and labels have in common. Their own Apply functions handle what is
  // special to them and pass the rest on here; what names the kind of component in the exception.
  void ApplyControl(TControl& c, const TStoredProperty& p, const char* what) {
    switch (p.Prop) {
      case TProp::Left: c.SetLeft(As<int>(p)); break;
      case TProp::Top: c.SetTop(As<int>(p)); break;
      case TProp::Width: c.SetWidth(As<int>(p)); break;
      case TProp::Height: c.SetHeight(As<int>(p)); break;
      case TProp::Visible: c.SetVisible(As<bool>(p)); break;
      case TProp::PopupMenu: SetPopupMenuLater(c, p); break;
      case TProp::OnMouseDown: c.OnMouseDown = Mouse(p); break;
      default: Unsupported(what);
    }
  }

  void Apply(TImage& image, const TStoredProperty& p) {
    switch (p.Prop) {
      case TProp::AutoSize: image.SetAutoSize(As<bool>(p)); break;
      // Read into the bitmap the image already has, so no picture object changes hands.
      case TProp::Picture: LoadPicture(*image.Picture()->Bitmap(), p); break;
      default: ApplyControl(image, p, "an image");
    }
  }

  void Apply(TBitmapLabel& label, const TStoredProperty& p) {
    switch (p.Prop) {
      case TProp::AutoSize: label.SetAutoSize(As<bool>(p)); break;
      // Straight into the label's own bitmap, as the stored picture is read:
      // the cell size follows from the glyph string written next.
      case TProp::BaseBitmap: LoadPicture(*label.BaseBitmap(), p); break;
      case TProp::BitmapString: label.SetBitmapString(As<const char*>(p)); break;
      case TProp::Caption: label.SetCaption(As<const char*>(p)); break;
      case TProp::StretchMode: label.SetStretchMode(As<TStretchMode>(p)); break;
      default: ApplyControl(label, p, "a label");
    }
  }

  void Apply(TTimer& timer, const TStoredProperty& p) {
    // Unsupported does not return, so the line after it is reached for OnTimer only. No interval
    // is set by this reader.
    if (p.Prop != TProp::OnTimer) Unsupported("a timer");
    timer.SetOnTimer(Notify(p));
  }

  void Apply(TMenuItem& item, const TStoredProperty& p) {
    switch (p.Prop) {
      // The text is looked up now, in the language in force at this moment. The item keeps no key,
      // which is why a change of language needs CaptionFromStoredLayout.
      case TProp::Caption: item.SetCaption(TextOf(As<TText>(p))); break;
      case TProp::AutoCheck: item.SetAutoCheck(As<bool>(p)); break;
      case TProp::RadioItem: item.SetRadioItem(As<bool>(p)); break;
      case TProp::OnClick: item.OnClick = Notify(p); break;
      default: Unsupported("a menu item");
    }
  }

  // Neither this class nor the image list has properties in the table, so these two are not called
  // as it stands. They have to exist all the same, because ReadComponent's visitor is compiled for
  // every type in TField.
  void Apply(TPopupMenu&, const TStoredProperty&) { Unsupported("a popup menu"); }
  void Apply(TImageList&, const TStoredProperty&) { Unsupported("an image list"); }

  TMorvaneForm1& F;
  // Filled while the form and the controls are read, one entry for each PopupMenu property, and
  // run at the end of Read.
  std::vector<std::function<void()>> FFixups;
};

}  // namespace

void ReadStoredLayout(TMorvaneForm1& form) { TLayoutReader(form).Read(); }

// Call it after the layout has been read, as the menu item fields are followed without a test for
// null, and after the new language is in force, as TextOf answers in that one. Items made outside
// the table are not touched.
void CaptionFromStoredLayout(TMorvaneForm1& form) {
  for (const TStoredProperty& p : StoredForm())
    if (p.Prop == TProp::Caption) form.SetCaption(TextOf(std::get<TText>(p.Value)));
  for (const TStoredComponent& c : StoredComponents()) {
    // Null for every component that is not a menu item. This also keeps the labels out: their
    // Caption holds plain text such as "12:35", and asking it for a TText would throw.
    const auto* field = std::get_if<TMenuItem* TMorvaneForm1::*>(&c.Field);
    if (!field) continue;
    for (const TStoredProperty& p : c.Properties)
      if (p.Prop == TProp::Caption) (form.**field)->SetCaption(TextOf(std::get<TText>(p.Value)));
  }
}

// Answers from the table alone, so it gives the stored values whatever has since been done to the
// live label. "BitmapLabel1" gives a height of 26 and "BitmapLabel2" one of 25, both with the
// glyphs "0123456789:".
TStoredLabel StoredLabel(std::string_view name) {
  using TLabelField = TBitmapLabel* M::*;
  for (const TStoredComponent& stored : StoredComponents()) {
    // Both the name and the kind have to match: "Image1" is in the table but is no label, so it is
    // passed over and ends in the exception below.
    if (stored.Name != name || !std::holds_alternative<TLabelField>(stored.Field)) continue;
    TStoredLabel label;
    for (const TStoredProperty& p : stored.Properties) {
      if (p.Prop == TProp::Height) label.Height = std::get<int>(p.Value);
      if (p.Prop == TProp::BitmapString) label.Glyphs = std::get<const char*>(p.Value);
    }
    return label;
  }
  throw Exception("stored layout: no label " + std::string(name));
}
