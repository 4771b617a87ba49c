// The settings root of offline mode: the same state as the online root, but it saves nothing,
// tells the device's local time as the server time and never answers an absent price. Made
// by offline-mode entry from the root it replaces. Main thread only.
#pragma once

#include <cstdint>

#include "player/settings.h"

class OfflineSettings : public Settings {
  REFLECTED;

 public:
  // The price the offline video offers give for free gold.
  static constexpr int32_t kFreeGoldPriceListId = 3333;
  // An hour begun of the crew racer's work, ended at once.
  static constexpr int32_t kRacerSpeedUpPriceListId = 3334;

  // Defaults, with `current`'s client version code when a root is given (may be null), and
  // the offline price list filled in.
  explicit OfflineSettings(const Settings* current = nullptr);
  ~OfflineSettings() override;

  // Offline progress is not kept: neither the settings file nor the credentials backup is
  // written, so an online player's files stay as they were.
  void Persist() override;
  void UpdateProfilesBackup() override;

  // The device's local wall-clock time counted as if it were UTC.
  int64_t CurrentServerTime() const override;
  int64_t CurrentServerTimestamp() const override;

  // The listed price; a missing id first refills the offline price list, and an id still
  // missing then gives a price with no field set. Never null.
  Ptr<wire::Price> GetPrice(int32_t id) const override;
  // Lists `price` under `id` unless the id is listed already.
  void AddPrice(int32_t id, Ptr<wire::Price> price);
  using Settings::AddPrice;

  // The car-entity price listed under `id` itself, not a copy, so that a change to it holds for
  // every later look-up; null when the id is not listed.
  Ptr<wire::Price> StoredCarEntityPrice(int32_t id);

  // Adds the offline price list's entries whose ids are not listed yet.
  void InitPriceList();

  // The dealer's price of an offline catalogue car under the car's own id: a few races'
  // winnings in funds, or a little premium currency, by its class level, and more for a car
  // whose power is beyond its class (six funds a kilowatt, in hundreds), so that a stronger
  // car never sells for less than a weaker one of a higher class.
  void AddCarPrice(int32_t carId, int32_t classLevel, float powerKw = 0);

 private:
  Ptr<Map<int32_t, Ptr<wire::Price>>> carPrices_;
};

// The device's local time in seconds since 1970-01-01, read as if the local clock were UTC.
int64_t LocalTimestampNow();
