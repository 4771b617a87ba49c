// The mailbox as the offline player meets it from the lobby's top panel: the badge counts the
// new mails, the list holds the readable ones newest first, reading marks a mail seen, a claim
// pays and takes the mail off the list, a prize this client does not know still shows, and the
// action button follows the mail; by mouse and by keys.
#include "social/mail/internal_mailbox_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "offline/offline_mode_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/reward_views.h"
#include "social/mail/internal_mail_notif_button.h"
#include "social/mail/internal_mailbox_helper.h"
#include "social/mail/mail_view.h"
#include "social/mail/mails_creator.h"
#include "social/mail/selected_mail_view.h"
#include "social/mail/social_widgets.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/scene_extensions.h"
#include "ui/screens/screen_below_in_sight.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/button_highlighter.h"
#include "wire/InternalMail.h"
#include "wire/InternalMailType.h"
#include "wire/Prize.h"

namespace {

struct MailSpec {
  int32_t id;
  wire::InternalMailType type;
  int32_t date;
  bool seen = false;
  bool deleted = false;
};

Ptr<wire::InternalMail> MakeMail(const MailSpec& spec) {
  auto mail = New<wire::InternalMail>();
  mail->SetId(spec.id);
  mail->SetType(spec.type);
  mail->SetDate(spec.date);
  mail->SetSeen(spec.seen);
  mail->SetDeleted(spec.deleted);
  mail->SetTitle("Mail " + std::to_string(spec.id));
  mail->SetBody("Text of mail " + std::to_string(spec.id));
  return mail;
}

Ptr<List<Ptr<wire::InternalMail>>> MakeMails(std::initializer_list<MailSpec> specs) {
  auto mails = New<List<Ptr<wire::InternalMail>>>();
  for (const MailSpec& spec : specs) mails->Add(MakeMail(spec));
  return mails;
}

Ptr<wire::Prize> CashPrize(int32_t funds) {
  auto prize = New<wire::Prize>();
  prize->SetFunds(funds);
  return prize;
}

using Type = wire::InternalMailType;

TEST(InternalMailboxRules, TheBadgeCountsUnseenMailsButNotWidgetsAndCountsDeletedOnes) {
  EXPECT_EQ(InternalMailboxHelper::GetNewMailsCount(static_cast<const ::Profile*>(nullptr)), 0);
  EXPECT_EQ(InternalMailboxHelper::GetNewMailsCount(Ptr<List<Ptr<wire::InternalMail>>>()), 0)
      << "no mail list";
  EXPECT_EQ(
      InternalMailboxHelper::GetNewMailsCount(MakeMails({{1, Type::MESSAGE, 10},
                                                         {2, Type::REWARD, 20},
                                                         {3, Type::WIDGET, 30},
                                                         {4, Type::MESSAGE, 40, true},
                                                         {5, Type::MESSAGE, 50, false, true}})),
      3);
}

TEST(InternalMailboxRules, TheListHoldsReadableMailsNewestFirstAndEqualDatesKeepTheirOrder) {
  auto listed = MailsCreator::ListedMails(MakeMails({{1, Type::MESSAGE, 10},
                                                     {2, Type::WIDGET, 90},
                                                     {3, Type::REWARD, 30},
                                                     {4, Type::MESSAGE, 30},
                                                     {5, Type::MESSAGE, 99, false, true},
                                                     {6, Type::MESSAGE, 20}}));
  std::vector<int32_t> ids;
  for (const auto& mail : listed) ids.push_back(mail->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{3, 4, 6, 1}));
  EXPECT_TRUE(MailsCreator::ListedMails(nullptr).empty());
}

TEST(InternalMailboxRules, TheActionButtonFollowsTheLinkAndTheRewards) {
  using A = SelectedMailView::Action;
  struct Case {
    bool link;
    std::string url;
    bool rewards;
    bool claimed;
    A expected;
  };
  const Case cases[] = {
      {true, "", false, false, A::GoByLink}, {false, "https://x.test", false, false, A::GoByLink},
      {false, "", true, false, A::Claim},    {false, "", false, false, A::Delete},
      {false, "", true, true, A::Delete},    {true, "", true, false, A::None},
      {true, "", true, true, A::GoByLink},
  };
  for (const Case& c : cases) {
    auto mail = MakeMail({1, Type::REWARD, 0});
    mail->SetButtonLink(c.link);
    mail->SetButtonLinkUrl(c.url);
    mail->SetClaimed(c.claimed);
    if (c.rewards) mail->SetRewards(New<List<Ptr<wire::Prize>>>(std::vector{CashPrize(10)}));
    EXPECT_EQ(SelectedMailView::ActionFor(*mail), c.expected)
        << "link " << c.link << " url '" << c.url << "' rewards " << c.rewards << " claimed "
        << c.claimed;
  }
}

