/*
 * Collects the scene's sounds once at the start, then polls each frame for the end of the player's
 * run and silences them a single time. Camera requests are handed to the director and do nothing
 * when none is set. Probe tinting builds its applier on the first call that needs one and reuses
 * it afterwards. While statics are initialised, the post-processor is also given two callbacks
 * through which it can ask about a photo finish.
 */
#include "race/drag_race_environment.h"

#include "car_scene/car_base.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "core/injector.h"
#include "customization/car_underglow.h"
#include "engine/render/light.h"
#include "engine/runtime/optional_reference.h"
#include "render/graphics_controller.h"
#include "render/post/post_processor.h"

#include "race/cameras/camera_rig_intro.h"

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "race/cameras/drag_camera_controller.h"
#include "race/drivers/drag_player_controller.h"
#include "race/results/race_statistics.h"
#include "race/rules/finish_checker_on_tick.h"
#include "race/rules/photo_finish_tracker.h"
#include "race/sounds/race_sounds.h"
#include "ui/screens/screen_helpers.h"

REFLECT(RaceEnvironment, Component, FIELD(intro), FIELD(mainCamera));

void RaceEnvironment::Awake() {
  if (Camera* camera = mainCamera.get()) ScreenFade = camera->GetComponent<::ScreenFade>();
}
REFLECT(DragRaceEnvironment, RaceEnvironment, FIELD(startPoint), FIELD(startPointOpponent),
        FIELD(cameraController), FIELD(finishChecker), FIELD(photoFinishTracker),
        OPTIONAL(carUnderglowLightProbesApplier));

namespace {

// The underglow colour of a race car, when it has one.
std::optional<glm::vec4> UnderglowOf(RacingCar* car) {
  // No car, a car of another type, or one lacking geometry or underglow all end in nullopt, which
  // keeps "no glow" distinct from a glow whose colour is black.
  auto* race = car ? dynamic_cast<CarBase*>(car) : nullptr;
  CarGeometry* geometry = race ? race->Geometry.get() : nullptr;
  CarUnderglow* glow = geometry ? geometry->Underglow() : nullptr;
  if (!glow) return std::nullopt;
  return glow->Color();
}

// The post-processing slows its motion blur down while a drag race's photo finish runs.
[[maybe_unused]] const bool kTellsThePostProcessing = [] {
  // The environment is looked up when the callback runs, not captured here, because no race scene
  // need exist yet when this is set.
  PostProcessor::photoFinish.find = []() -> Component* { return DragRaceEnvironment::Find(); };
  PostProcessor::photoFinish.runs = [](const Component& scene) {
    auto* race = dynamic_cast<const DragRaceEnvironment*>(&scene);
    return race && race->IsPhotoFinish();
  };
  return true;
}();

}  // namespace

void RaceEnvironment::PlayIntro(Callback<> onCompleted) {
  CameraRigIntro* rig = intro.get();
  if (!rig) {
    // Without an intro the callback fires inside this call, so a caller must have its state ready
    // before calling PlayIntro.
    onCompleted.Fire();
    return;
  }
  rig->Play(std::move(onCompleted));
}

DragRaceEnvironment* DragRaceEnvironment::Find() {
  return DependencyInjector::Resolve<EnvironmentManager>()->GetDragRaceEnvironment();
}

void DragRaceEnvironment::Start() {
  SceneObject* own = GameObject();
  SceneObject* root = own ? own->Root() : nullptr;
  if (!root) return;
  environmentSoundGroup_ = root->GetComponentInChildren<EnvironmentSoundGroup>(true);
  // Both lists are emptied before they are filled, so a second Start would not enter a sound
  // twice.
  environmentSounds_.clear();
  for (EnvironmentSound* sound : root->GetComponentsInChildren<EnvironmentSound>(true))
    environmentSounds_.push_back(sound);
  muteAtRaceEnd_.clear();
  for (AudioSource* source : root->GetComponentsInChildren<AudioSource>(true))
    if (source->GameObject()->Tag() == "MuteAtRaceEnd") muteAtRaceEnd_.push_back(source);
}

