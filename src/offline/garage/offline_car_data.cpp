/*
 * Turns the YAML text of an offline car into its values, and those into the physics record the
 * game uses. Parse hands each entry of the root map to the setter kept under its key. The first
 * physics key creates the vehicle description, so a file with only names, class, cylinders or
 * nitro leaves it absent, and Details then falls back to the car table. Single values are checked
 * as they are read, the description as a whole at the end.
 */
#include "offline/garage/offline_car_data.h"

#include <algorithm>

#include "wire/CarClass.h"
#include "wire/record.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "car_scene/physics/car_details_extension.h"
#include "content/cars/car_table.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/resources.h"
#include "wire/CarDetails.h"

namespace {

using vehicle::VehicleDesc;

// Never returns, which is what lets Flag end on a call to it without a value.
[[noreturn]] void Fail(const DataNode& at, const std::string& message) {
  throw DataError(at.Where() + ": " + message);
}

// The whole scalar must be used up by the number: "12.5" passes, while "12 kg" stops at the space
// and is refused. An empty text, a leading plus sign and a value too large for a float, such as
// 1e99, fail as well. The parsing does not depend on the locale.
float Number(const DataNode& n, const std::string& key) {
  if (!n.IsScalar()) Fail(n, key + " wants a number");
  float value = 0;
  const char* end = n.scalar.data() + n.scalar.size();
  auto [p, ec] = std::from_chars(n.scalar.data(), end, value);
  if (ec != std::errc() || p != end) Fail(n, key + " wants a number, not '" + n.scalar + "'");
  return value;
}

bool Flag(const DataNode& n, const std::string& key) {
  if (n.IsScalar() && n.scalar == "true") return true;
  if (n.IsScalar() && n.scalar == "false") return false;
  Fail(n, key + " wants true or false");
}

using Setter = std::function<void(OfflineCarData&, const DataNode&, const std::string&)>;

// Makes a setter from two member pointers, the part within the description and the field within
// the part; "mass", for instance, writes desc->weight.mass. The description is created by
// whichever physics key comes first and reused by the later ones, so the keys may stand in any
// order.
template <class Part>
Setter Field(Part VehicleDesc::* part, float Part::* field) {
  return [part, field](OfflineCarData& d, const DataNode& n, const std::string& key) {
    (d.desc ? *d.desc : d.desc.emplace()).*part.*field = Number(n, key);
  };
}

// The counterpart of Field for true and false, creating the description in the same way.
template <class Part>
Setter Switch(Part VehicleDesc::* part, bool Part::* field) {
  return [part, field](OfflineCarData& d, const DataNode& n, const std::string& key) {
    (d.desc ? *d.desc : d.desc.emplace()).*part.*field = Flag(n, key);
  };
}

// One key sets both axles to the same value; the file has no key for a single axle.
Setter Tyre(float vehicle::TyreDesc::* field) {
  return [field](OfflineCarData& d, const DataNode& n, const std::string& key) {
    VehicleDesc& desc = d.desc ? *d.desc : d.desc.emplace();
    desc.frontTyre.*field = desc.rearTyre.*field = Number(n, key);
  };
}

// The full set of keys a file may use, built on the first call and kept for later ones. Parse
// refuses a key that is not here, so a new value in the files needs its entry in this table first.
const std::map<std::string, Setter, std::less<>>& Setters() {
  using namespace vehicle;
  static const std::map<std::string, Setter, std::less<>> table{
      {"model",
       [](OfflineCarData& d, const DataNode& n, const std::string&) { d.modelName = n.scalar; }},
      {"short",
       [](OfflineCarData& d, const DataNode& n, const std::string&) { d.shortName = n.scalar; }},
      {"class",
       [](OfflineCarData& d, const DataNode& n, const std::string& key) {
         wire::CarClass value{};
         if (!wire::EnumFromName(n.scalar, value)) Fail(n, key + " names no car class");
         d.carClass = value;
       }},
      {"mass", Field(&VehicleDesc::weight, &WeightDesc::mass)},
      {"front_percent", Field(&VehicleDesc::weight, &WeightDesc::frontPercent)},
      {"centre_height_percent", Field(&VehicleDesc::weight, &WeightDesc::upPercent)},
      {"final_drive", Field(&VehicleDesc::gearbox, &GearboxDesc::finalDrive)},
      {"shift_delay", Field(&VehicleDesc::gearbox, &GearboxDesc::shiftDelay)},
      {"up_shift_rpm", Field(&VehicleDesc::gearbox, &GearboxDesc::upShiftRpm)},
      {"clutch_max_torque", Field(&VehicleDesc::transmission, &TransmissionDesc::clutchMaxTorque)},
      {"max_torque", Field(&VehicleDesc::engine, &EngineDesc::maxTorque)},
      {"max_torque_rpm", Field(&VehicleDesc::engine, &EngineDesc::maxTorqueRpm)},
      {"rev_limiter", Field(&VehicleDesc::engine, &EngineDesc::revLimiter)},
      {"cut_rpm", Field(&VehicleDesc::engine, &EngineDesc::cutRpm)},
      {"idle_rpm", Field(&VehicleDesc::engine, &EngineDesc::idleRpm)},
      {"turbo_pressure", Field(&VehicleDesc::engine, &EngineDesc::turboPressure)},
      {"turbo", Switch(&VehicleDesc::engine, &EngineDesc::turbo)},
      {"drag_coefficient", Field(&VehicleDesc::aero, &AeroDesc::cx)},
      {"frontal_area", Field(&VehicleDesc::aero, &AeroDesc::sx)},
      {"tyre_width", Tyre(&TyreDesc::width)},
      {"tyre_profile", Tyre(&TyreDesc::profile)},
      {"rim_diameter", Tyre(&TyreDesc::rimDiameter)},
      {"drive",
       [](OfflineCarData& d, const DataNode& n, const std::string& key) {
         static const std::map<std::string, DriveType, std::less<>> kinds{
             {"rear", DriveType::Rear},
             {"front", DriveType::Front},
             {"four", DriveType::FourWheel},
             {"all", DriveType::AllWheel}};
         auto it = kinds.find(n.scalar);
         if (!n.IsScalar() || it == kinds.end()) Fail(n, key + " wants rear, front, four or all");
         (d.desc ? *d.desc : d.desc.emplace()).transmission.drive = it->second;
       }},
      {"gears",
       [](OfflineCarData& d, const DataNode& n, const std::string& key) {
         // A list without ratios is refused here, before the description is touched.
         if (!n.IsList() || n.items.empty()) Fail(n, key + " wants a list of gear ratios");
         auto& ratios = (d.desc ? *d.desc : d.desc.emplace()).gearbox.ratios;
         // Cleared first, so that the file's ratios replace those the description already holds
         // instead of following them.
         ratios.clear();
         for (const auto& item : n.items) ratios.push_back(Number(item, key));
       }},
      {"torque_curve",
       [](OfflineCarData& d, const DataNode& n, const std::string& key) {
         // Unlike the gears, an empty list passes here and leaves the curve without samples.
         if (!n.IsList()) Fail(n, key + " wants a list of [rpm, torque] pairs");
         auto& curve = (d.desc ? *d.desc : d.desc.emplace()).engine.torqueCurve;
         curve.clear();
         for (const auto& item : n.items) {
           // Checked for each pair before its items are indexed; the error points at the faulty
           // pair, not at the whole list.
           if (!item.IsList() || item.items.size() != 2) Fail(item, key + " wants [rpm, torque]");
           curve.push_back({Number(item.items[0], key), Number(item.items[1], key)});
         }
       }},
      {"cylinders",
       [](OfflineCarData& d, const DataNode& n, const std::string& key) {
         const float count = Number(n, key);
         // A fraction shows up when the value is cut to an integer and compared: 6.5 becomes 6 and
         // differs, 8 stays 8. The range is tested first, so a huge number is refused before the
         // cast.
         if (count < 1 || count > 16 || count != static_cast<float>(static_cast<int32_t>(count)))
           Fail(n, key + " wants a whole number from 1 to 16");
         d.cylinders = static_cast<int32_t>(count);
       }},
      {"nitro_torque",
       [](OfflineCarData& d, const DataNode& n, const std::string& key) {
         // The cast drops the fraction, so 45.9 is stored as 45. Zero or less is accepted here but
         // has no effect in Details.
         d.nitroTorqueBonus = static_cast<int32_t>(Number(n, key));
       }},
      {"nitro_duration_ms",
       [](OfflineCarData& d, const DataNode& n, const std::string& key) {
         d.nitroDurationInMillis = static_cast<int32_t>(Number(n, key));
       }},
  };
  return table;
}

}  // namespace

