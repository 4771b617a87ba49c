#pragma once

// The player's score panel of the drift HUD: the banked total with the player's name, and the
// current drift's panel with its score counting up, the multiplier (or "MAX") over its two
// fills (the small one runs down the time left to grow the multiplier, the big one shows how
// far it has grown), the banking bar, the "AIR" badge while the car flies, the trick messages
// one at a time and the bonus-point pops. It follows the tracker's scoring events; haptics
// mark a drift's start, a bonus, a lost drift and a banked one (on the desktop the pad
// rumbles, or nothing happens without a pad).
//
//   score->Init({car, tracker, timer});          // the HUD does this in InitSinglePlayer
//   score->InjectOverrideTotalScoreFormat("{0}/1500");
//
// Every designer reference may be unset (a headless race's bare HUD): the panel then keeps
// what it would show, readable through the getters. Main thread only.

#include <string>
#include <vector>

#include "core/injector.h"
#include "drift/hud/drift_hud.h"
#include "drift/tracking/drift_score_tracker.h"
#include "engine/runtime/component.h"

class AutoAnimation;
class AutoCount;
class HapticsManager;
class HudRealtimeLeadingAnimation;
class IDriftTickModel;
class Planimator;
class SceneObject;
class Settings;
class UiRect;
class UiText;

class HudPlayerScore : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<HapticsManager> hapticsManager{this};

  Ref<UiText> playerName;
  Ref<UiRect> totalScoreRect;
  Ref<AutoCount> totalScoreCount;
  Ref<AutoAnimation> totalScoreJump;
  Ref<UiRect> totalScoreAccumulationProgressImage;
  Ref<Planimator> totalScoreAccumulationProgressAnimation;
  Ref<HudRealtimeLeadingAnimation> leadingAnimation;
  Ref<UiRect> scoreRect;
  // States "Hide", "Show", "MAX Multiplier", "Multiplier Bonus", "Lost", "Completed".
  Ref<Planimator> scorePlanimator;
  Ref<AutoCount> currentScoreCount;
  Ref<AutoAnimation> scoreIncreaseAnim;
  Ref<UiText> comboMultiplierText;
  Ref<UiRect> comboFillSmall, comboFillBig;
  // Shown exactly while the car is in the air.
  Ref<SceneObject> trickRoot;
  Ref<UiText> multiplierBonusLabel;
  // Its first state shows one trick message.
  Ref<Planimator> trickMessagePlanimator;
  // Labels that all show the trick text; in data `trickTexts`, paths under this object.
  std::vector<std::string> trickTextPaths;
  std::vector<Ref<UiText>> trickTexts;
  Ref<AutoAnimation> bonusScoreCollected, bonusMultiplierCollected;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void Init(const HudSinglePlayerData& data);
  // The current drift's panel on or off (the tutorial keeps it off). On, it shows while a
  // drift is scored: between drifts it stays away, as its lost or banked plate leaves it.
  void ActivateScore(bool active);
  // The current drift's panel held in sight as it stands once it has come up, with the last
  // drift's figures, whether a drift is on or not: the tutorial points at it between drifts.
  // A banking still playing out is finished first. The next ActivateScore or drift takes over.
  void HoldScoreInSight();
  // A composite format for the total (the total is argument 0); empty: counted with the mark.
  void InjectOverrideTotalScoreFormat(std::string format);
  // A real-time race: the leading mark follows both racers' newest records.
  void InjectRealtimeOpponent(const IDriftTickModel* player, const IDriftTickModel* opponent);
  UiRect* ScoreRect() const { return scoreRect.get(); }
  UiRect* TotalScoreRect() const { return totalScoreRect.get(); }

  // What the panel shows, readable headless.
  int ScoreShown() const { return lastScore_; }
  int TotalShown() const { return lastTotalScore_; }
  bool ScoreTracking() const { return scoreTracking_; }

 private:
  void OnScoring(DriftScoringType type, float value);
  void UpdateScoring();
  void UpdateTrickMessages(float dt);
  void SetAccumulationProgress(float progress);
  void UpdateTotalScore();
  void FinishBanking();
  void DeactivateScore();
  void PlayScoreState(const char* state, Callback<> onEnd = {});
  std::string TotalText(int total) const;

  HudSinglePlayerData data_;
  int lastScore_ = 0, lastTotalScore_ = 0;
  bool scoreTracking_ = false, scoreAllowed_ = true, flight_ = false, bankingPending_ = false;
  std::string overrideTotalScoreFormat_;
  std::string multiplier_ = "x1.0", multiplierBonus_, trick_;
  std::vector<DriftScoringType> messagesQueue_;
  float trickTime_ = 0;
};
