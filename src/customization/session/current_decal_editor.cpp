/*
 * Edits one decal layer in place while a bound `VMDecalsEditorContext` names it as selected. Each
 * frame `CurrentDecalEditor::Update` runs a small state machine: it waits a frame, caches the
 * layers, and then turns input into new layer values until the edit ends with a full redraw.
 * `DecalEditInputWrapper` reduces touches, mouse and pad to one drag, one scale factor and one
 * turn per frame, and `PlacingStep` applies them to the layer. The context is shared with the list
 * of decals, so changes of mode, side and selection go out as its events. Nothing happens until
 * `Bind` has given the editor a context.
 */
#include "customization/session/current_decal_editor.h"

#include <algorithm>
#include <cmath>

#include "car_scene/garage/garage_environment.h"
#include "core/audio/audio_tools.h"
#include "core/device/system_tools.h"
#include "core/extensions/base_types_extensions.h"
#include "core/extensions/mathf_utils.h"
#include "core/input/gamepad_input.h"
#include "core/log.h"
#include "customization/customization_manager.h"
#include "customization/decal_library.h"
#include "customization/decal_map_builder.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_world_point.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "wire/CustomizationAsset.h"
#include "wire/DecalLayer.h"
#include "wire/codec.h"

REFLECT(CurrentDecalEditor, Component, FIELD(useGamepad), OPTIONAL(audioClip), FIELD(sound),
        FIELD(volume), FIELD(pitch), METHOD(ResetColor), METHOD(DeleteDecal), METHOD(DoneEditDecal),
        METHOD(Flip), METHOD(Mirror), METHOD(OnEditDecal));

using wire::DecalView;

// --- ViewDataDecal ---

ViewDataDecal::ViewDataDecal() = default;
ViewDataDecal::~ViewDataDecal() = default;

// Without a layer the snapshot becomes null, and a later restore then changes nothing.
void ViewDataDecal::CreateRestoreDecalLayer() {
  DecalLayerClone = DecalLayer ? wire::Clone(*DecalLayer) : nullptr;
}

// Copies the values back into the same layer object instead of swapping the pointer, so whatever
// else holds that layer sees them too. The snapshot is dropped at the end: a second call does
// nothing until a new one is taken.
void ViewDataDecal::RestoreDecalLayer() {
  if (DecalLayerClone && DecalLayer) {
    const wire::DecalLayer& copy = *DecalLayerClone;
    DecalLayer->SetDecalId(copy.DecalId());
    DecalLayer->SetAngle(copy.Angle());
    DecalLayer->SetFlipped(copy.Flipped());
    DecalLayer->SetScale(copy.Scale());
    DecalLayer->SetX(copy.X());
    DecalLayer->SetY(copy.Y());
    // Having no colour is a state of its own. If the field were not unset, a colour picked during
    // the edit would outlive the restore.
    if (copy.HasColor())
      DecalLayer->SetColor(copy.Color());
    else
      DecalLayer->UnsetField("color");
  }
  DecalLayerClone = nullptr;
}

// --- VMDecalsEditorContext ---

Ptr<VMDecalsEditorContext> VMDecalsEditorContext::Make() {
  Ptr<VMDecalsEditorContext> context = New<VMDecalsEditorContext>();
  // Fills the `Inject` members, which `UpdateSideDecals` and `OnIconsLoaded` use without a check.
  DependencyInjector::InjectObject(*context);
  return context;
}

void VMDecalsEditorContext::SetDecalEditingMode(bool on) {
  if (DecalEditingMode == on) return;
  DecalEditingMode = on;
  DecalEditingModeChanged.Fire(on);
}

// Fires even when the side is the same as before. The field is set first, so handlers already read
// the new side.
void VMDecalsEditorContext::SetSide(const std::string& side) {
  CurrentSelectedCarSide = side;
  SideChanged.Fire(side);
}

bool VMDecalsEditorContext::SetSelectedIndex(int index) {
  if (DecalEditingMode || index < -1 || index >= static_cast<int>(CurrentSideDecals.size()))
    return false;
  // Choosing the current item again succeeds but raises no event.
  if (index == selectedIndex_) return true;
  selectedIndex_ = index;
  // With an index of -1 no item matches, so every flag is cleared. Index and flags agree before
  // the event goes out.
  for (size_t i = 0; i < CurrentSideDecals.size(); ++i)
    CurrentSideDecals[i]->Selected = static_cast<int>(i) == index;
  SelectionChanged.Fire();
  return true;
}

