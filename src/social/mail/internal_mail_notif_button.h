// The top panel's mail button: a badge with the number of new mails, shown only above 0. A
// press raises ButtonPressed; the top panel answers by opening the mailbox. Main thread only.
#pragma once

#include <cstdint>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class UiButton;
class UiText;

class InternalMailNotifButton : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiButton> button;
  Ref<UiText> newMessagesLabel;
  Ref<SceneObject> newMessagesLabelRoot;

  Event<> ButtonPressed;

  void Init(int32_t count);
  void Enable();
  void Disable();
  int32_t Count() const { return count_; }
  // The button's click (the template's `on_click`): raises ButtonPressed.
  void OnPressed();

 private:
  int32_t count_ = 0;
};
