// The real-time mode selection and its league tables as a player meets them offline: the drag
// card shows its league, points and fee and leads by mouse to the opponent search or to the
// tables; too little cash asks for exactly what is missing; a completed league leaves for the
// lobby once; the drift card is locked without a drift event or by the career, and shows its
// league and track of the hour, leading through the search to a race against a recording.
#include "realtime/modes/rtm_select_screen.h"
#include "wire/UnixTimeInterval.h"

#include "../../race/race_scene_fixture.h"
#include "automation/wait_conditions.h"
#include "car_scene/car_drift_race.h"
#include "drift/drift_manager.h"
#include "drift/drift_realtime_managers.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_realtime_race.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "offline/races/offline_drift_realtime_race.h"
#include "offline/races/offline_game_event_manager.h"
#include "offline/teams/offline_teams_manager.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/results/race_statistics.h"
#include "realtime/modes/rtm_event_element.h"
#include "realtime/modes/rtm_leaderboard_screen.h"
#include "realtime/search_opponent_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_popups.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/flip_page.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "ui/widgets/timer.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRealtime.h"
#include "wire/EventType.h"
#include "wire/Profile.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeLeague.h"
#include "wire/RealtimeLeaguePlace.h"
#include "wire/RealtimeLeagueQualifiedMember.h"
#include "wire/Team.h"
#include "wire/TeamLogo.h"
#include "wire/UnlockableContent.h"

namespace {

class RTMSelectScreenTest : public race::testing::RaceSceneTest {
 protected:
  RTMSelectScreen* OpenSelect() {
    auto* screen = Ui().Open<RTMSelectScreen>();
    EXPECT_NE(screen, nullptr);
    if (screen) EXPECT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
    return screen;
  }
  OfflineGameEventManager& Events() {
    return *Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  }
  ::Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  static std::string TextOf(const Ref<UiText>& label) { return label ? label->Text() : ""; }
  static bool ActiveSelf(const Ref<SceneObject>& o) { return o && o->ActiveSelf(); }
};

TEST_F(RTMSelectScreenTest, TheDragCardShowsItsLeagueAndTheRaceButtonOpensTheSearch) {
  Events().SetRealtimeBetResponse(Events().CreateActiveLeague(600, 2), nullptr, nullptr, nullptr,
                                  nullptr, nullptr);
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  RTMDragEventElement* drag = screen->DragEvent();
  ASSERT_NE(drag, nullptr);
  EXPECT_FALSE(drag->IsUpdateInProgress());
  EXPECT_EQ(TextOf(drag->buttonRacePrice), "~100");
  EXPECT_TRUE(ActiveSelf(drag->playerStatsRoot));
  EXPECT_FALSE(ActiveSelf(drag->altInfoGo));
  ASSERT_TRUE(drag->personalRatingStats);
  EXPECT_TRUE(drag->personalRatingStats->GameObject()->ActiveSelf());
  EXPECT_EQ(TextOf(drag->personalRatingStats->infoTitle), Player().Thrift()->Username());
  EXPECT_EQ(TextOf(drag->personalRatingStats->playerPoints),
            std::to_string(drag->activePersonalLeagueData->Score()));
  // The player is in no team: no team block.
  EXPECT_FALSE(drag->teamRatingStats->GameObject()->ActiveSelf());
  EXPECT_TRUE(drag->leagueTimer->Ticking());
  EXPECT_TRUE(ActiveSelf(drag->distancetimerGo));

  Player().Thrift()->SetFunds(100);  // exactly the fee
  Click(drag->mainButtonGo.get());
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<SearchOpponentScreen>() != nullptr; }));
}

// A player who has not raced live yet stands in no division, and the drag and drift leagues
// and the distance of the hour all end on the same clock.
TEST_F(RTMSelectScreenTest, AFreshPlayerIsInNoDivisionAndTheLeaguesEndTogether) {
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  RTMDragEventElement* drag = screen->DragEvent();
  ASSERT_NE(drag, nullptr);
  ASSERT_TRUE(drag->personalRatingStats);
  EXPECT_EQ(TextOf(drag->personalRatingStats->playerPoints), "0");
  EXPECT_EQ(TextOf(drag->personalRatingStats->playerDivision), Localize("labelSharedNotQualified"));
  ASSERT_TRUE(drag->leagueTimer->Ticking());
  const int32_t ends = drag->leagueTimer->EndTime();
  EXPECT_EQ(drag->distanceTimer->EndTime(), ends);
  EXPECT_EQ(ends % 3600, 0) << "at the full hour";
  const Ptr<wire::DriftRealtime> drift =
      DependencyInjector::Resolve<DriftRealtimeGameManager>()->DriftRealtimeEvent();
  ASSERT_TRUE(drift && drift->ActiveLeague() && drift->ActiveLeague()->ActiveInterval());
  EXPECT_EQ(drift->ActiveLeague()->ActiveInterval()->Ends(), ends);
}

