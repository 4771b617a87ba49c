// The custom loading screens of the real-time race, the rumble race and the game's start, shown
// through the overlay: the two racers' cards, the rumble picture by event id (none when
// missing) and the hidden regional icon, and the start screen, which lets the start go on while
// it fades in.
#include <gtest/gtest.h>

#include <filesystem>

#include "cars/widgets/loading_tips.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "net/opponent_game_wrapper.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "realtime/loading_screens.h"
#include "realtime/racer_card.h"
#include "realtime/realtime_game_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/loading.h"
#include "ui/ui_test_fixture.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/RealtimeRace.h"
#include "wire/SimpleRealtimeSearchOpponentResponse.h"
#include "wire/SpecialAppearance.h"

namespace {

class LoadingScreensTest : public ui::testing::UiScreensTest {};

Ptr<wire::OpponentGame> Game(bool hidden, bool holidayBot) {
  auto opponent = New<wire::Opponent>();
  opponent->SetName("Nadia Voss");
  opponent->SetTeamName("Night Shift");
  opponent->SetCountryId(7);
  opponent->SetHiddenProfile(hidden);
  opponent->SetVipAvatarFrameActive(true);
  auto rating = New<wire::LeagueLevelRating>();
  rating->SetRating(1480);
  opponent->SetLeagueLevelRating(rating);
  auto car = New<wire::OpponentCar>();
  car->SetPotentialRank(612);
  auto game = New<wire::OpponentGame>();
  game->SetOpponent(opponent);
  game->SetOpponentCar(car);
  if (holidayBot) game->SetSpecialAppearance(wire::SpecialAppearance::RTM_HOLIDAY_BOT);
  return game;
}

Ptr<OpponentGameWrapper> Opponent(bool hidden, bool holidayBot) {
  return New<OpponentGameWrapper>(Game(hidden, holidayBot));
}

TEST_F(LoadingScreensTest, TheRealTimeScreenShowsBothRacersAndTheHolidayBotsMark) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto profile = New<Profile>(settings.get(), 5, std::string());
  profile->SetUsername("Kit Marlow");
  profile->SetCountryId(3);
  profile->Session->SetTeamName("Redline");
  settings->SetProfile(profile);
  struct Case {
    bool hidden, bot;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    Loading* l = Ui().GetLoading();
    LoadingRealTime* rtm = l->ShowCustom<LoadingRealTime>(LoadingRealTime::kTemplate);
    ASSERT_NE(rtm, nullptr);
    ASSERT_TRUE(rtm->player && rtm->opponent && rtm->botIcon);
    rtm->Init(Opponent(c.hidden, c.bot));
    SearchOpponentRacer* me = rtm->player.get();
    SearchOpponentRacer* them = rtm->opponent.get();
    EXPECT_EQ(me->PlayerName->Text(), "Kit Marlow");
    EXPECT_EQ(me->TeamName->Text(), "Redline");
    EXPECT_TRUE(me->CountryIcon->GameObject()->ActiveSelf());
    EXPECT_EQ(them->PlayerName->Text(), "Nadia Voss");
    EXPECT_EQ(them->CarPoints->Text(), "612");
    EXPECT_EQ(them->CarRank->Text(), "1480");
    // A hidden profile shows neither its flag nor its VIP frame.
    EXPECT_EQ(them->CountryIcon->GameObject()->ActiveSelf(), !c.hidden);
    EXPECT_EQ(them->VipFrame->ActiveSelf(), !c.hidden);
    EXPECT_EQ(rtm->botIcon->ActiveSelf(), c.bot);
    l->Hide();
    ASSERT_TRUE(Until([&] { return !l->Shown(); }));
  }
}

