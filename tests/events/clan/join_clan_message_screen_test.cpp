// The invitation to a club as the offline player meets it: the leading club's button is gone,
// the screen waits a second before it takes input and ignores back, a club's button shows that
// club's message and logo, and joining sets the player's club and ends on the welcome message.
#include "events/clan/join_clan_message_screen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <utility>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "events/career_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/popups/popups_manager.h"
#include "offline/offline_mode_manager.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/localization.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanStats.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"

namespace {

Ptr<wire::ClanRaceStats> Stats(std::initializer_list<int64_t> points) {
  auto stats = New<wire::ClanRaceStats>();
  stats->SetClanStats(New<List<Ptr<wire::ClanStats>>>());
  int32_t id = 0;
  for (int64_t p : points) {
    auto clan = New<wire::ClanStats>();
    clan->SetClanId(id++);
    clan->SetClanPoints(p);
    stats->ClanStats()->Add(clan);
  }
  return stats;
}

class JoinClanMessageScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  std::string Message(JoinClanMessageScreen* s) { return s->messageText->Text(); }
};

// A new offline player outside every club, whose daily events are open, comes to the lobby.
class JoinClanFromTheLobbyTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    OfflineModeManager::NewPlayersAreClubMembers = false;
    RaceSceneTest::SetUp();
    OfflineModeManager::NewPlayersAreClubMembers = true;
    resources_->Pictures().SetFileReader([](std::string_view name) {
      const std::string base = std::string("ui/") += name;
      if (auto bytes = Resources::LoadBytes(base + ".svg")) return bytes;
      return Resources::LoadBytes(base);
    });
    SceneInitializer::OfflineModeEntered = true;
    SceneInitializer::AppStartInitialized = true;
  }
  void TearDown() override {
    RaceSceneTest::TearDown();
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }
  Ptr<::Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  JoinClanMessageScreen* UntilInvitation() {
    JoinClanMessageScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<JoinClanMessageScreen>();
      return screen && screen->Shown() && screen->Group()->Interactable() && Ui().IsInputEnabled();
    }));
    return screen;
  }
};

}  // namespace

TEST(JoinClanMessageRulesTest, TheLeadingClubAndAPicturesClubNumber) {
  using S = JoinClanMessageScreen;
  EXPECT_EQ(S::GetMostFilledClan(Stats({0, 700, 700, 300}).get()), 1);
  EXPECT_EQ(S::GetMostFilledClan(Stats({0, 0, 0}).get()), S::ErrorClanIndex);
  EXPECT_EQ(S::GetMostFilledClan(Stats({}).get()), S::ErrorClanIndex);
  EXPECT_EQ(S::GetMostFilledClan(nullptr), S::ErrorClanIndex);
  EXPECT_EQ(S::ClanIdOfPicture("sprites/Main/Clanlogo2"), 2);
  EXPECT_EQ(S::ClanIdOfPicture("Clanlogo3-small"), 3);
  EXPECT_EQ(S::ClanIdOfPicture("sprites/Main/Logo"), S::ErrorClanIndex);
  EXPECT_EQ(S::ClanIdOfPicture(""), S::ErrorClanIndex);
}

