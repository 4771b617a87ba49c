/*
 * Fills leaderboard rows from an ElementConfig. The base Init stores the config and draws the
 * parts that all row kinds share; the derived Inits call it first and then set their own widgets
 * from the same config. Since the base returns early for a config without an entry, the derived
 * part still runs for a gap row and has to cope with a null Info itself. The time label is left to
 * the derived rows.
 */
#include "events/leaderboard/leaderboard_elements.h"

#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "teams/screens/team_logo_library.h"
#include "teams/screens/team_logo_views.h"
#include "ui/text/localization_extensions.h"
#include "wire/LeaderboardEntry.h"
#include "wire/TeamLogo.h"

REFLECT(LeaderboardRewardElement, Component, OPTIONAL(_rewardLabel), OPTIONAL(_prizeIcon));
REFLECT(Element, Component, OPTIONAL(teamLogo), FIELD(background), FIELD(placeMarker), FIELD(flag),
        FIELD(rankLabel), FIELD(nameLabel), FIELD(timeLabel), OPTIONAL(ownMark));
REFLECT(CarIntroElement, Element, FIELD(awardIcon), FIELD(awardCount));
REFLECT(WeeklyTournamentElement, Element, FIELD(brandLabel), FIELD(carNameLabel), FIELD(classIcon),
        FIELD(vipMark), FIELD(reward));

void LeaderboardRewardElement::Init(UiColor color) {
  if (UiGraphic* label = _rewardLabel.get()) label->SetColor(color);
  if (UiGraphic* icon = _prizeIcon.get()) icon->SetColor(color);
}

UiRect* Element::Rect() const {
  return GetComponent<UiRect>();
}

void Element::MarkOwn(bool own) {
  if (SceneObject* mark = ownMark.get()) mark->SetActive(own);
}

std::string Element::SecondsText(int32_t millis) {
  return LocalizationExtensions::ToLocalizedSec(static_cast<float>(millis) / 1000.0f, 3, true);
}

// Can run again on the same row: the logo is switched on or off to match the new config, so a gap
// row can become an entry row and back.
void Element::Init(const ElementConfig& config) {
  config_ = config;
  background->SetColor(config.LineColor);
  placeMarker->SetColor(config.PlaceColor);
  flag->SetPicture(config.CountryIcon);
  const bool entry = config.Info != nullptr;
  if (TeamLogoApplier* logo = teamLogo.get()) logo->GameObject()->SetActive(entry);
  if (!entry) {
    rankLabel->SetText("· · ·");
    nameLabel->SetText("");
    return;
  }
  // This is a reference to the entry the config shares, not a copy, so the default logo set below
  // is written into the entry itself and is found there by the next row drawn from it.
  wire::LeaderboardEntry& info = *config.Info;
  if (!info.TeamLogo()) info.SetTeamLogo(TeamLogoLibrary::GetDefaultTeamLogo());
  if (TeamLogoApplier* logo = teamLogo.get()) logo->ApplyLogo(info.TeamLogo());
  rankLabel->SetText(std::to_string(info.Rank()));
  nameLabel->SetText(info.Name());
}

void CarIntroElement::Init(const ElementConfig& config) {
  Element::Init(config);
  // The picture decides for both widgets: without an award icon the count is hidden too, whatever
  // AwardsCount says.
  if (UiPicture* icon = awardIcon.get()) {
    icon->SetPicture(config.AwardIcon);
    icon->GameObject()->SetActive(!config.AwardIcon.empty());
  }
  if (UiText* count = awardCount.get()) {
    count->SetText(std::to_string(config.AwardsCount));
    count->GameObject()->SetActive(!config.AwardIcon.empty());
  }
  if (UiText* time = timeLabel.get())
    time->SetText(config.Info ? SecondsText(config.Info->TimeInMillis()) : std::string());
}

std::string WeeklyTournamentElement::TimeText(const ElementConfig& config) {
  const int32_t t = config.Info ? config.Info->TimeInMillis() : 0;
  std::string text = SecondsText(t);
  // With a top time of 38512 and a racer in place 3 at 39000, the gap is 488 ms and "+0.488" goes
  // in front of his own time. A tie with the top time or first place shows the time alone.
  if (config.Info && t != config.TopTimeInMillis && config.Info->Rank() > 1)
    text = Format("<{0}>+{1:0.000}</color> ", "#E60000",
                  static_cast<double>(t - config.TopTimeInMillis) / 1000.0) +
           text;
  return text;
}

void WeeklyTournamentElement::Init(const ElementConfig& config) {
  Element::Init(config);
  brandLabel->SetText(config.CarBrand);
  carNameLabel->SetText(config.CarName);
  if (UiPicture* tier = classIcon.get()) {
    tier->SetPicture(config.CarClass);
    tier->GameObject()->SetActive(!config.CarClass.empty());
  }
  vipMark->SetActive(config.IsVip);
  reward->Init(config.RewardColor);
  timeLabel->SetText(TimeText(config));
}
