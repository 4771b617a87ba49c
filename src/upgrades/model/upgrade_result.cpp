#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_map>

#include "car_scene/physics/car_calculator.h"
#include "car_scene/physics/car_details_extension.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/TorqueCurveSample.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradePotential.h"
#include "wire/UpgradeQuota.h"
#include "wire/UpgradeResultData.h"
#include "wire/Upgrades.h"
#include "wire/codec.h"
#include "wire/schema.h"

namespace Upgrades {

namespace {

// First in, first out: a hit does not refresh its key.
struct ResultCache {
  std::unordered_map<std::string, Ptr<UpgradeResult>> map;
  std::deque<std::string> keys;
};

ResultCache& Cache() {
  static ResultCache cache;
  return cache;
}

Ptr<wire::CarDetails> CopyDetails(const Cars::Car& car) {
  const auto& details = car.Thrift()->Details();
  return details ? wire::Clone(details) : New<wire::CarDetails>();
}

float CarDurability(const Cars::Car& car) {
  const auto& details = car.Thrift()->Details();
  return details ? FromFixedFloat(details->Durability()) : 0.0f;
}

Ptr<Curve> CopyCurve(const Ptr<Curve>& curve) {
  auto copy = New<Curve>();
  if (!curve) return copy;
  for (const auto& s : *curve) {
    auto c = New<wire::TorqueCurveSample>();
    if (s) {
      c->SetRpm(s->Rpm());
      c->SetTorque(s->Torque());
    }
    copy->Add(c);
  }
  return copy;
}

}  // namespace

UpgradeResult::UpgradeResult(const wire::UpgradeResultData& d)
    : Power(static_cast<float>(d.Power())),
      Torque(static_cast<float>(d.Torque())),
      Weight(static_cast<float>(d.Weight())),
      Durability(static_cast<float>(d.Durability())),
      OriginalGrip(static_cast<float>(d.OriginalGrip())),
      Grip(static_cast<float>(d.Grip())),
      NitroTorqueBonus(static_cast<float>(d.NitroTorqueBonus())),
      NitroDurationInMillis(static_cast<float>(d.NitroDurationInMillis())),
      ShiftTimeInMillis(static_cast<float>(d.ShiftTimeInMillis())),
      torqueCurve_(CopyCurve(d.TorqueCurve())),
      torqueCurveOriginal_(CopyCurve(d.TorqueCurveOriginal())),
      stockRevLimiter_(d.StockRevLimiter()),
      weightRank_(d.WeightRank()),
      shiftTimeInMillisRank_(d.ShiftTimeInMillisRank()) {}

Ptr<UpgradeResult> UpgradeResult::For(const Cars::Car& car) {
  const std::string key = "stock-car:" + std::to_string(car.Id());
  if (auto cached = GetCached(key)) return cached;
  auto details = CopyDetails(car);
  auto r = New<UpgradeResult>();
  r->stockRevLimiter_ = details->RevLimiter();
  r->Weight = details->Mass();
  r->weightRank_ = details->Mass();
  r->Durability = FromFixedFloat(details->Durability());
  r->Grip = r->OriginalGrip = CalculateGrip(*details);
  r->NitroTorqueBonus = 0;
  r->NitroDurationInMillis = static_cast<float>(car.Thrift()->NitroDurationInMillis());
  r->ShiftTimeInMillis = static_cast<float>(details->GearShiftingDelay());
  r->shiftTimeInMillisRank_ = details->GearShiftingDelay();
  RecalculateTorqueCurve(*r, *details);
  PutIntoCache(key, r);
  return r;
}

Ptr<UpgradeResult> UpgradeResult::For(const Cars::Car& car, const UpgradeInfluence& influence,
                                      std::optional<int32_t> revLimiter) {
  const std::string key = CacheKeyValue(car, influence, revLimiter);
  if (auto cached = GetCached(key)) return cached;
  auto details = CopyDetails(car);
  const double w = car.Weight();
  const double delay = details->GearShiftingDelay();
  const int16_t stockRevLimiter = details->RevLimiter();

  auto r = New<UpgradeResult>();
  r->stockRevLimiter_ = stockRevLimiter;
  if (revLimiter) details->SetRevLimiter(static_cast<int16_t>(*revLimiter));
  if (influence.Torque > 0 || influence.Power > 0)
    details->SetTorqueCurveSamples(
        ApplyTorqueAndPowerUpgrades(*details, stockRevLimiter, influence));

  const double weight = w - Percent(influence.Weight) * w;
  r->Weight = static_cast<float>(r2(weight));
  r->weightRank_ = static_cast<int32_t>(weight);
  const float durability =
      static_cast<float>(static_cast<double>(CarDurability(car)) - influence.Durability);
  r->Durability = std::clamp(durability, 0.0f, 100.0f);
  r->OriginalGrip = CalculateGrip(*details);
  const double grip = r->OriginalGrip;
  r->Grip = static_cast<float>(r2(Percent(influence.Grip) * grip + grip));
  r->NitroTorqueBonus = std::ceil((car.Displacement() / 6.0f + 1.4f) *
                                  static_cast<float>(influence.NitroTorqueRating));
  r->NitroDurationInMillis =
      static_cast<float>(influence.NitroDuration + car.Thrift()->NitroDurationInMillis());
  const bool kitFitted = influence.NitroTorqueRating > 0 || influence.NitroDuration > 0;
  // The catalogue car's nitro time is its own shot's: a car without one has no nitro.
  if (kitFitted && car.Thrift()->NitroDurationInMillis() <= 0) {
    r->NitroTorqueBonus = std::max(r->NitroTorqueBonus, FixedKitTorque);
    r->NitroDurationInMillis = std::max(r->NitroDurationInMillis, FixedKitMillis);
  }
  const double shift = delay - Percent(influence.ShiftTime) * delay;
  r->ShiftTimeInMillis = static_cast<float>(r2(shift));
  r->shiftTimeInMillisRank_ = static_cast<int32_t>(shift);
  RecalculateTorqueCurve(*r, *details);
  PutIntoCache(key, r);
  return r;
}

Ptr<UpgradeResult> UpgradeResult::For(const PlayerCar& playerCar,
                                      const UpgradeInfluence& influence) {
  auto car = PlayerCarUpgrades::StockCarOf(playerCar);
  return For(*car, influence, PlayerCarUpgrades::OverRevLimiter(playerCar));
}

Ptr<UpgradeResult> UpgradeResult::BestOf(const Cars::Car& car) {
  const std::string key = "best-of-car:" + std::to_string(car.Id());
  if (auto cached = GetCached(key)) return cached;
  auto details = CopyDetails(car);
  static const wire::UpgradeQuota kNoQuota;
  const auto& upgrades = car.Thrift()->Upgrades();
  const wire::UpgradeQuota& quota = upgrades && upgrades->Quota() ? *upgrades->Quota() : kNoQuota;
  auto q = [](int32_t fixed) { return FromFixedFloat(fixed) * BestOfCoefficient; };
  const double w = car.Weight();
  const double delay = details->GearShiftingDelay();

  auto r = New<UpgradeResult>();
  r->stockRevLimiter_ = details->RevLimiter();
  UpgradeInfluence raise;
  raise.Power = q(quota.Power());
  raise.Torque = q(quota.Torque());
  details->SetTorqueCurveSamples(
      ApplyTorqueAndPowerUpgrades(*details, details->RevLimiter(), raise));

  r->Weight = static_cast<float>(std::floor(w - Percent(q(quota.Weight())) * w));
  r->weightRank_ = static_cast<int32_t>(r->Weight);
  r->Durability = static_cast<float>(
      r2(static_cast<double>(CarDurability(car)) - static_cast<double>(q(quota.Durability()))));
  r->OriginalGrip = CalculateGrip(*details);
  const double grip = r->OriginalGrip;
  r->Grip = static_cast<float>(r2(Percent(q(quota.Grip())) * grip + grip));
  const float rating = static_cast<float>(quota.NitroTorqueRating()) * BestOfCoefficient;
  r->NitroTorqueBonus =
      static_cast<float>(r2(std::ceil(rating * (car.Displacement() / 6.0f + 1.4f))));
  const float duration = static_cast<float>(quota.NitroDurationInMillis()) * BestOfCoefficient;
  r->NitroDurationInMillis =
      std::floor(duration + static_cast<float>(car.Thrift()->NitroDurationInMillis()));
  r->ShiftTimeInMillis =
      static_cast<float>(std::floor(delay - Percent(q(quota.ShiftTime())) * delay));
  r->shiftTimeInMillisRank_ = static_cast<int32_t>(r->ShiftTimeInMillis);
  RecalculateTorqueCurve(*r, *details);
  PutIntoCache(key, r);
  return r;
}

Ptr<UpgradeResult> UpgradeResult::Empty() {
  return New<UpgradeResult>();
}

void UpgradeResult::RecalculateTorqueCurve(UpgradeResult& result, const wire::CarDetails& details) {
  result.torqueCurveOriginal_ = CopyCurve(details.TorqueCurveSamples());
  std::vector<vehicle::TorqueSample> samples =
      CarCalculator::TorqueCurve(CarDetailsExtension::ToCarDesc(details));
  auto curve = New<Curve>();
  for (const auto& s : samples) {
    auto c = New<wire::TorqueCurveSample>();
    c->SetRpm(static_cast<int16_t>(RoundToInt(s.rpm)));
    c->SetTorque(static_cast<int16_t>(std::ceil(r4(s.torque))));
    curve->Add(c);
  }
  result.torqueCurve_ = curve;
  if (samples.empty()) {
    result.Power = 0;
    result.Torque = 0;
    return;
  }
  const auto& peak = samples[static_cast<size_t>(
      CarCalculator::FindMaxPowerIndex(samples, result.stockRevLimiter_))];
  result.Power = CarCalculator::TorqueToPower(peak.torque, peak.rpm) / 1000.0f;
  const int t = CarCalculator::FindMaxTorqueIndex(samples, result.stockRevLimiter_);
  result.Torque = (*curve)[static_cast<size_t>(t)]->Torque();
}

// --- Cache --------------------------------------------------------------------------------

Ptr<UpgradeResult> UpgradeResult::GetCached(const std::string& cacheKey) {
  auto& cache = Cache();
  auto it = cache.map.find(cacheKey);
  return it == cache.map.end() ? nullptr : it->second;
}

void UpgradeResult::PutIntoCache(const std::string& cacheKey, const Ptr<UpgradeResult>& result) {
  if (cacheKey.empty()) return;
  auto& cache = Cache();
  if (cache.map.size() > static_cast<size_t>(CacheSize) && !cache.keys.empty()) {
    cache.map.erase(cache.keys.front());
    cache.keys.pop_front();
  }
  cache.map[cacheKey] = result;
  cache.keys.push_back(cacheKey);
}

void UpgradeResult::ClearCache() {
  Cache().map.clear();
  Cache().keys.clear();
}

int32_t UpgradeResult::CachedCount() {
  return static_cast<int32_t>(Cache().map.size());
}

int64_t UpgradeResult::CacheKeyValue(double value) {
  double up = std::ceil(value * 10000.0);
  if (!(up >= -9223372036854775808.0 && up < 9223372036854775808.0))
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(up);
}

std::string UpgradeResult::CacheKeyValue(const Cars::Car& car, const UpgradeInfluence& i,
                                         std::optional<int32_t> revLimiter) {
  std::string key = "upgraded-car-" + std::to_string(car.Id()) + "-";
  if (revLimiter) key += std::to_string(*revLimiter);
  key += "-";
  const double fields[] = {i.Power,         i.Torque,   i.Weight,
                           i.Durability,    i.Grip,     i.NitroTorqueRating,
                           i.NitroDuration, i.ShiftTime};
  for (size_t f = 0; f < 8; ++f) {
    if (f) key += ":";
    key += std::to_string(CacheKeyValue(fields[f]));
  }
  return key;
}

// --- Potential, values, stored form -------------------------------------------------------

Ptr<wire::UpgradePotential> UpgradeResult::ToUpgradePotential(const UpgradeResult& r,
                                                              bool basePotential) {
  auto p = New<wire::UpgradePotential>();
  p->SetGrip(RoundToInt(basePotential ? r.OriginalGrip : r.Grip));
  p->SetShiftTime(RoundToInt(r.shiftTimeInMillisRank_));
  p->SetWeight(RoundToInt(r.weightRank_));
  p->SetNitro(RoundToInt(r.NitroDurationInMillis * r.NitroTorqueBonus));
  double sum = 0;
  for (const auto& s : *r.torqueCurve_) {
    if (s->Rpm() > r.stockRevLimiter_) break;
    sum = r3(sum + r3(static_cast<double>(s->Rpm()) * s->Torque() / 9549.0));
  }
  p->SetPower(RoundToInt(sum));
  return p;
}

float UpgradeResult::GetValue(wire::UpgradeAttribute attribute) const {
  switch (attribute) {
    case wire::UpgradeAttribute::POWER:
      return Power;
    case wire::UpgradeAttribute::TORQUE:
      return Torque;
    case wire::UpgradeAttribute::WEIGHT:
      return Weight;
    case wire::UpgradeAttribute::DURABILITY:
      return Durability;
    case wire::UpgradeAttribute::GRIP:
      return Grip;
    case wire::UpgradeAttribute::NITRO_TORQUE:
      return NitroTorqueBonus;
    case wire::UpgradeAttribute::NITRO_DURATION:
      return NitroDurationInMillis;
    case wire::UpgradeAttribute::SHIFT_TIME:
      return ShiftTimeInMillis;
  }
  std::string name(wire::Describe(attribute).NameOf(static_cast<int32_t>(attribute)));
  if (name.empty()) name = std::to_string(static_cast<int32_t>(attribute));
  throw std::runtime_error("Unknown attribute: " + name);
}

Ptr<wire::UpgradeResultData> UpgradeResult::GetThriftData() const {
  auto d = New<wire::UpgradeResultData>();
  d->SetPower(Power);
  d->SetTorque(Torque);
  d->SetWeight(Weight);
  d->SetDurability(Durability);
  d->SetOriginalGrip(OriginalGrip);
  d->SetGrip(Grip);
  d->SetNitroTorqueBonus(NitroTorqueBonus);
  d->SetNitroDurationInMillis(NitroDurationInMillis);
  d->SetShiftTimeInMillis(ShiftTimeInMillis);
  d->SetTorqueCurve(CopyCurve(torqueCurve_));
  d->SetTorqueCurveOriginal(CopyCurve(torqueCurveOriginal_));
  d->SetStockRevLimiter(stockRevLimiter_);
  d->SetWeightRank(weightRank_);
  d->SetShiftTimeInMillisRank(shiftTimeInMillisRank_);
  return d;
}

std::string UpgradeResult::ToString() const {
  return Format(
      "[UpgradeResult: Power={0:0.####}, Torque={1:0.####}, Weight={2:0.####}, "
      "Durability={3:0.####}, OriginalGrip={4:0.####}, Grip={5:0.####}, "
      "NitroTorqueBonus={6:0.####}, NitroDurationInMillis={7:0.####}, "
      "ShiftTimeInMillis={8:0.####}]",
      Power, Torque, Weight, Durability, OriginalGrip, Grip, NitroTorqueBonus,
      NitroDurationInMillis, ShiftTimeInMillis);
}

Ptr<wire::CarDetails> UpgradedDetails(const Cars::Car& car, const UpgradeResult& result,
                                      const wire::CarDetails* own) {
  auto stock = CopyDetails(car);
  auto details = own ? wire::Clone(*own) : wire::Clone(*stock);
  if (!result.TorqueCurveOriginal()->empty())
    details->SetTorqueCurveSamples(CopyCurve(result.TorqueCurveOriginal()));
  details->SetMass(static_cast<int16_t>(RoundToInt(result.Weight)));
  details->SetGearShiftingDelay(RoundToInt(result.ShiftTimeInMillis));
  details->SetDurability(ToFixedFloat(result.Durability));
  const double gain =
      result.OriginalGrip > 0 ? static_cast<double>(result.Grip) / result.OriginalGrip : 1.0;
  details->SetTyresFrontFrictionMultiplier(
      RoundToInt(stock->TyresFrontFrictionMultiplier() * gain));
  details->SetTyresRearFrictionMultiplier(RoundToInt(stock->TyresRearFrictionMultiplier() * gain));
  if (stock->HasGrip()) details->SetGrip(ToFixedFloat(result.Grip));
  // The car's own nitro (the catalogue car's) with a kit's on top: the kit's torque added to
  // the car's, and the model's nitro time, which holds the car's own time and the kit's. The
  // details carry both in 16 bits: a figure past that holds at the largest one rather than
  // wrapping round to a negative time.
  auto sixteen = [](int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, 0, std::numeric_limits<int16_t>::max()));
  };
  const int32_t kitBonus = RoundToInt(result.NitroTorqueBonus);
  details->SetNitroTorqueBonus(sixteen(stock->NitroTorqueBonus() + kitBonus));
  details->SetNitroDurationInMillis(sixteen(kitBonus > 0 ? RoundToInt(result.NitroDurationInMillis)
                                                         : stock->NitroDurationInMillis()));
  return details;
}