void VMDecalsEditorContext::UpdateSideDecals(const Ptr<List<Ptr<wire::DecalLayer>>>& layers) {
  // The choice is reset without `SelectionChanged`; the new items start unselected, which matches
  // -1. `CurrentSelectedDecal` is left as it was.
  CurrentSideDecals.clear();
  selectedIndex_ = -1;
  std::vector<std::string> names;
  if (layers)
    for (const Ptr<wire::DecalLayer>& layer : *layers) {
      Ptr<wire::CustomizationAsset> asset =
          layer->DecalId() >= 1 ? customizationManager->GetDecalAsset(layer->DecalId()) : nullptr;
      if (!asset) continue;  // a decal the car does not offer stays, unlisted
      // A decal without a name still adds an empty entry, so that names and listed decals stay
      // paired by position.
      names.push_back(decalLibrary->GetDecalAssetName(asset.get()).value_or(""));
      auto item = New<ViewDataDecal>();
      item->DecalLayer = layer;
      item->DecalInfo = asset;
      CurrentSideDecals.push_back(std::move(item));
    }
  // Counts every layer of the view, the unlisted ones too: with 9 layers of which 2 are unlisted,
  // the list has 7 items and no plus.
  PlusAddedToList = (layers ? layers->Count() : 0) < kMaxLayersPerView;
  if (PlusAddedToList) CurrentSideDecals.push_back(New<ViewDataDecal>());
  OnIconsLoaded(decalLibrary->GetIcons(names));
}

// Looks for the very same layer object, not for one with equal values. The choice goes through
// `SetSelectedIndex`, so it is refused during editing.
void VMDecalsEditorContext::SelectDecalByLayer(const Ptr<wire::DecalLayer>& layer) {
  for (size_t i = 0; i < CurrentSideDecals.size(); ++i)
    if (!CurrentSideDecals[i]->IsPlus() && CurrentSideDecals[i]->DecalLayer == layer) {
      SetSelectedIndex(static_cast<int>(i));
      return;
    }
}

void VMDecalsEditorContext::OnIconsLoaded(const std::vector<Ptr<Texture2D>>& icons) {
  size_t next = 0;
  for (const Ptr<ViewDataDecal>& item : CurrentSideDecals) {
    // The plus takes no icon and must not advance `next`, or later decals would get their
    // neighbour's icon. If the icons run out, the remaining items stay without texture and library
    // decal.
    if (item->IsPlus()) continue;
    if (next >= icons.size()) break;
    item->DecalTexture = icons[next++];
    item->Decal = decalLibrary->GetDecal(item->DecalInfo.get());
  }
}

// --- DecalEditInputWrapper ---

void DecalEditInputWrapper::TakeReference() {
  // With fewer than two fingers there is no pinch to measure. Bringing `previousPosition` up to
  // the finger makes a frame without movement a drag of zero length.
  if (finger1Id < 0 || finger2Id < 0) {
    if (finger1Id >= 0) previousPosition = finger1Position;
    referenceAngle_ = referenceDistance_ = 0;
    return;
  }
  // Direction and length of the line from the first finger to the second, which the pinch and
  // twist are measured against.
  const glm::vec2 d = glm::vec2(finger2Position - finger1Position);
  referenceAngle_ = std::atan2(d.y, d.x);
  referenceDistance_ = std::sqrt(d.x * d.x + d.y * d.y);
}

