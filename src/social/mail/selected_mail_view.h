// The mailbox's reading pane: the selected mail's header, text and date, its rewards as big
// reward cards, and one action button chosen by the mail: the link when it has one and nothing
// to claim, claim when it has rewards to claim and no link, delete when it has neither, none
// when it has both. A prize this client cannot show appears as a plain prize card, so a mail
// still shows what it holds. The claim and delete buttons send their request and raise their
// event once the answer came. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class InternalMailboxHelper;
class MailView;
class RewardsManager;
class UiButton;
class UiText;

class SelectedMailView : public Component {
  REFLECTED;

 public:
  SelectedMailView();
  ~SelectedMailView() override;

  Inject<InternalMailboxHelper> mailbox{this};
  Inject<RewardsManager> rewardsManager{this};

  // Set from the template.
  Ref<SceneObject> content, emptyLabel;
  Ref<UiText> headerLabel, bodyLabel, dateLabel;
  Ref<SceneObject> rewardParent;
  Ref<UiButton> goByDeeplinkButton, claimRewardButton, deleteMailButton;

  Event<MailView*> MailDeleted;
  Event<Ptr<wire::InternalMail>> DeepLinkSelected;
  Event<MailView*> RewardsClaimed;

  void Show(MailView* view);
  void Enable();   // the pane with a mail
  void Disable();  // the empty pane
  MailView* Shown() const;

  // Which button a mail gets.
  enum class Action { None, GoByLink, Claim, Delete };
  static Action ActionFor(const wire::InternalMail& mail);

  void GoByDeeplink();
  void ClaimReward();
  void DeleteMail();

 protected:
  void Awake() override;

 private:
  void ShowRewards(const wire::InternalMail& mail);
  Ref<MailView> mailView_;
  std::vector<Ref<SceneObject>> rewardViews_;
};