// The drift card's track stays the track of its five minutes: opened again a little later the card
// shows the same track, counting down to the same end, which falls on the clock's five minutes.
TEST_F(RTMSelectScreenTest, TheDriftTrackStaysUntilItsTimerEnds) {
  auto shown = [&](RTMDriftEventElement& card) {
    for (const Ref<SceneObject>* image :
         {&card.dockDay, &card.dockNight, &card.trackDay, &card.trackNight, &card.trackDay_2,
          &card.trackNight_2, &card.driftNorthLapDay, &card.driftNorthLapNight})
      if (ActiveSelf(*image)) return (*image)->Name();
    return std::string();
  };
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->driftEvent && screen->driftEvent->trackTimer);
  ASSERT_TRUE(Until([&] { return screen->driftEvent->trackTimer->Ticking(); }));
  const std::string track = shown(*screen->driftEvent);
  const int32_t ends = screen->driftEvent->trackTimer->EndTime();
  ASSERT_FALSE(track.empty());
  EXPECT_EQ(ends % 300, 0) << "on the clock's five minutes";
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RTMSelectScreen>(); }));
  const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  ASSERT_LT(now + 20, ends) << "the test needs the track to hold a little longer";
  Frames(60 * 10);
  for (int again = 0; again < 3; ++again) {
    screen = OpenSelect();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Until([&] { return screen->driftEvent->trackTimer->Ticking(); }));
    EXPECT_EQ(shown(*screen->driftEvent), track) << "opened again, " << again;
    EXPECT_EQ(screen->driftEvent->trackTimer->EndTime(), ends) << "opened again, " << again;
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RTMSelectScreen>(); }));
  }
}

// The keys' ring round a card's race button glows past the button's edge; the distance row
// above it, with its "new distance in" caption and countdown, stays clear of it.
TEST_F(RTMSelectScreenTest, TheRaceButtonsRingLeavesTheDistanceRowClear) {
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  RTMDragEventElement* drag = screen->DragEvent();
  ASSERT_NE(drag, nullptr);
  ASSERT_TRUE(ActiveSelf(drag->distancetimerGo));
  auto* row = drag->distancetimerGo->Parent()->GetComponent<UiRect>();
  auto* timer = drag->distanceTimer->GameObject()->GetComponent<UiRect>();
  ASSERT_TRUE(row && timer);
  // The countdown's digits change by the second: the row is read beside them.
  const ui::Rect area = row->WorldRect(), digits = timer->WorldRect();
  const float scale = Ui().Canvas()->Scale();
  auto changed = [&](const ui::Image& a, const ui::Image& b) {
    int n = 0;
    for (int y = static_cast<int>(area.y0 * scale); y < static_cast<int>(area.y1 * scale); ++y)
      for (int x = static_cast<int>(area.x0 * scale); x < static_cast<int>(digits.x0 * scale);
           ++x) {
        if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
        const uint32_t p = a.At(x, y), q = b.At(x, y);
        for (int shift = 8; shift < 32; shift += 8)
          if (std::abs(static_cast<int>((p >> shift) & 0xFF) -
                       static_cast<int>((q >> shift) & 0xFF)) > 24) {
            ++n;
            break;
          }
      }
    return n;
  };
  const ui::Image before = Render();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return Ui().InputModule()->Selected() == drag->mainButtonGo.get(); }));
  Frames(30);
  const ui::Image ringed = Render();
  ui::SavePng(ringed, std::string(STREVO_BINARY_DIR) + "/ui_rtm_select_ringed.png");
  EXPECT_EQ(changed(before, ringed), 0);
  // The ring itself is drawn: the button's own area changes.
  auto* button = drag->mainButtonGo->GetComponent<UiRect>();
  ASSERT_NE(button, nullptr);
  const ui::Rect b = button->WorldRect();
  int lit = 0;
  for (int y = static_cast<int>(b.y0 * scale); y < static_cast<int>(b.y1 * scale); y += 2)
    for (int x = static_cast<int>(b.x0 * scale); x < static_cast<int>(b.x1 * scale); x += 2)
      if (x >= 0 && y >= 0 && x < before.width && y < before.height &&
          before.At(x, y) != ringed.At(x, y))
        ++lit;
  EXPECT_GT(lit, 100);
}

