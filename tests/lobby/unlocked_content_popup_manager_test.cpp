// What a profile update newly unlocks is told to the player one popup after another, through
// the popups' real buttons in an offline world.
#include "lobby/popups/unlocked_content_popup_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "../ui/ui_test_fixture.h"
#include "core/application_event_dispatcher.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/ui/ui_text.h"
#include "firstrun/informing_screen.h"
#include "net/client_server_exception.h"
#include "offline/offline_lobby_requests_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_screens_fixture.h"
#include "offline/teams/offline_teams_manager.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "wire/CustomizationVariant.h"
#include "wire/EventType.h"
#include "wire/Profile.h"
#include "wire/ResponseError.h"
#include "wire/TeamPosition.h"
#include "wire/UnlockableContent.h"

// The offline teams, except that the server refuses to list the team's active boosters.
class RefusingBoostersTeamsManager : public OfflineTeamsManager {
  REFLECTED;

 public:
  int asked = 0;

 protected:
  void TeamGetActiveBonuses(const ::Profile&, BonusesCallback,
                            Callback<Failure> onFailure) override {
    ++asked;
    onFailure.Fire(
        std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR)));
  }
};
REFLECT(RefusingBoostersTeamsManager, OfflineTeamsManager);

// The offline lobby, except that the server refuses its sync.
class RefusingSyncLobbyRequestsManager : public OfflineLobbyRequestsManager {
  REFLECTED;

 public:
  int asked = 0;
  void LobbySync(Callback<Ptr<wire::LobbySyncResponse>>, Callback<> onFailure) override {
    ++asked;
    onFailure.Fire();
  }
};
REFLECT(RefusingSyncLobbyRequestsManager, OfflineLobbyRequestsManager);

namespace {

using U = wire::UnlockableContent;

class UnlockedContentPopupsTest : public offline_testing::OfflineScreensTest {
 protected:
  void SetUp() override {
    OfflineScreensTest::SetUp();
    Ui();
    Unlocked().Init();
    Player()->Thrift()->SetVersion(5);
  }

  Ptr<::Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  UnlockedContentPopupManager& Unlocked() {
    return *DependencyInjector::Resolve<UnlockedContentPopupManager>();
  }
  // A profile update from the server that unlocks `content` beside what the player has.
  void UpdateUnlocking(std::initializer_list<U> content, int32_t version = 6) {
    std::set<int32_t> set = Player()->Locks().UnlockedContent();
    for (U c : content) set.insert(static_cast<int32_t>(c));
    auto incoming = New<wire::Profile>();
    incoming->SetVersion(version);
    incoming->SetUnlockedContent(Locks::ToBits(set));
    DependencyInjector::Resolve<ApplicationEventDispatcher>()->BeforeProfileUpdate.Fire(Player(),
                                                                                        incoming);
  }
  void Lock(std::initializer_list<U> content) {
    std::set<int32_t> set = Player()->Locks().UnlockedContent();
    for (U c : content) set.erase(static_cast<int32_t>(c));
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
  void Press(GameEventsPopupScreen* popup, const char* button) {
    Click(popup->GameObject()->Find(std::string("Panel/Buttons/") + button));
    Frames(20);
  }
  bool HasUpgradeMark(U content) {
    const auto& marks = *Player()->UpgradesUnlocks;
    return std::find(marks.begin(), marks.end(), static_cast<int32_t>(content)) != marks.end();
  }
};

TEST_F(UnlockedContentPopupsTest, AnUpdateCollectsWhatIsNewInAscendingOrderAndMarksTheUpgrades) {
  Lock({U::EVENT_GROUP_RUMBLE, U::UPGRADE_ENGINE, U::UPGRADE_TIRES, U::EVENT_GROUP_RATING});
  UpdateUnlocking(
      {U::EVENT_GROUP_RUMBLE, U::UPGRADE_TIRES, U::EVENT_GROUP_RATING, U::UPGRADE_ENGINE});
  EXPECT_EQ(Unlocked().recentlyUnlocked, (std::vector<U>{U::EVENT_GROUP_RATING, U::UPGRADE_ENGINE,
                                                         U::UPGRADE_TIRES, U::EVENT_GROUP_RUMBLE}));
  EXPECT_TRUE(HasUpgradeMark(U::UPGRADE_ENGINE));
  EXPECT_TRUE(HasUpgradeMark(U::UPGRADE_TIRES));
  EXPECT_FALSE(HasUpgradeMark(U::EVENT_GROUP_RATING));

  // Switching the profile forgets them.
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnProfileSwitched(Player());
  EXPECT_TRUE(Unlocked().recentlyUnlocked.empty());

  // The first download of a profile brings all it has: nothing counts as new.
  Player()->Thrift()->SetVersion(0);
  UpdateUnlocking({U::EVENT_GROUP_RUMBLE}, 2);
  EXPECT_TRUE(Unlocked().recentlyUnlocked.empty());
  // Nor does an update without a record.
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->BeforeProfileUpdate.Fire(Player(),
                                                                                      nullptr);
  EXPECT_TRUE(Unlocked().recentlyUnlocked.empty());
}

TEST_F(UnlockedContentPopupsTest, ContentWithoutAPopupIsPassedOverAndNothingPendingClosesAtOnce) {
  int closed = 0;
  auto count = Callback<>{{Keep{&Ui()}, [&] { ++closed; }}};
  EXPECT_FALSE(Unlocked().ProcessUnlocksAndShowPopups(count));
  EXPECT_EQ(closed, 1);
  Unlocked().recentlyUnlocked = {U::UPGRADE_ENGINE, U::UPGRADE_TIRES};
  EXPECT_TRUE(Unlocked().ProcessUnlocksAndShowPopups(count));
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(Unlocked().recentlyUnlocked.empty());
  EXPECT_EQ(Ui().GetScreen<GameEventsPopupScreen>(), nullptr);
}

TEST_F(UnlockedContentPopupsTest, EventGroupsShowOneAfterAnotherAsThePlayerSaysLater) {
  int closed = 0;
  auto count = Callback<>{{Keep{&Ui()}, [&] { ++closed; }}};
  Unlocked().recentlyUnlocked = {U::EVENT_GROUP_RATING, U::UPGRADE_ENGINE, U::EVENT_GROUP_DAILY_NEW,
                                 U::EVENT_GROUP_RUMBLE};
  ASSERT_TRUE(Unlocked().ProcessUnlocksAndShowPopups(count));
  GameEventsPopupScreen* popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->titleText->Text(),
            Format(Localize("labelEventUnlocked"), Localize("RATING_LADDER")));
  EXPECT_TRUE(popup->HasCancelButton());
  EXPECT_EQ(popup->rightButtonText->Text(), Localize("buttonLabelPlay"));
  EXPECT_EQ(popup->leftButtonText->Text(), Localize("btnLabelLater"));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_unlocked_ladder.png");
  Press(popup, "CloseButton");

