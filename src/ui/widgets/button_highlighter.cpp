#include "ui/widgets/button_highlighter.h"

#include <algorithm>

#include "core/audio/audio_tools.h"
#include "core/device/system_tools.h"
#include "core/extensions/object_extensions.h"
#include "core/input/gamepad_input.h"
#include "engine/audio/audio_clip.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "ui/binding/toolkit_navigation.h"
#include "ui/sprites/ui_asset_manager.h"

REFLECT(ButtonHighlighter, Component, FIELD(helpIcon), OPTIONAL(frame), FIELD(navSound),
        FIELD(iconSize));

namespace {

IHighlightIcon* IconOf(Component* c) {
  return c ? dynamic_cast<IHighlightIcon*>(c) : nullptr;
}

Component* FindHighlightIcon(SceneObject* item) {
  for (const Ptr<Component>& c : item->Components()) {
    if (IconOf(c.get())) return c.get();
  }
  return nullptr;
}

// The plate that draws the control: its own, or a child's that fills it (a card whose face is
// drawn inside the pressable rectangle, as the mail's leaning cards are).
const UiPlate* ShapeOf(SceneObject& item) {
  if (const UiPlate* own = item.GetComponent<UiPlate>()) return own;
  for (const auto& child : item.Children()) {
    const UiRect* r = child && child->ActiveSelf() ? child->GetComponent<UiRect>() : nullptr;
    const UiPlate* plate = r ? child->GetComponent<UiPlate>() : nullptr;
    if (plate && plate->Enabled() && r->anchor == Anchor::stretch && r->margin == glm::vec4(0))
      return plate;
  }
  return nullptr;
}

}  // namespace

void ButtonHighlighter::Awake() {
  rect_ = GetComponent<UiRect>();
  if (!frame) frame = GetComponent<UiPlate>();
  if (UiPicture* icon = helpIcon.get()) icon->GameObject()->SetActive(false);
}

void ButtonHighlighter::Highlight(SceneObject* item) {
  currentItem_ = item;
  if (!item) {
    currentWidget_ = nullptr;
    currentRect_ = nullptr;
    currentHighlightIcon_ = nullptr;
    return;
  }
  currentWidget_ = item->GetComponent<TkWidget>();
  currentRect_ = item->GetComponent<UiRect>();
  currentHighlightIcon_ = FindHighlightIcon(item);
  GameObject()->SetActive(true);
  // A styled control rings itself when focused; the frame then only carries the icon.
  if (UiPlate* ring = frame.get()) ring->SetEnabled(!item->GetComponent<UiStyled>());
  TakeShape();
  Place();
  SetHelpIcon();
  if (!navSound.empty()) AudioTools::PlaySound(Resources::Load<AudioClip>("Sounds/" + navSound));
}

// The ring takes the shape of the control's own plate (a round button gets a round ring); a
// control without one gets the frame's own corners.
void ButtonHighlighter::TakeShape() {
  UiPlate* ring = frame.get();
  SceneObject* item = currentItem_.get();
  if (!ring || !item) return;
  if (restRadius_ < 0) restRadius_ = ring->radius, restLean_ = ring->lean;
  const UiPlate* shape = ShapeOf(*item);
  const float radius = shape ? shape->radius : restRadius_;
  const float lean = shape ? shape->lean : restLean_;
  if (ring->radius != radius || ring->lean != lean) {
    ring->radius = radius;
    ring->lean = lean;
    ring->Changed();
  }
}

void ButtonHighlighter::Hide() {
  GameObject()->SetActive(false);
}

bool ButtonHighlighter::ItemGone() const {
  SceneObject* item = currentItem_.get();
  if (ObjectExtensions::IsNullOrInactive(item)) return true;
  if (TkWidget* w = currentWidget_.get(); w && (!w->Enabled() || w->FinalAlpha() <= 0)) return true;
  return false;
}

void ButtonHighlighter::LateUpdate() {
  if (ItemGone()) {
    Hide();
    OnCurrentItemDisabled.Fire();
    return;
  }
  // A canvas control still unseen (its screen fading in as it opens) keeps the frame, which
  // shows round it as soon as it can be seen.
  const bool unseen = !currentWidget_ && currentRect_ && currentRect_->FinalAlpha() <= 0;
  if (UiPlate* ring = frame.get()) {
    const bool drawn = !unseen && currentItem_ && !currentItem_->GetComponent<UiStyled>();
    if (ring->Enabled() != drawn) ring->SetEnabled(drawn);
  }
  if (unseen) {
    if (UiPicture* icon = helpIcon.get(); icon && icon->GameObject()->ActiveSelf())
      icon->GameObject()->SetActive(false);
    return;
  }
  // The control may change its shape while chosen (a card turned over stands upright).
  TakeShape();
  Place();
  SetHelpIcon();
}

