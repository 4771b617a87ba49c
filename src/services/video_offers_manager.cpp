#include "services/video_offers_manager.h"

#include "core/log.h"
#include "core/system_tools.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/ui_manager.h"
#include "wire/Career.h"
#include "wire/Platform.h"
#include "wire/Profile.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferConfig.h"

std::string VideoOfferTypeExtension::GetPlacementName(wire::VideoOfferType type, int32_t stage) {
  return std::string(wire::EnumName(type)) + "_" + std::to_string(stage);
}

bool VideoOffersManager::IsSupported() {
  switch (static_cast<wire::Platform>(systemTools->GetPlatform())) {
    case wire::Platform::STANDALONE:
    case wire::Platform::AMAZON:
    case wire::Platform::WINDOWS_PHONE:
    case wire::Platform::ANDROID_SAMSUNG:
    case wire::Platform::ANDROID_HUAWEI:
      return false;
    default:
      return true;
  }
}

Ptr<wire::VideoOfferTypeConfig> VideoOffersManager::GetVideoOfferConfigByType(
    wire::VideoOfferType type) {
  if (!IsSupported()) return nullptr;
  const auto& config = settings->Config();
  auto offers = config ? config->VideoOfferConfig() : nullptr;
  if (!offers || !offers->TypeConfigs()) return nullptr;
  return offers->TypeConfigs()->Get(type, nullptr);
}

bool VideoOffersManager::IsTurnOn(wire::VideoOfferType type,
                                  std::optional<wire::EventType> eventType) {
  auto entry = GetVideoOfferConfigByType(type);
  if (!entry || !entry->Active()) return false;
  if (eventType && entry->ExcludedEventTypes() && entry->ExcludedEventTypes()->Contains(*eventType))
    return false;
  if (type == wire::VideoOfferType::FREE_MANAGER_USE) {
    if (!eventType) return false;
    if (*eventType != wire::EventType::CAREER) return true;
    const auto& profile = settings->Profile();
    return profile && profile->Career && profile->Career->CurrentRaceNr() != 0;
  }
  return true;
}

double VideoOffersManager::GetCooldown(wire::VideoOfferType type) {
  auto entry = GetVideoOfferConfigByType(type);
  if (!entry || entry->CooldownInSeconds() <= 0) return 0;
  const auto& profile = settings->Profile();
  if (!profile || !profile->Thrift() || !profile->Thrift()->UsedVideoOffers()) return 0;
  auto use = profile->Thrift()->UsedVideoOffers()->Get(type, nullptr);
  if (!use) return 0;
  const double now = static_cast<double>(settings->CurrentServerTime()) / 1000.0;
  return entry->CooldownInSeconds() - (now - use->LastUseTime());
}

bool VideoOffersManager::IsActive(wire::VideoOfferType type,
                                  std::optional<wire::EventType> eventType) {
  if (!IsAdProviderInitialized() || !IsTurnOn(type, eventType)) return false;
  return GetCooldown(type) <= 0;
}

UIManager* VideoOffersManager::Screens() {
  return DependencyInjector::Has<UIManager>() ? DependencyInjector::Resolve<UIManager>().get()
                                              : nullptr;
}

void VideoOffersManager::Activate(wire::VideoOfferType type, SuccessCallback onSuccess,
                                  VideoOfferDetails offer, Callback<> onFailure) {
  videoOfferType_ = type;
  onSuccess_ = std::move(onSuccess);
  onFailure_ = std::move(onFailure);
  dontVerifyOnServer_ = false;
  lastAdLocalVerificationResult_ = false;

  auto request = New<wire::VideoOfferOrderConfirmRequest>();
  request->SetType(type);
  if (offer.playerCarId != -1) request->SetPlayerCarId(offer.playerCarId);
  if (offer.stockCarId != -1) request->SetCarId(offer.stockCarId);
  if (offer.eventType) request->SetEventType(*offer.eventType);
  if (offer.consumable) request->SetConsumable(*offer.consumable);
  if (offer.amount > 0) request->SetRequiredAmount(offer.amount);
  if (offer.rentCarId >= 0) request->SetRentCarId(offer.rentCarId);
  if (const auto& profile = settings->Profile()) {
    request->SetOrderId(std::to_string(profile->Id()) + "_" + std::string(wire::EnumName(type)));
    request->SetProfileVersion(profile->Version());
    if (profile->PlayerCars) request->SetPlayerCarsVersion(profile->PlayerCars->Version());
  }
  if (offer.purchaseGood) request->SetGood(offer.purchaseGood);
  confirmRequest_ = request;

  LockInputWithLogo();
  ActivateInternal();
}

void VideoOffersManager::LockInputWithLogo() {
  if (auto* ui = Screens()) {
    if (!inputLock_) inputLock_ = ui->LockInput();
    ui->ShowSvLoadingLogo();
  }
}

void VideoOffersManager::ActivateInternal() {
  // No ad can be shown here: the caller hears of the failure at once.
  auto failure = onFailure_;
  Reset(true);
  failure.Fire();
}

void VideoOffersManager::Reset(bool clearCallbacks) {
  if (inputLock_) {
    inputLock_->Unlock();
    inputLock_ = nullptr;
  }
  if (clearCallbacks) {
    onSuccess_.Clear();
    onFailure_.Clear();
  }
  if (auto* ui = Screens()) ui->HideSvLoadingLogo();
  lastAdLocalVerificationResult_ = false;
}

void VideoOffersManager::OnFailure(const std::string& logMessage, wire::VideoOfferType type,
                                   bool showTicker, bool clearOnSuccess) {
  Log::Warning("VideoOffer.OnFailure: " + logMessage);
  if (showTicker) {
    if (type == wire::VideoOfferType::FREE_GOLD ||
        type == wire::VideoOfferType::FREE_ENGINE_REPAIR) {
      DependencyInjector::Resolve<TickersManager>()->ShowMessage("labelAdNoVideoTicker");
    } else if (type == wire::VideoOfferType::FREE_GOLD_TAPJOY) {
      DependencyInjector::Resolve<TickersManager>()->ShowMessage("labelNoOfferTicker");
    }
  }
  Callback<> failure = std::move(onFailure_);
  onFailure_.Clear();
  failure.Fire();
  Reset(clearOnSuccess);
}

REFLECT(VideoOffersManager, Object);
SERVICE(VideoOffersManager)
