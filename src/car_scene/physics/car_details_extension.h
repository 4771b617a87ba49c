#pragma once

// Conversions between a car's physics details as the server sends them and the vehicle
// simulation's description of the car.

#include "engine/runtime/object.h"
#include "engine/vehicle/vehicle_desc.h"
#include "wire/record.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>

namespace wire {
class CarDetails;
class Position;
}  // namespace wire

namespace CarDetailsExtension {

// A new description from the details; the record is not changed. Details without gears give a
// description without gears, which the simulation refuses; details without a torque curve give
// one without samples, for which the simulation takes its default curve.
vehicle::VehicleDesc ToCarDesc(const wire::CarDetails& details);

// The wheel position a wire position carries (each coordinate four big-endian bytes of a
// single-precision float). A coordinate whose bytes are not exactly four reads as NaN, which
// the simulation ignores in favour of the car model's own wheel positions.
glm::vec3 ToVector3(const wire::Position& position);
// Four big-endian bytes as a float; the bytes are not changed. NaN unless exactly four bytes.
float ToFloat(const wire::Bytes& bytes);
// A float as its four big-endian bytes.
wire::Bytes ToThrift(float value);

// The wire's tyre code to the simulation's tyre kind and back. Codes the table does not name
// pass unchanged (a byte as its unsigned value).
int32_t SByte2TyreType(int8_t value);
int8_t TyreType2SByte(int32_t kind);

// New details from a description: the inverse of `ToCarDesc`, up to rounding. The torque
// curve gains one sample at the highest tuned rev limiter, with the last sample's torque.
Ptr<wire::CarDetails> ToCarDetails(const vehicle::VehicleDesc& desc);
// The same with the wheel positions (front left, front right, rear left, rear right).
Ptr<wire::CarDetails> ToCarDetails(const vehicle::VehicleDesc& desc,
                                   std::span<const glm::vec3> wheels);

}  // namespace CarDetailsExtension
