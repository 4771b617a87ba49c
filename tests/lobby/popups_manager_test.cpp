// The once-only presentations of the drift modes and the clan offer, through their popups'
// real buttons in an offline world.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "../ui/ui_test_fixture.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "events/clan/join_clan_message_screen.h"
#include "lobby/popups/popups_manager.h"
#include "net/requests/response_handler.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_screens_fixture.h"
#include "offline/races/offline_game_event_manager.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/ClanRaceStats.h"
#include "wire/CustomizationVariant.h"
#include "wire/Event.h"
#include "wire/EventRestrictions.h"
#include "wire/EventType.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"
#include "wire/Variant.h"

namespace {

using wire::UnlockableContent;

class PopupsManagerTest : public offline_testing::OfflineScreensTest {
 protected:
  void SetUp() override {
    OfflineScreensTest::SetUp();
    Ui();
  }

  Ptr<::Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  CrossSessionData& Cross() { return *Player()->CrossSessionData; }
  PopupsManager& Popups() { return *DependencyInjector::Resolve<PopupsManager>(); }

  void SetUnlocked(std::initializer_list<UnlockableContent> contents, bool unlocked) {
    std::set<int32_t> set = Locks(Player()->Thrift()->UnlockedContent()).UnlockedContent();
    for (UnlockableContent c : contents) {
      if (unlocked) {
        set.insert(static_cast<int32_t>(c));
      } else {
        set.erase(static_cast<int32_t>(c));
      }
    }
    Player()->Thrift()->SetUnlockedContent(Locks::ToBits(set));
  }

  GameEventsPopupScreen* UntilPopup() {
    GameEventsPopupScreen* popup = nullptr;
    EXPECT_TRUE(Until([&] {
      popup = Ui().GetScreen<GameEventsPopupScreen>();
      return popup && popup->Shown() && Ui().IsInputEnabled();
    }));
    return popup;
  }
  SceneObject* Button(GameEventsPopupScreen* popup, const char* name) {
    return popup->GameObject()->Find(std::string("Panel/Buttons/") + name);
  }
};

TEST_F(PopupsManagerTest, TheDriftLessonIsOfferedOnceToAPlayerWhoHasNotDrifted) {
  int dismissed = 0;
  auto count = Callback<>{{Keep{&Ui()}, [&] { ++dismissed; }}};
  Cross().SetDriftTutorialShown(false);
  // Locked: at once, and no flag is set.
  SetUnlocked({UnlockableContent::DRIFT_RACE_TUTORIAL}, false);
  Popups().ShowDriftTutorialPopup(count);
  EXPECT_EQ(dismissed, 1);
  EXPECT_FALSE(Cross().DriftTutorialShown());
  EXPECT_EQ(Ui().GetScreen<GameEventsPopupScreen>(), nullptr);

  SetUnlocked({UnlockableContent::DRIFT_RACE_TUTORIAL, UnlockableContent::DRIFT_SEASONS}, true);
  SetUnlocked({UnlockableContent::DRIFT_REALTIME}, false);
  Popups().ShowDriftTutorialPopup(count);
  GameEventsPopupScreen* popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Cross().DriftTutorialShown());
  EXPECT_TRUE(Cross().ShowTutorialDriftSeason());
  EXPECT_FALSE(Cross().ShowTutorialDriftRealtime());
  EXPECT_EQ(popup->titleText->Text(), Localize("labelDrift_UnlockH"));
  EXPECT_EQ(popup->rightButtonText->Text(), Localize("btnPlayDriftTutor"));
  // Not now.
  Click(Button(popup, "CloseButton"));
  ASSERT_TRUE(Until([&] { return dismissed == 2; }));
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<GameEventsPopupScreen>() == nullptr; }));
  // Once: the next offer calls back at once.
  Popups().ShowDriftTutorialPopup(count);
  EXPECT_EQ(dismissed, 3);
  EXPECT_EQ(Ui().GetScreen<GameEventsPopupScreen>(), nullptr);
}

TEST_F(PopupsManagerTest, APlayerWhoHasDriftedIsNotOfferedTheLesson) {
  SetUnlocked({UnlockableContent::DRIFT_RACE_TUTORIAL, UnlockableContent::DRIFT_REALTIME}, true);
  Player()->Thrift()->SetDriftRacesCompleted(true);
  Cross().SetDriftTutorialShown(false);
  Cross().SetShowTutorialDriftRealtime(false);
  bool dismissed = false;
  Popups().ShowDriftTutorialPopup({{Keep{&Ui()}, [&] { dismissed = true; }}});
  EXPECT_TRUE(dismissed);
  EXPECT_FALSE(Cross().DriftTutorialShown());
  EXPECT_FALSE(Cross().ShowTutorialDriftRealtime());
}

