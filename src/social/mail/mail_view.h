// One mail in the mailbox's list: its header, the start of its text, its date and a mark while
// it is new, on a plain or a selected plate. A click raises Selected with the view. The view
// points at the active profile's mail record, which outlives it. Main thread only.
#pragma once

#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class UiButton;
class UiText;

class MailView : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> headerLabel, shortDescriptionLabel, dateLabel;
  Ref<SceneObject> newMark, backgroundNormal, backgroundSelected;

  Event<MailView*> Selected;

  // The texts (the localized keys when given, else the plain texts), the date and the new mark.
  void Init(const Ptr<wire::InternalMail>& mail);
  const Ptr<wire::InternalMail>& Mail() const { return mail_; }
  std::string Header() const;
  std::string Body() const;
  std::string Date() const;
  void Enable();
  void Disable();
  void SetSelectedBackground();
  void SetDefaultBackground();
  void DisableNewMark();
  void Select();

  // "MM/dd/yyyy HH:mm" of Unix seconds, without a time-zone conversion.
  static std::string FormatDate(int64_t unixSeconds);
  // The localized key when it is not empty, else the plain text.
  static std::string TextOf(const std::string& key, const std::string& plain);

 private:
  Ptr<wire::InternalMail> mail_;
};
