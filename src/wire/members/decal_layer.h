// Hand-written members of wire::DecalLayer, inside its class. The customization session and
// its drafts tell edits, additions and removals of layers apart with them.

// All eight stored values equal; the flags are not compared (an unset field counts as 0).
bool Equal(const DecalLayer& other) const;
// The same layer, possibly edited: equal id and decal id.
bool Same(const DecalLayer& other) const {
  return Id() == other.Id() && DecalId() == other.DecalId();
}
// The first layer that is Same (or Equal) to this one; null when there is none.
::Ptr<DecalLayer> TryGetSameInList(const ::Ptr<::List<::Ptr<DecalLayer>>>& layers) const;
::Ptr<DecalLayer> TryGetSameInArray(std::span<const ::Ptr<DecalLayer>> layers) const;
::Ptr<DecalLayer> TryGetEqualInList(const ::Ptr<::List<::Ptr<DecalLayer>>>& layers) const;
// Copies every value and every flag of the other layer, so an unset field becomes unset here.
void CopyFrom(const DecalLayer& other);
