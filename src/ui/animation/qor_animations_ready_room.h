// The underground ready room's animations, replayed when the room opens. The attempts marks
// spent since the last visit pop in together; the beaten opponents get a cross, fall out of
// the screen and their cards fade back in with the new opponents.
//
//   attempts->attemptsCount = left;  attempts->previousAttemptsCount = leftLastTime;
//   attempts->ResetAttempts();
//   opponents->PlayReplace(replaced, false, {this, &ReadyRoom::ShowCurrentOpponents});
//   opponents->ResetToStart();
//   ...  // when the screen is shown
//   opponents->Play();  attempts->Play();
//
// Each opponent card object carries an appear and a fall animation and a scale animation (the
// cross) on itself or below it; a card without one of them leaves an empty entry that the
// sequences pass over. The replace settings are never cleared: every later forward play of the
// same opponents animation repeats the replace sequence. Main thread only.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "ui/animation/qor_animations.h"

class TkTweenAlpha;
class TkTweenPosition;
class TkWidget;

class QorAnimationUCReadyRoomAttempts : public QorAnimationAbstract {
  REFLECTED;

 public:
  // One mark per attempt, in display order; in data `attempts`, paths below this object.
  std::vector<std::string> attemptPaths;
  std::vector<Ref<QorAnimationScale>> attempts;  // found from the paths when first needed
  float delay = 0;                               // its absolute value is waited first
  int32_t attemptsCount = 0;                     // attempts left now
  int32_t previousAttemptsCount = 0;             // attempts left at the last visit

  // A mark below the previous count is hidden (its start), the others shown (their end).
  void ResetAttempts();

 protected:
  void DoPlay(bool forward) override;
  void DoStop() override;
  // The marks spent since the last visit, the highest index first.
  void CacheChildren() override;

 private:
  void FindMarks();
  Routine PopIn();
};

// An opponent card's motion, started `Delay` seconds after the play request.
class QorAnimationUCReadyRoomOpponent : public QorAnimationAbstract {
  REFLECTED;

 public:
  float Delay = 0;

  virtual void ResetToStart() = 0;
  virtual void ResetToEnd() = 0;

 protected:
  void DoPlay(bool forward) override;
  void DoStop() override;
  virtual void DoPlayInternal() = 0;
  bool playingForward = true;

 private:
  Routine Delayed(uint64_t ticket);
  uint64_t ticket_ = 0;
};

// The car picture fades in under a flash. Played backward it finishes without moving.
class QorAnimationUCReadyRoomOpponentAppear : public QorAnimationUCReadyRoomOpponent {
  REFLECTED;

 public:
  static constexpr float FadeSeconds = 0.33f;
  // The car's picture and the flash over the card: widgets, or canvas elements that fade
  // through their rectangles.
  Ref<SceneObject> OpponentCarWidget, BlinkWidget;
  AnimationCurve AnimationCurveOpponentCar = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve AnimationCurveBlink = AnimationCurve::EaseInOut(0, 0, 1, 1);

  void Awake() override;
  void ResetToStart() override;
  void ResetToEnd() override;

 protected:
  void DoPlayInternal() override;
  void DoStop() override;

 private:
  Ref<TkTweenAlpha> tweenOpponent, tweenBlink;
  glm::vec3 pos{0};
};

// The card drops 1000 units in 0.3 s. It reports no finish: it plays until stopped.
class QorAnimationUCReadyRoomOpponentFall : public QorAnimationUCReadyRoomOpponent {
  REFLECTED;

 public:
  static constexpr float FallSeconds = 0.3f;
  Ref<SceneObject> OpponentCarWidget, BlinkWidget;

  void Awake() override;
  void ResetToStart() override;
  void ResetToEnd() override;

 protected:
  void DoPlayInternal() override;
  void DoStop() override;

 private:
  Ref<TkTweenPosition> tween;
  glm::vec3 startPos{0}, endPos{0};
};

class QorAnimationUCReadyRoomOpponents : public QorAnimationAbstract {
  REFLECTED;

 public:
  // The cards in display order; in data `opponents`, paths below this object.
  std::vector<std::string> opponentPaths;
  std::vector<Ref<SceneObject>> opponents;  // found from the paths when first needed

  // Stores the cards to replace, whether a cross shows first, and what to call once they have
  // fallen; from then on a forward play runs the replace sequence. Plays nothing.
  void PlayReplace(std::vector<bool> replace, bool playCross, Callback<> onFall);
  // With a replace set, every card at its home position; otherwise every car hidden.
  void ResetToStart();
  // Every car shown at its home position.
  void ResetToEnd();

  void Start() override;

 protected:
  void DoPlay(bool forward) override;
  void DoStop() override;

 private:
  void Build();
  bool Replaced(size_t i) const { return i < replace.size() && replace[i]; }
  Routine Plain(bool forward);
  Routine Replace();

  std::vector<Ref<QorAnimationUCReadyRoomOpponentAppear>> appearAnimations;
  std::vector<Ref<QorAnimationUCReadyRoomOpponentFall>> fallAnimations;
  std::vector<Ref<QorAnimationScale>> crossAnimations;
  bool built_ = false;
  std::vector<bool> replace;
  bool playCross = false;
  Callback<> onFall;
};
