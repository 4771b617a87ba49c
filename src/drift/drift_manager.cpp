/*
 * Answers questions about drift scenes, points and offers from the settings' drift config and the
 * active profile, and runs the chain of offer screens. The queries read the settings afresh on
 * each call and give null or false when the config or profile is missing. Bonus points are the
 * exception to handing out config data as it is: they are cloned, with bounds taken from the
 * scene. ProccessDriftOffers shows the car offer, then the upgrade offer, and otherwise lets the
 * caller go on.
 */
#include "drift/drift_manager.h"

#include <algorithm>

#include "cars/dealer/car_shop_manager.h"
#include "core/data/thrift_record_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "drift/drift_upgrade_offer.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/product_manager.h"
#include "shop/offers/career_offer_screen.h"
#include "shop/offers/offer_car_screen.h"
#include "ui/screens/ui_manager.h"
#include "wire/BoxQ.h"
#include "wire/DriftConfig.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceConfig.h"
#include "wire/DriftScene.h"
#include "wire/DriftSceneKey.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/EventType.h"
#include "wire/OfferType.h"
#include "wire/Profile.h"
#include "wire/SpecialOffer.h"
#include "wire/thrift_extensions.h"

REFLECT(DriftManager, Object);
SERVICE(DriftManager)

REFLECT(DriftManagerUpgradeOffer, DriftUpgradeOfferCheck);
SERVICE(DriftManagerUpgradeOffer)

bool DriftManagerUpgradeOffer::DriftUpgradeOfferStands() {
  // Resolved at call time; without a DriftManager no offer stands. Passing false makes an offer
  // count even after it was shown.
  auto drift = DependencyInjector::Resolve<DriftManager>();
  return drift && drift->HasValidDriftUpgradeOfferForCurrentCar(false);
}

DriftManager::DriftManager() = default;
DriftManager::~DriftManager() = default;

// Returns a reference to the pointer held by the settings, which may be null; callers check it
// before use.
const Ptr<wire::DriftConfig>& DriftManager::DriftConfig() const {
  return settings->DriftConfig;
}

Ptr<wire::DriftRaceConfig> DriftManager::RaceConfig() const {
  return DriftConfig() ? DriftConfig()->DriftRaceConfig() : nullptr;
}

Ptr<wire::DriftScene> DriftManager::GetScene(wire::RaceTrack track) {
  const auto& config = DriftConfig();
  if (!config || !config->Scenes()) return nullptr;
  for (const auto& [key, scene] : *config->Scenes()) {
    // The map is keyed by a record, so it is scanned for the track alone, and the first matching
    // key wins.
    if (key && key->RaceTrack() == track) return scene;
  }
  return nullptr;
}

Ptr<List<Ptr<wire::DriftRaceBonusPoint>>> DriftManager::CreateBonusPoints(
    const Ptr<wire::DriftScene>& scene,
    const Ptr<List<Ptr<wire::DriftRaceBonusPoint>>>& points) const {
  // Null means the scene has no bonus points at all; a null stage list on a scene that has them
  // gives an empty list instead.
  if (!scene || !scene->BonusPoints()) return nullptr;
  auto out = New<List<Ptr<wire::DriftRaceBonusPoint>>>();
  if (!points) return out;
  for (const Ptr<wire::DriftRaceBonusPoint>& point : *points) {
    if (!point) continue;
    // Only a warning: the point is still matched, and bounds of its own are overwritten with the
    // scene's.
    if (!point->HasId() || point->HasBounds()) {
      Log::Warning("A stage bonus point should have an id and no bounds");
    }
    Ptr<wire::DriftRaceBonusPoint> match;
    for (const Ptr<wire::DriftRaceBonusPoint>& own : *scene->BonusPoints()) {
      if (own && own->Id() == point->Id()) {
        match = own;
        break;
      }
    }
    // With stage ids 1, 2 and 9 and scene ids 1, 2 and 3, the result holds 1 and 2, in the stage's
    // order.
    if (!match) continue;  // the scene does not know it: not raced
    if (!match->HasBounds()) Log::Warning("The scene has no bounds for a stage bonus point");
    // Cloned so that setting the bounds does not change the stage's own point.
    auto copy = wire::Clone(point);
    copy->SetBounds(match->Bounds());
    out->Add(copy);
  }
  return out;
}

Ptr<List<Ptr<wire::DriftRaceBonusPoint>>> DriftManager::CreateBonusPoints(
    wire::RaceTrack track, const Ptr<List<Ptr<wire::DriftRaceBonusPoint>>>& points) {
  return CreateBonusPoints(GetScene(track), points);
}

