// The overlay that covers scene changes and long waits: the default overlay, which fades in
// and out, or a custom loading screen ("Loading-Tips", "Loading-Start", ...) instantiated
// from its template under the custom content root, played in and out by its Planimator's
// "show" and "hide" states (or faded in and out when it has none).
//
// Hides queue their callbacks: while one hide runs, further hides only add theirs, and all
// fire once when it ends, after the OnEachHide handlers of the moment it began. Any show or
// hide first stops the animation in progress, which jumps to its end and fires its callback.
// A part of the persistent UI root, handed out by UIManager. Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/scene_object.h"

class CanvasGroup;
class Planimator;

class Loading : public Component {
  REFLECTED;

 public:
  static constexpr float kFadeDuration = 0.3f;

  // Set from the template: the default overlay and the parent of custom screens.
  Ref<SceneObject> defaultOverlay;
  Ref<SceneObject> customContentRoot;

  Event<> OnEachHide;
  Event<> OnShown;

  bool Shown() const;
  // On its way out: Hide has begun and its fade has not ended.
  bool Hiding() const { return hiding_; }
  SceneObject* CustomScreen() const { return custom_.get(); }

  void ShowDefault(Callback<> onDone = {});
  // Shows the custom loading screen of a template path; returns its root.
  SceneObject* ShowCustom(const std::string& path, Callback<> onShown = {});
  // The same, returning the screen's T component for the caller to fill before it shows.
  template <class T>
  T* ShowCustom(const std::string& path, Callback<> onShown = {}) {
    SceneObject* made = ShowCustom(path, std::move(onShown));
    return made ? made->template GetComponent<T>() : nullptr;
  }
  void ShowCustomIfNeeded(const std::string& path, Callback<> onShown = {});
  void ShowLoadingTips(Callback<> onShown = {});
  void Hide(Callback<> onDone = {});

  void Awake() override;

 private:
  struct Running {
    Ref<CanvasGroup> group;
    float to = 0;
    Callback<> done;
    bool active = false;
  };
  void StopAll();
  void Play(CanvasGroup* group, float from, float to, Callback<> done);
  void ClearCustom();
  void EndHide();

  Ref<SceneObject> custom_;
  Ref<Planimator> customPlanimator_;
  Running running_;
  // The running hide: the OnEachHide handlers of the moment it began, then its callbacks.
  Event<> eachHideNow_;
  Event<> hidingNow_;
  bool hiding_ = false;
};