// The distance row draws the picture of the distance of the hour beside its name: a bar that
// runs as far as the distance, so that a half mile and an eighth read apart at a glance.
TEST_F(RTMSelectScreenTest, TheDistanceRowDrawsThePictureOfTheDistanceOfTheHour) {
  struct Case {
    wire::Distance distance;
    const char* picture;
  };
  std::vector<ui::Image> drawn;
  for (const Case& c : {Case{wire::Distance::DISTANCE_1_8, "sprites/Main/distance_1_8"},
                        Case{wire::Distance::DISTANCE_1_2, "sprites/Main/distance_1_2"}}) {
    Events().SetRealtimeBetResponse(Events().CreateActiveLeague(600, 2), nullptr, nullptr, nullptr,
                                    nullptr, nullptr, c.distance);
    RTMSelectScreen* screen = OpenSelect();
    ASSERT_NE(screen, nullptr);
    RTMDragEventElement* drag = screen->DragEvent();
    ASSERT_NE(drag, nullptr);
    ASSERT_TRUE(drag->distanceSpite) << "the distance row has no picture of the distance";
    EXPECT_TRUE(drag->distanceSpite->GameObject()->ActiveInHierarchy());
    EXPECT_EQ(drag->distanceSpite->Picture(), c.picture);
    Frames(10);
    const ui::Image frame = Render();
    auto* rect = drag->distanceSpite->GameObject()->GetComponent<UiRect>();
    ASSERT_NE(rect, nullptr);
    const ui::Rect r = rect->WorldRect();
    const float scale = Ui().Canvas()->Scale();
    ui::Image icon;
    icon.width = static_cast<int>((r.x1 - r.x0) * scale);
    icon.height = static_cast<int>((r.y1 - r.y0) * scale);
    icon.pixels.resize(static_cast<size_t>(icon.width) * icon.height);
    int lit = 0;
    for (int y = 0; y < icon.height; ++y)
      for (int x = 0; x < icon.width; ++x) {
        const int fx = static_cast<int>(r.x0 * scale) + x, fy = static_cast<int>(r.y0 * scale) + y;
        const uint32_t p =
            fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height ? frame.At(fx, fy) : 0;
        icon.pixels[static_cast<size_t>(y) * icon.width + x] = p;
        if (((p >> 16) & 0xFF) > 170) ++lit;  // the ice-tinted bar's green over the dark row
      }
    EXPECT_GT(lit, icon.width * icon.height / 40) << c.picture << " is not drawn";
    drawn.push_back(std::move(icon));
    screen->CloseScreen();
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<RTMSelectScreen>() == nullptr; }));
  }
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_NE(drawn[0].pixels, drawn[1].pixels) << "both distances draw the same picture";
}

TEST_F(RTMSelectScreenTest, TooLittleCashAsksForWhatIsMissing) {
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  Player().Thrift()->SetFunds(99);
  Click(screen->DragEvent()->mainButtonGo.get());
  NotEnoughFundsScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] { return (popup = Ui().GetScreen<NotEnoughFundsScreen>()) != nullptr; }));
  EXPECT_EQ(popup->NotEnoughAmount(), 1);
  EXPECT_EQ(Ui().GetScreen<SearchOpponentScreen>(), nullptr);
}

TEST_F(RTMSelectScreenTest, ACompletedLeagueLeavesForTheLobbyOnce) {
  Events().SetRealtimeBetResponse(nullptr, Events().CreateCompletedLeague(1), nullptr, nullptr,
                                  nullptr, nullptr);
  auto* screen = Ui().Open<RTMSelectScreen>();
  ASSERT_NE(screen, nullptr);
  Ref<RTMSelectScreen> held(screen);
  ASSERT_TRUE(Until([&] { return held && held->LeavingToLobby(); }));
  held->LeaveToLobby();  // a second report changes nothing
  EXPECT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby" && !held; }));
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
}

