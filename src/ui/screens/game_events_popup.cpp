/*
 * Fills a popup from one config and sends its buttons and back presses to two callbacks. Init
 * stores the callbacks, then writes the title, text, list, pictures, character, badge and button
 * labels in a fixed order, in which a later step may replace the info text of an earlier one.
 * Parts that the template leaves unset are mostly skipped by the small helpers at the top. Init
 * also notes whether there is a cancel button, and that decides later which of the two answers a
 * back press gives.
 */
#include "ui/screens/game_events_popup.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"

REFLECT(GameEventsPopupScreen, ScreenController, FIELD(infoText), FIELD(titleText),
        FIELD(leftButtonText), FIELD(rightButtonText), FIELD(leftButtonGO), FIELD(rightButton),
        FIELD(background), FIELD(character), FIELD(characterGO),
        reflect::Field<Self, &Self::textLinePaths>("textLines"), FIELD(upgradeCategoryGO),
        FIELD(upgradeCategoryImage), FIELD(upgradeCategoryColor), FIELD(upgradeCategoryText),
        FIELD(itemImage), FIELD(crewIconsParent), FIELD(mechanicIcon), FIELD(racerIcon),
        FIELD(promoterIcon), FIELD(agentIcon), FIELD(upgradeColors), METHOD(OnActionPressed),
        METHOD(OnCancelPressed));

