/*
 * Shows club standings in a row of panels, either for the running tournament or for a finished
 * one. OnAwake resolves the panels and hides them, and OnStart then takes one of two paths
 * depending on whether SetFinalStats was called before it. The running path requests the
 * statistics and waits for FillPanels as the callback, while the final path calls FillPanels
 * directly with the stored results. The figures themselves are worked out by
 * EventClubInfoPopupScreen, so both club screens agree.
 */
#include "events/clan/clan_race_standings_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/clan/event_club_info_popup_screen.h"
#include "events/game_event_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"

REFLECT(ClanStatistics, Component, FIELD(column), FIELD(labelPercent),
        FIELD(labelClanPointsCoefficient), FIELD(selectionFX));
REFLECT(ClanRaceStandingsController, ToolkitScreenController, FIELD(clanStatPanels),
        FIELD(currentStats), FIELD(finalStats), FIELD(currentClanPoints), FIELD(timeLeft),
        FIELD(finalClanPointsEarned), FIELD(finalStatsAward), METHOD(Close));

namespace {

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

void ShowIf(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

// Null without settings, a profile or a car list; the callers then work with no car and show 0
// points.
Ptr<PlayerCar> CurrentCar(const Settings* settings) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

}  // namespace

// --- one club's panel ---

void ClanStatistics::Show(float share, float percent, float multiplier, bool playersClub) {
  // Rounded down to whole layout units: a share of 0.5 gives 160 + 125 = 285, and the clamp keeps
  // the result between 160 and 410. Only the height changes; the width is read back and reused.
  columnTop_ = kColumnBase + std::floor(kColumnRise * std::clamp(share, 0.0f, 1.0f));
  column->SetSize({column->Size().x, columnTop_});
  labelPercent->SetText(EventClubInfoPopupScreen::PercentText(percent));
  if (UiText* l = labelClanPointsCoefficient.get())
    l->SetText(EventClubInfoPopupScreen::MultiplierText(multiplier));
  selectionFX->SetActive(playersClub);
}

// --- the screen ---

void ClanRaceStandingsController::OnAwake() {
  panels_.clear();
  for (const std::string& path : clanStatPanels) {
    SceneObject* o = GameObject()->Find(path);
    // A path that is not found still adds an empty entry. Skipping it would shift the later
    // panels, and each would then show another club's numbers.
    panels_.emplace_back(o ? o->GetComponent<ClanStatistics>() : nullptr);
    if (o) o->SetActive(false);
  }
  ShowIf(currentStats, false);
  ShowIf(finalStats, false);
}

void ClanRaceStandingsController::SetFinalStats(const Ptr<wire::ClanRaceStats>& raceStats,
                                                const Ptr<wire::ClanMemberStats>& memberStats) {
  // A flag of its own, because the results may be null: even then the final view opens, with
  // zeros. It is read in OnStart, so setting it later does not change the view.
  final_ = true;
  finalRaceStats_ = raceStats;
  finalMemberStats_ = memberStats;
}

void ClanRaceStandingsController::OnStart() {
  if (!final_) {
    ShowIf(currentStats, true);
    if (GameEventManager* events = gameEventManager.get())
      events->GetClanRaceStats(CurrentCar(settings.get()),
                               {{this, &ClanRaceStandingsController::FillPanels}});
    return;
  }
  ShowIf(finalStats, true);
  const wire::ClanMemberStats* member = finalMemberStats_.get();
  SetText(finalStatsAward, Format("{0:0}", member ? member->FundsAward() : 0));
  SetText(finalClanPointsEarned, Format("{0:0}", member ? member->ClanPoints() : 0));
  FillPanels(finalRaceStats_);
}

void ClanRaceStandingsController::FillPanels(const Ptr<wire::ClanRaceStats> stats) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // One standing per panel, so the index below fits both lists. -1 stands for no club and matches
  // no position, as positions start at 0.
  const std::vector<EventClubInfoPopupScreen::ClubStanding> standings =
      EventClubInfoPopupScreen::Standings(stats.get(), panels_.size(),
                                          profile ? profile->Clan() : -1);
  for (size_t i = 0; i < panels_.size(); ++i) {
    ClanStatistics* panel = panels_[i].get();
    if (!panel) continue;
    panel->GameObject()->SetActive(true);
    const EventClubInfoPopupScreen::ClubStanding& standing = standings[i];
    panel->Show(standing.share, standing.percent, standing.multiplier, standing.playersClub);
  }
  const Ptr<PlayerCar> car = CurrentCar(settings.get());
  SetText(currentClanPoints, Format("{0:0}", car ? car->EarnedClanPoints : 0));
  // The statistics count minutes and FormatTime is given seconds: 90 minutes are passed as 5400.
  // Null statistics give 0.
  const int32_t minutes = stats ? stats->TimeLeftMinutes() : 0;
  SetText(timeLeft, Localize("clanEventTileLeft") + " " +
                        DateUtils::FormatTime(minutes * 60, DateUtils::TimeFormat::DHM, false));
}
