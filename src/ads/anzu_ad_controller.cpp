/*
 * Carries an in-scene ad from SDK notice to visible surface, and a tap from the surface back to
 * the SDK. AnzuAdController::Start subscribes to the placement's events, opens it and adds
 * AnzuClickable where taps are allowed; SDK notices then pass through those events into OnAdLoaded
 * or OnAdLoadFailed. Show and Hide reach the SDK as rendering switches on the same placement, and
 * a completed click reaches it as Interact. Starting the SDK is a separate path: AnzuInitializer
 * combines the most recently enabled AnzuSettings with a process-wide flag.
 */
#include "ads/anzu_ad_controller.h"

#include <glm/geometric.hpp>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/ads_settings.h"
#include "ads/anzu_manager.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_world_point.h"
#include "platform/services/activity.h"
#include "services/analytics/analytics_manager.h"

REFLECT(AnzuSettings, Component, FIELD(iosProductionAppKey), FIELD(iosStagingAppKey),
        FIELD(androidProductionAppKey), FIELD(androidStagingAppKey), FIELD(isDebug));
REFLECT(InSceneAdPlacement, Component, FIELD(channel), FIELD(clickable));
REFLECT(AnzuAdController, AIntrinsicAdController, FIELD(_anzuAd), FIELD(_anzuStats),
        FIELD(_schema));
REFLECT(AnzuClickable, Component, FIELD(_maxDistanceClickRadius), FIELD(_releaseTimeout));

namespace {

platform::InSceneAds& Sdk() {
  return platform::Installed<platform::InSceneAds>::Get();
}

// Kept in order of enabling, newest at the back. OnEnable and OnDisable maintain it, and Current
// reads it.
std::vector<Ref<AnzuSettings>>& LiveSettings() {
  static std::vector<Ref<AnzuSettings>> live;
  return live;
}

bool initializationRequested = false;

}  // namespace

// ---- AnzuSettings ----

std::string AnzuSettings::AppIdentifier() const {
  return platform::Installed<platform::Activity>::Get().PackageName();
}

platform::InSceneAdsSettings AnzuSettings::PlatformSettings() const {
  // Filled by position, so the order here must match the members of InSceneAdsSettings.
  return {AppKey(), AppIdentifier(), LogLevel(), IsDebug()};
}

AnzuSettings* AnzuSettings::Current() {
  auto& live = LiveSettings();
  // Entries whose component is gone are dropped first, so back() is live. With A enabled and then
  // B, B is returned; after B is disabled, A is returned again.
  std::erase_if(live, [](const auto& s) { return !s; });
  return live.empty() ? nullptr : live.back().get();
}

void AnzuSettings::OnEnable() {
  LiveSettings().push_back(Ref<AnzuSettings>(this));
}

void AnzuSettings::OnDisable() {
  std::erase_if(LiveSettings(), [this](const auto& s) { return !s || s.get() == this; });
}

// ---- InSceneAdPlacement ----

void InSceneAdPlacement::Open() {
  if (sdkPlacement_ || !HasChannel()) return;
  platform::InSceneAds::PlacementListener listener;
  // The listeners capture a checked reference instead of a bare this, so a notice that arrives
  // after the component is gone is dropped.
  Ref<InSceneAdPlacement> self(this);
  listener.playbackStarted = [self] {
    if (self) self->PlaybackStarted.Fire();
  };
  listener.channelEmpty = [self] {
    if (self) self->ChannelEmpty.Fire();
  };
  sdkPlacement_ = Sdk().OpenPlacement(channel, std::move(listener));
}

void InSceneAdPlacement::SetRendering(bool on) {
  if (sdkPlacement_) sdkPlacement_->SetRendering(on);
}

void InSceneAdPlacement::Interact() {
  if (sdkPlacement_) sdkPlacement_->Interact();
}

void InSceneAdPlacement::OnDestroy() {
  sdkPlacement_.reset();
}

// ---- AnzuAdController ----

std::string AnzuAdController::ProviderName() const {
  return AdsConstants::AdProviders::Anzu;
}

std::optional<std::string> AnzuAdController::PlacementName() const {
  if (!_anzuAd->HasChannel()) return std::nullopt;
  return _anzuAd->channel;
}

void AnzuAdController::Start() {
  if (!_anzuAd) {
    Log::Error(
        "[AnzuAdController]: AnzuAd component is not assigned. Ad controller behavior will not "
        "work.");
    return;
  }
  if (!_anzuAd->HasChannel()) return;
  // Subscribed before Open, because a notice can fire inside that call and would otherwise be
  // lost.
  _anzuAd->PlaybackStarted += {this, &AnzuAdController::HandlePlaybackStarted};
  _anzuAd->ChannelEmpty += {this, &AnzuAdController::HandleChannelEmpty};
  if (_schema.empty())
    Log::Error(
        "[AnzuAdController]: Schema is not assigned. Will not send log revenue paid events.");
  else
    Sdk().RegisterUriSchemeHook(_schema, &AnzuAdController::LogAdRevenuePaidEvent);
  _anzuAd->Open();
  // Tested again because handlers that ran during Open may have removed the placement. The
  // interaction query needs the opened SDK placement, so it has to follow Open. An AnzuClickable
  // already on the object is kept with its own radius and timeout.
  if (_anzuAd && (_anzuAd->ChannelAllowsInteraction() || _anzuAd->clickable) &&
      !GetComponent<AnzuClickable>())
    GameObject()->AddComponent<AnzuClickable>();
  if (_anzuStats) Destroy(_anzuStats.get());
}

