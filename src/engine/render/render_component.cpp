#include "engine/render/render_component.h"

#include <algorithm>

REFLECT(RenderComponent, Component, FIELD(sortingOrder));

namespace {

std::vector<RenderComponent*>& Live() {
  static std::vector<RenderComponent*> list;
  return list;
}

}  // namespace

void RenderComponent::OnEnable() {
  slot_ = static_cast<int>(Live().size());
  Live().push_back(this);
}

void RenderComponent::OnDisable() {
  auto& list = Live();
  // Swap with the last so that removal costs nothing however many there are.
  if (slot_ >= 0 && slot_ < static_cast<int>(list.size()) && list[slot_] == this) {
    list[slot_] = list.back();
    list[slot_]->slot_ = slot_;
    list.pop_back();
  } else {
    std::erase(list, this);
  }
  slot_ = -1;
}

const std::vector<RenderComponent*>& RenderComponent::All() {
  return Live();
}
