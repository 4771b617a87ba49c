/*
 * Opens the rating ladder screen over the offline lobby and drives it through its methods, toggles
 * and key neighbours, checking the alert, the profile, the cards and the rewards strip. Each test
 * first waits until the screen is shown and input is enabled, since opening takes frames. Tests
 * and screen share the profile in the injected settings: some tests edit the ladder's opponents
 * there, and one reads the screen's choices back from the cross-session data.
 */
#include "career/rating_ladder_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "career/briefings/opponent_view.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline_lobby_fixture.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Opponent.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"

namespace {

using RatingLadderScreenTest = career_testing::OfflineLobbyTest;

}  // namespace

TEST_F(RatingLadderScreenTest, AnOpponentCarThisClientLacksAsksBeforeRacing) {
  auto settings = DependencyInjector::Resolve<Settings>();
  const auto& ladder = settings->Profile()->RatingLadder;
  ASSERT_TRUE(ladder && ladder->Opponents() && ladder->Opponents()->size() > 0);
  // All distances get the unknown picture, because the test does not choose the one the screen
  // opens on; whichever it is, its opponent's car must be one this client lacks.
  for (const auto& [distance, entry] : *ladder->Opponents()) {
    ASSERT_TRUE(entry && entry->OpponentGame() && entry->OpponentGame()->OpponentCar());
    auto car = settings->Cars()->Item(entry->OpponentGame()->OpponentCar()->CarId());
    ASSERT_TRUE(car);
    // The car itself stays in the catalogue and only its asset is missing. The second half of the
    // test covers the other case, where the id finds no car.
    car->SetAssetName("a_car_of_a_later_version");
  }
  auto* screen = Ui().Open<EventRatingLadderScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  screen->TryStartRace();
  Frames(5);
  Alert* alert = Ui().GetAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(alert->Shown());
  EXPECT_EQ(Ui().GetScreen<EventRatingLadderScreen>(), screen);  // no race was loaded

  // A car the catalogue does not know at all asks the same question.
  alert->CloseImmediate();
  // The first alert has to be gone before the second try. The same alert object is checked again
  // below, so one left open would pass for a new question.
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  for (const auto& [distance, entry] : *ladder->Opponents())
    entry->OpponentGame()->OpponentCar()->SetCarId(987654);
  // Makes sure the id really finds nothing; if it belonged to a car, the second try would not
  // cover the missing catalogue entry.
  ASSERT_FALSE(settings->Cars()->Item(987654));
  screen->TryStartRace();
  Frames(5);
  EXPECT_TRUE(alert->Shown());
  EXPECT_EQ(Ui().GetScreen<EventRatingLadderScreen>(), screen);
}

TEST_F(RatingLadderScreenTest, TheProfileKeepsTheOpenedBriefingTheDistanceAndTheEventPlayed) {
  auto cross = DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
  ASSERT_TRUE(cross);
  // The profile keeps event types and distances as plain integers, so the enum is cast for the
  // comparisons.
  const auto ladder = static_cast<int32_t>(wire::EventType::RATING_LADDER);
  auto* screen = Ui().Open<EventRatingLadderScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  // Opening the screen is enough to record the briefing: no distance has been chosen and no race
  // started at this point.
  const auto& opened = cross->OpenedEventBriefings();
  EXPECT_NE(std::find(opened.begin(), opened.end(), ladder), opened.end());
  // One call has to update two places: the profile, as an integer, and the screen's own
  // LastDistance.
  screen->ChangeDistance(wire::Distance::DISTANCE_1_8);
  EXPECT_EQ(cross->LastRatingLadderDistance(), static_cast<int32_t>(wire::Distance::DISTANCE_1_8));
  EXPECT_EQ(screen->LastDistance(), wire::Distance::DISTANCE_1_8);
  // Neither opening the screen nor changing the distance may count as playing. Checking this first
  // also shows that the value seen after StartRace was written by that call.
  EXPECT_NE(cross->LastPlayedEventType(), ladder);
  screen->StartRace();
  // No frame runs between the call and this check, so StartRace has to write the event type itself
  // and not leave it to a later update.
  EXPECT_EQ(cross->LastPlayedEventType(), ladder);
}

