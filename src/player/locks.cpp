/*
 * Turns unlock bits into a set of content numbers and answers the unlock tests by looking a number
 * up in it. The upgrade, crew and car tests first translate their own enums into a content number:
 * by offset, by a switch and by name. The purchase check is static and does not use the set; it
 * reads the profile's own list of assets unlocked for purchase.
 */
#include "player/locks.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "player/profile.h"
#include "wire/CarClassTier.h"
#include "wire/CustomizationAsset.h"
#include "wire/schema.h"

Locks::Locks(const wire::Bytes& bytes) {
  // A set bit is kept whether or not the enum has that number: bytes 0x01, 0x04 give contents 0
  // and 10.
  for (size_t i = 0; i < bytes.size() * 8; ++i)
    if ((bytes[i / 8] >> (i % 8)) & 1) unlocked_.insert(static_cast<int32_t>(i));
}

bool Locks::IsUnlocked(wire::UnlockableContent content) const {
  return unlocked_.count(static_cast<int32_t>(content)) > 0;
}

bool Locks::IsUnlockedUpgrade(wire::UpgradeCategory category) const {
  const int32_t c = static_cast<int32_t>(category);
  // The offset below is only meaningful for categories 0 to 6; another value would run outside the
  // upgrade contents and test something unrelated.
  if (c < 0 || c > 6) throw std::out_of_range("upgradeCategory: " + std::to_string(c));
  return IsUnlocked(static_cast<wire::UnlockableContent>(
      static_cast<int32_t>(wire::UnlockableContent::UPGRADE_ENGINE) + c));
}

bool Locks::IsCrewMemberUnlocked(wire::CrewSpeciality speciality) const {
  switch (speciality) {
    case wire::CrewSpeciality::PROMOTER:
      return IsUnlocked(wire::UnlockableContent::CREW_PROMOTER);
    case wire::CrewSpeciality::MANAGER:
      return IsUnlocked(wire::UnlockableContent::CREW_MANAGER);
    case wire::CrewSpeciality::MECHANIC:
      return IsUnlocked(wire::UnlockableContent::CREW_MECHANIC);
    case wire::CrewSpeciality::RACER:
      return IsUnlocked(wire::UnlockableContent::CREW_RACER);
  }
  // A speciality that no case names raises here, so it cannot be mistaken for a locked one.
  throw std::out_of_range("speciality: " + std::to_string(static_cast<int32_t>(speciality)));
}

bool Locks::IsCarUnlocked(wire::CarClass carClass, wire::Tier tier) const {
  const char* letter = nullptr;
  switch (tier) {
    case wire::Tier::STREET:
      letter = "S";
      break;
    case wire::Tier::RACE:
      letter = "R";
      break;
    case wire::Tier::PRO:
      letter = "P";
      break;
  }
  if (!letter) throw std::out_of_range(std::to_string(static_cast<int32_t>(tier)));
  std::string name = std::string(CAR_CLASS_PREFIX) + letter + "_" +
                     std::string(wire::Describe(carClass).NameOf(static_cast<int32_t>(carClass)));
  // Applied to both sides, so letter case does not matter: STREET with a class named "a" looks for
  // "CAR_CLASS_S_A".
  auto upper = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return std::toupper(ch); });
    return s;
  };
  name = upper(name);
  const wire::EnumInfo& info = wire::Describe(wire::UnlockableContent{});
  for (uint32_t i = 0; i < info.count; ++i)
    if (upper(std::string(info.entries[i].name)) == name)
      return unlocked_.count(info.entries[i].value) > 0;
  return false;
}

bool Locks::IsCarUnlocked(const wire::CarClassTier& pair) const {
  return IsCarUnlocked(pair.CarClass(), pair.Tier());
}

bool Locks::IsPurchaseForbidden(const wire::CustomizationAsset& asset, const Profile& profile) {
  if (!asset.BuyingUnlockable()) return false;
  const auto unlocked = profile.CustomizationAssetsUnlockedForPurchase();
  return std::find(unlocked.begin(), unlocked.end(), asset.Id()) == unlocked.end();
}

wire::Bytes Locks::ToBits(const std::set<int32_t>& content) {
  wire::Bytes bytes;
  for (int32_t i : content) {
    // A negative number has no bit to stand for it.
    if (i < 0) continue;
    const size_t at = static_cast<size_t>(i) / 8;
    // The array grows only as far as the highest number needs, filled with zeros: {0, 10} gives
    // 0x01, 0x04, and an empty set gives no bytes.
    if (bytes.size() <= at) bytes.resize(at + 1, 0);
    bytes[at] |= static_cast<uint8_t>(1u << (i % 8));
  }
  return bytes;
}
