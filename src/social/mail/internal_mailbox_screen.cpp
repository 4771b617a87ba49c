#include "social/mail/internal_mailbox_screen.h"

#include <algorithm>

#include "cars/dealer/cars_filter.h"
#include "core/device/system_tools.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "lobby/top_panel.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/mail/internal_mail_notif_button.h"
#include "social/mail/internal_mailbox_helper.h"
#include "social/mail/mail_view.h"
#include "social/mail/mails_creator.h"
#include "social/mail/selected_mail_view.h"
#include "social/mail/social_widgets.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/scene_extensions.h"
#include "ui/screens/ui_manager.h"
#include "wire/DeepLinkType.h"
#include "wire/InternalMail.h"
#include "wire/InternalMailType.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"

REFLECT(InternalMailboxScreen, PlanimatedScreen, FIELD(mailsCreator), FIELD(selectedMailView),
        OPTIONAL(socialWidgets));

InternalMailboxScreen::InternalMailboxScreen() = default;
InternalMailboxScreen::~InternalMailboxScreen() = default;

MailView* InternalMailboxScreen::SelectedMail() const {
  return selectedMail_.get();
}

void InternalMailboxScreen::OnAwake() {
  selectedMailView->RewardsClaimed += {this, &InternalMailboxScreen::OnRewardsClaimed};
  selectedMailView->MailDeleted += {this, &InternalMailboxScreen::OnMailDeleted};
  selectedMailView->DeepLinkSelected += {this, &InternalMailboxScreen::OnDeepLinkSelected};
  if (SocialWidgets* widgets = socialWidgets.get())
    widgets->WidgetSelected += {this, &InternalMailboxScreen::OnDeepLinkSelected};
  CreateMails();
  SelectLastMail();
}

void InternalMailboxScreen::OnStart() {
  StartRoutine(InitWidgets());
}

void InternalMailboxScreen::OnClose() {
  selectedMailView->RewardsClaimed.RemoveOwner(this);
  selectedMailView->MailDeleted.RemoveOwner(this);
  selectedMailView->DeepLinkSelected.RemoveOwner(this);
  if (SocialWidgets* widgets = socialWidgets.get()) widgets->WidgetSelected.RemoveOwner(this);
}

Routine InternalMailboxScreen::InitWidgets() {
  co_await EndOfFrame{};
  UpdateSocialWidgets();
}

void InternalMailboxScreen::UpdateSocialWidgets() {
  const Ptr<::Profile>& profile = settings->Profile();
  SocialWidgets* widgets = socialWidgets.get();
  if (!widgets || !profile || !profile->Mails()) return;
  widgets->Init(profile->Mails());
  // The reading pane takes the banners' place when there are none.
  SceneObject* pane = selectedMailView ? selectedMailView->GameObject() : nullptr;
  if (UiRect* rect = pane ? pane->GetComponent<UiRect>() : nullptr) {
    glm::vec4 margin = rect->margin;
    margin.y = widgets->Views().empty() ? kPaneTop : kPaneTopBelowWidgets;
    rect->SetMargin(margin);
  }
}

void InternalMailboxScreen::CreateMails() {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->Mails()) return;
  Listen(mailsCreator->CreateMails(profile->Mails()));
}

void InternalMailboxScreen::AddMailViews() {
  Listen(mailsCreator->CreateNextPage());
}

void InternalMailboxScreen::Listen(const std::vector<MailView*>& views) {
  for (MailView* view : views) {
    view->Selected += {this, &InternalMailboxScreen::SelectMail};
    mailViews_.emplace_back(view);
  }
  // The newest views' keys reach the action of the mail being read as the first page's do.
  if (MailView* reading = selectedMail_.get()) LinkKeysToAction(reading);
}

void InternalMailboxScreen::Update() {
  if (!mailsCreator->AllCreated() && NearTheListsEnd()) AddMailViews();
  KeepKeysInView();
}

