// The base of every screen: a component on the screen's root object with a four-state life
// cycle (showing, shown, hiding, hidden), one-shot callbacks for its steps, back navigation
// and the screen's settings for the top bar.
//
// Screens are made by UIManager from their templates; a screen shows and hides with a 0.2 s
// fade of its canvas group unless a subclass animates otherwise. While it animates it holds
// an input lock. OnStarted, OnShown, OnHidden and OnClosed lose their handlers right after
// they fire, so a caller adds a handler for each request. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/device/system_tools.h"
#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/top_panel_type.h"
#include "ui/screens/ui_manager.h"

class CanvasGroup;
class DataScienceAnalytics;
class ScreenAnimator;
class UiSelectable;

class ScreenController : public Component {
  REFLECTED;

 public:
  enum class State : int32_t { SHOWING = 0, SHOWN = 1, HIDING = 2, HIDDEN = 3 };
  static constexpr float DEFAULT_ANIMATION_DURATION = 0.2f;

  Inject<UIManager> uiManager{this};
  Inject<SystemTools> systemTools{this};
  Inject<Settings> settings{this};
  Inject<DataScienceAnalytics> dataScienceAnalytics{this};

  // Out of line, so that subclasses need not see the analytics service; they are made beside
  // it (services/analytics/screen_controller_analytics.cpp), as the screen framework sits
  // below the analytics.
  ScreenController();
  ~ScreenController() override;

  // Set from templates.
  UiColor _backButtonColor{0xFFFFFFFF};
  bool _canBeClosedByBackButton = true;
  bool hideLoadingScreen = true;
  Ref<SceneObject> SelectedItem;
  TopPanelType topPanelType = TopPanelType::Normal;
  std::string customBackButtonIcon;       // a picture; replaces the bar's back icon
  std::string topPanelCustomButtonIcon;   // a picture; its presence enables the button
  std::string topPanelCustomButtonEvent;  // a method of this screen the custom button calls
  bool disableLobbyBackground = false;
  bool isMixedScreensWithToolkit = false;

  Event<> OnStarted, OnShown, OnShowWrong, OnHidden, OnClosed, OnBack, OnDestroyed;

  State GetState() const { return state_; }
  bool Shown() const { return state_ == State::SHOWN; }
  bool Animating() const { return state_ == State::SHOWING || state_ == State::HIDING; }
  bool IsMixedScreensWithToolkit() const { return isMixedScreensWithToolkit; }
  UiColor BackButtonColor() const { return _backButtonColor; }
  CanvasGroup* Group() const;

  // Top-bar hooks.
  virtual bool HasTopPanelCustomButton() const { return !topPanelCustomButtonIcon.empty(); }
  virtual bool TopPanelCustomButtonHightlighted() const { return false; }
  virtual int TopPanelCustomButtonNotificationCount() const { return 0; }
  // Runs the custom button's event.
  void InvokeTopPanelCustomButton();

  void ShowScreen();
  void ShowScreen(Callback<> onShown);
  void HideScreen();
  void HideScreen(Callback<> onHidden);
  void CloseScreen();
  void CloseScreen(Callback<> onClosed);
  void CloseScreenImmediate();
  virtual void OnHardwareBackPressed();
  virtual void OnBackPressed();

  // Gamepad: select the first of these that can take it, or this one.
  void UpdateGamepadSelected(const std::vector<UiSelectable*>& candidates);
  void UpdateGamepadSelected(UiSelectable* control);
  // Fires `action` after `delay` seconds of game time.
  [[nodiscard]] Routine Wait(float delay, Callback<> action);
  virtual void CrossFadeAlpha(float from, float to, Callback<> done);
  virtual void SetAlphaZero();

  void Awake() final;
  void Start() final;
  void OnDestroy() final;

 protected:
  // Hooks for screens.
  // False keeps a hidden screen hidden when it would be shown again (a popup that the player
  // has answered while screens above it run).
  virtual bool MayShow() const { return true; }
  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void OnClose() {}

  // Steps that variants replace.
  virtual void CreationStep();
  virtual void StartStep();
  virtual void SampleStart();
  virtual void AnimateShow(Callback<> done);
  virtual void AnimateHide(Callback<> done);
  virtual void GamepadNavigationShown();
  virtual void GamepadNavigationHidden();

  // Whether a request may go on: the screen lives, its state is allowed, and the active
  // screen is not animating (else OnShowWrong fires).
  bool CheckState(const char* action, std::initializer_list<State> allowed);
  void LockInput();
  void UnlockInput();

 private:
  void Show();
  void Hide();
  void FinishShow();
  void FinishHide(Ptr<InputLock> lock);
  static void FireOnce(Event<>& event);

  State state_ = State::HIDDEN;
  Ref<CanvasGroup> canvasGroup_;
  Ref<ScreenAnimator> screenAnimator_;  // the screen's clip animator, when it has one
  Ptr<InputLock> inputLock_;
  bool disposed_ = false;
};
REFLECT_ENUM(ScreenController::State, SHOWING, SHOWN, HIDING, HIDDEN);

class Planimator;

// A screen whose show and hide animations are states of its Planimator ("show" and "hide"
// by default); without such a state it fades as any screen.
class PlanimatedScreen : public ScreenController {
  REFLECTED;

 public:
  std::string showAnimation = "show";
  std::string hideAnimation = "hide";
  Planimator* GetPlanimator() const;

 protected:
  void CreationStep() override;
  void SampleStart() override;
  void AnimateShow(Callback<> done) override;
  void AnimateHide(Callback<> done) override;

 private:
  Ref<Planimator> planimator_;
};
