// A car statistic as the screens take it: the attribute, its value in the units the player
// chose (metric or imperial, fixed when the unit is made) and the model's own metric value,
// with the attribute's name, suffix and number format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "player/catalogue/cars.h"
#include "wire/UpgradeAttribute.h"

namespace Upgrades {
class UpgradeResult;
}

struct MeasurementUnit {
  wire::UpgradeAttribute attribute = wire::UpgradeAttribute::POWER;
  float quantity = 0;  // in the units chosen when the unit was made
  float metric = 0;    // as given: kW, N·m, kg, milliseconds, plain numbers

  // Converts power to hp (x 1.3596), torque to lb·ft and weight to lb when imperial is chosen.
  static MeasurementUnit ToMU(wire::UpgradeAttribute attribute, float value);

  std::string Name() const;
  // Read with the option of the moment: GRIP has none, DURABILITY no blank before it.
  std::string Suffix() const;
  std::string ToString() const;
  std::string ToString(std::string_view format) const;

  float operator-(const MeasurementUnit& other) const { return quantity - other.quantity; }
  bool operator>(const MeasurementUnit& other) const { return quantity > other.quantity; }
  bool operator<(const MeasurementUnit& other) const { return quantity < other.quantity; }
  // Equal quantities give the right operand.
  static MeasurementUnit Max(const MeasurementUnit& a, const MeasurementUnit& b);
  static MeasurementUnit Min(const MeasurementUnit& a, const MeasurementUnit& b);
  static bool IsZero(const MeasurementUnit& unit);
};

namespace MeasurementUnitExtensions {

// The eight attributes of a result or a catalogue car in a fixed order, each value read only
// when the walk reaches it. Every begin() starts again at POWER.
class MeasurementUnitEnumerable {
 public:
  using Reader = float (*)(const void* source, wire::UpgradeAttribute attribute);

  class iterator {
   public:
    iterator(const MeasurementUnitEnumerable* owner, int index) : owner_(owner), index_(index) {}
    MeasurementUnit operator*() const;
    iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator!=(const iterator& other) const { return index_ != other.index_; }

   private:
    const MeasurementUnitEnumerable* owner_;
    int index_;
  };

  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, 8}; }

  // The units of a result (its upgraded grip) or of a catalogue car (nitro torque 0). The
  // source must outlive the walk.
  static MeasurementUnitEnumerable Units(const Upgrades::UpgradeResult& result);
  static MeasurementUnitEnumerable Units(const Cars::Car& car);

 private:
  MeasurementUnitEnumerable(const void* source, Reader reader) : source_(source), reader_(reader) {}
  const void* source_;
  Reader reader_;
};

}  // namespace MeasurementUnitExtensions