// --- Diagnostic dump ----------------------------------------------------------------------

std::string DebugCurve(const std::string& title, int32_t revLimiter, const Curve& curve) {
  std::string rpm, tq, pwr, hp;
  std::vector<vehicle::TorqueSample> samples;
  for (const auto& s : curve) {
    const float kw = CarCalculator::TorqueToPower(s->Torque(), s->Rpm()) / 1000.0f;
    auto add = [](std::string& line, float v) {
      if (!line.empty()) line += "\t";
      line += FormatValue(Value(v), "0.#");
    };
    add(rpm, s->Rpm());
    add(tq, s->Torque());
    add(pwr, kw);
    add(hp, kw * 1.3596f);
    samples.push_back({static_cast<float>(s->Rpm()), static_cast<float>(s->Torque())});
  }
  std::string text = Format("{0} (RL={1})\n", title, revLimiter) + Format("RPM\t{0}\n", rpm) +
                     Format("TQ\t{0}\n", tq) + Format("PWR\t{0}\n", pwr) + Format("HP\t{0}\n", hp);
  const int p = CarCalculator::FindMaxPowerIndex(samples, revLimiter);
  if (!samples.empty() && static_cast<size_t>(p) < samples.size()) {
    const int t = CarCalculator::FindMaxTorqueIndex(samples, revLimiter);
    const auto& ts = samples[static_cast<size_t>(t)];
    const auto& ps = samples[static_cast<size_t>(p)];
    const float kw = CarCalculator::TorqueToPower(ps.torque, ps.rpm) / 1000.0f;
    text += Format("PEAK TQ={0:0.#}@{1}, PWR={2:0.#}@{3}, HP={4:0.#}@{5}\n", ts.torque, ts.rpm, kw,
                   ps.rpm, kw * 1.3596f, ps.rpm);
  }
  return text;
}

