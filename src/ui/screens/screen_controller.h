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
#include <source_location>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "ui/screens/screen_type.h"
#include "ui/screens/top_panel_type.h"

class CanvasGroup;
class DataScienceAnalytics;
class InputLock;
class ScreenAnimator;
class Settings;
class SystemTools;
class UIManager;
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

  // Out of line, so that subclasses need not see the analytics service, the UI manager or the
  // system tools (a screen that uses one includes it); they are made beside the analytics
  // (services/analytics/screen_controller_analytics.cpp), as the screen framework sits below it.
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
  // At creation, in a right-to-left language: the screen's texts read from the right, in the
  // Persian font for Persian (UIManager::FixPersianTexts).
  virtual void FixMultilineTexts();

  // Whether a request may go on: the screen lives, its state is allowed, and the active
  // screen is not animating (else OnShowWrong fires).
  bool CheckState(const char* action, std::initializer_list<State> allowed);
  void LockInput(std::source_location where = std::source_location::current());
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

template <class T>
const TypeInfo& ScreenType() {
  return T::StaticType();
}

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

// -------------------------------------------------------------------------------------------------
// How it fits together: Screens (`src/ui/`; `assets/ui/UI.yaml`, `assets/texts/`).
//
// - `UIManager` (a service) owns the persistent UI root `ui/UI`: the canvas with the screen layers
//   ("Canvas/Content/Screens", "Canvas/Content-OverlayTopPanel/Screens",
//   "Canvas/Content/MixedScreensWithToolkit", the toolkit layer "Canvas/Content/Toolkit"), the top
//   bar, ticker, alert box and loading overlay. A screen is a template named after its class
//   ("LobbyScreen" is `Screen-Lobby.yaml`, "VMShop" and "ShopController" are `View-Shop.yaml`,
//   anywhere under `assets/`) whose root carries a `ScreenController` subclass. `Open<T>()` puts it
//   on the stack (at most 10): the screen below hides first, the new one shows when its start step
//   has run; closing the top screen shows the one below. Without a runtime (a service test with no
//   scene) there is no root to hold a screen, and `Open<T>()` answers null, which callers take as
//   "not shown" and go on.
// - A screen's hooks are `OnAwake`, `OnStart`, `OnShow`, `OnHide`, `OnClose`, `OnBackPressed`;
//   `OnStarted`, `OnShown`, `OnHidden` and `OnClosed` are one-shot (cleared after firing). Screens
//   fade their `CanvasGroup` (0.2 s) or play "show" and "hide" states of a `Planimator`
//   (`PlanimatedScreen`). Escape and the pad's B are the back key. A canvas group's `Alpha` set in
//   a template (before the group is attached) becomes its rectangle's group alpha when the group
//   first finds the rectangle.
// - Input locks: `LockInput()` hands out a lock; the UI takes no input while any is held. A press
//   on a screen that is fading in is held by the input module and given to it (with its release) on
//   the first frame it takes input, if it still lands on the same control.
// - The loading overlay (`ui/screens/loading.h`) shows its default fade or a custom loading
//   template under its custom root; `ShowCustom<T>()` returns the template's T component so the
//   caller fills it before the "show" state ends. The custom screens carry their own component:
//   `LoadingTips` (the tip's picture "LoadingTips/shift-window", and the brand's logo: the game's
//   own tips' under "LoadingTipsIcons/<brand text>", a car brand's from the brand atlas),
//   `LoadingRumble` (`realtime/loading_screens.h`: the event's picture
//   "RandomRumble/RumbleEvent-<id>"), `LoadingRealTime` ("ui/loading/Loading-RTM": the player's and
//   the found opponent's `SearchOpponentRacer` cards, `realtime/racer_card.h`, which the real-time
//   drag and drift managers fill as a match starts) and `LoadingStart` (keeps its regional icon
//   hidden). Screens hold one while they animate, `Open` until the new screen is up. The input
//   module (`CanvasInputModule`, beside the event system on the root) reads `Input` and feeds the
//   event system only while input is on, and drops presses on non-interactable groups.
// - The root's `ButtonHighlighter` ("Canvas/ButtonHighlighter") follows whatever keys or the pad
//   chose, from the input module's `SetSelected` and from `ToolkitNavigationRoot`: a ring round the
//   control with the pad button that presses it ("Main/gamepad-A" unless the control names its own
//   icon through `IHighlightIcon`). Pad marks (this icon, `ButtonTrigger`'s and
//   `ToolkitButtonTrigger`'s) show only while `GamepadInput::IsActiveInput`: a pad is plugged in
//   and was used after the last key, mouse move, click or touch. Kit controls ring themselves when
//   focused, so over a styled control the frame shows only the icon. It hides, raising
//   `OnCurrentItemDisabled`, once its control is gone or inactive, or a toolkit widget is disabled
//   or transparent; round a canvas control not yet seen (its screen fading in) it draws nothing.
// - Scene changes go through `UIManager::LoadScene` (tips overlay, every screen closed, held
//   activation, starting screen); `ForceLoadScene` pre-empts ordinary loads.
// - Texts: `Localize(key)` reads `texts/Localization_<Language>.txt` joined with every feature file
//   under `texts/<Language>/` (pairs of key and value lines); the server's texts come first. Labels
//   in templates use `UILocalizeExtended: {entries: [key]}`.
// - Fades and tweens run on the application event hub's routines (`CanvasGroupExtension`) or as
//   components (`AutoAlphaCanvas`, `AutoCount`, ...); test a screen with the fixture in
//   `tests/ui/ui_test_fixture.h` (real input events, software-rasterised pictures, sprites read
//   from the assets by `UiResources::ReadAssetPicture` as in the game; it starts from an empty
//   injector and waits for pending settings saves before removing its folder). A test that resolves
//   services bound to its own runtime clears the injector in its tear-down, and one that starts the
//   renderer stops it, so tests pass in any order (and again in a repeated run: a test that moves a
//   process-wide value, such as a plain singleton's flag, puts it back, and the renderer's tests
//   forget the pictures `Texture2D::Load` read). Shared pieces are in `tests/support/`:
//   `sdl_events.h` (mouse, key and finger events), `runner_fixture.h` (scenarios run through the
//   automation runner, the suite's folders given back after it), `game_assets_world.h` (an offline
//   world over the game's assets and generated cars) and `python_server.h`;
//   `tests/ads/ads_test_support.h` has `VideoOffersTest`. Tweens and planimator states carry
//   `AnimSound` cues (`{Time, Volume, sound}` in data), each played once a run, again in each loop,
//   through its source or the interface's one-shot player.
// - `ScreenFade` fades the whole screen to a colour and back: on a UI object through a plate, on a
//   camera (the race scenes' "Cameras/MainCamera") as one quad drawn after the camera's last draw,
//   so under the UI. Races reach it as `RaceEnvironment::ScreenFade`: `RevealScene` (the scene
//   comes in from black as the race starts), `ShowFadeScreen` (grey by default, held) and
//   `CloseFadeScreen`; the tutorial message greys the scene with it.
// - Right-to-left texts stay in logical order in the language files and on labels: the text engine
//   orders and joins them when it lays them out, so nothing reverses them beforehand.