bool InternalMailboxScreen::NearTheListsEnd() const {
  SceneObject* parent = mailsCreator->mailParent.get();
  SceneObject* viewport = parent ? parent->Parent() : nullptr;
  UiRect* view = viewport ? viewport->GetComponent<UiRect>() : nullptr;
  UiRect* content = parent->GetComponent<UiRect>();
  if (!view || !content) return true;
  // Less than a screen of the list left below what is shown, or the keys on one of the last
  // few views: the next page goes in before the player runs out of mails.
  const ui::Rect shown = view->WorldRect();
  if (content->WorldRect().y1 - shown.y1 < shown.Height()) return true;
  CanvasInputModule* input = uiManager->InputModule();
  SceneObject* selected = input ? input->Selected() : nullptr;
  const size_t last = std::min<size_t>(mailViews_.size(), 3);
  for (size_t i = mailViews_.size() - last; i < mailViews_.size(); ++i)
    if (mailViews_[i] && mailViews_[i]->GameObject() == selected) return true;
  return false;
}

void InternalMailboxScreen::KeepKeysInView() {
  // A mail the keys move to is scrolled into the list's view with its neighbours, once, when the
  // keys get there, so the next key lands on a mail that can be reached; the wheel and drags
  // move the list freely afterwards.
  CanvasInputModule* input = uiManager->InputModule();
  SceneObject* selected = input && input->KeysInUse() ? input->Selected() : nullptr;
  if (selected == keptInView_.get()) return;
  keptInView_ = selected;
  SceneObject* parent = mailsCreator->mailParent.get();
  SceneObject* viewport = parent ? parent->Parent() : nullptr;
  UiScrollRect* scroller = viewport ? viewport->GetComponent<UiScrollRect>() : nullptr;
  UiRect* view = viewport ? viewport->GetComponent<UiRect>() : nullptr;
  if (!selected || !scroller || !view) return;
  auto at = std::find_if(mailViews_.begin(), mailViews_.end(), [selected](const Ref<MailView>& v) {
    return v && v->GameObject() == selected;
  });
  if (at == mailViews_.end()) return;
  auto rectOf = [](const Ref<MailView>& v) { return v->GetComponent<UiRect>()->WorldRect(); };
  const ui::Rect shown = view->WorldRect(), row = rectOf(*at);
  float top = row.y0, bottom = row.y1;
  if (at != mailViews_.begin() && *(at - 1)) top = rectOf(*(at - 1)).y0;
  if (at + 1 != mailViews_.end() && *(at + 1)) bottom = rectOf(*(at + 1)).y1;
  // Too tall for the view with its neighbours: the mail alone.
  if (bottom - top > shown.Height()) top = row.y0, bottom = row.y1;
  if (bottom > shown.y1)
    scroller->MoveRelative({0, shown.y1 - bottom});
  else if (top < shown.y0)
    scroller->MoveRelative({0, shown.y0 - top});
  scroller->StopMovement();
}

void InternalMailboxScreen::SelectMail(MailView* view) {
  if (!view) return;
  if (view == selectedMail_.get()) {
    // Return on the mail already read: the keys go on to its action.
    MoveKeysToAction(view);
    return;
  }
  const Ptr<wire::InternalMail>& mail = view->Mail();
  if (mail && !mail->Seen()) {
    mail->SetSeen(true);
    Ptr<wire::InternalMail> seen = mail;
    mailbox->SendSeenMailRequest(mail->Id(), {{this, [this, seen] {
                                                 RefreshMailButton();
                                                 seen->SetSeen(true);
                                               }}});
    InternalMailboxAnalytics::SendNotSeenMailOpening(*mail);
  }
  view->DisableNewMark();
  if (MailView* previous = selectedMail_.get()) previous->SetDefaultBackground();
  selectedMail_ = view;
  selectedMailView->Show(view);
  view->SetSelectedBackground();
  // The keys' first press starts from the mail being read, not from the top bar.
  SelectedItem = view->GameObject();
  LinkKeysToAction(view);
  MoveKeysToAction(view);
}

void InternalMailboxScreen::LinkKeysToAction(MailView* view) {
  // Right from any mail reaches the action of the mail being read, and Left from that action
  // comes back to it: by position alone the top bar lies nearer than the pane's foot. Up from the
  // action is the banner in view, which is wider than the plus above the action and so, centre
  // to centre, further off; while no banner shows, Up searches as if none were named.
  SelectedMailView* pane = selectedMailView.get();
  if (!view || !pane) return;
  SocialWidgets* widgets = socialWidgets.get();
  UiRect* banners = widgets ? widgets->widgetsView.get() : nullptr;
  Ref<SceneObject> action;
  for (const Ref<UiButton>& button :
       {pane->goByDeeplinkButton, pane->claimRewardButton, pane->deleteMailButton}) {
    if (!button) continue;
    button->nav_left = view->GameObject();
    if (banners) button->nav_up = banners->GameObject();
    if (button->GameObject()->ActiveSelf()) action = button->GameObject();
  }
  for (const Ref<MailView>& mail : mailViews_)
    if (UiSelectable* control = mail ? mail->GetComponent<UiSelectable>() : nullptr)
      control->nav_right = action;
}

