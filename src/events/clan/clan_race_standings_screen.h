// The older, list-style standings of the club tournament: one panel per club (position i shows
// club i), its column risen by its share of the leading club's points, with its share of all
// points and its point multiplier, the player's club marked. Started plainly it asks for the
// current car's club statistics and shows the points the car earned and the time left; given a
// finished tournament's results first (SetFinalStats, before it starts) it shows the player's
// points and award instead. Back and OK close it.
//
//   auto* standings = uiManager->Open<ClanRaceStandingsController>();
//   standings->SetFinalStats(raceStats, memberStats);   // or nothing, for the running one
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class GameEventManager;
class UiRect;
class UiText;

// One club's panel.
class ClanStatistics : public Component {
  REFLECTED;

 public:
  // Layout units: the column's top edge at the lowest share and how far the full share lifts it.
  static constexpr float kColumnBase = 160;
  static constexpr float kColumnRise = 250;

  Ref<UiRect> column;  // hangs from the panel's bottom; its height is where its top edge sits
  Ref<UiText> labelPercent, labelClanPointsCoefficient;
  Ref<SceneObject> selectionFX;

  // `share` of the leading club's points (0..1), `percent` of all points, `multiplier`.
  void Show(float share, float percent, float multiplier, bool playersClub);
  float ColumnTop() const { return columnTop_; }

 private:
  float columnTop_ = kColumnBase;
};

class ClanRaceStandingsController : public ToolkitScreenController {
  REFLECTED;

 public:
  Inject<::GameEventManager> gameEventManager{this};
  std::vector<std::string> clanStatPanels;  // paths below the screen; position i is club id i
  Ref<SceneObject> currentStats, finalStats;
  Ref<UiText> currentClanPoints, timeLeft, finalClanPointsEarned, finalStatsAward;

  void SetFinalStats(const Ptr<wire::ClanRaceStats>& raceStats,
                     const Ptr<wire::ClanMemberStats>& memberStats);
  void Close() { CloseScreen(); }
  const std::vector<Ref<ClanStatistics>>& Panels() const { return panels_; }

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  void FillPanels(Ptr<wire::ClanRaceStats> stats);

  std::vector<Ref<ClanStatistics>> panels_;
  Ptr<wire::ClanRaceStats> finalRaceStats_;
  Ptr<wire::ClanMemberStats> finalMemberStats_;
  bool final_ = false;
};