void DecalEditInputWrapper::CheckTouchInput(const std::vector<TouchPoint>& touches) {
  // Taken before this frame's touches are read, so it holds the last frame's positions. Scale and
  // turn are therefore steps of one frame, which `PlacingStep` adds up.
  TakeReference();
  for (const TouchPoint& t : touches) {
    const glm::vec3 at(t.position, 0);
    switch (t.phase) {
      case Phase::Moved:
      case Phase::Stationary:
        // Only the two tracked ids count; a third finger changes nothing.
        if (t.fingerId == finger1Id) {
          previousPosition = finger1Position;
          finger1Position = at;
        } else if (t.fingerId == finger2Id) {
          finger2Position = at;
        }
        break;
      case Phase::Began:
        if (finger1Id < 0) {
          finger1Id = t.fingerId;
          // Both positions start at the touch, so the first frame of a drag moves nothing.
          finger1Position = previousPosition = at;
        } else if (finger2Id < 0) {
          finger2Id = t.fingerId;
          finger2Position = at;
          // The pinch starts from where the second finger lands, as there was no line to measure
          // before it.
          TakeReference();
        }
        break;
      case Phase::Ended:
      case Phase::Canceled:
        if (t.fingerId == finger1Id && finger2Id < 0) {
          finger1Id = -1;
        } else if (t.fingerId == finger1Id) {
          // The second finger takes over the drag where it is, without a jump.
          finger1Id = finger2Id;
          finger1Position = previousPosition = finger2Position;
          finger2Id = -1;
        } else if (t.fingerId == finger2Id) {
          finger2Id = -1;
          // The remaining finger drags on from where it is now.
          previousPosition = finger1Position;
        }
        break;
    }
  }
  move = false;
  scale = 1;
  rotate = 0;
  // Two fingers only scale and turn, and one finger only moves. For example, a distance growing
  // from 200 to 220 gives a scale of 1.1.
  if (finger1Id >= 0 && finger2Id >= 0) {
    const glm::vec2 d = glm::vec2(finger2Position - finger1Position);
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // Fingers at one point have no distance to divide by; the factor then stays 1.
    if (referenceDistance_ > 0) scale = distance / referenceDistance_;
    // Radians to degrees: a twist of 0.1 radians turns by about 5.73 degrees.
    rotate = (std::atan2(d.y, d.x) - referenceAngle_) * 57.29578f;
  } else if (finger1Id >= 0) {
    move = true;
  }
}

void DecalEditInputWrapper::CheckMouseInput(bool leftHeld, bool leftDown, bool rightHeld,
                                            glm::vec2 position, glm::vec2 delta, float wheel) {
  move = false;
  scale = 1;
  rotate = 0;
  const glm::vec3 at(position, 0);
  if (leftDown) finger1Position = previousPosition = at;
  // The frame of the press only sets the start. Moving in it would make the decal jump from the
  // end of the last drag.
  if (leftHeld && !leftDown) {
    previousPosition = finger1Position;
    finger1Position = at;
    move = previousPosition != finger1Position;
  }
  // Half a degree for each unit the mouse moves sideways: 20 units turn by 10 degrees.
  if (rightHeld) rotate = delta.x * 0.5f;
  // The exponential makes equal steps up and down cancel out: a wheel of 1 gives about 1.105 and
  // -1 about 0.905, whose product is 1.
  if (wheel != 0) scale = std::exp(wheel * 0.1f);
}

// Runs after the mouse has been read and builds on its results. The stick pushes `finger1Position`
// along like a virtual pointer, so `PlacingStep` treats it as an ordinary drag.
void DecalEditInputWrapper::CheckGamepadInput(glm::vec2 drag, glm::vec2 drag2, float deltaTime) {
  previousPosition = finger1Position;
  if (drag2.x * drag2.x + drag2.y * drag2.y >= 9.99999944e-11f) {
    move = true;
    // The stick is not a drag on a control, so a mark left by an earlier press must not block it.
    dragOverUi = false;
    // At full deflection the pointer moves 500 units a second, or 10 in a frame of 0.02 seconds.
    finger1Position += glm::vec3(drag2 * 500.0f * deltaTime, 0);
  }
  // No stick: a factor of 0 lies below the editor's limit and scales nothing.
  if (drag.y != 0)
    scale = std::exp(drag.y * 0.01f);
  else if (scale == 1)
    scale = 0;
  // A deflected stick replaces the mouse's turn; a centred one leaves it in place.
  if (drag.x != 0) rotate = drag.x;
}

namespace {

// How long a tap of a move key counts as held, in seconds: a fixed time, so that every tap
// moves the decal as far on the screen whichever way it goes and however long the frame was.
constexpr float kTapSeconds = 0.05f;

// +1 or -1 when a key of the axis went down in this frame (and maybe up again), else 0.
float PressedDirection(const Input& input, std::string_view axisName) {
  const AxisBinding* axis = input.Bindings().Find(axisName);
  if (!axis) return 0;
  auto pressed = [&input](const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&input](Key k) { return input.GetKeyDown(k); });
  };
  // Opposite keys pressed in the same frame cancel to 0.
  return (pressed(axis->positive) ? 1.f : 0.f) - (pressed(axis->negative) ? 1.f : 0.f);
}

}  // namespace

