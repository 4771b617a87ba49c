// Gearbox tuning: the unlocked levels (basic, advanced, over-rev limiter), the stock, installed
// and edited gearbox of the current car while the tuning screen is open (every gearbox handed
// out has an over-rev limiter), saving, the test drive's distance and surface, earlier test runs
// and the speed graph. Offline mode overrides the two test-run look-ups. Main thread only.
#pragma once

#include <vector>

#include "car_scene/physics/car_calculator.h"
#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/Distance.h"
#include "wire/Surface.h"
#include "wire/UnlockableContent.h"
#include "wire/wire_fwd.h"

class CarUpgradesManager;
class Settings;
class UIManager;

class TuningManager : public Object {
  REFLECTED;

 public:
  TuningManager();
  ~TuningManager() override;

  bool TuningUnlocked() const;
  bool AdvancedUnlocked() const;
  bool OverRevUnlocked() const;

  const Ptr<wire::GearboxTuning>& StockGearbox() const { return stockGearbox_; }
  const Ptr<wire::GearboxTuning>& GearboxOnStart() const { return gearboxOnStart_; }
  // The held gearbox itself, its over-rev limiter filled in first.
  Ptr<wire::GearboxTuning> CurrentGearbox();
  // Fills in the given gearbox's over-rev limiter, then holds a copy of it.
  void SetCurrentGearbox(const Ptr<wire::GearboxTuning>& gearbox);
  // A limiter of 0 becomes the current car's effective rev limiter.
  void ValidateZeroOverrev(const Ptr<wire::GearboxTuning>& tuning) const;

  // Kept per profile across sessions.
  wire::Distance SelectedDistance() const;
  void SetSelectedDistance(wire::Distance distance);
  wire::Surface SelectedSurface = wire::Surface::ASPHALT;
  void ToggleRainSurface(bool rain);
  Ptr<wire::TuningTestRaceData> LastRace;

  // Opens tuning on the current car unless a gearbox is held already.
  void Init();
  void Clear();
  // Saves the edited gearbox as the car's active tuning.
  void Save(Callback<> onDone, Callback<Failure> onException);
  // The level whose unlock message is due; the screen opens directly when it was shown.
  void OpenTuning();
  void LoadTuningRace();

  virtual Ptr<wire::TuningTestRaceData> GetBestRace(wire::Distance distance, wire::Surface surface);
  virtual Ptr<List<Ptr<wire::TuningTestRaceData>>> GetTestRaces(
      const Ptr<wire::TuningTestdriveKey>& raceKey);
  // Rpm and road speed at each shift point and just after it, to the limiter in top gear.
  std::vector<CarCalculator::RpmSpeed> GetTuningGraph(const wire::GearboxTuning& tuning) const;

  // The unlock level reached and the text key of its message.
  std::pair<wire::UnlockableContent, const char*> CurrentLevel() const;

  Inject<::Settings> settings{this};
  Inject<::UIManager> uiManager{this};
  Inject<::CarUpgradesManager> carUpgradesManager{this};

 private:
  void OpenTuningScreen();
  Ptr<wire::GearboxTuning> stockGearbox_;
  Ptr<wire::GearboxTuning> gearboxOnStart_;
  Ptr<wire::GearboxTuning> currentGearbox_;
};
