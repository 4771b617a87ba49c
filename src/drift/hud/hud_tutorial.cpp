#include "drift/hud/hud_tutorial.h"
#include "ui/widgets/planimator.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "car_scene/car_drift_race.h"
#include "core/input/gamepad_input.h"
#include "core/log.h"
#include "drift/controls/appearing_control_animator.h"
#include "drift/controls/hud_controls_builder.h"
#include "drift/controls/touch_controls.h"
#include "drift/race/drift_input_collector.h"
#include "drift/race/drift_race_environment.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_world_point.h"
#include "ui/canvas/window_image.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "wire/DriftHudControl.h"
#include "wire/thrift_extensions.h"

REFLECT(SceneObjectToRect, Component, OPTIONAL(followed), FIELD(staticSize), FIELD(staticSizeVec),
        FIELD(staticOffsetVec));
REFLECT(HudTutorial, Component, FIELD(root), FIELD(highlightImage), FIELD(skipMessage),
        FIELD(windowImage), FIELD(cutoutSceneObject), FIELD(messageText), FIELD(stepIndicator),
        FIELD(messagePanel), FIELD(messagePlanimator), FIELD(messageLeft), FIELD(messageRight),
        FIELD(messageCenter), FIELD(sequencePosition), METHOD(Skip), METHOD(Pause));
REFLECT(HudTutorialWindow, Component, METHOD(Choose));

// ---- SceneObjectToRect ----

UiRect* SceneObjectToRect::Rect() {
  if (!rect_) rect_ = GetComponent<UiRect>();
  return rect_.get();
}

void SceneObjectToRect::ShowStaticSize(float width, float height, float x, float y) {
  staticSize = true;
  staticSizeVec = {width, height};
  staticOffsetVec = {x, y};
}

void SceneObjectToRect::ShowDynamicSize() {
  staticSize = false;
}

Camera* SceneObjectToRect::OutputCamera() const {
  if (DriftRaceEnvironment* env = DriftRaceEnvironment::Find())
    if (DriftCameraController* c = env->CameraController())
      if (Camera* camera = c->camera.get()) return camera;
  return Camera::Main();
}

void SceneObjectToRect::LateUpdate() {
  SceneObject* object = followed.get();
  UiRect* rect = Rect();
  Camera* camera = OutputCamera();
  UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
  if (!object || !rect || !camera || !canvas || canvas->Scale() <= 0) return;
  Bounds bounds{object->Position(), glm::vec3(0.5f)};
  if (MeshRenderer* r = object->GetComponentInChildren<MeshRenderer>()) bounds = r->WorldBounds();
  auto toCanvas = [&](const glm::vec3& world) {
    return WorldToCanvas(*camera, *canvas, world).units;
  };
  ui::Rect want;
  if (staticSize) {
    // Centred on the object, shifted by half the offset (up is negative on the canvas).
    const glm::vec2 c =
        toCanvas(bounds.center) + glm::vec2(staticOffsetVec.x, -staticOffsetVec.y) / 2.0f;
    want = {c.x - staticSizeVec.x / 2, c.y - staticSizeVec.y / 2, c.x + staticSizeVec.x / 2,
            c.y + staticSizeVec.y / 2};
  } else {
    const float big = std::numeric_limits<float>::max();
    want = {big, big, -big, -big};
    const glm::vec3 lo = bounds.Min(), hi = bounds.Max();
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
      const glm::vec2 p = toCanvas(corner);
      want = {std::min(want.x0, p.x), std::min(want.y0, p.y), std::max(want.x1, p.x),
              std::max(want.y1, p.y)};
    }
  }
  rect->SetSize(want.Size());
  // The rectangle moves by what is left between where it is and where the object is; where
  // it stands is read from a layout brought up to date, or a rectangle just shown would be
  // moved from where it stood when it was last laid out.
  if (canvas->LayoutDirty()) canvas->Rebuild();
  const ui::Rect now = rect->WorldRect();
  if (!now.Empty() || now.Size() == glm::vec2(0))
    rect->SetPos(rect->pos + (want.Center() - now.Center()));
}

// ---- HudTutorial ----

void HudTutorial::Awake() {
  DependencyInjector::InjectObject(*this);
  root->SetActive(false);
  highlightImage->SetActive(false);
}

// ---- the replay input ----

namespace {
// One run of a button's pulse, from faded to highlighted.
constexpr float kPulseSeconds = 0.6f;
}  // namespace

void HudTutorialReplayInput::Init(std::function<Ptr<wire::DriftTickData>()> recorded,
                                  std::function<std::pair<float, float>()> live, Callback<> onMatch,
                                  Callback<int, int> onDontMatch) {
  recorded_ = std::move(recorded);
  live_ = std::move(live);
  onMatch_ = std::move(onMatch);
  onDontMatch_ = std::move(onDontMatch);
  lastTickControlsDontMatch_ = -1;
  SkipCurrentTick();
  running_ = true;
}

