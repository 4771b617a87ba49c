// One mail in the mailbox's list: its header, the start of its text, its date and a mark while
// it is new, on a plain plate or, while it is the one chosen, on the white plate of a selected row.
// A click raises Selected with the view. The view points at the active profile's mail record, which
// outlives it. Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "wire/wire_fwd.h"

class UiButton;
class UiGraphic;
class UiPicture;
class UiText;

class MailView : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> headerLabel, shortDescriptionLabel, dateLabel;
  Ref<SceneObject> newMark, backgroundNormal, backgroundSelected;
  Ref<UiPicture> mailIcon;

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
  // The chosen mail's texts and icon stand in ink on its white plate; the others keep the
  // colours their template gave them.
  void PaintChosen(bool chosen);

  Ptr<wire::InternalMail> mail_;
  std::vector<std::pair<Ref<UiGraphic>, UiColor>> ownColors_;
};