TEST_F(RatingLadderScreenTest, ATogglePerDistanceMovesTheChoiceAndRefillsBothCards) {
  auto settings = DependencyInjector::Resolve<Settings>();
  const auto& ladder = settings->Profile()->RatingLadder;
  ASSERT_TRUE(ladder && ladder->Opponents());
  // Distinct places per distance, so the cards show which distance they hold.
  int32_t rank = 10;
  for (const auto& [distance, entry] : *ladder->Opponents()) {
    auto player = New<wire::LeaderboardEntry>();
    // The counter rises before it is used, so the ranks are 11, 12, 13 and so on in the order of
    // the map. Rank 11 then reads "#12" on the card.
    player->SetRank(++rank);
    player->SetTimeInMillis(12345);
    entry->SetPlayerLeaderboardEntry(player);
    // Without an entry for the opponent, the card falls back to the "no records" label checked
    // further down.
    entry->SetOpponentLeaderboardEntry(nullptr);
  }
  auto* screen = Ui().Open<EventRatingLadderScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  SceneObject* o = screen->GameObject();
  DistanceRanges* row = screen->distanceRanges.get();
  ASSERT_EQ(row->Toggles().size(), 4u);
  EXPECT_NE(o->Find("Distance/01-Radio-1-8"), nullptr);
  EXPECT_NE(o->Find("Distance/04-Radio-1"), nullptr);
  // Writes a picture of the screen for people to look at; nothing here compares it.
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_rating_ladder.png");

  int fired = 0;
  // The handler is added after the screen has opened, so the selection made while opening is not
  // counted.
  row->DistanceSelected += {screen, [&fired](wire::Distance) { ++fired; }};
  RangeToggle* before = row->Selected();
  ASSERT_NE(before, nullptr);
  before->Click();
  EXPECT_EQ(fired, 0) << "the chosen toggle again raises nothing";

  RangeToggle* eighth = o->Find("Distance/01-Radio-1-8")->GetComponent<RangeToggle>();
  // The test needs a toggle that is not chosen yet, because pressing the chosen one raises no
  // event and the count would stay at 0.
  ASSERT_NE(eighth, before);
  // This presses the button and not the toggle's own Click, so the link from button to toggle is
  // covered as well.
  eighth->button->Press();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(row->Selected(), eighth);
  EXPECT_TRUE(eighth->selector->ActiveSelf());
  EXPECT_FALSE(before->selector->ActiveSelf());
  const auto& entry = ladder->Opponents()->Get(wire::Distance::DISTANCE_1_8);
  auto text = [&](const char* path) { return o->Find(path)->GetComponent<UiText>()->text; };
  // The wire rank counts from 0, the card's place from 1.
  EXPECT_EQ(text("Player/Place/Value"),
            "#" + std::to_string(entry->PlayerLeaderboardEntry()->Rank() + 1));
  EXPECT_EQ(text("Opponent/Place/Value"), Localize(OpponentView::LabelNoRecords));
  EXPECT_EQ(text("Opponent/Name"), entry->OpponentGame()->Opponent()->Name());

  // A distance without a toggle selects nothing.
  row->SelectDistance(wire::Distance::DISTANCE_60FT);
  // The earlier choice stays instead of being cleared, and the count is still the 1 from the
  // press.
  EXPECT_EQ(row->Selected(), eighth);
  EXPECT_EQ(fired, 1);
}

// Down from any distance reaches the race button low on the right, the only thing below the
// row that a key can reach.
TEST_F(RatingLadderScreenTest, DownFromEveryDistanceReachesTheRaceButton) {
  auto* screen = Ui().Open<EventRatingLadderScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  DistanceRanges* row = screen->distanceRanges.get();
  ASSERT_EQ(row->Toggles().size(), 4u);
  for (const Ref<RangeToggle>& t : row->Toggles()) {
    ASSERT_TRUE(t && t->button);
    // The y axis points up here, so {0, -1} asks for the neighbour below.
    UiSelectable* below = t->button->FindNeighbour({0, -1});
    ASSERT_NE(below, nullptr) << t->GameObject()->Name();
    EXPECT_EQ(below->GameObject(), screen->startRaceButton->GameObject())
        << t->GameObject()->Name();
  }
}

// The strip's blueprint is a prize of some blueprint, so its icon is a plain blueprint: the
// plus-points pictures ("Reward-Blueprint-Small-N") would promise a "+0" blueprint.
TEST_F(RatingLadderScreenTest, TheRewardsStripShowsAPlainBlueprintIcon) {
  auto* screen = Ui().Open<EventRatingLadderScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  SceneObject* icon = screen->GameObject()->Find("Rewards/Blueprint");
  ASSERT_NE(icon, nullptr);
  // The icon must be visible through all its parents: a hidden one could carry the right picture
  // name while the player sees no blueprint.
  ASSERT_TRUE(icon->ActiveInHierarchy()) << "the offline ladder pays a blueprint";
  auto* picture = icon->GetComponent<UiPicture>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Picture(), "sprites/Main/Reward-Blueprint");
}
