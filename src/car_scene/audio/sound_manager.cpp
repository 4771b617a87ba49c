/*
 * Switches the registered controller's fading flag and the listener's pause together.
 */
#include "car_scene/audio/sound_manager.h"

#include "car_scene/audio/music_controller.h"
#include "engine/audio/audio_listener.h"

REFLECT(SoundManager, Object);
SERVICE(SoundManager)

void SoundManager::SetCurrentMusicController(MusicController* controller) {
  musicController_ = controller;
}

MusicController* SoundManager::CurrentMusicController() const {
  return musicController_.get();
}

void SoundManager::MuteAllSounds() {
  // Only sets the flag; the controller's Update lowers the volume over the following frames.
  // Without a controller, just the listener is paused.
  if (MusicController* music = musicController_.get()) music->SetFading(true);
  AudioListener::SetPause(true);
}

void SoundManager::UnMuteAllSounds() {
  if (MusicController* music = musicController_.get()) music->SetFading(false);
  AudioListener::SetPause(false);
}