namespace {

// The helpers accept an empty reference and do nothing, so a template may leave out optional
// parts.
void Activate(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
template <class C>
void Activate(const Ref<C>& c, bool on) {
  // Switches the whole object that carries the component, not the component alone.
  if (c) c->GameObject()->SetActive(on);
}
void Activate(const Ref<SceneObject>& o, bool on) {
  Activate(o.get(), on);
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void Apply(const Ptr<UiSprite>& sprite, const Ref<UiPicture>& picture) {
  if (sprite && picture) sprite->ApplyTo(picture.get());
}

}  // namespace

// Looks the slot up by its path below the popup's own object. Gives null past the last path, when
// nothing is found there, or when the object has no UiText.
UiText* GameEventsPopupScreen::TextLine(size_t i) {
  if (i >= textLinePaths.size()) return nullptr;
  SceneObject* o = GameObject()->Find(textLinePaths[i]);
  return o ? o->GetComponent<UiText>() : nullptr;
}

// Empty text leaves both the label and its visibility alone; other text also switches the label's
// object on, in case the template has it off.
void GameEventsPopupScreen::SetInfoText(const std::string& text) {
  if (text.empty() || !infoText) return;
  infoText->GameObject()->SetActive(true);
  infoText->SetText(text);
}

// The item picture, character, badge and list lines are only ever switched on here, so a second
// call on the same popup would keep those of the first.
void GameEventsPopupScreen::Init(const EventsPopupConfig& config, Callback<> onAction,
                                 Callback<> onCancel) {
  onActionPressed = std::move(onAction);
  onCancelPressed = std::move(onCancel);
  SetText(titleText, config.Title);
  SetInfoText(config.PlainText);
  if (!config.Background.empty()) Apply(uiAssetManager->LoadSprite(config.Background), background);
  for (size_t i = 0; i < config.ListText.size(); ++i) {
    UiText* slot = TextLine(i);
    // Stops at the first slot that can't be found: with five lines and three slots, the first
    // three lines show and the rest are dropped.
    if (!slot) break;
    slot->SetText("* " + config.ListText[i]);
    slot->GameObject()->SetActive(true);
  }
  if (!config.RawImage.empty()) {
    Activate(itemImage, true);
    Apply(uiAssetManager->LoadTexture2D(config.RawImage), itemImage);
  }
  if (config.Character) {
    Activate(character, true);
    Activate(characterGO, true);
    Activate(crewIconsParent, config.EnableCrewIcon);
    // The picture for Girl, which has no crew icon of its own; the other types replace it. A
    // Promoter loads "Characters/promoter".
    std::string picture = "character1";
    switch (*config.Character) {
      case CharacterType::Promoter:
        Activate(promoterIcon, config.EnableCrewIcon);
        picture = "promoter";
        break;
      case CharacterType::Mechanic:
        Activate(mechanicIcon, config.EnableCrewIcon);
        picture = "mechanic";
        break;
      case CharacterType::Agent:
        Activate(agentIcon, config.EnableCrewIcon);
        picture = "agent";
        break;
      case CharacterType::Racer:
        Activate(racerIcon, config.EnableCrewIcon);
        picture = "racer-man";
        break;
      case CharacterType::Girl:
        break;
    }
    Apply(uiAssetManager->LoadTexture2D("Characters/" + picture), character);
  }
  // Must follow SetInfoText above: a badge with its own info text replaces PlainText.
  SetUpgradeBadge(config);
  // Kept for OnBackPressed. A cancel text alone is enough to show the button, even with
  // ShowCancelButton false.
  hasCancelButton = config.ShowCancelButton || !config.CancelButtonText.empty();
  Activate(leftButtonGO, hasCancelButton);
  SetText(leftButtonText, config.CancelButtonText.empty() ? Localize("buttonLabelCancel")
                                                          : config.CancelButtonText);
  SetText(rightButtonText,
          config.ActionButtonText.empty() ? Localize("buttonLabelOk") : config.ActionButtonText);
}

// Tuning goes before suspension, and both go before the category: their branch overwrites the text
// keys and colour that a category chose first. A NITRO config with IsTuningPopup set therefore
// shows the tuning badge, texts and colour 7.
void GameEventsPopupScreen::SetUpgradeBadge(const EventsPopupConfig& config) {
  if (!config.UpgradeCategory && !config.IsTuningPopup && !config.IsSuspensionPopup) return;
  std::string infoKey, nameKey;
  size_t colour = 0;
  using C = wire::UpgradeCategory;
  // Comparing an empty optional with a value is false, so a popup without a category passes
  // through all three tests. A category not named here keeps empty keys and colour 0: it gets its
  // sprite, a blank name, and the info text stays as it was.
  if (config.UpgradeCategory == C::NITRO) {
    infoKey = "labelUpgTutor3a", nameKey = "UpgradeCategory_NITRO", colour = 2;
  } else if (config.UpgradeCategory == C::TIRES) {
    infoKey = "labelUpgTutor2a", nameKey = "UpgradeCategory_TIRES", colour = 1;
  } else if (config.UpgradeCategory == C::FORCED_INDUCTION) {
    infoKey = "labelUpgTutor4a", nameKey = "UpgradeCategory_FORCED_INDUCTION", colour = 0;
  }
  Ptr<UiSprite> badge;
  if (config.IsTuningPopup) {
    badge = uiAssetManager->LoadSpriteFromAtlas("TUNING", "UpgradeCategory");
    infoKey = "labelTuningTutor", nameKey = "buttonLabelTune", colour = 7;
  } else if (config.IsSuspensionPopup) {
    badge = uiAssetManager->LoadSpriteFromAtlas("SUSPENSION", "UpgradeCategory");
    infoKey = "labelSuspUnlockBody", nameKey = "Upgrade_SUSPENSION", colour = 8;
  } else if (config.UpgradeCategory) {
    badge = spriteManager->GetUpgradeCategorySprite(*config.UpgradeCategory);
  }
  Apply(badge, upgradeCategoryImage);
  Activate(upgradeCategoryGO, true);
  // The colour is an index into the list set in the template; 8, for suspension, needs at least
  // nine entries. With a shorter list the plate keeps its designed colour.
  if (upgradeCategoryColor && colour < upgradeColors.size())
    upgradeCategoryColor->SetColor(upgradeColors[colour]);
  SetText(upgradeCategoryText, nameKey.empty() ? "" : Localize(nameKey));
  if (!infoKey.empty()) SetInfoText(Localize(infoKey));
}

// The callback is handed to CloseScreen instead of being fired here, so that it runs as part of
// closing.
void GameEventsPopupScreen::OnActionPressed() {
  CloseScreen(std::move(onActionPressed));
}

void GameEventsPopupScreen::OnCancelPressed() {
  CloseScreen(std::move(onCancelPressed));
}

// Without a cancel button, going back counts as pressing the action button, and its callback runs.
void GameEventsPopupScreen::OnBackPressed() {
  if (hasCancelButton)
    OnCancelPressed();
  else
    OnActionPressed();
}

void GameEventsPopupScreen::OnHardwareBackPressed() {
  OnBackPressed();
}
