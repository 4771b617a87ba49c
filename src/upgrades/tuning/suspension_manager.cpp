/*
 * Keeps a filtered list of the suspension upgrades waiting for the current car, and the tuning
 * copies of an open tuning session. The list is rebuilt on profile updates and car switches and
 * carries the id of the car it was built for, so queries come back empty when the selection no
 * longer matches. A session runs from InitTuning through Save to FlushTuning, and a successful
 * Save makes the working values the new starting point. The tutorial part looks for its gifted
 * item in the profile's whole inventory, not in the filtered list.
 */
#include "upgrades/tuning/suspension_manager.h"

#include <algorithm>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "net/client.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/free_gift_screens.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/tuning/suspension_extensions.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Config.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuneRequest.h"
#include "wire/SuspensionTuneResponse.h"
#include "wire/SuspensionTuning.h"
#include "wire/SuspensionTuningPreset.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UnlockableContent.h"
#include "wire/codec.h"

REFLECT(SuspensionManager, Object);
SERVICE(SuspensionManager)

SuspensionManager::SuspensionManager() = default;
SuspensionManager::~SuspensionManager() = default;

namespace {

// The map is keyed by id and not by type, so it has to be scanned. Null entries are skipped, and
// the first upgrade of the type is the answer.
Ptr<wire::SuspensionTuningUpgrade> ActiveUpgradeOf(const PlayerCar& car,
                                                   wire::SuspensionTuningType type) {
  const auto& active = car.Thrift()->SuspensionActiveUpgrades();
  if (!active) return nullptr;
  for (const auto& [id, upgrade] : *active)
    if (upgrade && upgrade->Type() == type) return upgrade;
  return nullptr;
}

}  // namespace

void SuspensionManager::PostConstruct() {
  appEventDispatcher->OnProfileUpdate += {this, &SuspensionManager::OnProfileUpdated};
  appEventDispatcher->OnCarSwitched += {this, &SuspensionManager::OnCarSwitched};
}

// Mirrors PostConstruct: a handler added there needs its removal here, or the dispatcher keeps a
// subscription for a disposed manager.
void SuspensionManager::Dispose() {
  appEventDispatcher->OnProfileUpdate -= {this, &SuspensionManager::OnProfileUpdated};
  appEventDispatcher->OnCarSwitched -= {this, &SuspensionManager::OnCarSwitched};
}

void SuspensionManager::OnProfileUpdated(const Ptr<Profile>&) {
  UpdateInventory();
}

void SuspensionManager::OnCarSwitched(const Ptr<PlayerCar>&) {
  UpdateInventory();
}

// The result is null when the car has no details of its own and no catalogue car, so callers check
// it: InitTuning puts empty details in its place and Save logs an empty string.
Ptr<wire::CarDetails> SuspensionManager::DetailsOf(const PlayerCar& car) {
  if (const auto& own = car.Thrift()->Details()) return own;
  auto stock = car.StockCar();
  return stock ? stock->Thrift()->Details() : nullptr;
}

bool SuspensionManager::SuspensionUnlocked() const {
  const auto& profile = settings->Profile();
  if (!profile) return false;
  return Locks(profile->Thrift()->UnlockedContent())
      .IsUnlocked(wire::UnlockableContent::SUSPENSION_TUNING);
}

bool SuspensionManager::IsSuspensionIsLockedForCar(int32_t carId) const {
  // Without a drag-only list in the config no car counts as locked.
  const auto& dragOnly = settings->Config()->GetThriftData()->DragOnlyCars();
  return dragOnly && dragOnly->Contains(carId);
}

bool SuspensionManager::SuspensionIsLockedForCurrentCar() const {
  const auto& profile = settings->Profile();
  auto car = profile ? profile->PlayerCars->CurrentCar() : nullptr;
  return car && IsSuspensionIsLockedForCar(car->CarId());
}

// True only while the list belongs to the car now selected. If the selection has moved on and
// UpdateInventory has not run yet, the list still holds the other car's upgrades, and the queries
// that ask here first treat it as empty.
bool SuspensionManager::ForCurrentCar() const {
  const auto& profile = settings->Profile();
  auto car = profile ? profile->PlayerCars->CurrentCar() : nullptr;
  return car && car->CarId() == inventoryCarId_;
}

