// The popup that offers to skip the team-join wait for premium funds, as a player meets it: its
// two answers stand apart, the price carries the premium mark, and the pay button either pays
// or, short of funds, sends the player to get more while the popup stays.
#include <gtest/gtest.h>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "teams/screens/team_popups.h"
#include "ui/screens/ui_manager.h"
#include "wire/Price.h"

namespace {

class TeamPopupsTest : public career_testing::OfflineLobbyTest {
 protected:
  struct Answers {
    int negative = 0;
    int positive = 0;
  };
  // The join wait's popup as the team card opens it, the wait an hour from now.
  ConfirmTimePayPopupController* OpenPay(int32_t premium, Answers& answers) {
    auto* popup = Ui().Open<ConfirmTimePayPopupController>();
    if (!popup) return nullptr;
    auto price = New<wire::Price>();
    price->SetPremiumAmount(premium);
    const auto now =
        static_cast<int32_t>(DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp());
    popup->Init(
        now + 3600, "labelSendPaidRequest1", "labelSendPaidRequest2", "labelSendPaidRequestButton",
        price,
        {{Keep{DependencyInjector::Resolve<UIManager>()}, [&answers] { ++answers.negative; }}},
        {{Keep{DependencyInjector::Resolve<UIManager>()}, [&answers] { ++answers.positive; }}});
    return Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }) ? popup : nullptr;
  }
  static ui::Rect Box(SceneObject* o) { return o->GetComponent<UiRect>()->WorldRect(); }
};

TEST_F(TeamPopupsTest, TheWaitsAnswersStandApartAndThePriceCarriesThePremiumMark) {
  Answers answers;
  ConfirmTimePayPopupController* popup = OpenPay(50, answers);
  ASSERT_NE(popup, nullptr);
  Frames(5);
  SceneObject* root = popup->GameObject();
  const ui::Rect pay = Box(root->Find("Dialog/Positive"));
  const ui::Rect cancel = Box(root->Find("Dialog/Negative"));
  EXPECT_LT(cancel.x1, pay.x0) << "the pay button covers the cancel button";
  EXPECT_EQ(popup->priceLabel->Text(), "50");
  SceneObject* mark = root->Find("Dialog/Positive/Price/Mark");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->ActiveInHierarchy());
  EXPECT_EQ(mark->GetComponent<UiPicture>()->picture, "gold");
  // The mark and the number lie inside the pay button.
  const ui::Rect number = Box(root->Find("Dialog/Positive/Price/Label"));
  EXPECT_GE(Box(mark).x0, pay.x0);
  EXPECT_LE(number.x1, pay.x1);
  EXPECT_FALSE(popup->timer->Text().empty());

  Click(root->Find("Dialog/Negative"));
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<ConfirmTimePayPopupController>(); }));
  EXPECT_EQ(answers.negative, 1);
  EXPECT_EQ(answers.positive, 0);
}

TEST_F(TeamPopupsTest, ShortOfPremiumFundsThePayButtonOffersMoreAndThePopupStays) {
  DependencyInjector::Resolve<Settings>()->Profile()->SetPremiumFunds(30);
  Answers answers;
  ConfirmTimePayPopupController* popup = OpenPay(50, answers);
  ASSERT_NE(popup, nullptr);
  const std::string words = popup->buttonLabel->Text();
  EXPECT_FALSE(words.empty());
  Click(popup->GameObject()->Find("Dialog/Positive"));
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<NotEnoughPremiumScreen>() != nullptr; }));
  EXPECT_EQ(Ui().GetScreen<ConfirmTimePayPopupController>(), popup);
  EXPECT_EQ(answers.positive, 0);

  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(10);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<NotEnoughPremiumScreen>(); }));
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  // Shown again, the pay button still says what it is for.
  EXPECT_EQ(popup->buttonLabel->Text(), words);
  DependencyInjector::Resolve<Settings>()->Profile()->SetPremiumFunds(80);
  Until([&] { return Ui().IsInputEnabled(); });
  Click(popup->GameObject()->Find("Dialog/Positive"));
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<ConfirmTimePayPopupController>(); }));
  EXPECT_EQ(answers.positive, 1);
  EXPECT_EQ(answers.negative, 0);
}

}  // namespace

// The titles of the rules popup, the join invitation and the reward popup (a finished league's
// among them) are set in white, as a screen's title is: lime is kept for the one button that
// goes on.
TEST_F(TeamPopupsTest, APopupsTitleIsWhiteAndLimeIsLeftToItsButton) {
  UiColor white, volt;
  ASSERT_TRUE(UiColor::Parse("white", white));
  ASSERT_TRUE(UiColor::Parse("volt", volt));
  auto* rules = Ui().Open<BigMessagePopupController>();
  ASSERT_NE(rules, nullptr);
  rules->Init("labelRulesofEventss", "labelTeamEventRules1", "buttonLabelOk", {});
  ASSERT_TRUE(Until([&] { return rules->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(rules->title->Color(), white);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<BigMessagePopupController>(); }));

  auto* join = Ui().Open<JoinTeamPopupController>();
  ASSERT_NE(join, nullptr);
  ASSERT_TRUE(Until([&] { return join->Shown() && Ui().IsInputEnabled(); }));
  SceneObject* title = join->GameObject()->Find("Dialog/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<UiText>()->Color(), white);
  // The message wraps without leaving its last word alone on a line.
  Frames(2);
  auto* message = join->GameObject()->Find("Dialog/Message")->GetComponent<UiText>();
  const auto& lines = message->Mesh().lines;
  ASSERT_FALSE(lines.empty());
  const std::string last = message->Text().substr(lines.back().first_char,
                                                  lines.back().end_char - lines.back().first_char);
  EXPECT_NE(last.find(' ', last.find_first_not_of(' ')), std::string::npos)
      << "the last line holds one word: \"" << last << "\"";
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<JoinTeamPopupController>(); }));

  auto* rewards = Ui().Open<MultiRewardPopupScreen>();
  ASSERT_NE(rewards, nullptr);
  ASSERT_TRUE(rewards->headerText);
  EXPECT_EQ(rewards->headerText->Color(), white);
  EXPECT_NE(rewards->headerText->Color(), volt);
}
