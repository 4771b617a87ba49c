/*
 * Fills one row of the mailbox list from a mail record and repaints it as the row is chosen or
 * left. Init writes the labels, sets the new mark and ends on the plain background. Header, Body
 * and Date read the texts back from the labels, so a reader of the row gets the localized,
 * formatted form and not the raw record. A click goes out through Selected, and the row does not
 * change its own look on it.
 */
#include "social/mail/mail_view.h"

#include <ctime>

#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "ui/text/localization.h"
#include "wire/InternalMail.h"

REFLECT(MailView, Component, FIELD(headerLabel), FIELD(shortDescriptionLabel), FIELD(dateLabel),
        FIELD(newMark), FIELD(backgroundNormal), FIELD(backgroundSelected), OPTIONAL(mailIcon),
        METHOD(Select));

namespace {

std::string TextOfLabel(const Ref<UiText>& label) {
  return label ? label->Text() : std::string();
}

void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

// A mail's date is written month first with the time of day, "MM/dd/yyyy HH:mm", as sent (UTC).
std::string MailView::FormatDate(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  // `tm` counts months from 0 and years from 1900, hence the two additions: 0 seconds gives month
  // 0 and year 70, written as "01/01/1970 00:00".
  return Format("{0:D2}/{1:D2}/{2:D4} {3:D2}:{4:D2}", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min);
}

std::string MailView::TextOf(const std::string& key, const std::string& plain) {
  return key.empty() ? plain : Localize(key);
}

void MailView::Init(const Ptr<wire::InternalMail>& mail) {
  mail_ = mail;
  // A null mail is stored, but the labels, the mark and the background stay as they were.
  if (!mail) return;
  headerLabel->SetText(TextOf(mail->TitleKey(), mail->Title()));
  shortDescriptionLabel->SetText(TextOf(mail->BodyKey(), mail->Body()));
  dateLabel->SetText(FormatDate(mail->Date()));
  Show(newMark, !mail->Seen());
  SetDefaultBackground();
}

std::string MailView::Header() const {
  return TextOfLabel(headerLabel);
}

std::string MailView::Body() const {
  return TextOfLabel(shortDescriptionLabel);
}

std::string MailView::Date() const {
  return TextOfLabel(dateLabel);
}

void MailView::Enable() {
  GameObject()->SetActive(true);
}

void MailView::Disable() {
  GameObject()->SetActive(false);
}

void MailView::SetSelectedBackground() {
  Show(backgroundNormal, false);
  Show(backgroundSelected, true);
  PaintChosen(true);
}

void MailView::SetDefaultBackground() {
  Show(backgroundNormal, true);
  Show(backgroundSelected, false);
  PaintChosen(false);
}

void MailView::PaintChosen(bool chosen) {
  // The template's colours are recorded once, before the first repaint. Recorded after a row was
  // painted as chosen, ink would pass for its own colour and the row could not return to its old
  // look. A graphic that is not set is left out.
  if (ownColors_.empty()) {
    for (UiGraphic* g :
         {static_cast<UiGraphic*>(headerLabel.get()),
          static_cast<UiGraphic*>(shortDescriptionLabel.get()),
          static_cast<UiGraphic*>(dateLabel.get()), static_cast<UiGraphic*>(mailIcon.get())})
      if (g) ownColors_.emplace_back(g, g->Color());
  }
  UiColor ink;
  // If the colour name cannot be parsed, nothing is repainted, so the graphics keep the colours
  // they have.
  if (!UiColor::Parse("ink", ink)) return;
  for (auto& [graphic, own] : ownColors_)
    if (UiGraphic* g = graphic.get()) g->SetColor(chosen ? ink : own);
}

void MailView::DisableNewMark() {
  Show(newMark, false);
}

void MailView::Select() {
  Selected.Fire(this);
}
