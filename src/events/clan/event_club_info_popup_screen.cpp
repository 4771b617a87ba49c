/*
 * Turns club race statistics into one bar per club and shows them in a popup with either a live or
 * a finished side. The caller opens the popup and then calls InitLiveState or InitOverState, and
 * both end up in FillStats. Standings does the arithmetic without touching the screen, which lets
 * other views of the same data reuse it along with the two text helpers. A bar's position in the
 * list is its club's id, and this ties the paths in the data to the numbers.
 */
#include "events/clan/event_club_info_popup_screen.h"

#include <algorithm>

#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/date_utils.h"
#include "ui/ui_extensions.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanStats.h"

REFLECT(ClubTournamentStatSettings, Object, FIELD(DefaultColor), FIELD(PlayerColor));
REFLECT(ClubTournamentStat, Component, FIELD(_settings), FIELD(_progressBar), FIELD(_barColor),
        FIELD(_progressPercent), FIELD(_pointsMoltiply));
REFLECT(EventClubInfoPopupScreen, PlanimatedScreen, FIELD(_statsView), FIELD(_currentClanPoints),
        FIELD(_timeLeft), FIELD(_finalStatsAward), FIELD(_finalClanPointsEarned),
        FIELD(_closeButtons), FIELD(_eventOverPanel), METHOD(Close));

namespace {

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

}  // namespace

// --- one club's bar ---

const ClubTournamentStatSettings* ClubTournamentStat::Settings() {
  // Loaded on first use and then kept by this bar. If the load yields nothing, a default-made
  // object takes its place, so the result is never null and the load is not tried again. The
  // pointer stays owned by the bar.
  if (!settings_) settings_ = Resources::Load<ClubTournamentStatSettings>(_settings);
  if (!settings_) settings_ = New<ClubTournamentStatSettings>();
  return settings_.get();
}

void ClubTournamentStat::UpdateProgress(float share, float percent, float multiplier) {
  // The clamped value is stored and used for the bar, so share_ and the visible fill stay equal.
  // The percent and multiplier texts are printed as given.
  share_ = std::clamp(share, 0.0f, 1.0f);
  _progressBar->SetFillAmount(share_);
  SetText(_progressPercent, EventClubInfoPopupScreen::PercentText(percent));
  SetText(_pointsMoltiply, EventClubInfoPopupScreen::MultiplierText(multiplier));
}

void ClubTournamentStat::ApplyPlayerColor() {
  _barColor->SetFill(Settings()->PlayerColor);
}

void ClubTournamentStat::ApplyDefaultColor() {
  _barColor->SetFill(Settings()->DefaultColor);
}

// --- the popup ---

std::string EventClubInfoPopupScreen::PercentText(float percent) {
  // Takes a value already scaled to 0..100, not a fraction, and keeps at most one decimal.
  return Format("{0:#0.#}", percent) + "%";
}

std::string EventClubInfoPopupScreen::MultiplierText(float multiplier) {
  // Keeps at most two decimals, so 1.25 becomes "x1.25".
  return "x" + Format("{0:#.##}", multiplier);
}

void EventClubInfoPopupScreen::OnAwake() {
  bars_.clear();
  for (const std::string& path : _statsView) {
    SceneObject* o = GameObject()->Find(path);
    // An empty entry holds the place of a bar that was not found, because the position is the club
    // id; FillStats skips it.
    bars_.emplace_back(o ? o->GetComponent<ClubTournamentStat>() : nullptr);
  }
  // The close buttons come as a list of paths in the data, any number of them.
  for (const std::string& path : _closeButtons)
    if (SceneObject* o = GameObject()->Find(path))
      UIExtensions::ListenClick(*o, {this, [this] { OnBackPressed(); }});
}

void EventClubInfoPopupScreen::InitLiveState(const Ptr<wire::ClanRaceStats>& stats) {
  // Works with null statistics too: the bars then stand at zero and the time left is 0.
  FillStats(stats.get());
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  const Ptr<PlayerCar> car =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  SetText(_currentClanPoints, Format("{0:0}", car ? car->EarnedClanPoints : 0));
  const int32_t minutes = stats ? stats->TimeLeftMinutes() : 0;
  SetText(_timeLeft, DateUtils::FormatTime(minutes * 60, DateUtils::TimeFormat::DHM, false));
  // Switched off explicitly, as the same panel is switched on by InitOverState.
  _eventOverPanel->SetActive(false);
}