int32_t SuspensionManager::UpgradeCountForCurrentCar() const {
  return ForCurrentCar() ? upgradeInventory_->Count() : 0;
}

std::optional<wire::SuspensionTuningLevel> SuspensionManager::GetActiveLevel(
    wire::SuspensionTuningType type) const {
  const auto& profile = settings->Profile();
  auto car = profile ? profile->PlayerCars->CurrentCar() : nullptr;
  auto upgrade = car ? ActiveUpgradeOf(*car, type) : nullptr;
  if (!upgrade) return std::nullopt;
  return upgrade->Level();
}

// 0 stands for no installed upgrade of the type; otherwise this is the level's enum number.
int32_t SuspensionManager::GetActiveLevelInt(wire::SuspensionTuningType type) const {
  auto level = GetActiveLevel(type);
  return level ? static_cast<int32_t>(*level) : 0;
}

bool SuspensionManager::HasPendingUpgrade(wire::SuspensionTuningType type) const {
  if (!ForCurrentCar()) return false;
  // The upgrade is read without a null check because UpdateInventory lets in only items that carry
  // one.
  for (const auto& item : *upgradeInventory_)
    if (item->SuspensionTuningUpgrade()->Type() == type) return true;
  return false;
}

Ptr<List<Ptr<wire::InventoryItem>>> SuspensionManager::GetUpgradeItems(
    wire::SuspensionTuningType type) const {
  auto out = New<List<Ptr<wire::InventoryItem>>>();
  if (!ForCurrentCar()) return out;
  for (const auto& item : *upgradeInventory_)
    if (item->SuspensionTuningUpgrade()->Type() == type) out->Add(item);
  // Insertion keeps items of one level in their list order.
  auto& v = out->Items();
  // The strict less-than stops an item behind its equals. Levels 3, 1, 2 become 1, 3, 2 after i =
  // 1 and 1, 2, 3 after i = 2. The sorted list is the new one, so upgradeInventory_ keeps its own
  // order.
  for (size_t i = 1; i < v.size(); ++i)
    for (size_t j = i; j > 0 && v[j]->SuspensionTuningUpgrade()->Level() <
                                    v[j - 1]->SuspensionTuningUpgrade()->Level();
         --j)
      std::swap(v[j], v[j - 1]);
  return out;
}

void SuspensionManager::InitTuning() {
  // A non-null TuningCurrent marks an open session, so a second call keeps the unsaved edits.
  // FlushTuning has to come first before the values of another car can be taken.
  if (TuningCurrent) return;
  // A session taken over by another device clears the profile; there is nothing to tune then.
  const auto& profile = settings->Profile();
  auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!car) {
    Log::Warning("No current car to tune the suspension of");
    return;
  }
  auto stock = car->StockCar();
  const auto& stockDetails = stock ? stock->Thrift()->Details() : nullptr;
  // Empty details take the place of missing ones, so the three records exist whenever there is a
  // car. The temporary lives to the end of the statement, long enough for its integers to be
  // copied into the new record.
  TuningStock = SuspensionExtensions::ToSuspensionTuning(stockDetails ? *stockDetails
                                                                      : *New<wire::CarDetails>());
  auto own = DetailsOf(*car);
  TuningOnStart = SuspensionExtensions::ToSuspensionTuning(own ? *own : *New<wire::CarDetails>());
  // A separate clone, so that edits to the working copy leave the starting values as they were.
  TuningCurrent = wire::Clone(TuningOnStart);
  Log::InfoFormat("Tuning on start {0}", TuningOnStart->ToString());
}

// Unsaved edits are dropped here. Clearing TuningCurrent is what lets the next InitTuning take new
// copies.
void SuspensionManager::FlushTuning() {
  TuningStock = nullptr;
  TuningOnStart = nullptr;
  TuningCurrent = nullptr;
}

