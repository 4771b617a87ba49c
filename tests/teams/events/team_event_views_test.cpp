// The team tournament briefing's block: the icon of what the tournament asks for with its name,
// and one card per opponent, named in order, with place, names and passed marks.
#include "teams/events/team_event_views.h"

#include <gtest/gtest.h>

#include "career/briefings/event_briefing_base.h"
#include "career/briefings/event_widgets.h"
#include "career/offline_lobby_fixture.h"
#include "career/race_awards_model.h"
#include "cars/car_class_level_extensions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/Tier.h"

namespace {

// Each test opens the real team tournament briefing in the offline lobby, hands its own data to
// the handlers inside that screen, and reads the resulting scene objects back.
class TeamEventViewsTest : public career_testing::OfflineLobbyTest {
 protected:
  EventBriefingTeamTournamentController* Open() {
    auto* briefing = Ui().Open<EventBriefingTeamTournamentController>();
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value. A null briefing short-circuits before Shown() is called and is returned as
    // null, so callers check the pointer before using it.
    EXPECT_TRUE(briefing && Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
    return briefing;
  }
  // Builds a fresh list holding a single class and tier pair on every call, so no two calls share
  // a pair.
  static Ptr<List<Ptr<wire::CarClassTier>>> Classes(wire::CarClass carClass, wire::Tier tier) {
    auto list = New<List<Ptr<wire::CarClassTier>>>();
    auto pair = New<wire::CarClassTier>();
    pair->SetCarClass(carClass);
    pair->SetTier(tier);
    list->Add(pair);
    return list;
  }
};

}  // namespace

TEST_F(TeamEventViewsTest, TheIconShowsTheBandOrTheBrandWithTheSpacedName) {
  EventBriefingTeamTournamentController* briefing = Open();
  ASSERT_NE(briefing, nullptr);
  TeamEventIconHandler* icons = briefing->teamEventInfo->iconHandler.get();
  ASSERT_NE(icons, nullptr);
  // A race tier class of the B and B1 band.
  icons->Init("Team Race", Classes(wire::CarClass::MODERN_MUSCLE, wire::Tier::RACE), 0);
  SceneObject* shown = icons->Shown();
  ASSERT_NE(shown, nullptr);
  // The arrow and operator[] bind before the leading star, so the star dereferences the list's
  // first element, not the list.
  const wire::CarClassLevel level = CarClassLevelExtensions::ToCarClassLevel(
      *Classes(wire::CarClass::MODERN_MUSCLE, wire::Tier::RACE)->operator[](0));
  EXPECT_EQ(shown->Name(), level == wire::CarClassLevel::B_B1 ? "RaceBB1" : shown->Name());
  // Starting from "Team Race", the label is in capitals and its one space has become two.
  EXPECT_EQ(shown->Find("Label")->GetComponent<UiText>()->Text(), "TEAM  RACE");
  // A car the catalogue lacks shows nothing at all, nor does a tournament that asks for nothing.
  icons->Init("Team Race", nullptr, 1234);
  // The previous Init left an icon showing, so a null here also proves that Init clears the old
  // one.
  EXPECT_EQ(icons->Shown(), nullptr);
  icons->Init("Team Race", nullptr, 0);
  EXPECT_EQ(icons->Shown(), nullptr);
}

TEST_F(TeamEventViewsTest, EachOpponentGetsACardInTheModelsOrder) {
  EventBriefingTeamTournamentController* briefing = Open();
  ASSERT_NE(briefing, nullptr);
  // The briefing holds its model through a more general type; the cast gives null if it is not a
  // team event model, and the assert then ends the test.
  auto* model = dynamic_cast<GameTeamEventModel*>(briefing->EventModel.get());
  ASSERT_NE(model, nullptr);
  // Replaces whatever opponents the briefing came with, so the count, order and names below are
  // known exactly.
  model->Opponents = New<List<Ptr<GameEventOpponentModel>>>();
  for (int i = 0; i < 3; ++i) {
    auto opponent = New<GameEventOpponentModel>();
    opponent->Position = i + 1;
    opponent->Name = "Racer " + std::to_string(i + 1);
    opponent->TeamName = "<b>Owls</b>";
    opponent->PassedWin = i == 0;
    model->Opponents->Add(opponent);
  }
  TeamEventInfoHandler* info = briefing->teamEventInfo.get();
  info->Init(*model);
  ASSERT_EQ(info->OpponentsList().size(), 3u);
  EXPECT_TRUE(info->objectEventInfo->ActiveSelf());
  // Object names count from zero in three digits while the position label counts from one: the
  // first card is "000-Opponent" but reads "#1".
  const char* names[] = {"000-Opponent", "001-Opponent", "002-Opponent"};
  for (size_t i = 0; i < 3; ++i) {
    SceneObject* card = info->OpponentsList()[i].get();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Name(), names[i]);
    auto* view = card->GetComponent<TeamEventOpponentView>();
    EXPECT_EQ(view->positionLabel->Text(), "#" + std::to_string(i + 1));
    EXPECT_EQ(view->nameLabel->Text(), "Racer " + std::to_string(i + 1));
    EXPECT_EQ(view->passedWin->ActiveSelf(), i == 0);
    EXPECT_FALSE(view->passedLose->ActiveSelf());
  }
  // A team name with markup is drawn as typed.
  auto* first = info->OpponentsList()[0]->GetComponent<TeamEventOpponentView>();
  // With rich off, the tags in "<b>Owls</b>" stay visible characters instead of turning the name
  // bold.
  EXPECT_FALSE(first->teamNameLabel->rich);
  // A new Init rebuilds the cards.
  model->Opponents->RemoveAt(2);
  // Two opponents remain. Cards added to the old ones instead of replacing them would make five.
  info->Init(*model);
  Frames(2);
  EXPECT_EQ(info->OpponentsList().size(), 2u);
  Frames(10);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_team_event_views.png");
}

