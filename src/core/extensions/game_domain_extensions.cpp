/*
 * Derives display names and timings from game records without changing them. Part names come from
 * a fixed table, and a crew member's rest is worked out from the last use, the cooldown and a
 * clock value passed in by the caller. Icon names are built in layers: brand and plus points give
 * a base, the unit adds a suffix, and the blueprint functions choose between branded and unbranded
 * names.
 */
#include "core/extensions/game_domain_extensions.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "wire/CrewMember.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"

namespace CarPartExtensions {
namespace {

struct Names {
  std::string geometry, material;
};

// Geometry and material names are separate columns because they differ for some parts: the front
// bumper is "f_bumper" as a mesh but "fbumper" as a material, and MAIN is "skirt" and "main". The
// table is static, so the returned references stay valid.
const Names& Find(wire::CarPart part) {
  using P = wire::CarPart;
  static const std::map<P, Names> kNames = {
      {P::DOORS, {"doors", "doors"}},
      {P::FRONT_BUMPER, {"f_bumper", "fbumper"}},
      {P::REAR_BUMPER, {"r_bumper", "rbumper"}},
      {P::HOOD, {"hood", "hood"}},
      {P::MAIN, {"skirt", "main"}},
      {P::MIRRORS, {"mirrors", "mirrors"}},
      {P::SPOILER, {"spoiler", "spoiler"}},
      {P::TOP, {"top", "top"}},
      {P::TRUNK, {"trunk", "trunk"}},
      {P::ALL, {"tier", "tier"}},
      {P::FRONT_WHEELS, {"f_wheels", "fwheels"}},
      {P::REAR_WHEELS, {"r_wheels", "rwheels"}},
  };
  auto found = kNames.find(part);
  if (found == kNames.end())
    throw std::out_of_range("no car part " + std::to_string(static_cast<int32_t>(part)));
  return found->second;
}

}  // namespace

const std::string& GetGeometryName(wire::CarPart part) {
  return Find(part).geometry;
}
const std::string& GetMaterialName(wire::CarPart part) {
  return Find(part).material;
}

}  // namespace CarPartExtensions

namespace CrewMemberExtension {

// Keeps fractions of a second, and is negative when the last use lies ahead of `nowSeconds`.
double GetTimeSinceLastUsage(const wire::CrewMember& member, double nowSeconds) {
  return nowSeconds - static_cast<double>(member.LastUseTime());
}

int32_t SleepTimeInSeconds(const wire::CrewMember& member, double nowSeconds) {
  // A last use time of 0 marks a member who was never used, so no cooldown applies.
  if (member.LastUseTime() == 0) return 0;
  // Dropping the fraction of the elapsed time rounds the rest up, so a member sleeps until the
  // full cooldown is over: with a cooldown of 60 and 59.9 seconds gone, 60 - 59 leaves 1; at 60
  // seconds it is 0.
  const double since = std::trunc(GetTimeSinceLastUsage(member, nowSeconds));
  const double left = static_cast<double>(member.CooldownInSeconds()) - since;
  return left > 0 ? static_cast<int32_t>(left) : 0;
}

bool IsSleeping(const wire::CrewMember& member, double nowSeconds) {
  return SleepTimeInSeconds(member, nowSeconds) > 0;
}

}  // namespace CrewMemberExtension

