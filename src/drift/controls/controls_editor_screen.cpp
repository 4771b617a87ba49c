/*
 * Lets the player drag, resize and swap the controls of the drift layout. The screen validates the
 * layout, then spawns an editor for each visible setup. Pointer events on an editor or its edge
 * handles change a working rectangle, which is drawn at once and written to the shared setup when
 * the gesture ends. Along the way the editor fires OnRectUpdated, and the screen answers by
 * recolouring overlaps across the editors. A toggle goes through the control manager and then
 * respawns the editors, because they hold copies of the stored rectangles.
 */
#include "drift/controls/controls_editor_screen.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftControlSetup.h"
#include "wire/DriftControlsConfig.h"
#include "wire/Rect2I.h"
#include "wire/Vector2I.h"

#include <algorithm>
#include <cmath>

#include "core/audio/audio_tools.h"
#include "drift/controls/drift_control_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/input.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/screens/alert.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"

REFLECT(ControlEditor, UiEventHandler, FIELD(background), FIELD(frame), OPTIONAL(image),
        FIELD(nameTxt), FIELD(minSize), FIELD(dragSound), FIELD(dropSound), FIELD(pitch),
        FIELD(volume));
REFLECT(ControlEditor::EdgeControl, UiEventHandler, FIELD(GrowDirection), FIELD(MoveDirection));
REFLECT(ControlsEditorScreen, ScreenController, FIELD(editorTemplate), FIELD(resetButton),
        FIELD(draggableArea), FIELD(arrowsToggle), FIELD(wheelToggle), FIELD(steeringSliderToggle),
        FIELD(gyroscopeToggle), FIELD(pedalToggle), FIELD(accelerationSliderToggle),
        FIELD(autoAccelerationToggle), FIELD(onBadPlacementExit), METHOD(ResetToDefault),
        METHOD(Back));

using K = wire::DriftHudControl;

namespace {

constexpr const char* kNormalFill = "ink@0.55";
constexpr const char* kIntersectFill = "#D42A3A@0.55";
constexpr uint32_t kFrameSelected = 0xD4FF2AFF;
constexpr uint32_t kFrameIntersected = 0xFF5060FF;

// A missing vector reads as zero, so a setup without a position or size still gives usable
// numbers.
glm::vec2 VecOf(const Ptr<wire::Vector2I>& v) {
  return v ? glm::vec2(v->X(), v->Y()) : glm::vec2(0);
}

Ptr<wire::Vector2I> Vec(int x, int y) {
  auto v = New<wire::Vector2I>();
  v->SetX(x);
  v->SetY(y);
  return v;
}

}  // namespace

// ---- ControlEditor ----

void ControlEditor::Init(const Ptr<wire::DriftControlSetup>& setup, UiRect* draggableArea) {
  // This is the setup object from the layout itself, so the rectangle written at the end of a
  // gesture is what the placement check reads.
  setup_ = setup;
  area_ = draggableArea;
  if (!setup_) return;
  const std::string kind(wire::EnumName(setup_->Control()));
  if (UiPicture* i = image.get())
    if (Ptr<UiSprite> icon = spriteManager->GetDriftControlIcon(setup_->Control()))
      icon->ApplyTo(i);
  nameTxt->SetText(Localize(kind));
  // The working copies start equal to the stored rectangle and then run ahead of it during a
  // gesture, until WriteControlRect stores them.
  pos_ = StoredAnchoredPosition();
  size_ = StoredSize();
  Apply();
  Colour();
}

K ControlEditor::Control() const {
  return setup_ ? setup_->Control() : K::NONE;
}

// Gives the last committed position, not the one on screen. It stays fixed during a drag, which
// makes it the base for the pointer's total travel.
glm::vec2 ControlEditor::StoredAnchoredPosition() const {
  return setup_ && setup_->Rect() ? VecOf(setup_->Rect()->Position()) : glm::vec2(0);
}

glm::vec2 ControlEditor::StoredSize() const {
  return setup_ && setup_->Rect() ? VecOf(setup_->Rect()->Size()) : glm::vec2(0);
}

