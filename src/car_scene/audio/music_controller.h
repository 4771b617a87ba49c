#pragma once
// A scene's background music from the resources' "Music/": faded in and out, started at one
// of its start points without repeating one before all were heard, and handed over between
// scenes. A controller that started its music leaves its parent and survives scene loads
// until another scene's controller with other music fades it out; a controller whose music
// already plays removes itself instead, so the music goes on without a restart.

#include <map>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class AudioSource;
class SoundManager;

namespace MusicControllerUtil {

// A shuffled order of start-point indexes, handed out one by one; a new order never begins
// with the index the previous one ended on.
class StartPointsHistory {
 public:
  explicit StartPointsHistory(int count);
  int GetNextStartPointIndex();

 private:
  void Shuffle();
  std::vector<int> lastStartPoints_;
  int lastPointIndex_ = 0;
};

// The histories by clip name, for the whole run of the game.
std::map<std::string, StartPointsHistory>& PlayedBefore();

}  // namespace MusicControllerUtil

class MusicController : public Component {
  REFLECTED;

 public:
  // Set by the template.
  std::vector<std::string> musicClipsNames;
  std::string musicClipName;
  float fadeOutStep = 1;
  float fadeInStep = 10;
  float volume = 1;
  float delay = 0;
  std::vector<float> allowStartPoints;
  bool alwaysPlayFromStartOnFirstLoad = false;
  bool createListener = true;
  bool startOnCreation = false;

  Inject<SoundManager> soundManager{this};

  void Init();
  // True fades the music out and holds it silent; false fades it back in.
  void MuteMusic(bool mute) { fading_ = mute; }
  void FadeInAndDestroy();
  bool Fading() const { return fading_; }
  void SetFading(bool fading) { fading_ = fading; }
  AudioSource* Music() const;

  // Live controllers, oldest first.
  static const std::vector<MusicController*>& All();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Whether the same music plays already; fades out every other music met before the answer.
  bool CheckPlaying();
  float StartPoint();

  bool fading_ = false;
  bool destroyInFade_ = false;
  float maxVolume_ = 1;
  Ref<AudioSource> music_;
};
