// The full-screen prompt that a newer build of the game is in the store. It pauses the game
// (time, sound) from Initialize until Close, and shows one of two layouts: the vertical one on
// screens narrower than `_aspectRatioToChange` (width / height), the horizontal one otherwise.
// Made by InAppUpdateManager from the settings' template as "In-App Update Screen"; it keeps
// across scene loads. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "services/in_app_update_manager.h"

class SceneObject;
class UiPicture;
class UiText;

// One layout of the screen: the app's icon, name and the new version, an update button and a
// close button that a forced update hides.
class InAppUpdateCanvas : public Component {
  REFLECTED;

 public:
  static constexpr const char* ProductName = "Strevo";

  Ref<UiPicture> appIcon;
  Ref<UiText> appName;
  Ref<UiText> appVersion;
  Ref<SceneObject> closeButton;
  Ref<SceneObject> androidUpdateButton;
  Ref<SceneObject> iosUpdateButton;

  void Initialize(const InAppUpdateRemoteSettings& remote, const InAppUpdateSettings& settings);
  void Awake() override;
};

class InAppUpdateScreenBase : public Component {
  REFLECTED;

 public:
  static constexpr const char* ObjectName = "In-App Update Screen";

  virtual void Initialize(const InAppUpdateRemoteSettings& remote,
                          const InAppUpdateSettings& settings) = 0;
  virtual void Close();
  virtual void OnClickUpdateButton();

  void Awake() override;
};

class InAppUpdateScreen : public InAppUpdateScreenBase {
  REFLECTED;

 public:
  enum class Orientation { Horizontal = 0, Vertical = 1 };

  Ref<InAppUpdateCanvas> _verticalCanvas;
  Ref<InAppUpdateCanvas> _horizontalCanvas;
  float _aspectRatioToChange = 0.9f;

  void Initialize(const InAppUpdateRemoteSettings& remote,
                  const InAppUpdateSettings& settings) override;
  void Close() override;
  std::optional<Orientation> CurrentOrientation() const { return orientation_; }

  void Awake() override;
  void Update() override;

 private:
  std::optional<Orientation> orientation_;
  std::optional<double> savedTimeScale_;
  std::optional<float> savedVolume_;
  std::optional<bool> savedPause_;
};