std::string OfflineCarData::EngineName() const {
  if (cylinders <= 0) return {};
  // The turbo is known only from the file's own physics; a file that gives cylinders but no
  // physics key is named as an engine without one.
  return CarContent::EngineName(cylinders, desc && desc->engine.turbo);
}

Ptr<wire::CarDetails> OfflineCarData::Details(const std::string& assetName) const {
  // Works on a copy, so the weight adjustments below never reach this object and a repeated call
  // starts from the same figures.
  std::optional<vehicle::VehicleDesc> physics = desc;
  if (!physics) {
    const CarContent::CarEntry* entry = CarContent::FindCar(assetName);
    if (!entry || !entry->physics) return nullptr;
    physics = CarContent::PhysicsOf(*entry);
    // The table's physics are those of the car's kind. A car the offline world names no data
    // for (a dealer's car) weighs what its own body does against its kind's, so that no two cars
    // of a kind print the same figures; the cars that have a file keep their kind's weight.
    if (!fromFile) {
      // The three dimensions act as ratios, with a product of 1 leaving the mass as it is. For
      // 1.05, 1 and 1.02 the product is 1.071, which turns 1400 into 1499.
      const float body = entry->length * entry->width * entry->height;
      physics->weight.mass = std::round(physics->weight.mass * body);
      // Brakes and springs are derived from the new, rounded mass and must follow it: 1499 gives a
      // brake torque of 2398.4 and a stiffness of 44970. Otherwise they would still fit the kind's
      // old weight.
      physics->brakes.maxTorque = physics->weight.mass * 1.6f;
      physics->frontSuspension.stiffness = physics->rearSuspension.stiffness =
          physics->weight.mass * 30;
    }
  }
  auto details = CarDetailsExtension::ToCarDetails(*physics);
  // Nitro figures of zero or less are skipped, which leaves in the details whatever the conversion
  // put there.
  if (nitroTorqueBonus > 0) details->SetNitroTorqueBonus(static_cast<int16_t>(nitroTorqueBonus));
  if (nitroDurationInMillis > 0) {
    details->SetNitroDurationInMillis(static_cast<int16_t>(nitroDurationInMillis));
  }
  return details;
}

