/*
 * Shows an information popup whose pages come from an XML document, in the player's language.
 * `ServerInfoPopupScreen::Init` drives it: `InfoPopupConfiguration::Parse` copies the document
 * into plain page records or refuses it as a whole, and each record then fills a page made from a
 * template. A localized text carries all languages in one string, from which
 * `InfoPopupText::Parse` picks one; the configuration parser uses the same function as a check.
 * Two or more pages can be moved through by a paged scroll and page buttons.
 */
#include "lobby/server_info_popup.h"

#include <charconv>

#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "platform/xml.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "wire/Language.h"
#include "wire/schema.h"

REFLECT(ServerInfoPageElement, Component, FIELD(background), FIELD(character), FIELD(closeButton),
        FIELD(actionButton), FIELD(actionButtonLabel), FIELD(leftTitle), FIELD(rightTitle),
        FIELD(centerTitle), FIELD(rightFullBlock), FIELD(rightBottomBlock), FIELD(leftFullBlock),
        FIELD(leftBottomBlock), FIELD(centerBottomBlock), FIELD(rightFullResize),
        FIELD(rightBottomOffsetUp), FIELD(rightBottomOffsetDown), FIELD(leftFullResize),
        FIELD(leftBottomOffsetUp), FIELD(leftBottomOffsetDown), FIELD(centerBottomOffsetUp),
        FIELD(centerBottomOffsetDown), METHOD(OnClose), METHOD(OnCustomButton));
REFLECT(ServerInfoPopupScreen, ScreenController, FIELD(pagesParent), FIELD(pageButtonsParent),
        FIELD(pageScroll));

namespace {

constexpr const char* kPatternWarning =
    "Server info popup string doesn't math the localized string patter - ";

// The enum value serves as an index into the packed texts, so their order has to follow the
// language enum.
int CurrentLanguage() {
  return static_cast<int>(Options::GetLanguage());
}

// A missing element reads as an empty string, not as an error; for a localized text that later
// hides the label.
std::string TextOf(const pugi::xml_node& page, const char* name) {
  return page.child(name).child_value();
}

// Items keep their document order and empty ones stay in the list, because `FillBlock` matches
// texts to labels by position.
std::vector<std::string> ListOf(const pugi::xml_node& page, const char* list, const char* item) {
  std::vector<std::string> items;
  for (pugi::xml_node n : page.child(list).children(item)) items.emplace_back(n.child_value());
  return items;
}

// The whole text must be the number: "12" and "-3" pass, while "12a", "+12", an empty item or one
// too large for an int give false. `out` may then hold the items before the bad one, so the caller
// must drop it.
bool IntsOf(const pugi::xml_node& parent, const char* list, const char* item,
            std::vector<int>& out) {
  for (pugi::xml_node n : parent.child(list).children(item)) {
    std::string_view v = n.child_value();
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    out.push_back(value);
  }
  return true;
}

// A picture the server names must be one of the game's own: a plain relative path.
std::string PicturePath(const std::string& path) {
  // An empty path means no picture and passes without a warning. A refused one becomes empty as
  // well, so a bad picture name costs the picture and not the page.
  if (path.empty() || Resources::IsSafePath(path)) return path;
  Log::Warning("Server info popup picture refused: " + path);
  return {};
}

// Hidden switches the label's object off; the other kinds switch it on, with blank text for Empty
// and Malformed. The item count was checked when the document was parsed, so Malformed is left for
// a language outside the known range.
void ParseLocalizedString(const Ref<UiText>& label, const std::string& text) {
  UiText* t = label.get();
  if (!t) return;
  std::string shown;
  InfoPopupText::Kind kind = InfoPopupText::Parse(text, CurrentLanguage(), shown);
  if (SceneObject* o = t->GameObject()) o->SetActive(kind != InfoPopupText::Kind::Hidden);
  t->SetText(shown);
}

// For texts that are the same in each language: nothing is split, and "#" has no special meaning.
void SetPlain(const Ref<UiText>& label, const std::string& text) {
  UiText* t = label.get();
  if (!t) return;
  if (SceneObject* o = t->GameObject()) o->SetActive(!text.empty());
  t->SetText(text);
}

// An empty path leaves the picture that the template already has, and `hideWhenEmpty` decides
// whether its object is switched off: the page background stays, the character disappears.
void SetPicture(const Ref<UiPicture>& picture, const std::string& path, bool hideWhenEmpty) {
  UiPicture* p = picture.get();
  if (!p) return;
  if (SceneObject* o = p->GameObject(); o && hideWhenEmpty) o->SetActive(!path.empty());
  if (!path.empty()) p->SetPicture("sprites/" + path);
}

void FillBlock(const Ref<SceneObject>& block, const std::vector<std::string>& texts) {
  SceneObject* b = block.get();
  if (!b) return;
  // Counts labels, not children, so a child without text uses up no entry. With three labels and
  // two texts the third label gets an empty text and is hidden; texts beyond the last label are
  // not shown.
  size_t i = 0;
  for (const auto& child : b->Children()) {
    auto* label = child ? child->GetComponent<UiText>() : nullptr;
    if (!label) continue;
    Ref<UiText> ref = label;
    ParseLocalizedString(ref, i < texts.size() ? texts[i] : std::string());
    ++i;
  }
}

}  // namespace