TEST(InternalMailboxRules, TheDateIsWrittenMonthFirstWithoutATimeZone) {
  EXPECT_EQ(MailView::FormatDate(0), "01/01/1970 00:00");
  EXPECT_EQ(MailView::FormatDate(1798675200 + 3 * 3600 + 7 * 60), "12/31/2026 03:07");
}

class InternalMailboxTest : public career_testing::OfflineLobbyTest {
 protected:
  static Ptr<::Profile> profile() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  InternalMailNotifButton* MailButton() {
    TopPanel* panel = Ui().GetTopPanel<TopPanel>();
    return panel ? panel->mailButton.get() : nullptr;
  }
  // Mails as the server would put them into the profile, with the top panel told of it.
  void GiveMails(const Ptr<List<Ptr<wire::InternalMail>>>& mails) {
    profile()->Thrift()->SetMails(mails);
    Ui().GetTopPanel<TopPanel>()->UpdatePanel(Ui().GetScreen<LobbyScreen>());
    Frames(2);
  }
  InternalMailboxScreen* OpenByMouse() {
    InternalMailNotifButton* button = MailButton();
    if (!button || !button->GameObject()->ActiveInHierarchy()) return nullptr;
    Frames(30);
    Click(button->GameObject());
    return Settled();
  }
  // The mailbox opened by Return on the top bar's mail button.
  InternalMailboxScreen* OpenByKeys() {
    Ui().InputModule()->SetSelected(MailButton()->GameObject());
    Frames(30);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    return Settled();
  }
  // The mailbox opened by mouse on one mail that pays two amounts of cash.
  InternalMailboxScreen* OpenMailOfTwoRewards() {
    auto mails = MakeMails({{2, Type::REWARD, 200}});
    (*mails)[0]->SetRewards(
        New<List<Ptr<wire::Prize>>>(std::vector{CashPrize(750), CashPrize(20)}));
    GiveMails(mails);
    return OpenByMouse();
  }
  InternalMailboxScreen* Settled() {
    InternalMailboxScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<InternalMailboxScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  void Press(SceneObject* o) {
    ASSERT_NE(o, nullptr);
    Frames(30);
    Click(o);
    Frames(2);
  }
  static SceneObject* Find(InternalMailboxScreen* s, const std::string& path) {
    return s ? s->GameObject()->Find(path) : nullptr;
  }
  static bool Shown(InternalMailboxScreen* s, const std::string& path) {
    SceneObject* o = Find(s, path);
    return o && o->ActiveInHierarchy();
  }
  static std::string Label(InternalMailboxScreen* s, const std::string& path) {
    SceneObject* o = Find(s, path);
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->Text() : "(none)";
  }
  static int RewardCards(InternalMailboxScreen* s) {
    SceneObject* row = Find(s, "Selected/Content/Rewards");
    return row ? static_cast<int>(row->GetComponentsInChildren<BigRewardController>().size()) : -1;
  }
};

TEST_F(InternalMailboxTest, TheBadgeCountsNewMailsAndTheNewestIsReadFirst) {
  GiveMails(MakeMails({{1, Type::MESSAGE, 100}, {2, Type::MESSAGE, 200}, {3, Type::WIDGET, 300}}));
  ASSERT_NE(MailButton(), nullptr);
  EXPECT_TRUE(MailButton()->GameObject()->ActiveInHierarchy()) << "shown over the lobby";
  EXPECT_EQ(MailButton()->Count(), 2);
  EXPECT_TRUE(MailButton()->newMessagesLabelRoot->ActiveInHierarchy());

  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  // The mailbox fills the view on a ground of its own: the lobby below is not kept drawn.
  Frames(10);
  EXPECT_FALSE(ScreenBelowInSight::Marks(screen));
  EXPECT_FALSE(screen_in_sight::Kept(Ui().GetScreen<LobbyScreen>()))
      << "the lobby is kept in sight under a full screen";
  ASSERT_EQ(screen->MailViews().size(), 2u);
  EXPECT_EQ(screen->SelectedMail(), screen->MailViews()[0].get());
  EXPECT_EQ(Label(screen, "Selected/Content/Header"), "Mail 2");
  EXPECT_EQ(Label(screen, "Selected/Content/Body"), "Text of mail 2");
  EXPECT_TRUE((*profile()->Mails())[1]->Seen());
  EXPECT_FALSE((*profile()->Mails())[0]->Seen()) << "only the mail read";
  EXPECT_EQ(MailButton()->Count(), 1);
  EXPECT_TRUE(Shown(screen, "Selected/Content/Buttons/Button-Delete"));
  EXPECT_FALSE(Shown(screen, "Selected/Content/Rewards")) << "nothing to claim";
  // The older one, by a click on it; the top panel loses the button off the lobby.
  Press(screen->MailViews()[1]->GameObject());
  EXPECT_EQ(Label(screen, "Selected/Content/Header"), "Mail 1");
  EXPECT_NE(Ui().InputModule()->Selected(), Find(screen, "Selected/Content/Buttons/Button-Delete"))
      << "a click does not light the action";
  EXPECT_TRUE((*profile()->Mails())[0]->Seen());
  EXPECT_FALSE(screen->MailViews()[1]->newMark->ActiveSelf());
  EXPECT_FALSE(MailButton()->GameObject()->ActiveInHierarchy());
}

// The chosen mail stands on the white plate of a selected row with its texts and icon in ink;
// the volt edge is the player's own row's, not the chosen one's. Choosing another gives the first
// back its plain plate and colours.
TEST_F(InternalMailboxTest, TheChosenMailStandsOnTheWhitePlateOfASelectedRowInInk) {
  GiveMails(MakeMails({{1, Type::MESSAGE, 100}, {2, Type::MESSAGE, 200}}));
  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->MailViews().size(), 2u);
  UiColor ink, white;
  ASSERT_TRUE(UiColor::Parse("ink", ink));
  ASSERT_TRUE(UiColor::Parse("white", white));
  auto look = [&](MailView* view, bool chosen) {
    SCOPED_TRACE(view->Header());
    EXPECT_EQ(view->backgroundSelected->ActiveSelf(), chosen);
    EXPECT_EQ(view->backgroundNormal->ActiveSelf(), !chosen);
    EXPECT_EQ(view->headerLabel->Color().rgba, chosen ? ink.rgba : white.rgba);
    EXPECT_EQ(view->mailIcon->Color().rgba == ink.rgba, chosen);
    // The plate's pixel beside the icon: near white on the chosen row, dark on the other.
    Frames(2);
    ui::Image img = Render();
    const ui::Rect r = view->GameObject()->GetComponent<UiRect>()->WorldRect();
    const float s = Ui().Canvas()->Scale();
    const uint32_t px =
        img.At(static_cast<int>((r.x0 + 92) * s), static_cast<int>((r.y1 - 12) * s));
    const int red = (px >> 24) & 0xFF, green = (px >> 16) & 0xFF, blue = (px >> 8) & 0xFF;
    if (chosen) {
      EXPECT_GT(std::min({red, green, blue}), 190) << std::hex << px;
    } else {
      EXPECT_LT(std::max({red, green, blue}), 120) << std::hex << px;
    }
  };
  MailView* first = screen->MailViews()[0].get();
  MailView* second = screen->MailViews()[1].get();
  look(first, true);
  look(second, false);
  Press(second->GameObject());
  look(first, false);
  look(second, true);
}

