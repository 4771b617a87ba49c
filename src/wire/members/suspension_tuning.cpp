/*
 * Compares two tunings by looking up each parameter of this one in the other's map.
 */
#include "wire/SuspensionTuning.h"

namespace wire {

bool SuspensionTuning::EqualsOptimized(const Ptr<SuspensionTuning>& other) const {
  if (other.get() == this) return true;
  // Two distinct objects without maps are unequal, even when both maps are null.
  if (!other || !Tuning() || !other->Tuning()) return false;
  if (Tuning()->Count() != other->Tuning()->Count()) return false;
  for (const auto& [parameter, value] : *Tuning()) {
    const int32_t* theirs = other->Tuning()->Find(parameter);
    if (theirs && *theirs != value) return false;
  }
  return true;
}

}  // namespace wire