void InternalMailboxScreen::MoveKeysToAction(MailView* view) {
  // Only a mail picked by keys hands them on; a click leaves the keys where they were.
  CanvasInputModule* input = uiManager->InputModule();
  SelectedMailView* pane = selectedMailView.get();
  if (!input || !pane || !input->KeysInUse() || input->Selected() != view->GameObject()) return;
  for (const Ref<UiButton>& button :
       {pane->goByDeeplinkButton, pane->claimRewardButton, pane->deleteMailButton})
    if (button && button->GameObject()->ActiveSelf()) input->SetSelected(button->GameObject());
}

void InternalMailboxScreen::SelectLastMail() {
  SelectedMailView* pane = selectedMailView.get();
  std::erase_if(mailViews_, [](const Ref<MailView>& v) { return !v; });
  // The built mails all claimed or deleted: the next page takes their place.
  if (mailViews_.empty() && !mailsCreator->AllCreated()) AddMailViews();
  if (mailViews_.empty()) {
    selectedMail_ = nullptr;
    SelectedItem = nullptr;
    if (pane) pane->Disable();
    return;
  }
  SelectMail(mailViews_.front().get());
  if (pane) pane->Enable();
}

void InternalMailboxScreen::RemoveMailView(MailView* view) {
  if (!view) return;
  view->Disable();
  view->Selected.RemoveOwner(this);
  std::erase_if(mailViews_, [view](const Ref<MailView>& v) { return v.get() == view; });
  if (selectedMail_.get() == view) selectedMail_ = nullptr;
  Destroy(view->GameObject());
}

void InternalMailboxScreen::OnRewardsClaimed(MailView* view) {
  if (!view) return;
  Ptr<wire::InternalMail> mail = view->Mail();
  if (mail) InternalMailboxAnalytics::SendRewardsClaimed(mail->Id());
  auto rewards = New<List<Ptr<RewardPrize>>>();
  if (mail && mail->Rewards()) {
    for (const Ptr<wire::Prize>& prize : *mail->Rewards()) {
      PrizeExtention::RewardPrizes items = PrizeExtention::ToRewardPrizes(prize, nullptr);
      if (items->empty() && prize) items->Add(New<RewardPrize>(prize, nullptr, false));
      for (const Ptr<RewardPrize>& item : *items) rewards->Add(item);
    }
  }
  if (auto* popup = uiManager->Open<MultiRewardPopupScreen>()) popup->Init("", "", rewards, false);
  RemoveMailView(view);
  SelectLastMail();
}

void InternalMailboxScreen::OnMailDeleted(MailView* view) {
  RemoveMailView(view);
  SelectLastMail();
}

void InternalMailboxScreen::OnDeepLinkSelected(Ptr<wire::InternalMail> mail) {
  if (!mail) return;
  if (!mail->ButtonLinkUrl().empty()) {
    systemTools->OpenUrl(mail->ButtonLinkUrl());
  } else if (!mail->HasDeeplink()) {
    return;
  } else if (mail->Deeplink() == wire::DeepLinkType::CAR_DEALER) {
    if (SceneExtensions::CurrentSceneName() == "Shop")
      CloseScreen();
    else
      CarDealerHelper::OpenDefaultCarDealer();
  } else if (mail->Deeplink() == wire::DeepLinkType::SHOP) {
    if (uiManager->GetScreen<ShopScrollMainScreen>())
      CloseScreen();
    else
      uiManager->Open<ShopScrollMainScreen>();
  }
  InternalMailboxAnalytics::SendMailURLOpening(*mail);
}

void InternalMailboxScreen::RefreshMailButton() {
  TopPanel* panel = uiManager->GetTopPanel<TopPanel>();
  if (InternalMailNotifButton* button = panel ? panel->mailButton.get() : nullptr)
    button->Init(mailbox->NewMailsCount());
}