namespace UpgradeBrandExtensions {
namespace {

// A null result means the unit adds no suffix, and GetBlueprintIcon then returns the brand icon
// unchanged.
const char* UnitSuffix(wire::UpgradeUnit unit) {
  switch (unit) {
    case wire::UpgradeUnit::UNIT_1:
      return "-width";
    case wire::UpgradeUnit::UNIT_2:
      return "-height";
    case wire::UpgradeUnit::UNIT_3:
      return "-compound";
    default:
      return nullptr;
  }
}

}  // namespace

std::optional<std::string> GetBlueprintBrandIcon(wire::UpgradeBrand brand, int32_t plusPoints) {
  // This brand has one icon whatever the plus points; the other brand with icons needs 1 to 3.
  if (brand == wire::UpgradeBrand::DUZI) return "duzi";
  if (brand != wire::UpgradeBrand::HANKOOK) return std::nullopt;
  switch (plusPoints) {
    case 1:
      return "hankook-v12-evo";
    case 2:
      return "hankook-v12-evo2";
    case 3:
      return "hankook-s1-evo";
    default:
      return std::nullopt;
  }
}

std::optional<std::string> GetBlueprintBrandIcon(wire::UpgradeBrand brand,
                                                 const wire::UpgradeBlueprint& blueprint) {
  return GetBlueprintBrandIcon(brand, blueprint.PlusPoints());
}

std::optional<std::string> GetBlueprintIcon(wire::UpgradeUnit unit, int32_t plusPoints,
                                            wire::UpgradeBrand brand) {
  auto icon = GetBlueprintBrandIcon(brand, plusPoints);
  const char* suffix = UnitSuffix(unit);
  if (!suffix) return icon;
  // HANKOOK with 2 plus points and UNIT_1 gives "hankook-v12-evo2-width".
  return icon.value_or("") + suffix;
}

std::optional<std::string> GetBlueprintIcon(wire::UpgradeBrand brand,
                                            const wire::UpgradeBlueprint& blueprint) {
  return GetBlueprintIcon(blueprint.Unit(), blueprint.PlusPoints(), brand);
}

}  // namespace UpgradeBrandExtensions

namespace UpgradeBlueprintExtensions {

// Both enumerations go in as their numbers, so renumbering either changes the icon names: category
// 3 with unit 2 is "c3p2".
std::string GetUnbrandedIcon(wire::UpgradeCategory category, wire::UpgradeUnit unit) {
  return "c" + std::to_string(static_cast<int32_t>(category)) + "p" +
         std::to_string(static_cast<int32_t>(unit));
}

std::string GetIcon(const wire::UpgradeBlueprint& blueprint) {
  if (blueprint.HasBrand()) {
    if (auto icon = UpgradeBrandExtensions::GetBlueprintIcon(blueprint.Brand(), blueprint))
      return *icon;
  }
  return GetUnbrandedIcon(blueprint.Category(), blueprint.Unit());
}

std::optional<std::string> GetIcon(wire::UpgradeCategory category, wire::UpgradeUnit unit,
                                   int32_t plusPoints, int32_t brand) {
  // The brand arrives as a plain number here, and anything below 1 means no brand. A number that
  // matches no known brand passes the cast and is then handled like a brand without an icon.
  if (brand < 1) return GetUnbrandedIcon(category, unit);
  return UpgradeBrandExtensions::GetBlueprintIcon(unit, plusPoints,
                                                  static_cast<wire::UpgradeBrand>(brand));
}

std::optional<std::string> GetBrandIcon(const wire::UpgradeBlueprint& blueprint) {
  // A blueprint without a brand has no brand icon; plus points are looked at only once a brand is
  // present.
  if (!blueprint.HasBrand()) return std::nullopt;
  return UpgradeBrandExtensions::GetBlueprintBrandIcon(blueprint.Brand(), blueprint);
}

std::optional<std::string> GetBrandIcon(int32_t brand, int32_t plusPoints) {
  if (brand < 1) return std::nullopt;
  return UpgradeBrandExtensions::GetBlueprintBrandIcon(static_cast<wire::UpgradeBrand>(brand),
                                                       plusPoints);
}

// Follows the pattern of GetUnbrandedIcon with the category fixed, so type 2 gives "c7p2".
std::string GetIcon(const wire::SuspensionTuningUpgrade& upgrade) {
  return "c7p" + std::to_string(static_cast<int32_t>(upgrade.Type()));
}

}  // namespace UpgradeBlueprintExtensions

namespace TuningAtelierExtensions {

bool HasCustomizationLock(std::optional<wire::TuningAtelier> atelier) {
  // The presence test must come first, since reading an empty optional is undefined.
  return atelier.has_value() && *atelier != wire::TuningAtelier::ABT;
}

}  // namespace TuningAtelierExtensions