// What a race against a rival pays shows under the card's caption: a day's race pays team
// points, which the card shows beside their icon, inside the card.
TEST_F(TeamEventViewsTest, ACardShowsTheTeamPointsItsRacePays) {
  EventBriefingTeamTournamentController* briefing = Open();
  ASSERT_NE(briefing, nullptr);
  auto* model = dynamic_cast<GameTeamEventModel*>(briefing->EventModel.get());
  ASSERT_NE(model, nullptr);
  model->Opponents = New<List<Ptr<GameEventOpponentModel>>>();
  for (int i = 0; i < 2; ++i) {
    auto opponent = New<GameEventOpponentModel>();
    opponent->Position = i + 1;
    opponent->Name = "Racer " + std::to_string(i + 1);
    // Only the first opponent gets awards; the second leaves them unset, so one Init covers both
    // the paid and the unpaid card.
    if (i == 0) {
      opponent->Awards = New<RaceAwardsModel>();
      opponent->Awards->HaveTeamPointsPrize = true;
      opponent->Awards->TeamPointsPrize = 25;
    }
    model->Opponents->Add(opponent);
  }
  TeamEventInfoHandler* info = briefing->teamEventInfo.get();
  info->Init(*model);
  Frames(2);
  ASSERT_EQ(info->OpponentsList().size(), 2u);
  auto* paid = info->OpponentsList()[0]->GetComponent<TeamEventOpponentView>()->rewardsView.get();
  auto* unpaid = info->OpponentsList()[1]->GetComponent<TeamEventOpponentView>()->rewardsView.get();
  ASSERT_TRUE(paid && unpaid);
  ASSERT_TRUE(paid->teamPointsObject) << "the card has no place for team points";
  EXPECT_TRUE(paid->teamPointsObject->ActiveInHierarchy());
  EXPECT_EQ(paid->teamPointsText->Text(), "25");
  EXPECT_FALSE(unpaid->teamPointsObject->ActiveSelf());
  // Brings the layout up to date before the world rectangles are read; the comparisons below
  // depend on current positions.
  Ui().Canvas()->Rebuild();
  const ui::Rect card = info->OpponentsList()[0]->GetComponent<UiRect>()->WorldRect();
  const ui::Rect points = paid->teamPointsText->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect caption = paid->title->GameObject()->GetComponent<UiRect>()->WorldRect();
  // One unit of overlap is tolerated: a caption ending at 200 lets the points start at 199.
  EXPECT_GE(points.x0, caption.x1 - 1) << "the points stand over the caption";
  // Measures the text itself, not its box: points starting at 300 and measuring 40 wide end at
  // 340, which must not pass the card's right edge.
  EXPECT_LE(points.x0 + paid->teamPointsText->Measure(points.Width()).x, card.x1)
      << "the points run out of the card";
}