TEST_F(InternalMailboxTest, TheBadgeHoldsAFourDigitCount) {
  GiveMails(MakeMails({{1, Type::MESSAGE, 100}}));
  InternalMailNotifButton* button = MailButton();
  ASSERT_NE(button, nullptr);
  button->Init(3000);
  Frames(2);
  Ui().Canvas()->Rebuild();
  UiText* text = button->newMessagesLabel.get();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "3000");
  const ui::Rect badge = button->newMessagesLabelRoot->GetComponent<UiRect>()->WorldRect();
  const ui::Rect label = text->GameObject()->GetComponent<UiRect>()->WorldRect();
  const float width = text->Measure(10000.0f).x;
  EXPECT_LE(width, badge.Width() - 8.0f) << "the digits stay on the plate";
  EXPECT_GE(label.x0, badge.x0);
  EXPECT_LE(label.x1, badge.x1);
}

// The list writes each mail's date in the one form the other screens use, day first.
TEST_F(InternalMailboxTest, TheListDatesEachMailDayFirst) {
  GiveMails(MakeMails({{1, Type::MESSAGE, 1798675200 + 3 * 3600 + 7 * 60}}));
  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->MailViews().size(), 1u);
  UiText* date = screen->MailViews()[0]->dateLabel.get();
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->Text(), "12/31/2026 03:07");
}