TEST_F(RTMSelectScreenTest, TheLeaderboardListsTheDivisionsAndCentresThePlayers) {
  Ptr<wire::RealtimeLeague> league = Events().CreateActiveLeague(600, 2);
  auto member = New<wire::RealtimeLeagueQualifiedMember>();
  member->SetRank(1);
  member->SetScore(1500);
  member->SetName("Vela");
  member->SetId(77);
  auto top = New<List<Ptr<wire::RealtimeLeagueQualifiedMember>>>();
  top->Add(member);
  (*league->Places())[0]->SetQualifiedPlayers(top);
  Events().SetRealtimeBetResponse(league, nullptr, nullptr, nullptr, nullptr, nullptr);
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  Click(screen->DragEvent()->GameObject()->Find("Footer/Leaderboard"));
  RTMLeaderboardScreen* board = nullptr;
  ASSERT_TRUE(Until([&] {
    board = Ui().GetScreen<RTMLeaderboardScreen>();
    return board && board->Shown();
  }));
  RTMLeaderboardRootElement* page = board->personalLeaderboard.get();
  ASSERT_NE(page, nullptr);
  const int places = league->Places()->Count();
  EXPECT_EQ(page->numberOfGroups, places);
  // Made from the lowest division up, so the top one is the last child.
  const auto& blocks = page->divisionsRoot->Children();
  ASSERT_EQ(static_cast<int>(blocks.size()), places);
  RTMDivision* topBlock = blocks.back()->GetComponent<RTMDivision>();
  ASSERT_NE(topBlock, nullptr);
  ASSERT_EQ(topBlock->PlayersRoot()->ChildCount(), 1);
  auto* entry = topBlock->PlayersRoot()->Children()[0]->GetComponent<RTMPlayerElement>();
  EXPECT_EQ(TextOf(entry->place), "#1");
  EXPECT_EQ(TextOf(entry->playerName), "Vela");
  EXPECT_EQ(TextOf(topBlock->pointsLine), std::to_string((*league->Places())[0]->Score()) + "+");
  // The player's own division, without qualified members, lists the player alone, unranked.
  RTMPlayerElement* own = page->currentPlayer.get();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(TextOf(own->playerName), Player().Thrift()->Username());
  EXPECT_FALSE(own->place->GameObject()->ActiveSelf());
  EXPECT_TRUE(board->personalLeagueBtn->IsOn());
  EXPECT_FALSE(page->shouldSnap);

  // Without a team the team tab closes the tables and invites the player to find one.
  std::set<int32_t> content = Locks(Player().Thrift()->UnlockedContent()).UnlockedContent();
  content.insert(static_cast<int32_t>(wire::UnlockableContent::TEAM));
  Player().Thrift()->SetUnlockedContent(Locks::ToBits(content));
  Click(board->teamLeagueBtn->GameObject());
  EXPECT_TRUE(Until([&] {
    return !Ui().DoesScreenExist<RTMLeaderboardScreen>() &&
           Ui().GetScreen<JoinTeamPopupController>() != nullptr;
  }));
}

