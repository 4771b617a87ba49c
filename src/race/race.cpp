#include "race/race.h"

#include "car_scene/audio/car_sound.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "events/career_manager.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "race/hud/drag_hud.h"
#include "race/races_helper.h"
#include "render/graphics_controller.h"
#include "services/analytics/data_science_analytics.h"
#include "ui/device_services.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Profile.h"
#include "wire/schema.h"

#include <algorithm>
#include <cctype>

REFLECT(Race, Component, FIELD(Surface), FIELD(maintenanceCost), FIELD(isFirstTutorialRace),
        FIELD(IsRaceInterrupted));

void Race::Start() {
  // The scene's own root initializer has injected the services, built the UI root and, for a
  // scene started on its own, entered offline mode in its Awake, before any Start; a race that
  // the screen manager adds to a loaded track comes after the game's start-up.
  SceneInitialized();
}

void Race::SceneInitialized() {
  CreateTrack();
  hud = CreateHud();
}

void Race::CreateTrack() {
  env = DragRaceEnvironment::Find();
}

void Race::OnApplicationPause(bool paused) {
  if (paused || ShouldSkipApplicationPause() || IsRaceInterrupted) return;
  StopAllRoutines();
  ShowRaceInterruptedPopup();
  OnRaceInterrupted();
}

bool Race::ShouldSkipApplicationPause() const {
  return IsDestroyed() || !IsActiveAndEnabled();
}

void Race::ShowRaceInterruptedPopup() {
  if (IsRaceInterrupted) return;
  IsRaceInterrupted = true;
  StartRoutine(InterruptedPopupAfterDelay());
}

Routine Race::InterruptedPopupAfterDelay() {
  co_await RealSeconds{1};
  // A race interrupted while its loading overlay is still up (its start refused before the
  // intro) shows the alert once the overlay has gone: the alert freezes the race, and with it
  // the overlay's way out, which would stay over the alert for good.
  Ref<Loading> loading;
  if (UIManager* ui = uiManager.get(); ui && ui->IsInitialized()) loading = ui->GetLoading();
  if (Loading* l = loading.get(); l && l->Shown()) {
    co_await Called([loading](Callback<> next) {
      if (Loading* shown = loading.get())
        shown->Hide(next);
      else
        next.Fire();
    });
  }
  ShowInterruptedAlert();
}

void Race::ShowInterruptedAlert() {
  if (IsDestroyed() || !IsActiveAndEnabled()) return;
  HideHud();
  UIManager* ui = uiManager.get();
  Alert* alert = ui && ui->IsInitialized() ? ui->GetAlert() : nullptr;
  if (!alert) {
    // Without a UI to ask the player, the race goes on as if the alert had been closed.
    PrematurelyQuitRace();
    return;
  }
  if (maintenanceCost < 1) {
    alert->Message("backInRace", "buttonLabelOk");
  } else {
    alert->Message(Localize("backInRaceWithRepair") + std::to_string(maintenanceCost),
                   "buttonLabelOk", false);
  }
  Runtime* runtime = Runtime::Current();
  if (runtime) runtime->SetTimeScale(0);
  alert->OnClosed += {this, [this]() {
                        if (Runtime* r = Runtime::Current()) r->SetTimeScale(1);
                        PrematurelyQuitRace();
                      }};
}

void Race::PrematurelyQuitRace() {
  ProcessAfterRace();
}

void Race::OnDestroy() {
  ClearRaceScene({});
}

void Race::HideHud() {
  if (DragHud* h = hud.get()) h->Hide();
}

void Race::DisposeRaceScreen(ScreenController* screen) {
  if (!screen) return;
  UIManager* ui = uiManager.get();
  if (ui && ui->GetScreen(screen->Type()) == screen) {
    // Taken off the stack alone, the screen would wait for a close that never comes and stay
    // drawn over whatever opens next.
    screen->CloseScreenImmediate();
  } else if (SceneObject* o = screen->GameObject()) {
    Destroy(o);
  }
}

void Race::ClearRaceScene(Callback<> continuation) {
  if (DragHud* h = hud.get()) {
    if (SceneObject* o = h->GameObject()) Destroy(o);
  }
  hud = nullptr;
  RaceGraphicsController* graphics = graphicsController.get();
  if (!graphics) graphics = SceneGraphics();
  if (graphics) {
    graphics->Clear();
    if (SceneObject* o = graphics->GameObject()) Destroy(o);
  }
  graphicsController = nullptr;
  // The continuation runs once memory has been freed. A race destroyed with its scene (no
  // continuation) makes no cleaner of its own: the next scene load cleans anyway.
  if (!continuation && !DependencyInjector::Has<MemoryCleaner>()) return;
  if (Ptr<MemoryCleaner> cleaner = DependencyInjector::Resolve<MemoryCleaner>())
    cleaner->CleanMemory(continuation);
  else
    continuation.Fire();
}

RaceGraphicsController* Race::SceneGraphics() const {
  RaceEnvironment* e = env.get();
  SceneObject* root = e && e->GameObject() ? e->GameObject()->Root() : nullptr;
  return root ? root->GetComponentInChildren<RaceGraphicsController>(true) : nullptr;
}

void Race::InitGraphics(RacingCar* car, wire::Surface surface) {
  graphicsController = SceneGraphics();
  RaceGraphicsController* graphics = graphicsController.get();
  if (!car || !graphics) return;
  SceneObject* object = nullptr;
  if (auto* c = dynamic_cast<Component*>(&car->Owner())) object = c->GameObject();
  graphics->Init(object, surface, dynamic_cast<IPostProcessorCar*>(car));
}