// The season's presentation is due once after the lesson's offer: while the lesson is not
// finished it offers it, and its other button goes on to the race; once shown it is not due.
TEST_F(PopupsManagerTest, TheDriftSeasonPresentationComesOnceAndOffersTheUnfinishedLesson) {
  int closed = 0;
  auto count = Callback<>{{Keep{&Ui()}, [&] { ++closed; }}};
  SetUnlocked({UnlockableContent::DRIFT_SEASONS}, true);
  Popups().ShowDriftSeasonPopup(count);
  EXPECT_EQ(closed, 1);  // not due yet
  Cross().SetShowTutorialDriftSeason(true);
  Popups().ShowDriftSeasonPopup(count);
  GameEventsPopupScreen* popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(Cross().ShowTutorialDriftSeason());
  EXPECT_EQ(popup->rightButtonText->Text(), Localize("btnPlayDriftTutor"));
  EXPECT_TRUE(popup->HasCancelButton());
  Click(Button(popup, "CloseButton"));
  ASSERT_TRUE(Until([&] { return closed == 2; }));
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<GameEventsPopupScreen>() == nullptr; }));
  Popups().ShowDriftSeasonPopup(count);
  EXPECT_EQ(closed, 3);

  // With the lesson finished, Next goes on; the live drift presentation is the same.
  Cross().SetDriftTutorialCompleted(true);
  SetUnlocked({UnlockableContent::DRIFT_REALTIME}, true);
  Cross().SetShowTutorialDriftRealtime(true);
  Popups().ShowDriftRTMPopup(count);
  popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->HasCancelButton());
  EXPECT_EQ(popup->rightButtonText->Text(), Localize("btnTryNow"));
  Click(Button(popup, "ActionButton"));
  ASSERT_TRUE(Until([&] { return closed == 4; }));
  EXPECT_EQ(Ui().GetScreen<JoinClanMessageScreen>(), nullptr);
  // Not due: nothing opens and nothing is called.
  Popups().ShowDriftRTMPopup(count);
  Frames(5);
  EXPECT_EQ(closed, 4);
}

// After the suspension tutorial, the drift events are presented once the lobby and the car's
// events are synced, with input given back; not while live drift is locked, nor once a drift
// event's briefing has been opened.
TEST_F(PopupsManagerTest, TheDriftEventsArePresentedAfterASyncUntilADriftBriefingIsOpened) {
  SetUnlocked({UnlockableContent::DRIFT_REALTIME}, false);
  Popups().ShowDriftEventsPopups();
  Frames(10);
  EXPECT_EQ(Ui().GetScreen<GameEventsPopupScreen>(), nullptr);
  SetUnlocked({UnlockableContent::DRIFT_REALTIME}, true);
  Popups().ShowDriftEventsPopups();
  GameEventsPopupScreen* popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->titleText->Text(), Localize("labelDriftUnlock_1"));
  // Its one button (and back) opens the live mode's selection.
  Escape();
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<GameEventsPopupScreen>() == nullptr; }));
  EXPECT_TRUE(Until([&] {
    return Ui().ActiveScreen() &&
           Ui().ActiveScreen()->Type().Name() == std::string("RTMSelectScreen");
  }));
  Cross().AddEventTypeIntToOpenedEventBriefings(
      static_cast<int32_t>(wire::EventType::DRIFT_SEASON));
  Popups().ShowDriftEventsPopups();
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  EXPECT_EQ(Ui().GetScreen<GameEventsPopupScreen>(), nullptr);
}

TEST_F(PopupsManagerTest, TheClanOfferSkipsAClanMemberAndLockedDailyEventsAndCallsBackOnceClosed) {
  int closed = 0;
  auto count = Callback<>{{Keep{&Ui()}, [&] { ++closed; }}};
  SetUnlocked({UnlockableContent::EVENT_GROUP_DAILY}, false);
  Popups().ShowJoinClanPopup(count);
  EXPECT_EQ(closed, 1);
  SetUnlocked({UnlockableContent::EVENT_GROUP_DAILY}, true);
  Player()->SetIsClanMember(true);
  Popups().ShowJoinClanPopup(count);
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(Popups().ClanOfferUnderWay());
  // Otherwise the offer goes through the game-event sync and the clan statistics, opens the
  // invitation, and calls back when it has closed, letting the next one be asked for.
  Player()->SetIsClanMember(false);
  Popups().ShowJoinClanPopup(count);
  JoinClanMessageScreen* invitation = nullptr;
  ASSERT_TRUE(Until([&] {
    invitation = Ui().GetScreen<JoinClanMessageScreen>();
    return invitation && invitation->Shown() && invitation->Group()->Interactable();
  }));
  // A second request while it is open calls back at once and opens no second one.
  Popups().ShowJoinClanPopup(count);
  EXPECT_EQ(closed, 3);
  Frames(5);
  EXPECT_TRUE(Popups().ClanOfferUnderWay());
  Click(invitation->ClanButton(1));
  Frames(20);
  Click(invitation->buttonsParent->Find("Button-Join"));
  ASSERT_TRUE(Until([&] { return invitation->IsJoined(); }));
  Frames(30);
  Click(invitation->buttonsParent->Find("Button-OK"));
  ASSERT_TRUE(Until([&] { return closed == 4; }));
  EXPECT_FALSE(Popups().ClanOfferUnderWay());
  EXPECT_TRUE(Player()->IsClanMember());
}