TEST_F(JoinClanMessageScreenTest, APlayerPicksAClubJoinsItAndClosesTheWelcome) {
  bool closed = false;
  Ptr<Object> owner = New<Object>();
  // Club 2 leads the standings; the career service opens the screen this way.
  JoinClanMessageScreen* screen = Ui().Open<JoinClanMessageScreen>({}, true);
  ASSERT_TRUE(screen);
  screen->OnCloseCallback = {{owner, [&] { closed = true; }}};
  screen->Init(CareerManager::ForcedClanJoinMessageId(), "", Stats({0, 100, 900, 300, 0}));
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  EXPECT_EQ(Message(screen), Localize("4-1-forcedClanJoin-message"));
  EXPECT_FALSE(screen->ClanButton(2)->ActiveSelf());
  for (int32_t clan : {1, 3, 4}) EXPECT_TRUE(screen->ClanButton(clan)->ActiveInHierarchy()) << clan;
  SceneObject* join = screen->buttonsParent->Find("Button-Join");
  // The join button holds its place in the row unseen and takes no press before a choice.
  auto joinShown = [&] {
    const CanvasGroup* group = join->GetComponent<CanvasGroup>();
    return join->ActiveInHierarchy() && (!group || (group->Alpha() > 0 && group->Interactable()));
  };
  EXPECT_FALSE(joinShown());
  EXPECT_FALSE(screen->clanLogo->GameObject()->ActiveSelf());
  // No input for a second, and back never closes it.
  EXPECT_FALSE(screen->Group()->Interactable());
  Frames(66);
  EXPECT_TRUE(screen->Group()->Interactable());
  Escape();
  Frames(20);
  EXPECT_EQ(Ui().GetScreen<JoinClanMessageScreen>(), screen);
  screen->JoinClan();
  EXPECT_FALSE(screen->IsJoined());

  Click(screen->ClanButton(3));
  EXPECT_TRUE(screen->IsClanSelected());
  EXPECT_EQ(screen->SelectedClan(), 3);
  EXPECT_EQ(Message(screen), Localize("clan3-message"));
  // The club's speaker is titled with the word the manager and the club use, "club".
  {
    std::string speaker = screen->charcterNameText->Text();
    for (char& c : speaker) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(speaker.find("club"), std::string::npos) << screen->charcterNameText->Text();
    EXPECT_EQ(speaker.find("clan"), std::string::npos) << screen->charcterNameText->Text();
  }
  EXPECT_TRUE(screen->clanLogo->GameObject()->ActiveSelf());
  EXPECT_NE(screen->clanLogo->Picture().find("Clanlogo3"), std::string::npos);
  EXPECT_TRUE(joinShown());
  EXPECT_TRUE(screen->ClanButton(1)->ActiveInHierarchy());
  Frames(20);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_join_clan_message.png");
  Click(join);
  ASSERT_TRUE(Until([&] { return screen->IsJoined(); }));
  EXPECT_EQ(DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->Clan(), 3);
  EXPECT_EQ(Message(screen), Localize("4-1-forcedClanJoin2-message"));
  EXPECT_FALSE(screen->buttonsParent->Find("Button-Clans")->ActiveSelf());
  SceneObject* ok = screen->buttonsParent->Find("Button-OK");
  ASSERT_TRUE(ok->ActiveSelf());
  Frames(20);
  Click(ok);
  EXPECT_TRUE(Until([&] { return closed && !Ui().GetScreen<JoinClanMessageScreen>(); }));
}

// By mouse no ring stays on the club just pressed, so the club picked is edged among the club
// buttons themselves, its logo in its own colours, and the edge follows a second pick; the clubs
// not picked stay as they were.
TEST_F(JoinClanMessageScreenTest, TheClubPickedByMouseStandsOutAmongTheClubButtons) {
  JoinClanMessageScreen* screen = Ui().Open<JoinClanMessageScreen>({}, true);
  ASSERT_TRUE(screen);
  screen->Init(CareerManager::ForcedClanJoinMessageId(), "", Stats({0, 100, 900, 300, 0}));
  ASSERT_TRUE(Until([&] { return screen->Shown() && screen->Group()->Interactable(); }));
  auto edge = [&](int32_t clan) {
    const UiPlate* plate = screen->ClanButton(clan)->GetComponent<UiPlate>();
    return std::pair{plate->border, plate->border_color.rgba};
  };
  auto logo = [&](int32_t clan) {
    return screen->ClanButton(clan)->Find("Icon")->GetComponent<UiPicture>()->Color().rgba;
  };
  const auto plain = edge(1);
  const auto plainLogo = logo(3);
  for (int32_t clan : {3, 4}) EXPECT_EQ(edge(clan), plain) << clan;
  // The clubs stay where they were when the join button comes up beside them: a second press
  // where a club was picks that club; it does not join the first one.
  Frames(2);
  const glm::vec2 clubOne = CentreOf(screen->ClanButton(1));
  Click(screen->ClanButton(3));
  Frames(2);
  EXPECT_EQ(CentreOf(screen->ClanButton(1)), clubOne);
  EXPECT_NE(edge(3), plain);
  EXPECT_GT(edge(3).first, plain.first);
  EXPECT_EQ(logo(3), plainLogo) << "the picked club's logo lost its colours";
  EXPECT_EQ(edge(1), plain);
  EXPECT_EQ(edge(4), plain);
  Frame({Mouse(SDL_MOUSEMOTION, clubOne), Mouse(SDL_MOUSEBUTTONDOWN, clubOne)});
  Frame({Mouse(SDL_MOUSEBUTTONUP, clubOne)});
  Frames(2);
  EXPECT_FALSE(screen->IsJoined());
  EXPECT_EQ(screen->SelectedClan(), 1);
  EXPECT_NE(edge(1), plain);
  EXPECT_EQ(edge(3), plain);
  EXPECT_EQ(edge(4), plain);
}

