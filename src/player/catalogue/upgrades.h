// The car performance model: how blueprint schemas in a car's upgrade slots change its power,
// torque, weight, durability, grip, nitro and shift time, and the performance result and car
// rank derived from them.
//
// The numbers must equal the server's bit for bit (it recomputes the car rank it stores), so
// every step keeps its number type (single or double precision) and rounds exactly as written:
// r2, r3, r4 and RoundToInt round halves away from zero. Main thread only; the only state is
// the constant tables and the result cache.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "player/catalogue/cars.h"
#include "wire/TorqueCurveSample.h"
#include "wire/wire_fwd.h"

class PlayerCar;

namespace Upgrades {

// A state check of the model failed (a slot with an impossible attribute set, too many points,
// an enumeration value out of range). Carries no text.
class InvalidOperation : public std::logic_error {
 public:
  InvalidOperation() : std::logic_error("") {}
};

inline constexpr int16_t Schema_A = 0x1000;
inline constexpr int16_t Schema_B = 0x2000;
inline constexpr int16_t Schema_C = 0x3000;
inline constexpr int16_t Schema_D = 0x4000;

// The summed effect of schemas on a car. Power and Torque: percent the torque curve is raised;
// Weight and ShiftTime: percent taken off; Grip: percent added; Durability: points taken off;
// NitroTorqueRating: a rating turned into torque; NitroDuration: milliseconds added.
class UpgradeInfluence : public Object {
 public:
  double Power = 0;
  double Torque = 0;
  double Weight = 0;
  double Durability = 0;
  double Grip = 0;
  double NitroTorqueRating = 0;
  double NitroDuration = 0;
  double ShiftTime = 0;

