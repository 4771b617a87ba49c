// The mailbox's list of mails: the views of the mails a list shows (neither deleted nor widget
// banners), newest first, made from `mailViewPrefab` under `mailParent`. The views are made a
// page at a time, as the list asks for them, so a server's thousands of mails cost only what is
// looked at. The views point at the active profile's mail records. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class MailView;

class MailsCreator : public Component {
  REFLECTED;

 public:
  // How many mail views a page holds: more than a screen shows, so the next page is there
  // before the player reaches it.
  static constexpr size_t MailViewsAPage = 30;

  // Set from the template.
  std::string mailViewPrefab;
  Ref<SceneObject> mailParent;

  // The mails a list shows, newest first (equal dates keep the profile's order).
  static std::vector<Ptr<wire::InternalMail>> ListedMails(
      const Ptr<List<Ptr<wire::InternalMail>>>& mails);

  // Starts the list over with these mails and makes the first page's views, initialised and
  // shown; returns them in order.
  std::vector<MailView*> CreateMails(const Ptr<List<Ptr<wire::InternalMail>>>& mails);
  // The next page's views; none once every listed mail has one.
  std::vector<MailView*> CreateNextPage();
  bool AllCreated() const { return created_ >= listed_.size(); }

 private:
  // Every mail the list shows in its order, and how many of them have a view so far.
  std::vector<Ptr<wire::InternalMail>> listed_;
  size_t created_ = 0;
};