TEST_F(JoinClanMessageScreenTest, ByKeysAClubIsChosenJoinedAndTheWelcomeClosedWithOneReturnEach) {
  bool closed = false;
  Ptr<Object> owner = New<Object>();
  JoinClanMessageScreen* screen = Ui().Open<JoinClanMessageScreen>({}, true);
  ASSERT_TRUE(screen);
  screen->OnCloseCallback = {{owner, [&] { closed = true; }}};
  screen->Init(CareerManager::ForcedClanJoinMessageId(), "", Stats({0, 100, 900, 300, 0}));
  ASSERT_TRUE(Until([&] { return screen->Shown() && screen->Group()->Interactable(); }));
  auto returnKey = [&] { Tap(SDL_SCANCODE_RETURN, SDLK_RETURN); };
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  // The first arrow lands on the first club; Return picks it.
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  ASSERT_EQ(selected(), screen->ClanButton(1));
  returnKey();
  ASSERT_EQ(screen->SelectedClan(), 1);
  // The join button, reached by the arrows when the choice has not already moved there.
  SceneObject* join = screen->buttonsParent->Find("Button-Join");
  for (int i = 0; i < 6 && selected() != join; ++i) Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  ASSERT_EQ(selected(), join);
  returnKey();
  ASSERT_TRUE(Until([&] { return screen->IsJoined(); }));
  Frames(10);
  // One Return on the welcome's OK closes it.
  returnKey();
  EXPECT_TRUE(Until([&] { return closed && !Ui().GetScreen<JoinClanMessageScreen>(); }));
}

// A pick by mouse hands the keys to JOIN, unringed: a Return rings it and the next joins the club
// picked. An arrow
// first moves them on to the club beside JOIN, whose Return picks that club and hands the keys
// back to JOIN, where the next Return joins it.
class JoinClanAfterAMousePickTest : public JoinClanMessageScreenTest,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(JoinClanAfterAMousePickTest, AReturnOnJoinJoinsTheClubPicked) {
  JoinClanMessageScreen* screen = Ui().Open<JoinClanMessageScreen>({}, true);
  ASSERT_TRUE(screen);
  screen->Init(CareerManager::ForcedClanJoinMessageId(), "", Stats({0, 100, 900, 300, 0}));
  ASSERT_TRUE(Until([&] { return screen->Shown() && screen->Group()->Interactable(); }));
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  SceneObject* join = screen->buttonsParent->Find("Button-Join");
  Click(screen->ClanButton(1));
  Click(screen->ClanButton(3));
  ASSERT_EQ(screen->SelectedClan(), 3);
  Frames(10);
  EXPECT_EQ(selected(), join);
  int32_t joined = 3;
  if (GetParam()) {
    // The club nearest JOIN is the last of the row: club 4 here.
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    ASSERT_EQ(selected(), screen->ClanButton(4));
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(5);
    EXPECT_FALSE(screen->IsJoined());
    EXPECT_EQ(screen->SelectedClan(), 4);
    EXPECT_EQ(selected(), join);
    joined = 4;
  } else {
    // Straight after the mouse the first Return only shows the ring on JOIN.
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(5);
    EXPECT_FALSE(screen->IsJoined());
    EXPECT_EQ(selected(), join);
  }
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return screen->IsJoined(); }));
  EXPECT_EQ(DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->Clan(), joined);
}

INSTANTIATE_TEST_SUITE_P(ReturnAtOnceOrAfterAnArrow, JoinClanAfterAMousePickTest,
                         ::testing::Bool());

TEST_F(JoinClanFromTheLobbyTest, TheLobbyInvitesAPlayerWithoutAClubOnceAndJoinSetsHisClub) {
  ASSERT_FALSE(Player()->IsClanMember());
  ASSERT_TRUE(Locks(Player()->Thrift()->UnlockedContent())
                  .IsUnlocked(wire::UnlockableContent::EVENT_GROUP_DAILY));
  Ui().LoadScene(SceneName::Lobby);
  JoinClanMessageScreen* screen = UntilInvitation();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->messageText->Text(), Localize("4-1-forcedClanJoin-message"));
  EXPECT_TRUE(DependencyInjector::Resolve<PopupsManager>()->ClanOfferUnderWay());
  // Back leaves it open; a club by mouse, then Join and the welcome's OK.
  Escape();
  Frames(10);
  ASSERT_EQ(Ui().GetScreen<JoinClanMessageScreen>(), screen);
  Click(screen->ClanButton(3));
  EXPECT_EQ(screen->SelectedClan(), 3);
  Frames(20);
  Click(screen->buttonsParent->Find("Button-Join"));
  ASSERT_TRUE(Until([&] { return screen->IsJoined(); }));
  EXPECT_TRUE(Player()->IsClanMember());
  EXPECT_EQ(Player()->Clan(), 3);
  Frames(30);
  Click(screen->buttonsParent->Find("Button-OK"));
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return !Ui().GetScreen<JoinClanMessageScreen>() && lobby && lobby->Shown() &&
           Ui().IsInputEnabled();
  }));
  EXPECT_FALSE(DependencyInjector::Resolve<PopupsManager>()->ClanOfferUnderWay());
  // The lobby's next showing asks again, and a club member is not invited.
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown() && Ui().IsInputEnabled();
  }));
  Frames(120);
  EXPECT_EQ(Ui().GetScreen<JoinClanMessageScreen>(), nullptr);
  EXPECT_EQ(Player()->Clan(), 3);
}
