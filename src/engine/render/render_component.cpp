/*
 * Keeps the one list of enabled render components; each stores its own slot, so it can leave
 * without a search.
 */
#include "engine/render/render_component.h"

#include "engine/runtime/slot_list.h"

REFLECT(RenderComponent, Component, FIELD(sortingOrder));

namespace {

std::vector<RenderComponent*>& Live() {
  static std::vector<RenderComponent*> list;
  return list;
}

}  // namespace

void RenderComponent::OnEnable() {
  AddToSlotList(Live(), this, &RenderComponent::slot_);
}

void RenderComponent::OnDisable() {
  // Removal costs nothing however many there are.
  RemoveFromSlotList(Live(), this, &RenderComponent::slot_);
}

// This is the live list itself, so enabling or disabling a component during a walk changes what is
// being walked.
const std::vector<RenderComponent*>& RenderComponent::All() {
  return Live();
}
