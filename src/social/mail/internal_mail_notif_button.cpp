/*
 * Writes the count of new mails to the badge and passes a press on as an event, leaving the
 * reaction to its subscribers.
 */
#include "social/mail/internal_mail_notif_button.h"

#include <string>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"

REFLECT(InternalMailNotifButton, Component, FIELD(button), FIELD(newMessagesLabel),
        FIELD(newMessagesLabelRoot), METHOD(OnPressed));

void InternalMailNotifButton::OnPressed() {
  ButtonPressed.Fire();
}

void InternalMailNotifButton::Init(int32_t count) {
  count_ = count;
  newMessagesLabel->SetText(std::to_string(count));
  // The text is written even for 0; hiding the root is what takes the badge away, for a negative
  // count too.
  newMessagesLabelRoot->SetActive(count > 0);
}

void InternalMailNotifButton::Enable() {
  GameObject()->SetActive(true);
}

void InternalMailNotifButton::Disable() {
  GameObject()->SetActive(false);
}
