// The drawing of the development build's two start-of-run pickers (`dev_pickers.h` decides
// what they do): full-screen canvas views over everything, made by `DevServerPicker::Show`
// and `DevRemoteConfigOverridesPicker::Show` on objects that outlive scene loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dev_pickers.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class UiButton;
class UiInputField;
class UiText;

class DevServerPickerView : public Component {
  REFLECTED;

 public:
  static constexpr const char* kObjectName = "DevServerPicker";
  static constexpr const char* kTemplate = "ui/dev/dev_server_picker";

  // Builds the view round a picker that calls `onDone` once a confirm succeeds.
  void Init(DevServerPicker::Done onDone);
  DevServerPicker* Picker() const { return picker_.get(); }
  // The connect button: the chosen or typed server.
  void Connect();

  void Update() override;
  void OnDestroy() override;

 private:
  void Refresh();

  std::unique_ptr<DevServerPicker> picker_;
  Ref<SceneObject> view_;
  std::vector<Ref<UiButton>> tags_;
  Ref<UiText> hostLine_, error_, connect_;
  Ref<UiInputField> customHost_;
};

class DevRemoteConfigOverridesPickerView : public Component {
  REFLECTED;

 public:
  static constexpr const char* kObjectName = "DevRemoteConfigOverridesPicker";
  static constexpr const char* kTemplate = "ui/dev/dev_overrides_picker";

  void Init(std::function<void()> onDone);
  void Continue();
  void ClearAll();

 private:
  struct Choice {
    Ref<UiButton> button;
    std::function<bool()> on;
    std::string label;
  };
  void Section(const std::string& title);
  SceneObject* Grid(int columns, float width, float height);
  void AddChoice(SceneObject* grid, const std::string& label, std::function<bool()> on,
                 std::function<void()> press);
  void Refresh();

  std::function<void()> onDone_;
  Ref<SceneObject> view_, content_;
  Ref<UiText> allModes_;
  std::vector<Choice> choices_;
};