void DecalEditInputWrapper::Update() {
  Input* input = Input::Current();
  if (!input) return;
  const std::vector<Touch>& touches = input->Touches();
  auto overUi = [](glm::vec2 position) {
    UiEventSystem* events = UiEventSystem::Current();
    UIManager* ui = DependencyInjector::Resolve<UIManager>().get();
    UiCanvas* canvas = ui ? ui->Canvas() : nullptr;
    if (!events || !canvas) return false;
    const float height = static_cast<float>(canvas->ScreenPixels().y);
    // The pointer's y is turned over for the hit test: on a canvas 1080 high, 1000 becomes 80.
    return events->Hit({position.x, height - position.y}) != nullptr;
  };
  // Decided only when a drag begins and kept until the next one. A drag that starts on the car
  // goes on when it slides over a control, and one that starts on a control never moves the decal.
  if (!touches.empty() && touches.front().phase == TouchPhase::Began)
    dragOverUi = overUi(touches.front().position);
  else if (touches.empty() && input->GetMouseButtonDown(0))
    dragOverUi = overUi(input->MousePosition());
  if (!touches.empty()) {
    std::vector<TouchPoint> points;
    // The cast goes by number, so `TouchPhase` and `Phase` must list their phases in the same
    // order.
    for (const Touch& t : touches)
      points.push_back({t.fingerId, t.position, static_cast<Phase>(static_cast<int>(t.phase))});
    CheckTouchInput(points);
  } else if (input->MousePresent()) {
    CheckMouseInput(input->GetMouseButton(0), input->GetMouseButtonDown(0),
                    input->GetMouseButton(1), input->MousePosition(), input->MouseDelta(),
                    input->MouseScrollDelta().y);
  }
  // The pad is left out during a drag by finger or left button, because `CheckGamepadInput`
  // overwrites `previousPosition` and would swallow that drag's step.
  if (useGamepad && !input->GetMouseButton(0) && touches.empty()) {
    glm::vec2 drag2 = GamepadInput::GetDrag2();
    float deltaTime = static_cast<float>(Time::deltaTime());
    // The frame a move key goes down moves the decal one fixed step, whether it is let go
    // within that frame or held on: a tap goes as far each way, on a slow frame too. Held on,
    // it then moves with the frame time.
    const glm::vec2 pressed{PressedDirection(*input, "DragHorizontal2"),
                            PressedDirection(*input, "DragVertical2")};
    // A tap thus moves the pointer 500 * 0.05 = 25 units along its axis.
    if (pressed != glm::vec2(0)) {
      drag2 = pressed;
      deltaTime = kTapSeconds;
    }
    CheckGamepadInput(GamepadInput::GetDrag(), drag2, deltaTime);
  }
}

// The positions are filled in even when the result is false. A drag begun on a control blocks
// moving only; scale and turn are still reported.
bool DecalEditInputWrapper::Move(glm::vec3& previous, glm::vec3& current) const {
  previous = previousPosition;
  current = finger1Position;
  return move && !dragOverUi;
}

// --- CurrentDecalEditor ---

void CurrentDecalEditor::Awake() {
  DependencyInjector::InjectObject(*this);
}

void CurrentDecalEditor::OnEnable() {
  // Each enabling starts the states afresh. `Bind` does not reset them, but may come before or
  // after this, as `Update` waits for a context.
  decalEditState_ = DecalEditState::Initial;
}

void CurrentDecalEditor::OnDisable() {
  Unbind();
}

// A null context leaves an earlier binding in place. The new wrapper forgets old fingers and takes
// `useGamepad` as it is now, so a later change of that field needs another `Bind`.
void CurrentDecalEditor::Bind(const Ptr<VMDecalsEditorContext>& context) {
  if (!context) {
    Log::Warning("CurrentDecalEditor:Bind - context is null");
    return;
  }
  context_ = context;
  inputWrapper_ = New<DecalEditInputWrapper>(useGamepad);
}

void CurrentDecalEditor::Unbind() {
  context_ = nullptr;
  inputWrapper_ = nullptr;
}

DecalView CurrentDecalEditor::CurrentSide() const {
  if (!context_) {
    Log::Warning("CurrentDecalEditor:CurrentSide getter. propertyCurrentSelectedSide is null");
    return DecalView::LEFT;
  }
  DecalView side = DecalView::LEFT;
  wire::EnumFromName(context_->CurrentSelectedCarSide, side);
  return side;
}