// By keys the tables' tabs lead up to the top bar's back arrow, whose Return goes back; the
// ticker that tells a player without teams about the team tab comes down over the title, beside
// the tabs and above the list, covering neither the tabs nor anything the divisions say.
TEST_F(RTMSelectScreenTest,
       TheTablesBackArrowIsReachedByKeysAndTheTeamTabsTickerLeavesTheTabsClear) {
  Events().SetRealtimeBetResponse(Events().CreateActiveLeague(600, 2), nullptr, nullptr, nullptr,
                                  nullptr, nullptr);
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  auto openTables = [&] {
    Click(screen->DragEvent()->GameObject()->Find("Footer/Leaderboard"));
    RTMLeaderboardScreen* board = nullptr;
    EXPECT_TRUE(Until([&] {
      board = Ui().GetScreen<RTMLeaderboardScreen>();
      return board && board->Shown() && Ui().IsInputEnabled();
    }));
    return board;
  };
  RTMLeaderboardScreen* board = openTables();
  ASSERT_NE(board, nullptr);
  SceneObject* back = Ui().Root()->Find("Canvas/TopPanel/Button-Back");
  ASSERT_TRUE(back && back->ActiveInHierarchy());
  CanvasInputModule* keys = Ui().InputModule();
  for (SceneObject* tab :
       {board->personalLeagueBtn->GameObject(), board->teamLeagueBtn->GameObject()}) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    keys->SetSelected(tab);
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    SceneObject* chosen = keys->Selected();
    EXPECT_EQ(chosen, back) << "up from " << tab->Name() << " went to "
                            << (chosen ? chosen->Name() : "nothing");
  }
  // Down from there comes back into the tables.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  SceneObject* chosen = keys->Selected();
  auto within = [](SceneObject* o, SceneObject* root) {
    for (; o; o = o->Parent())
      if (o == root) return true;
    return false;
  };
  EXPECT_TRUE(chosen && within(chosen, board->GameObject()))
      << "down from the back arrow went to " << (chosen ? chosen->Name() : "nothing");
  keys->SetSelected(back);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    return !Ui().DoesScreenExist<RTMLeaderboardScreen>() && screen->Shown();
  })) << "Return on the back arrow left the tables open";

  board = openTables();
  ASSERT_NE(board, nullptr);
  // The race scene around the tables holds the tickers' queue back: the banner is shown as the
  // team tab's would be.
  Ticker* ticker = Ui().GetTicker();
  ticker->Show(TickerConfigBuilder().AddMessage(Localize("labelUnlockTeamRTM")).Config());
  ASSERT_TRUE(Until([&] { return ticker->GetState() == Ticker::State::OpenIdle; }));
  Ui().Canvas()->Rebuild();
  const ui::Rect banner = ticker->banner->WorldRect();
  auto overlaps = [&](SceneObject* o) {
    const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
    return banner.x0 < r.x1 && r.x0 < banner.x1 && banner.y0 < r.y1 && r.y0 < banner.y1;
  };
  for (const char* path : {"Tabs/Personal", "Tabs/Team"})
    EXPECT_FALSE(overlaps(board->GameObject()->Find(path))) << "the ticker lies over " << path;
  // Nor does it hide what the divisions in sight say: their names, member counts, scores and
  // prizes. The title it may cover while it stays.
  const ui::Rect page = board->personalLeaderboard->GetComponent<UiRect>()->ClipWorldRect();
  int inSight = 0;
  for (RTMDivision* division :
       board->personalLeaderboard->divisionsRoot->GetComponentsInChildren<RTMDivision>()) {
    for (SceneObject* part :
         {division->divisionName->GameObject(), division->playersCount->GameObject(),
          division->pointsLine->GameObject(), division->prizeRoot.get()}) {
      const ui::Rect r = part->GetComponent<UiRect>()->WorldRect();
      if (r.y1 <= page.y0 || r.y0 >= page.y1) continue;  // scrolled out of the page's window
      ++inSight;
      EXPECT_FALSE(overlaps(part)) << "the ticker lies over " << part->Path();
    }
  }
  EXPECT_GE(inSight, 8) << "two divisions in sight";
}

// The small prize cards of the divisions other than the player's are drawn large enough to read:
// their amounts stand at least at three quarters of the size of the division's member count, the
// size of the theme's smallest captions, where the cards were shrunk to half and their amounts
// to a speck.
TEST_F(RTMSelectScreenTest, TheTablesSmallPrizeCardsAmountsAreReadable) {
  Events().SetRealtimeBetResponse(Events().CreateActiveLeague(600, 2), nullptr, nullptr, nullptr,
                                  nullptr, nullptr);
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  Click(screen->DragEvent()->GameObject()->Find("Footer/Leaderboard"));
  RTMLeaderboardScreen* board = nullptr;
  ASSERT_TRUE(Until([&] {
    board = Ui().GetScreen<RTMLeaderboardScreen>();
    return board && board->Shown() && Ui().IsInputEnabled();
  }));
  Ui().Canvas()->Rebuild();
  // The size a text is drawn at: its laid-out size under every scale above it.
  auto drawn = [](UiText* text) {
    float size = text->Mesh().font_size;
    for (SceneObject* o = text->GameObject(); o; o = o->Parent())
      if (auto* rect = o->GetComponent<UiRect>()) size *= rect->ScaleY();
    return size;
  };
  int amounts = 0;
  for (RTMDivision* division :
       board->personalLeaderboard->divisionsRoot->GetComponentsInChildren<RTMDivision>()) {
    const float count = drawn(division->playersCount.get());
    ASSERT_GT(count, 0) << division->GameObject()->Path();
    for (UiText* text : division->prizeRoot->GetComponentsInChildren<UiText>()) {
      if (text->GameObject()->Name() != "MoneyOrBrand" || text->Text().empty()) continue;
      if (!text->GameObject()->ActiveInHierarchy()) continue;
      ++amounts;
      EXPECT_GE(drawn(text), 0.75f * count)
          << text->GameObject()->Path() << " \"" << text->Text() << "\" is drawn at " << drawn(text)
          << ", the member count at " << count;
    }
  }
  EXPECT_GE(amounts, 1) << "no small prize card shows an amount";
}