TEST_F(InternalMailboxTest, AClaimPaysOpensTheRewardsAndTakesTheMailOffTheList) {
  auto mails = MakeMails({{1, Type::MESSAGE, 100}, {2, Type::REWARD, 200}});
  (*mails)[1]->SetRewards(New<List<Ptr<wire::Prize>>>(std::vector{CashPrize(750)}));
  GiveMails(mails);
  const int32_t before = profile()->Funds();
  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(RewardCards(screen), 1);
  ASSERT_TRUE(Shown(screen, "Selected/Content/Buttons/Button-Claim"));
  EXPECT_FALSE(Shown(screen, "Selected/Content/Buttons/Button-Delete"));
  Press(Find(screen, "Selected/Content/Buttons/Button-Claim"));
  EXPECT_EQ(profile()->Funds(), before + 750);
  EXPECT_TRUE((*mails)[1]->Claimed());
  ASSERT_NE(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr);
  EXPECT_EQ(Ui().GetScreen<MultiRewardPopupScreen>()->RewardsList()->size(), 1u);
  ASSERT_EQ(screen->MailViews().size(), 1u);
  EXPECT_EQ(Label(screen, "Selected/Content/Header"), "Mail 1") << "the next newest is read";
}

// The reward cards of a mail, and the same cards in the popup its claim opens, stand upright
// as item cards do, each within its own width, so that no card's corner reaches into the next.
TEST_F(InternalMailboxTest, TheRewardCardsOfAMailAndOfItsClaimStandUprightApart) {
  InternalMailboxScreen* screen = OpenMailOfTwoRewards();
  ASSERT_NE(screen, nullptr);
  auto uprightApart = [&](SceneObject* root, const char* where) {
    Frames(60);
    std::vector<ui::Rect> drawn;
    for (BigRewardController* card : root->GetComponentsInChildren<BigRewardController>()) {
      SceneObject* plate = card->GameObject()->Find("Card");
      ASSERT_TRUE(plate) << where;
      const float lean = plate->GetComponent<UiPlate>()->lean;
      EXPECT_EQ(lean, 0) << where << ": a card leans";
      for (const char* band : {"Car/Info", "Items/Band", "Currency/Band"})
        EXPECT_EQ(plate->Find(band)->GetComponent<UiPlate>()->lean, 0) << where << ": " << band;
      ui::Rect r = plate->GetComponent<UiRect>()->WorldRect();
      const float out = r.Height() / 2 * std::tan(lean * 3.14159265f / 180);
      r.x0 -= out;
      r.x1 += out;
      drawn.push_back(r);
    }
    ASSERT_EQ(drawn.size(), 2u) << where;
    std::ranges::sort(drawn, {}, &ui::Rect::x0);
    EXPECT_LE(drawn[0].x1, drawn[1].x0)
        << where << ": the cards overlap by " << drawn[0].x1 - drawn[1].x0;
  };
  uprightApart(Find(screen, "Selected/Content/Rewards"), "the mail");
  Press(Find(screen, "Selected/Content/Buttons/Button-Claim"));
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown();
  }));
  uprightApart(popup->GameObject(), "the claim");
}

// Two reward cards stand side by side with a clear gap: nothing of the second, its shadow
// included, darkens the first along its leaning right edge.
TEST_F(InternalMailboxTest, TwoRewardCardsLeaveEachOtherClear) {
  InternalMailboxScreen* screen = OpenMailOfTwoRewards();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(RewardCards(screen), 2);
  Frames(60);
  auto cards =
      Find(screen, "Selected/Content/Rewards")->GetComponentsInChildren<BigRewardController>();
  SceneObject* first = cards[0]->GameObject();
  SceneObject* second = cards[1]->GameObject();
  const ui::Rect r = first->GetComponent<UiRect>()->WorldRect();
  const float lean =
      std::tan(first->Find("Card")->GetComponent<UiPlate>()->lean * 3.14159265f / 180.0f);
  const float scale = Ui().Canvas()->Scale();
  const ui::Image both = Render();
  second->SetActive(false);
  const ui::Image alone = Render();
  second->SetActive(true);
  auto channelsApart = [](uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {8, 16, 24})
      most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
    return most;
  };
  int darkened = 0;
  for (float y = r.y0 + 12; y < r.y1 - 12; y += 6) {
    const float edge = r.x1 + lean * (r.Center().y - y);  // the card's right edge here
    for (float inside = 1; inside <= 4; inside += 1) {
      const int px = static_cast<int>((edge - inside) * scale);
      const int py = static_cast<int>(y * scale);
      darkened += channelsApart(both.At(px, py), alone.At(px, py)) > 6;
    }
  }
  EXPECT_EQ(darkened, 0) << "the second card draws over the first's edge";
}