void SuspensionManager::Save(Callback<> onSuccess, Callback<Failure> onFailure) {
  auto request = New<wire::SuspensionTuneRequest>();
  auto presets = New<Map<wire::SuspensionTuningPreset, Ptr<wire::SuspensionTuning>>>();
  // Both presets and the active tuning hold the same TuningCurrent object, so one set of values
  // serves drift and drag alike.
  presets->Set(wire::SuspensionTuningPreset::DRIFT, TuningCurrent);
  presets->Set(wire::SuspensionTuningPreset::DRAG, TuningCurrent);
  request->SetTuningPresets(presets);
  request->SetActiveTuning(TuningCurrent);
  client->Send<wire::SuspensionTuneResponse>(
      wire::Operation::PLAYER_CAR_SUSPENSION_TUNING, request,
      {{Keep{this},
        [this, onSuccess](const Ptr<wire::SuspensionTuneResponse>&) {
          // The profile may have gone while the request was out (a session takeover).
          const auto& profile = settings ? settings->Profile() : nullptr;
          auto car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
          // The car is needed for the log only; without one the save still completes below.
          if (car) {
            auto drag = DetailsOf(*car);
            const auto& drift = car->Thrift()->DriftCarDetails();
            Log::InfoFormat(
                "Suspension drag {0} \n Suspension drift {1}",
                drag ? SuspensionExtensions::ToSuspensionTuning(*drag)->ToString() : std::string(),
                drift ? SuspensionExtensions::ToSuspensionTuning(*drift)->ToString()
                      : std::string());
          }
          // TuningCurrent is null when FlushTuning ran while the request was out; there is no
          // starting point to move then, but the caller still hears of the success.
          if (TuningCurrent) TuningOnStart = wire::Clone(TuningCurrent);
          onSuccess.Fire();
        }}},
      std::move(onFailure));
}

// Keeps at most one item for each pair of type and level, and only levels above the installed one.
// The list is emptied first, so the early returns leave it empty and not stale; with no car the id
// becomes -1 as well.
void SuspensionManager::UpdateInventory() {
  upgradeInventory_->clear();
  const auto& profile = settings->Profile();
  auto car = profile ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!car) {
    inventoryCarId_ = -1;
    return;
  }
  inventoryCarId_ = car->CarId();
  const auto& items = profile->Thrift()->InventoryItems();
  if (!items) return;
  for (const auto& item : *items) {
    const auto& upgrade = item ? item->SuspensionTuningUpgrade() : nullptr;
    if (!upgrade || upgrade->CarId() != inventoryCarId_) continue;
    auto installed = ActiveUpgradeOf(*car, upgrade->Type());
    // With level 2 installed, waiting items of level 1 and 2 are left out and one of level 3
    // stays. With nothing installed in the category, no level is left out.
    if (installed && installed->Level() >= upgrade->Level()) continue;
    auto& list = upgradeInventory_->Items();
    auto same = std::find_if(list.begin(), list.end(), [&](const Ptr<wire::InventoryItem>& i) {
      return i->SuspensionTuningUpgrade()->Type() == upgrade->Type() &&
             i->SuspensionTuningUpgrade()->Level() == upgrade->Level();
    });
    // Of two items with the same type and level the tutorial gift wins in either order: met second
    // it replaces the plain one and goes to the end of the list, met first it stays because a
    // plain duplicate is not added.
    if (same == list.end()) {
      list.push_back(item);
    } else if (IsTutorialItem(*item)) {
      list.erase(same);
      list.push_back(item);
    }
  }
}

// Both marks are needed: an item that is merely unmarketable, or whose upgrade is merely free, is
// not the gift.
bool SuspensionManager::IsTutorialItem(const wire::InventoryItem& item) {
  const auto& upgrade = item.SuspensionTuningUpgrade();
  return upgrade && item.Unmarketable() && upgrade->Free();
}

// Reads the profile's inventory directly, so the gift is found even when UpdateInventory left it
// out because its level is already installed.
Ptr<wire::InventoryItem> SuspensionManager::GetTutorialInventoryItemForCurrentCar() const {
  const auto& profile = settings->Profile();
  auto car = profile ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!car || !profile->Thrift()->InventoryItems()) return nullptr;
  for (const auto& item : *profile->Thrift()->InventoryItems())
    if (item && IsTutorialItem(*item) && item->SuspensionTuningUpgrade()->CarId() == car->CarId())
      return item;
  return nullptr;
}

