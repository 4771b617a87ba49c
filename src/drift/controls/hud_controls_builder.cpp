/*
 * Turns the player's stored drift layout into scene objects under this component and keeps their
 * look in step with input. Init and Show go through RebuildControls, which compares the record
 * with a copy from the last build and calls BuildControls when they differ. A build clears the old
 * children, validates the layout, instantiates the kinds' templates and wires them to the
 * collector, so the collector has to be set before Init. Update and the first-touch handler then
 * work on the map of built controls.
 */
#include "drift/controls/hud_controls_builder.h"
#include "wire/DriftControlSetup.h"
#include "wire/DriftControlsConfig.h"
#include "wire/Rect2I.h"
#include "wire/Vector2I.h"

#include "core/log.h"
#include "core/settings/options.h"
#include "drift/controls/drift_control_manager.h"
#include "drift/controls/touch_controls.h"
#include "drift/race/drift_input_collector.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_rect.h"
#include "wire/codec.h"

REFLECT(HudControlsBuilder, Component);

using K = wire::DriftHudControl;

std::string HudControlsBuilder::TemplateOf(K kind) {
  switch (kind) {
    case K::WHEEL:
      return "HUD/Control-Wheel";
    case K::STEERING_SLIDER:
      return "HUD/Control-SteeringSlider";
    case K::GYROSCOPE:
      return "HUD/Control-Gyroscope";
    case K::LEFT_ARROW:
      return "HUD/Control-LeftArrow";
    case K::RIGHT_ARROW:
      return "HUD/Control-RightArrow";
    case K::ACCELERATION_PEDAL:
      return "HUD/Control-Accelerator";
    case K::ACCELERATION_SLIDER:
      return "HUD/Control-AccelerationSlider";
    case K::BRAKE_PEDAL:
      return "HUD/Control-Brake";
    case K::HANDBRAKE:
      return "HUD/Control-Handbrake";
    // AUTO_ACCELERATION and NONE end up here; BuildControls deals with the first before asking for
    // a template and logs an error for an empty path.
    default:
      return {};
  }
}

// Nothing is rebuilt here: dropping the snapshot makes the next Init, Show or RebuildControls wire
// fresh controls to this collector.
void HudControlsBuilder::SetInputCollector(DriftInputCollector* input) {
  if (input == input_.get()) return;
  input_ = input;
  // A new collector has none of the controls wired.
  builtForConfig_ = nullptr;
}

void HudControlsBuilder::Init() {
  RebuildControls();
}

void HudControlsBuilder::Update() {
  DriftInputCollector* in = input_.get();
  for (const auto& [kind, built] : builtControls_) {
    AppearingTouchControl* touch = built.AppearingTouch.get();
    if (!touch) continue;
    // Without a collector nothing counts as driven, so a button last held by a key is let go.
    const bool driven = in && in->DeviceDrives(kind);
    if (driven != touch->HeldByDevice()) {
      touch->SetHeldByDevice(driven);
      // A key press counts as the first touch, as a press on the screen does.
      if (driven) OnFirstTouch(touch);
    }
    // Held stays bright, whatever dimmed the buttons around it meanwhile.
    if (driven) touch->SetAlpha(AppearingTouchControl::HIGHLIGHT_ALPHA);
  }
}

void HudControlsBuilder::RebuildControls() {
  // A builder whose services were taken away (the injector cleared since it was made) finds
  // them again rather than leaving the race without controls.
  if (!controlManager) {
    Log::Warning("Control manager is empty, didn't call Init before");
    DependencyInjector::InjectObject(*this);
  }
  // Read again after the injection, which may still leave it null; in that case, as without a
  // profile, the controls already built stay as they are.
  DriftControlManager* manager = controlManager.get();
  Ptr<wire::DriftControlsConfig> config = manager ? manager->DriftControlsConfig() : nullptr;
  if (!config) return;
  // Compared by value against a clone, because the manager edits its record in place: a kept
  // pointer would compare the record with itself and miss a moved button.
  if (builtForConfig_ && *builtForConfig_ == *config) return;
  BuildControls(*config);
  // Validation may have replaced the layout: what was built is what is compared next.
  builtForConfig_ = wire::Clone(*config);
  if (Options::IsHideHud()) GameObject()->SetActive(false);
}

