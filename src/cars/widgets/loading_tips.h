// The loading screen with a tip: a brand, a two-part title and a line of advice. Holding
// the screen keeps the loaded scene from being activated, so the player can finish reading.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class CarAssetManager;
class Planimator;
class Scene;
class UIAssetManager;
class UIManager;
class UiPicture;
class UiText;

class LoadingTips : public Component {
  REFLECTED;

 public:
  static constexpr int kTipIndex = 0;
  // The tip's picture, and the folder of the logos of brands that are the game's own tips.
  static constexpr const char* kBackground = "LoadingTips/shift-window";
  static constexpr const char* kTipsIconsFolder = "LoadingTipsIcons/";

  Inject<CarAssetManager> carAssetManager{this};
  Inject<UIAssetManager> uiAssetManager{this};
  Inject<UIManager> uiManager{this};
  Ref<UiText> brand, titleBold, titleNormal, text;
  Ref<UiPicture> background, brandLogo;
  Ref<SceneObject> holdTapIcon;
  Ref<Planimator> planimator;

  void OnBeginHoldScreen();
  void OnEndHoldScreen();

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(Scene* scene);
};