// In a long division the player's own row, far down its block, is what the page centres.
TEST_F(RTMSelectScreenTest, TheLeaderboardCentresThePlayersOwnRowInALongDivision) {
  Ptr<wire::RealtimeLeague> league = Events().CreateActiveLeague(600, 2);
  ASSERT_TRUE(league->HasPlace());
  auto members = New<List<Ptr<wire::RealtimeLeagueQualifiedMember>>>();
  for (int i = 0; i < 24; ++i) {
    auto member = New<wire::RealtimeLeagueQualifiedMember>();
    member->SetRank(i + 1);
    member->SetScore(900 - i);
    member->SetName(i == 20 ? Player().Thrift()->Username() : "Racer " + std::to_string(i + 1));
    member->SetId(i == 20 ? Player().Id() : 1000 + i);
    members->Add(member);
  }
  (*league->Places())[league->Place()]->SetQualifiedPlayers(members);
  Events().SetRealtimeBetResponse(league, nullptr, nullptr, nullptr, nullptr, nullptr);
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  Click(screen->DragEvent()->GameObject()->Find("Footer/Leaderboard"));
  RTMLeaderboardScreen* board = nullptr;
  ASSERT_TRUE(Until([&] {
    board = Ui().GetScreen<RTMLeaderboardScreen>();
    return board && board->Shown() && Ui().IsInputEnabled();
  }));
  RTMLeaderboardRootElement* page = board->personalLeaderboard.get();
  RTMPlayerElement* own = page->currentPlayer.get();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(TextOf(own->place), "#21");
  Frame();
  const ui::Rect row = own->GetComponent<UiRect>()->WorldRect();
  const ui::Rect view = page->GetComponent<UiRect>()->WorldRect();
  const float rowMiddle = (row.y0 + row.y1) / 2, viewMiddle = (view.y0 + view.y1) / 2;
  EXPECT_NEAR(rowMiddle, viewMiddle, (row.y1 - row.y0) / 2);
}

// A team league's entries show each team's own logo, loaded when it is not known yet.
TEST_F(RTMSelectScreenTest, TheTeamLeagueShowsEachTeamsLogo) {
  auto teams = Cast<OfflineTeamsManager>(DependencyInjector::Resolve<TeamsManager>());
  ASSERT_TRUE(teams && teams->Teams()->Count() > 0);
  const Ptr<wire::Team>& known = (*teams->Teams())[0];
  ASSERT_TRUE(known->Logo());
  ASSERT_FALSE(teams->HaveLoadedTeamLogo(known->Id()));
  Ptr<wire::RealtimeLeague> league = Events().CreateActiveLeague(600, 2);
  auto member = New<wire::RealtimeLeagueQualifiedMember>();
  member->SetRank(1);
  member->SetScore(1500);
  member->SetName(known->Name());
  member->SetId(known->Id());
  auto top = New<List<Ptr<wire::RealtimeLeagueQualifiedMember>>>();
  top->Add(member);
  (*league->Places())[0]->SetQualifiedPlayers(top);
  auto* board = Ui().Open<RTMLeaderboardScreen>();
  ASSERT_NE(board, nullptr);
  board->Init(nullptr, league, false);
  ASSERT_TRUE(Until([&] { return board->Shown(); }));
  // Only a team league: the team page from the start, its tab on.
  EXPECT_TRUE(board->teamLeagueBtn->IsOn());
  EXPECT_FALSE(board->personalLeagueBtn->IsOn());
  RTMDivision* topBlock =
      board->teamLeaderboard->divisionsRoot->Children().back()->GetComponent<RTMDivision>();
  ASSERT_NE(topBlock, nullptr);
  ASSERT_EQ(topBlock->PlayersRoot()->ChildCount(), 1);
  auto* entry = topBlock->PlayersRoot()->Children()[0]->GetComponent<RTMPlayerElement>();
  EXPECT_TRUE(entry->isTeam);
  EXPECT_EQ(TextOf(entry->teamName), known->Name());
  ASSERT_TRUE(entry->teamLogoController);
  EXPECT_TRUE(teams->HaveLoadedTeamLogo(known->Id()));
  EXPECT_TRUE(entry->teamLogoController->GameObject()->ActiveSelf());
  EXPECT_FALSE(entry->teamIconGO->ActiveSelf());
}

