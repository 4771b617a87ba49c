// The club tournament's standings: each club's bar filled to its share of the leader's points
// with its share of all points and its multiplier, the player's club in its own colour, the
// running tournament's points and time left or the finished one's result; opened from the
// profile's club plate and by the lobby once for a finished tournament, closed by mouse and
// by keys.
#include "events/clan/event_club_info_popup_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_manager.h"
#include "lobby/lobby_screen.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/profile/profile_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/flip_page.h"
#include "ui/text/date_utils.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanStats.h"

namespace {

// One club's entry for Stats. The coefficient is a percentage on top of one: 25 reads x1.25 and 0
// reads x1.
struct Club {
  int32_t id;
  int64_t points;
  int8_t coefficient;
};

// Builds the statistics a test hands to the popup or puts on the car. Clubs keep the order given
// and carry their own id, so a club left out is simply absent. Minutes can stay 0 where the time
// left is not checked.
Ptr<wire::ClanRaceStats> Stats(std::initializer_list<Club> clubs, int32_t minutes = 0) {
  auto stats = New<wire::ClanRaceStats>();
  stats->SetClanStats(New<List<Ptr<wire::ClanStats>>>());
  for (const Club& c : clubs) {
    auto clan = New<wire::ClanStats>();
    clan->SetClanId(c.id);
    clan->SetClanPoints(c.points);
    clan->SetCoefficient(c.coefficient);
    stats->ClanStats()->Add(clan);
  }
  stats->SetTimeLeftMinutes(minutes);
  return stats;
}

class EventClubInfoPopupTest : public career_testing::OfflineLobbyTest {
 protected:
  static Ptr<Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  static Ptr<PlayerCar> Car() { return Player()->PlayerCars->CurrentCar(); }
  // Waits until the popup is shown and input is enabled, so that a click or key sent next is not
  // too early. On a timeout the expectation fails without ending the test and the result may be
  // null, so callers assert it.
  EventClubInfoPopupScreen* Popup() {
    EventClubInfoPopupScreen* popup = nullptr;
    EXPECT_TRUE(Until([&] {
      popup = Ui().GetScreen<EventClubInfoPopupScreen>();
      return popup && popup->Shown() && Ui().IsInputEnabled();
    }));
    return popup;
  }
  bool Closed() {
    return Until([&] { return !Ui().GetScreen<EventClubInfoPopupScreen>(); });
  }
  // Bars are indexed by club id, 0 to 4; at() throws for an id beyond the list.
  static ClubTournamentStat* Bar(EventClubInfoPopupScreen* p, int club) {
    return p->Bars().at(static_cast<size_t>(club)).get();
  }
  static std::string Percent(EventClubInfoPopupScreen* p, int club) {
    return Bar(p, club)->_progressPercent->Text();
  }
  static std::string Multiplier(EventClubInfoPopupScreen* p, int club) {
    return Bar(p, club)->_pointsMoltiply->Text();
  }
  static std::string Colour(EventClubInfoPopupScreen* p, int club) {
    return Bar(p, club)->_barColor->fill;
  }
};

}  // namespace

TEST(ClubTournamentStatTextTest, PercentAndMultiplierRead) {
  struct Case {
    float percent;
    const char* text;
  };
  // At most one decimal is shown and a zero one is dropped: 33.333 reads 33.3%, 60 reads 60%.
  for (const Case& c :
       {Case{60, "60%"}, Case{20, "20%"}, Case{0, "0%"}, Case{33.333f, "33.3%"}, Case{100, "100%"}})
    EXPECT_EQ(EventClubInfoPopupScreen::PercentText(c.percent), c.text) << c.percent;
  EXPECT_EQ(EventClubInfoPopupScreen::MultiplierText(1.25f), "x1.25");
  EXPECT_EQ(EventClubInfoPopupScreen::MultiplierText(1.0f), "x1");
  EXPECT_EQ(EventClubInfoPopupScreen::MultiplierText(2.0f), "x2");
}

