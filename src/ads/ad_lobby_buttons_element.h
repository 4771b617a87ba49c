// The lobby's ad entry points: the free gifts, the advertising quest and the fortune wheel. Each
// is shown only while its videos are switched on, and marked while one can be watched. Nothing
// is shown or marked before the ad provider is up: the element waits for the first loaded ad.
// Every part is optional; a part the template leaves out is left alone. The three buttons' presses
// come here from the template: each opens its screen or says in a ticker why it cannot. Main
// thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class AdQuestManager;
class FortuneWheelManager;
class SceneObject;
class TickersManager;
class UIManager;
class VideoOffersManager;

class AdLobbyButtonsElement : public Component {
  REFLECTED;

 public:
  Inject<VideoOffersManager> videoOffersManager{this};
  Inject<FortuneWheelManager> fortuneWheelManager{this};
  Inject<UIManager> uiManager{this};
  Inject<AdQuestManager> adQuestManager{this};
  Inject<TickersManager> tickersManager{this};

  // Set from the template; each may be left out.
  Ref<SceneObject> questBtn, freeGiftsBtn, wheelBtn;
  Ref<SceneObject> questIndicator, freeGiftsIndicator, wheelIndicator;

  // The free gifts' screen where videos play; else a ticker says they do not.
  void OnFreeGiftsClick();
  // The advertising quest where it is on; else a ticker says videos are not there.
  void OnQuestClick();
  // The fortune wheel while it can be spun; else a ticker says it is not there now.
  void OnFortuneWheelClick();
  // Shows and marks the buttons by the videos' switches; only once the provider is up.
  void UpdateButtons();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Init();
  void StopWaiting();
  bool isInited_ = false;
  bool waiting_ = false;
  // Set once the free gifts were pressed where videos play: the wheel then follows its switch.
  bool isButtonsSupported_ = false;
};
