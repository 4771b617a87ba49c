/*
 * Brings up the persistent UI when a scene root wakes and, until some root has run Start, also
 * does the work of a scene started on its own. Awake reads the static AppStartInitialized and
 * Start sets it, so roots that wake later stop after the UI step. The current root is kept in one
 * file-wide reference.
 */
#include "ui/screens/scene_initializer.h"

#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/input/input.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "ui/screens/lone_scene_start.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"

REFLECT(LoneSceneStart, Object);
SERVICE(LoneSceneStart)
REFLECT(SceneInitializer, Component, FIELD(defaultScreenPrefab), FIELD(forceLoadDefaultScreen),
        FIELD(offlineCar));

namespace {
Ref<SceneInitializer> current;
}  // namespace

SceneInitializer* SceneInitializer::Current() {
  return current.get();
}

// An empty name gives an empty list without an error; a name must belong to a class derived from
// ScreenController to be opened.
std::vector<const TypeInfo*> SceneInitializer::DefaultScreenPrefabs() const {
  std::vector<const TypeInfo*> screens;
  if (defaultScreenPrefab.empty()) return screens;
  const TypeInfo* type = TypeInfo::Find(defaultScreenPrefab);
  if (!type || !type->IsA(ScreenController::StaticType())) {
    Log::Error("the scene's default screen " + defaultScreenPrefab + " is no screen class");
    return screens;
  }
  screens.push_back(type);
  return screens;
}

void SceneInitializer::Awake() {
  current = this;
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  ui->Init();
  if (AppStartInitialized) return;
  // Started on its own: the game plays without a server.
  Ptr<LoneSceneStart> alone = DependencyInjector::Resolve<LoneSceneStart>();
  // The flag outlives the scene, so offline mode is entered here at most once.
  if (!OfflineModeEntered) {
    alone->EnterOfflineMode(*this);
    OfflineModeEntered = true;
  }
  // A scene the screen manager loads gets its starting screens from it.
  if (!ui->WaitingForSceneLoad())
    for (const TypeInfo* type : DefaultScreenPrefabs()) ui->Open(*type);
  alone->DetectQuality();
}

void SceneInitializer::Start() {
  if (!AppStartInitialized) {
    CreateFpsMeter();
    // A scene started on its own gets the player's gyroscope choice, as the first scene does.
    if (Input* input = Input::Current()) input->SetGyroscopeEnabled(Options::IsGyroscopeEnabled());
  }
  // Set before the hook, so SceneInitialized overrides see it true in the first scene as well.
  AppStartInitialized = true;
  SceneInitialized();
}

void SceneInitializer::CreateFpsMeter() {
#if STREVO_FPS_METER
  static Ref<SceneObject> meter;
  // The static reference makes repeated calls harmless while the meter exists.
  if (meter) return;
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  ui->Init();
  UiCanvas* canvas = ui->Canvas();
  Ptr<Template> t = Resources::LoadTemplate("ui/dev/FpsMeter");
  if (!canvas || !t) {
    Log::Warning("The frame-rate meter has no canvas or no template");
    return;
  }
  meter = t->Instantiate(canvas->GameObject()).get();
#endif
}

void SceneInitializer::OnDestroy() {
  // The next scene's root may wake before this one is destroyed; current then names the new root
  // and must be left alone.
  if (current.get() == this || !current) current = nullptr;
}
