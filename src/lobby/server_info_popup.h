#pragma once

// The server's information popup: pages of pictures, titles, text blocks and one button each,
// sent as an XML document in a server notification. The lobby's popup chain opens the screen
// and hands it the text.
//
// A document that cannot be read, or whose localized texts do not have one item per language
// (and the one before them), is not shown at all. Picture paths stay inside the game's
// pictures: any other path shows no picture.

#include <optional>
#include <string>
#include <vector>

#include "lobby/info_popup_page_button.h"
#include "ui/screens/screen_controller.h"

class UiPicture;
class UiText;

// One page: every element is optional; absent and empty are the same.
struct InfoPopupConfigurationPage {
  std::string Background, Character;
  std::optional<InfoPopupConfigurationPageButton> Button;
  std::string LeftTitle, RightTitle, CenterTitle;
  std::string RightFullResizeLabel, RightBottomOffsetUpLabel, RightBottomOffsetDownLabel;
  std::string LeftFullResizeLabel, LeftBottomOffsetUpLabel, LeftBottomOffsetDownLabel;
  std::string CenterBottomOffsetUpLabel, CenterBottomOffsetDownLabel;
  std::vector<std::string> RightFullLabels, RightBottomLabels, LeftFullLabels, LeftBottomLabels,
      CenterBottomLabels;
  bool IsCloseButtonEnabled = true;  // False in the document hides the close button
  bool IsCloseButtonEnabledSpecified = false;
};

struct InfoPopupConfiguration {
  std::vector<InfoPopupConfigurationPage> Pages;

  // The document, or nothing (with the reason in `error`) when it cannot be read or one of its
  // localized texts is malformed.
  static std::optional<InfoPopupConfiguration> Parse(std::string_view xml, std::string* error);
};

namespace InfoPopupText {

enum class Kind { Hidden, Empty, Text, Malformed };

// A localized text of the document: `"x","en","ru",...` with one item before the languages.
// Absent or empty hides the label; "#" shows it empty; otherwise the current language's item,
// without double quotes.
Kind Parse(const std::string& text, int language, std::string& out);
// The number of languages the items must cover.
int LanguageCount();

}  // namespace InfoPopupText

// One page of the popup.
class ServerInfoPageElement : public Component {
  REFLECTED;

 public:
  // Set from the template; each may be left out.
  Ref<UiPicture> background, character;
  Ref<SceneObject> closeButton, actionButton;
  Ref<UiText> actionButtonLabel, leftTitle, rightTitle, centerTitle;
  // Text blocks: the children of each, in order, are its text fields.
  Ref<SceneObject> rightFullBlock, rightBottomBlock, leftFullBlock, leftBottomBlock,
      centerBottomBlock;
  Ref<UiText> rightFullResize, rightBottomOffsetUp, rightBottomOffsetDown, leftFullResize,
      leftBottomOffsetUp, leftBottomOffsetDown, centerBottomOffsetUp, centerBottomOffsetDown;

  void Init(const InfoPopupConfigurationPage& page);
  void OnClose();
  void OnCustomButton();

 private:
  std::optional<InfoPopupConfigurationPageButton> button_;
};

class ScrollSnapRect;

class ServerInfoPopupScreen : public ScreenController {
  REFLECTED;

 public:
  static constexpr const char* PageTemplate = "lobby/server_info_page";
  static constexpr const char* PageButtonTemplate = "lobby/server_info_page_button";

  // Set from the template.
  Ref<SceneObject> pagesParent, pageButtonsParent;
  // The paged scroll over the pages' parent; with it pages are swiped, without it (or with
  // one page) the shown page is switched in place.
  Ref<ScrollSnapRect> pageScroll;

  // Builds the pages; false (and nothing shown) when the document is not fit to be shown,
  // in which case the caller closes the screen and goes on with the next popup.
  bool Init(const std::string& xml);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int ShownPage() const;
  void ShowPage(int index);

 private:
  bool Paged() const;
  std::vector<Ref<SceneObject>> pages_;
  int shown_ = 0;
};
