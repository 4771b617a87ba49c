/*
 * Runs a gearbox tuning session on the current car: Init takes the stock, starting and working
 * gearboxes, Save sends a copy of the working one, and Clear ends the session. OpenTuning decides
 * whether an unlock popup comes before the tuning screen. For test drives the code picks the race
 * by the selected distance and surface, and it computes the speed graph of a given gearbox. The
 * current car is looked up anew on each use, because the profile can vanish between calls.
 */
#include "upgrades/tuning/tuning_manager.h"

#include "race/drivers/race_tuning.h"

#include <algorithm>

#include "car_scene/physics/car_details_extension.h"
#include "core/log.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/tuning/gearbox/tuning_screen.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/GearboxTuning.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestRacesData.h"
#include "wire/TuningTestdriveKey.h"
#include "wire/codec.h"
#include "wire/schema.h"

REFLECT(TuningManager, Object);
SERVICE(TuningManager)

TuningManager::TuningManager() = default;
TuningManager::~TuningManager() = default;

namespace {

bool Unlocked(const Settings& settings, wire::UnlockableContent content) {
  const auto& profile = settings.Profile();
  return profile && Locks(profile->Thrift()->UnlockedContent()).IsUnlocked(content);
}

// The current car, or none when there is no active profile: another device taking the session
// over clears the profile, also while a request is out.
Ptr<PlayerCar> CurrentCarOf(const Settings& settings) {
  const auto& profile = settings.Profile();
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

}  // namespace

bool TuningManager::TuningUnlocked() const {
  return Unlocked(*settings, wire::UnlockableContent::GEARBOX_TUNING);
}
bool TuningManager::AdvancedUnlocked() const {
  return Unlocked(*settings, wire::UnlockableContent::GEARBOX_TUNING_ADVANCED);
}
bool TuningManager::OverRevUnlocked() const {
  return Unlocked(*settings, wire::UnlockableContent::OVERREV_LIMITER);
}

// A limiter of 0 counts as not set and is replaced with the current car's value, in the passed
// object itself. Without a car the 0 stays, which is why the callers check again at each use.
void TuningManager::ValidateZeroOverrev(const Ptr<wire::GearboxTuning>& tuning) const {
  if (!tuning || tuning->OverRevLimiter() != 0) return;
  auto car = CurrentCarOf(*settings);
  if (car) tuning->SetOverRevLimiter(PlayerCarUpgrades::OverRevLimiter(*car));
}

// Reading may fill in the limiter, so this is not const. The result is the working gearbox itself,
// and a change made through it is an edit of the session.
Ptr<wire::GearboxTuning> TuningManager::CurrentGearbox() {
  ValidateZeroOverrev(currentGearbox_);
  return currentGearbox_;
}

// The limiter is filled in on the caller's object before the clone is taken, so both have it;
// later changes to the caller's object do not reach the session.
void TuningManager::SetCurrentGearbox(const Ptr<wire::GearboxTuning>& gearbox) {
  ValidateZeroOverrev(gearbox);
  currentGearbox_ = gearbox ? wire::Clone(gearbox) : nullptr;
}

wire::Distance TuningManager::SelectedDistance() const {
  const auto& profile = settings->Profile();
  if (!profile || !profile->CrossSessionData) return wire::Distance::DISTANCE_1;
  return static_cast<wire::Distance>(profile->CrossSessionData->LastDistance());
}

void TuningManager::SetSelectedDistance(wire::Distance distance) {
  const auto& profile = settings->Profile();
  if (!profile || !profile->CrossSessionData) return;
  profile->CrossSessionData->SetLastDistance(static_cast<int32_t>(distance));
}

void TuningManager::ToggleRainSurface(bool rain) {
  SelectedSurface = rain ? wire::Surface::WET_ASPHALT : wire::Surface::ASPHALT;
}

void TuningManager::Init() {
  ValidateZeroOverrev(currentGearbox_);
  // An open session keeps its edits, so Clear has to run before the gearbox of another car can be
  // taken.
  if (currentGearbox_) return;
  auto car = CurrentCarOf(*settings);
  if (!car) {
    Log::Warning("No current car to tune the gearbox of");
    return;
  }
  stockGearbox_ = PlayerCarUpgrades::StockTuning(*car);
  const auto& active = car->Thrift()->ActiveTuning();
  gearboxOnStart_ = wire::Clone(active ? active : stockGearbox_);
  if (!gearboxOnStart_->Gears()) gearboxOnStart_->SetGears(New<List<int32_t>>());
  auto& gears = gearboxOnStart_->Gears()->Items();
  const auto& stock = stockGearbox_->Gears()->Items();
  // Brings the list to the stock number of gears. An added gear takes the stock ratio but no more
  // than the gear before it: saved 3000, 1500 with stock 3200, 2100, 1600, 1200 becomes 3000,
  // 1500, 1500, 1200. Surplus gears are cut from the top.
  while (gears.size() < stock.size())
    gears.push_back(gears.empty() ? stock[gears.size()]
                                  : std::min(gears.back(), stock[gears.size()]));
  while (gears.size() > stock.size()) gears.pop_back();
  // SetCurrentGearbox may fill in the limiter of the object it is given, so it gets a clone and
  // gearboxOnStart_ keeps the stored value.
  SetCurrentGearbox(wire::Clone(gearboxOnStart_));
}

void TuningManager::Clear() {
  SetCurrentGearbox(nullptr);
  gearboxOnStart_ = nullptr;
  stockGearbox_ = nullptr;
}

void TuningManager::Save(Callback<> onDone, Callback<Failure> onException) {
  ValidateZeroOverrev(currentGearbox_);
  // A copy goes out: the car must not take edits made after the save as its own.
  carUpgradesManager->SaveTuningPresets(nullptr, wire::Clone(currentGearbox_),
                                        {{Keep{this},
                                          [this, onDone] {
                                            ValidateZeroOverrev(currentGearbox_);
                                            // The starting point moves only once the save has
                                            // succeeded; after a failure it still holds the values
                                            // from before. The clone keeps later edits out of it.
                                            gearboxOnStart_ = wire::Clone(currentGearbox_);
                                            onDone.Fire();
                                          }}},
                                        std::move(onException));
}

// Later checks overwrite earlier ones, so with both the advanced and the over-rev unlock the
// result is OVERREV_LIMITER. GEARBOX_TUNING is also the result when nothing is unlocked.
std::pair<wire::UnlockableContent, const char*> TuningManager::CurrentLevel() const {
  std::pair<wire::UnlockableContent, const char*> level{wire::UnlockableContent::GEARBOX_TUNING,
                                                        "labelTuningPopUpText1"};
  if (AdvancedUnlocked())
    level = {wire::UnlockableContent::GEARBOX_TUNING_ADVANCED, "labelTuningPopUpText2"};
  if (OverRevUnlocked())
    level = {wire::UnlockableContent::OVERREV_LIMITER, "labelTuningPopUpText3"};
  return level;
}

void TuningManager::OpenTuningScreen() {
  if (TuningScreen* screen = TuningScreen::Open()) screen->OpenMain();
}

void TuningManager::OpenTuning() {
  if (!settings->Profile()) return;
  auto [level, key] = CurrentLevel();
  // Holds the level whose popup was last answered. The popup comes up when the current level
  // differs from it, so a newly unlocked level brings its own message once.
  auto& last = settings->Profile()->LastTuningTutorial;
  const int32_t value = static_cast<int32_t>(level);
  if (last && *last == value) {
    OpenTuningScreen();
    return;
  }
  // With no level on record and the highest one already open, the level is recorded and the screen
  // opens without a popup.
  if (!last && level == wire::UnlockableContent::OVERREV_LIMITER) {
    Log::Info("This is an old profile, skipping tuning tutorial");
    last = value;
    OpenTuningScreen();
    return;
  }
  Log::Info("Unlock message " + std::string(wire::Describe(level).NameOf(value)));
  auto* popup = uiManager->Open<GameEventsPopupScreen>();
  if (!popup) return;
  EventsPopupConfig config;
  config.Title = Localize("labelTuningPopUpHeader");
  config.PlainText = Localize(key);
  config.ActionButtonText = Localize("buttonLabelTune");
  config.Background = "EventTiles/Drift_Big";
  config.Character = CharacterType::Mechanic;
  // Only the number is captured. The profile that last refers to may be gone when the button is
  // pressed, so it is fetched and checked again. The level is recorded here and not when the popup
  // opens, so a popup that is never answered comes up again.
  popup->Init(config, {{Keep{this}, [this, value] {
                          if (settings->Profile()) settings->Profile()->LastTuningTutorial = value;
                          OpenTuningScreen();
                        }}});
}

void TuningManager::LoadTuningRace() {
  auto best = GetBestRace(SelectedDistance(), SelectedSurface);
  auto ui = DependencyInjector::Resolve<UIManager>();
  if (!ui) return;
  // Against the best earlier run when there is one, else alone; both on the night street.
  ui->LoadRace("RaceAmsterdamNight",
               best ? RaceTuning::StaticType() : RaceTuningAlone::StaticType(), {});
}

namespace {
Ptr<wire::TuningTestRacesData> CurrentCarRuns(const Settings& settings) {
  auto car = CurrentCarOf(settings);
  // A car can only come from an existing profile, so Profile() needs no check of its own here.
  return car ? settings.Profile()->GetTuningTestRaces(car->Id()) : nullptr;
}
}  // namespace

Ptr<wire::TuningTestRaceData> TuningManager::GetBestRace(wire::Distance distance,
                                                         wire::Surface surface) {
  auto runs = CurrentCarRuns(*settings);
  auto best = runs ? runs->GetBest(distance, surface) : nullptr;
  // A best run without its OpponentGame counts as none, and LoadTuningRace then starts the race
  // alone.
  return best && best->OpponentGame() ? best : nullptr;
}

Ptr<List<Ptr<wire::TuningTestRaceData>>> TuningManager::GetTestRaces(
    const Ptr<wire::TuningTestdriveKey>& key) {
  auto runs = CurrentCarRuns(*settings);
  return runs ? runs->GetRacesList(key) : nullptr;
}

std::vector<CarCalculator::RpmSpeed> TuningManager::GetTuningGraph(
    const wire::GearboxTuning& tuning) const {
  auto car = CurrentCarOf(*settings);
  if (!car) return {};
  const auto& own = car->Thrift()->Details();
  auto details = own ? own : PlayerCarUpgrades::StockCarOf(*car)->Thrift()->Details();
  if (!details) return {};
  // The description is a local one, so the trial ratios below do not touch the car.
  vehicle::VehicleDesc desc = CarDetailsExtension::ToCarDesc(*details);
  const size_t gears = tuning.Gears() ? tuning.Gears()->size() : 0;
  // One entry more than there are gears: entry 0 is the idle speed, the rest the limiter. Two
  // gears with idle at 900 and the limiter at 7500 give 900, 7500, 7500.
  std::vector<float> points(gears + 1, static_cast<float>(tuning.OverRevLimiter()));
  points[0] = desc.engine.idleRpm;
  desc.gearbox.finalDrive = tuning.FinalDrive() / 1000.0f;
  // Ratios are stored in thousandths, so 3200 becomes 3.2. The loop stops at the shorter list, and
  // gears the tuning does not cover keep the car's own ratio.
  for (size_t g = 0; g < gears && g < desc.gearbox.ratios.size(); ++g)
    desc.gearbox.ratios[g] = (*tuning.Gears())[g] / 1000.0f;
  return CarCalculator::GearRatioVsRpmAndSpeed(desc, static_cast<float>(tuning.OverRevLimiter()),
                                               points);
}
