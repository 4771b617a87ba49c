// A story character speaking at a point of the career: portrait, name, message and one button.
// Messages chain: a button that names the next message shows it on the same screen, and the
// caller's close callback runs once, when the last one closes. Which messages exist, who says
// them and which button follows are texts keyed by the message's prefix ("1-10-end").
#pragma once

#include <string>

#include "ui/screens/screen_controller.h"

class UiPicture;
class UiText;

class CareerMessageScreen : public ScreenController {
  REFLECTED;

 public:
  Ref<UiText> messageText;
  Ref<UiPicture> characterImage;
  Ref<UiText> charcterNameText;
  Ref<SceneObject> buttonsParent;
  Callback<> OnCloseCallback;

  void Init(const std::string& prefix, const std::string& trigger);
  SceneObject* Button() const { return button_.get(); }

  // The buttons' actions.
  void Next();
  void Close();
  void EndCareer();
  void Shop();
  void Profile();
  void OnBackPressed() override;

 protected:
  virtual void InitTextAndButtons();
  void CommonInitializationTextAndButtons();

 private:
  void ShowOnly(const std::string& name, bool ignoreCase);

  Ref<SceneObject> button_;
  std::string trigger_;
  std::string nextMessage_;
  std::string currentMessagePrefix_;
  bool closing_ = false;
};