void ButtonHighlighter::Place() {
  UiRect* self = rect_.get();
  UiRect* item = currentRect_.get();
  if (!self || !item) return;
  // Both rectangles are in the same canvas: the frame's parent holds it by its top left.
  ui::Rect world = item->WorldRect();
  // A slider's knob stands half past either end of its track: the ring goes round it too.
  if (SceneObject* o = item->GameObject(); o && o->GetComponent<UiSlider>())
    if (SceneObject* knob = o->Find("Knob"); knob && knob->ActiveInHierarchy())
      if (auto* k = knob->GetComponent<UiRect>()) {
        const ui::Rect r = k->WorldRect();
        world = {std::min(world.x0, r.x0), std::min(world.y0, r.y0), std::max(world.x1, r.x1),
                 std::max(world.y1, r.y1)};
      }
  UiRect* parent = self->ParentRect();
  glm::vec2 origin{0};
  if (parent) origin = {parent->WorldRect().x0, parent->WorldRect().y0};
  UiPlate* ring = frame.get();
  if (parent && ring && ring->ring) {
    // A control flush with an edge of the canvas (the top bar's back arrow) or close to it
    // leaves too little room for the ring and its glow outside it there: on that side the frame
    // comes in over the control, so that the line is drawn whole with a glow that fades out
    // inside the canvas instead of being cut by the edge. A control too small to give that up
    // gives room for the line alone; one lying mostly past the edge keeps its own rectangle.
    const ui::Rect bounds = parent->WorldRect();
    const ui::Rect own = world;
    auto pulledIn = [&](float reach) {
      ui::Rect r = own;
      r.x0 = std::max(r.x0, bounds.x0 + reach);
      r.y0 = std::max(r.y0, bounds.y0 + reach);
      r.x1 = std::min(r.x1, bounds.x1 - reach);
      r.y1 = std::min(r.y1, bounds.y1 - reach);
      return r;
    };
    auto fits = [&](const ui::Rect& r) {
      return r.Width() >= own.Width() / 2 && r.Height() >= own.Height() / 2;
    };
    const float line = ring->RingLineReach() + 1;
    world = pulledIn(line + kLeastGlow);
    if (!fits(world)) world = pulledIn(line);
    if (!fits(world)) world = own;
    const glm::vec4 room{world.x0 - bounds.x0, world.y0 - bounds.y0, bounds.x1 - world.x1,
                         bounds.y1 - world.y1};
    if (ring->ring_room != room) {
      ring->ring_room = room;
      ring->Changed();
    }
  }
  glm::vec2 size = world.Size();
  if (self->anchor != Anchor::top_left) self->SetAnchor(Anchor::top_left);
  glm::vec2 at = glm::vec2(world.x0, world.y0) - origin + self->pivot * size;
  if (self->Pos() != at) self->SetPos(at);
  if (self->Size() != size) self->SetSize(size);
}

void ButtonHighlighter::SetHelpIcon() {
  UiPicture* icon = helpIcon.get();
  if (!icon) return;
  // The pad's button marks are for a player holding the pad, not one on keys or the mouse.
  bool pad = GamepadInput::IsActiveInput();
  if (icon->GameObject()->ActiveSelf() != pad) icon->GameObject()->SetActive(pad);
  if (!pad) return;
  if (!currentHighlightIcon_ && currentItem_)
    currentHighlightIcon_ = FindHighlightIcon(currentItem_.get());
  IHighlightIcon* provider = IconOf(currentHighlightIcon_.get());
  std::string name =
      provider ? provider->GetHelpIcon() : GamepadInput::GetSpriteName(GamepadInput::Button::A);
  if (name == iconName_ && !name.empty()) return;
  if (name.empty()) {
    iconName_.clear();
    icon->SetPicture("");
    return;
  }
  UIAssetManager* assets = uiAssetManager.get();
  Ptr<UiSprite> sprite = assets ? assets->LoadSpriteFromAtlas(name, "Main") : nullptr;
  iconName_ = sprite ? name : std::string();
  if (!sprite) {
    icon->SetPicture("");
    return;
  }
  sprite->ApplyTo(icon);
  if (UiRect* r = icon->GetComponent<UiRect>()) r->SetSize({iconSize, iconSize});
}