void Debug(const PlayerCar& playerCar) {
  auto stock = PlayerCarUpgrades::StockCarOf(playerCar);
  auto influence = PlayerCarUpgrades::CalculateActiveUpgradesInfluence(playerCar);
  auto result = PlayerCarUpgrades::GetActiveUpgradesResult(playerCar);
  const int32_t stored = PlayerCarUpgrades::CarRank(playerCar);
  const int32_t rank = Upgrade::GetPotentialRank(*stock, *result);
  std::string text =
      Format("--- DEBUG UPGRADES {0} ({1}) ---\n", stock->ModelName(), playerCar.Id());
  text += Format("{0}\n", influence ? influence->ToString() : std::string("null"));
  text += Format("{0}\n", result->ToString());
  text += Format("- Potential rank {0} (recalculated to {1}{2})\n", stored, rank,
                 stored != rank ? " WTF?!" : "");
  text += "   \tPOWER\tGRIP\tWEIGHT\tSHIFT\tNITRO\n";
  auto row = [&text](const char* name, const Ptr<wire::UpgradePotential>& p) {
    if (!p) return;
    text += Format("{0}\t{1}\t{3}\t{4}\t{5}\t{2}\n", name, p->Power(), p->Nitro(), p->Grip(),
                   p->Weight(), p->ShiftTime());
  };
  row("BASE", Upgrade::BasePotential(*stock));
  row("MAX", Upgrade::MaxPotential(*stock));
  row("ACTIVE", UpgradeResult::ToUpgradePotential(*result, false));
  text += DebugCurve("- Original curve", result->StockRevLimiter(), *result->TorqueCurveOriginal());
  text += DebugCurve("- Recalculated curve", result->StockRevLimiter(), *result->TorqueCurve());
  Log::Info(text);
}

}  // namespace Upgrades

