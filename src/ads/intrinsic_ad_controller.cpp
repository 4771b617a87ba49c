/*
 * Controls ads that are drawn by objects of the scene and decides when they may be seen. Each
 * controller waits for the ads framework, checks provider list, availability and purchases, then
 * starts its provider; load events lead to showing or hiding its graphic or renderer. An aggregate
 * controller orders several of them by provider priority and picks the first loaded one. A camera
 * component tells the in-scene ads platform which camera to use.
 */
#include "ads/intrinsic_ad_controller.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "ads/ads_manager.h"
#include "ads/ads_settings.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_component.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_graphic.h"
#include "platform/services/in_scene_ads.h"

REFLECT(AIntrinsicAdController, Component, FIELD(_autoShowOnLoaded), FIELD(_targetSize),
        METHOD(Show), METHOD(Hide), PROPERTY(AutoShowOnLoaded));
REFLECT(GoogleMobileAdsIntrinsicAdController, AIntrinsicAdController);
REFLECT(AggregateIntrinsicAdController, Component, FIELD(_intrinsicAdControllers),
        FIELD(_targetSize));
REFLECT(IntrinsicAdsCamera, Component, FIELD(_camera));

namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return std::ranges::equal(a, b,
                            [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

// ---- AIntrinsicAdController ----

void AIntrinsicAdController::FindVisual() const {
  if (visualLooked_) return;
  // Set even when nothing is found, so the search runs once and a visual added to the object later
  // is not noticed.
  visualLooked_ = true;
  graphic_ = GetComponent<UiGraphic>();
  renderer_ = GetComponent<RenderComponent>();
}

bool AIntrinsicAdController::IsShown() const {
  FindVisual();
  // A UI graphic takes precedence over a renderer when the object has both.
  if (graphic_) return graphic_->Enabled();
  if (renderer_) return renderer_->Enabled();
  return false;
}

bool AIntrinsicAdController::SetVisible(bool visible) {
  FindVisual();
  if (graphic_) {
    graphic_->SetEnabled(visible);
    return true;
  }
  if (renderer_) {
    renderer_->SetEnabled(visible);
    return true;
  }
  // False tells Show and Hide that there was nothing to switch, so they raise no event and log
  // nothing.
  return false;
}

AdInfo AIntrinsicAdController::GetAdInfo() const {
  AdInfo info(ProviderName(), AdsConstants::IntrinsicName);
  info.AdUnit = AdUnitId();
  info.Placement = PlacementName();
  info.NetworkName = ProviderName();
  return info;
}

void AIntrinsicAdController::Show() {
  // Remembered even when the ad cannot be shown now, so OnAvailabilityChanged can make up for it
  // later.
  showRequested_ = true;
  if (AdsAvailability::IntrinsicAdsDisabled() || forceHide_ || IsShown()) return;
  if (!SetVisible(true)) return;
  OnShow.Fire();
  AdsManager::LogAdOpenedToAnalytics(GetAdInfo());
}

void AIntrinsicAdController::Hide() {
  showRequested_ = false;
  // Event and log entry come only from a real change; hiding a hidden ad just withdraws the
  // request.
  if (IsShown() && SetVisible(false)) {
    OnHide.Fire();
    AdsManager::LogAdClosedToAnalytics(GetAdInfo());
  }
}

void AIntrinsicAdController::ForceHide(bool hide) {
  forceHideRequested_ = hide;
  if (hide) {
    forceHide_ = true;
    Hide();
  } else {
    // Lifts only the caller's own reason; a block by provider or availability stays. Nothing is
    // shown here, since the earlier Hide also cleared the show request.
    forceHide_ = disabledByProvider_ || disabledByAvailability_;
  }
}

bool AIntrinsicAdController::ProviderAllowed() const {
  AdsManager* ads = AdsManager::InstanceExists() ? AdsManager::Instance() : nullptr;
  auto allowed = ads ? ads->IntrinsicAdProvidersList() : std::nullopt;
  // No list means that all providers are allowed, while an empty list allows none.
  if (!allowed) return true;
  std::string name = ProviderName();
  return std::ranges::any_of(*allowed,
                             [&](const std::string& p) { return EqualsIgnoringCase(p, name); });
}

bool AIntrinsicAdController::HiddenForPurchase() const {
  return AdsManager::InstanceExists() && AdsManager::Instance()->HideIntrinsicAdsDueToIap();
}

void AIntrinsicAdController::Awake() {
  if (Runtime* runtime = Runtime::Current()) runtime->Routines().Start(SetUp(), GameObject());
}

Routine AIntrinsicAdController::SetUp() {
  // The object is the owner, so deactivating it does not end the wait; destroying it does.
  AdsManager* ads = AdsManager::Instance();
  // The object stays inactive until the framework is ready, so an unfilled ad surface is not seen.
  if (!ads || !ads->IsInitialized()) {
    GameObject()->SetActive(false);
    co_await WaitUntil{
        [] { return AdsManager::InstanceExists() && AdsManager::Instance()->IsInitialized(); }};
    GameObject()->SetActive(true);
  }
  disabledByAvailability_ = AdsAvailability::IntrinsicAdsDisabled();
  disabledByProvider_ = !ProviderAllowed();
  // A ForceHide made during the wait is held in forceHideRequested_ and takes effect here.
  forceHide_ = disabledByProvider_ || forceHideRequested_ || disabledByAvailability_;
  // Subscribed before InitializeProvider, so an ad that loads at once is not missed.
  OnAdLoaded += {this, &AIntrinsicAdController::HandleAdLoaded};
  OnAdLoadFailed += {this, &AIntrinsicAdController::HandleAdLoadFailed};
  AdsAvailability::AddChanged({this, &AIntrinsicAdController::OnAvailabilityChanged});
  if (disabledByAvailability_ || forceHide_ || HiddenForPurchase()) {
    GameObject()->SetActive(false);
  } else {
    InitializeProvider();
    // The object stays active but its visual is off until a Show.
    SetVisible(false);
  }
}

void AIntrinsicAdController::OnAvailabilityChanged() {
  if (AdsAvailability::IntrinsicAdsDisabled()) {
    forceHide_ = true;
    disabledByAvailability_ = true;
    // Hide clears the request, so it is saved around the call; otherwise the ad would not return
    // once ads are available again.
    bool requested = showRequested_;
    Hide();
    showRequested_ = requested;
    GameObject()->SetActive(false);
    return;
  }
  // Only a return from the disabled state matters; other notifications would start the provider
  // again.
  if (!disabledByAvailability_) return;
  disabledByAvailability_ = false;
  disabledByProvider_ = !ProviderAllowed();
  forceHide_ = forceHideRequested_ || disabledByProvider_;
  // Leaves the object inactive, as another reason to hide it still holds.
  if (forceHide_ || HiddenForPurchase()) return;
  InitializeProvider();
  GameObject()->SetActive(true);
  OnIntrinsicAdsEnabled();
  if (showRequested_ && isLoaded_) Show();
}

glm::vec3 AIntrinsicAdController::FitScale(const glm::vec3& scale, glm::vec2 target) {
  // Zero sizes would make the divisions below meaningless, so the scale is left as it is.
  if (target.x == 0 || target.y == 0 || scale.y == 0) return scale;
  // Keeps the proportions and fits the result inside the target. For a target of 3 by 3, a scale
  // of 4 by 2 is too wide and becomes 3 by 1.5, while 1 by 2 becomes 1.5 by 3. Fitting again gives
  // the same result, so repeated loads do not shrink the ad.
  float ratio = scale.x / scale.y;
  if (ratio > target.x / target.y) return {target.x, target.x / ratio, scale.z};
  return {target.y * ratio, target.y, scale.z};
}

void AIntrinsicAdController::HandleAdLoaded() {
  isLoaded_ = true;
  AdsManager::LogAdLoadedToAnalytics(GetAdInfo(), 0);
  glm::vec3 scale = GameObject()->LocalScale();
  glm::vec3 fitted = FitScale(scale, _targetSize);
  if (fitted != scale) GameObject()->SetLocalScale(fitted);
  if (_autoShowOnLoaded) Show();
}

void AIntrinsicAdController::HandleAdLoadFailed(std::string error) {
  isLoaded_ = false;
  AdsManager::LogAdLoadFailedToAnalytics(ProviderName(), AdsConstants::IntrinsicName, error,
                                         AdUnitId().value_or(""));
  Hide();
}

void AIntrinsicAdController::OnDestroy() {
  // The availability list is shared and not part of this component, so the entry has to be taken
  // out by hand.
  AdsAvailability::RemoveChangedOwner(this);
}

std::string GoogleMobileAdsIntrinsicAdController::ProviderName() const {
  return AdsConstants::AdProviders::GoogleMobileAds;
}

// ---- AggregateIntrinsicAdController ----

void AggregateIntrinsicAdController::Start() {
  std::vector<std::string> priorityList;
  if (AdsManager* ads = AdsManager::Instance())
    priorityList = ads->IntrinsicAdProvidersPriorityList().value_or(priorityList);
  for (const std::string& path : _intrinsicAdControllers) {
    SceneObject* object = GameObject()->Find(path);
    if (auto* controller = object ? object->GetComponent<AIntrinsicAdController>() : nullptr)
      controllers.push_back(Ref<AIntrinsicAdController>(controller));
  }
  std::erase_if(controllers, [](const auto& c) { return !c; });
  for (const auto& controller : controllers) {
    controller->OnAdLoaded += {this, &AggregateIntrinsicAdController::MarkRefreshPending};
    controller->OnAdLoadFailed +=
        {this, &AggregateIntrinsicAdController::MarkRefreshPendingOnFailure};
    controller->MarkAsBeingControlled();
    auto found = std::ranges::find(priorityList, controller->ProviderName());
    // The position in the list is the priority, so the first name gets 0 and wins. Providers not
    // listed get no entry and sort last as INT32_MAX, in no guaranteed order among themselves.
    if (found != priorityList.end())
      priorities_[controller.get()] = int32_t(found - priorityList.begin());
  }
  auto priority = [this](const Ref<AIntrinsicAdController>& c) {
    auto it = priorities_.find(c.get());
    return it == priorities_.end() ? INT32_MAX : it->second;
  };
  std::ranges::sort(controllers, {}, priority);
}

void AggregateIntrinsicAdController::LateUpdate() {
  // Load results only set a flag, so several of them in one frame lead to a single pass here.
  if (!refreshPending_) return;
  refreshPending_ = false;
  bool shown = false;
  for (const auto& controller : controllers) {
    if (!controller) continue;
    // Takes the first loaded controller in priority order and hides the rest, so a better provider
    // that loads later replaces the current one at the next pass.
    if (!shown && controller->IsLoaded()) {
      controller->Show();
      shown = true;
    } else {
      controller->Hide();
    }
  }
  if (shown)
    OnShow.Fire();
  else
    OnHide.Fire();
}

void AggregateIntrinsicAdController::OnDestroy() {
  for (const auto& controller : controllers) {
    // Controllers may be destroyed before the aggregate, which leaves empty references in the
    // list.
    if (!controller) continue;
    controller->OnAdLoaded.RemoveOwner(this);
    controller->OnAdLoadFailed.RemoveOwner(this);
  }
}

// ---- IntrinsicAdsCamera ----

void IntrinsicAdsCamera::OnEnable() {
  // The assigned camera wins; without one, the camera on this same object is used.
  Camera* camera = _camera ? _camera.get() : GetComponent<Camera>();
  if (!camera) {
    Log::Error("[IntrinsicAdsCamera] No camera found!");
    return;
  }
  // The platform receives the name of the camera's scene object, not the camera itself.
  platform::Installed<platform::InSceneAds>::Get().SetManualCamera(camera->GameObject()->Name());
}

void IntrinsicAdsCamera::OnDisable() {
  platform::Installed<platform::InSceneAds>::Get().SetManualCamera("");
}