// --- InfoPopupText ---

int InfoPopupText::LanguageCount() {
  // Taken from the wire schema, so a language added there raises the number of items each
  // localized text must have.
  return static_cast<int>(wire::Describe(wire::Language{}).count);
}

// With two languages, say, the text "x","Hello","Hallo" is cut at each "," sequence into three
// items, the required 2 + 1. Language 1 takes the last one and drops its closing quote, giving
// Hallo. The first item belongs to no language and is not shown. `out` stays empty unless the
// result is Text.
InfoPopupText::Kind InfoPopupText::Parse(const std::string& text, int language, std::string& out) {
  out.clear();
  if (text.empty()) return Kind::Hidden;
  if (text == "#") return Kind::Empty;
  std::vector<std::string> items;
  size_t start = 0;
  const std::string separator = "\",\"";
  for (;;) {
    size_t at = text.find(separator, start);
    items.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + separator.size();
  }
  // A text that itself contains the separator sequence gets too many items and is refused too. The
  // language test guards the index below.
  if (static_cast<int>(items.size()) != LanguageCount() + 1 || language < 0 ||
      language >= LanguageCount()) {
    return Kind::Malformed;
  }
  // Drops the quotes left over from the split and also those inside the text, so a localized text
  // cannot show a double quote.
  for (char c : items[static_cast<size_t>(language) + 1])
    if (c != '"') out += c;
  return Kind::Text;
}

// --- InfoPopupConfiguration ---

