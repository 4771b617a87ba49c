// The content the server has unlocked for a player (the profile's bit set), with the unlock
// tests of the lobby, upgrade, crew and dealer screens. Never changes after construction.
#pragma once

#include <cstdint>
#include <set>

#include "wire/CarClass.h"
#include "wire/CrewSpeciality.h"
#include "wire/Tier.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeCategory.h"
#include "wire/record.h"
#include "wire/wire_fwd.h"

class Profile;

class Locks {
 public:
  static constexpr const char* CAR_CLASS_PREFIX = "CAR_CLASS_";

  // Bit i of the bytes (bit i mod 8 of byte i / 8, lowest first) unlocks content number i.
  explicit Locks(const wire::Bytes& unlockedContent);

  bool IsUnlocked(wire::UnlockableContent content) const;
  // Content 52 + category; throws std::out_of_range naming "upgradeCategory" otherwise.
  bool IsUnlockedUpgrade(wire::UpgradeCategory category) const;
  bool IsCrewMemberUnlocked(wire::CrewSpeciality speciality) const;
  // "CAR_CLASS_<tier letter>_<class>" among the content names; false when no content has that
  // name. A tier beyond PRO throws std::out_of_range.
  bool IsCarUnlocked(wire::CarClass carClass, wire::Tier tier) const;
  bool IsCarUnlocked(const wire::CarClassTier& pair) const;
  // A decal that must be unlocked before it is sold, and that `profile` has not unlocked.
  static bool IsPurchaseForbidden(const wire::CustomizationAsset& asset, const Profile& profile);

  // The bits that unlock exactly `content` (the inverse of the constructor).
  static wire::Bytes ToBits(const std::set<int32_t>& content);

  const std::set<int32_t>& UnlockedContent() const { return unlocked_; }

 private:
  std::set<int32_t> unlocked_;
};