void DragRaceEnvironment::Update() {
  if (endMusicInitialized_) return;
  DragPlayerController* controller = PlayerController.get();
  // A controller not yet published just postpones the check to a later frame.
  if (!controller || !controller->IsEnded()) return;
  // Set before the sounds are touched; from here on Update returns at once, so a source enabled
  // again later is not silenced again.
  endMusicInitialized_ = true;
  if (EnvironmentSoundGroup* group = environmentSoundGroup_.get()) group->Stop();
  // A source that was already switched off keeps its state.
  for (const Ref<AudioSource>& s : muteAtRaceEnd_)
    if (AudioSource* source = s.get(); source && source->IsActiveAndEnabled())
      source->SetEnabled(false);
}

void DragRaceEnvironment::InitCameraControllerAnchors() {
  if (DragCameraController* c = cameraController.get()) c->InitAnchors();
}

void DragRaceEnvironment::EnableCameraControllers() {
  if (DragCameraController* c = cameraController.get()) c->Enable();
}

void DragRaceEnvironment::DisableCameraControllers() {
  if (DragCameraController* c = cameraController.get()) c->Disable();
}

void DragRaceEnvironment::PlayFinishAnim() {
  if (DragCameraController* c = cameraController.get()) c->PlayFinish();
}

void DragRaceEnvironment::ClearRaceScene() {
  DisableCameraControllers();
  // References whose sound is already gone are skipped; for the others the whole object is
  // destroyed, not just the sound component.
  for (const Ref<EnvironmentSound>& s : environmentSounds_)
    if (EnvironmentSound* sound = s.get()) Destroy(sound->GameObject());
  environmentSounds_.clear();
}

void DragRaceEnvironment::ApplyLightprobes() {
  CarUnderglowLightProbesApplier* applier = carUnderglowLightProbesApplier.get();
  if (!applier) {
    SceneObject* root = GameObject() ? GameObject()->Root() : nullptr;
    LightProbeGroup* group = root ? root->GetComponentInChildren<LightProbeGroup>(true) : nullptr;
    if (!group) return;
    Ptr<CarUnderglowLightProbesApplier> made =
        group->GameObject()->AddComponent<CarUnderglowLightProbesApplier>();
    // The player's lane is at negative z, the opponent's at positive.
    const float split = startPoint && startPointOpponent
                            ? (startPoint->Position().z + startPointOpponent->Position().z) * 0.5f
                            : 0.0f;
    // Which side is the player's comes from the start points. With the player at z = -3 and the
    // opponent at 3 the split is 0, and a probe at -1 goes to the player, one at 2 to the
    // opponent. With the two swapped, playerBelow is false and the probe at 2 becomes the
    // player's. Unless both points are set, the split is 0.
    const bool playerBelow = !startPoint || startPoint->Position().z <= split;
    for (size_t i = 0; i < group->positions.size(); ++i) {
      // A probe exactly on the split counts as below it, so each probe lands in exactly one list.
      const bool below = group->positions[i].z <= split;
      (below == playerBelow ? made->playerIndexes : made->opponentIndexes)
          .push_back(static_cast<int>(i));
    }
    // Kept for later calls, which skip the split; start points moved afterwards do not change the
    // lists.
    carUnderglowLightProbesApplier = made.get();
    applier = made.get();
  }
  // The cars are read anew on each call, so call this again after a car or its underglow changes.
  applier->Apply(UnderglowOf(PlayerCar.get()), UnderglowOf(OpponentCar.get()));
}

bool DragRaceEnvironment::IsPhotoFinish() const {
  PhotoFinishTracker* tracker = photoFinishTracker.get();
  return tracker && tracker->IsTriggered();
}

// An unset start point reads as x = 0, which a caller cannot tell from a point placed there.
float DragRaceEnvironment::StartX() const {
  SceneObject* p = startPoint.get();
  return p ? p->Position().x : 0.0f;
}

float DragRaceEnvironment::StartXOpponent() const {
  SceneObject* p = startPointOpponent.get();
  return p ? p->Position().x : 0.0f;
}