TEST_F(RTMSelectScreenTest, TheDriftCardIsLockedByTheCareerUntilItsStage) {
  auto unlocks = New<Map<wire::UnlockableContent, std::pair<int32_t, int32_t>>>();
  unlocks->Set(wire::UnlockableContent::DRIFT_REALTIME, {0, 4});
  DependencyInjector::Resolve<Settings>()->CareerUnlocks = unlocks;
  std::set<int32_t> content = Locks(Player().Thrift()->UnlockedContent()).UnlockedContent();
  content.erase(static_cast<int32_t>(wire::UnlockableContent::DRIFT_REALTIME));
  Player().Thrift()->SetUnlockedContent(Locks::ToBits(content));
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  RTMDriftEventElement* drift = screen->driftEvent.get();
  ASSERT_NE(drift, nullptr);
  EXPECT_TRUE(drift->DriftLocked());
  EXPECT_TRUE(ActiveSelf(drift->driftUnavaliableGO));
  EXPECT_FALSE(ActiveSelf(drift->mainButtonGo));
  EXPECT_FALSE(ActiveSelf(drift->trackTimerGo));
  EXPECT_EQ(TextOf(drift->leagueName), "NEXT DRIFT LEAGUE SOON");
  EXPECT_EQ(TextOf(drift->bodyText), "Opens at career stage 1, race 5");
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// The first time the live drift is shown after its unlock, the card's cover fades away while
// the input waits, and then the card is open; the next visit shows it open at once.
TEST_F(RTMSelectScreenTest, TheDriftCardsCoverFadesAwayTheFirstTimeAfterItsUnlock) {
  Player().CrossSessionData->SetShowTutorialDriftRealtime(true);
  auto* screen = Ui().Open<RTMSelectScreen>();
  ASSERT_NE(screen, nullptr);
  RTMDriftEventElement* drift = screen->driftEvent.get();
  ASSERT_NE(drift, nullptr);
  float faintest = 1;
  bool lockedWhileFading = false;
  for (int i = 0; i < 120; ++i) {
    Frame();
    SceneObject* cover = drift->driftUnavaliableGO.get();
    CanvasGroup* group = cover ? cover->GetComponent<CanvasGroup>() : nullptr;
    if (!group || !cover->ActiveInHierarchy()) continue;
    faintest = std::min(faintest, group->Alpha());
    if (group->Alpha() < 0.9f && group->Alpha() > 0.1f && !Ui().IsInputEnabled())
      lockedWhileFading = true;
  }
  EXPECT_LT(faintest, 0.2f) << "the cover went at once";
  EXPECT_TRUE(lockedWhileFading);
  EXPECT_FALSE(ActiveSelf(drift->driftUnavaliableGO));
  EXPECT_TRUE(Ui().IsInputEnabled());
  // Put away whole, the cover reads again when the card is closed once more.
  EXPECT_FLOAT_EQ(drift->driftUnavaliableGO->GetComponent<CanvasGroup>()->Alpha(), 1);
  EXPECT_FLOAT_EQ(drift->driftUnavaliableGO->Find("Lock")->GetComponent<UiRect>()->ScaleX(), 1);
}

TEST_F(RTMSelectScreenTest, TheDriftCardLeadsThroughTheSearchToALiveDriftRaceAgainstARecording) {
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  RTMDriftEventElement* drift = screen->driftEvent.get();
  // Offline the status answer brings the live drift event.
  ASSERT_TRUE(Player().DriftRealtime);
  EXPECT_FALSE(drift->DriftLocked());
  EXPECT_FALSE(ActiveSelf(drift->driftUnavaliableGO));
  // Offline the race costs nothing, so a new player without cash can start it.
  EXPECT_EQ(TextOf(drift->buttonRacePrice), "~0");
  Player().Thrift()->SetFunds(0);
  Click(drift->mainButtonGo.get());
  SearchOpponentScreen* search = nullptr;
  ASSERT_TRUE(Until([&] { return (search = Ui().GetScreen<SearchOpponentScreen>()) != nullptr; }));
  EXPECT_TRUE(search->IsDriftRace());
  DriftRealtimeRace* race = nullptr;
  ASSERT_TRUE(Until([&] { return (race = FindActiveComponent<DriftRealtimeRace>()) != nullptr; }));
  EXPECT_NE(dynamic_cast<OfflineDriftRealtimeRace*>(race), nullptr);
  EXPECT_EQ(Player().CrossSessionData->LastPlayedEventType(),
            static_cast<int32_t>(wire::EventType::DRIFT_REALTIME));
}

TEST_F(RTMSelectScreenTest, WithADriftEventTheDriftCardShowsItsLeagueAndTrack) {
  auto event = New<wire::DriftRealtime>();
  event->SetEventId(5);
  auto fee = New<wire::RealtimeBet>();
  fee->SetCash(250);
  event->SetEntryFee(fee);
  Ptr<wire::RealtimeLeague> league = Events().CreateActiveLeague(900, std::nullopt);
  event->SetActiveLeague(league);
  Player().DriftRealtime = event;
  Settings& settings = *DependencyInjector::Resolve<Settings>();
  const int64_t before = settings.CurrentServerTimestamp();
  RTMSelectScreen* screen = OpenSelect();
  const int64_t after = settings.CurrentServerTimestamp();
  ASSERT_NE(screen, nullptr);
  RTMDriftEventElement* drift = screen->driftEvent.get();
  EXPECT_FALSE(drift->IsUpdateInProgress());
  EXPECT_EQ(TextOf(drift->buttonRacePrice), "~250");
  // No score yet: the short text in place of the statistics.
  EXPECT_TRUE(ActiveSelf(drift->altInfoGo));
  EXPECT_EQ(TextOf(drift->titleText), Localize("labelDriftRTMActive_1"));
  EXPECT_EQ(drift->leagueTimer->EndTime(), league->ActiveInterval()->Ends());
  EXPECT_TRUE(ActiveSelf(drift->trackTimerGo));
  int shown = 0;
  for (SceneObject* image :
       {drift->dockDay.get(), drift->dockNight.get(), drift->trackDay.get(),
        drift->trackNight.get(), drift->trackDay_2.get(), drift->trackNight_2.get(),
        drift->driftNorthLapDay.get(), drift->driftNorthLapNight.get()}) {
    shown += image->ActiveSelf() ? 1 : 0;
  }
  EXPECT_EQ(shown, 1);
  // The offline track changes in 300,000 ms: whole seconds from the answer.
  EXPECT_GE(drift->trackTimer->EndTime(), before + 300);
  EXPECT_LE(drift->trackTimer->EndTime(), after + 300);
}

}  // namespace

// A session kept past the full hour: the drift card counts down the league of the hour now
// running, as the drag card does, where it counted nothing for the league that had ended.
TEST_F(RTMSelectScreenTest, ADriftLeagueThatHasEndedGivesWayToTheLeagueOfTheHour) {
  const Ptr<wire::DriftRealtime> drift =
      DependencyInjector::Resolve<DriftRealtimeGameManager>()->DriftRealtimeEvent();
  ASSERT_TRUE(drift && drift->ActiveLeague() && drift->ActiveLeague()->ActiveInterval());
  const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  drift->ActiveLeague()->ActiveInterval()->SetEnds(static_cast<int32_t>(now - 60));
  RTMSelectScreen* screen = OpenSelect();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->driftEvent);
  ASSERT_TRUE(Until([&] { return screen->driftEvent->leagueTimer->Ticking(); }));
  const int32_t ends = screen->driftEvent->leagueTimer->EndTime();
  EXPECT_GT(ends, now);
  EXPECT_EQ(ends % 3600, 0) << "at the full hour";
  EXPECT_EQ(screen->DragEvent()->leagueTimer->EndTime(), ends);
}
