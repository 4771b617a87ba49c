// The development build's server selector on the welcome and sign-in screens: a dropdown of
// the server environments, offline mode and a stored custom address. Choosing one points the
// game-server client there and asks for a full sync; offline mode restarts the lobby offline,
// and leaving it starts the game again from its first scene. Other builds hide it.
//
//   components:
//     ServerSelectionElement: {dropdown: .}
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class Settings;
class UIManager;
class UiDropdown;

class ServerSelectionElement : public Component {
  REFLECTED;

 public:
  static constexpr const char* kOffline = "OFFLINE";
  static constexpr const char* kCustom = "CUSTOM";

  Inject<UIManager> uiManager{this};
  Inject<Settings> settings{this};
  Ref<UiDropdown> dropdown;  // the one on the same object when unset

  // Fills the dropdown (development builds) or hides the selector.
  void Init();
  void Init(bool developmentBuild);
  void OnHostSelected(int index);

  // Tag and "host:port" of every option, in the dropdown's order.
  const std::vector<std::pair<std::string, std::string>>& Hosts() const { return hosts_; }

 private:
  std::vector<std::pair<std::string, std::string>> hosts_;
};
