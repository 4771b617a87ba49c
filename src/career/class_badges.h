// The car-class badge of a class and tier pair: its letter, and the class's colour as the
// border and letter (street) or as the ground under an ink letter (race and pro).
#pragma once

#include <string>

#include "wire/CarClass.h"
#include "wire/Tier.h"

class SceneObject;

namespace ClassBadges {

// "D", "C", "B", "B1", "A", "A1", "S", "S1" or "F".
std::string Letter(wire::CarClass carClass);
// Dresses a ui/kit/class_badge object.
void Show(SceneObject& badge, wire::CarClass carClass, wire::Tier tier);
// Dresses one as the mark of an event open to every class: "Any", a little wider.
void ShowAny(SceneObject& badge);

}  // namespace ClassBadges