// The offline event service, whose clan statistics the server refuses.
class RefusingClanStats : public OfflineGameEventManager {
 public:
  int asked = 0;
  void GetClanStats(std::optional<int32_t>, Callback<Ptr<wire::ClanRaceStats>>,
                    Callback<> onFailure) override {
    ++asked;
    onFailure.Fire();
  }
};

// Refused clan statistics leave nothing waiting: the error handling has told the player, the
// offer calls back so that what waits on it (the career results, the lobby's popups) goes on,
// and a later offer asks again.
TEST_F(PopupsManagerTest, RefusedClanStatisticsCallTheOfferBackAndALaterOneAsksAgain) {
  auto refusing = New<RefusingClanStats>();
  DependencyInjector::ReplaceComponent<GameEventManager>(refusing);
  int closed = 0;
  auto count = Callback<>{{Keep{&Ui()}, [&] { ++closed; }}};
  SetUnlocked({UnlockableContent::EVENT_GROUP_DAILY}, true);
  Player()->SetIsClanMember(false);
  Popups().ShowJoinClanPopup(count);
  ASSERT_TRUE(Until([&] { return closed == 1; }));
  EXPECT_EQ(refusing->asked, 1);
  EXPECT_FALSE(Popups().ClanOfferUnderWay());
  EXPECT_EQ(Ui().GetScreen<JoinClanMessageScreen>(), nullptr);
  Popups().ShowJoinClanPopup(count);
  ASSERT_TRUE(Until([&] { return closed == 2; }));
  EXPECT_EQ(refusing->asked, 2);
}

// The leaderboards' presentations and final prizes.
class LeaderboardPopupsTest : public PopupsManagerTest {
 protected:
  // The current car's event of this type, with a next start.
  Ptr<GameEvent> GiveEvent(wire::EventType type) {
    auto record = New<wire::Event>();
    record->SetType(type);
    auto event = New<GameEvent>(record);
    auto name = New<wire::Variant>();
    name->SetValue_string("Night Sprint");
    event->SetLocalizedName(name);
    event->SetNextActivationTime(DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() +
                                 3600);
    Player()->PlayerCars->CurrentCar()->SetEvents({event});
    return event;
  }
  bool Ticked(const std::string& message) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
};

TEST_F(LeaderboardPopupsTest, TheShortTermPresentationComesOnceThenTellsAPlayerWithoutAFittingCar) {
  SetUnlocked({UnlockableContent::EVENT_GROUP_SHORT_TERM}, false);
  Ptr<GameEvent> event = GiveEvent(wire::EventType::SHORT_TERM_LEADERBOARD);
  EXPECT_FALSE(Popups().ShowShortTermPresentationPopup());  // locked
  SetUnlocked({UnlockableContent::EVENT_GROUP_SHORT_TERM}, true);
  event->SetNextActivationTime(std::nullopt);
  EXPECT_FALSE(Popups().ShowShortTermPresentationPopup());  // no next start
  EXPECT_FALSE(Cross().ShortTermPresentationPopupShown());

  event->SetNextActivationTime(DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() +
                               60);
  ASSERT_TRUE(Popups().ShowShortTermPresentationPopup());
  GameEventsPopupScreen* popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Cross().ShortTermPresentationPopupShown());
  EXPECT_EQ(popup->titleText->Text(), Format(Localize("labelWEeventReady"), "Night Sprint"));
  EXPECT_FALSE(popup->HasCancelButton());
  // Each feature line is a sentence of its own: none breaks off before the line that follows.
  ASSERT_GE(popup->textLinePaths.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SceneObject* slot = popup->GameObject()->Find(popup->textLinePaths[i]);
    const UiText* line = slot ? slot->GetComponent<UiText>() : nullptr;
    ASSERT_NE(line, nullptr) << i;
    const std::string& text = line->Text();
    ASSERT_FALSE(text.empty()) << i;
    EXPECT_FALSE(text.ends_with(" and") || text.ends_with(" or") || text.ends_with(","))
        << "the line stops mid-sentence: \"" << text << "\"";
  }
  Click(Button(popup, "ActionButton"));
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<GameEventsPopupScreen>() == nullptr; }));

  // Once only; after that, rules that none of the player's cars meets are told on a ticker.
  auto rules = New<wire::EventRestrictions>();
  auto models = New<Set<int32_t>>();
  models->Add(-5);
  rules->SetCarModels(models);
  event->Thrift()->SetRestrictions(rules);
  EXPECT_FALSE(Popups().ShowShortTermPresentationPopup());
  EXPECT_EQ(Ui().GetScreen<GameEventsPopupScreen>(), nullptr);
  EXPECT_TRUE(Ticked(Localize("labelWENotCar")));
}

