#pragma once
// The car introduction's opponents as a horizontal road map, one card per race in race order.
// The selected card is wider (380 against 280) and the strip glides to centre it; the cards
// keep their 30 gaps while widths change. Moving the selection on crosses the card left out
// with an animation; the first selection marks every earlier card as passed at once. The
// position after the last card may be selected: no card is then selected and the strip
// returns to its start.
//
//   list->Init(model->Opponents);   // cards "Opponent-0000", "Opponent-0001", ...
//   list->SelectIndex(model->CurrentRace);
//
// All animations run on scaled frame time. Main thread only.

#include <cstdint>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"

class CarAssetManager;
class GameEventOpponentModel;
class Settings;
class UiGraphic;
class UiPicture;
class UiRect;
class UiText;

// A card of the road map: the opponent's car, brand, rank and class, and the cross and its
// shadow once the opponent is passed.
class CarIntroRoadmapOpponent : public Component {
  REFLECTED;

 public:
  static constexpr float WideWidth = 380, NarrowWidth = 280;
  static constexpr float ShadowAlpha = 0.7f;

  Inject<Settings> settings{this};
  Inject<CarAssetManager> carAssetManager{this};

  // Set from the template.
  Ref<UiPicture> carThumbnail, brandLogo, classIcon;
  Ref<UiText> rankText;
  Ref<UiRect> cross, crossShadow;

  void Init(const GameEventOpponentModel& model);
  void ScaleUp();
  void ScaleDown();
  // Fades the cross in while it shrinks from three times its size; done at once when the cross
  // already shows. A duration of 0 is the default 0.4 s.
  [[nodiscard]] Routine PlayCrossAnimation(float duration = 0);
  void PlayShadowAnimation();
  void ShowPassedMarks();
  bool Scaling() const { return width_.running; }
  // The width's change over `dt` seconds; the list steps it before it moves the cards.
  void StepWidth(float dt);
  float Width() const;

  void Update() override;

 private:
  struct Tween {
    float from = 0, to = 0, elapsed = 0, duration = 0;
    bool running = false;
    void Start(float a, float b, float seconds) {
      from = a, to = b, elapsed = 0, duration = seconds, running = true;
    }
    // The value after `dt` seconds more.
    float Step(float dt);
  };
  void SetWidth(float width);

  Tween width_, crossAlpha_, shadowAlpha_;
};

class CarIntroRoadmapOpponentsList : public Component {
  REFLECTED;

 public:
  static constexpr float DefaultCarIntroAnimationsDuration = 0.4f;

  // Set from the template: the card to copy (hidden at start) and the strip that moves.
  Ref<SceneObject> opponentTemplate;
  Ref<UiRect> panel;
  float cardWidth = 280, cardGap = 30;
  bool ScaleSelectedOpponent = true;
  float PanelShiftDuration = 0.4f;

  std::vector<Ptr<GameEventOpponentModel>> OpponentModels;
  int32_t SelectedOpponentIndex = -1;

  void Init(const std::vector<Ptr<GameEventOpponentModel>>& models);
  void SelectIndex(int32_t index);
  // Null when the selection names no card.
  GameEventOpponentModel* SelectedOpponentModel() const;
  CarIntroRoadmapOpponent* SelectedOpponent() const;
  const std::vector<Ref<CarIntroRoadmapOpponent>>& Opponents() const { return opponents_; }
  // How far the strip is scrolled: the x of the card it centres.
  float ClipOffset() const { return clipOffset_; }

  void Awake() override;
  void Update() override;

 private:
  bool ScaleOpponents();
  void ShiftOpponents();
  void ShiftPanel(float dt);
  void SetClipOffset(float x);

  std::vector<Ref<CarIntroRoadmapOpponent>> opponents_;
  float clipOffset_ = 0;
  float shiftFrom_ = 0, shiftTo_ = 0, shiftElapsed_ = 0, shiftDuration_ = 0;
  bool shifting_ = false;
};