void HudControlsBuilder::BuildControls(const wire::DriftControlsConfig& config) {
  Log::Info("Rebuild Controls");
  // Deactivated first, so that held buttons let go.
  for (const Ptr<SceneObject>& child : std::vector<Ptr<SceneObject>>(GameObject()->Children())) {
    // Going inactive runs OnDisable, where a pressed button fires OnUp once per finger, so
    // listeners hear the release while the object still exists.
    child->SetActive(false);
    Destroy(child.get());
  }
  fadeOnFirstTouch_ = true;
  // Reset comes after the old controls' releases and before SetupControl wires the new ones.
  if (DriftInputCollector* in = input_.get()) in->Reset();
  // May replace the layout inside the same record that config refers to, so it must run before the
  // loop below reads the list.
  controlManager->ValidateConfigSetup();
  builtControls_.clear();
  ++builds_;
  if (!config.Controls()) return;
  for (const Ptr<wire::DriftControlSetup>& setup : *config.Controls()) {
    if (!setup) continue;
    const K kind = setup->Control();
    // This kind has no area or template, only a setting on the collector; further down it would be
    // reported as an error.
    if (kind == K::AUTO_ACCELERATION) {
      if (DriftInputCollector* in = input_.get()) in->SetupAutoAcceleration();
      continue;
    }
    // The area: its lower-left corner at the setup's position from the canvas's lower left.
    Ptr<SceneObject> base = SceneObject::Create(
        std::string("Control-Base-") + wire::EnumName(kind).data(), GameObject());
    auto rect = base->AddComponent<UiRect>();
    // The preset puts the pivot on the lower-left corner.
    rect->SetAnchor(Anchor::bottom_left);
    const Ptr<wire::Rect2I>& r = setup->Rect();
    const glm::vec2 pos =
        r && r->Position() ? glm::vec2(r->Position()->X(), r->Position()->Y()) : glm::vec2(0);
    const glm::vec2 size =
        r && r->Size() ? glm::vec2(r->Size()->X(), r->Size()->Y()) : glm::vec2(0);
    // The layout counts y upward while rectangle positions grow downward, so a stored corner of
    // (100, 40) becomes (100, -40).
    rect->SetPos({pos.x, -pos.y});
    rect->SetSize(size);
    const std::string path = TemplateOf(kind);
    // A kind that fails here gets no map entry, so lookups and highlighting treat it as not built.
    if (path.empty() || !Resources::Exists(path + ".yaml")) {
      Log::Error("the drift control " + std::string(wire::EnumName(kind)) + " has no hudControl");
      continue;
    }
    Ptr<SceneObject> control = Resources::LoadTemplate(path)->Instantiate(base.get());
    SetupControl(kind, *control);
    TouchControl built{control->GetComponent<UiRect>(),
                       control->GetComponent<AppearingTouchControl>()};
    if (AppearingTouchControl* touch = built.AppearingTouch.get())
      touch->OnDown += {this, [this, t = Ref<AppearingTouchControl>(touch)](const UiPointer&) {
                          OnFirstTouch(t.get());
                        }};
    // The entry is stored even when AppearingTouch is null, which is why the readers of the map
    // check it. A second setup of the same kind would replace the first entry.
    builtControls_[kind] = built;
  }
}

void HudControlsBuilder::SetupControl(K kind, SceneObject& control) {
  DriftInputCollector* in = input_.get();
  // Controls built without a collector are drawn but unwired; setting one later forces the rebuild
  // that wires them.
  if (!in) return;
  switch (kind) {
    case K::WHEEL:
      if (auto* w = control.GetComponent<WheelControl>()) in->SetupWheel(*w);
      break;
    case K::STEERING_SLIDER:
      if (auto* s = control.GetComponent<SteeringSliderControl>()) in->SetupSteeringSlider(*s);
      break;
    case K::GYROSCOPE:
      if (auto* g = control.GetComponent<GyroscopeControl>()) in->SetupGyroscope(*g);
      break;
    case K::ACCELERATION_SLIDER:
      if (auto* a = control.GetComponent<AccelerationBrakeControl>())
        in->SetupAccelerationSlider(*a);
      break;
    default:
      // Arrows, pedals and the handbrake share one component, so the kind is passed along to tell
      // the collector which input it drives.
      if (auto* t = control.GetComponent<AppearingTouchControl>())
        in->SetupGenericControl(kind, *t);
      break;
  }
}

void HudControlsBuilder::Show() {
  RebuildControls();
  // Armed again here because RebuildControls returns early for an unchanged layout, without
  // reaching the same assignment in BuildControls.
  fadeOnFirstTouch_ = true;
  HighlightAllControls(true, nullptr);
}

void HudControlsBuilder::HighlightAllControls(bool highlight, AppearingTouchControl* except) {
  for (auto& [kind, built] : builtControls_)
    if (AppearingTouchControl* t = built.AppearingTouch.get(); t && t != except)
      t->Highlight(highlight);
}

AppearingTouchControl* HudControlsBuilder::GetAppearingControl(K kind) const {
  auto it = builtControls_.find(kind);
  return it == builtControls_.end() ? nullptr : it->second.AppearingTouch.get();
}

std::vector<UiRect*> HudControlsBuilder::CollectRects(const std::vector<K>& kinds, bool highlight) {
  std::vector<UiRect*> out;
  for (K kind : kinds) {
    auto it = builtControls_.find(kind);
    // Kinds not built are skipped, so the result can be shorter than kinds and its indexes need
    // not match: asking for wheel and handbrake in an arrow layout gives the handbrake alone.
    if (it == builtControls_.end()) continue;
    if (UiRect* r = it->second.ControlRoot.get()) out.push_back(r);
    if (highlight)
      if (AppearingTouchControl* t = it->second.AppearingTouch.get()) t->Highlight(true);
  }
  return out;
}

void HudControlsBuilder::OnFirstTouch(AppearingTouchControl* touched) {
  // Works once per build or show; later presses leave the brightness of the other buttons alone.
  if (!fadeOnFirstTouch_) return;
  HighlightAllControls(false, touched);
  fadeOnFirstTouch_ = false;
}
