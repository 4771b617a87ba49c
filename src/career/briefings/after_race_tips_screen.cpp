/*
 * Fills the debrief popup from a config and runs the chosen button's action once the popup has
 * closed. Init has to come before the popup is shown, because OnShow plays the state of the tip
 * that Init stored and counts between the ranks that Init put in the counter. Both buttons and
 * back end in CloseThen, which lets only the first of them through. The help page about wild cards
 * just sets its title and closes.
 */
#include "career/briefings/after_race_tips_screen.h"

#include "cars/car_asset_manager.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/animation/tweens.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "wire/Career.h"

namespace {

// Colours pack red, green, blue and alpha from the high byte down: 0x00FF00FF is red 0, green 255,
// blue 0, alpha 255.
constexpr UiColor kEasy{0x00FF00FF};
constexpr UiColor kHard{0xFF0000FF};
constexpr UiColor kNormal{0xFFEB04FF};  // (1, 235/255, 4/255)

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

}  // namespace

void AfterRaceTipsScreen::Init(const RaceDebriefPopupConfig& config) {
  type_ = config.Type;
  on_primary_ = config.OnPrimaryButtonPressed;
  on_additional_ = config.OnAdditionalButtonPressed;
  SetText(headerText, config.Title);
  SetText(footerText, config.Message);
  additionalButtonGO->SetActive(config.ShowAdditionalButton);
  SetText(primaryButtonText, config.PrimaryBtnLabel);
  SetText(additionalButtonText, config.AdditionalBtnLabel);
  // The ranks are only stored here; the count between them starts in OnShow, and only for the
  // UpgradeCar tip.
  footerCountUp->from = config.PlayerCarRank;
  footerCountUp->to = config.OpponentCarRank;
  CarAssetManager::ShowThumbnail(playerCarPicture.get(), config.PlayerCarTexture);
  using C = wire::OpponentComplexity;
  switch (config.OpponentComplexity) {
    case C::EASY:
      difficultyText->SetText(Localize("labelEasy"));
      difficultyText->SetColor(kEasy);
      break;
    case C::HARD:
      difficultyText->SetText(Localize("labelHard"));
      difficultyText->SetColor(kHard);
      break;
    default:
      difficultyText->SetText(Localize("labelNormal"));
      difficultyText->SetColor(kNormal);
      break;
  }
  // Puts the tip's state at its starting point; OnShow later plays the same state by the same
  // name.
  stateAnimator->Sample01(EnumName(type_), 0);
}

void AfterRaceTipsScreen::OnShow() {
  stateAnimator->Play(EnumName(type_));
  if (type_ == TipType::UpgradeCar)
    footerCountUp->Count(footerCountUp->from, footerCountUp->to)->Play();
}

Ptr<wire::Career> AfterRaceTipsScreen::Career() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile ? profile->Career : nullptr;
}

// A stored number of 0 reads as stage 1, and so does a missing career, so the result alone cannot
// tell the two apart.
int32_t AfterRaceTipsScreen::CurrentStage() const {
  auto career = Career();
  return career ? career->CurrentStageNr() + 1 : 1;
}

int32_t AfterRaceTipsScreen::CurrentRace() const {
  auto career = Career();
  return career ? career->CurrentRaceNr() + 1 : 1;
}

// The flag stays set, so one popup fires at most one action. The action is captured by value and
// bound to the UI manager, so it does not depend on this screen after the close.
void AfterRaceTipsScreen::CloseThen(Callback<> action) {
  if (closing_) return;
  closing_ = true;
  CloseScreen({{uiManager.ptr(), [action] { action.Fire(); }}});
}

void AfterRaceTipsScreen::OnPrimaryButtonPressed() {
  CloseThen(on_primary_);
}

void AfterRaceTipsScreen::OnAdditionalButtonPressed() {
  CloseThen(on_additional_);
}

// Back runs the second button's action even when the config hides that button.
void AfterRaceTipsScreen::OnBackPressed() {
  CloseThen(on_additional_);
}

void WildCardHelpController::OnAwake() {
  SetText(titleText, Localize("labelWEFeature4"));
}

void WildCardHelpController::OnBackPressed() {
  CloseScreen();
}

REFLECT(AfterRaceTipsScreen, ScreenController, FIELD(headerText), FIELD(footerText),
        FIELD(difficultyText), FIELD(primaryButtonText), FIELD(additionalButtonText),
        FIELD(additionalButtonGO), FIELD(primaryButton), FIELD(additionalButton),
        FIELD(footerCountUp), FIELD(stateAnimator), FIELD(playerCarPicture),
        METHOD(OnPrimaryButtonPressed), METHOD(OnAdditionalButtonPressed));
REFLECT(WildCardHelpController, ScreenController, FIELD(titleText), FIELD(closeButton));