HudTutorialReplayInput::~HudTutorialReplayInput() {
  Stop();
}

void HudTutorialReplayInput::AddPulses(HudControlsBuilder& builder,
                                       DriftInputCollector& collector) {
  RemoveReplayHook();
  // What each button is for: the recorded value it asks for, and whether the player gives it.
  // The player's values are the ones the comparison reads, when it was given them.
  using Wanted = bool (*)(const wire::DriftTickData&, float accel, float steer);
  const std::pair<wire::DriftHudControl, Wanted> kinds[] = {
      {wire::DriftHudControl::ACCELERATION_PEDAL,
       [](const wire::DriftTickData& t, float accel, float) {
         return t.Acceleration() != ThriftExtensions::ToFixedFloat(accel);
       }},
      {wire::DriftHudControl::LEFT_ARROW,
       [](const wire::DriftTickData& t, float, float steer) {
         return t.Steering() > 0 && t.Steering() != ThriftExtensions::ToFixedFloat(steer);
       }},
      {wire::DriftHudControl::RIGHT_ARROW,
       [](const wire::DriftTickData& t, float, float steer) {
         return t.Steering() < 0 && t.Steering() != ThriftExtensions::ToFixedFloat(steer);
       }},
  };
  Ref<DriftInputCollector> input(&collector);
  for (const auto& [kind, wanted] : kinds) {
    AppearingTouchControl* control = builder.GetAppearingControl(kind);
    if (!control) continue;
    Ptr<AppearingControlAnimator> pulse =
        control->GameObject()->AddComponent<AppearingControlAnimator>();
    pulse->Init(kPulseSeconds, [recorded = recorded_, live = live_, input, wanted] {
      const DriftInputCollector* in = input.get();
      const Ptr<wire::DriftTickData> t = recorded ? recorded() : nullptr;
      if (!in || !t) return false;
      const auto [accel, steer] =
          live ? live() : std::pair<float, float>{in->Acceleration(), in->Steering()};
      return wanted(*t, accel, steer);
    });
    pulses_.emplace_back(pulse.get());
  }
  builder.HighlightAllControls(false, nullptr);
}

void HudTutorialReplayInput::SkipCurrentTick() {
  if (!recorded_) return;
  if (Ptr<wire::DriftTickData> t = recorded_()) lastTickControlsDontMatch_ = t->Tick();
}

void HudTutorialReplayInput::RemoveReplayHook() {
  for (const Ref<AppearingControlAnimator>& p : pulses_)
    if (AppearingControlAnimator* a = p.get()) Destroy(a);
  pulses_.clear();
}

void HudTutorialReplayInput::Stop() {
  // What it was given may belong to a race that goes.
  RemoveReplayHook();
  running_ = false;
  recorded_ = nullptr;
  live_ = nullptr;
  onMatch_ = {};
  onDontMatch_ = {};
}

void HudTutorialReplayInput::Update() {
  if (!running_ || !recorded_ || !live_) return;
  const Ptr<wire::DriftTickData> t = recorded_();
  if (!t) return;
  const auto [liveAccel, liveSteer] = live_();
  const int a = ThriftExtensions::ToFixedFloat(liveAccel);
  const int s = ThriftExtensions::ToFixedFloat(liveSteer);
  const bool dontMatch = std::abs(s - t->Steering()) >= 1000 || a != t->Acceleration();
  if (dontMatch) {
    if (lastTickControlsDontMatch_ == t->Tick()) return;
    lastTickControlsDontMatch_ = t->Tick();
    onDontMatch_.Fire(t->Acceleration(), t->Steering());
    return;
  }
  if (lastTickControlsDontMatch_ != -1) {
    lastTickControlsDontMatch_ = -1;
    onMatch_.Fire();
  }
}

void HudTutorial::Update() {
  replayInput_.Update();
  Input* input = Input::Current();
  if (!input || !onSkipMessage_) return;
  // The back key: Escape, or the pad's B as on every screen.
  const bool back = input->GetKeyUp(Key::Escape) || GamepadInput::GetUp(GamepadInput::Button::B);
  if (back && uiManager && uiManager->IsInputEnabled()) {
    if (Runtime* runtime = Runtime::Current()) backSkipFrame_ = runtime->FrameCount();
    Skip();
  }
}

bool HudTutorial::SkippedByBackThisFrame() const {
  Runtime* runtime = Runtime::Current();
  return runtime && backSkipFrame_ == runtime->FrameCount();
}

