#pragma once

// The car table: every car of the catalogue as an archetype of the generator, a few
// proportions, kits and a paint, and one of the physics templates, from slow hatchbacks to
// supercars. Names are the catalogue's asset names; brands and shapes are our own.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "content/cars/car_shape.h"
#include "engine/vehicle/vehicle_desc.h"

namespace CarContent {

struct PhysicsSpec {
  const char* id;
  float mass;        // kg
  float torque;      // peak N·m
  float torqueRpm;   // rpm of the peak
  float revLimiter;  // rpm
  std::vector<float> gears;
  float finalDrive;
  vehicle::DriveType drive;
  float boost;  // bar; 0 for a naturally aspirated engine
  int cylinders;
  bool electric;
  float cx;            // drag coefficient
  float frontPercent;  // weight on the front axle, %
  float grip;          // tyre friction multiplier
};

struct CarEntry {
  const char* name;
  const char* archetype;                           // hatchback, coupe, sedan, muscle, supercar, suv
  float length = 1, height = 1, width = 1;         // scales of the archetype
  int front = -1, rear = -1, side = -1, top = -1;  // kit numbers; -1 keeps the archetype's
  uint32_t paint = 0;                              // 0xRRGGBB; 0 keeps the archetype's
  int rim = -1;                                    // rim design number; -1 keeps the archetype's
  const PhysicsSpec* physics = nullptr;
};

std::span<const CarEntry> Table();
const CarEntry* FindCar(std::string_view name);
// A model name of our own for a car of the table ("Tarnok 44"), the same for a name every time;
// for cars whose catalogue entry carries no name of its own.
std::string ModelNameOf(std::string_view name);
// The engine as the dealer names it, from the car's physics: "Electric", "V8 Turbo", "I4".
std::string EngineNameOf(const CarEntry& entry);
// The same name from an engine's own description: its cylinders and whether it is boosted.
std::string EngineName(int cylinders, bool boosted);

// The entry's proportions, kits, rim and paint applied to an archetype.
void ApplyEntry(const CarEntry& entry, carshape::CarDesign& design, glm::vec3 colours[4],
                float& metal, float& stripes);
// The physics description of a car.
vehicle::VehicleDesc PhysicsOf(const CarEntry& entry);

// Rim designs: a car's own by number, and the custom rims by name.
carshape::RimDesign RimDesignOf(int number);
std::span<const std::string> RimNames();
// Null for a name that is no rim.
const carshape::RimDesign* FindRim(std::string_view name);

}  // namespace CarContent
