// A presentation popup: a title, a text or a bulleted list, a background, an optional picture,
// character with crew icons and upgrade badge, an action button and an optional cancel button.
// Callers open it and fill it at once; either button closes it, then runs its callback.
//
//   auto* popup = ui->Open<GameEventsPopupScreen>();
//   EventsPopupConfig config;
//   config.Title = Localize("labelTuningPopUpHeader");
//   popup->Init(config, {this, &Foo::OnTune});
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/ui/ui_color.h"
#include "ui/screens/screen_controller.h"
#include "wire/UpgradeCategory.h"

class SpriteManager;
class UIAssetManager;
class UiButton;
class UiPicture;
class UiPlate;
class UiText;

enum class CharacterType : int32_t { Girl = 0, Promoter = 1, Mechanic = 2, Agent = 3, Racer = 4 };

struct EventsPopupConfig {
  std::string Title;              // already localized
  std::string PlainText;          // empty: the info text stays as designed
  std::string CancelButtonText;   // empty: "buttonLabelCancel"
  bool ShowCancelButton = false;  // also shown whenever CancelButtonText is set
  std::string ActionButtonText;   // empty: "buttonLabelOk"
  std::string Background;         // sprite name
  std::string RawImage;           // picture name
  bool EnableCrewIcon = false;
  std::optional<CharacterType> Character;
  std::optional<wire::UpgradeCategory> UpgradeCategory;
  std::vector<std::string> ListText;  // lines of a bulleted list, shown as given
  bool IsTuningPopup = false;
  bool IsSuspensionPopup = false;
};

class GameEventsPopupScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<UIAssetManager> uiAssetManager{this};
  Inject<SpriteManager> spriteManager{this};

  Ref<UiText> infoText, titleText, leftButtonText, rightButtonText;
  Ref<SceneObject> leftButtonGO;  // the cancel button
  Ref<UiButton> rightButton;      // the action button
  Ref<UiPicture> background, character;
  Ref<SceneObject> characterGO;
  std::vector<std::string> textLinePaths;  // in data `textLines`: the list's line slots
  Ref<SceneObject> upgradeCategoryGO;
  Ref<UiPicture> upgradeCategoryImage;
  Ref<UiPlate> upgradeCategoryColor;
  Ref<UiText> upgradeCategoryText;
  Ref<UiPicture> itemImage;
  Ref<SceneObject> crewIconsParent, mechanicIcon, racerIcon, promoterIcon, agentIcon;
  std::vector<UiColor> upgradeColors;

  void Init(const EventsPopupConfig& config, Callback<> onActionPressed = {},
            Callback<> onCancelPressed = {});
  void OnActionPressed();
  void OnCancelPressed();
  void OnBackPressed() override;
  void OnHardwareBackPressed() override;

  bool HasCancelButton() const { return hasCancelButton; }

 private:
  void SetInfoText(const std::string& text);
  void SetUpgradeBadge(const EventsPopupConfig& config);
  UiText* TextLine(size_t i);

  Callback<> onActionPressed, onCancelPressed;
  bool hasCancelButton = false;
};