// The fallback is the same 1920 by 1080 that WriteControlRect uses when there is no initialised UI
// manager.
glm::vec2 ControlEditor::AreaSize() const {
  const UiRect* a = area_.get();
  return a ? a->WorldRect().Size() : glm::vec2(1920, 1080);
}

// Total travel since the press, not since the last event, so callers must add it to a stored
// value. Added to pos_ or size_ it would pile up with every drag event.
glm::vec2 ControlEditor::Delta(const UiPointer& pointer) const {
  const UiRect* r = GameObject()->GetComponent<UiRect>();
  const UiCanvas* canvas = r ? r->Canvas() : nullptr;
  // Dividing by the canvas scale turns pixels into canvas units: at scale 0.5, a travel of 100
  // pixels is 200 units. A missing canvas or a scale of zero counts as 1, which avoids a division
  // by zero.
  const float scale = canvas && canvas->Scale() > 0 ? canvas->Scale() : 1.0f;
  const glm::vec2 d = (pointer.position - pointer.press_position) / scale;
  // Screen pixels run down; the layout's rectangles run up.
  return {d.x, -d.y};
}

void ControlEditor::Apply() {
  if (UiRect* r = GameObject()->GetComponent<UiRect>()) {
    // The layout's y runs up and the rectangle's runs down, so a control at (80, 380) is placed at
    // (80, -380).
    r->SetPos({pos_.x, -pos_.y});
    r->SetSize(size_);
  }
}

bool ControlEditor::Handles(UiEventKind kind) const {
  return kind == UiEventKind::PointerDown || kind == UiEventKind::PointerUp ||
         kind == UiEventKind::BeginDrag || kind == UiEventKind::Drag ||
         kind == UiEventKind::EndDrag;
}

void ControlEditor::OnEvent(UiEventKind kind, UiPointer& pointer) {
  switch (kind) {
    case UiEventKind::PointerDown:
      Select(true);
      break;
    case UiEventKind::PointerUp:
      Select(false);
      break;
    case UiEventKind::Drag:
      Move(pointer);
      OnRectUpdated.Fire();
      Play(dragSound);
      break;
    case UiEventKind::EndDrag:
      // The move has to come before the write. Once the rectangle is stored, Move would add the
      // same travel again on top of the new position.
      Move(pointer);
      WriteControlRect();
      OnRectUpdated.Fire();
      Play(dropSound);
      break;
    default:
      break;
  }
}

void ControlEditor::Select(bool selected) {
  selected_ = selected;
  Colour();
  OnRectUpdated.Fire();
}

void ControlEditor::Move(const UiPointer& pointer) {
  // Kept inside the area.
  const glm::vec2 area = AreaSize();
  const glm::vec2 p = StoredAnchoredPosition() + Delta(pointer);
  // With an area 1920 wide and a control 290 wide, x stays within 0 to 1630. The inner max keeps
  // the upper bound at zero or more when the control is larger than the area, since std::clamp
  // needs its bounds in order.
  pos_ = {std::clamp(p.x, 0.0f, std::max(0.0f, area.x - size_.x)),
          std::clamp(p.y, 0.0f, std::max(0.0f, area.y - size_.y))};
  Apply();
}