OfflineCarData OfflineCarData::Parse(std::string_view text, const std::string& fileName) {
  DataNode root = ParseYaml(text, fileName);
  if (!root.IsMap()) Fail(root, "an offline car is a map of its values");
  OfflineCarData data;
  data.fromFile = true;
  for (const auto& entry : root.entries) {
    auto it = Setters().find(entry.key);
    // An unknown key is an error, so a misspelt one cannot silently leave its value at the
    // default.
    if (it == Setters().end()) Fail(entry.value, "unknown key '" + entry.key + "'");
    it->second(data, entry.value, entry.key);
  }
  // Tested after the loop because the name may stand anywhere in the map; it is the one key that
  // each file must have.
  if (data.modelName.empty()) Fail(root, "an offline car needs its model name");
  // A file that names no clutch gets one that carries its engine, as the car table's cars do:
  // the description's default would slip below the peak of a strong engine, and the more so
  // under nitro, so that firing it would cost the run time instead of winning it.
  const bool clutchGiven = std::any_of(root.entries.begin(), root.entries.end(),
                                       [](const auto& e) { return e.key == "clutch_max_torque"; });
  // This waits until all keys are read, since the torque, the curve and the nitro it depends on
  // may come in any order. A car without its own physics has no clutch to fill in.
  if (data.desc && !clutchGiven) {
    // Starts from the stated maximum because a sample of the curve may lie above it, or the curve
    // may be empty.
    float peak = data.desc->engine.maxTorque;
    for (const vehicle::TorqueSample& s : data.desc->engine.torqueCurve)
      peak = std::max(peak, s.torque);
    // The larger of two margins wins: 60% over the plain peak or 20% over the peak with nitro. A
    // peak of 400 with 100 of nitro gives 640 against 600, so 640; with 200 of nitro it is 640
    // against 720, so 720. The second takes over once the nitro exceeds a third of the peak.
    data.desc->transmission.clutchMaxTorque =
        std::max(peak * 1.6f, (peak + static_cast<float>(data.nitroTorqueBonus)) * 1.2f);
  }
  // Comes last so that the derived clutch torque is part of what is checked.
  if (data.desc) vehicle::CheckDescription(*data.desc);
  return data;
}

std::optional<OfflineCarData> OfflineCarData::Load(const std::string& assetName) {
  std::string path = "offline/cars/" + assetName + ".yaml";
  auto text = Resources::LoadText(path);
  if (!text) return std::nullopt;
  return Parse(*text, path);
}