TEST_F(InternalMailboxTest, AMailWithAPrizeThisClientDoesNotKnowShowsItsTextAndAPlainPrize) {
  auto mails = MakeMails({{7, Type::REWARD, 100}});
  auto unknown = New<wire::Prize>();
  unknown->SetGarageSlots(1);  // no display item of its own
  (*mails)[0]->SetRewards(New<List<Ptr<wire::Prize>>>(std::vector{unknown}));
  GiveMails(mails);
  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Label(screen, "Selected/Content/Header"), "Mail 7");
  EXPECT_EQ(Label(screen, "Selected/Content/Body"), "Text of mail 7");
  EXPECT_EQ(RewardCards(screen), 1);
  EXPECT_TRUE(Shown(screen, "Selected/Content/Buttons/Button-Claim"));
  Press(Find(screen, "Selected/Content/Buttons/Button-Claim"));
  ASSERT_NE(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr);
  EXPECT_EQ(Ui().GetScreen<MultiRewardPopupScreen>()->RewardsList()->size(), 1u);
}

TEST_F(InternalMailboxTest, NoMailShowsTheEmptyPaneAndNoWidgets) {
  GiveMails(New<List<Ptr<wire::InternalMail>>>());
  EXPECT_EQ(MailButton()->Count(), 0);
  EXPECT_FALSE(MailButton()->newMessagesLabelRoot->ActiveSelf());
  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  Frames(3);
  EXPECT_TRUE(Shown(screen, "Selected/Empty"));
  EXPECT_FALSE(Shown(screen, "Selected/Content"));
  EXPECT_FALSE(Shown(screen, "Widgets/View"));
  EXPECT_FALSE(Shown(screen, "Widgets/Pointers"));
}

// A long list builds a page of views; deleting the mails read goes on through the next page to
// the oldest, never to the empty pane while mails are left.
TEST_F(InternalMailboxTest, ALongListIsBuiltAPageAtATimeAndDeletingGoesOnToTheNextPage) {
  const int32_t page = static_cast<int32_t>(MailsCreator::MailViewsAPage);
  const int32_t count = page + 2;
  auto mails = New<List<Ptr<wire::InternalMail>>>();
  for (int32_t id = 1; id <= count; ++id) mails->Add(MakeMail({id, Type::MESSAGE, 100 * id}));
  GiveMails(mails);
  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->MailViews().size(), static_cast<size_t>(page));
  for (int32_t id = count; id >= 1; --id) {
    ASSERT_TRUE(Shown(screen, "Selected/Content")) << "with mail " << id << " left";
    ASSERT_EQ(Label(screen, "Selected/Content/Header"), "Mail " + std::to_string(id));
    Press(Find(screen, "Selected/Content/Buttons/Button-Delete"));
  }
  EXPECT_TRUE(screen->MailViews().empty());
  EXPECT_TRUE(Shown(screen, "Selected/Empty"));
}

// The wheel over the middle of the list scrolls it to its last mail, whatever lies under the
// pointer on the way: a mail, or the gap between two.
TEST_F(InternalMailboxTest, TheWheelOverTheListScrollsItToItsLastMail) {
  auto mails = New<List<Ptr<wire::InternalMail>>>();
  const int32_t count = static_cast<int32_t>(MailsCreator::MailViewsAPage);
  for (int32_t id = 1; id <= count; ++id) mails->Add(MakeMail({id, Type::MESSAGE, 100 * id}));
  GiveMails(mails);
  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->MailViews().size(), static_cast<size_t>(count));
  SceneObject* list = Find(screen, "List");
  ASSERT_NE(list, nullptr);
  const ui::Rect window = list->GetComponent<UiRect>()->ClipWorldRect();
  MailView* last = screen->MailViews().back().get();
  auto lastInView = [&] {
    Ui().Canvas()->Rebuild();
    const ui::Rect r = last->GetComponent<UiRect>()->WorldRect();
    return r.y0 >= window.y0 - 0.5f && r.y1 <= window.y1 + 0.5f;
  };
  ASSERT_FALSE(lastInView());
  const SDL_Event wheel = Wheel(-1);
  const glm::vec2 over = CentreOf(list);
  for (int i = 0; i < 120 && !lastInView(); ++i) Frame({Mouse(SDL_MOUSEMOTION, over), wheel});
  Frames(20);
  EXPECT_TRUE(lastInView());
}