std::optional<InfoPopupConfiguration> InfoPopupConfiguration::Parse(std::string_view xml,
                                                                    std::string* error) {
  // Refusals go through here: the reason is stored if the caller asked for it, and the pages read
  // so far are lost with the local `config`.
  auto fail = [error](std::string why) -> std::optional<InfoPopupConfiguration> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // `parsed` must stay in scope while nodes are read, as they point into its document. The page
  // records hold copies, so the result outlives it.
  platform::XmlResult parsed = platform::ParseXml(xml);
  if (!parsed.document) return fail("unreadable document: " + parsed.error);
  pugi::xml_node root = parsed.document->child("InfoPopupConfiguration");
  if (!root) return fail("no InfoPopupConfiguration element");
  InfoPopupConfiguration config;
  // A document without pages parses well and gives an empty list; `ServerInfoPopupScreen::Init` is
  // what turns it down.
  for (pugi::xml_node node : root.child("Pages").children("Page")) {
    InfoPopupConfigurationPage page;
    page.Background = PicturePath(TextOf(node, "Background"));
    page.Character = PicturePath(TextOf(node, "Character"));
    page.LeftTitle = TextOf(node, "LeftTitle");
    page.RightTitle = TextOf(node, "RightTitle");
    page.CenterTitle = TextOf(node, "CenterTitle");
    page.RightFullResizeLabel = TextOf(node, "RightFullResizeLabel");
    page.RightBottomOffsetUpLabel = TextOf(node, "RightBottomOffsetUpLabel");
    page.RightBottomOffsetDownLabel = TextOf(node, "RightBottomOffsetDownLabel");
    page.LeftFullResizeLabel = TextOf(node, "LeftFullResizeLabel");
    page.LeftBottomOffsetUpLabel = TextOf(node, "LeftBottomOffsetUpLabel");
    page.LeftBottomOffsetDownLabel = TextOf(node, "LeftBottomOffsetDownLabel");
    page.CenterBottomOffsetUpLabel = TextOf(node, "CenterBottomOffsetUpLabel");
    page.CenterBottomOffsetDownLabel = TextOf(node, "CenterBottomOffsetDownLabel");
    page.RightFullLabels = ListOf(node, "RightFullLabels", "RightFullLabel");
    page.RightBottomLabels = ListOf(node, "RightBottomLabels", "RightBottomLabel");
    page.LeftFullLabels = ListOf(node, "LeftFullLabels", "LeftFullLabel");
    page.LeftBottomLabels = ListOf(node, "LeftBottomLabels", "LeftBottomLabel");
    page.CenterBottomLabels = ListOf(node, "CenterBottomLabels", "CenterBottomLabel");
    // An absent element keeps the close button, as "True" does, and "False" hides it. Other
    // spellings, such as "true" or an empty element, refuse the document.
    if (pugi::xml_node close = node.child("IsCloseButtonEnabled")) {
      std::string_view v = close.child_value();
      if (v != "True" && v != "False")
        return fail("IsCloseButtonEnabled is neither True nor False");
      page.IsCloseButtonEnabledSpecified = true;
      page.IsCloseButtonEnabled = v == "True";
    }
    if (pugi::xml_node b = node.child("Button")) {
      InfoPopupConfigurationPageButton button;
      if (!IntsOf(b, "CarBrands", "CarBrand", button.CarBrands) ||
          !IntsOf(b, "TuningAteliers", "TuningAtelier", button.TuningAteliers) ||
          !IntsOf(b, "CarIds", "CarId", button.CarIds)) {
        return fail("a button number is not a whole number");
      }
      button.CarClassTierCodes = ListOf(b, "CarClassTierCodes", "CarClassTierCode");
      button.ButtonName = TextOf(b, "ButtonName");
      button.ButtonType = TextOf(b, "ButtonType");
      page.Button = std::move(button);
    }
    // Every localized text must be readable, or the page would show the wrong language.
    std::vector<const std::string*> texts = {&page.LeftTitle, &page.RightTitle, &page.CenterTitle};
    // The pointers lead into `page` and hold while it is not moved, which is why it goes into
    // `config` after the check. The resize and offset labels are left out, as they are shown
    // without a language choice.
    for (auto* list : {&page.RightFullLabels, &page.RightBottomLabels, &page.LeftFullLabels,
                       &page.LeftBottomLabels, &page.CenterBottomLabels}) {
      for (const std::string& t : *list) texts.push_back(&t);
    }
    if (page.Button) texts.push_back(&page.Button->ButtonName);
    std::string ignored;
    for (const std::string* t : texts) {
      // Language 0 is enough, because the item count is judged for the text as a whole.
      if (InfoPopupText::Parse(*t, 0, ignored) == InfoPopupText::Kind::Malformed) {
        return fail(kPatternWarning + *t);
      }
    }
    config.Pages.push_back(std::move(page));
  }
  return config;
}

// --- ServerInfoPageElement ---

void ServerInfoPageElement::Init(const InfoPopupConfigurationPage& page) {
  SetPicture(background, page.Background, false);
  SetPicture(character, page.Character, true);
  // A page without a button gets one that closes the popup.
  button_ = page.Button ? *page.Button : InfoPopupConfigurationPageButton{};
  if (!page.Button) button_->SetCustomButtonToCloseButton();
  button_->Init();
  if (button_->ButtonName.empty()) {
    if (UiText* l = actionButtonLabel.get()) {
      // Passed through `ParseLocalizedString`, an empty name would hide the label, so the default
      // name is set directly and the label switched on.
      l->GameObject()->SetActive(true);
      l->SetText(button_->GetDefaultButtonName());
    }
  } else {
    ParseLocalizedString(actionButtonLabel, button_->ButtonName);
  }
  ParseLocalizedString(leftTitle, page.LeftTitle);
  ParseLocalizedString(rightTitle, page.RightTitle);
  ParseLocalizedString(centerTitle, page.CenterTitle);
  if (SceneObject* c = closeButton.get()) {
    c->SetActive(!page.IsCloseButtonEnabledSpecified || page.IsCloseButtonEnabled);
  }
  FillBlock(rightFullBlock, page.RightFullLabels);
  FillBlock(rightBottomBlock, page.RightBottomLabels);
  FillBlock(leftFullBlock, page.LeftFullLabels);
  FillBlock(leftBottomBlock, page.LeftBottomLabels);
  FillBlock(centerBottomBlock, page.CenterBottomLabels);
  SetPlain(rightFullResize, page.RightFullResizeLabel);
  SetPlain(rightBottomOffsetUp, page.RightBottomOffsetUpLabel);
  SetPlain(rightBottomOffsetDown, page.RightBottomOffsetDownLabel);
  SetPlain(leftFullResize, page.LeftFullResizeLabel);
  SetPlain(leftBottomOffsetUp, page.LeftBottomOffsetUpLabel);
  SetPlain(leftBottomOffsetDown, page.LeftBottomOffsetDownLabel);
  SetPlain(centerBottomOffsetUp, page.CenterBottomOffsetUpLabel);
  SetPlain(centerBottomOffsetDown, page.CenterBottomOffsetDownLabel);
}