Ptr<wire::DriftRaceCarPoint> DriftManager::GetCarStartPoint(const Ptr<wire::DriftScene>& scene,
                                                            wire::DriftRacePointId id) const {
  if (!scene || !scene->CarStartPoints()) return nullptr;
  for (const Ptr<wire::DriftRaceCarPoint>& point : *scene->CarStartPoints()) {
    // This is the scene's own point, not a clone, so changing it changes the config for later
    // callers.
    if (point && point->Id() == id) return point;
  }
  return nullptr;
}

Ptr<wire::DriftRaceCarPoint> DriftManager::GetCarStartPoint(wire::RaceTrack track,
                                                            wire::DriftRacePointId id) {
  return GetCarStartPoint(GetScene(track), id);
}

Ptr<List<Ptr<wire::DriftRaceCarPoint>>> DriftManager::GetCarRespawnPoints(wire::RaceTrack track) {
  Ptr<wire::DriftScene> scene = GetScene(track);
  // The list is handed out without cloning its points; treat it as read-only.
  return scene ? scene->CarRespawnPoints() : nullptr;
}

bool DriftManager::IsDriftTutorsFinished() const {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile) return false;
  // Either source is enough: the cross-session flag, or a non-zero DriftRacesCompleted in the
  // profile's record.
  if (profile->CrossSessionData && profile->CrossSessionData->DriftTutorialCompleted()) return true;
  return profile->Thrift() && profile->Thrift()->DriftRacesCompleted();
}

bool DriftManager::HasValidDriftOffer() const {
  if (!IsDriftTutorsFinished()) return false;
  // Needs a registered ProductManager, as the resolved pointer is used directly. Activity is
  // checked against the current time, so a pending offer can stop being valid between two calls.
  auto offer = DependencyInjector::Resolve<ProductManager>()->GetPendingDriftCareerOffer();
  return offer && offer->Offer && ProductManager::IsActive(*offer->Offer, ProductManager::Now());
}

bool DriftManager::HasValidDriftUpgradeOfferForCurrentCar(bool onlyWhenNotShown) const {
  Ptr<wire::SpecialOffer> offer =
      DependencyInjector::Resolve<ProductManager>()->GetCurrentSpecialOffer(
          wire::OfferType::DRIFT_UPGRADE);
  if (!offer || !offer->DriftUpgradeOffer() ||
      !ProductManager::IsActive(*offer, ProductManager::Now())) {
    return false;
  }
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // The offer belongs to one car: made for car 7, it does not stand while car 9 is current, and
  // stands again after switching back if it is still active.
  if (!car || offer->DriftUpgradeOffer()->PlayerCarId() != car->Id()) return false;
  return !onlyWhenNotShown || !ThriftExtensions::WasSpecialOfferShown(*offer);
}

bool DriftManager::ShouldShowDriftRTMUnlockAnimation() const {
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<CrossSessionData> cross = profile ? profile->CrossSessionData : nullptr;
  if (!cross || !cross->ShowTutorialDriftRealtime()) return false;
  // Opened briefings are stored as plain integers, hence the cast; once DRIFT_REALTIME is among
  // them the animation is no longer due.
  const std::vector<int32_t>& opened = cross->OpenedEventBriefings();
  return std::find(opened.begin(), opened.end(),
                   static_cast<int32_t>(wire::EventType::DRIFT_REALTIME)) == opened.end();
}

// Runs again when the car offer closes. With both offers valid, the first call opens the car
// screen and returns, and the second skips it and opens the upgrade screen. With neither, declined
// fires at once.
void DriftManager::ProccessDriftOffers(Callback<> declined) {
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<CrossSessionData> cross = profile ? profile->CrossSessionData : nullptr;
  if (cross && !cross->DriftCarOfferInRaceShown() && HasValidDriftOffer() && uiManager) {
    // Set before the screen opens, so the call made on closing cannot open the same offer again.
    // It stays set even if no screen could be opened.
    cross->SetDriftCarOfferInRaceShown(true);
    if (auto* screen = uiManager->Open<DriftOfferScreen>()) {
      // Shown at most once per profile after a race; leaving it goes on with the next offer.
      screen->OnClosed += {this, [this, declined] { ProccessDriftOffers(declined); }};
      // The close handler is attached first, so a close during Init would still continue the
      // chain.
      screen->Init({}, "Race", true);
      return;
    }
  }
  if (HasValidDriftUpgradeOfferForCurrentCar(true) && uiManager)
    if (auto* screen = uiManager->Open<OfferCarScreen>()) {
      // From here the screen holds the callback, and this function returns without firing it.
      screen->InitCarSuspensionUpgradeOffer(declined);
      return;
    }
  // Reached when no screen was opened, also without a UI manager, so the caller's flow does not
  // stall.
  declined.Fire();
}
