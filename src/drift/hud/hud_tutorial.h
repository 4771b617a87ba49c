#pragma once

// The drift tutorial's overlay over the drift HUD: one message window at a time (its text, the
// step's number within its stage, an optional skip button), a dimming picture with windows cut
// round what the step points at (HUD elements, or a scene object followed on the screen), and
// clicks on those windows reported to the tutorial.
//
//   HudTutorial* tutor = hud->InitTutorial(data, 600);
//   tutor->Message(TutorialSequence::Stage1_3_MessageSteeringControl, {}, false);
//   tutor->HighlightRect({hud->ControlsRect()}, {this, &Race::Next});
//
// Made by `DriftHud::InitTutorial` from "HUD/Element-DriftTutorialHud" and owned by the HUD's
// canvas. Main thread.

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "drift/tutorial/drift_tutorial_steps.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "wire/DriftTickData.h"

class AppearingControlAnimator;
class Camera;
class DriftInputCollector;
class HudControlsBuilder;
class Planimator;
class SceneObject;
class UIManager;
class UiRect;
class UiText;
class WindowImageHighlighter;

// A rectangle of the overlay kept over a scene object's place on the screen.
class SceneObjectToRect : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> followed;  // the object whose bounds the rectangle keeps over
  bool staticSize = true;
  glm::vec2 staticSizeVec{300, 300};
  glm::vec2 staticOffsetVec{0, 0};

  UiRect* Rect();
  void ShowStaticSize(float width, float height, float x, float y);
  void ShowDynamicSize();
  void LateUpdate() override;

 private:
  Camera* OutputCamera() const;
  Ref<UiRect> rect_;
};

// Compares the player's live controls with the recorded run that drives the car in the
// tutorial's replay stretches: a mismatch is reported at most once a recorded tick, with the
// recorded acceleration and steering in thousandths; a match once after each run of mismatches.
class HudTutorialReplayInput {
 public:
  ~HudTutorialReplayInput();
  // `recorded` gives the newest recorded tick (none while there is none); `live` the player's
  // acceleration and steering.
  void Init(std::function<Ptr<wire::DriftTickData>()> recorded,
            std::function<std::pair<float, float>()> live, Callback<> onMatch,
            Callback<int, int> onDontMatch);
  // Makes the accelerator and the two arrows of `builder` pulse while the newest recorded tick
  // asks for what `collector` is not giving (in thousandths), and fades every control. The
  // pulses end with Stop.
  void AddPulses(HudControlsBuilder& builder, DriftInputCollector& collector);
  // A mismatch at the newest recorded tick is not reported.
  void SkipCurrentTick();
  // Ends the pulses; the comparison goes on.
  void RemoveReplayHook();
  // Ends the pulses and the comparison, and lets go of what Init was given.
  void Stop();
  size_t PulseCount() const { return pulses_.size(); }
  bool Running() const { return running_; }
  void Update();

 private:
  std::function<Ptr<wire::DriftTickData>()> recorded_;
  std::function<std::pair<float, float>()> live_;
  Callback<> onMatch_;
  Callback<int, int> onDontMatch_;
  int lastTickControlsDontMatch_ = -1;
  bool running_ = false;
  std::vector<Ref<AppearingControlAnimator>> pulses_;
};

class HudTutorial : public Component {
  REFLECTED;

 public:
  enum class MessagePosition { Left = 0, Right = 1, Center = 2 };
  struct SequencePosition {
    TutorialSequence Step{};
    MessagePosition Position = MessagePosition::Center;
  };

  Inject<UIManager> uiManager{this};
  Ref<SceneObject> root, highlightImage, skipMessage;
  Ref<WindowImageHighlighter> windowImage;
  Ref<SceneObjectToRect> cutoutSceneObject;
  Ref<UiText> messageText, stepIndicator;
  Ref<UiRect> messagePanel;
  // The window's "Show" and "Hide".
  Ref<Planimator> messagePlanimator;
  glm::vec2 messageLeft{-420, 180}, messageRight{420, 180}, messageCenter{0, 180};
  // Steps whose message stands elsewhere than the centre, as "Step:Left" or "Step:Right".
  std::vector<std::string> sequencePosition;

  // Called with whether the step lets the player use the controls.
  Callback<bool> OnMessageShown;
  // The overlay's own pause button: the HUD's is under the dimmed screen while a message waits.
  Callback<> OnPause;

  void Awake() override;
  void Update() override;

  // A message for the step: `text`, or the step's own text; a skip button only with `onClick`.
  void Message(TutorialSequence step, Callback<> onClick, bool controlsEnabled,
               std::optional<std::string> text = std::nullopt);
  void HideMessage();
  // Dims the screen round the rectangles; with `onClick`, a press on one of them calls it.
  void HighlightRect(const std::vector<Ref<UiRect>>& rects, Callback<> onClick = {});
  // The same round a scene object's place on the screen, a fixed size, shifted by half the offset.
  void HighlightSceneObject(SceneObject* object, float width, float height, float x, float y,
                            Callback<> onClick = {});
  void DestroyHighlighters();
  // The skip button or the back key.
  void Skip();
  void Pause();

  bool MessageShown() const { return messageShown_; }
  bool CanSkip() const { return static_cast<bool>(onSkipMessage_); }
  // The back key skipped a message this frame: the same press is then no pause.
  bool SkippedByBackThisFrame() const;
  const std::string& TextShown() const { return text_; }
  // Where the panel stands for a step.
  glm::vec2 PanelPositionFor(TutorialSequence step) const;
  HudTutorialReplayInput& ReplayInput() { return replayInput_; }

 private:
  void SetWindows(const std::vector<Ref<UiRect>>& rects, Callback<> onClick);

  HudTutorialReplayInput replayInput_;
  Callback<> onSkipMessage_;
  Callback<> onHighlightClick_;
  bool messageShown_ = false;
  int64_t backSkipFrame_ = -1;
  std::string text_, step_;
};

// A window of the overlay that reports a press to the tutorial.
class HudTutorialWindow : public Component {
  REFLECTED;

 public:
  Ref<HudTutorial> tutorial;
  void Choose();
  Callback<> onPress;
};