// The top view has no counterpart and maps to itself, which is why `Mirror` turns it away first.
DecalView CurrentDecalEditor::AnotherSide(DecalView side) {
  switch (side) {
    case DecalView::LEFT:
      return DecalView::RIGHT;
    case DecalView::RIGHT:
      return DecalView::LEFT;
    default:
      return DecalView::TOP;
  }
}

// Null when unbound, when nothing is selected or when the item has no layer. A non-null result
// also proves that the context and its selected decal exist, and callers rely on that.
wire::DecalLayer* CurrentDecalEditor::Layer() const {
  return context_ && context_->CurrentSelectedDecal
             ? context_->CurrentSelectedDecal->DecalLayer.get()
             : nullptr;
}

void CurrentDecalEditor::Redraw(bool all) {
  // Without a session there is no car being dressed.
  if (!customizationManager->IsActive()) return;
  if (all) {
    customizationManager->ApplyAllDecals();
    return;
  }
  if (context_ && context_->CurrentSelectedDecal && context_->CurrentSelectedDecal->DecalLayer)
    customizationManager->ApplyDecalLayer(CurrentSide(),
                                          context_->CurrentSelectedDecal->DecalLayer);
}

void CurrentDecalEditor::Update() {
  // Counts down even while unbound, so the wait in `OnEditDecal` runs out regardless of the state.
  if (clipLength_ >= 0) clipLength_ -= static_cast<float>(Time::deltaTime());
  if (!context_) return;
  switch (decalEditState_) {
    case DecalEditState::Initial:
      StartRoutine(StartEditing());
      break;
    case DecalEditState::BeginPlacing:
      // Stays in this state until a layer is selected.
      if (Layer()) {
        // The cache must be ready before `Redraw(false)`, which draws only the edited layer over
        // it.
        if (customizationManager->IsActive())
          customizationManager->CacheDecalLayers(CurrentSide(),
                                                 context_->CurrentSelectedDecal->DecalLayer);
        decalEditState_ = DecalEditState::DoPlacing;
        context_->DecalChangedInEditing = true;
        Redraw(false);
        // The working scale keeps the fractions that the layer's whole thousandths would lose: 500
        // becomes 0.5 here.
        scaleFloat_ = MathfUtils::FromServerValue(Layer()->Scale());
      }
      break;
    case DecalEditState::DoPlacing:
      if (Layer() && inputWrapper_) {
        inputWrapper_->Update();
        PlacingStep();
        ToolKeys();
      }
      break;
    case DecalEditState::EndPlacing:
      // Set before the event below goes out, so that a state set by one of its handlers is not
      // overwritten.
      decalEditState_ = DecalEditState::Idle;
      Redraw(true);
      context_->SetDecalEditingMode(false);
      customizationManager->RefreshDecalsActions();
      break;
    case DecalEditState::Idle:
      break;
  }
}

void CurrentDecalEditor::ToolKeys() {
  // The tools' own keys, so that a keys player keeps the focus on Done while the arrows edit.
  Input* input = Input::Current();
  if (!input || (uiManager && !uiManager->IsInputEnabled())) return;
  if (input->GetKeyDown(Key::F)) Flip();
  if (input->GetKeyDown(Key::M)) Mirror();
  if (input->GetKeyDown(Key::Delete)) DeleteDecal();
}

Routine CurrentDecalEditor::StartEditing() {
  const DecalEditState remembered = decalEditState_;
  // Keeps `Update` from starting this routine again during the wait.
  decalEditState_ = DecalEditState::Idle;
  co_await NextFrame{};
  decalEditState_ = remembered;
  customizationManager->ApplyAllDecals();
  // The editor may have been unbound during the wait.
  if (context_) context_->DecalChangedInEditing = false;
  decalEditState_ = DecalEditState::BeginPlacing;
}

