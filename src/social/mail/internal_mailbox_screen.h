// The mailbox: the player's mails newest first on the left, the selected one on the right with
// its rewards and its action, and the strip of the server's widget banners on top. Selecting a
// new mail marks it seen at once and tells the server; claiming opens the reward popup and
// takes the mail off the list, as deleting does; the link button opens the mail's web address,
// the car dealer or the shop. Deleted and widget mails are never listed. Opened from the top
// panel's mail button while the lobby is shown. The list's views come from `mailsCreator` a page
// at a time, as the player scrolls or keys towards its end. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class InternalMailboxHelper;
class MailView;
class MailsCreator;
class SelectedMailView;
class SocialWidgets;
class UIManager;

class InternalMailboxScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  InternalMailboxScreen();
  ~InternalMailboxScreen() override;

  Inject<InternalMailboxHelper> mailbox{this};

  // Where the reading pane begins, without and with widget banners above it.
  static constexpr float kPaneTop = 128, kPaneTopBelowWidgets = 368;

  // Set from the template.
  Ref<MailsCreator> mailsCreator;
  Ref<SelectedMailView> selectedMailView;
  Ref<SocialWidgets> socialWidgets;

  // The views built so far, newest mail first.
  const std::vector<Ref<MailView>>& MailViews() const { return mailViews_; }
  MailView* SelectedMail() const;

  void SelectMail(MailView* view);
  // The newest mail, or the empty pane when there is none.
  void SelectLastMail();
  void UpdateSocialWidgets();
  // Builds the next page when the list's end comes near, and keeps the keys' mail in view.
  void Update() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnClose() override;

 private:
  void CreateMails();
  void AddMailViews();
  void Listen(const std::vector<MailView*>& views);
  bool NearTheListsEnd() const;
  void KeepKeysInView();
  void RemoveMailView(MailView* view);
  void MoveKeysToAction(MailView* view);
  void LinkKeysToAction(MailView* view);
  void OnRewardsClaimed(MailView* view);
  void OnMailDeleted(MailView* view);
  void OnDeepLinkSelected(Ptr<wire::InternalMail> mail);
  void RefreshMailButton();
  [[nodiscard]] Routine InitWidgets();

  std::vector<Ref<MailView>> mailViews_;
  Ref<MailView> selectedMail_;
  Ref<SceneObject> keptInView_;
};