// Works from the stored rectangle on every event. The grow factor turns travel into a size change,
// and the move factor says how much of that change shifts the lower-left corner. A right edge uses
// grow 1 and move 0; a left edge uses -1 for both, so the right side stays put.
void ControlEditor::Resize(const UiPointer& pointer, glm::vec2 grow, glm::vec2 move) {
  const glm::vec2 area = AreaSize();
  const glm::vec2 stored = StoredSize();
  const glm::vec2 d = Delta(pointer);
  // A width of 290 dragged 250 inwards would be 40 and is held at a minimum of 100. The max keeps
  // the clamp's bounds in order when the area is smaller than the minimum size.
  const glm::vec2 size{std::clamp(stored.x + d.x * grow.x, minSize.x, std::max(minSize.x, area.x)),
                       std::clamp(stored.y + d.y * grow.y, minSize.y, std::max(minSize.y, area.y))};
  // Uses the clamped size, not the raw travel, so the control stops moving once it has reached its
  // minimum size.
  glm::vec2 pos = StoredAnchoredPosition() + (size - stored) * move;
  glm::vec2 s = size;
  // What sticks out of the area comes off the side being dragged.
  glm::vec2 over{0};
  // Overshoot is kept as a negative amount for both the low and the high sides, so adding it to
  // the size shrinks the control.
  if (pos.x < 0 || pos.y < 0) over = glm::min(pos, glm::vec2(0));
  const glm::vec2 top = pos + s;
  if (top.x > area.x || top.y > area.y) over += glm::min(area - top, glm::vec2(0));
  if (over.x * over.x + over.y * over.y >= 1e-10f) {
    // Take a left edge with x 20 and width 290, dragged 50 to the left. The width becomes 340 and
    // x becomes -30, so the overshoot is -30. The width drops to 310 and x returns to 0, with the
    // right side still at 310.
    s += over;
    pos += over * move;
  }
  pos_ = pos;
  size_ = s;
  Apply();
}

void ControlEditor::OnHandle(UiEventKind kind, const UiPointer& pointer, glm::vec2 grow,
                             glm::vec2 move) {
  switch (kind) {
    case UiEventKind::PointerDown:
      Select(true);
      break;
    case UiEventKind::Drag:
      Resize(pointer, grow, move);
      OnRectUpdated.Fire();
      Play(dragSound);
      break;
    case UiEventKind::PointerUp:
      // Set directly instead of through Select, so the screen is told once, after the final
      // rectangle is in place.
      selected_ = false;
      // A handle commits on release and ignores EndDrag. Committing on both would apply the same
      // travel twice, because the first commit changes the stored base. A press without a drag
      // also passes through here and plays the drop sound.
      Resize(pointer, grow, move);
      WriteControlRect();
      Colour();
      OnRectUpdated.Fire();
      Play(dropSound);
      break;
    default:
      break;
  }
}

void ControlEditor::Play(const std::string& sound) const {
  if (!sound.empty())
    AudioTools::PlaySound(Resources::Load<AudioClip>("Sounds/" + sound), volume, pitch);
}

// Clamps both corners against the canvas, measured the same way as in the manager's placement
// check. The working rectangle is left as it is, so the editor may be drawn up to the area's edge
// while the stored one keeps its margin.
void ControlEditor::WriteControlRect() {
  if (!setup_) return;
  UIManager* ui = uiManager.get();
  const glm::vec2 canvas = ui && ui->IsInitialized() ? ui->CanvasSize() : glm::vec2(1920, 1080);
  // At least one unit inside the canvas.
  auto clamp = [&](glm::vec2 p) {
    return glm::vec2(std::clamp(p.x, 1.0f, canvas.x - 1), std::clamp(p.y, 1.0f, canvas.y - 1));
  };
  const glm::vec2 low = clamp(pos_);
  const glm::vec2 high = clamp(pos_ + size_);
  auto rect = New<wire::Rect2I>();
  rect->SetPosition(Vec(static_cast<int>(low.x), static_cast<int>(low.y)));
  // The size is taken from the clamped corners, so trimming one corner doesn't push the other out.
  // A control at x 0 and 290 wide has corners 1 and 290, and is stored at 1 with width 289.
  // Fractions are dropped.
  rect->SetSize(Vec(static_cast<int>(high.x - low.x), static_cast<int>(high.y - low.y)));
  setup_->SetRect(rect);
}

// Closed rectangles, as in the manager's placement check: one ending at x 370 overlaps one
// starting at 370. This compares the working rectangles, so the colours follow a drag before
// anything is stored.
bool ControlEditor::Overlaps(const ControlEditor& o) const {
  const glm::vec2 a0 = pos_, a1 = pos_ + size_, b0 = o.pos_, b1 = o.pos_ + o.size_;
  return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
}

void ControlEditor::MarkIntersected() {
  intersected_ = true;
  Colour();
}

void ControlEditor::MarkNotIntersected() {
  intersected_ = false;
  Colour();
}