Race* Race::Find() {
  Runtime* runtime = Runtime::Current();
  Scene* scene = runtime ? runtime->ActiveScene() : nullptr;
  if (!scene) return nullptr;
  for (const auto& root : scene->Roots()) {
    if (!root) continue;
    if (auto* race = root->GetComponentInChildren<Race>(true)) return race;
  }
  return nullptr;
}

void Race::ShowFadeScreen(std::optional<glm::vec4> color, std::optional<float> time) {
  RaceEnvironment* e = env.get();
  ScreenFade* fade = e ? e->ScreenFade.get() : nullptr;
  if (!fade) return;
  fade->fadeInTime = time.value_or(1.0f);
  fade->SetFadeColor(color.value_or(glm::vec4(0.3f, 0.3f, 0.3f, 0.3f)));
  fade->StartFadeWithoutCallback();
}

void Race::CloseFadeScreen() {
  RaceEnvironment* e = env.get();
  if (!e || !e->mainCamera) return;
  if (ScreenFade* fade = e->ScreenFade.get()) fade->StartUnfadeEffect();
}

void Race::RevealScene() {
  RaceEnvironment* e = env.get();
  ScreenFade* fade = e ? e->ScreenFade.get() : nullptr;
  // Unfading holds the fade colour a while first: over a scene that is not faded it would cut
  // the picture to the colour for those frames.
  if (fade && fade->isActive()) fade->StartUnfadeEffect();
}

void Race::PlayIntro(RacingCar* car, Callback<> callback) {
  Ref<CarSound> sound;
  if (auto* owner = car ? dynamic_cast<Component*>(&car->Owner()) : nullptr)
    if (SceneObject* o = owner->GameObject()) sound = o->GetComponentInChildren<CarSound>(true);
  StartRoutine(IntroAfterTwoFrames(sound, std::move(callback)));
}

Routine Race::IntroAfterTwoFrames(Ref<CarSound> sound, Callback<> callback) {
  co_await NextFrame{};
  co_await NextFrame{};
  // The track is up and the cars stand at the line: the loading overlay goes.
  if (UIManager* ui = uiManager.get(); ui && ui->IsInitialized()) {
    if (Loading* loading = ui->GetLoading(); loading && loading->Shown()) loading->Hide();
  }
  // The intro's cameras fly far from the car: its engine is heard without position meanwhile.
  if (CarSound* s = sound.get()) s->EngineSound2D();
  RaceEnvironment* e = env.get();
  if (!e) {
    callback.Fire();
    co_return;
  }
  e->PlayIntro({{this, [sound, callback]() {
                   if (CarSound* s = sound.get()) s->EngineSound3D();
                   callback.Fire();
                 }}});
}

void Race::LoadLobby() {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  Ptr<CareerManager> career = DependencyInjector::Resolve<CareerManager>();
  if (settings && career && RacesHelper::TryLoadCareerRaceForcibly(*settings, *career)) return;
  ClearRaceScene({{this, [this]() {
                     leftForLobby_ = true;
                     UIManager* ui = uiManager.get();
                     if (ui && ui->IsInitialized()) ui->LoadScene(SceneName::Lobby);
                   }}});
}

void Race::SendRaceStartEvent(int carRank, int64_t opponentId) {
  if (DataScienceAnalytics* analytics = DependencyInjector::Resolve<DataScienceAnalytics>().get()) {
    analytics->TrackRaceStart(GetRaceEventType(), carRank, opponentId);
  }
}

void Race::SendRaceFinishEvent(int carRank, int64_t opponentId, const std::string& result,
                               float time) {
  float seconds = std::max(0.0f, time);
  Log::Info(Format("{0} {1} after {2:0.000} s", GetRaceEventType(), result, seconds));
  if (DataScienceAnalytics* analytics = DependencyInjector::Resolve<DataScienceAnalytics>().get()) {
    analytics->TrackRaceFinish(GetRaceEventType(), carRank, opponentId, result, seconds);
  }
}

void Race::TrackRaceEarnings(const Ptr<wire::Profile>& answer, int32_t fundsBefore,
                             int32_t premiumFundsBefore, bool balanceAfter) {
  DataScienceAnalytics* analytics = DependencyInjector::Resolve<DataScienceAnalytics>().get();
  if (!analytics) return;
  int32_t funds = answer ? answer->Funds() - fundsBefore : 0;
  int32_t premium = answer ? answer->PremiumFunds() - premiumFundsBefore : 0;
  bool after = balanceAfter && answer;
  DataScienceAnalytics::Dictionary balance = DataScienceAnalytics::Dictionary::object();
  balance["funds"] = after ? answer->Funds() : fundsBefore;
  balance["premium_funds"] = after ? answer->PremiumFunds() : premiumFundsBefore;
  std::string name(wire::Describe(RaceEventType).NameOf(static_cast<int32_t>(RaceEventType)));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  analytics->TrackEarnVirtualCurrency("race", name, funds, premium, balance);
}

std::string Race::GetRaceEventType() const {
  if (isFirstTutorialRace) return "TutorialRace";
  std::string_view name = wire::Describe(RaceEventType).NameOf(static_cast<int32_t>(RaceEventType));
  return name.empty() ? std::to_string(static_cast<int32_t>(RaceEventType)) : std::string(name);
}