// --- Car rank -----------------------------------------------------------------------------

namespace Upgrade {

Ptr<wire::UpgradePotential> MaxPotential(const Cars::Car& car) {
  const auto& upgrades = car.Thrift()->Upgrades();
  return upgrades ? upgrades->Potential() : nullptr;
}

Ptr<wire::UpgradePotential> BasePotential(const Cars::Car& car) {
  return Upgrades::UpgradeResult::ToUpgradePotential(*Upgrades::UpgradeResult::For(car), true);
}

int32_t CalculatePotentialRank(const wire::UpgradePotential* base,
                               const wire::UpgradePotential* max,
                               const wire::UpgradePotential* potential) {
  if (!base || !max || !potential) return 0;
  auto term = [](int32_t value, int32_t low, int32_t high, double weight) {
    const int64_t range = static_cast<int64_t>(high) - low;
    if (range == 0) return 0;
    const int64_t gained = static_cast<int64_t>(value) - low;
    return std::max(
        0, Upgrades::RoundToInt(static_cast<double>(gained) / static_cast<double>(range) * weight));
  };
  return term(potential->Power(), base->Power(), max->Power(), 450) +
         term(potential->Nitro(), base->Nitro(), max->Nitro(), 200) +
         term(potential->Grip(), base->Grip(), max->Grip(), 150) +
         term(potential->Weight(), base->Weight(), max->Weight(), 150) +
         term(potential->ShiftTime(), base->ShiftTime(), max->ShiftTime(), 50);
}

int32_t GetPotentialRank(const Cars::Car& car, const Upgrades::UpgradeResult& upgraded) {
  auto base = BasePotential(car);
  auto max = MaxPotential(car);
  auto potential = Upgrades::UpgradeResult::ToUpgradePotential(upgraded, false);
  return CalculatePotentialRank(base.get(), max.get(), potential.get());
}

std::pair<float, float> GetMaxMinAttributeValues(const Cars::Car& car,
                                                 wire::UpgradeAttribute attribute) {
  float stock = Upgrades::UpgradeResult::For(car)->GetValue(attribute);
  float best = Upgrades::UpgradeResult::BestOf(car)->GetValue(attribute);
  return {std::min(stock, best), std::max(stock, best)};
}

}  // namespace Upgrade
