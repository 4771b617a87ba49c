#pragma once

// The entrance of the race result screen: the racers' cards slide and fade in one after the
// other, the cars slide into their cards, the times count up from zero and the player's time
// difference fades in, while the award rows pop in one by one and the total counts up row by
// row. Every property is a function of the time since the start, so the whole sequence can
// be cut short at any moment by jumping to its end.

#include <functional>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/routine.h"

#include <glm/vec2.hpp>

class RaceResultOpponentInfo;
class RaceRewardsView;
class SceneObject;
class UiLayout;
class UiRect;

class RaceResultIntro : public Component {
  REFLECTED;

 public:
  enum class Ease : int32_t { Linear, OutQuad, OutCubic, OutQuart, OutBack, InOutCubic, Custom };

  // One timed move: its start from the phase start, its length and its easing.
  struct Step {
    float delay = 0;
    float duration = 0.5f;
    Ease ease = Ease::OutCubic;
    float overshoot = 1.70158f;
    AnimationCurve customCurve = AnimationCurve::Linear(0, 0, 1, 1);

    float End() const;
    // The eased progress at a time from the phase start.
    float Evaluate(float time) const;
    float Apply(float t) const;
  };

  // A racer's card as the screen hands it over.
  struct Participant {
    Ref<UiRect> card;
    Ref<UiRect> carArea;         // none without a car picture
    Ref<UiRect> timeDifference;  // faded in after the times
    bool hasCountableTime = false;
    float raceTime = 0;
    bool winner = false;
    std::function<void(float)> setDisplayedTime;
  };

  // The phases of one play, seconds from its start.
  struct Timeline {
    float cardsPhase = 0, cardsEnd = 0, carsPhase = 0, differencePhase = 0, carsEnd = 0,
          introEnd = 0, rewardsStart = 0;
  };

  float startDelay = 0;
  bool useUnscaledTime = true;
  glm::vec2 cardsStartOffset{0, -80};
  Step cardsMove{0, 0.45f, Ease::OutCubic};
  float cardsStartAlpha = 0;
  Step cardsFade{0, 0.45f, Ease::Linear};
  float cardsStagger = 0.5f;
  float carsDelayAfterCards = 0;
  glm::vec2 carsStartOffset{-450, 0};
  Step carsMove{0, 0.7f, Ease::OutBack};
  float carsStartAlpha = 0;
  Step carsFade{0, 0.3f, Ease::Linear};
  float carsStagger = 0;
  float loserCarDelay = 0;
  Step timeCount{0, 0.8f, Ease::OutCubic};
  float timeCountFrom = 0;
  Step timeDifferenceFade{0, 0.3f, Ease::Linear};
  float timeDifferenceStartAlpha = 0;
  float rewardsDelayAfterCards = 0;
  float rowStartScale = 1.25f;
  Step rowScale{0, 0.25f, Ease::OutCubic};
  float rowStartAlpha = 0;
  Step rowFade{0, 0.2f, Ease::Linear};
  Step totalCount{0, 0.5f, Ease::OutCubic};
  float rowsStagger = 0.5f;

  std::vector<Participant> participants;
  // The cards' container, whose layout rests while the cards move in.
  Ref<UiRect> participantsRoot;
  Ref<RaceRewardsView> rewardsView;

  // A result card as a participant: its rectangle, car area, time and winner flag.
  void AddParticipant(RaceResultOpponentInfo* card);

  // Starts the sequence, or starts it again from its end state when it runs.
  void Play();
  // Jumps to the end of a running sequence.
  void Finish();
  bool IsPlaying() const { return introRunning_ || rewardsRunning_; }
  // Play was asked while the screen was switched off: it plays once it is switched on.
  bool PlayPending() const { return pendingPlay_; }
  Timeline ComputeTimeline(int cards, int cars, bool winnerAmongCars) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  [[nodiscard]] Routine IntroRoutine(int generation);
  [[nodiscard]] Routine RewardsRoutine(int generation);
  float FrameTime() const;
  void CacheCarRests();
  void ApplyCards(float p);
  void ApplyCars(float p);
  void ApplyTimes(float p);
  void ApplyDifference(float p);
  void ApplyRow(UiRect* row, float t);
  void ShowFinalState();
  void StopRoutines();
  // Falls back on the cards below this object and on their parent when none were handed over.
  void EnsureReferences();
  void PauseLayout(bool paused);

  bool pendingPlay_ = false;
  bool introRunning_ = false, rewardsRunning_ = false;
  bool layoutPaused_ = false;
  Ref<UiLayout> pausedLayout_;
  bool carRestsCached_ = false;
  int generation_ = 0;
  float loserDelay_ = 0;
  std::vector<glm::vec2> carRests_;
  std::vector<int> cards_;
  std::vector<glm::vec2> cardRests_;
  std::vector<int> carOrder_;
  std::vector<std::pair<Ref<UiRect>, int>> rewardRows_;
};