  // The engine upgrade has no popup: the drivers battle's comes next, then the rumble's with
  // its own title and four lines.
  popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->titleText->Text(),
            Format(Localize("labelEventUnlocked"), Localize("DRIVERS_BATTLE")));
  Press(popup, "CloseButton");
  popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->titleText->Text(), Localize("labelRRUnlockHeader"));
  EXPECT_EQ(closed, 0);
  Press(popup, "CloseButton");
  ASSERT_TRUE(Until([&] { return closed == 1; }));
  EXPECT_TRUE(Unlocked().recentlyUnlocked.empty());
}

// The club tournament's popup speaks of the player's club in its title as in its lines: a
// title of a clan over lines of a club read as two things.
TEST_F(UnlockedContentPopupsTest, TheClubTournamentsPopupNamesTheClubByOneWord) {
  auto none = Callback<>{{Keep{&Ui()}, [] {}}};
  Unlocked().recentlyUnlocked = {U::EVENT_GROUP_DAILY};
  ASSERT_TRUE(Unlocked().ProcessUnlocksAndShowPopups(none));
  GameEventsPopupScreen* popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  std::vector<std::string> texts = {popup->titleText->Text()};
  for (const auto& line : popup->GameObject()->Find("Panel/Lines")->Children())
    if (line->ActiveSelf()) texts.push_back(line->GetComponent<UiText>()->Text());
  ASSERT_EQ(texts.size(), 4u);
  for (std::string text : texts) {
    std::transform(text.begin(), text.end(), text.begin(), ::tolower);
    EXPECT_NE(text.find("club"), std::string::npos) << text;
    EXPECT_EQ(text.find("clan"), std::string::npos) << text;
  }
}

TEST_F(UnlockedContentPopupsTest,
       PlayingTheLadderCountsItsBriefingOpenedAfterTheSyncAndTheRestWaits) {
  int closed = 0;
  auto count = Callback<>{{Keep{&Ui()}, [&] { ++closed; }}};
  Unlocked().recentlyUnlocked = {U::EVENT_GROUP_RATING, U::EVENT_GROUP_RUMBLE};
  Unlocked().ProcessUnlocksAndShowPopups(count);
  GameEventsPopupScreen* popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  const auto& opened = Player()->CrossSessionData->OpenedEventBriefings();
  const int32_t ladder = static_cast<int32_t>(wire::EventType::RATING_LADDER);
  EXPECT_EQ(std::count(opened.begin(), opened.end(), ladder), 0);
  Press(popup, "ActionButton");
  ASSERT_TRUE(Until([&] {
    const auto& now = Player()->CrossSessionData->OpenedEventBriefings();
    return std::count(now.begin(), now.end(), ladder) == 1;
  }));
  // The series ends with the accepted popup: the rumble waits for the next call.
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(Unlocked().recentlyUnlocked, std::vector<U>{U::EVENT_GROUP_RUMBLE});
}