  // Adds the other's eight fields to these; returns this.
  UpgradeInfluence& Add(const UpgradeInfluence& other);
  std::string ToString() const;
};

// --- Rounding and fixed point -------------------------------------------------------------

void CheckState(bool condition);  // throws InvalidOperation when false
double r2(double v);
double r3(double v);
double r4(double v);
// Rounded like r2 to 0 decimals, then truncated to 32 bits: +inf gives INT32_MIN, NaN 0, other
// values beyond the range the nearest bound.
int32_t RoundToInt(double v);
double Percent(double value);  // r3(value / 100)
float FromFixedFloat(int32_t value);
int32_t ToFixedFloat(float value);
double FromFixedFloatHighPrecision(int32_t value);

// --- Schemas and influence ----------------------------------------------------------------

struct Points {
  int32_t p[3] = {0, 0, 0};
  int32_t operator[](size_t i) const { return p[i]; }
};

// Null when the record lacks the category's assembly; throws for a value outside the enum.
Ptr<wire::UpgradeAssembly> GetUpgradeAssembly(const wire::Upgrades& upgrades,
                                              wire::UpgradeCategory category);
Ptr<wire::UpgradeAttributes> GetUpgradeAttributes(const wire::UpgradeAssembly& assembly,
                                                  wire::UpgradeUnit unit);
// Attributes above 0 (1 to 3, three only with durability among them); 0 for null.
int32_t GetAttributesCount(const wire::UpgradeAttributes* attributes);
// A preset in point form for a unit of that many attributes; point forms pass unchanged.
int16_t ConvertUpgradeSchema(int16_t upgradeSchema, int32_t attributesCount);
Points ToPoints(int16_t upgradeSchema);
bool IsSchemaDefault(int16_t schema);
double CalculatePrimary(double value, int32_t craftPoints);
double CalculateSecondary(double value, int32_t craftPoints);

double MaxPower(const wire::UpgradeQuota& quota, const wire::UpgradeAttributes& share,
                const wire::UpgradeAttributes& unit);
double MaxTorque(const wire::UpgradeQuota& quota, const wire::UpgradeAttributes& share,
                 const wire::UpgradeAttributes& unit);
double MaxWeight(const wire::UpgradeQuota& quota, const wire::UpgradeAttributes& share,
                 const wire::UpgradeAttributes& unit);
double MaxGrip(const wire::UpgradeQuota& quota, const wire::UpgradeAttributes& share,
               const wire::UpgradeAttributes& unit);
double MaxDurability(const wire::UpgradeQuota& quota, const wire::UpgradeAttributes& share,
                     const wire::UpgradeAttributes& unit);
double MaxShiftTime(const wire::UpgradeQuota& quota, const wire::UpgradeAttributes& share,
                    const wire::UpgradeAttributes& unit);
double MaxNitroTorque(const wire::UpgradeQuota& quota, const wire::UpgradeAttributes& share,
                      const wire::UpgradeAttributes& unit);
double MaxNitroDuration(const wire::UpgradeQuota& quota, const wire::UpgradeAttributes& share,
                        const wire::UpgradeAttributes& unit);

// Adds the effect of one schema (used as 16 bits) in one slot to the target. A missing
// assembly or unit changes nothing; a failed check throws and leaves the target as it was.
void CalculateInfluence(UpgradeInfluence& target, const wire::Upgrades& upgrades,
                        wire::UpgradeCategory category, wire::UpgradeUnit unit,
                        int32_t upgradeSchema);
// A new influence of one schema in one slot of the catalogue car's upgrade record.
Ptr<UpgradeInfluence> CalculateInfluence(const Cars::Car& car, wire::UpgradeCategory category,
                                         wire::UpgradeUnit unit, int32_t upgradeSchema);

// --- Torque curve, grip and nitro ---------------------------------------------------------

using Curve = List<Ptr<wire::TorqueCurveSample>>;

enum class TyreType : int32_t { SPORT = 0, RACING = 1, ALL_SEASON = 2, DRAG = 3, SNOW = 4 };

struct RelativeCurvePoint {
  int16_t Rpm = 0;
  int32_t Index = 0;  // the first sample at or above Rpm
};

Ptr<Curve> CreateDefaultTorqueCurve(const wire::CarDetails& details);
RelativeCurvePoint GetRelativeCurvePoint(double relativePosition, int16_t revLimiter,
                                         const Curve& curve);
std::vector<double> CalculateCoefficients(double factor, int16_t rpmRange,
                                          const RelativeCurvePoint& point, const Curve& curve);
// The curve raised by the influence's power and torque; the very same list when neither is
// above 0. `revLimiter` is the catalogue car's stock rev limiter.
Ptr<Curve> ApplyTorqueAndPowerUpgrades(const Ptr<Curve>& torqueCurve, int16_t revLimiter,
                                       const UpgradeInfluence& summary);
// The same over the details' curve, or over the default curve when it has fewer than two.
Ptr<Curve> ApplyTorqueAndPowerUpgrades(const wire::CarDetails& details, int16_t revLimiter,
                                       const UpgradeInfluence& summary);
float WheelDiam(float width, float profile, float diam);  // metres
float AbsoluteGrip(float width, float profile, float diam, TyreType type);
// A grip rating of at least 1. Tyre and drive types the tables do not name count as no grip.
int32_t CalculateGrip(float width, float profile, float diam, TyreType type,
                      wire::GearType gearType, double frictionMultiplier);
float CalculateGrip(const wire::CarDetails& details);
float CalculateNitroTorqueBonus(float nitroShot, float displacementLitres);
// The grip of the narrowest sport tyre and of the widest drag tyre, the ends of the rating.
float MIN_GRIP();
float MAX_GRIP();

// --- Performance result -------------------------------------------------------------------

// A car's computed performance. Results from the cache are shared: never change one.
class UpgradeResult : public Object {
 public:
  static constexpr int CacheSize = 2048;
  static constexpr float BestOfCoefficient = 1.4f;
  // A kit fitted to a car without nitro of its own gives it a shot of at least this boost
  // (N·m) and time (ms): the car has nothing for the kit to add to, and a schema that adds only
  // boost or only time would give it a shot that never burns.
  static constexpr float FixedKitTorque = 5;
  static constexpr float FixedKitMillis = 4000;

  float Power = 0;   // kW, peak at or below the stock rev limiter
  float Torque = 0;  // N·m, a whole number, peak at or below the stock rev limiter
  float Weight = 0;  // kg
  float Durability = 0;
  float OriginalGrip = 0;
  float Grip = 0;
  float NitroTorqueBonus = 0;  // N·m while nitro fires
  float NitroDurationInMillis = 0;
  float ShiftTimeInMillis = 0;

