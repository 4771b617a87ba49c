// The rate-us prompt: a question with "rate now" and "later"; "rate now" turns to a panel that
// leads to the store, "no thanks" to a goodbye panel. Showing it restarts the count of wins and
// stamps the time; coming back to the game from the store closes it. Main thread only.
#pragma once

#include "core/injector.h"
#include "ui/screens/screen_controller.h"

class ApplicationEventDispatcher;
class RateUsManager;

class RateUsPopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<RateUsManager> rateUsManager{this};
  Inject<ApplicationEventDispatcher> appEvents{this};

  // Set from the template: the question and the two answers' panels.
  Ref<SceneObject> blockQuestion, blockRateNow, blockNoThanks;

  void GoToStore();
  void RateNow();
  void RateLater();
  void RateCancel();
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnClose() override;

 private:
  void ShowBlock(SceneObject* block);
};
