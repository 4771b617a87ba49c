/*
 * Connects the in-scene ad SDK to the running game: Init creates the SDK's scene object, starts
 * the SDK and hooks its revenue reports, then registers the current camera and follows later scene
 * loads. Each report is turned into an AdImpressionData by ImpressionFromArguments, which
 * AnzuAdController also uses, and is handed to AnalyticsManager.
 */
#include "ads/anzu_manager.h"

#include <cstdlib>

#include "core/injector.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "services/analytics/analytics_manager.h"

REFLECT(AnzuManager, Object);
SERVICE(AnzuManager)
REFLECT(OfflineAnzuManager, Component);

namespace {

platform::InSceneAds& Sdk() {
  return platform::Installed<platform::InSceneAds>::Get();
}

// A number in any of the usual styles; none when the text is not one.
std::optional<double> ParsePrice(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  double value = std::strtod(begin, &end);
  // Nothing numeric was read, as with empty text. Trailing spaces are accepted but other trailing
  // text is not: "0.02 " gives 0.02, while "0.02 USD" gives none.
  if (end == begin) return std::nullopt;
  while (*end == ' ') ++end;
  if (*end != '\0') return std::nullopt;
  return value;
}

}  // namespace

void AnzuManager::Init() {
  if (isInitialized_) return;
  Log::Info("AnzuManager.Init");
  Instantiate();
  // Covers the scene that is already loaded, for which no scene_loaded event will arrive. The
  // subscription below handles later ones, and the guard at the top keeps it from being added
  // twice.
  HandleScene(nullptr);
  if (Runtime* runtime = Runtime::Current())
    runtime->scene_loaded += {this, &AnzuManager::HandleScene};
  isInitialized_ = true;
}

void AnzuManager::Dispose() {
  if (Runtime* runtime = Runtime::Current()) runtime->scene_loaded.RemoveOwner(this);
}

void AnzuManager::Instantiate() {
  Log::Info("AnzuManager.Instantiate");
  if (Runtime::Current()) {
    // The object is optional: without the template the SDK is still started and the hook
    // registered. When created, it is kept across scene loads.
    if (Ptr<Template> setUp = Resources::LoadTemplate("ads/AnzuSDK")) {
      Ptr<SceneObject> instance = setUp->Instantiate();
      DontDestroyOnLoad(instance.get());
    }
  }
  Sdk().Start();
  Log::Info("AnzuManager.Instantiate...");
  Sdk().RegisterUriSchemeHook(Schema, &AnzuManager::LogAdRevenuePaidEvent);
}

// The scene argument is unused because the camera is looked up globally, which is why Init can
// pass null.
void AnzuManager::HandleScene(Scene*) {
  Log::Info("AnzuManager.HandleScene");
  HandleCamera();
}

void AnzuManager::HandleCamera() {
  Log::Info("AnzuManager.HandleCamera");
  if (Camera* camera = Camera::Main()) {
    Log::Info("AnzuManager.OnSceneChanged RegisterCamera " + camera->GameObject()->Name());
    // The SDK is given the camera's object name, not a pointer, so the name must identify that
    // camera.
    Sdk().SetManualCamera(camera->GameObject()->Name());
  } else if (Sdk().HasActiveCamera()) {
    Log::Info("AnzuManager.OnSceneChanged DeregisterCamera");
    Sdk().SetManualCamera("");
  }
}

void AnzuManager::LogAdRevenuePaidEvent(const platform::InSceneAds::Arguments* arguments) {
  if (!arguments) {
    Log::Error("[AnzuAdController]: Ad info is null.");
    return;
  }
  DependencyInjector::Resolve<AnalyticsManager>()->LogAdImpression(
      ImpressionFromArguments(*arguments, true));
}

AdImpressionData AnzuManager::ImpressionFromArguments(
    const platform::InSceneAds::Arguments& arguments, bool networkFromArguments) {
  AdImpressionData impression;
  impression.AdPlatform = "Anzu";
  impression.Precision = "exact";
  // With networkFromArguments set, AdNetwork is filled only if "adv_domain" is present.
  if (!networkFromArguments) impression.AdNetwork = "Anzu";
  // Names not listed are ignored, and a repeated name keeps its last value. For example, price
  // "0.02" with currency "USD" gives Revenue 0.02 and Currency "USD"; an unreadable price is
  // passed on as no value, not as zero.
  for (const auto& [name, value] : arguments) {
    if (name == "country") impression.Country = value;
    if (name == "channel") impression.Placement = value;
    if (name == "price") impression.Revenue = ParsePrice(value);
    if (name == "currency") impression.Currency = value;
    if (name == "adv_domain" && networkFromArguments) impression.AdNetwork = value;
    if (name == "campaign_id") impression.ImpressionId = value;
  }
  return impression;
}
