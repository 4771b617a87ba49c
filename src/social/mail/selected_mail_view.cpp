/*
 * Shows the mail of one list row in the reading pane and turns its buttons into requests and
 * events. Enable and Disable switch between the content and the empty label, while Show fills in
 * the texts, reward cards and button without making the content visible, so showing a mail takes
 * both Show and Enable. The view given to Show is remembered, and the three button methods act on
 * it.
 */
#include "social/mail/selected_mail_view.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/reward_views.h"
#include "social/mail/internal_mailbox_helper.h"
#include "social/mail/mail_view.h"
#include "wire/InternalMail.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"

REFLECT(SelectedMailView, Component, FIELD(content), FIELD(emptyLabel), FIELD(headerLabel),
        FIELD(bodyLabel), FIELD(dateLabel), FIELD(rewardParent), FIELD(goByDeeplinkButton),
        FIELD(claimRewardButton), FIELD(deleteMailButton), METHOD(GoByDeeplink),
        METHOD(ClaimReward), METHOD(DeleteMail));

namespace {

void SetShown(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetShown(const Ref<UiButton>& button, bool shown) {
  if (UiButton* b = button.get()) b->GameObject()->SetActive(shown);
}

void Write(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

// The reward list itself may be null, which counts as having no rewards.
bool HasRewards(const wire::InternalMail& mail) {
  return mail.Rewards() && !mail.Rewards()->empty();
}

}  // namespace

SelectedMailView::SelectedMailView() = default;
SelectedMailView::~SelectedMailView() = default;

MailView* SelectedMailView::Shown() const {
  return mailView_.get();
}

void SelectedMailView::Awake() {
  DependencyInjector::InjectObject(*this);
}

// The choice rests on two facts, a link and unclaimed rewards. A mail with a link and an unclaimed
// prize gets None, and once it is marked claimed the same mail gets GoByLink. Without the link
// those two states give Claim and then Delete. Claimed rewards count like no rewards at all.
SelectedMailView::Action SelectedMailView::ActionFor(const wire::InternalMail& mail) {
  const bool link = mail.ButtonLink() || !mail.ButtonLinkUrl().empty();
  const bool claimable = !mail.Claimed() && HasRewards(mail);
  if (link) return claimable ? Action::None : Action::GoByLink;
  return claimable ? Action::Claim : Action::Delete;
}

void SelectedMailView::Enable() {
  SetShown(content.get(), true);
  SetShown(emptyLabel.get(), false);
}

void SelectedMailView::Disable() {
  // Forgetting the view keeps the button methods from acting on a mail that is no longer shown.
  mailView_ = nullptr;
  SetShown(content.get(), false);
  SetShown(emptyLabel.get(), true);
}

void SelectedMailView::Show(MailView* view) {
  mailView_ = view;
  if (!view || !view->Mail()) return;
  // The texts come from the row's labels, so the row must have been through Init first.
  Write(headerLabel, view->Header());
  Write(bodyLabel, view->Body());
  Write(dateLabel, view->Date());
  const wire::InternalMail& mail = *view->Mail();
  ShowRewards(mail);
  const Action action = ActionFor(mail);
  SetShown(goByDeeplinkButton, action == Action::GoByLink);
  SetShown(claimRewardButton, action == Action::Claim);
  SetShown(deleteMailButton, action == Action::Delete);
}

void SelectedMailView::ShowRewards(const wire::InternalMail& mail) {
  // The previous mail's cards go first, or they would stand beside the new ones under the same
  // parent.
  for (const Ref<SceneObject>& old : rewardViews_)
    if (SceneObject* o = old.get()) Destroy(o);
  rewardViews_.clear();
  SceneObject* parent = rewardParent.get();
  if (!parent || !rewardsManager) return;
  if (mail.Rewards()) {
    for (const Ptr<wire::Prize>& prize : *mail.Rewards()) {
      if (!prize) continue;
      PrizeExtention::RewardPrizes items = PrizeExtention::ToRewardPrizes(prize, nullptr);
      // One prize may unpack into several items, and each item asks for its own card.
      std::vector<BigRewardController*> views;
      for (const Ptr<RewardPrize>& item : *items)
        views.push_back(rewardsManager->SpawnReward<BigRewardController>(item, parent));
      // A prize of kinds this client does not know still shows as a prize.
      if (items->empty())
        views.push_back(
            rewardsManager->SpawnReward<BigRewardController>(Ptr<Object>(prize), parent));
      for (BigRewardController* view : views) {
        // A card that could not be spawned is left out, so the check after the loop counts real
        // cards.
        if (!view) continue;
        view->AnimateAwardState(BigRewardController::RewardState::PRESENTATION, {});
        rewardViews_.emplace_back(view->GameObject());
      }
    }
  }
  // The reward area is hidden when no card was made, whether the mail has no rewards or none could
  // be spawned.
  SetShown(parent, !rewardViews_.empty());
}

void SelectedMailView::GoByDeeplink() {
  if (MailView* view = mailView_.get()) DeepLinkSelected.Fire(view->Mail());
}

void SelectedMailView::ClaimReward() {
  MailView* view = mailView_.get();
  if (!view || !view->Mail() || !mailbox) return;
  // The player may choose another mail before the answer comes. The callback therefore keeps the
  // view the request was made for and does not read `mailView_` again. If that view is gone by
  // then, no event is raised.
  Ref<MailView> claimed = view;
  mailbox->SendClaimRewardsRequest(view->Mail()->Id(), {{this, [this, claimed] {
                                                           if (MailView* v = claimed.get())
                                                             RewardsClaimed.Fire(v);
                                                         }}});
}

void SelectedMailView::DeleteMail() {
  MailView* view = mailView_.get();
  if (!view || !view->Mail() || !mailbox) return;
  // Kept for the answer as in ClaimReward: MailDeleted must name the mail that was sent, not the
  // one shown by then.
  Ref<MailView> deleted = view;
  mailbox->SendDeleteMailRequest(view->Mail()->Id(), {{this, [this, deleted] {
                                                         if (MailView* v = deleted.get())
                                                           MailDeleted.Fire(v);
                                                       }}});
}
