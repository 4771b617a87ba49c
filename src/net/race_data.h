#pragma once
// The packet each drag client sends its opponent every race tick: the car's motion, wheels,
// engine, the emoji shown and the synchronised start moment.
//
// 53 bytes, little-endian, IEEE-754 singles, no header. A race keeps one RaceData for each car
// for the whole race; a packet that cannot be read leaves it as it was.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "wire/wire_fwd.h"

namespace realtime {

struct RaceData {
  static constexpr size_t kBytes = 53;
  // Shortest packet a peer may send: everything through the emoji.
  static constexpr size_t kMinimumBytes = 44;

  // What a drag car can report; a packet outside these bounds is not from a real car and is
  // dropped whole. The network clock runs from year 1 to the end of year 9999.
  static constexpr int64_t kMaxStartTime = 3155378975999999999;
  static constexpr float kMaxVelocity = 300;       // m/s, either way
  static constexpr float kMaxPositionX = 20000;    // m from the start line, either way
  static constexpr float kMaxPositionY = 1000;     // m
  static constexpr float kMaxRotation = 360;       // degrees, either way
  static constexpr float kMaxSpeed = 1100;         // km/h, either way
  static constexpr float kMaxAcceleration = 1000;  // m/s², either way
  static constexpr uint8_t kMaxGear = 15;
  static constexpr uint16_t kMaxRpm = 20000;
  static constexpr uint16_t kMaxScaled = 1000;  // skid volumes and load, x 1000
  static constexpr uint8_t kMaxSmileType = 7;   // the last emoji kind
  // A driven wheel smokes, here and in `Smoke`, while its skid volume is above this.
  static constexpr float kSmokeSkidVolume = 0.1f;

  uint16_t Version = 0;   // the sender's packet counter, first packet 1, wraps
  int64_t StartTime = 0;  // race start on the network clock, 100 ns ticks since year 1; 0 unset
  float Velocity = 0;     // along the track, m/s
  float PositionX = 0;    // the car's x as the simulation reports it
  float PositionY = 0;    // body height, m
  float RotationX = 0;    // pitch, degrees in 0..360
  uint16_t FrontW = 0;    // front-right wheel's angular velocity, truncated, low 16 bits
  uint16_t RearW = 0;     // rear-right wheel's
  uint16_t FrontSkidVolume = 0;  // x 1000, truncated
  uint16_t RearSkidVolume = 0;
  float Speed = 0;  // km/h
  uint8_t Gear = 0;
  uint16_t RPM = 0;
  uint16_t Load = 0;  // x 1000, truncated
  uint8_t SmileType = 0;
  bool Smoke = false;
  float Acceleration = 0;
  std::optional<wire::EmojiPackType> EmojiPack;

  // Appends the 53 bytes to `out`.
  void ToBytes(std::vector<uint8_t>& out) const;
  // Reads a packet into this object. Older senders stop after the emoji (44 bytes), the smoke
  // flag (45) or the acceleration (49); fields they leave out keep their last values, except
  // the acceleration, which reads 0. Any other length, and a number that is not finite or
  // lies outside the bounds above, drops the packet whole: false, and nothing changes. An
  // emoji pack this game does not know is kept; whoever shows it decides.
  bool FromBytes(std::span<const uint8_t> bytes);

  // How many packets `newer` is ahead of `older`, across the counter's wrap: negative when it
  // is behind, so a packet that comes late or again can be told from a new one.
  static int VersionsAhead(uint16_t newer, uint16_t older) {
    return static_cast<int16_t>(static_cast<uint16_t>(newer - older));
  }

  // The 16-bit fields: truncated toward zero to 32 bits, low 16 bits kept.
  static uint16_t Low16(float value);
};

}  // namespace realtime
