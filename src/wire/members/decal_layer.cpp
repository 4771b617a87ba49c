/*
 * Compares decal layers by their stored values and finds a matching layer in a list, skipping null
 * entries and returning the list's own pointer rather than a copy. An absent list gives null, just
 * as a list without a match does.
 */
#include "wire/DecalLayer.h"

#include <algorithm>

namespace wire {

bool DecalLayer::Equal(const DecalLayer& other) const {
  return Id() == other.Id() && DecalId() == other.DecalId() && Angle() == other.Angle() &&
         Scale() == other.Scale() && X() == other.X() && Y() == other.Y() &&
         Flipped() == other.Flipped() && Color() == other.Color();
}

Ptr<DecalLayer> DecalLayer::TryGetSameInList(const Ptr<List<Ptr<DecalLayer>>>& layers) const {
  if (!layers) return nullptr;
  return TryGetSameInArray(layers->Items());
}

Ptr<DecalLayer> DecalLayer::TryGetSameInArray(std::span<const Ptr<DecalLayer>> layers) const {
  for (const Ptr<DecalLayer>& layer : layers) {
    if (layer && Same(*layer)) return layer;
  }
  return nullptr;
}

Ptr<DecalLayer> DecalLayer::TryGetEqualInList(const Ptr<List<Ptr<DecalLayer>>>& layers) const {
  if (!layers) return nullptr;
  for (const Ptr<DecalLayer>& layer : *layers) {
    if (layer && Equal(*layer)) return layer;
  }
  return nullptr;
}

void DecalLayer::CopyFrom(const DecalLayer& other) {
  id_ = other.id_;
  decalId_ = other.decalId_;
  angle_ = other.angle_;
  scale_ = other.scale_;
  x_ = other.x_;
  y_ = other.y_;
  flipped_ = other.flipped_;
  color_ = other.color_;
  // The assignments above bypass the setters and touch no flags, so the flags are carried over
  // here; otherwise a copied value could stay marked unset.
  std::copy(std::begin(other.wire_isset_), std::end(other.wire_isset_), std::begin(wire_isset_));
}

}  // namespace wire