TEST_F(LoadingScreensTest, ARealTimeRaceStartsBehindTheCardsOfItsMatch) {
  auto game = DependencyInjector::Resolve<DragRealtimeGameManager>();
  Loading* l = Ui().GetLoading();
  // No match found yet: nothing to show.
  game->StartRace();
  EXPECT_FALSE(l->Shown());
  auto race = New<wire::RealtimeRace>();
  race->SetOpponent(Game(false, false));
  auto match = New<wire::SimpleRealtimeSearchOpponentResponse>();
  match->SetRace(race);
  game->GotOpponent(match);
  game->StartRace();
  auto* rtm = l->CustomScreen() ? l->CustomScreen()->GetComponent<LoadingRealTime>() : nullptr;
  ASSERT_NE(rtm, nullptr);
  EXPECT_EQ(rtm->opponent->PlayerName->Text(), "Nadia Voss");
  // The race itself is not in the game yet: once up, the overlay goes again.
  ASSERT_TRUE(Until([&] { return !l->Shown(); }));
}

TEST_F(LoadingScreensTest, TheTipShowsItsPictureAndTheLogoOfTheGamesOwnTips) {
  Loading* l = Ui().GetLoading();
  l->ShowLoadingTips();
  LoadingTips* tips = l->CustomScreen() ? l->CustomScreen()->GetComponent<LoadingTips>() : nullptr;
  ASSERT_NE(tips, nullptr);
  ASSERT_TRUE(tips->background && tips->brandLogo);
  EXPECT_EQ(tips->background->Picture(), "sprites/LoadingTips/shift-window");
  // The brand of the tip is the game's own ("Tips from the pit lane"): its logo by that name.
  EXPECT_EQ(tips->brandLogo->Picture(), "sprites/LoadingTipsIcons/" + tips->brand->Text());
  EXPECT_TRUE(tips->brandLogo->GameObject()->ActiveSelf());
}

TEST_F(LoadingScreensTest, TheRumbleScreenShowsTheEventsPictureAndNoneWhenItIsMissing) {
  Loading* l = Ui().GetLoading();
  int shown = 0;
  LoadingRumble* rumble =
      l->ShowCustom<LoadingRumble>(LoadingRumble::kTemplate, {{l, [&] { ++shown; }}});
  ASSERT_NE(rumble, nullptr);
  ASSERT_NE(rumble->typeImage.get(), nullptr);
  // Filled right away, before the screen's show ends.
  EXPECT_EQ(shown, 0);
  rumble->Init(2);
  EXPECT_EQ(rumble->typeImage->Picture(), "sprites/RandomRumble/RumbleEvent-2");
  ASSERT_TRUE(Until([&] { return shown == 1; }));
  EXPECT_TRUE(l->Shown());
  rumble->Init(999);
  EXPECT_EQ(rumble->typeImage->Picture(), "");
  l->Hide();
  ASSERT_TRUE(Until([&] { return !l->Shown(); }));
  EXPECT_EQ(l->CustomScreen(), nullptr);
}

TEST_F(LoadingScreensTest, TheStartScreenHidesItsRegionalIconAndStaysForTheTips) {
  std::filesystem::create_directory_symlink(ui::testing::SourceDir() + "/assets/firstrun",
                                            root_ / "firstrun");
  Loading* l = Ui().GetLoading();
  int shown = 0;
  LoadingStart* start =
      l->ShowCustom<LoadingStart>("firstrun/Loading-Start", {{l, [&] { ++shown; }}});
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->iranIcon.get(), nullptr);
  EXPECT_FALSE(start->iranIcon->ActiveSelf());
  // It has no show of its own: the start goes on at once while it fades in.
  EXPECT_EQ(shown, 1);
  CanvasGroup* group = start->GameObject()->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_LT(group->Alpha(), 0.5f);
  ASSERT_TRUE(Until([&] { return group->Alpha() == 1.0f; }));
  EXPECT_EQ(shown, 1);
  int tips = 0;
  l->ShowLoadingTips({{l, [&] { ++tips; }}});
  EXPECT_EQ(tips, 1);
  EXPECT_EQ(l->CustomScreen(), start->GameObject());
  // A typed show of a template without that component shows it and returns none.
  EXPECT_EQ(l->ShowCustom<LoadingRumble>("ui/loading/Loading-Tips"), nullptr);
  EXPECT_NE(l->CustomScreen(), nullptr);
}

}  // namespace