void CurrentDecalEditor::PlacingStep() {
  wire::DecalLayer* layer = Layer();
  DecalEditInputWrapper* input = inputWrapper_.get();
  if (!layer || !input) return;
  bool changed = false;
  // In thousandths of a degree, so a turn of 2.5 adds 2500. The angle is neither clamped nor
  // wrapped here.
  if (const int r = MathfUtils::ToServerValue(input->Rotate()); r != 0) {
    layer->SetAngle(layer->Angle() + r);
    changed = true;
  }
  if (input->Scale() >= 0.5f) {
    // Below the smallest size the unrounded scale shrinks on, so that a decal pinched down
    // past it must be pinched back out as far before it grows. It stops at the largest size,
    // which keeps the thousandths within their 32 bits.
    scaleFloat_ = std::min(scaleFloat_ * input->Scale(), MathfUtils::FromServerValue(kMaxScale));
    // Only the stored value is held at the minimum. A working scale of 0.012 halved is 0.006: the
    // layer gets 10, and the next doubling brings it to 12, not 20.
    const int v = std::clamp(MathfUtils::ToServerValue(scaleFloat_), kMinScale, kMaxScale);
    if (v != layer->Scale()) {
      layer->SetScale(v);
      changed = true;
    }
  }
  glm::vec3 previous, current;
  if (input->Move(previous, current)) {
    auto* env = environmentManager->GetGarageEnvironment<CustomizationEnvironment>();
    Camera* camera = env ? env->mainCamera.get() : nullptr;
    // Without a camera the drag is skipped, but turn and scale still apply.
    if (camera) {
      const ProjectionPlane plane = customizationManager->GetProjectionPlane(CurrentSide());
      glm::vec3 o0, d0, o1, d1;
      ShownPointToRay(*camera, glm::vec2(previous), &o0, &d0);
      ShownPointToRay(*camera, glm::vec2(current), &o1, &d1);
      // The layer moves by the difference of the two hits, not to the hit itself, so the decal
      // keeps its distance from the finger. Hits at 0.40 and 0.45 move an x of 300 to 350.
      const glm::vec2 p0 = plane.IntersectRay(o0, d0);
      const glm::vec2 p1 = plane.IntersectRay(o1, d1);
      // A ray that misses the plane can give values that are not finite, and these have no valid
      // whole number to convert to. The step is then dropped.
      if (std::isfinite(p0.x) && std::isfinite(p0.y) && std::isfinite(p1.x) &&
          std::isfinite(p1.y)) {
        const int x =
            std::clamp(layer->X() + MathfUtils::ToServerValue(p1.x - p0.x), kPlaneMin, kPlaneMax);
        const int y =
            std::clamp(layer->Y() + MathfUtils::ToServerValue(p1.y - p0.y), kPlaneMin, kPlaneMax);
        // Pushing on against an edge changes nothing and so causes neither sound nor redraw.
        if (x != layer->X() || y != layer->Y()) {
          layer->SetX(x);
          layer->SetY(y);
          changed = true;
        }
      }
    }
  }
  if (!changed) return;
  OnEditDecal();
  context_->DecalChangedInEditing = true;
  // A mirrored layer lies on the other side, which drawing the selected layer alone does not
  // cover.
  Redraw(context_->CurrentSelectedDecal->DecalLayerMirrored != nullptr);
}

void CurrentDecalEditor::OnColorChanged(const glm::vec4& color) {
  wire::DecalLayer* layer = Layer();
  if (!layer) return;
  layer->SetColor(BaseTypesExtensions::ColorToInt(color));
  Redraw(false);
  context_->DecalChangedInEditing = true;
}

// Only asks; the reset itself runs when the player confirms. `DoResetColor` looks the layer up
// again, since it may be gone by then.
void CurrentDecalEditor::ResetColor() {
  if (!Layer()) return;
  Alert* alert = uiManager->GetAlert();
  if (!alert) return;
  alert->Confirm("labelCustomizationWarning", "buttonLabelYes",
                 {{this, [this] { DoResetColor(); }}}, "buttonLabelNo", {});
}

void CurrentDecalEditor::DoResetColor() {
  wire::DecalLayer* layer = Layer();
  if (!layer) return;
  // The reset goes back to the colour in the snapshot, not simply to white. A layer whose snapshot
  // had no colour, or that has no snapshot, ends up without one.
  const Ptr<wire::DecalLayer>& clone = context_->CurrentSelectedDecal->DecalLayerClone;
  if (layer->HasColor()) {
    if (clone && clone->HasColor()) {
      layer->SetColor(clone->Color());
    } else {
      layer->SetColor(BaseTypesExtensions::ColorToInt(glm::vec4(1)));
      layer->UnsetField("color");
    }
    context_->DecalChangedInEditing = true;
  } else if (clone && clone->HasColor()) {
    layer->SetColor(clone->Color());
  }
  Redraw(false);
  // Listeners get white for a layer without a colour.
  OnResetColor.Fire(layer->HasColor() ? BaseTypesExtensions::IntToColor(layer->Color())
                                      : glm::vec4(1));
}

