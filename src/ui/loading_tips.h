// The loading screen with a tip: a brand, a two-part title and a line of advice. Holding
// the screen keeps the loaded scene from being activated, so the player can finish reading.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class Planimator;
class Scene;
class UIManager;
class UiText;

class LoadingTips : public Component {
  REFLECTED;

 public:
  static constexpr int kTipIndex = 0;

  Inject<UIManager> uiManager{this};
  Ref<UiText> brand, titleBold, titleNormal, text;
  Ref<SceneObject> holdTapIcon;
  Ref<Planimator> planimator;

  void OnBeginHoldScreen();
  void OnEndHoldScreen();

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(Scene* scene);
};