TEST_F(EventClubInfoPopupTest, ARunningTournamentFillsEachClubsBarTheCarsPointsAndTheTimeLeft) {
  Player()->SetClan(2);
  Car()->EarnedClanPoints = 42;
  auto* popup = Ui().Open<EventClubInfoPopupScreen>();
  ASSERT_TRUE(popup);
  // Club 4 is missing from the statistics: an empty bar at x1.
  popup->InitLiveState(Stats({{1, 300, 25}, {2, 100, 0}, {3, 0, 0}, {0, 100, 0}}, 5000));
  ASSERT_EQ(popup->Bars().size(), 5u);
  // Share and percent have different bases. The bar is filled against the leader's 300 points, the
  // percent is taken of the sum, 500: 100 points fill a third of the bar but read 20%. Club 0
  // comes last in the statistics and still gets bar 0, so bars are matched by id, not by position.
  const struct {
    int club;
    float share;
    const char* percent;
    const char* multiplier;
  } rows[] = {{0, 1 / 3.0f, "20%", "x1"},
              {1, 1, "60%", "x1.25"},
              {2, 1 / 3.0f, "20%", "x1"},
              {3, 0, "0%", "x1"},
              {4, 0, "0%", "x1"}};
  for (const auto& r : rows) {
    EXPECT_NEAR(Bar(popup, r.club)->Share(), r.share, 1e-3) << r.club;
    EXPECT_NEAR(Bar(popup, r.club)->_progressBar->fill_amount, r.share, 1e-3) << r.club;
    EXPECT_EQ(Percent(popup, r.club), r.percent) << r.club;
    EXPECT_EQ(Multiplier(popup, r.club), r.multiplier) << r.club;
    // Only the player's club is in the player's colour.
    EXPECT_EQ(Colour(popup, r.club), r.club == 2 ? "volt" : "meter") << r.club;
  }
  EXPECT_EQ(popup->_currentClanPoints->Text(), "42");
  // The statistics count minutes and the formatter gets seconds, hence the factor 60: 5000 minutes
  // are 3 days, 11 hours and 20 minutes.
  EXPECT_EQ(popup->_timeLeft->Text(),
            DateUtils::FormatTime(5000 * 60, DateUtils::TimeFormat::DHM, false));
  EXPECT_FALSE(popup->_eventOverPanel->ActiveSelf());
  // A call refills it whole: every club at 0 points.
  popup->InitLiveState(Stats({{1, 0, 0}, {2, 0, 0}}));
  // The leader's points and the sum are both 0 here, so the shares have to come out as 0 and not
  // as 0 / 0. Club 1's full bar from the call before must be gone too.
  for (int club = 0; club < 5; ++club) {
    EXPECT_EQ(Bar(popup, club)->Share(), 0) << club;
    EXPECT_EQ(Percent(popup, club), "0%") << club;
  }
}

TEST_F(EventClubInfoPopupTest, AFinishedTournamentShowsTheResultAndZeroWithoutMemberStats) {
  auto* popup = Ui().Open<EventClubInfoPopupScreen>();
  ASSERT_TRUE(popup);
  auto member = New<wire::ClanMemberStats>();
  member->SetClanPoints(500);
  member->SetFundsAward(19999);
  popup->InitOverState(Stats({{1, 100, 0}, {3, 300, 0}}), member);
  EXPECT_TRUE(popup->_eventOverPanel->ActiveInHierarchy());
  EXPECT_EQ(popup->_finalStatsAward->Text(), "19999");
  EXPECT_EQ(popup->_finalClanPointsEarned->Text(), "500");
  // 300 of 400 points.
  EXPECT_EQ(Percent(popup, 3), "75%");
  // Null is accepted for both arguments: the popup, still open, falls back to zeros and keeps
  // nothing from the call before.
  popup->InitOverState(nullptr, nullptr);
  EXPECT_EQ(popup->_finalStatsAward->Text(), "0");
  EXPECT_EQ(popup->_finalClanPointsEarned->Text(), "0");
  EXPECT_EQ(Percent(popup, 3), "0%");
}