// The league's presentation is one of the game's leaning panels: its top edge starts further
// right than its bottom edge, and the feature list stands inside it.
TEST_F(LeaderboardPopupsTest, TheLeaguePresentationIsALeaningPanelWithItsFeatureList) {
  SetUnlocked({UnlockableContent::EVENT_GROUP_LEAGUE_LEADERBOARD}, true);
  GiveEvent(wire::EventType::LEAGUE_LEADERBOARD);
  ASSERT_TRUE(Popups().ShowLeagueLeaderboardPresentationPopup());
  GameEventsPopupScreen* popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  Frames(30);
  SceneObject* panel = popup->GameObject()->Find("Panel");
  ASSERT_NE(panel, nullptr);
  Ui().Canvas()->Rebuild();
  const ui::Rect box = panel->GetComponent<UiRect>()->WorldRect();
  const ui::Image img = Render();
  const float scale = Ui().Canvas()->Scale();
  auto at = [&](float x, float y) {
    return img.At(static_cast<int>(x * scale), static_cast<int>(y * scale));
  };
  const float inset = 24;
  // A point is on the panel when it is clearly lighter than the scrim beside the panel.
  const glm::vec4 scrim = ui::Unpack(at(box.x0 - 120, box.Center().y));
  auto onPanel = [&](float x, float y) {
    const glm::vec4 c = ui::Unpack(at(x, y));
    return c.r + c.g + c.b > scrim.r + scrim.g + scrim.b + 0.08f;
  };
  EXPECT_FALSE(onPanel(box.x0 + inset, box.y0 + inset)) << "the panel's top left corner is square";
  EXPECT_TRUE(onPanel(box.x0 + inset, box.y1 - inset));
  EXPECT_FALSE(onPanel(box.x1 - inset, box.y1 - inset)) << "the panel's bottom right is square";
  EXPECT_TRUE(onPanel(box.x1 - inset, box.y0 + inset));
  int lines = 0;
  for (int i = 1; i <= 4; ++i) {
    SceneObject* line = panel->Find("Lines/Line-" + std::to_string(i));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->ActiveInHierarchy()) << i;
    const ui::Rect r = line->GetComponent<UiRect>()->WorldRect();
    EXPECT_TRUE(r.x0 >= box.x0 && r.x1 <= box.x1 && r.y0 >= box.y0 && r.y1 <= box.y1) << i;
    ++lines;
  }
  EXPECT_EQ(lines, 4);
  ui::SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_league_presentation.png");
}

TEST_F(LeaderboardPopupsTest, ALeagueThatPaidNothingIsToldOnceOnATicker) {
  auto stats = New<wire::LeagueLeaderboardStats>();
  stats->SetEventId(41);
  auto name = New<wire::Variant>();
  name->SetValue_string("Autumn League");
  stats->SetEventLocalizedName(name);
  Player()->LeagueLeaderboardStats = stats;
  int closed = 0;
  auto count = Callback<>{{Keep{&Ui()}, [&] { ++closed; }}};
  EXPECT_FALSE(Popups().ShowLeagueLeaderboardFinalStats(count));
  const std::string told = Format(Localize("labelStWeeklyFinishedTik"), "Autumn League");
  EXPECT_TRUE(Ticked(told));
  const auto& ids = Cross().LeagueLeaderboardFinalStatsNotInTopTickersShownEventIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 41), 1);
  EXPECT_FALSE(Popups().ShowLeagueLeaderboardFinalStats(count));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 41), 1);
  EXPECT_EQ(closed, 0);
}

}  // namespace