TEST_F(InternalMailboxTest, KeysAloneDeleteAMailAndLeave) {
  GiveMails(MakeMails({{1, Type::MESSAGE, 100}, {2, Type::MESSAGE, 200}}));
  InternalMailboxScreen* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  // Down to the older mail and Return: it is read, and the keys go on to its action.
  Ui().InputModule()->SetSelected(screen->MailViews()[0]->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  ASSERT_EQ(Ui().InputModule()->Selected(), screen->MailViews()[1]->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_EQ(Label(screen, "Selected/Content/Header"), "Mail 1");
  EXPECT_EQ(Ui().InputModule()->Selected(), Find(screen, "Selected/Content/Buttons/Button-Delete"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_TRUE((*profile()->Mails())[0]->Deleted());
  ASSERT_EQ(screen->MailViews().size(), 1u);
  EXPECT_EQ(Label(screen, "Selected/Content/Header"), "Mail 2");
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<InternalMailboxScreen>(); }));
}

TEST_F(InternalMailboxTest, KeysAloneReachAndClaimTheMailBeingRead) {
  auto mails = MakeMails({{1, Type::MESSAGE, 100}, {2, Type::REWARD, 200}});
  (*mails)[1]->SetRewards(New<List<Ptr<wire::Prize>>>(std::vector{CashPrize(750)}));
  GiveMails(mails);
  const int32_t before = profile()->Funds();
  CanvasInputModule* input = Ui().InputModule();
  InternalMailboxScreen* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  // The keys are on the mail being read, not on the top bar's button that opened the box.
  EXPECT_EQ(input->Selected(), screen->MailViews()[0]->GameObject());
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  EXPECT_EQ(input->Selected(), screen->MailViews()[1]->GameObject()) << "the first arrow";
  // The ring leans as the mail's card does, over its own edges.
  ButtonHighlighter* frame = input->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->frame.get(), nullptr);
  EXPECT_TRUE(frame->GameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(frame->frame->lean, 12);
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(2);
  ASSERT_EQ(input->Selected(), screen->MailViews()[0]->GameObject());
  // Right from the list reaches the claim of the mail being read, not the top bar, and Left
  // comes back to that mail.
  SceneObject* claim = Find(screen, "Selected/Content/Buttons/Button-Claim");
  const struct {
    SDL_Scancode code;
    SDL_Keycode key;
    SceneObject* lands;
  } arrows[] = {{SDL_SCANCODE_RIGHT, SDLK_RIGHT, claim},
                {SDL_SCANCODE_LEFT, SDLK_LEFT, screen->MailViews()[0]->GameObject()},
                {SDL_SCANCODE_DOWN, SDLK_DOWN, screen->MailViews()[1]->GameObject()},
                {SDL_SCANCODE_RIGHT, SDLK_RIGHT, claim},
                {SDL_SCANCODE_LEFT, SDLK_LEFT, screen->MailViews()[0]->GameObject()}};
  for (const auto& arrow : arrows) {
    Tap(arrow.code, arrow.key);
    Frames(2);
    ASSERT_EQ(input->Selected(), arrow.lands) << SDL_GetKeyName(arrow.key);
  }
  // Return on the mail already read goes on to its claim, and the next Return claims.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  ASSERT_EQ(input->Selected(), claim);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_EQ(profile()->Funds(), before + 750);
  EXPECT_TRUE((*mails)[1]->Claimed());
  EXPECT_NE(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr);
}

TEST_F(InternalMailboxTest, WidgetMailsGetBannersAndPointersInTheirOwnOrderAndTurnByThemselves) {
  auto mails = MakeMails({{1, Type::MESSAGE, 100},
                          {2, Type::WIDGET, 0},
                          {3, Type::MESSAGE, 100},
                          {4, Type::WIDGET, 0},
                          {5, Type::WIDGET, 0, false, true},
                          {6, Type::WIDGET, 0}});
  GiveMails(mails);
  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  Frames(3);
  SocialWidgets* widgets = screen->socialWidgets.get();
  ASSERT_NE(widgets, nullptr);
  ASSERT_EQ(widgets->Views().size(), 3u);
  std::vector<int32_t> ids;
  for (const auto& view : widgets->Views()) ids.push_back(view->Mail->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 4, 6}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(widgets->Pointers()[i]->Index, i);
  EXPECT_EQ(widgets->CurrentPointer(), widgets->Pointers()[0].get());
  EXPECT_TRUE(Shown(screen, "Widgets/Pointers"));
  // After each interval the next banner, round to the first again.
  WidgetsScroller* scroller = widgets->widgetsScroller.get();
  for (int expected : {1, 2, 0, 1}) {
    ASSERT_TRUE(Until([&] {
      return widgets->CurrentPointer() == widgets->Pointers()[expected].get();
    })) << "pointer "
        << expected;
    EXPECT_EQ(scroller->CurrentWidgetIndex(), expected);
  }
}

TEST_F(InternalMailboxTest, ADragPastTheLastBannerGoesOnWithTheFirstWithoutLettingGo) {
  GiveMails(MakeMails({{2, Type::WIDGET, 0}, {4, Type::WIDGET, 0}, {6, Type::WIDGET, 0}}));
  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  SocialWidgets* widgets = screen->socialWidgets.get();
  ASSERT_TRUE(Until([&] { return widgets->Views().size() == 3; }));
  WidgetsScroller* scroller = widgets->widgetsScroller.get();
  // The strip turns by itself to its last banner, which then stands at the end of the row.
  for (int turn : {1, 2})
    ASSERT_TRUE(
        Until([&] { return widgets->CurrentPointer() == widgets->Pointers()[turn].get(); }));
  Frames(60);
  ASSERT_TRUE(scroller->CanSwipe());
  // One long drag to the left, a banner and a half and more, in small steps: past the last
  // banner the first comes round, and after it the second.
  SceneObject* view = Find(screen, "Widgets/View");
  ASSERT_NE(view, nullptr);
  // Each banner is as wide as the view, one in view at a time.
  const float viewWidth = view->GetComponent<UiRect>()->WorldRect().Width();
  ASSERT_GT(viewWidth, 100.0f);
  for (const auto& banner : widgets->Views())
    EXPECT_FLOAT_EQ(banner->GetComponent<UiRect>()->WorldRect().Width(), viewWidth);
  const float width = viewWidth * Ui().Canvas()->Scale();
  glm::vec2 at = CentreOf(view);
  Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
  const int steps = 40;
  for (int i = 0; i < steps; ++i) {
    at.x -= width * 1.6f / steps;
    Frame({Mouse(SDL_MOUSEMOTION, at)});
  }
  Frame({Mouse(SDL_MOUSEBUTTONUP, at)});
  ASSERT_TRUE(Until([&] { return scroller->CanSwipe(); })) << "the snap ends";
  EXPECT_EQ(scroller->CurrentWidgetIndex(), 1);
  EXPECT_EQ(widgets->CurrentPointer(), widgets->Pointers()[1].get());
  // The banner snapped to fills the view.
  const ui::Rect shown = widgets->Views()[1]->GetComponent<UiRect>()->WorldRect();
  const ui::Rect box = view->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR(shown.x0, box.x0, 2.0f);
}

TEST_F(InternalMailboxTest, OneWidgetNeverTurns) {
  GiveMails(MakeMails({{2, Type::WIDGET, 0}}));
  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  Frames(3);
  SocialWidgets* widgets = screen->socialWidgets.get();
  ASSERT_EQ(widgets->Views().size(), 1u);
  EXPECT_FALSE(widgets->widgetsScroller->CanSwipe());
  Frames(60 * 12);
  EXPECT_EQ(widgets->widgetsScroller->CurrentWidgetIndex(), 0);
  EXPECT_TRUE(Shown(screen, "Selected/Empty")) << "a widget is no mail of the list";
}

}  // namespace