void HudTutorial::Skip() {
  // Taken out first, so that a double tap or the back key in the same frame runs it once.
  Callback<> skip = std::move(onSkipMessage_);
  onSkipMessage_ = {};
  skip.Fire();
}

void HudTutorial::Pause() {
  OnPause.Fire();
}

glm::vec2 HudTutorial::PanelPositionFor(TutorialSequence step) const {
  const std::string name = SeqExtension::Name(step);
  for (const std::string& entry : sequencePosition) {
    const size_t colon = entry.find(':');
    if (colon == std::string::npos || entry.substr(0, colon) != name) continue;
    const std::string where = entry.substr(colon + 1);
    if (where == "Left") return messageLeft;
    if (where == "Right") return messageRight;
    if (where == "Center") return messageCenter;
    throw std::out_of_range("a tutorial message position: " + where);
  }
  return messageCenter;
}

void HudTutorial::Message(TutorialSequence step, Callback<> onClick, bool controlsEnabled,
                          std::optional<std::string> text) {
  root->SetActive(true);
  highlightImage->SetActive(false);
  const bool skip = static_cast<bool>(onClick);
  skipMessage->SetActive(skip);
  onSkipMessage_ = std::move(onClick);
  step_ = SeqExtension::Name(step);
  text_ = text ? *text : Localize(step_);
  messageText->SetText(text_);
  const auto [number, count] = SeqExtension::NumerateMessages(step);
  stepIndicator->SetText(Format("{0}/{1}", number, count));
  messagePanel->SetPos(PanelPositionFor(step));
  messageShown_ = true;
  // From the first pose of the way in: a window shown afresh would otherwise draw its whole
  // self for a frame before the animation first places it.
  messagePlanimator->Sample01("Show", 0);
  messagePlanimator->Play("Show");
  OnMessageShown.Fire(controlsEnabled);
}

void HudTutorial::HideMessage() {
  messageShown_ = false;
  onSkipMessage_ = {};
  SceneObject* overlay = root.get();
  if (!overlay || !overlay->ActiveInHierarchy()) {
    if (overlay) overlay->SetActive(false);
    return;
  }
  // The overlay goes once the window has faded, unless a new message came up meanwhile.
  messagePlanimator->Play("Hide", {{this, [this] {
                                      if (!messageShown_)
                                        if (SceneObject* r = root.get()) r->SetActive(false);
                                    }}});
}

void HudTutorial::SetWindows(const std::vector<Ref<UiRect>>& rects, Callback<> onClick) {
  highlightImage->SetActive(true);
  root->SetActive(true);
  WindowImageHighlighter* image = windowImage.get();
  if (!image) return;
  onHighlightClick_ = std::move(onClick);
  const bool clickable = static_cast<bool>(onHighlightClick_);
  for (const Ref<UiRect>& w : image->SetWindows(rects)) {
    SceneObject* o = w ? w->GameObject() : nullptr;
    // A window without a press of its own lets the press through to what it frames: the
    // throttle that a replay stretch points at must still be pressed by finger or mouse.
    if (o)
      for (const auto& c : o->Components())
        if (auto* graphic = dynamic_cast<UiGraphic*>(c.get())) graphic->raycast = clickable;
    HudTutorialWindow* press = o ? o->GetComponentInChildren<HudTutorialWindow>() : nullptr;
    if (!press) continue;
    press->tutorial = this;
    press->onPress = {};
    if (clickable)
      press->onPress = {{this, [this] {
                           // A copy: the step it starts may set new windows and a new callback.
                           Callback<> click = onHighlightClick_;
                           click.Fire();
                         }}};
  }
}

void HudTutorial::HighlightRect(const std::vector<Ref<UiRect>>& rects, Callback<> onClick) {
  cutoutSceneObject->GameObject()->SetActive(false);
  SetWindows(rects, std::move(onClick));
}

void HudTutorial::HighlightSceneObject(SceneObject* object, float width, float height, float x,
                                       float y, Callback<> onClick) {
  SceneObjectToRect* c = cutoutSceneObject.get();
  if (!c) return;
  c->followed = object;
  c->GameObject()->SetActive(true);
  c->ShowStaticSize(width, height, x, y);
  c->LateUpdate();
  SetWindows({c->Rect()}, std::move(onClick));
}

void HudTutorial::DestroyHighlighters() {
  if (WindowImageHighlighter* image = windowImage.get()) image->DestroyHighlighters();
  if (SceneObject* h = highlightImage.get()) h->SetActive(false);
  onHighlightClick_ = {};
}

// ---- HudTutorialWindow ----

void HudTutorialWindow::Choose() {
  // A copy: the press may destroy this window along with its callback.
  Callback<> press = onPress;
  press.Fire();
}
