// The club tournament's standings: one bar per club (position i shows club i), each filled to
// its share of the leading club's points, with its share of all points and its point
// multiplier; the player's club in its own colour. A running tournament adds the points the
// current car earned and the time left; a finished one shows the player's points and award on
// its over panel. Back and every close button close it.
//
//   auto* popup = uiManager->Open<EventClubInfoPopupScreen>();
//   popup->InitLiveState(stats);                  // or InitOverState(raceStats, memberStats)
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class UiPlate;
class UiText;

// The colours of a club's bar; an asset ("GameplaySettings/ClubTournamentStatSettings").
class ClubTournamentStatSettings : public Object {
  REFLECTED;

 public:
  std::string DefaultColor = "meter";
  std::string PlayerColor = "volt";
};

// One club's bar.
class ClubTournamentStat : public Component {
  REFLECTED;

 public:
  std::string _settings = "GameplaySettings/ClubTournamentStatSettings";
  Ref<UiPlate> _progressBar;  // filled to the share of the leading club's points
  Ref<UiPlate> _barColor;     // takes the default or the player's colour
  Ref<UiText> _progressPercent, _pointsMoltiply;

  // `share` of the maximum (0..1), `percent` of all points (0..100), `multiplier` (1.25).
  void UpdateProgress(float share, float percent, float multiplier);
  void ApplyPlayerColor();
  void ApplyDefaultColor();

  float Share() const { return share_; }

 private:
  const ClubTournamentStatSettings* Settings();
  Ptr<ClubTournamentStatSettings> settings_;
  float share_ = 0;
};

class EventClubInfoPopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  std::vector<std::string> _statsView;  // paths below the screen; position i is club id i
  Ref<UiText> _currentClanPoints, _timeLeft, _finalStatsAward, _finalClanPointsEarned;
  std::vector<std::string> _closeButtons;  // paths below the screen
  Ref<SceneObject> _eventOverPanel;

  void InitLiveState(const Ptr<wire::ClanRaceStats>& stats);
  void InitOverState(const Ptr<wire::ClanRaceStats>& raceStats,
                     const Ptr<wire::ClanMemberStats>& memberStats);
  void Close() { CloseScreen(); }
  // The bars, in club order.
  const std::vector<Ref<ClubTournamentStat>>& Bars() const { return bars_; }

  // What club i's bar or column shows, for clubs 0..count-1; a club missing from the
  // statistics has no points and no bonus.
  struct ClubStanding {
    float share = 0;       // of the leading club's points, 0..1
    float percent = 0;     // of all points, 0..100
    float multiplier = 1;  // the club's points multiplier, 1.25 for a 25% bonus
    bool playersClub = false;
  };
  static std::vector<ClubStanding> Standings(const wire::ClanRaceStats* stats, size_t count,
                                             int32_t playersClub);
  // "60%" and "x1.25": a club's share of all points and its multiplier as the bars read them.
  static std::string PercentText(float percent);
  static std::string MultiplierText(float multiplier);

 protected:
  void OnAwake() override;

 private:
  void FillStats(const wire::ClanRaceStats* stats);
  std::vector<Ref<ClubTournamentStat>> bars_;
  Ptr<wire::ClanRaceStats> finalRaceStats_;
  Ptr<wire::ClanMemberStats> finalMemberStats_;
};
