// Small rules over game records that several screens share: the mesh names of car parts,
// crew members' rest, blueprint and brand icon names, and the atelier rule of customization.
// The class ladder is cars/car_class_level_extensions.h, unlocked content player/locks.h and
// the suspension parameters upgrades/tuning/suspension_extensions.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wire/CarPart.h"
#include "wire/TuningAtelier.h"
#include "wire/UpgradeBrand.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/wire_fwd.h"

namespace CarPartExtensions {
// The names of the car-part table; std::out_of_range for a part it lacks.
const std::string& GetGeometryName(wire::CarPart part);
const std::string& GetMaterialName(wire::CarPart part);
}  // namespace CarPartExtensions

namespace CrewMemberExtension {
// Seconds since the member was last used, at `nowSeconds` of the server clock.
double GetTimeSinceLastUsage(const wire::CrewMember& member, double nowSeconds);
// 0 for a member never used; else the cooldown less the whole seconds since, never below 0.
int32_t SleepTimeInSeconds(const wire::CrewMember& member, double nowSeconds);
bool IsSleeping(const wire::CrewMember& member, double nowSeconds);
}  // namespace CrewMemberExtension

namespace UpgradeBrandExtensions {
// "duzi"; "hankook-v12-evo", "-evo2" or "hankook-s1-evo" for 1 to 3 plus points; else none.
std::optional<std::string> GetBlueprintBrandIcon(wire::UpgradeBrand brand, int32_t plusPoints);
std::optional<std::string> GetBlueprintBrandIcon(wire::UpgradeBrand brand,
                                                 const wire::UpgradeBlueprint& blueprint);
// The brand icon with the unit's suffix ("-width", "-height", "-compound"); units 4 and 5 have
// none, so a brand without an icon gives none there and the bare suffix for units 1 to 3.
std::optional<std::string> GetBlueprintIcon(wire::UpgradeUnit unit, int32_t plusPoints,
                                            wire::UpgradeBrand brand);
std::optional<std::string> GetBlueprintIcon(wire::UpgradeBrand brand,
                                            const wire::UpgradeBlueprint& blueprint);
}  // namespace UpgradeBrandExtensions

namespace UpgradeBlueprintExtensions {
// "c<category>p<unit>".
std::string GetUnbrandedIcon(wire::UpgradeCategory category, wire::UpgradeUnit unit);
// The branded icon when the blueprint has a brand that has one, else the unbranded icon.
std::string GetIcon(const wire::UpgradeBlueprint& blueprint);
// A brand number below 1: the unbranded icon; otherwise the branded one, without fallback.
std::optional<std::string> GetIcon(wire::UpgradeCategory category, wire::UpgradeUnit unit,
                                   int32_t plusPoints, int32_t brand);
std::optional<std::string> GetBrandIcon(const wire::UpgradeBlueprint& blueprint);
std::optional<std::string> GetBrandIcon(int32_t brand, int32_t plusPoints);
// "c7p<type>": category 7 stands for suspension tuning.
std::string GetIcon(const wire::SuspensionTuningUpgrade& upgrade);
}  // namespace UpgradeBlueprintExtensions

namespace TuningAtelierExtensions {
// Any atelier but ABT locks customization (an explicit NONE too); no atelier does not.
bool HasCustomizationLock(std::optional<wire::TuningAtelier> atelier);
}  // namespace TuningAtelierExtensions