void CurrentDecalEditor::DeleteDecal() {
  if (!Layer()) return;
  ViewDataDecal& decal = *context_->CurrentSelectedDecal;
  customizationManager->RemoveDecal(CurrentSide(), decal.DecalLayer);
  if (decal.DecalLayerMirrored)
    customizationManager->RemoveDecal(AnotherSide(CurrentSide()), decal.DecalLayerMirrored);
  decal.DecalLayerMirrored = nullptr;
  // The state only asks for the end: the next `Update` redraws everything, which takes the removed
  // decal off the car, and leaves editing mode.
  decalEditState_ = DecalEditState::EndPlacing;
}

void CurrentDecalEditor::DoneEditDecal() {
  if (!Layer()) return;
  decalEditState_ = DecalEditState::EndPlacing;
}

void CurrentDecalEditor::Flip() {
  wire::DecalLayer* layer = Layer();
  if (!layer) return;
  layer->SetFlipped(!layer->Flipped());
  ViewDataDecal& decal = *context_->CurrentSelectedDecal;
  if (decal.DecalLayerMirrored) {
    // Both are toggled, so the pair stays opposite: false and true become true and false.
    decal.DecalLayerMirrored->SetFlipped(!decal.DecalLayerMirrored->Flipped());
    Redraw(true);
  } else {
    Redraw(false);
  }
  context_->DecalChangedInEditing = true;
}

void CurrentDecalEditor::Mirror() {
  if (CurrentSide() == DecalView::TOP || !Layer() || !context_->CurrentSelectedDecal->DecalInfo)
    return;
  ViewDataDecal& decal = *context_->CurrentSelectedDecal;
  const DecalView other = AnotherSide(CurrentSide());
  // A second call reuses the mirror already made and copies the layer's present values into it,
  // instead of adding another.
  if (!decal.DecalLayerMirrored)
    decal.DecalLayerMirrored = customizationManager->AddDecal(other, *decal.DecalInfo);
  wire::DecalLayer* mirror = decal.DecalLayerMirrored.get();
  // Adding the decal can fail, and the edited layer is then left as it is.
  if (!mirror) return;
  const wire::DecalLayer& layer = *decal.DecalLayer;
  mirror->UnsetField("id");
  // Reflects x about the middle of the plane: 300 becomes 1 - 0.3 = 0.7, stored as 700. The height
  // stays, while the angle changes sign and the flip is reversed.
  mirror->SetX(MathfUtils::ToServerValue(1 - MathfUtils::FromServerValue(layer.X())));
  mirror->SetY(layer.Y());
  mirror->SetScale(layer.Scale());
  mirror->SetAngle(-layer.Angle());
  mirror->SetFlipped(!layer.Flipped());
  if (layer.HasColor())
    mirror->SetColor(layer.Color());
  else
    mirror->UnsetField("color");
  Redraw(true);
  StartRoutine(ShowMirror(context_->CurrentSelectedCarSide));
}

// `side` is taken by value because the routine outlives the call, and the field it comes from is
// changed by `SetSide` right away.
Routine CurrentDecalEditor::ShowMirror(std::string side) {
  const std::string shown = side == "LEFT" ? "RIGHT" : "LEFT";
  if (context_) context_->SetSide(shown);
  co_await Seconds{2};
  // Returns only if the mirrored side is still shown, so a side chosen during the two seconds
  // stays.
  if (context_ && context_->CurrentSelectedCarSide == shown) context_->SetSide(side);
}

void CurrentDecalEditor::OnEditDecal() {
  // Loaded at the first edit and kept for later ones.
  if (!audioClip && !sound.empty()) audioClip = Resources::Load<AudioClip>("Sounds/" + sound);
  // One sound at a time: after a clip of 0.3 seconds starts, further edits stay silent until
  // `Update` has counted that time down.
  if (!audioClip || clipLength_ > 0) return;
  AudioTools::PlaySound(audioClip, volume, pitch);
  clipLength_ = audioClip->Length();
}