// The offline game's own mailbox, as a player finds it, carries banners at its top: they are
// drawn with their texts above the mail being read, and the strip turns to the next one.
TEST_F(InternalMailboxTest, ThePlayedMailboxShowsItsBannersAboveTheMailAndTurnsThem) {
  DependencyInjector::Resolve<OfflineModeManager>()->StockPlayWorld();
  Ui().GetTopPanel<TopPanel>()->UpdatePanel(Ui().GetScreen<LobbyScreen>());
  Frames(2);
  InternalMailboxScreen* screen = OpenByMouse();
  ASSERT_NE(screen, nullptr);
  Frames(3);
  SocialWidgets* widgets = screen->socialWidgets.get();
  ASSERT_NE(widgets, nullptr);
  ASSERT_GE(widgets->Views().size(), 2u) << "banners that turn";
  EXPECT_TRUE(Shown(screen, "Widgets/View"));
  EXPECT_TRUE(Shown(screen, "Widgets/Pointers"));
  for (const auto& view : widgets->Views()) {
    ASSERT_NE(view->headerLabel.get(), nullptr);
    EXPECT_FALSE(view->headerLabel->Text().empty());
    EXPECT_EQ(view->headerLabel->Text().find("mail"), std::string::npos) << "a text, not its key";
    EXPECT_FALSE(view->bodyLabel->Text().empty());
  }
  Ui().Canvas()->Rebuild();
  const ui::Rect strip = Find(screen, "Widgets/View")->GetComponent<UiRect>()->WorldRect();
  const ui::Rect pane = Find(screen, "Selected")->GetComponent<UiRect>()->WorldRect();
  const ui::Rect dots = Find(screen, "Widgets/Pointers")->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(dots.y1, pane.y0) << "the mail being read starts under the banners' dots";
  EXPECT_LE(strip.y1, dots.y0 + 1);
  // Two moments apart: another banner stands in the middle of the strip.
  auto centred = [&]() -> const SocialWidgetView* {
    Ui().Canvas()->Rebuild();
    const float middle = (strip.x0 + strip.x1) / 2;
    for (const auto& view : widgets->Views()) {
      const ui::Rect r = view->GetComponent<UiRect>()->WorldRect();
      if (r.x0 <= middle && middle < r.x1) return view.get();
    }
    return nullptr;
  };
  const SocialWidgetView* first = centred();
  EXPECT_EQ(first, widgets->Views()[0].get());
  ASSERT_TRUE(Until([&] { return widgets->CurrentPointer() == widgets->Pointers()[1].get(); }));
  Frames(2);
  EXPECT_EQ(centred(), widgets->Views()[1].get());
}