// Selection and overlap are independent flags, and both feed the frame's colour. This must not
// fire OnRectUpdated: the screen's handler ends up here through the Mark methods and would call
// itself without end.
void ControlEditor::Colour() {
  background->SetFill(intersected_ ? kIntersectFill : kNormalFill);
  if (UiPlate* f = frame.get()) {
    f->border_color =
        selected_ ? UiColor(intersected_ ? kFrameIntersected : kFrameSelected) : UiColor(0);
    // The border colour is a plain field, so the mesh has to be marked for the new value to be
    // drawn.
    if (UiRect* r = f->GameObject()->GetComponent<UiRect>()) r->MarkMeshDirty();
  }
}

// ---- ControlEditor::EdgeControl ----

bool ControlEditor::EdgeControl::Handles(UiEventKind kind) const {
  return kind == UiEventKind::PointerDown || kind == UiEventKind::PointerUp ||
         kind == UiEventKind::BeginDrag || kind == UiEventKind::Drag ||
         kind == UiEventKind::EndDrag;
}

void ControlEditor::EdgeControl::OnEvent(UiEventKind kind, UiPointer& pointer) {
  // The search starts at the parent because the editor sits above its handles. A handle outside
  // any editor ignores its events.
  SceneObject* parent = GameObject()->Parent();
  if (ControlEditor* e = parent ? parent->GetComponentInParent<ControlEditor>() : nullptr)
    e->OnHandle(kind, pointer, GrowDirection, MoveDirection);
}

// ---- ControlsEditorScreen ----

std::vector<ControlsEditorScreen::Choice> ControlsEditorScreen::Choices() const {
  // The left arrow stands for the pair: the manager adds both arrows when asked for it, and its
  // presence switches the arrows toggle on.
  return {{arrowsToggle, K::LEFT_ARROW, true},
          {wheelToggle, K::WHEEL, true},
          {steeringSliderToggle, K::STEERING_SLIDER, true},
          {gyroscopeToggle, K::GYROSCOPE, true},
          {pedalToggle, K::ACCELERATION_PEDAL, false},
          {accelerationSliderToggle, K::ACCELERATION_SLIDER, false},
          {autoAccelerationToggle, K::AUTO_ACCELERATION, false}};
}

void ControlsEditorScreen::OnStart() {
  // Runs before the editors spawn, so they are built from a complete layout. An invalid one is
  // replaced by the default scheme here.
  if (DriftControlManager* m = controlManager.get()) m->ValidateConfigSetup();
  // The earlier setting is saved once. Without the flag, a second start before a close would save
  // the false set below, and closing would leave multi-touch off.
  if (Input* input = Input::Current(); input && !multiTouchTaken_) {
    multiTouchBefore_ = input->MultiTouchEnabled();
    multiTouchTaken_ = true;
    input->SetMultiTouchEnabled(false);
  }
  editorTemplate->SetActive(false);
  for (const Choice& c : Choices()) {
    UiToggle* toggle = c.toggle.get();
    if (!toggle) continue;
    // The control and the group flag are captured by value, because the list of choices is gone by
    // the time the toggle fires.
    toggle->changed += {this, [this, control = c.control, steering = c.steering](bool on) {
                          // Switching a choice off does nothing: one of each group is always
                          // chosen.
                          if (!on) {
                            // The layout still contains the control, so this switches its toggle
                            // back on.
                            UpdateMenuToggles();
                            return;
                          }
                          if (DriftControlManager* m = controlManager.get()) {
                            if (steering)
                              m->SwapSteeringControl(control);
                            else
                              m->SwapAccelerationControl(control);
                          }
                          RespawnControls();
                          UpdateMenuToggles();
                        }};
  }
  UpdateMenuToggles();
  RespawnControls();
}

void ControlsEditorScreen::UpdateMenuToggles() {
  DriftControlManager* m = controlManager.get();
  if (!m) return;
  // Set silently, since a normal change would run the handler above and swap controls again.
  for (const Choice& c : Choices())
    if (UiToggle* t = c.toggle.get()) t->SetIsOnSilently(m->Contains(c.control));
}