void EventClubInfoPopupScreen::InitOverState(const Ptr<wire::ClanRaceStats>& raceStats,
                                             const Ptr<wire::ClanMemberStats>& memberStats) {
  // Kept as members, so the results live as long as the popup does, independent of the caller.
  finalRaceStats_ = raceStats;
  finalMemberStats_ = memberStats;
  SetText(_finalStatsAward, Format("{0:0}", memberStats ? memberStats->FundsAward() : 0));
  SetText(_finalClanPointsEarned, Format("{0:0}", memberStats ? memberStats->ClanPoints() : 0));
  _eventOverPanel->SetActive(true);
  FillStats(finalRaceStats_.get());
}

std::vector<EventClubInfoPopupScreen::ClubStanding> EventClubInfoPopupScreen::Standings(
    const wire::ClanRaceStats* stats, size_t count, int32_t playersClub) {
  const auto* clans = stats && stats->ClanStats() ? stats->ClanStats().get() : nullptr;
  // Starting at 0 means that no clubs, or clubs without points, leave both sums at 0, which the
  // tests below use to avoid dividing by zero. The sums are 64 bits wide, as they add up whole
  // clubs.
  int64_t pointsMax = 0;
  int64_t pointsTotal = 0;
  if (clans) {
    // Counts each non-null entry, also one whose id lies beyond the requested positions. Such a
    // club gets no bar, and the percentages shown then add up to less than 100.
    for (const Ptr<wire::ClanStats>& clan : *clans) {
      if (!clan) continue;
      pointsMax = std::max(pointsMax, clan->ClanPoints());
      pointsTotal += clan->ClanPoints();
    }
  }
  std::vector<ClubStanding> standings(count);
  for (size_t i = 0; i < count; ++i) {
    int64_t points = 0;
    int32_t coefficient = 0;
    if (clans) {
      for (const Ptr<wire::ClanStats>& clan : *clans) {
        // The entries need not be sorted by id. The first match is taken, and a position without
        // an entry keeps 0 points and a coefficient of 0.
        if (!clan || clan->ClanId() != static_cast<int32_t>(i)) continue;
        points = clan->ClanPoints();
        coefficient = clan->Coefficient();
        break;
      }
    }
    ClubStanding& standing = standings[i];
    // The share is measured against the leader and the percent against all points. With clubs at
    // 300 and 100 points, the second has a share of 0.33 and 25 percent, while the leader has 1
    // and 75 percent.
    standing.share =
        pointsMax < 1 ? 0.0f : std::clamp(static_cast<float>(points) / pointsMax, 0.0f, 1.0f);
    standing.percent =
        pointsTotal < 1 ? 0.0f
                        : std::clamp(static_cast<float>(points) / pointsTotal, 0.0f, 1.0f) * 100.0f;
    // The coefficient is a bonus in percent: 25 gives 1.25, and 0, also used for a missing club,
    // gives a neutral 1.
    standing.multiplier = coefficient / 100.0f + 1.0f;
    standing.playersClub = static_cast<int32_t>(i) == playersClub;
  }
  return standings;
}

void EventClubInfoPopupScreen::FillStats(const wire::ClanRaceStats* stats) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  const std::vector<ClubStanding> standings =
      Standings(stats, bars_.size(), profile ? profile->Clan() : -1);
  for (size_t i = 0; i < bars_.size(); ++i) {
    ClubTournamentStat* bar = bars_[i].get();
    if (!bar) continue;
    const ClubStanding& standing = standings[i];
    bar->UpdateProgress(standing.share, standing.percent, standing.multiplier);
    // Both colours are applied explicitly, so filling the popup again after the player's club has
    // changed also removes the old mark.
    if (standing.playersClub)
      bar->ApplyPlayerColor();
    else
      bar->ApplyDefaultColor();
  }
}