TEST_F(UnlockedContentPopupsTest, TheCarSeriesIsToldOnTheInformingScreen) {
  Unlocked().recentlyUnlocked = {U::EVENT_GROUP_CAR_SERIES};
  Unlocked().ProcessUnlocksAndShowPopups({});
  InformingScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<InformingScreen>();
    return screen && screen->Shown();
  }));
  EXPECT_EQ(screen->messagePopup->header->Text(), Localize("CarSeriesUnlockHeader_1"));
  EXPECT_EQ(screen->messagePopup->label->Text(), Localize("CarSeriesUnlockBody_1"));
}

// The crew racer's popup leads to the lobby once the team's boosters are reloaded; a reload the
// server refuses still leads there, instead of leaving the player on the race's screen with the
// popup gone and nothing to go on with.
TEST_F(UnlockedContentPopupsTest, TheRacersPopupLeadsToTheLobbyEvenWhenTheBoostersAreRefused) {
  auto teams = New<RefusingBoostersTeamsManager>();
  DependencyInjector::ReplaceComponent<TeamsManager>(teams);
  Player()->Thrift()->SetTeamId(1);
  Player()->Thrift()->SetTeamPosition(wire::TeamPosition::MEMBER);
  ASSERT_TRUE(Player()->IsInTeam());
  Unlocked().recentlyUnlocked = {U::CREW_RACER};
  Unlocked().ProcessUnlocksAndShowPopups({});
  GameEventsPopupScreen* popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  Press(popup, "ActionButton");
  ASSERT_TRUE(Until([&] { return teams->asked == 1; }));
  EXPECT_TRUE(
      Until([&] { return Ui().HasSceneLoadingOperation() || Ui().CurrentSceneName() == "Lobby"; }));
}

// Playing an unlocked event syncs the lobby before its briefing opens. A sync the server refuses
// leaves the briefing unopened and unrecorded, and the player goes on to the lobby instead of
// staying on the race's screen with the popup gone.
TEST_F(UnlockedContentPopupsTest, PlayingAnEventWhoseSyncIsRefusedGoesOnToTheLobby) {
  auto lobby = New<RefusingSyncLobbyRequestsManager>();
  DependencyInjector::ReplaceComponent<LobbyRequestsManager>(lobby);
  Unlocked().recentlyUnlocked = {U::EVENT_GROUP_RATING};
  Unlocked().ProcessUnlocksAndShowPopups({});
  GameEventsPopupScreen* popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  Press(popup, "ActionButton");
  ASSERT_TRUE(Until([&] { return lobby->asked == 1; }));
  EXPECT_TRUE(
      Until([&] { return Ui().HasSceneLoadingOperation() || Ui().CurrentSceneName() == "Lobby"; }));
  const auto& opened = Player()->CrossSessionData->OpenedEventBriefings();
  EXPECT_EQ(std::count(opened.begin(), opened.end(),
                       static_cast<int32_t>(wire::EventType::RATING_LADDER)),
            0);
}

// The gearbox tuning popup's title takes two lines; they stand clear above its TUNING badge,
// and the badge clear above the text under it.
TEST_F(UnlockedContentPopupsTest, TheTuningPopupsTwoLineTitleStandsClearOfItsBadge) {
  Lock({U::GEARBOX_TUNING});
  UpdateUnlocking({U::GEARBOX_TUNING});
  Unlocked().ProcessUnlocksAndShowPopups({});
  GameEventsPopupScreen* popup = UntilPopup();
  ASSERT_NE(popup, nullptr);
  Frames(2);
  auto rect = [&](const char* path) {
    return popup->GameObject()->Find(path)->GetComponent<UiRect>()->WorldRect();
  };
  const ui::Rect title = rect("Panel/Title"), badge = rect("Panel/Badge"),
                 info = rect("Panel/Info");
  ASSERT_TRUE(popup->GameObject()->Find("Panel/Badge")->ActiveSelf());
  // A gap of a tenth of the badge's height at least, whatever the window's scale.
  const float gap = badge.Height() / 10;
  EXPECT_LE(title.y1 + gap, badge.y0)
      << "title ends at " << title.y1 << ", badge starts at " << badge.y0;
  EXPECT_LE(badge.y1 + gap, info.y0)
      << "badge ends at " << badge.y1 << ", text starts at " << info.y0;
}

}  // namespace
