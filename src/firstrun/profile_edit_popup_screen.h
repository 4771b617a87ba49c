#pragma once

// The account's one-form popup: a new name, a new e-mail address, a new password, or the
// password recovery that the sign-in screens offer. One to three input rows are shown by mode;
// the apply button checks what was typed, refuses it with an alert (the popup stays open with
// the text) or hands it to the player service.
//
// Inputs keep plain ASCII only, without the question mark. Passwords are never logged.

#include <string>

#include "core/injector.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"

class InputLock;
class PlayerManager;
class UiInputField;
class UiText;

class ProfileEditPopupScreen : public ScreenController {
  REFLECTED;

 public:
  enum class PopupMode { EditName = 0, EditEmail = 1, EditPassword = 2, RestorePassword = 3 };

  static constexpr int MinLength = 3;
  static constexpr int MaxNameLength = 30;
  static constexpr int MaxPasswordLength = 30;
  static constexpr int MaxRestoreLength = 128;
  static constexpr const char* DEFAULT_PLAYER_NAME_PREFIX = "Player";

  Inject<PlayerManager> playerManager{this};

  // Set from the template. A row is its root, a title and a field.
  Ref<UiText> title;
  Ref<SceneObject> firstRow, secondRow, thirdRow;
  Ref<UiText> firstTitle, secondTitle, thirdTitle;
  Ref<UiInputField> firstInput, secondInput, thirdInput;
  Ref<SceneObject> applyButton, processing;

  // Before the screen starts: the mode, and for the recovery a top bar with back only.
  void Init(PopupMode mode);
  PopupMode Mode() const { return mode_; }
  void OnApplyPressed();

  // The refusal of each mode's input, as a text key, or empty when it may be sent.
  static std::string CheckName(const std::string& name, const std::string& current);
  static std::string CheckEmail(const std::string& email, const std::string& confirmation);
  static std::string CheckNewPassword(const std::string& password, const std::string& confirmation);
  static std::string CheckRestore(const std::string& nameOrEmail);
  // What an input keeps of a typed text: plain ASCII without '?'.
  static std::string KeepAscii(const std::string& text);

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnClose() override;

 private:
  void BuildView();
  void ApplyName();
  void ApplyEmail();
  void ApplyPassword();
  void ApplyRestore();
  void Refuse(const std::string& key);
  bool ProfileHasPassword() const;

  PopupMode mode_ = PopupMode::RestorePassword;
  HeldInputLock lock_;
};