  UpgradeResult() = default;
  explicit UpgradeResult(const wire::UpgradeResultData& data);

  // The stock result of a catalogue car (cached).
  static Ptr<UpgradeResult> For(const Cars::Car& car);
  // The result under an influence, with an optional rev limiter in place of the stock one.
  static Ptr<UpgradeResult> For(const Cars::Car& car, const UpgradeInfluence& influence,
                                std::optional<int32_t> revLimiter = std::nullopt);
  // The player car's catalogue car under the influence, with its tuned rev limiter.
  static Ptr<UpgradeResult> For(const PlayerCar& playerCar, const UpgradeInfluence& influence);
  // The best result the car can reach (every quota at 1.4 times).
  static Ptr<UpgradeResult> BestOf(const Cars::Car& car);
  static Ptr<UpgradeResult> Empty();

  static Ptr<UpgradeResult> GetCached(const std::string& cacheKey);
  static void PutIntoCache(const std::string& cacheKey, const Ptr<UpgradeResult>& result);
  static void ClearCache();
  static int32_t CachedCount();
  static std::string CacheKeyValue(const Cars::Car& car, const UpgradeInfluence& influence,
                                   std::optional<int32_t> revLimiter);
  static int64_t CacheKeyValue(double value);

  static Ptr<wire::UpgradePotential> ToUpgradePotential(const UpgradeResult& result,
                                                        bool basePotential);
  static void RecalculateTorqueCurve(UpgradeResult& result, const wire::CarDetails& details);

  float GetValue(wire::UpgradeAttribute attribute) const;
  Ptr<wire::UpgradeResultData> GetThriftData() const;
  std::string ToString() const;

  // The re-sampled curve (whole rpm and torque) and the curve given to the simulation.
  const Ptr<Curve>& TorqueCurve() const { return torqueCurve_; }
  const Ptr<Curve>& TorqueCurveOriginal() const { return torqueCurveOriginal_; }
  int32_t StockRevLimiter() const { return stockRevLimiter_; }
  int32_t WeightRank() const { return weightRank_; }
  int32_t ShiftTimeInMillisRank() const { return shiftTimeInMillisRank_; }

 private:
  Ptr<Curve> torqueCurve_ = New<Curve>();
  Ptr<Curve> torqueCurveOriginal_ = New<Curve>();
  int32_t stockRevLimiter_ = 0;
  int32_t weightRank_ = 0;
  int32_t shiftTimeInMillisRank_ = 0;
};

// Details for a simulation of the upgraded car: a copy of `own` (the car's own details, or the
// catalogue car's when null) that carries the result's raised torque curve, weight, shift
// delay and durability, the catalogue tyres' friction scaled by the grip gained, and the
// catalogue car's own nitro with a fitted kit's torque and time on top (a car without nitro
// of its own races the kit's shot alone, `FixedKitTorque` for `FixedKitMillis` at least). Nothing
// given is changed, and applying a result twice gives the same details.
Ptr<wire::CarDetails> UpgradedDetails(const Cars::Car& car, const UpgradeResult& result,
                                      const wire::CarDetails* own = nullptr);

// A developer's dump of an owned car's upgrades, rank and curves, logged at information level;
// the game itself never calls it.
void Debug(const PlayerCar& playerCar);
// One curve: rpm, torque, power in kW and in hp, and the peaks at or below the rev limiter.
std::string DebugCurve(const std::string& title, int32_t revLimiter, const Curve& curve);

}  // namespace Upgrades

// Potential and car rank (0 to 1000) of a performance result.
namespace Upgrade {
Ptr<wire::UpgradePotential> MaxPotential(const Cars::Car& car);
Ptr<wire::UpgradePotential> BasePotential(const Cars::Car& car);
// 0 when any of the three is null.
int32_t CalculatePotentialRank(const wire::UpgradePotential* basePotential,
                               const wire::UpgradePotential* maxPotential,
                               const wire::UpgradePotential* potential);
int32_t GetPotentialRank(const Cars::Car& car, const Upgrades::UpgradeResult& upgraded);
// The smaller and the larger of the attribute in the stock and the best result.
std::pair<float, float> GetMaxMinAttributeValues(const Cars::Car& car,
                                                 wire::UpgradeAttribute attribute);
}  // namespace Upgrade