wire::SuspensionTuningType SuspensionManager::GetTutorialItemType() const {
  auto item = GetTutorialInventoryItemForCurrentCar();
  return item ? item->SuspensionTuningUpgrade()->Type() : wire::SuspensionTuningType{};
}

bool SuspensionManager::SuspensionTutorialShown() const {
  const auto& profile = settings->Profile();
  return profile && profile->CrossSessionData &&
         profile->CrossSessionData->SuspensionTutorialShown();
}

void SuspensionManager::SetSuspensionTutorialShown(bool shown) {
  Log::InfoFormat("Set SuspensionTutorialShown {0}", shown ? "True" : "False");
  const auto& profile = settings->Profile();
  if (!profile || !profile->CrossSessionData) return;
  profile->CrossSessionData->SetSuspensionTutorialShown(shown);
}

bool SuspensionManager::ShouldShowSuspensionTutorial() const {
  const auto& profile = settings->Profile();
  if (!profile) return false;
  // A car whose active-upgrades map exists counts even if the map is empty, and one such car among
  // all the player's cars is enough to rule the tutorial out.
  bool hasMap = false;
  for (const auto& car : profile->PlayerCars->Items())
    if (car->Thrift()->SuspensionActiveUpgrades()) hasMap = true;
  auto item = GetTutorialInventoryItemForCurrentCar();
  const bool shown = SuspensionTutorialShown();
  const int32_t content = static_cast<int32_t>(wire::UnlockableContent::SUSPENSION_TUNING);
  // An entry in either place counts as unlocked.
  const bool unlocked = profile->UpgradesUnlocks->Contains(content) ||
                        Locks(profile->Thrift()->UnlockedContent())
                            .IsUnlocked(wire::UnlockableContent::SUSPENSION_TUNING);
  auto flag = [](bool v) { return std::string(v ? "True" : "False"); };
  Log::InfoFormat("tutor shown {0} has car {1} detail {2} upgrades {3}", flag(shown), flag(hasMap),
                  flag(item != nullptr), flag(unlocked));
  return !hasMap && !shown && item && unlocked;
}

void SuspensionManager::ShowSuspensionTutorial(Callback<> onTutorialNotShown) {
  if (!ShouldShowSuspensionTutorial()) {
    onTutorialNotShown.Fire();
    return;
  }
  // Stored before the popup opens, so from here on ShouldShowSuspensionTutorial answers no and a
  // repeated call goes to onTutorialNotShown.
  SetSuspensionTutorialShown(true);
  SuspensionTutorialInProgress = true;
  Ptr<wire::InventoryItem> item = GetTutorialInventoryItemForCurrentCar();
  UIManager* ui = uiManager.get();
  if (!item || !ui) return;
  // Runs when the popup calls back, so the scene and the UI manager are looked up at that moment.
  // If the active scene's name already contains "Garage" nothing is loaded; otherwise the garage
  // opens with the upgrade categories.
  Callback<> accepted{{this, [this] {
                         Runtime* rt = Runtime::Current();
                         Scene* scene = rt ? rt->ActiveScene() : nullptr;
                         if (scene && scene->Name().find("Garage") != std::string::npos) return;
                         if (UIManager* u = uiManager.get())
                           u->LoadScene(SceneName::Garage, &UpgradeCategoriesScreen::StaticType(),
                                        {}, false, {});
                       }}};
  if (auto* popup = ui->Open<GiftRewardPopupScreen>())
    popup->Init(Localize("labelSuspUnlockHeader"), Localize("labelSuspUnlockBody"), item,
                "character1", std::move(accepted));
}

// Stores the shown flag again, so finishing alone is enough to keep the tutorial from being
// offered, however it was started.
void SuspensionManager::SetTutorialFinished() {
  SetSuspensionTutorialShown(true);
  SuspensionTutorialInProgress = false;
  DependencyInjector::Resolve<FirebaseAnalyticsManager>()->TrackTutorialCompleted(
      "suspension_tutorial");
}