// The banners answer a press, so the keys reach them too: Up from the mail's claim lands on the
// banner in view, and Down comes back into the mail by way of the banners' dots.
TEST_F(InternalMailboxTest, TheKeysReachTheBannerInViewAndComeBack) {
  DependencyInjector::Resolve<OfflineModeManager>()->StockPlayWorld();
  Ui().GetTopPanel<TopPanel>()->UpdatePanel(Ui().GetScreen<LobbyScreen>());
  Frames(2);
  CanvasInputModule* input = Ui().InputModule();
  InternalMailboxScreen* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  SocialWidgets* widgets = screen->socialWidgets.get();
  ASSERT_GE(widgets->Views().size(), 2u);
  SceneObject* claim = Find(screen, "Selected/Content/Buttons/Button-Claim");
  ASSERT_TRUE(Shown(screen, "Selected/Content/Buttons/Button-Claim"));
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(2);
  ASSERT_EQ(input->Selected(), claim);
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(2);
  SceneObject* landed = input->Selected();
  const SceneObject* shown =
      widgets->Views()[widgets->widgetsScroller->CurrentWidgetIndex()]->GameObject();
  EXPECT_EQ(landed, shown) << "up went to "
                           << (landed ? SceneExtensions::GetGameObjectPath(*landed) : "nothing");
  // While the ring stands on it the strip holds still, past its interval, so that the ring stays
  // in view with the banner.
  const int index = widgets->widgetsScroller->CurrentWidgetIndex();
  for (int frame = 0; frame < 60 * 8; ++frame) {
    Frames(1);
    ASSERT_EQ(widgets->widgetsScroller->CurrentWidgetIndex(), index) << "frame " << frame;
  }
  EXPECT_EQ(input->Selected(), shown);
  // Down from the banner is one of its dots, and Down again is the mail's claim.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  SceneObject* dot = input->Selected();
  ASSERT_NE(dot, nullptr);
  EXPECT_NE(dot->GetComponent<WidgetPointer>(), nullptr)
      << "down went to " << SceneExtensions::GetGameObjectPath(*dot);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  EXPECT_EQ(input->Selected(), claim);
}
