/*
 * Converts a RaceData to and from its packet one byte at a time, so the machine's byte order and
 * the struct's padding play no part. ToBytes appends the fields in a fixed order and FromBytes
 * reads them back at fixed offsets, so a changed order or width on one side needs the same change
 * on the other. FromBytes finishes its checks before it assigns anything, which is how a rejected
 * packet leaves the object untouched.
 */
#include "net/race_data.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "wire/EmojiPackType.h"

namespace realtime {

namespace {

// std::make_unsigned does not accept floating-point types, so a float travels as the bits of a
// 32-bit integer. The low byte goes first: 0x1234 is written as 34 12.
template <class T>
void Put(std::vector<uint8_t>& out, T value) {
  using U = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>, int32_t, T>>;
  U bits;
  if constexpr (std::is_floating_point_v<T>) {
    bits = std::bit_cast<uint32_t>(value);
  } else {
    bits = static_cast<U>(value);
  }
  for (size_t i = 0; i < sizeof(U); ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

template <class T>
T Get(const uint8_t* p) {
  using U = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>, int32_t, T>>;
  U bits = 0;
  for (size_t i = 0; i < sizeof(U); ++i) bits |= static_cast<U>(U(p[i]) << (8 * i));
  if constexpr (std::is_floating_point_v<T>) {
    return std::bit_cast<float>(static_cast<uint32_t>(bits));
  } else {
    return static_cast<T>(bits);
  }
}

}  // namespace

uint16_t RaceData::Low16(float value) {
  // Converting NaN or an infinity to an integer would be undefined.
  if (!std::isfinite(value)) return 0;
  // Beyond 32 bits the low 16 bits of the integer part are what wraps into the field.
  const double truncated = std::trunc(static_cast<double>(value));
  // Keeps the sign and brings the value into the range of int64_t before the cast: -1.5 ends as
  // 65535, and 65537.9 as 1.
  const double wrapped = std::fmod(truncated, 4294967296.0);
  const auto as64 = static_cast<int64_t>(wrapped);
  return static_cast<uint16_t>(static_cast<uint64_t>(as64) & 0xFFFF);
}

void RaceData::ToBytes(std::vector<uint8_t>& out) const {
  Put(out, Version);
  Put(out, StartTime);
  Put(out, Velocity);
  Put(out, PositionX);
  Put(out, PositionY);
  Put(out, RotationX);
  Put(out, FrontW);
  Put(out, RearW);
  Put(out, FrontSkidVolume);
  Put(out, RearSkidVolume);
  Put(out, Speed);
  Put(out, Gear);
  Put(out, RPM);
  Put(out, Load);
  Put(out, SmileType);
  Put(out, static_cast<uint8_t>(Smoke ? 1 : 0));
  Put(out, Acceleration);
  // A 32-bit field of which readers take the first byte.
  Put(out, EmojiPack ? static_cast<int32_t>(*EmojiPack) + 1 : int32_t{0});
}

bool RaceData::FromBytes(std::span<const uint8_t> bytes) {
  const size_t n = bytes.size();
  // Lengths 46 to 48 would cut the four-byte acceleration at offset 45 short.
  if (n < kMinimumBytes || (n > 45 && n < 49)) return false;
  const uint8_t* p = bytes.data();
  const float velocity = Get<float>(p + 10), positionX = Get<float>(p + 14),
              positionY = Get<float>(p + 18), rotationX = Get<float>(p + 22),
              speed = Get<float>(p + 34);
  const float acceleration = n >= 49 ? Get<float>(p + 45) : 0.0f;
  const auto within = [](float value, float bound) {
    return std::isfinite(value) && std::fabs(value) <= bound;
  };
  if (!within(velocity, kMaxVelocity) || !within(positionX, kMaxPositionX) ||
      !within(positionY, kMaxPositionY) || !within(rotationX, kMaxRotation) ||
      !within(speed, kMaxSpeed) || !within(acceleration, kMaxAcceleration)) {
    return false;
  }
  const int64_t startTime = Get<int64_t>(p + 2);
  if (startTime < 0 || startTime > kMaxStartTime) return false;
  // The version and the two wheel speeds have no bound here, since they wrap and can take any
  // 16-bit value.
  if (Get<uint16_t>(p + 30) > kMaxScaled || Get<uint16_t>(p + 32) > kMaxScaled ||
      Get<uint16_t>(p + 41) > kMaxScaled || Get<uint16_t>(p + 39) > kMaxRpm || p[38] > kMaxGear ||
      p[43] > kMaxSmileType) {
    return false;
  }
  Version = Get<uint16_t>(p);
  StartTime = Get<int64_t>(p + 2);
  Velocity = velocity;
  PositionX = positionX;
  PositionY = positionY;
  RotationX = rotationX;
  FrontW = Get<uint16_t>(p + 26);
  RearW = Get<uint16_t>(p + 28);
  FrontSkidVolume = Get<uint16_t>(p + 30);
  RearSkidVolume = Get<uint16_t>(p + 32);
  Speed = speed;
  Gear = p[38];
  RPM = Get<uint16_t>(p + 39);
  Load = Get<uint16_t>(p + 41);
  SmileType = p[43];
  if (n >= 45) Smoke = p[44] != 0;
  Acceleration = acceleration;
  if (n >= 50) {
    // The byte holds the pack's value plus one, so 0 means no pack and 1 means the pack with value
    // 0.
    if (p[49] == 0) {
      EmojiPack.reset();
    } else {
      EmojiPack = static_cast<wire::EmojiPackType>(p[49] - 1);
    }
  }
  return true;
}

}  // namespace realtime
