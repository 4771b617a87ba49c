#pragma once
// Mutes and unmutes every sound around full-screen videos: the last registered music fades
// out and the listener pauses everything else.

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class MusicController;

class SoundManager : public Object {
  REFLECTED;

 public:
  void SetCurrentMusicController(MusicController* controller);
  MusicController* CurrentMusicController() const;
  void MuteAllSounds();
  void UnMuteAllSounds();

 private:
  Ref<MusicController> musicController_;
};