void ControlsEditorScreen::RespawnControls() {
  for (const Ref<ControlEditor>& e : spawnedEditors_)
    if (ControlEditor* editor = e.get()) {
      // Deactivated before Destroy, so the old editor doesn't show or take touches beside its
      // replacement.
      editor->GameObject()->SetActive(false);
      Destroy(editor->GameObject());
    }
  spawnedEditors_.clear();
  DriftControlManager* m = controlManager.get();
  SceneObject* t = editorTemplate.get();
  Ptr<wire::DriftControlsConfig> config = m ? m->DriftControlsConfig() : nullptr;
  // The list is already empty here, so without a layout or a template the screen simply has no
  // editors.
  if (!config || !t || !t->Parent()) return;
  for (const Ptr<wire::DriftControlSetup>& setup : *config->Controls()) {
    if (!setup || ControlsExtension::IsHidden(setup->Control())) continue;
    Ptr<SceneObject> copy = Instantiate(*t, t->Parent());
    copy->SetName(std::string("Element-Control-") + wire::EnumName(setup->Control()).data());
    copy->SetActive(true);
    ControlEditor* editor = copy->GetComponent<ControlEditor>();
    if (!editor) continue;
    editor->Init(setup, draggableArea.get());
    // Assigned, not added, so the screen is this editor's one listener whatever the template
    // carried.
    editor->OnRectUpdated = {{this, &ControlsEditorScreen::UpdateControlIntersection}};
    spawnedEditors_.push_back(editor);
  }
  UpdateControlIntersection();
}

void ControlsEditorScreen::UpdateControlIntersection() {
  // Clears every mark before testing the pairs. Clearing inside the pair loop could wipe a mark
  // set by an earlier pair.
  for (const Ref<ControlEditor>& e : spawnedEditors_)
    if (ControlEditor* editor = e.get()) editor->MarkNotIntersected();
  for (size_t i = 0; i < spawnedEditors_.size(); ++i)
    for (size_t j = i + 1; j < spawnedEditors_.size(); ++j) {
      ControlEditor* a = spawnedEditors_[i].get();
      ControlEditor* b = spawnedEditors_[j].get();
      if (a && b && a->Overlaps(*b)) {
        a->MarkIntersected();
        b->MarkIntersected();
      }
    }
}

// Null for a kind that is not in the layout, and for hidden kinds, which get no editor.
ControlEditor* ControlsEditorScreen::EditorOf(K kind) const {
  for (const Ref<ControlEditor>& e : spawnedEditors_)
    if (ControlEditor* editor = e.get(); editor && editor->Control() == kind) return editor;
  return nullptr;
}

void ControlsEditorScreen::ResetToDefault() {
  // Restores default rectangles but keeps the chosen kinds of control. The respawn is needed
  // because the editors would go on showing their old copies.
  if (DriftControlManager* m = controlManager.get()) m->ResetPlacements();
  RespawnControls();
  UpdateMenuToggles();
}

void ControlsEditorScreen::OnClose() {
  // The race's touch controls take several fingers again.
  if (Input* input = Input::Current(); input && multiTouchTaken_)
    input->SetMultiTouchEnabled(multiTouchBefore_);
  // Cleared so that the next start saves the setting afresh.
  multiTouchTaken_ = false;
}

void ControlsEditorScreen::Back() {
  OnBackPressed();
}

void ControlsEditorScreen::OnBackPressed() {
  DriftControlManager* m = controlManager.get();
  // Checks the stored rectangles. With no manager there is nothing to check, and with no alert to
  // ask through, the screen closes as well.
  if (!m || m->IsPlacementConfigValid()) {
    CloseScreen();
    return;
  }
  Alert* alert = uiManager ? uiManager->GetAlert() : nullptr;
  if (!alert) {
    CloseScreen();
    return;
  }
  if (!onBadPlacementExit.empty())
    AudioTools::PlaySound(Resources::Load<AudioClip>("Sounds/" + onBadPlacementExit));
  // Yes stays to mend the layout; No leaves it for the next validation to replace.
  alert->Confirm("labelDrConfigNotValid", "buttonLabelYes", {}, "buttonLabelNo",
                 {{this, [this] { CloseScreen(); }}});
}