// Closes whichever screen is active at the time of the press; the page itself is a component and
// not a screen.
void ServerInfoPageElement::OnClose() {
  auto ui = DependencyInjector::Resolve<UIManager>();
  if (ScreenController* active = ui->ActiveScreen()) active->CloseScreen();
}

void ServerInfoPageElement::OnCustomButton() {
  // `button_` is empty until `Init` has run; a press before that just closes.
  if (button_) {
    button_->OnClick();
  } else {
    OnClose();
  }
}

// --- ServerInfoPopupScreen ---

bool ServerInfoPopupScreen::Init(const std::string& xml) {
  // Parsing finishes before any page is made, so a refused document leaves the screen as it was.
  std::string error;
  std::optional<InfoPopupConfiguration> config = InfoPopupConfiguration::Parse(xml, &error);
  if (!config || config->Pages.empty()) {
    Log::Warning("Server info popup skipped: " + (config ? std::string("no pages") : error));
    return false;
  }
  SceneObject* parent = pagesParent.get();
  if (!parent) return false;
  const bool paged = config->Pages.size() >= 2;
  std::vector<Ref<UiButton>> pageButtons;
  // One page needs no scrolling, so both the snapping and the scroll view are switched off. This
  // also makes `Paged` false, which sends `ShowPage` down its direct path.
  if (ScrollSnapRect* scroll = pageScroll.get(); scroll && !paged) {
    scroll->SetEnabled(false);
    if (auto* view = scroll->GetComponent<UiScrollRect>()) view->SetEnabled(false);
  }
  for (size_t i = 0; i < config->Pages.size(); ++i) {
    Ptr<SceneObject> page;
    try {
      page = Resources::LoadTemplate(PageTemplate)->Instantiate(parent);
    } catch (const std::exception& e) {
      Log::Error(std::string("A server info page could not be made: ") + e.what());
      return false;
    }
    page->SetName("Page-" + std::to_string(i + 1));
    if (auto* element = page->GetComponent<ServerInfoPageElement>())
      element->Init(config->Pages[i]);
    // Kept in document order, so an index means the same page in `pages_`, in the configuration
    // and in `ShowPage`. The object names count from one: index 0 is "Page-1".
    pages_.push_back(page.get());
    if (config->Pages.size() < 2 || !pageButtonsParent) continue;
    Ptr<SceneObject> button =
        Resources::LoadTemplate(PageButtonTemplate)->Instantiate(pageButtonsParent.get());
    button->SetName("Button-Page-" + std::to_string(i + 1));
    // Captured by value, since the click comes after the loop variable is gone.
    int index = static_cast<int>(i);
    UIExtensions::ListenClick(*button, {this, [this, index] { ShowPage(index); }});
    pageButtons.emplace_back(button->GetComponent<UiButton>());
  }
  if (SceneObject* buttons = pageButtonsParent.get()) buttons->SetActive(pages_.size() >= 2);
  // Handed over after the loop, when the buttons are complete and in page order.
  if (paged && pageScroll) pageScroll->SetPageSelectionButtons(std::move(pageButtons));
  // Has to follow the loop: `ShowPage` ignores an index beyond the pages already there.
  ShowPage(0);
  return true;
}

bool ServerInfoPopupScreen::Paged() const {
  return pageScroll && pageScroll->Enabled() && PageCount() >= 2;
}

int ServerInfoPopupScreen::ShownPage() const {
  // The scroll can move without passing through `ShowPage`, so while paged its own position counts
  // and `shown_` may lag behind. As long as the scroll reports no pages, `shown_` is the answer.
  return Paged() && pageScroll->PagesCount() > 0 ? pageScroll->CurrentPage() : shown_;
}

void ServerInfoPopupScreen::ShowPage(int index) {
  if (index < 0 || index >= PageCount()) return;
  shown_ = index;
  // The paged scroll glides there and keeps only the page in view active.
  if (Paged()) {
    pageScroll->GoToPage(index);
    return;
  }
  // Sets each page's state, not just the old and the new one, so it also works for the first call,
  // before which nothing has been hidden.
  for (int i = 0; i < PageCount(); ++i) {
    if (SceneObject* p = pages_[static_cast<size_t>(i)].get()) p->SetActive(i == index);
  }
}
