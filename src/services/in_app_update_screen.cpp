/*
 * Fills the update prompt, freezes the game behind it and picks the layout that fits the screen.
 * Initialize hands the same settings to both layouts, saves the time scale, volume and audio
 * pause, then stops time and sound; Close destroys the object and puts the saved values back.
 * Update compares the screen's proportions with the threshold and toggles the two layout objects
 * when the result changes.
 */
#include "services/in_app_update_screen.h"

#include "engine/audio/audio_listener.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "ui/canvas/canvas_input_module.h"

REFLECT(InAppUpdateCanvas, Component, FIELD(appIcon), FIELD(appName), FIELD(appVersion),
        FIELD(closeButton), FIELD(androidUpdateButton), FIELD(iosUpdateButton));
REFLECT(InAppUpdateScreenBase, Component, METHOD(Close), METHOD(OnClickUpdateButton));
REFLECT(InAppUpdateScreen, InAppUpdateScreenBase, FIELD(_verticalCanvas), FIELD(_horizontalCanvas),
        FIELD(_aspectRatioToChange));

// ---- InAppUpdateCanvas ----

void InAppUpdateCanvas::Awake() {
  androidUpdateButton->SetActive(true);
  iosUpdateButton->SetActive(false);
}

void InAppUpdateCanvas::Initialize(const InAppUpdateRemoteSettings& remote,
                                   const InAppUpdateSettings& settings) {
  appName->SetText(ProductName);
  // The picture is replaced only when the settings name one; otherwise the layout keeps the icon
  // it came with.
  if (appIcon && !settings.AppIcon.empty()) appIcon->SetPicture(settings.AppIcon);
  appVersion->SetText("Version " + remote.LatestVersion);
  closeButton->SetActive(!remote.ForceUpgrade);
}

// ---- InAppUpdateScreenBase ----

void InAppUpdateScreenBase::Awake() {
  if (!Runtime::Current()) return;
  DontDestroyOnLoad(GameObject());
  // An existing event system is enough, so a second one is not added beside it.
  if (UiEventSystem::Current()) return;
  // A scene without a UI of its own: the screen brings the event system it needs.
  auto events = SceneObject::Create("EventSystem", GameObject());
  events->AddComponent<CanvasInputModule>();
}

void InAppUpdateScreenBase::Close() {
  Destroy(GameObject());
}

void InAppUpdateScreenBase::OnClickUpdateButton() {
  InAppUpdateManager::Instance().StartUpdate();
}

// ---- InAppUpdateScreen ----

void InAppUpdateScreen::Awake() {
  InAppUpdateScreenBase::Awake();
}

void InAppUpdateScreen::Initialize(const InAppUpdateRemoteSettings& remote,
                                   const InAppUpdateSettings& settings) {
  for (InAppUpdateCanvas* canvas : {_verticalCanvas.get(), _horizontalCanvas.get()}) {
    if (!canvas) continue;
    canvas->Initialize(remote, settings);
  }
  Runtime* runtime = Runtime::Current();
  // The old values must be read before the setters below overwrite them, or Close would restore a
  // silent, frozen game.
  savedTimeScale_ = runtime ? runtime->TimeScale() : 1.0;
  savedVolume_ = AudioListener::Volume();
  savedPause_ = AudioListener::Pause();
  if (runtime) runtime->SetTimeScale(0);
  AudioListener::SetVolume(0);
  AudioListener::SetPause(true);
}

void InAppUpdateScreen::Update() {
  // Switching needs both layouts; with one missing, its active state stays as it was.
  if (!_verticalCanvas || !_horizontalCanvas) return;
  UiCanvas* canvas = GetComponent<UiCanvas>();
  glm::ivec2 pixels = canvas ? canvas->ScreenPixels() : glm::ivec2(0);
  if (pixels.x <= 0 || pixels.y <= 0) return;
  float ratio = float(pixels.x) / float(pixels.y);
  // 1080 x 1920 gives 0.56, below 0.9, so vertical; 1920 x 1080 gives 1.78, so horizontal. A ratio
  // equal to the threshold is horizontal.
  Orientation wanted =
      ratio < _aspectRatioToChange ? Orientation::Vertical : Orientation::Horizontal;
  // orientation_ starts empty, so the first valid size sets both layouts; later frames act only on
  // a change.
  if (orientation_ == wanted) return;
  orientation_ = wanted;
  _verticalCanvas->GameObject()->SetActive(wanted == Orientation::Vertical);
  _horizontalCanvas->GameObject()->SetActive(wanted == Orientation::Horizontal);
}

void InAppUpdateScreen::Close() {
  InAppUpdateScreenBase::Close();
  // The fallbacks serve a Close without an Initialize: normal speed, full volume, no pause.
  if (Runtime* runtime = Runtime::Current()) runtime->SetTimeScale(savedTimeScale_.value_or(1.0));
  AudioListener::SetVolume(savedVolume_.value_or(1.0f));
  AudioListener::SetPause(savedPause_.value_or(false));
}
