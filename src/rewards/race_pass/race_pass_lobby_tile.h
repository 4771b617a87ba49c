// The race pass tile of the lobby's store page: while the season runs, the tier and XP bar (or,
// with prizes waiting, the call to claim them), the time left and a badge of the waiting prizes;
// otherwise the lobby's locked look and why the pass is not there. A tap opens the race pass
// while the season runs, and says why on the ticker otherwise. A component beside the tile's
// LobbyTile; main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class LobbyTile;
class PlayerManager;
class Settings;
class TimerByServer;
class UIManager;
class UiPicture;
class UiText;

namespace RacePass {

class RacePassHelper;
class RacePassXP;

class RacePassLobbyTile : public Component {
  REFLECTED;

 public:
  static constexpr const char* RacePassNotActiveLocalizationKey = "lblRacePassTicker1";
  static constexpr const char* RacePassNotAvailableLocalizationKey = "lblRacePassTicker2";

  Inject<RacePassHelper> racePassHelper{this};
  Inject<UIManager> uiManager{this};
  Inject<PlayerManager> playerManager{this};
  Inject<::Settings> settings{this};

  // Set from the template.
  Ref<RacePassXP> _racePassXP;
  Ref<TimerByServer> _timer;
  Ref<SceneObject> _disableState, _enableState, _rewardState, _timerRoot;
  Ref<UiText> _unavailableLabel;
  // The banner: the available picture while prizes wait, else the unavailable one.
  Ref<UiPicture> _bannerImage;
  std::string _availableSprite, _unavailableSprite;
  Ref<SceneObject> _notificationMaker;
  Ref<UiText> _notificationText;
  Ref<LobbyTile> openRacePassButton;

  bool Active() const { return racePassActive_; }
  void UpdateState();
  void UpdateNotification();
  void Open();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnSeasonTimerEnded();
  void StartTimer();
  // Why the tile opens nothing: no season runs, or the career has not opened the pass yet.
  std::string UnavailableReason() const;
  bool racePassActive_ = false;
};

}  // namespace RacePass
