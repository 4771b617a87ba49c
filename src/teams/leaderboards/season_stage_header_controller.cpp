/*
 * Fills a header from three inputs handed to Init: a league or none, a leaderboard entry and a
 * group. No input is kept between calls, so Init settles each optional block anew, switching its
 * root on or off and writing its text only when the block is shown. The colour lookup is a
 * separate const method because the league buttons of the leaderboard page take their colours from
 * it too.
 */
#include "teams/leaderboards/season_stage_header_controller.h"

#include <string>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/season_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/LeaderboardEntry.h"
#include "wire/SeasonGroup.h"

REFLECT(SeasonStageHeaderController, Component, FIELD(qualificationColor), FIELD(leagueColors),
        FIELD(leagueIconImage), FIELD(leagueIconBackgroundImage), FIELD(leagueNameRoot),
        FIELD(leagueNameText), FIELD(playerRoot), FIELD(playerRankText), FIELD(playerGroupRoot),
        FIELD(playerGroupText));

namespace {

void Show(const Ref<SceneObject>& root, bool shown) {
  if (root) root->SetActive(shown);
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

}  // namespace

void SeasonStageHeaderController::Awake() {
  Show(playerRoot, false);
}

UiColor SeasonStageHeaderController::GetLeagueOrQualificationColor(
    std::optional<wire::SeasonLeague> league) const {
  if (!league) return qualificationColor;
  // The enum value is the index with no offset: bronze, value 1, reads leagueColors[1] and slot 0
  // stays unused by it. With four colours set, diamond's 5 is past the end and yields
  // qualificationColor.
  const auto index = static_cast<size_t>(*league);
  // A league the designer gave no colour takes the qualification's.
  return index < leagueColors.size() ? leagueColors[index] : qualificationColor;
}

void SeasonStageHeaderController::Init(std::optional<wire::SeasonLeague> leagueOrQualification,
                                       const Ptr<wire::LeaderboardEntry>& playerEntry,
                                       const Ptr<wire::SeasonGroup>& playerGroup) {
  if (UiPicture* icon = leagueIconImage.get(); icon && spriteManager)
    if (Ptr<UiSprite> sprite =
            spriteManager->GetSeasonLeagueOrQualificationIcon(leagueOrQualification))
      sprite->ApplyTo(icon);
  if (UiPicture* background = leagueIconBackgroundImage.get())
    background->color = GetLeagueOrQualificationColor(leagueOrQualification);

  Show(leagueNameRoot, leagueOrQualification.has_value());
  if (leagueOrQualification)
    SetText(leagueNameText, SeasonManager::GetLeagueName(leagueOrQualification));

  Show(playerRoot, playerEntry != nullptr);
  // An entry without a rank leaves the block visible and writes an empty label, so a rank from an
  // earlier Init cannot linger.
  if (playerEntry)
    SetText(playerRankText, playerEntry->HasRank() ? std::to_string(playerEntry->Rank()) : "");

  const bool grouped = playerGroup && playerGroup->HasGroupNumber();
  Show(playerGroupRoot, grouped);
  if (grouped) SetText(playerGroupText, Localize("labelSeasonGroup", playerGroup->GroupNumber()));
}
