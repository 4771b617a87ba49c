/*
 * Makes an engine start wait for the sound option, and pairs the preview's engine with the music,
 * so each start needs its matching stop to bring the music back.
 */
#include "cars/garage/engine_sound_prompt.h"

#include <utility>

#include "car_scene/audio/car_sound.h"
#include "car_scene/audio/music_controller.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/looks/car_vfx.h"
#include "core/settings/options.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"

void StartEngineWithSound(UIManager* ui, Object* owner, Callback<> start) {
  if (Options::IsSoundEnabled()) {
    start.Fire();
    return;
  }
  Alert* alert = ui ? ui->GetAlert() : nullptr;
  if (!alert) return;
  alert->Confirm("labelEngineSoundOn", "buttonLabelSoundOn",
                 {{owner,
                   [start = std::move(start)] {
                     // Switched on before the start, so the engine's sound is already allowed when
                     // it plays.
                     Options::SetIsSoundEnabled(true);
                     start.Fire();
                   }}},
                 "buttonLabelNotNow", {});
}

void StartPreviewEngine(CarGarage& car, MusicController* music) {
  car.StartEngine();
  if (music) music->MuteMusic(true);
  if (CarSound* sound = car.Sound.get()) sound->PlayGarageSound(true);
}

// Undoes StartPreviewEngine; the music returns last, once the garage sound has been told to stop.
void StopPreviewEngine(CarGarage& car, MusicController* music) {
  car.StopEngine();
  if (CarVfx* vfx = car.GameObject()->GetComponent<CarVfx>()) vfx->StopEffects();
  if (CarSound* sound = car.Sound.get()) sound->PlayGarageSound(false);
  if (music) music->MuteMusic(false);
}
