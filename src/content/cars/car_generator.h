#pragma once

// The car generator's entry points: the car models "Cars/NAME/NAME" and physics templates
// "Physics/NAME" of every car the catalogue names, made on first request from the archetypes
// and kits of "Cars/designs.yaml" and the car table. Loading either path through `Resources`
// builds it; the functions here are the same without the cache.

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/object.h"

class CarModel;
class CarPhysicsTemplate;

namespace CarContent {

// Registers the "Cars/" and "Physics/" providers (done once at start-up).
void Install();

// Null for a name the table does not hold.
Ptr<CarModel> BuildModel(std::string_view name, bool lowDetail = false);
Ptr<CarPhysicsTemplate> BuildPhysics(std::string_view name);

// Every car name of the table, in table order.
std::vector<std::string> CarNames();

}  // namespace CarContent
