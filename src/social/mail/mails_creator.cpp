/*
 * Turns the profile's mails into list rows in two steps. CreateMails filters and sorts the mails
 * once into a kept list, and CreateNextPage then builds rows from where the last page ended. The
 * kept list is a snapshot, so a mail that arrives later gets a row after the next CreateMails.
 */
#include "social/mail/mails_creator.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "social/mail/mail_view.h"
#include "wire/InternalMail.h"
#include "wire/InternalMailType.h"

REFLECT(MailsCreator, Component, FIELD(mailViewPrefab), FIELD(mailParent));

std::vector<Ptr<wire::InternalMail>> MailsCreator::ListedMails(
    const Ptr<List<Ptr<wire::InternalMail>>>& mails) {
  std::vector<std::pair<size_t, Ptr<wire::InternalMail>>> kept;
  if (mails) {
    for (const Ptr<wire::InternalMail>& mail : *mails)
      if (mail && !mail->Deleted() && mail->Type() != wire::InternalMailType::WIDGET)
        kept.emplace_back(kept.size(), mail);
  }
  // `std::sort` does not keep the order of equal elements, so the index taken while filtering
  // decides ties. Mails dated 5, 9, 5 come out as 9, then the first 5, then the second.
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    if (a.second->Date() != b.second->Date()) return a.second->Date() > b.second->Date();
    return a.first < b.first;
  });
  std::vector<Ptr<wire::InternalMail>> listed;
  for (auto& [index, mail] : kept) listed.push_back(std::move(mail));
  return listed;
}

std::vector<MailView*> MailsCreator::CreateMails(const Ptr<List<Ptr<wire::InternalMail>>>& mails) {
  listed_ = ListedMails(mails);
  created_ = 0;
  return CreateNextPage();
}

std::vector<MailView*> MailsCreator::CreateNextPage() {
  std::vector<MailView*> views;
  Ptr<Template> item = mailParent ? Resources::LoadTemplate(mailViewPrefab) : nullptr;
  // Without a parent or template the count stays put, so a later call tries the same page again.
  if (!item) return views;
  // With 70 mails the pages end at 30, 60 and 70, and a fourth call returns no views.
  const size_t end = std::min(listed_.size(), created_ + MailViewsAPage);
  for (; created_ < end; ++created_) {
    Ptr<SceneObject> entry = item->Instantiate(mailParent.get());
    MailView* view = entry ? entry->GetComponent<MailView>() : nullptr;
    // The count still moves on here, so a page may return fewer views than the mails it went
    // through.
    if (!view) continue;
    view->Init(listed_[created_]);
    view->Enable();
    views.push_back(view);
  }
  return views;
}