void AnzuAdController::HandlePlaybackStarted() {
  Log::Info("[AnzuAdController]: Playback started, showing placement.");
  OnAdLoaded.Fire();
}

void AnzuAdController::HandleChannelEmpty() {
  Log::Info("[AnzuAdController]: Playback empty, hiding placement.");
  OnAdLoadFailed.Fire("Channel is empty");
}

void AnzuAdController::Show() {
  AIntrinsicAdController::Show();
  // The base call settles whether the surface is shown, so rendering is switched on only after
  // checking its result.
  if (IsShown() && _anzuAd) _anzuAd->SetRendering(true);
}

void AnzuAdController::Hide() {
  AIntrinsicAdController::Hide();
  if (_anzuAd) _anzuAd->SetRendering(false);
}

void AnzuAdController::MarkAsBeingControlled() {
  // With auto-show off and rendering stopped, the SDK draws here again only after a call to Show.
  _autoShowOnLoaded = false;
  if (_anzuAd) _anzuAd->SetRendering(false);
}

void AnzuAdController::InitializeProvider() {
  AnzuInitializer::Initialize();
}

void AnzuAdController::OnDestroy() {
  AIntrinsicAdController::OnDestroy();
  if (_anzuAd) {
    _anzuAd->PlaybackStarted.RemoveOwner(this);
    _anzuAd->ChannelEmpty.RemoveOwner(this);
  }
}

// Registered as a plain function, so it depends on no controller instance and may run after a
// surface is destroyed. Passing false names the network "Anzu" and ignores "adv_domain", unlike
// the handler in AnzuManager.
void AnzuAdController::LogAdRevenuePaidEvent(const platform::InSceneAds::Arguments* arguments) {
  if (!arguments) {
    Log::Error("[AnzuAdController]: Ad info is null.");
    return;
  }
  DependencyInjector::Resolve<AnalyticsManager>()->LogAdImpression(
      AnzuManager::ImpressionFromArguments(*arguments, false));
}

// ---- AnzuInitializer ----

void AnzuInitializer::Initialize() {
  if (initializationRequested || Sdk().IsInitialized()) return;
  AnzuSettings* settings = AnzuSettings::Current();
  if (!settings) {
    AdsManager* ads = AdsManager::Instance();
    // Leaves the flag unset, so a later call can still start the SDK once an AdsManager exists.
    if (!ads) return;
    settings = ads->GameObject()->AddComponent<AnzuSettings>().get();
  }
  // Set before the SDK call, so repeated calls return at the top even while IsInitialized still
  // reports false.
  initializationRequested = true;
  Sdk().Initialize(settings->PlatformSettings());
}

void AnzuInitializer::Reset() {
  initializationRequested = false;
}

// ---- AnzuClickable ----

void AnzuClickable::Awake() {
  placement_ = GetComponent<InSceneAdPlacement>();
  controller_ = GetComponent<AnzuAdController>();
}

bool AnzuClickable::PointerHitsSurface() const {
  Input* input = Input::Current();
  Camera* camera = Camera::Main();
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!input || !camera || !world) return false;
  if (UiEventSystem* events = UiEventSystem::Current(); events && input->TouchCount() > 0) {
    glm::vec2 touch = input->Touches().front().position;
    // The UI test takes y measured from the opposite screen edge: on a screen 1920 high, a touch
    // at y 100 is tested at 1820. A touch on UI never counts as a hit on the surface behind it.
    if (events->Hit({touch.x, float(RenderTexture::ScreenHeight()) - touch.y})) return false;
  }
  Collider* collider = GetComponent<Collider>();
  if (!collider) return false;
  glm::vec3 origin, direction;
  ShownPointToRay(*camera, input->MousePosition(), &origin, &direction);
  RaycastHit hit;
  // The reported hit must be this object's own collider; if the ray reports another one, the
  // surface is not hit.
  return world->Raycast(origin, direction, hit) && hit.collider == collider;
}

void AnzuClickable::Update() {
  Input* input = Input::Current();
  if (!input) return;
  bool hit = PointerHitsSurface();
  bool down = input->GetMouseButtonDown(0);
  bool held = input->GetMouseButton(0);
  bool up = input->GetMouseButtonUp(0);
  if (down) {
    timeoutTimer_ = 0;
    clickPosition_ = input->MousePosition();
  }
  if (!down && !held && !up) return;
  // Unscaled time keeps the timeout running at real speed when game time is slowed or paused.
  timeoutTimer_ += float(Time::unscaledDeltaTime());
  bool started = down && !clickInProgress_ && hit;
  bool released = up && clickInProgress_;
  // With the defaults, a press at (100, 100) released at (130, 100) after 0.3 s has moved 30
  // pixels and passes; released at (150, 100) it has moved 50 and fails.
  if (glm::distance(input->MousePosition(), clickPosition_) > _maxDistanceClickRadius ||
      (held && !hit) || timeoutTimer_ >= _releaseTimeout) {
    // A new click needs a fresh press, so on later frames of the same press this cancels it, and
    // dragging back onto the surface cannot revive it.
    clickInProgress_ = started;
    return;
  }
  if (started) {
    clickInProgress_ = true;
    return;
  }
  if (!controller_ || !controller_->IsShown()) {
    clickInProgress_ = false;
    return;
  }
  if (!released) return;
  clickInProgress_ = false;
  // The drag test above covers only frames where the button is held, so the release position is
  // checked here as well.
  if (hit && placement_) {
    placement_->Interact();
    Log::Info("Anzu: Interact with anzu ad");
  }
}