TEST_F(EventClubInfoPopupTest, TheProfilesClubPlateOpensTheLiveStandingsAndAClickClosesThem) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_TRUE(lobby);
  Click(lobby->GameObject()->FindDeep("Button-2"));
  Frames(30);
  Click(lobby->GameObject()->FindDeep("Tile-Profile"));
  ProfileScreen* profile = nullptr;
  // The wait also covers the page flip, so the plate is looked up on a page at rest.
  ASSERT_TRUE(Until([&] {
    profile = Ui().GetScreen<ProfileScreen>();
    return profile && profile->Shown() && Ui().IsInputEnabled() && profile->pages &&
           !profile->pages->Animating;
  }));
  SceneObject* plate =
      profile->GameObject()->Find("ContentMask/Pages/Page-Profile/Layout-Vertical/TOP/PlayerTeam");
  ASSERT_TRUE(plate && plate->ActiveInHierarchy());
  Frames(30);
  Click(plate);
  EventClubInfoPopupScreen* popup = Popup();
  ASSERT_TRUE(popup);
  // The offline clubs 1 to 4: 234, 100, 300 and 666 points; the player's club in his colour.
  ASSERT_TRUE(Until([&] { return !popup->_timeLeft->Text().empty(); }));
  // 234 of 1300 points are 18%; 666 are 51.23%, cut to one decimal.
  EXPECT_EQ(Percent(popup, 1), "18%");
  EXPECT_EQ(Percent(popup, 4), "51.2%");
  EXPECT_EQ(Multiplier(popup, 2), "x1.5");
  EXPECT_EQ(Bar(popup, 4)->Share(), 1);
  EXPECT_EQ(Colour(popup, Player()->Clan()), "volt");
  EXPECT_FALSE(popup->_eventOverPanel->ActiveSelf());
  Frames(30);
  Click(popup->GameObject()->Find("Dialog/Positive"));
  EXPECT_TRUE(Closed());
  // The same screen object is still there after the popup closes, not a new profile.
  EXPECT_EQ(Ui().GetScreen<ProfileScreen>(), profile);
}

TEST_F(EventClubInfoPopupTest, TheLobbyShowsAFinishedTournamentOnceAndReturnClosesIt) {
  auto member = New<wire::ClanMemberStats>();
  member->SetClanPoints(70);
  member->SetFundsAward(1200);
  Car()->FinalClanRaceStats = Stats({{1, 50, 0}, {2, 150, 0}});
  Car()->FinalClanMemberStats = member;
  int next = 0;
  Ptr<Object> owner = New<Object>();
  auto lobby = DependencyInjector::Resolve<LobbyManager>();
  // The callback stands for the rest of the lobby's queue. It has to wait while the popup is open,
  // so next is still 0 further down and reaches 1 only after the close.
  lobby->ShowSingleFromPendingsPopups({{owner, [&] { ++next; }}});
  EventClubInfoPopupScreen* popup = Popup();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->_eventOverPanel->ActiveInHierarchy());
  EXPECT_EQ(popup->_finalStatsAward->Text(), "1200");
  EXPECT_EQ(Percent(popup, 2), "75%");
  // Showing the result takes both pointers off the car, which leaves the second call below nothing
  // to show.
  EXPECT_FALSE(Car()->FinalClanRaceStats);
  EXPECT_FALSE(Car()->FinalClanMemberStats);
  EXPECT_EQ(next, 0);
  // By keys: the first arrow lands on the close button, and Return closes it; the queue
  // goes on.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(Ui().InputModule()->Selected(), popup->GameObject()->Find("Dialog/Positive"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Closed());
  // Polled, because the callback may run some frames after the screen has gone.
  EXPECT_TRUE(Until([&] { return next == 1; }));
  // Shown once: the next visit's queue opens no standings.
  lobby->ShowSingleFromPendingsPopups({{owner, [&] { ++next; }}});
  // Gives a popup opened by mistake time to appear before its absence is checked.
  Frames(10);
  EXPECT_FALSE(Ui().GetScreen<EventClubInfoPopupScreen>());
}

TEST_F(EventClubInfoPopupTest, EscapeClosesTheStandings) {
  auto* popup = Ui().Open<EventClubInfoPopupScreen>();
  ASSERT_TRUE(popup);
  // Null live statistics must not stop the popup from showing or closing. Popup() then waits for
  // input, or Escape could come too early.
  popup->InitLiveState(nullptr);
  ASSERT_TRUE(Popup());
  Escape();
  EXPECT_TRUE(Closed());
}
