// The lobby's tiles over the offline world: the tile shell's sizes, info lines and click
// routing, the pages' code-built tiles and event tiles, the side panels and the popup queue.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "../ui/ui_test_fixture.h"
#include "career/race_awards_model.h"
#include "cars/dealer/cars_filter.h"
#include "core/device/system_tools.h"
#include "core/settings/player_prefs.h"
#include "customization/screens/customization_main_screen.h"
#include "engine/runtime/format.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/random.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/template.h"
#include "engine/ui/toolkit/tk_tween.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/holiday_manager.h"
#include "events/league/league_tournament_screen.h"
#include "firstrun/informing_screen.h"
#include "lobby/event_tiles.h"
#include "lobby/feature_tiles.h"
#include "lobby/info_popup_page_button.h"
#include "lobby/league_prizes_sync.h"
#include "lobby/lobby_manager.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "lobby/server_info_popup.h"
#include "lobby/side_panels.h"
#include "lobby/top_panel.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_screens_fixture.h"
#include "offline/races/offline_season_manager.h"
#include "offline/shop/offline_holiday_and_tickets.h"
#include "offline/shop/offline_vip_manager.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/modes/race_career.h"
#include "race/screens/repair_choice_screen.h"
#include "rewards/gifts/free_gift_screens.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/super_box_controller.h"
#include "rewards/vip/vip_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "services/video_offers_manager.h"
#include "shop/goods/bundle_offer_screen.h"
#include "shop/goods/profile_values.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/premium/product_list_popup_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/tickers/tickers_manager.h"
#include "teams/leaderboards/season_leaderboard_list.h"
#include "teams/teams_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/running_line.h"
#include "ui/canvas/snap_list.h"
#include "ui/pixels.h"
#include "ui/screens/alert.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/loading.h"
#include "ui/screens/scene_initializer.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/ticker.h"
#include "ui/widgets/timer.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "upgrades/mechanic/mechanic_welcome_state.h"
#include "upgrades/model/mechanic_inventory.h"
#include "upgrades/model/mechanic_manager.h"
#include "upgrades/model/upgrades_helper.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "wire/CarClassTier.h"
#include "wire/CarClassTierCode.h"
#include "wire/CarIntroStats.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSetUITheme.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/Config.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/CrewSpeciality.h"
#include "wire/CustomizationVariant.h"
#include "wire/DecalLayer.h"
#include "wire/Distance.h"
#include "wire/EventState.h"
#include "wire/EventTicket.h"
#include "wire/EventsAwards.h"
#include "wire/GoodPopPlaceConfig.h"
#include "wire/GoodPopPlacesConfig.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupConditions.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodShopTile.h"
#include "wire/InventoryItem.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LobbySyncResponse.h"
#include "wire/NotificationConfig.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCoupon.h"
#include "wire/Profile.h"
#include "wire/PromotionConfig.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/RealtimeLeague.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/Season.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/SeasonStageInfo.h"
#include "wire/SeasonStageStats.h"
#include "wire/SeasonStats.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"
#include "wire/ShortOpponentGame.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialAppearanceConfig.h"
#include "wire/Team.h"
#include "wire/TeamLogo.h"
#include "wire/TeamPosition.h"
#include "wire/TutorialType.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/WinRatio.h"
#include "wire/network_common_constants.h"

namespace {

class LobbyTilesTest : public offline_testing::OfflineScreensTest {
 protected:
  void SetUp() override {
    OfflineScreensTest::SetUp();
    // The lobby opens as after start-up, so that a scene a tile loads opens its screen once.
    SceneInitializer::AppStartInitialized = true;
  }

  Settings& S() { return *DependencyInjector::Resolve<Settings>(); }

  LobbyScreen* OpenLobby(int page = 1) {
    S().LastLobbyPageIndex = page;
    LobbyScreen* lobby = Ui().Open<LobbyScreen>();
    EXPECT_TRUE(Until([&] { return lobby->Shown() && lobby->InitCompleted(); }));
    Frames(3);
    return lobby;
  }

  // The home page's car series tile and the set it shows, once the lobby is up.
  std::pair<EventTile*, Ptr<wire::CarSeriesSet>> HomeCarSeries() {
    LobbyScreen* lobby = OpenLobby();
    EventTile* series =
        lobby->GetLobbyPage(LobbyPageType::Home)->GetEventTile(wire::EventType::CAR_SERIES);
    Ptr<wire::CarSeriesData> data = S().Profile()->CarSeriesData;
    if (!series || !data || !data->CarSeriesSets() || !data->CarSeriesSets()->Sets())
      return {series, nullptr};
    return {series, (*data->CarSeriesSets()->Sets())[static_cast<size_t>(series->CurrentIndex)]};
  }

  // A bare tile from the game's tile template, under the screens' layer.
  LobbyTile* NewTile() {
    Ptr<SceneObject> o =
        Resources::LoadTemplate("lobby/lobby_tile")->Instantiate(Ui().Canvas()->GameObject());
    return o->GetComponent<LobbyTile>();
  }

  // Saves what the canvas shows, for a look at the pages.
  void Save(const std::string& name) {
    ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/lobby_" + name + ".png");
  }
};

TEST_F(LobbyTilesTest, TilesTakeTheSizeOfTheirClassUnlessTheTemplateKeepsItsOwn) {
  struct Case {
    LobbyTileType type;
    glm::vec2 given, expected;
  } cases[] = {{LobbyTileType::Small, {0, 0}, {275, 140}},
               {LobbyTileType::Small, {300, 100}, {300, 100}},
               {LobbyTileType::Big, {0, 0}, {540, 550}},
               {LobbyTileType::WideHorizontal, {0, 0}, {1130, 140}}};
  for (const Case& c : cases) {
    LobbyTile* tile = NewTile();
    tile->SetTileSize(c.type, c.given);
    EXPECT_EQ(tile->GameObject()->GetComponent<UiRect>()->Size(), c.expected);
    EXPECT_EQ(tile->TileType(), c.type);
  }
  LobbyTile* own = NewTile();
  glm::vec2 before = own->GameObject()->GetComponent<UiRect>()->Size();
  own->ignoreHardCodedDefinitions = true;
  own->SetTileSize(LobbyTileType::Small, {});
  EXPECT_EQ(own->GameObject()->GetComponent<UiRect>()->Size(), before);
  EXPECT_EQ(own->TileType(), LobbyTileType::Small);
}

// A badge with a picture keeps the picture's proportions at the line's height, unless its width
// is given or its width rule is off; a height it is given is the height the line takes.
TEST_F(LobbyTilesTest, AnInfoLinesWidthKeepsItsPicturesAspectAndItsHeightIsApplied) {
  LobbyTile* tile = NewTile();
  UiResources::Current()->Pictures().SetRuntimePicture("chip-200x100", 200, 100,
                                                       std::vector<uint32_t>(200 * 100, ~0u));
  auto picture = New<UiSprite>("", UiPictureAtlas::RuntimeName("chip-200x100"));
  TileInfoLine* line = tile->GetInfoLine(0);
  struct Case {
    const char* name;
    TileInfoLineDTO line;
    float width;
  } cases[] = {
      {"the width rule", TileInfoLineDTO().SetBackground(picture).SetPreferredHeight(50), 100},
      {"the rule off",
       TileInfoLineDTO().SetBackground(picture).SetPreferredHeight(50).SetPreferredWidthActive(
           false),
       -1},
      {"a width given", TileInfoLineDTO().SetBackground(picture).SetPreferredWidth(120), 120},
      {"a width given, the rule off",
       TileInfoLineDTO().SetBackground(picture).SetPreferredWidth(120).SetPreferredWidthActive(
           false),
       120},
      {"no picture", TileInfoLineDTO().SetFirstText("3/5"), 0},
  };
  for (const Case& c : cases) {
    tile->SetInfoLine(0, &c.line);
    EXPECT_EQ(line->LayoutElementPreferredWidth(), c.width) << c.name;
  }
  tile->SetInfoLine(0, TileInfoLineDTO().SetBackground(picture).SetPreferredHeight(64));
  Frame();
  EXPECT_EQ(line->BackgroundLayoutElementPreferedHeight(), 64);
  EXPECT_EQ(line->GameObject()->GetComponent<UiRect>()->Size().y, 64);
  EXPECT_EQ(line->LayoutElementPreferredWidth(), 128);
  EXPECT_GE(line->GameObject()->GetComponent<UiRect>()->Size().x, 128);
}

TEST_F(LobbyTilesTest, InfoLinesShowOnlyWithAPlateOrAText) {
  LobbyTile* tile = NewTile();
  ASSERT_EQ(tile->InfoLineCount(), 2);
  auto sprite = New<UiSprite>("Main", "Timer");
  tile->SetInfoLine(5, TileInfoLineDTO().SetFirstText("ignored"));
  tile->SetInfoLine(0, TileInfoLineDTO().SetIcon(sprite));
  EXPECT_FALSE(tile->GetInfoLine(0)->IsShown()) << "an icon alone";
  tile->SetInfoLine(0, TileInfoLineDTO().SetFirstText("1/4").SetPreferredWidth(120));
  EXPECT_TRUE(tile->GetInfoLine(0)->IsShown());
  EXPECT_EQ(tile->GetInfoLine(0)->firstLabel->Text(), "1/4");
  EXPECT_EQ(tile->GetInfoLine(0)->LayoutElementPreferredWidth(), 120);
  tile->SetInfoLine(0, TileInfoLineDTO().SetFirstText("x").SetPreferredWidthActive(false));
  EXPECT_EQ(tile->GetInfoLine(0)->LayoutElementPreferredWidth(), -1);
  tile->SetInfoLine(0, nullptr);
  EXPECT_FALSE(tile->GetInfoLine(0)->IsShown());
}

TEST_F(LobbyTilesTest, TheArrowStandsInForATeamLogoUntilOneIsShown) {
  LobbyTile* tile = NewTile();
  tile->arrowIcon = SceneObject::Create("Arrow", tile->GameObject()).get();
  tile->teamLogoGO = SceneObject::Create("TeamLogo", tile->GameObject()).get();
  tile->ShowTeamLogo(nullptr);
  EXPECT_TRUE(tile->arrowIcon->ActiveSelf());
  EXPECT_FALSE(tile->IsTeamLogoShown());
  tile->ShowTeamLogo(New<wire::TeamLogo>());
  EXPECT_FALSE(tile->arrowIcon->ActiveSelf());
  EXPECT_TRUE(tile->IsTeamLogoShown());
  tile->ShowTeamLogo(nullptr);
  EXPECT_TRUE(tile->arrowIcon->ActiveSelf());
  EXPECT_FALSE(tile->IsTeamLogoShown());
}

TEST_F(LobbyTilesTest, TheLoadingOverlayTakesTheTilesLoadingTint) {
  LobbyTile* tile = NewTile();
  ASSERT_NE(tile->LoadingBackground(), nullptr);
  tile->defaultLoadingBackgroundColor = UiColor(0x10203040);
  tile->SetIsLoading(true);
  EXPECT_TRUE(tile->IsLoading());
  EXPECT_EQ(tile->LoadingBackground()->fill, "#10203040");
}

TEST_F(LobbyTilesTest, PressesGoToTheDisabledCallbackWhileLockedBrokenOrExtendLocked) {
  LobbyTile* tile = NewTile();
  int enabled = 0, disabled = 0;
  tile->OnEnabledTileClick = {{tile, [&] { ++enabled; }}};
  tile->OnDisabledTileClick = {{tile, [&] { ++disabled; }}};
  tile->OnClick();
  tile->SetIsLocked(true);
  tile->OnClick();
  tile->SetIsLocked(false);
  tile->SetIsCarBroken(true);
  tile->OnClick();
  tile->SetIsCarBroken(false);
  tile->SetExtendLock(true, nullptr);
  tile->OnClick();
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(disabled, 3);
  // Presses count as enabled from the start of the unlock's animation, and it ends unlocked.
  tile->SetExtendLock(false, nullptr);
  tile->SetIsLocked(true);
  tile->UnlockAndAnimate();
  tile->OnClick();
  EXPECT_EQ(enabled, 2);
  EXPECT_TRUE(Until([&] { return !tile->IsLocked(); }));
}

// The unlock's lock swells before it fades: the canvas draws it larger part-way through, and a
// lock shown again afterwards is back at its own size.
TEST_F(LobbyTilesTest, TheUnlockedLockIsDrawnSwellingAndComesBackWhole) {
  LobbyTile* tile = NewTile();
  tile->SetIsLocked(true);
  Frames(2);
  UiRect* lock = tile->lockGO->GetComponent<UiRect>();
  const ui::Rect box = lock->WorldRect();
  // Lock-coloured pixels in a square twice the lock's, about its centre.
  auto lockPixels = [&] {
    ui::Image picture = Render();
    const float scale = Ui().Canvas()->Scale();
    const glm::vec2 centre = glm::vec2(box.x0 + box.x1, box.y0 + box.y1) * 0.5f * scale;
    const float half = (box.x1 - box.x0) * scale;
    constexpr uint32_t kSoft = 0xBCC3EEFF;
    int count = 0;
    for (int y = std::max(0, int(centre.y - half));
         y < std::min(picture.height, int(centre.y + half)); ++y)
      for (int x = std::max(0, int(centre.x - half));
           x < std::min(picture.width, int(centre.x + half)); ++x) {
        count += ui::testing::ChannelGap(picture.At(x, y), kSoft) < 24;
      }
    return count;
  };
  const int atRest = lockPixels();
  ASSERT_GT(atRest, 100);
  tile->UnlockAndAnimate();
  Frames(20);  // a third of a second in: grown by about a quarter, not yet fading
  EXPECT_GT(lockPixels(), atRest * 13 / 10);
  EXPECT_TRUE(Until([&] { return !tile->IsLocked(); }));
  tile->SetIsLocked(true);
  Frames(2);
  EXPECT_EQ(lock->scale, glm::vec2(1));
  EXPECT_NEAR(lockPixels(), atRest, atRest / 20);
}

TEST_F(LobbyTilesTest, APressWithoutAHandlerForTheTilesStateStillAnswers) {
  Ticker* ticker = Ui().GetTicker();
  ASSERT_NE(ticker, nullptr);
  LobbyTile* tile = NewTile();
  int enabled = 0;
  tile->OnEnabledTileClick = {{tile, [&] { ++enabled; }}};
  tile->SetIsCarBroken(true);
  EXPECT_EQ(ticker->GetState(), Ticker::State::Closed);
  tile->OnClick();
  EXPECT_EQ(enabled, 0);
  EXPECT_NE(ticker->GetState(), Ticker::State::Closed) << "the locked text is shown";
  ticker->CloseImmidiate();
  // A tile still loading what it stands for (an event being prepared) has nothing to say yet;
  // it does not claim that its part of the game is not open.
  LobbyTile* loading = NewTile();
  loading->SetIsLoading(true);
  loading->OnClick();
  EXPECT_EQ(ticker->GetState(), Ticker::State::Closed);
  EXPECT_TRUE(loading->LastOpened().empty());
}

// An event tile put on a page knows nothing of its event until its first update has settled
// (for the model kinds, once the server has answered the preparation): it shows its loading
// overlay meanwhile, and a press on it is neither taken for a part of the game not yet open nor
// lets the tile look ready.
TEST_F(LobbyTilesTest, AnEventTileShowsItIsLoadingUntilItsFirstUpdateSettlesIt) {
  OpenLobby();
  LobbyTile* tile = NewTile();
  auto event =
      Cast<EventTile>(tile->GameObject()->AddComponent(EventTileRealtimeBet::StaticType()));
  ASSERT_NE(event, nullptr);
  event->EventType = wire::EventType::REALTIME_BET;
  event->Init(38);
  EXPECT_TRUE(tile->IsLoading());
  EXPECT_FALSE(tile->IsLocked());
  tile->OnClick();
  EXPECT_EQ(Ui().GetTicker()->GetState(), Ticker::State::Closed);
  EXPECT_TRUE(tile->LastOpened().empty());
  event->UpdateTile();
  EXPECT_TRUE(Until([&] { return !tile->IsLoading(); })) << "the update never settled the tile";
}

TEST_F(LobbyTilesTest, ALockedTileKeepsItsLockAndLookThroughHoverAndFocus) {
  LobbyTile* tile = NewTile();
  SceneObject* emblem = tile->GameObject()->Find("Icon");
  ASSERT_NE(emblem, nullptr);
  auto* plate = tile->GameObject()->GetComponent<UiPlate>();
  auto* styled = tile->GameObject()->GetComponent<UiStyled>();
  ASSERT_TRUE(plate && styled);
  std::string openFill = plate->fill;
  tile->SetIsLocked(true);
  std::string lockedFill = plate->fill;
  EXPECT_NE(lockedFill, openFill);
  EXPECT_FALSE(emblem->ActiveSelf());
  // Focus and hover come and go as the selection passes over the tile.
  for (const char* passing : {"focus", "hover"}) {
    styled->SetState(passing);
    styled->SetState("");
    EXPECT_EQ(plate->fill, lockedFill) << passing;
    EXPECT_TRUE(tile->IsLocked());
  }
  // A picture given while locked stays behind the lock until the tile opens.
  tile->SetBackground(nullptr);
  EXPECT_FALSE(emblem->ActiveSelf());
  tile->SetIsLocked(false);
  EXPECT_TRUE(emblem->ActiveSelf());
  EXPECT_EQ(plate->fill, openFill);
}

TEST_F(LobbyTilesTest, ATileSwitchedOffWithTheFocusDoesNotKeepItsRing) {
  LobbyTile* first = NewTile();
  LobbyTile* second = NewTile();
  UiEventSystem* events = UiEventSystem::Current();
  ASSERT_NE(events, nullptr);
  events->SetSelected(first->GameObject());
  auto* styled = first->GameObject()->GetComponent<UiStyled>();
  EXPECT_EQ(styled->State(), "focus");
  // Its page goes out of sight while it has the focus, and the focus moves on meanwhile.
  first->GameObject()->SetActive(false);
  events->SetSelected(second->GameObject());
  first->GameObject()->SetActive(true);
  EXPECT_NE(styled->State(), "focus");
  EXPECT_EQ(second->GameObject()->GetComponent<UiStyled>()->State(), "focus");
}

TEST_F(LobbyTilesTest, EverySettingOfTheNewFlagRaisesItsEvent) {
  LobbyTile* tile = NewTile();
  int raised = 0;
  tile->LabelNewHasUpdated += {tile, [&] { ++raised; }};
  tile->SetIsNew(false);
  tile->SetIsNew(true);
  tile->SetIsNew(true);
  EXPECT_EQ(raised, 3);
  EXPECT_TRUE(tile->IsNew());
  EXPECT_EQ(tile->MarkText(), "New");
}

TEST_F(LobbyTilesTest, TheHubBuildsGarageCarSeriesAndCareerAndTheCareerOpensItsScreen) {
  S().Profile()->CrossSessionData->SetLastPlayedEventType(-1);
  LobbyScreen* lobby = OpenLobby();
  auto* home = dynamic_cast<LobbyPageHome*>(lobby->GetLobbyPage(LobbyPageType::Home));
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(S().Profile()->CrossSessionData->LastPlayedEventType(),
            static_cast<int32_t>(wire::EventType::CAREER));
  SceneObject* garage = home->GameObject()->Find("Hub/Tiles/VerticalSublayout/Tile-MyCars");
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(garage->GetComponent<LobbyTile>()->GetInfoLine(0)->firstLabel->Text(),
            Format("<b>{0}</b>/{1}", S().Profile()->PlayerCars->Count(), S().Cars()->Count()));
  EXPECT_NE(home->GetEventTile(wire::EventType::CAR_SERIES), nullptr);
  EventTile* career = home->GetEventTile(wire::EventType::CAREER);
  ASSERT_NE(career, nullptr);
  EXPECT_EQ(career->GameObject()->Name(), "EventTile-CAREER");
  EXPECT_EQ(career->Tile()->TileType(), LobbyTileType::Big);
  EXPECT_EQ(career->Tile()->TileName(), "Career");
  EXPECT_FALSE(career->Tile()->IsLocked());
  Ptr<wire::Career> c = S().Profile()->Career;
  EXPECT_EQ(career->Tile()->GetInfoLine(1)->firstLabel->Text(),
            Format("Stage {0}-{1}", c->CurrentStageNr() + 1, c->CurrentRaceNr() + 1));
  // The race's length reads as a length: its unit after it and the road's icon before it.
  const wire::Distance distance =
      c->CurrentStage()->Races()->operator[](c->CurrentRaceNr())->Opponent()->Distance();
  TileInfoLine* length = career->Tile()->GetInfoLine(0);
  EXPECT_EQ(length->firstLabel->Text(), LobbyPageHelper::GetDistanceWithUnit(distance));
  EXPECT_NE(length->firstLabel->Text().find(" mile"), std::string::npos);
  EXPECT_TRUE(length->icon->GameObject()->ActiveSelf());
  EXPECT_EQ(length->icon->picture, "road-variant");
  Save("hub");
  // New until the player opens it once; the mark goes at the next update.
  EXPECT_TRUE(career->Tile()->IsNew());
  career->Tile()->OnClick();
  ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() != lobby && Ui().ActiveScreen()->Shown(); }));
  EXPECT_EQ(Ui().ActiveScreen()->Type().Name(), std::string("CareerScreen"));
  career->UpdateTile();
  EXPECT_FALSE(career->Tile()->IsNew());
}

// The hub's big career tile wears the chequer at its top right, lit and clear cells in turn,
// where its smaller neighbours keep their streaks.
TEST_F(LobbyTilesTest, TheCareerTileWearsTheChequerAndTheSmallTilesTheirStreaks) {
  LobbyScreen* lobby = OpenLobby();
  auto* home = dynamic_cast<LobbyPageHome*>(lobby->GetLobbyPage(LobbyPageType::Home));
  ASSERT_NE(home, nullptr);
  EventTile* career = home->GetEventTile(wire::EventType::CAREER);
  ASSERT_NE(career, nullptr);
  SceneObject* big = career->Tile()->GameObject();
  SceneObject* garage = home->GameObject()->Find("Hub/Tiles/VerticalSublayout/Tile-MyCars");
  ASSERT_NE(garage, nullptr);
  ASSERT_NE(big->Find("Chequer"), nullptr);
  EXPECT_TRUE(big->Find("Chequer")->ActiveInHierarchy());
  EXPECT_FALSE(big->Find("Streaks")->ActiveSelf());
  EXPECT_FALSE(garage->Find("Chequer")->ActiveSelf());
  EXPECT_TRUE(garage->Find("Streaks")->ActiveSelf());
  const ui::Image img = Render();
  UiCanvas* canvas = Ui().Canvas();
  const ui::Rect r = big->GetComponent<UiRect>()->WorldRect();
  // Along the second row, clear of the NEW mark: a lit cell, the clear ones either side of it
  // and the next lit one, fainter further left.
  auto sum = [&](float fromRight) {
    const glm::vec4 c = ui::Unpack(img.At(static_cast<int>((r.x1 + fromRight) * canvas->Scale()),
                                          static_cast<int>((r.y0 + 66) * canvas->Scale())));
    return c.x + c.y + c.z;
  };
  const float lit = sum(-28), next = sum(-116);
  for (const float clear : {sum(16), sum(-72)}) {
    EXPECT_GT(lit, clear + 0.2f) << lit << " " << clear;
    EXPECT_GT(next, clear + 0.05f) << next << " " << clear;
  }
  EXPECT_GT(lit, next);
}

// Only one frame on the hub reads as the keys' choice: the career's frame steps aside while the
// keys are on another control. Up from the garage tile reaches the bar's profile button, so the
// profile is reached by keys alone (the back key on the hub asks to quit).
TEST_F(LobbyTilesTest, TheKeysChoiceIsTheHubsOnlyFrameAndUpFromTheGarageReachesTheProfile) {
  LobbyScreen* lobby = OpenLobby();
  auto* home = dynamic_cast<LobbyPageHome*>(lobby->GetLobbyPage(LobbyPageType::Home));
  ASSERT_NE(home, nullptr);
  SceneObject* garage = home->GameObject()->Find("Hub/Tiles/VerticalSublayout/Tile-MyCars");
  ASSERT_NE(garage, nullptr);
  SceneObject* frame = home->GetEventTile(wire::EventType::CAREER)->GameObject()->Find("Frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->ActiveSelf());
  Frames(20);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(20);
  ASSERT_EQ(Ui().InputModule()->Selected(), garage);
  EXPECT_FALSE(frame->ActiveSelf());
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(20);
  EXPECT_TRUE(frame->ActiveSelf());
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(20);
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(20);
  auto* top = Ui().GetTopPanel<TopPanel>();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(Ui().InputModule()->Selected(), top->backButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() != lobby && Ui().ActiveScreen()->Shown(); }));
  EXPECT_EQ(Ui().ActiveScreen()->Type().Name(), std::string("ProfileScreen"));
}

// By keys, Up from the RACE tab is the career tile above it, not the small round gift button
// whose edge lies over the tab's; Down from the tile comes back to the tab.
TEST_F(LobbyTilesTest, UpFromTheRaceTabReachesTheCareerTile) {
  LobbyScreen* lobby = OpenLobby();
  auto* home = dynamic_cast<LobbyPageHome*>(lobby->GetLobbyPage(LobbyPageType::Home));
  ASSERT_NE(home, nullptr);
  SceneObject* race = lobby->GameObject()->Find("Navigation/NavigationButtons/Button-3");
  SceneObject* career = home->GetEventTile(wire::EventType::CAREER)->GameObject();
  ASSERT_TRUE(race && career);
  Frames(20);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(3);
  Ui().InputModule()->SetSelected(race);
  Frames(2);
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(20);
  SceneObject* chosen = Ui().InputModule()->Selected();
  EXPECT_EQ(chosen, career) << "the keys went to " << (chosen ? chosen->Name() : "nothing");
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(20);
  EXPECT_EQ(Ui().InputModule()->Selected(), race);
}

// The car-series tile counts the series of its own set: the one after those finished, not the
// series last opened, which may be a later one or one of another set.
TEST_F(LobbyTilesTest, TheCarSeriesCounterShowsTheSetsProgress) {
  auto [series, set] = HomeCarSeries();
  ASSERT_NE(series, nullptr);
  Ptr<wire::CarSeriesData> data = S().Profile()->CarSeriesData;
  ASSERT_TRUE(set && set->Series() && set->Series()->Count() >= 3);
  const int32_t count = set->Series()->Count();
  auto counter = [&] {
    series->UpdateTile();
    TileInfoLine* line = series->Tile()->GetInfoLine(1);
    return line && line->firstLabel ? line->firstLabel->Text() : std::string("(none)");
  };
  data->SetCurrentSerie(2);  // looked at the third series
  EXPECT_EQ(counter(), Format("1/{0}", count));
  const auto& first = (*set->Series())[0];
  first->SetCurrentRaceNr(first->Races()->Count());
  EXPECT_EQ(counter(), Format("2/{0}", count));
  for (const auto& serie : *set->Series()) serie->SetCurrentRaceNr(serie->Races()->Count());
  EXPECT_EQ(counter(), Format("{0}/{0}", count)) << "all done stays at the last";
}

// A career finished before the lobby opened shows its finished look; a press on it opens the
// career, as it does for a career finished while the lobby is open, and says nothing about a part
// of the game that is not open.
TEST_F(LobbyTilesTest, AFinishedCareerShowsItsFinishedLookAndOpensTheCareer) {
  Ptr<wire::Career> c = S().Profile()->Career;
  c->SetCurrentStageNr(c->StagesCount());
  LobbyScreen* lobby = OpenLobby();
  EventTile* career =
      lobby->GetLobbyPage(LobbyPageType::Home)->GetEventTile(wire::EventType::CAREER);
  ASSERT_NE(career, nullptr);
  EXPECT_FALSE(career->Tile()->IsLocked());
  EXPECT_FALSE(career->Tile()->IsNew());
  EXPECT_EQ(career->Tile()->TileName(), Localize("labelCareerTileFinished"));
  Click(career->GameObject());
  Frames(5);
  EXPECT_EQ(Ui().GetTicker()->GetState(), Ticker::State::Closed);
  ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() != lobby && Ui().ActiveScreen()->Shown(); }));
  EXPECT_EQ(Ui().ActiveScreen()->Type().Name(), std::string("CareerScreen"));
  Escape();
  EXPECT_TRUE(Until([&] { return Ui().ActiveScreen() == lobby && lobby->Shown(); }));
}

TEST_F(LobbyTilesTest, EveryEventPageTileIsActiveOrLockedAndAnswersAPress) {
  LobbyScreen* lobby = OpenLobby();
  // The leaderboards' presentations were seen before.
  {
    auto& cross = *DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
    cross.SetShortTermPresentationPopupShown(true);
    cross.SetLeagueLeaderboardPresentationPopupShown(true);
  }
  for (LobbyPageType type : {LobbyPageType::Seasons, LobbyPageType::Career}) {
    lobby->GoToPageByType(type);
    Frames(3);
    LobbyPage* page = lobby->GetLobbyPage(type);
    ASSERT_GE(page->EventTiles().size(), 5u);
    for (const Ref<EventTile>& e : page->EventTiles()) {
      LobbyTile* tile = e->Tile();
      EXPECT_EQ(tile->GameObject()->Name(),
                "EventTile-" + std::string(wire::EnumName(e->EventType)));
      EXPECT_FALSE(tile->IsLoading()) << tile->GameObject()->Name();
      tile->OnClick();
      Frames(3);
      if (Ui().ActiveScreen() != lobby) {
        ASSERT_TRUE(Until([&] { return Ui().ActiveScreen()->Shown(); }));
        Ui().ActiveScreen()->OnBackPressed();
        ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() == lobby && lobby->Shown(); }))
            << tile->GameObject()->Name();
      }
      EXPECT_TRUE(Ui().IsInputEnabled()) << tile->GameObject()->Name();
    }
    Save(std::string(EnumName(type)));
  }
  // Every tile's screen is in the game: no press is answered by the ticker that says one is not.
  EXPECT_EQ(Ui().GetTicker()->GetState(), Ticker::State::Closed);
}

// The team tournament's tile carries the team's own logo for a member, drawn from its layers
// above the end of its band, in place of the arrow; once the player has left, the locked tile
// shows neither the logo nor its countdown.
TEST_F(LobbyTilesTest, TheTeamTournamentTileCarriesTheMembersTeamLogo) {
  OpenLobby();
  Ptr<Object> owner = New<Object>();
  Ptr<wire::Team> joined;
  DependencyInjector::Resolve<TeamsManager>()->TeamJoin(
      S().Profile().get(), 1, nullptr, {{owner, [&](Ptr<wire::Team> t) { joined = t; }}}, {});
  ASSERT_TRUE(Until([&] { return joined && S().Profile()->IsInTeam(); }));
  const int32_t decal = (*joined->Logo()->Layers())[0]->DecalId();
  LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
  lobby->GoToPageByType(LobbyPageType::Seasons);
  Frames(3);
  EventTile* team =
      lobby->GetLobbyPage(LobbyPageType::Seasons)->GetEventTile(wire::EventType::TEAM_TOURNAMENT);
  ASSERT_NE(team, nullptr);
  team->UpdateTile();
  ASSERT_TRUE(Until([&] { return team->Tile()->IsTeamLogoShown(); }))
      << "the tile's template gives it a team logo";
  ASSERT_NE(team->Tile()->arrowIcon, nullptr);
  EXPECT_FALSE(team->Tile()->arrowIcon->ActiveInHierarchy());
  SceneObject* layers = team->Tile()->teamLogoGO->FindDeep("Layers");
  ASSERT_NE(layers, nullptr);
  ASSERT_NE(layers->GetComponent<UiPicture>(), nullptr);
  EXPECT_EQ(layers->GetComponent<UiPicture>()->Picture(),
            Format("TeamLogoSmall/Team_Logo_{0:D2}", std::abs(decal)));
  Frames(90);
  Save("team_tournament");
  // Once the player has left the team, its logo no longer stands on the locked tile.
  bool left = false;
  DependencyInjector::Resolve<TeamsManager>()->TeamLeave(S().Profile().get(), joined->Id(),
                                                         {{owner, [&] { left = true; }}}, {});
  ASSERT_TRUE(Until([&] { return left && !S().Profile()->HasTeam(); }));
  team->UpdateTile();
  Frames(3);
  EXPECT_TRUE(team->Tile()->IsLocked());
  EXPECT_FALSE(team->Tile()->IsTeamLogoShown());
  ASSERT_NE(team->Tile()->GetEventTileTimer(), nullptr);
  EXPECT_FALSE(team->Tile()->GetEventTileTimer()->timerRoot->ActiveSelf())
      << "a locked tile counts down to nothing";
}

// The car introduction's tile counts down to its next activation on its large countdown, and the
// team tournament's tile of a member to the next day's start, or shows its registration title.
TEST_F(LobbyTilesTest, TheCarIntroductionAndTeamTournamentTilesShowTheirLargeCountdown) {
  Ptr<Object> owner = New<Object>();
  bool joined = false;
  DependencyInjector::Resolve<TeamsManager>()->TeamJoin(
      S().Profile().get(), 1, nullptr, {{owner, [&](Ptr<wire::Team>) { joined = true; }}}, {});
  ASSERT_TRUE(Until([&] { return joined && S().Profile()->IsInTeam(); }));
  LobbyScreen* lobby = OpenLobby();
  const struct {
    LobbyPageType page;
    wire::EventType type;
  } cases[] = {{LobbyPageType::Career, wire::EventType::CAR_INTRODUCTION},
               {LobbyPageType::Seasons, wire::EventType::TEAM_TOURNAMENT}};
  for (const auto& c : cases) {
    lobby->GoToPageByType(c.page);
    Frames(3);
    EventTile* tile = lobby->GetLobbyPage(c.page)->GetEventTile(c.type);
    ASSERT_NE(tile, nullptr) << wire::EnumName(c.type);
    tile->UpdateTile();
    EventTileTimer* timer = tile->Tile()->GetEventTileTimer();
    ASSERT_NE(timer, nullptr) << "the tile's template gives it a large countdown";
    ASSERT_TRUE(Until([&] { return timer->timerRoot->ActiveInHierarchy(); }))
        << wire::EnumName(c.type);
    EXPECT_FALSE(timer->timerLabel->Text().empty()) << wire::EnumName(c.type);
    // The countdown, or the registration title in its place, ends before the arrow and the team
    // logo at the tile's right end, however long the text.
    Ui().Canvas()->Rebuild();
    const ui::Rect text = timer->timerLabel->GetComponent<UiRect>()->WorldRect();
    for (SceneObject* mark : {tile->Tile()->arrowIcon.get(), tile->Tile()->teamLogoGO.get()}) {
      ASSERT_NE(mark, nullptr);
      const ui::Rect box = mark->GetComponent<UiRect>()->WorldRect();
      const bool apart =
          text.x1 <= box.x0 || box.x1 <= text.x0 || text.y1 <= box.y0 || box.y1 <= text.y0;
      EXPECT_TRUE(apart) << wire::EnumName(c.type) << ": the countdown runs under " << mark->Name()
                         << " (" << text.x1 << " past " << box.x0 << ")";
    }
  }
}

// More events lays its row out in the middle of the room between the title and the foot of the
// page, inside the side margins, and the league's long name takes two lines on its narrow band
// rather than shrinking to a caption.
TEST_F(LobbyTilesTest, MoreEventsFillsItsPageAndKeepsItsNamesReadable) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Career);
  Frames(30);
  LobbyPage* page = lobby->GetLobbyPage(LobbyPageType::Career);
  Ui().Canvas()->Rebuild();
  ui::Rect row{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Ref<EventTile>& e : page->EventTiles()) {
    const ui::Rect r = e->Tile()->GameObject()->GetComponent<UiRect>()->WorldRect();
    row = {std::min(row.x0, r.x0), std::min(row.y0, r.y0), std::max(row.x1, r.x1),
           std::max(row.y1, r.y1)};
  }
  const glm::vec2 canvas = Ui().Canvas()->CanvasSize();
  constexpr float kTitleFoot = 320, kMargin = 32;
  const float above = row.y0 - kTitleFoot, below = canvas.y - kMargin - row.y1;
  EXPECT_GT(above, 0);
  EXPECT_LT(std::abs(above - below), 0.25f * (above + below))
      << "room above the row " << above << ", below it " << below;
  EXPECT_GE(row.x0, 48);
  EXPECT_LE(row.x1, canvas.x - 48);
  EventTile* league = page->GetEventTile(wire::EventType::LEAGUE_LEADERBOARD);
  ASSERT_NE(league, nullptr);
  UiText* name = league->Tile()->tileNameLabel.get();
  ASSERT_NE(name, nullptr);
  EXPECT_GE(name->Mesh().font_size, 24.0f) << name->Text();
  EXPECT_EQ(name->Mesh().lines.size(), 2u) << name->Text();
}

// Pressing a locked tile of More events brings the ticker's banner down under the top bar; the
// page's title stays clear of it.
TEST_F(LobbyTilesTest, TheTickerOverMoreEventsLeavesItsTitleClear) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Career);
  Frames(30);
  LobbyPage* page = lobby->GetLobbyPage(LobbyPageType::Career);
  EventTile* event = page->GetEventTile(wire::EventType::CAR_INTRODUCTION);
  ASSERT_NE(event, nullptr);
  event->Tile()->SetIsLocked(true);
  Click(event->Tile()->GameObject());
  ASSERT_TRUE(Until([&] {
    TickersDisplayer* shown = DependencyInjector::Resolve<TickersManager>()->Displayer();
    Ticker* ticker = shown ? shown->GetTicker() : nullptr;
    return ticker && ticker->GetState() == Ticker::State::OpenIdle;
  }));
  Ticker* ticker = DependencyInjector::Resolve<TickersManager>()->Displayer()->GetTicker();
  const ui::Rect banner =
      ticker->GameObject()->Find("BG-Ticker")->GetComponent<UiRect>()->WorldRect();
  const ui::Rect title =
      page->GameObject()->Find("Title/Label")->GetComponent<UiRect>()->WorldRect();
  EXPECT_TRUE(banner.Intersect(title).Empty())
      << "banner " << banner.y0 << ".." << banner.y1 << ", title " << title.y0 << ".." << title.y1;
}

// The garage page's own cars tile counts the player's cars against the catalogue on a chip.
TEST_F(LobbyTilesTest, TheMyCarsTileCountsThePlayersCarsAgainstTheCatalogue) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Garage);
  Frames(3);
  SceneObject* object =
      lobby->GetLobbyPage(LobbyPageType::Garage)->GameObject()->FindDeep("Tile-MyCars");
  ASSERT_NE(object, nullptr);
  auto* tile = object->GetComponent<MyCarsTile>();
  ASSERT_NE(tile, nullptr);
  tile->UpdateTile();
  ASSERT_NE(tile->carCount, nullptr) << "the tile's template gives it a count";
  EXPECT_TRUE(tile->carCount->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(tile->carCount->Text(),
            Format("<b>{0}</b>/{1}", S().Profile()->PlayerCars->Count(), S().Cars()->Count()));
}

// The holiday tile's countdown chip: never its timer icon alone once a countdown has run out.
// Without a next race to count to it is hidden.
TEST_F(LobbyTilesTest, TheHolidayChipCountsOnlyToSomethingAndHidesAtItsEnd) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Career);
  Frames(3);
  EventTile* holiday =
      lobby->GetLobbyPage(LobbyPageType::Career)->GetEventTile(wire::EventType::HOLIDAY);
  ASSERT_NE(holiday, nullptr) << "the page's template names the tile's kind";
  ASSERT_NE(holiday->GameEvent, nullptr) << "the offline world holds a holiday event";
  ::GameEvent& event = *holiday->GameEvent;
  TileInfoLine* chip = holiday->Tile()->GetInfoLine(1);
  ASSERT_NE(chip, nullptr);
  auto iconAlone = [&] {
    std::string text = chip->firstLabel ? chip->firstLabel->Text() : std::string();
    return chip->IsShown() && text.find_first_not_of(' ') == std::string::npos;
  };
  const int64_t now = S().CurrentServerTimestamp();
  event.SetRaceCooldownExpire(0);
  event.SetNextActivationTime(std::nullopt);
  holiday->UpdateTile();
  Frames(2);
  EXPECT_FALSE(chip->IsShown());

  event.SetNextActivationTime(now + 3);
  holiday->UpdateTile();
  Frames(2);
  EXPECT_TRUE(chip->IsShown());
  EXPECT_FALSE(iconAlone());
  // Once the countdown has run out (the offline events reload at once), the chip shows no
  // empty countdown: with nothing further to count to, it is hidden.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    Frames(1);
    if (S().CurrentServerTimestamp() <= now + 3) continue;
    ASSERT_FALSE(iconAlone()) << "frame " << frame;
  }
  EXPECT_FALSE(chip->IsShown());
}

// Up from the seasons page's strip reaches the event tiles above it, and down comes back.
TEST_F(LobbyTilesTest, UpFromTheSeasonStripReachesTheTilesAbove) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Seasons);
  auto* seasons = dynamic_cast<LobbyPageSeasons*>(lobby->GetLobbyPage(LobbyPageType::Seasons));
  ASSERT_NE(seasons, nullptr);
  ASSERT_TRUE(Until([&] { return seasons->seasonLeaderboardTile->Shown() != nullptr; }));
  Frames(20);
  SceneObject* strip = seasons->seasonLeaderboardTile->GameObject();
  auto within = [](SceneObject* o, SceneObject* root) {
    for (; o; o = o->Parent())
      if (o == root) return true;
    return false;
  };
  Ui().InputModule()->SetSelected(strip);
  Frames(2);
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(20);
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_NE(chosen, nullptr);
  bool onATile = false;
  for (const Ref<EventTile>& e : seasons->EventTiles())
    if (e && within(chosen, e->GameObject())) onATile = true;
  EXPECT_TRUE(onATile) << chosen->Name();
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(20);
  EXPECT_TRUE(within(Ui().InputModule()->Selected(), strip));
}

TEST_F(LobbyTilesTest, ASecondReloadWhileOneRunsIsDropped) {
  LobbyScreen* lobby = OpenLobby();
  EventTile* series =
      lobby->GetLobbyPage(LobbyPageType::Home)->GetEventTile(wire::EventType::CAR_SERIES);
  ASSERT_NE(series, nullptr);
  int reloaded = 0, called = 0;
  series->EventReloaded += {series, [&] { ++reloaded; }};
  series->ReloadEvents({{series, [&] { ++called; }}});
  EXPECT_TRUE(Until([&] { return reloaded == 1; }));
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(series->EventsReloading());
  EXPECT_EQ(EventTile::ClassFor(wire::EventType::DRIFT_REALTIME),
            EventTile::ClassFor(wire::EventType::REALTIME_BET));
  EXPECT_EQ(EventTile::ClassFor(wire::EventType::TRAINING), nullptr);
}

// A tile that needs tickets the player lacks grants the free ones that are already due, whether
// their restore time has passed or the profile has no ticket record yet (whose next time is only
// the bare restore period), and shows the count instead of a countdown that ended long ago.
TEST_F(LobbyTilesTest, FreeTicketsThatAreAlreadyDueAreGrantedByTheTile) {
  LobbyScreen* lobby = OpenLobby();
  EventTile* series =
      lobby->GetLobbyPage(LobbyPageType::Home)->GetEventTile(wire::EventType::CAR_SERIES);
  ASSERT_NE(series, nullptr);
  auto tickets = Ptr<OfflineEventTicketsManager>(dynamic_cast<OfflineEventTicketsManager*>(
      DependencyInjector::Resolve<EventTicketsManager>().get()));
  ASSERT_TRUE(tickets);
  for (bool withRecord : {true, false}) {
    SCOPED_TRACE(withRecord ? "restore time past" : "no ticket record");
    tickets->SetupTicketsForEvent(wire::EventType::CAR_SERIES, false, 600);
    auto map = S().Profile()->Thrift()->EventTickets();
    if (withRecord)
      map->Get(wire::EventType::CAR_SERIES)
          ->SetNextRestoreTime(static_cast<int32_t>(S().CurrentServerTimestamp() - 30));
    else
      map->Erase(wire::EventType::CAR_SERIES);
    series->UpdateTile();
    Frames(2);
    EXPECT_EQ(tickets->GetAvaliableTickets(wire::EventType::CAR_SERIES), 5);
    EXPECT_EQ(series->Tile()->GetInfoLine(0)->firstLabel->Text(), "<b>5</b>/5");
  }
}

TEST_F(LobbyTilesTest, TheGarageUpgradesTileUnlocksWithItsAnimationOnce) {
  Ptr<CrossSessionData> cross = S().Profile()->CrossSessionData;
  cross->SetDesktopLockedTiles({static_cast<int32_t>(LobbyPage::TileType::Upgrades)});
  LobbyScreen* lobby = OpenLobby(2);
  auto* garage = dynamic_cast<LobbyPageGarage*>(lobby->GetLobbyPage(LobbyPageType::Garage));
  ASSERT_NE(garage, nullptr);
  ASSERT_NE(garage->UpgradesTile(), nullptr);
  // The offline world has upgrades open: the stored lock goes at the lobby's first update, and
  // the player sees it go: it springs up and fades before the tile opens. Updates meanwhile (a
  // snap, the next sync) let it finish.
  LobbyTile* upgrades = garage->UpgradesTile();
  EXPECT_TRUE(cross->DesktopLockedTiles().empty());
  SceneObject* lock = upgrades->GameObject()->Find("Lock");
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->ActiveInHierarchy()) << "the lock went without being seen to go";
  garage->UpdatePage();
  Frames(12);
  auto* fade = lock->GetComponent<CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(lock->ActiveInHierarchy()) << "an update cut the opening short";
  EXPECT_LT(fade->Alpha(), 1.0f);
  EXPECT_GT(lock->GetComponent<UiRect>()->scale.x, 1.0f);
  Save("garage_unlocking");
  ASSERT_TRUE(Until([&] { return !upgrades->IsLocked(); }));
  EXPECT_FALSE(lock->ActiveInHierarchy());
  // Once: the next update leaves the open tile as it is.
  garage->UpdatePage();
  EXPECT_FALSE(upgrades->IsLocked());
  EXPECT_FALSE(lock->ActiveInHierarchy());
  // A lock shown again later is drawn whole.
  upgrades->SetIsLocked(true);
  EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(lock->GetComponent<UiRect>()->scale.x, 1.0f);
  upgrades->SetIsLocked(false);
  Frames(30);
  // Open, it reads as its open neighbours do: the locked look's pale name and emblem go too.
  SceneObject* market = garage->GameObject()->FindDeep("Tile-Market");
  ASSERT_NE(market, nullptr);
  for (const char* part : {"BlackLineForTitle/Label-TileName", "Icon"}) {
    auto* opened = upgrades->GameObject()->Find(part)->GetComponent<UiGraphic>();
    auto* neighbour = market->Find(part)->GetComponent<UiGraphic>();
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(neighbour, nullptr);
    EXPECT_EQ(opened->color.rgba, neighbour->color.rgba) << part;
  }
  Save("garage");
  lobby->GoToPageByType(LobbyPageType::Store);
  Frames(3);
  auto* store = dynamic_cast<LobbyPageStore*>(lobby->GetLobbyPage(LobbyPageType::Store));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->StoreTile()->TileName(), "Offers");
  Save("store");
}

// Before the first career race the career tile flashes every four seconds, so that a new
// player sees where to go; the flash comes and goes on screen.
TEST_F(LobbyTilesTest, TheCareerTileFlashesEveryFourSecondsBeforeTheFirstRace) {
  ASSERT_EQ(S().Profile()->Career->CurrentStageNr(), 0);
  ASSERT_EQ(S().Profile()->Career->CurrentRaceNr(), 0);
  LobbyScreen* lobby = OpenLobby(1);
  auto* home = dynamic_cast<LobbyPageHome*>(lobby->GetLobbyPage(LobbyPageType::Home));
  ASSERT_NE(home, nullptr);
  LobbyTile* career = home->GetEventTile(wire::EventType::CAREER)->Tile();
  SceneObject* flash = career->newAnimationGO.get();
  ASSERT_NE(flash, nullptr) << "the new animation has nothing to draw";
  for (int round = 0; round < 2; ++round) {
    float brightest = 0;
    ASSERT_TRUE(Until([&] { return flash->ActiveInHierarchy(); })) << round;
    ASSERT_TRUE(Until([&] {
      if (auto* fade = flash->GetComponent<CanvasGroup>()) {
        if (round == 0 && brightest < 0.9f && fade->Alpha() >= 0.9f) Save("career_flash");
        brightest = std::max(brightest, fade->Alpha());
      }
      return !flash->ActiveInHierarchy();
    }));
    EXPECT_GT(brightest, 0.5f) << round;
  }
  // The frame that marks the hub's main tile stays.
  EXPECT_TRUE(career->GameObject()->Find("Frame")->ActiveInHierarchy());
}

TEST_F(LobbyTilesTest, ABlownEngineMarksTheUpgradesAndStylingTilesAndEitherOffersTheRepair) {
  S().Profile()->PlayerCars->CurrentCar()->SetEngineBlown(true);
  LobbyScreen* lobby = OpenLobby(2);
  auto* garage = dynamic_cast<LobbyPageGarage*>(lobby->GetLobbyPage(LobbyPageType::Garage));
  ASSERT_NE(garage, nullptr);
  garage->UpdatePage();
  LobbyTile* styling = garage->customizationTile.get();
  ASSERT_NE(styling, nullptr);
  EXPECT_TRUE(garage->UpgradesTile()->IsCarBroken());
  EXPECT_TRUE(styling->IsCarBroken());
  styling->OnClick();
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<RepairChoiceScreen>() != nullptr; }))
      << "the styling of a broken car begins with its repair";
  EXPECT_EQ(Ui().GetScreen<CustomizationMainScreen>(), nullptr);
  Ui().GetScreen<RepairChoiceScreen>()->CloseScreen();
  S().Profile()->PlayerCars->CurrentCar()->SetEngineBlown(false);
  garage->UpdatePage();
  EXPECT_FALSE(styling->IsCarBroken());
  EXPECT_FALSE(garage->UpgradesTile()->IsCarBroken());
}

TEST_F(LobbyTilesTest, TheMarketAndStorageWaitForTheMarketsUnlockAndSaySoWhenPressed) {
  Ptr<::Profile> profile = S().Profile();
  std::set<int32_t> unlocked = Locks(profile->Thrift()->UnlockedContent()).UnlockedContent();
  unlocked.erase(static_cast<int32_t>(wire::UnlockableContent::MARKET));
  profile->Thrift()->SetUnlockedContent(Locks::ToBits(unlocked));
  LobbyScreen* lobby = OpenLobby(2);
  auto* garage = dynamic_cast<LobbyPageGarage*>(lobby->GetLobbyPage(LobbyPageType::Garage));
  ASSERT_NE(garage, nullptr);
  LobbyTile* market = garage->marketTile.get();
  LobbyTile* storage = garage->storageTile.get();
  ASSERT_TRUE(market && storage);
  EXPECT_TRUE(market->IsLocked());
  EXPECT_TRUE(storage->IsLocked());
  EXPECT_TRUE(storage->GameObject()->Find("Info/Lock")->ActiveSelf());
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  const std::string text = Localize("labelTooltipLockedOptions");
  auto ticked = [&] {
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == text) return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == text) return true;
    return false;
  };
  Click(storage->GameObject());
  Frames(5);
  EXPECT_TRUE(ticked());
  EXPECT_EQ(Ui().GetScreen<VMInventory>(), nullptr);
  unlocked.insert(static_cast<int32_t>(wire::UnlockableContent::MARKET));
  profile->Thrift()->SetUnlockedContent(Locks::ToBits(unlocked));
  garage->UpdatePage();
  EXPECT_FALSE(market->IsLocked());
  EXPECT_FALSE(storage->IsLocked());
  EXPECT_FALSE(storage->GameObject()->Find("Info/Lock")->ActiveSelf());
}

TEST_F(LobbyTilesTest, TheVipClubsTileStandsInTheSettingsPlaceOnlyWhileTheClubRuns) {
  auto* vip = dynamic_cast<OfflineVipManager*>(DependencyInjector::Resolve<VipManager>().get());
  ASSERT_NE(vip, nullptr);
  for (bool club : {true, false}) {
    SCOPED_TRACE(club);
    vip->InitVipConfing(club, false, true);
    LobbyScreen* lobby = OpenLobby(2);
    auto* garage = dynamic_cast<LobbyPageGarage*>(lobby->GetLobbyPage(LobbyPageType::Garage));
    ASSERT_NE(garage, nullptr);
    garage->UpdatePage();
    EXPECT_EQ(garage->vipTile->ActiveSelf(), club);
    EXPECT_EQ(garage->settingsTile->ActiveSelf(), !club);
    lobby->CloseScreen();
    Frames(3);
  }
}

// Keeps the onboarding steps that reach the analytics.
class FunnelSteps : public IAnalyticsLogger {
 public:
  std::vector<std::string> steps;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name == "OnboradingFunnel") steps.push_back(attributes.value("step_id", ""));
  }
};

TEST_F(LobbyTilesTest, TheUpgradesTileReportsItsPressTheLoadingAndTheLoadedUpgradeScreen) {
  // Offline mode sends no analytics; the online service is put back to hear the steps.
  DependencyInjector::ReplaceComponent<DataScienceAnalytics>(New<DataScienceAnalytics>());
  auto funnel = New<FunnelSteps>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(funnel);
  LobbyScreen* lobby = OpenLobby(2);
  auto* garage = dynamic_cast<LobbyPageGarage*>(lobby->GetLobbyPage(LobbyPageType::Garage));
  ASSERT_NE(garage, nullptr);
  ASSERT_NE(garage->UpgradesTile(), nullptr);
  garage->UpdatePage();   // the offline world has upgrades open
  funnel->steps.clear();  // the lobby's own step
  garage->UpgradesTile()->OnClick();
  EXPECT_EQ(funnel->steps,
            (std::vector<std::string>{"upgrade_nitro_upgrade_pressed", "upgrade_nitro_loading"}));
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<UpgradeCategoriesScreen>() != nullptr; }));
  Frames(3);
  EXPECT_EQ(funnel->steps,
            (std::vector<std::string>{"upgrade_nitro_upgrade_pressed", "upgrade_nitro_loading",
                                      "upgrade_nitro_loaded"}));
  DependencyInjector::Resolve<AnalyticsManager>()->RemoveLogger(funnel);
}

TEST_F(LobbyTilesTest, PageHelpersWriteDistancesAndTheDailyGiftTime) {
  EXPECT_EQ(LobbyPageHelper::GetDistance(wire::Distance::DISTANCE_1), "1");
  EXPECT_EQ(LobbyPageHelper::GetDistance(wire::Distance::DISTANCE_1_4), "<b>1</b>/4");
  // A length in feet is one number with its unit, never a fraction of its digits.
  EXPECT_EQ(LobbyPageHelper::GetDistance(wire::Distance::DISTANCE_85FT), "<b>85</b> ft");
  EXPECT_EQ(LobbyPageHelper::GetDistance(wire::Distance::DISTANCE_1000FT), "<b>1000</b> ft");
  EXPECT_EQ(LobbyPageHelper::GetDistanceWithUnit(wire::Distance::DISTANCE_1_4), "<b>1</b>/4 mile");
  EXPECT_EQ(LobbyPageHelper::GetDistanceWithUnit(wire::Distance::DISTANCE_1), "1 mile");
  EXPECT_EQ(LobbyPageHelper::GetDistanceWithUnit(wire::Distance::DISTANCE_60FT), "<b>60</b> ft");
  EXPECT_EQ(LobbyPageHelper::GetDistanceBackgroundPadding(15), glm::vec4(15, 10, 10, 10));
  int64_t midnight = 20000 * 86400;
  EXPECT_EQ(LobbyPageStore::DailyGiftTimeLabel(midnight), "1D 0H");
  EXPECT_EQ(LobbyPageStore::DailyGiftTimeLabel(midnight - (5 * 3600 + 3 * 60)), "5H 3M");
  EXPECT_EQ(LobbyPageStore::DailyGiftTimeLabel(midnight - 59), "0H 0M");
}

TEST_F(LobbyTilesTest, TheStageCounterClampsTheCareersStage) {
  auto counterObject = New<SceneObject>("Counter");
  auto label = counterObject->AddComponent<UiText>();
  auto counter = counterObject->AddComponent<LobbyCareerStageCounter>();
  counter->stageCounterLabel = label.get();
  Ptr<wire::Career> c = S().Profile()->Career;
  int32_t count = c->StagesCount();
  for (auto [stage, shown] : {std::pair{-1, 1}, {0, 1}, {count, count}, {count + 3, count}}) {
    c->SetCurrentStageNr(stage);
    counter->UpdateCounter();
    EXPECT_EQ(label->Text(), Format("Stage {0}/{1}", shown, count)) << stage;
  }
}

// --- the popup queue ---

Ptr<wire::ServerNotification> InfoPopup(int32_t repeat, Ptr<List<Ptr<wire::Variant>>> params) {
  auto n = New<wire::ServerNotification>();
  n->SetId(wire::Bytes({1, 23}));
  n->SetType(wire::ServerNotificationType::INFO_POPUP);
  n->SetRepeatCounter(repeat);
  n->SetParameters(std::move(params));
  return n;
}

Ptr<List<Ptr<wire::Variant>>> Strings(std::initializer_list<const char*> values) {
  auto list = New<List<Ptr<wire::Variant>>>();
  for (const char* v : values) {
    auto variant = New<wire::Variant>();
    variant->SetValue_string(v);
    list->Add(variant);
  }
  return list;
}

void UseNotifications(Settings& s, std::initializer_list<Ptr<wire::ServerNotification>> notes) {
  auto config = New<wire::NotificationConfig>();
  auto list = New<List<Ptr<wire::ServerNotification>>>();
  for (const auto& n : notes) list->Add(n);
  config->SetServerNotifications(list);
  s.Config()->GetThriftData()->SetNotification(config);
}

TEST_F(LobbyTilesTest, AServerPopupShowsAsOftenAsItsCounterSaysAndOnlyWithOneText) {
  EXPECT_EQ(LobbyManager::NotificationKey(wire::Bytes({1, 23})), "123");
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  int64_t id = S().Profile()->Id();
  UseNotifications(S(), {InfoPopup(5, Strings({"<a/>", "<b/>"}))});
  EXPECT_FALSE(manager->ShowServerInfoPopup({}));
  UseNotifications(S(), {InfoPopup(2, Strings({"<pages/>"}))});
  for (int run = 0; run < 3; ++run) {
    bool took = manager->ShowServerInfoPopup({});
    EXPECT_EQ(took, run < 2) << run;
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<ServerInfoPopupScreen>() == nullptr; }));
  }
  EXPECT_EQ(CrossSessionData::GetServerInfoPopupShowingCnt(id, "123"), 2);
}

TEST_F(LobbyTilesTest, AnInfoPopupButtonWhoseTargetIsLockedBecomesACloseButton) {
  auto unlock = [&](std::set<int32_t> content) {
    S().Profile()->Thrift()->SetUnlockedContent(Locks::ToBits(content));
  };
  struct Case {
    const char* type;
    const char* name;
    bool upgradeUnlocked;
    const char* typeAfter;
    const char* nameAfter;
    const char* label;  // the default label's key when no name is left
  } cases[] = {
      {"CAR_DEALER", "", false, "CLOSE", "", "closeBtn"},
      {"CAR_DEALER", "", true, "CAR_DEALER", "", "buttonLabelCarDealer"},
      {"STORAGE", "\"k\",\"Mine\"", true, "STORAGE", "\"k\",\"Mine\"", nullptr},
      {"STORAGE", "\"k\",\"Mine\"", false, "CLOSE", "", "closeBtn"},
      {"LOBBY_CAREER", "", false, "LOBBY_CAREER", "", "labelLobbyButtonEvents"},
      {"PREMIUM_STORE_GOLD", "", false, "PREMIUM_STORE_GOLD", "", "labelPremiumStoreGold"},
      {"NO_SUCH_TYPE", "", false, "NO_SUCH_TYPE", "", "closeBtn"},
  };
  for (const Case& c : cases) {
    unlock(c.upgradeUnlocked
               ? std::set<int32_t>{static_cast<int32_t>(wire::UnlockableContent::UPGRADE)}
               : std::set<int32_t>{});
    InfoPopupConfigurationPageButton b;
    b.ButtonType = c.type;
    b.ButtonName = c.name;
    b.Init();
    EXPECT_EQ(b.ButtonType, c.typeAfter) << c.type;
    EXPECT_EQ(b.ButtonName, c.nameAfter) << c.type;
    if (c.label) EXPECT_EQ(b.GetDefaultButtonName(), Localize(c.label)) << c.type;
  }
}

// A dealer button that names only class tiers opens the dealer on those tiers and nothing
// else: whatever the filter held before is gone.
TEST_F(LobbyTilesTest, AnInfoPopupDealerButtonFiltersByItsClassTiersAlone) {
  Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
  filter->SetBrandsFilter({3});
  filter->SetModelIdsFilter({7});
  InfoPopupConfigurationPageButton b;
  b.ButtonType = "CAR_DEALER";
  b.CarClassTierCodes = {"sB", "rA"};
  b.OnClick();
  std::vector<ClassTier> expected;
  for (wire::CarClassTierCode code : {wire::CarClassTierCode::sB, wire::CarClassTierCode::rA}) {
    const Ptr<wire::CarClassTier>* pair =
        wire::network_commonConstants::CAR_CLASS_TIER()->Find(code);
    ASSERT_TRUE(pair && *pair);
    expected.push_back({(*pair)->CarClass(), (*pair)->Tier()});
  }
  const CarFilterConditions& c = *filter->Conditions();
  EXPECT_EQ(c.ClassesAndTiersFilter, expected);
  EXPECT_TRUE(c.BrandIdsFilter.empty());
  EXPECT_TRUE(c.ModelIdsFilter.empty());
  EXPECT_TRUE(c.TuningAteliersFilter.empty());
}

TEST_F(LobbyTilesTest, AnInfoPopupLobbyButtonClosesThePopupAndShowsItsPage) {
  LobbyScreen* lobby = OpenLobby();
  for (auto [type, page] : {std::pair{"LOBBY_GARAGE", LobbyPageType::Garage},
                            std::pair{"LOBBY_PREMIUM", LobbyPageType::Store},
                            std::pair{"LOBBY_HOME", LobbyPageType::Home}}) {
    auto* popup = Ui().Open<ServerInfoPopupScreen>();
    ASSERT_TRUE(
        popup->Init(std::string("<InfoPopupConfiguration><Pages><Page><Button><ButtonType>") +
                    type + "</ButtonType></Button></Page></Pages></InfoPopupConfiguration>"));
    ASSERT_TRUE(Until([&] { return popup->Shown(); }));
    SceneObject* button = popup->GameObject()->Find("Pages/Content/Page-1/Button-Action");
    ASSERT_NE(button, nullptr);
    Click(button);
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<ServerInfoPopupScreen>() == nullptr; })) << type;
    ASSERT_TRUE(Until([&] { return lobby->CurrentLobbyPageType() == page; })) << type;
  }
}

// The subscriptions button closes the popup and lists the gold passes, one place for each.
TEST_F(LobbyTilesTest, AnInfoPopupSubscriptionsButtonListsTheGoldPasses) {
  OpenLobby();
  auto* popup = Ui().Open<ServerInfoPopupScreen>();
  ASSERT_TRUE(
      popup->Init("<InfoPopupConfiguration><Pages><Page><Button><ButtonType>PREMIUM_STORE_SUBSCR"
                  "</ButtonType></Button></Page></Pages></InfoPopupConfiguration>"));
  ASSERT_TRUE(Until([&] { return popup->Shown(); }));
  Click(popup->GameObject()->Find("Pages/Content/Page-1/Button-Action"));
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<ProductListPopupScreen>() != nullptr; }));
  EXPECT_EQ(Ui().GetScreen<ServerInfoPopupScreen>(), nullptr);
  auto* list = Ui().GetScreen<ProductListPopupScreen>();
  ASSERT_TRUE(list->SnapList);
  EXPECT_EQ(list->SnapList->ContentRoot()->GameObject()->Children().size(), 3u);
}

TEST_F(LobbyTilesTest, ASeasonWithoutPrizeIsToldOnceByTheAlertAndTheChainGoesOn) {
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  auto result = New<wire::SeasonStats>();
  result->SetSeasonNumber(4);
  result->SetRank(120);
  S().Profile()->SeasonReward = result;
  int next = 0;
  manager->ShowSeasonRewardPopups({{Keep{manager.get()}, [&] { ++next; }}});
  ASSERT_TRUE(Until([&] { return Ui().GetAlert()->Shown(); }));
  EXPECT_EQ(S().Profile()->SeasonReward, nullptr);
  EXPECT_EQ(next, 0);
  Ui().GetAlert()->Positive();
  ASSERT_TRUE(Until([&] { return next == 1; }));
  manager->ShowSeasonRewardPopups({{Keep{manager.get()}, [&] { ++next; }}});
  EXPECT_EQ(next, 2);
}

// A season or stage told by the alert waits while a reward popup is on top (the shop's rewards
// after a purchase): the alert would stand over the popup. It is told on a later visit.
TEST_F(LobbyTilesTest, ASeasonWithoutPrizeWaitsWhileARewardPopupIsOnTop) {
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  auto* popup = Ui().Open<MultiRewardPopupScreen>();
  ASSERT_NE(popup, nullptr);
  popup->Init("Rewards", "", New<List<Ptr<RewardPrize>>>(), true);
  ASSERT_TRUE(Until([&] { return popup->Shown(); }));
  auto season = New<wire::SeasonStats>();
  season->SetSeasonNumber(4);
  season->SetRank(120);
  auto stage = New<wire::SeasonStageStats>();
  stage->SetRank(7);
  S().Profile()->SeasonReward = season;
  S().Profile()->SeasonDragStageReward = stage;
  int next = 0;
  manager->ShowSeasonRewardPopups({{Keep{manager.get()}, [&] { ++next; }}});
  ASSERT_TRUE(Until([&] { return next == 1; }));
  EXPECT_FALSE(Ui().GetAlert()->Shown()) << "the alert stands over the reward popup";
  EXPECT_EQ(S().Profile()->SeasonReward, season);
  EXPECT_EQ(S().Profile()->SeasonDragStageReward, stage);
}

TEST_F(LobbyTilesTest, TheNewCarsTopPrizeIsShownOnceWithThePlaceItWasWonAt) {
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  auto stats = New<wire::CarIntroStats>();
  stats->SetEventId(77);
  stats->SetRank(3);
  auto places = New<List<Ptr<wire::PlacePrize>>>();
  for (int32_t place : {1, 5, 10}) {
    auto p = New<wire::PlacePrize>();
    p->SetPlace(place);
    places->Add(p);
  }
  stats->SetPlacePrizes(places);
  auto prize = New<wire::Prize>();
  auto cards = New<List<Ptr<wire::WildCard>>>();
  for (int i = 0; i < 2; ++i) cards->Add(New<wire::WildCard>());
  prize->SetWildCards(cards);
  stats->SetSpecialPrize(prize);
  S().Profile()->CarIntroStats = stats;
  int next = 0;
  ASSERT_TRUE(manager->ShowCarIntroTopPrize({{Keep{manager.get()}, [&] { ++next; }}}));
  EXPECT_EQ(S().Profile()->CrossSessionData->CarIntroFinalStatsTopShownId(), 77);
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<SuperBoxController>() != nullptr; }));
  const std::string told = Format(Localize("labelCarIntroYouAreTop"), 5);
  auto shows = [&] {
    for (UiText* t :
         Ui().GetScreen<SuperBoxController>()->GameObject()->GetComponentsInChildren<UiText>())
      if (t->Text() == told) return true;
    return false;
  };
  EXPECT_TRUE(Until(shows)) << "the first place prize at or below the rank";
  EXPECT_FALSE(manager->ShowCarIntroTopPrize({})) << "once per event";
  // A coupon prize is told with its own message; a prize of neither kind is not shown.
  stats->SetEventId(78);
  prize->SetWildCards(nullptr);
  auto coupon = New<wire::PrizeCoupon>();
  coupon->SetAmount(0);
  prize->SetCoupons(New<List<Ptr<wire::PrizeCoupon>>>(std::vector<Ptr<wire::PrizeCoupon>>{coupon}));
  EXPECT_FALSE(manager->ShowCarIntroTopPrize({}));
  coupon->SetAmount(3);
  EXPECT_TRUE(manager->ShowCarIntroTopPrize({}));
  EXPECT_EQ(S().Profile()->CrossSessionData->CarIntroFinalStatsTopShownId(), 78);
}

// Statistics without the server's places: the fourth is told his band, never that he won.
TEST_F(LobbyTilesTest, TheNewCarsTopPrizeWithoutPlacesTellsTheBandNotAWin) {
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  auto prize = New<wire::Prize>();
  prize->SetWildCards(
      New<List<Ptr<wire::WildCard>>>(std::vector<Ptr<wire::WildCard>>{New<wire::WildCard>()}));
  struct Case {
    int32_t rank;
    std::string told;
  };
  const Case cases[] = {{4, Format(Localize("labelCarIntroYouAreTop"), 5)},
                        {1, Localize("labelCarIntroYouAreWin")},
                        {300, Localize("labelCarIntroYourPrize")}};
  int32_t id = 90;
  for (const Case& c : cases) {
    auto stats = New<wire::CarIntroStats>();
    stats->SetEventId(++id);
    stats->SetRank(c.rank);
    stats->SetSpecialPrize(prize);
    S().Profile()->CarIntroStats = stats;
    ASSERT_TRUE(manager->ShowCarIntroTopPrize({})) << c.rank;
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<SuperBoxController>() != nullptr; }));
    auto shows = [&] {
      for (UiText* t :
           Ui().GetScreen<SuperBoxController>()->GameObject()->GetComponentsInChildren<UiText>())
        if (t->Text() == c.told) return true;
      return false;
    };
    EXPECT_TRUE(Until(shows)) << "rank " << c.rank << ": " << c.told;
    Ui().GetScreen<SuperBoxController>()->CloseScreen();
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<SuperBoxController>() == nullptr; }));
  }
}

TEST_F(LobbyTilesTest, TheJoinTeamOfferCountsEveryNthRaceOnce) {
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  Ptr<::Profile> profile = S().Profile();
  ASSERT_FALSE(profile->HasTeam());
  std::set<int32_t> unlocked = Locks(profile->Thrift()->UnlockedContent()).UnlockedContent();
  unlocked.insert(static_cast<int32_t>(wire::UnlockableContent::TEAM));
  profile->Thrift()->SetUnlockedContent(Locks::ToBits(unlocked));
  auto& config = *S().Config()->GetThriftData();
  if (!config.Promotion()) config.SetPromotion(New<wire::PromotionConfig>());
  auto ratios = New<Map<int64_t, Ptr<wire::WinRatio>>>();
  for (int64_t car : {1, 2}) {
    auto r = New<wire::WinRatio>();
    r->SetTotalRaces(car == 1 ? 4 : 6);
    ratios->Set(car, r);
  }
  profile->SetCarWinRatio(ratios);
  struct Case {
    int32_t every;
    int32_t stored;
  };
  // 10 races in all: a spacing of -3 is every third race, as 3 is.
  for (Case c : {Case{3, 0}, Case{0, 0}, Case{5, 10}, Case{-1, 10}, Case{-3, 0}, Case{-5, 10}}) {
    SCOPED_TRACE(c.every);
    profile->CrossSessionData->SetJoinTeamPopupRacesCount(0);
    config.Promotion()->SetJoinTeamPopupPerRaceCount(c.every);
    const bool taken = manager->ShowJoinTeamPopup();
    EXPECT_EQ(profile->CrossSessionData->JoinTeamPopupRacesCount(), c.stored);
    // The offer takes charge of the queue when it opens the popup; an open popup is not
    // opened twice.
    EXPECT_EQ(taken, c.every == 5);
  }
}

// A hub laid out in its template: its event tiles come up with it, its stage line reads the
// career, and its two ways lead to the seasons and the career event pages.
TEST_F(LobbyTilesTest, ARaceHubLaidOutInItsTemplateLeadsToTheEventPages) {
  LobbyScreen* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  Ptr<SceneObject> made =
      Resources::LoadTemplate("lobby/page_race")->Instantiate(lobby->GameObject());
  auto* page = made->GetComponent<LobbyPageRace>();
  ASSERT_NE(page, nullptr);
  page->InitPage();
  Frames(2);
  EXPECT_EQ(page->EventTiles().size(), 2u);
  UiText* stage = page->careerStageCounter->stageCounterLabel.get();
  EXPECT_EQ(stage->Text().rfind(Localize("labelTEstage") + " 1/", 0), 0u) << stage->Text();
  struct Way {
    Ref<LobbyTile> tile;
    LobbyPageType page;
  } ways[] = {{page->onlineTile, LobbyPageType::Seasons},
              {page->eventsTile, LobbyPageType::Career}};
  for (const Way& way : ways) {
    lobby->GoToPageByType(LobbyPageType::Home);
    ASSERT_TRUE(Until([&] { return lobby->CurrentLobbyPageType() == LobbyPageType::Home; }));
    way.tile->OnClick();
    EXPECT_TRUE(Until([&] { return lobby->CurrentLobbyPageType() == way.page; }))
        << EnumName(way.page);
  }
  Destroy(made.get());
}

TEST_F(LobbyTilesTest, AChainWithNothingToShowRunsToItsEnd) {
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  UseNotifications(S(), {});
  int before = manager->ChainsEnded();
  manager->ShowPopups(nullptr);
  EXPECT_TRUE(Until([&] { return manager->ChainsEnded() == before + 1; }));
}

// The chain begins with the lobby's offers: a due offer's visit is counted, the offer is shown,
// and once the player closes it the chain goes on to its end.
TEST_F(LobbyTilesTest, TheChainCountsTheLobbysDueOffersAndGoesOn) {
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  UseNotifications(S(), {});
  auto goods = New<wire::PurchaseGoods>();
  auto good = New<wire::PurchaseGood>();
  good->SetId("pack");
  goods->SetGoods(New<List<Ptr<wire::PurchaseGood>>>());
  goods->Goods()->Add(good);
  auto popup = New<wire::GoodPopup>();
  popup->SetGoodId("pack");
  popup->SetConditions(New<wire::GoodPopupConditions>());
  popup->Conditions()->SetActive(true);
  popup->Conditions()->SetShowTimesTotal(2);
  auto place = New<wire::GoodPopPlaceConfig>();
  place->SetPopups(New<List<Ptr<wire::GoodPopup>>>());
  place->Popups()->Add(popup);
  goods->SetPopPlaces(New<wire::GoodPopPlacesConfig>());
  goods->PopPlaces()->SetPlaces(
      New<Map<wire::GoodPopupPlacement, Ptr<wire::GoodPopPlaceConfig>>>());
  goods->PopPlaces()->Places()->Set(wire::GoodPopupPlacement::LOBBY, place);
  DependencyInjector::Resolve<ShopScrollManager>()->UpdateGoods(goods);
  const int before = manager->ChainsEnded();
  manager->ShowPopups(nullptr);
  BundleOfferScreen* offer = nullptr;
  ASSERT_TRUE(Until([&] {
    offer = Ui().GetScreen<BundleOfferScreen>();
    return offer && offer->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(manager->ChainsEnded(), before) << "the chain waits for the offer";
  offer->Close();
  EXPECT_TRUE(Until([&] { return manager->ChainsEnded() == before + 1; }));
  auto totals =
      ProfileValues::GetIntMap(*S().Profile(), ShopScrollManager::PopupGoodPlacementViewTotalKey);
  EXPECT_EQ(totals["LOBBY-pack"], 1);
}

TEST_F(LobbyTilesTest, TeamTournamentResultsEndTheChainOnceAndClearTheirFlag) {
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  UseNotifications(S(), {});
  ASSERT_TRUE(S().Profile()->Session);
  S().Profile()->Session->TeamEventStateChangedOnLastSync = true;
  const int before = manager->ChainsEnded();
  manager->ShowPopups(nullptr);
  EXPECT_TRUE(Until([&] { return manager->ChainsEnded() > before; }));
  Frames(10);
  EXPECT_EQ(manager->ChainsEnded(), before + 1);
  EXPECT_FALSE(S().Profile()->Session->TeamEventStateChangedOnLastSync);
}

TEST_F(LobbyTilesTest, ThreeLeaguesPrizesShowAsThreePopupsInARowAndThenTheChainEnds) {
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  UseNotifications(S(), {});
  auto answer = LeaguePrizesSync({{100}, {200}, {300}});
  const int before = manager->ChainsEnded();
  manager->ShowPopups(answer);
  for (int funds : {100, 200, 300}) {
    SCOPED_TRACE(funds);
    MultiRewardPopupScreen* popup = nullptr;
    ASSERT_TRUE(Until([&] {
      popup = Ui().GetScreen<MultiRewardPopupScreen>();
      return popup && popup->Shown() && Ui().IsInputEnabled();
    }));
    EXPECT_EQ(popup->headerText->text, Localize("labelSeriesFinalRewardHeader", ""));
    ASSERT_EQ(popup->RewardsList()->Count(), 1);
    auto* shown =
        dynamic_cast<PrizeViewWrappers::PrizeFunds*>((*popup->RewardsList())[0]->PrizeItem.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Amount, funds);
    EXPECT_EQ(manager->ChainsEnded(), before);
    popup->ClaimRewards();
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<MultiRewardPopupScreen>() != popup; }));
  }
  EXPECT_TRUE(Until([&] { return manager->ChainsEnded() == before + 1; }));
}

// The sync that brings league prizes has paid them into the profile already: the top bar's wallet
// shows each league's prize only once its popup is claimed (by mouse, by keys, by back), counting
// it in, and a profile update meanwhile leaves it as it stands.
TEST_F(LobbyTilesTest, TheWalletCountsEachLeaguesPrizeInOnlyWhenItsPopupIsClaimed) {
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  UseNotifications(S(), {});
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->fundsLabel && bar->premiumFundsLabel);
  auto shown = [&](UiText* label) -> int64_t {
    std::string digits;
    for (char c : label->Text())
      if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
  };
  const std::vector<LeaguePrize> leagues{{100, 0}, {200, 5}, {300, 0}};
  auto answer = LeaguePrizesSync(leagues);
  // 1,000 cash and 50 gold before the sync, which paid 600 and 5.
  S().Profile()->SetFunds(1600);
  S().Profile()->SetPremiumFunds(55);
  bar->UpdateProfileInfo(S().Profile());
  const int before = manager->ChainsEnded();
  manager->ShowPopups(answer);
  int64_t cash = 1000, gold = 50;
  for (size_t i = 0; i < leagues.size(); ++i) {
    SCOPED_TRACE(i);
    MultiRewardPopupScreen* popup = nullptr;
    ASSERT_TRUE(Until([&] {
      popup = Ui().GetScreen<MultiRewardPopupScreen>();
      return popup && popup->Shown() && !popup->Claimed() && Ui().IsInputEnabled();
    }));
    // The earlier claim's count may still be on its way.
    ASSERT_TRUE(Until([&] {
      EXPECT_LE(shown(bar->fundsLabel.get()), cash);
      return shown(bar->fundsLabel.get()) == cash && shown(bar->premiumFundsLabel.get()) == gold;
    }));
    Frames(5);
    bar->UpdateProfileInfo(S().Profile());
    EXPECT_EQ(shown(bar->fundsLabel.get()), cash) << "before the claim";
    EXPECT_EQ(shown(bar->premiumFundsLabel.get()), gold) << "before the claim";
    if (i == 0) {
      Click(popup->_claimRewardsButton.get());
    } else if (i == 1) {
      // The first claim was clicked: the first Return only shows the ring, the next presses.
      Ui().InputModule()->SetSelected(popup->_claimRewardsButton.get());
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
      EXPECT_FALSE(popup->Claimed()) << "the first Return after the mouse claimed";
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    } else {
      Escape();
    }
    ASSERT_TRUE(popup->Claimed());
    cash += leagues[i].funds;
    gold += leagues[i].gold;
    // It counts up, never past this league's prize (this fixture has no lobby under the
    // popups, so the bar goes once the last one has closed).
    EXPECT_TRUE(Until([&] {
      EXPECT_LE(shown(bar->fundsLabel.get()), cash);
      return (shown(bar->fundsLabel.get()) == cash &&
              shown(bar->premiumFundsLabel.get()) == gold) ||
             !bar->GameObject()->ActiveInHierarchy();
    }));
  }
  EXPECT_TRUE(Until([&] { return manager->ChainsEnded() == before + 1; }));
  EXPECT_FALSE(bar->WalletHeld());
  bar->UpdateProfileInfo(S().Profile());
  EXPECT_EQ(shown(bar->fundsLabel.get()), 1600);
  EXPECT_EQ(shown(bar->premiumFundsLabel.get()), 55);
}

// A wallet held back for a sync's league prizes shows the profile's again when the popup chain
// ends without their popups, or when a later sync brings none.
TEST_F(LobbyTilesTest, AWalletHeldForLeaguePrizesIsLetGoWithoutTheirPopups) {
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  UseNotifications(S(), {});
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->fundsLabel);
  auto withPrize = LeaguePrizesSync({{600}});
  S().Profile()->SetFunds(1600);
  // The chain ends without their popups; it never starts, as a screen still comes up over the
  // lobby (a tutorial's lobby likewise shows none); a later sync brings none.
  enum Way { kChainEnds, kChainSkipped, kLaterSync };
  for (Way way : {kChainEnds, kChainSkipped, kLaterSync}) {
    SCOPED_TRACE(way);
    manager->HoldLeaguePrizes(withPrize);
    ASSERT_TRUE(bar->WalletHeld());
    EXPECT_NE(bar->fundsLabel->Text().find("1,000"), std::string::npos) << bar->fundsLabel->Text();
    if (way == kChainEnds) {
      const int before = manager->ChainsEnded();
      manager->ShowPopups(New<wire::LobbySyncResponse>());
      ASSERT_TRUE(Until([&] { return manager->ChainsEnded() > before; }));
    } else if (way == kChainSkipped) {
      auto* over = Ui().Open<InformingScreen>();
      ASSERT_TRUE(over);
      ASSERT_TRUE(Until([&] { return over->Animating(); }));
      manager->ShowPopups(withPrize);
      EXPECT_FALSE(bar->WalletHeld()) << "no popup will count the prize in";
      over->CloseScreen();
      ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<InformingScreen>(); }));
    } else {
      manager->HoldLeaguePrizes(New<wire::LobbySyncResponse>());
    }
    EXPECT_FALSE(bar->WalletHeld());
    EXPECT_NE(bar->fundsLabel->Text().find("1,600"), std::string::npos) << bar->fundsLabel->Text();
  }
}

}  // namespace

namespace {

// A shop whose "Free" tab lists goods that come back at these times.
void UseFreeTab(std::initializer_list<int32_t> nextAvailable, const std::string& tabName) {
  auto goods = New<wire::PurchaseGoods>();
  auto list = New<List<Ptr<wire::PurchaseGood>>>();
  auto tiles = New<List<Ptr<wire::GoodShopTile>>>();
  int i = 0;
  for (int32_t next : nextAvailable) {
    auto good = New<wire::PurchaseGood>();
    good->SetId("free-" + std::to_string(i++));
    good->SetNextAvailableTime(next);
    list->Add(good);
    auto tile = New<wire::GoodShopTile>();
    tile->SetGoodId(good->Id());
    tiles->Add(tile);
  }
  auto tab = New<wire::GoodShopTabConfig>();
  tab->SetName(tabName);
  tab->SetTiles(tiles);
  auto tabs = New<List<Ptr<wire::GoodShopTabConfig>>>();
  tabs->Add(tab);
  auto shop = New<wire::GoodShopTabsConfig>();
  shop->SetTabs(tabs);
  goods->SetGoods(list);
  goods->SetShop(shop);
  DependencyInjector::Resolve<ShopScrollManager>()->PurchaseGoods = goods;
}

TEST_F(LobbyTilesTest, OnlyTheFreeTabsGoodsThatAreBackCount) {
  auto now = static_cast<int32_t>(S().CurrentServerTimestamp());
  UseFreeTab({now - 10, now + 600, now}, "FREE");
  EXPECT_EQ(LobbyPageHelper::CountToWatchOffers(&S()), 2);
  UseFreeTab({now - 10}, "gold");
  EXPECT_EQ(LobbyPageHelper::CountToWatchOffers(&S()), 0);
  DependencyInjector::Resolve<ShopScrollManager>()->PurchaseGoods = nullptr;
  EXPECT_EQ(LobbyPageHelper::CountToWatchOffers(&S()), 0);
}

// The hub's free gifts tile counts the free goods that are back; with none back it counts down
// to the first that comes back.
TEST_F(LobbyTilesTest, TheFreeGiftsTileCountsDownToTheFirstFreeGoodThatComesBack) {
  LobbyScreen* lobby = OpenLobby();
  auto* home = dynamic_cast<LobbyPageHome*>(lobby->GetLobbyPage(LobbyPageType::Home));
  ASSERT_NE(home, nullptr);
  LobbyFreeRewardTile* free = home->freeRewardTile.get();
  ASSERT_NE(free, nullptr);
  const auto now = static_cast<int32_t>(S().CurrentServerTimestamp());
  UseFreeTab({now + 600, now + 300}, "free");
  free->Init();
  Frames(2);
  ASSERT_NE(free->timerRoot, nullptr) << "the tile's template gives it a countdown";
  EXPECT_TRUE(free->timerRoot->ActiveInHierarchy());
  EXPECT_FALSE(free->offersAvailableRoot->ActiveInHierarchy());
  Timer* timer = free->timerRoot->GetComponentInChildren<Timer>();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->Ticking());
  UseFreeTab({now - 10, now + 300}, "free");
  free->Init();
  Frames(2);
  EXPECT_FALSE(free->timerRoot->ActiveInHierarchy());
  EXPECT_TRUE(free->offersAvailableRoot->ActiveInHierarchy());
  EXPECT_EQ(free->offersAvailableText->Text(), "1");
}

// A free good taken once a day waits out its cooldown: the lobby does not count it as free
// while the shop shows it locked, and the hub's free reward tile counts down to its return.
TEST_F(LobbyTilesTest, AFreeGoodOnItsCooldownIsNotCountedUntilItComesBack) {
  auto now = static_cast<int32_t>(S().CurrentServerTimestamp());
  UseFreeTab({0, now - 10}, "free");
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  Ptr<wire::PurchaseGood> daily = shop->TryFindGood("free-0");
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(LobbyPageHelper::CountToWatchOffers(&S()), 2);
  daily->SetCooldownExpirationTimestamp(now + 86400);
  EXPECT_EQ(LobbyPageHelper::CountToWatchOffers(&S()), 1);
  Ptr<wire::PurchaseGood> video = shop->TryFindGood("free-1");
  video->SetNextAvailableTime(now + 600);
  EXPECT_EQ(LobbyPageHelper::CountToWatchOffers(&S()), 0);
  LobbyScreen* lobby = OpenLobby();
  auto* home = dynamic_cast<LobbyPageHome*>(lobby->GetLobbyPage(LobbyPageType::Home));
  ASSERT_NE(home, nullptr);
  LobbyFreeRewardTile* free = home->freeRewardTile.get();
  ASSERT_NE(free, nullptr);
  free->Init();
  Frames(2);
  EXPECT_FALSE(free->offersAvailableRoot->ActiveInHierarchy());
  ASSERT_TRUE(free->timerRoot->ActiveInHierarchy());
  // The video comes back first; once it is watched again, the daily good's cooldown is next.
  Timer* timer = free->timerRoot->GetComponentInChildren<Timer>(true);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->EndTime(), now + 600);
  video->SetNextAvailableTime(now + 2 * 86400);
  free->Init();
  EXPECT_EQ(timer->EndTime(), now + 86400);
  daily->SetCooldownExpirationTimestamp(now - 1);
  EXPECT_EQ(LobbyPageHelper::CountToWatchOffers(&S()), 1);
}

// The free good taken in the shop opened from the hub: back on the hub, the STORE badge no
// longer counts the store's FREE GIFTS mark, as the store page then shows it.
TEST_F(LobbyTilesTest, BackFromTakingTheFreeGoodTheStoreBadgeNoLongerCountsIt) {
  auto now = static_cast<int32_t>(S().CurrentServerTimestamp());
  UseFreeTab({0}, "free");
  LobbyScreen* lobby = OpenLobby();
  auto* store = dynamic_cast<LobbyPageStore*>(lobby->GetLobbyPage(LobbyPageType::Store));
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->freeGiftTile->IsNew());
  SceneObject* badge = store->pageButtonNewMarkGO.get();
  const auto shown = [&]() -> std::string {
    return badge->ActiveInHierarchy() ? store->pageButtonNewMarkLabel->Text() : "(hidden)";
  };
  const std::string before = shown();
  ASSERT_NE(before, "(hidden)");
  lobby->OpenPremiumShop();
  ASSERT_NE(WaitShown<ShopScrollMainScreen>(), nullptr);
  // Taken: it waits out its day.
  DependencyInjector::Resolve<ShopScrollManager>()
      ->TryFindGood("free-0")
      ->SetCooldownExpirationTimestamp(now + 86400);
  Escape();
  ASSERT_TRUE(Until(
      [&] { return Ui().ActiveScreen() == lobby && lobby->Shown() && Ui().IsInputEnabled(); }));
  Frames(10);
  EXPECT_FALSE(store->freeGiftTile->IsNew());
  EXPECT_EQ(shown(), before == "1" ? "(hidden)" : std::to_string(std::stoi(before) - 1));
}

// A platform that shows no videos.
class NoVideoOffers : public VideoOffersManager {
 public:
  bool IsSupported() override { return false; }
};

TEST_F(LobbyTilesTest, TheHubsFooterKeepsTipPlayersOnlineGiftAndEventButtonsApart) {
  S().UsersOnline = 42000;
  LobbyScreen* lobby = OpenLobby();
  SceneObject* hub = lobby->GameObject()->Find("Pages/Page-Home/Hub");
  ASSERT_NE(hub, nullptr);
  UiText* online = hub->Find("Footer/Online/Label")->GetComponent<UiText>();
  ASSERT_TRUE(online->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(online->Text(), Format("{0:n0} {1}", 42000, Localize("labelPlayersOnline")));
  const char* parts[] = {"Footer/Tip/Label", "Footer/Online/Icon", "Footer/Online/Label",
                         "Button-FreeGift", "NavigationButtons/Button-4"};
  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(2340, 1080),
                            glm::ivec2(1024, 768)}) {
    Ui().Canvas()->SetScreen(screen);
    Frames(2);
    Ui().Canvas()->Rebuild();
    // The text as laid out, not only its box: a label that overflows its box counts too.
    auto extent = [&](const char* path) {
      SceneObject* o = hub->Find(path);
      ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
      if (UiText* t = o->GetComponent<UiText>()) {
        glm::vec2 size = t->Measure(r.Width());
        r.x1 = std::max(r.x1, r.x0 + size.x);
      }
      return r;
    };
    if (screen.x == 1920) Save("hub_players_online");
    for (size_t i = 0; i < std::size(parts); ++i) {
      for (size_t j = i + 1; j < std::size(parts); ++j) {
        EXPECT_TRUE(extent(parts[i]).Intersect(extent(parts[j])).Empty())
            << parts[i] << " and " << parts[j] << " overlap at " << screen.x << "x" << screen.y;
      }
    }
  }
}

TEST_F(LobbyTilesTest, TheFreeGiftButtonOpensItsScreenAndIsHiddenWithoutVideos) {
  LobbyScreen* lobby = OpenLobby();
  SceneObject* button = lobby->GameObject()->Find("Pages/Page-Home/Hub/Button-FreeGift");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->ActiveInHierarchy());
  // No video is loaded in offline mode, so the button stands still.
  EXPECT_FALSE(button->GetComponent<LobbyFreeGift>()->Animating());
  EXPECT_FALSE(button->GetComponent<TkTweenScale>()->Enabled());
  Click(button);
  ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() != lobby && Ui().ActiveScreen()->Shown(); }));
  EXPECT_NE(dynamic_cast<FreeGiftScreen*>(Ui().ActiveScreen()), nullptr);
  Ui().ActiveScreen()->CloseScreen();
  ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() == lobby && lobby->Shown(); }));
  lobby->CloseScreen();
  ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() == nullptr; }));

  DependencyInjector::ReplaceComponent<VideoOffersManager>(New<NoVideoOffers>());
  lobby = OpenLobby();
  button = lobby->GameObject()->Find("Pages/Page-Home/Hub/Button-FreeGift");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->ActiveInHierarchy());
}

TEST_F(LobbyTilesTest, TheStoresFreeGiftTileCountsTheFreeGoodsBack) {
  auto now = static_cast<int32_t>(S().CurrentServerTimestamp());
  UseFreeTab({now - 10, now + 600, now}, "free");
  LobbyScreen* lobby = OpenLobby(LobbyScreen::StorePageIndex);
  auto* store = dynamic_cast<LobbyPageStore*>(lobby->GetLobbyPage(LobbyPageType::Store));
  ASSERT_NE(store, nullptr);
  LobbyTile* gift = store->freeGiftTile.get();
  ASSERT_NE(gift, nullptr);
  EXPECT_TRUE(gift->IsNew());  // the mark is shown
  EXPECT_EQ(gift->MarkText(), "2 " + Localize("lblFreeReward"));
  UseFreeTab({now + 600}, "free");
  store->UpdatePage();
  EXPECT_FALSE(gift->IsNew());
}

// The STORE button's badge counts the store page's marked tiles from the lobby's start, on the
// hub, before the store page was ever shown (the free gifts' and the ad quest's marks among
// them), and still does once the page is shown.
TEST_F(LobbyTilesTest, TheStoreBadgeCountsTheStoresMarkedTilesBeforeThePageIsShown) {
  auto now = static_cast<int32_t>(S().CurrentServerTimestamp());
  UseFreeTab({now - 10, now + 600, now}, "free");
  LobbyScreen* lobby = OpenLobby();
  auto* store = dynamic_cast<LobbyPageStore*>(lobby->GetLobbyPage(LobbyPageType::Store));
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->freeGiftTile && store->freeGiftTile->IsNew()) << "the free goods are back";
  SceneObject* badge = store->pageButtonNewMarkGO.get();
  ASSERT_NE(badge, nullptr);
  const auto marked = [&] {
    int n = 0;
    for (const Ref<LobbyTile>& tile : store->Tiles()) n += tile && tile->IsNew();
    return n;
  };
  const auto shown = [&]() -> std::string {
    return badge->ActiveInHierarchy() ? store->pageButtonNewMarkLabel->Text() : "(hidden)";
  };
  EXPECT_EQ(shown(), std::to_string(marked())) << "on the hub";
  lobby->GoToPageByType(LobbyPageType::Store);
  Frames(30);
  EXPECT_EQ(shown(), std::to_string(marked())) << "on the store page";
}

// The store's Free gifts tile shows its gift clear of the button below it (free gold, the ready
// gift or the way to the shop) and of its title, on the screens the game runs on.
TEST_F(LobbyTilesTest, TheStoresFreeGiftsButtonLeavesTheGiftClear) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Store);
  Frames(30);
  auto* store = dynamic_cast<LobbyPageStore*>(lobby->GetLobbyPage(LobbyPageType::Store));
  ASSERT_NE(store, nullptr);
  SceneObject* tile = store->freeGiftTile->GameObject();
  ASSERT_TRUE(tile->ActiveInHierarchy());
  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(1024, 768)}) {
    Ui().Canvas()->SetScreen(screen);
    Frames(2);
    Ui().Canvas()->Rebuild();
    if (screen.x == 1280) Save("store_free_gifts");
    ui::Rect gift = tile->Find("Icon")->GetComponent<UiRect>()->WorldRect();
    int shown = 0;
    for (const char* name : {"ButtonGift", "ButtonMore", "ButtonFreeGold"}) {
      SceneObject* button = tile->Find(std::string("Element-ProductTile-FreeStuff/") + name);
      ASSERT_NE(button, nullptr) << name;
      if (!button->ActiveInHierarchy()) continue;
      ++shown;
      EXPECT_TRUE(button->GetComponent<UiRect>()->WorldRect().Intersect(gift).Empty())
          << name << " covers the gift at " << screen.x << "x" << screen.y;
    }
    EXPECT_EQ(shown, 1);
  }
}

TEST_F(LobbyTilesTest, TheManagersBarShowsRacesLeftAgainstTheMostSeen) {
  auto o = New<SceneObject>("Manager");
  auto bar = New<SceneObject>("Bar");
  bar->SetParent(o.get());
  auto picture = bar->AddComponent<UiPicture>();
  auto manager = o->AddComponent<LobbyCrewManager>();
  manager->ProgressImage = picture.get();
  manager->ProgressGO = bar.get();
  Ptr<CrossSessionData> cross = S().Profile()->CrossSessionData;
  cross->SetManagerRacesMaximum(5);
  S().Profile()->Thrift()->SetManagerRacesCount(3);
  manager->RefreshMember();
  EXPECT_FLOAT_EQ(picture->Amount(), 0.6f);
  S().Profile()->Thrift()->SetManagerRacesCount(8);
  manager->RefreshMember();
  EXPECT_FLOAT_EQ(picture->Amount(), 1.0f);
  EXPECT_EQ(cross->ManagerRacesMaximum(), 8);
  S().Profile()->Thrift()->SetManagerRacesCount(0);
  manager->RefreshMember();
  EXPECT_FALSE(bar->ActiveSelf());
}

}  // namespace

namespace {

TEST_F(LobbyTilesTest, TheTopPanelsChatButtonIsForATeamsMembersOnly) {
  auto chatButton = [&] {
    TopPanel* top = Ui().GetTopPanel();
    return top && top->customButton ? top->customButton->GameObject() : nullptr;
  };
  struct Case {
    int64_t team;
    std::optional<wire::TeamPosition> position;
    bool shown;
  } cases[] = {{0, std::nullopt, false},
               {7, wire::TeamPosition::CANDIDATE, false},
               {7, wire::TeamPosition::MEMBER, true}};
  for (const Case& c : cases) {
    auto thrift = S().Profile()->Thrift();
    thrift->SetTeamId(c.team);
    if (c.position) thrift->SetTeamPosition(*c.position);
    LobbyScreen* lobby = OpenLobby();
    ASSERT_NE(chatButton(), nullptr);
    EXPECT_EQ(lobby->HasTopPanelCustomButton(), c.shown) << c.team;
    EXPECT_EQ(chatButton()->ActiveInHierarchy(), c.shown) << c.team;
    lobby->CloseScreen();
    ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() == nullptr; }));
  }
}

TEST_F(LobbyTilesTest, LeaderboardTilesShowTheTextOfANameThatIsATextKey) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Career);
  EventTile* weekly =
      lobby->GetEventTile(LobbyPageType::Career, wire::EventType::SHORT_TERM_LEADERBOARD);
  ASSERT_NE(weekly, nullptr);
  ASSERT_TRUE(Until([&] { return !weekly->EventsReloading(); }));
  // The offline world names the event by its type, a key of the game's texts.
  EXPECT_EQ(weekly->Tile()->TileName(), Localize("SHORT_TERM_LEADERBOARD"));
  EXPECT_NE(weekly->Tile()->TileName(), "SHORT_TERM_LEADERBOARD");
}

TEST_F(LobbyTilesTest, TheSeasonStripShowsTheSeasonAndAtMostFiveOfItsTop) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Seasons);
  auto* seasons = dynamic_cast<LobbyPageSeasons*>(lobby->GetLobbyPage(LobbyPageType::Seasons));
  ASSERT_NE(seasons, nullptr);
  LobbySeasonLeaderboardTile* board = seasons->seasonLeaderboardTile.get();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Until([&] { return board->Shown() != nullptr; }));
  EXPECT_FALSE(board->IsLocked());
  EXPECT_FALSE(board->IsLoading());
  const auto& entries = board->Shown()->Leaderboard()->Leaderboard();
  int shown =
      std::min(entries ? entries->Count() : 0, LobbySeasonLeaderboardTile::TOP_ENTRIES_COUNT);
  std::vector<std::string> running = board->RunningTexts();
  // The running line may clone its content to run seamlessly: the first copy is checked.
  ASSERT_GE(running.size(), static_cast<size_t>(shown + 1));
  EXPECT_EQ(running[0], Localize("labelSeasonTop", shown));
  EXPECT_EQ(running[1].substr(0, 3), "1. ");
  // Each entry is a row: place, flag, name, team or club and season points.
  SceneObject* first = board->topRunningLine->ContentRoot()->GameObject()->Find("0");
  ASSERT_NE(first, nullptr);
  auto* row = first->GetComponent<SeasonTileLeaderboardEntryController>();
  ASSERT_NE(row, nullptr);
  const Ptr<wire::LeaderboardEntry>& best = (*entries)[0];
  EXPECT_EQ(row->nameText->Text(), best->Name());
  EXPECT_FALSE(row->teamOrClanNameText->Text().empty());
  EXPECT_EQ(row->seasonPointsText->Text(),
            best->HasSeasonPoints() ? "ª" + std::to_string(best->SeasonPoints()) : "");
  EXPECT_FALSE(board->topEntryController->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(board->TileName().empty());
  // The season that runs is not called over beside its own tile's countdown.
  const Ptr<wire::Season>& season = S().Profile()->Season;
  ASSERT_TRUE(season && season->ActiveInterval());
  ASSERT_GT(season->ActiveInterval()->Ends(), S().CurrentServerTimestamp());
  EXPECT_EQ(board->Shown()->ActiveInterval()->Ends(), season->ActiveInterval()->Ends());
  EXPECT_TRUE(board->prefixTimeLeftRoot->ActiveSelf());
  EXPECT_NE(board->timeLeftText->Text(), Localize("labelSeasonOver"));
}

}  // namespace

namespace {

// Locked, the season strip loses its month and year; it still says what it is beside its lock
// rather than standing as a blank band with a trophy.
TEST_F(LobbyTilesTest, TheLockedSeasonStripStillNamesItself) {
  Ptr<::Profile> profile = S().Profile();
  std::set<int32_t> unlocked = Locks(profile->Thrift()->UnlockedContent()).UnlockedContent();
  unlocked.erase(static_cast<int32_t>(wire::UnlockableContent::EVENT_GROUP_LEAGUE_LEADERBOARD));
  profile->Thrift()->SetUnlockedContent(Locks::ToBits(unlocked));
  LobbyScreen* lobby = OpenLobby();
  SceneObject* events = lobby->GetLobbyPage(LobbyPageType::Home)
                            ->GameObject()
                            ->Find("Hub/NavigationButtons/Button-4");
  ASSERT_NE(events, nullptr);
  Frames(20);
  Click(events);
  auto* seasons = dynamic_cast<LobbyPageSeasons*>(lobby->GetLobbyPage(LobbyPageType::Seasons));
  ASSERT_NE(seasons, nullptr);
  ASSERT_TRUE(Until([&] { return seasons->GameObject()->ActiveInHierarchy(); }));
  LobbySeasonLeaderboardTile* board = seasons->seasonLeaderboardTile.get();
  ASSERT_NE(board, nullptr);
  Frames(10);
  // The page locked its strip before the page first showed; waking does not unlock it.
  ASSERT_TRUE(board->IsLocked());
  EXPECT_EQ(board->TileName(), "");
  std::vector<std::string> shown;
  std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
    if (!o->ActiveSelf()) return;
    if (auto* text = o->GetComponent<UiText>(); text && !text->Text().empty())
      shown.push_back(text->Text());
    for (const Ptr<SceneObject>& child : o->Children()) walk(child.get());
  };
  walk(board->GameObject());
  EXPECT_EQ(shown, std::vector<std::string>{Localize("labelSeasonStandingsTitle")});
}

TEST_F(LobbyTilesTest, TheLobbyWorksThroughItsPopupsOnceItIsUp) {
  // The first sync answer runs the queue once the lobby is up.
  auto result = New<wire::SeasonStats>();
  result->SetSeasonNumber(2);
  result->SetRank(300);
  S().Profile()->SeasonReward = result;
  OpenLobby();
  ASSERT_TRUE(Until([&] { return Ui().GetAlert()->Shown(); }));
  EXPECT_EQ(S().Profile()->SeasonReward, nullptr);
  Ui().GetAlert()->Positive();
  ASSERT_TRUE(Until([&] { return !Ui().GetAlert()->Shown() && Ui().IsInputEnabled(); }));
}

}  // namespace

namespace {

// A press on a series of the OVERDRIVE theme that is not unlocked yet opens the unlock popup
// over that theme's own background picture.
TEST_F(LobbyTilesTest, TheOverdriveUnlockPopupShowsTheThemesBackground) {
  auto [series, set] = HomeCarSeries();
  ASSERT_NE(series, nullptr);
  ASSERT_NE(set, nullptr);
  set->SetUiTheme(wire::CarSeriesSetUITheme::OVERDRIVE);
  S().Profile()->CrossSessionData->SetOverdriveUnlocked(false);
  Click(series->Tile()->GameObject());
  auto* popup = Ui().GetScreen<GameEventsPopupScreen>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->titleText->Text(), Localize("labelOverdriveUnlockHeader"));
  ASSERT_TRUE(popup->background);
  EXPECT_EQ(popup->background->Picture(), "sprites/EventTiles/CarSeries/Tile_Icon_2_Big")
      << "the theme's picture is missing from the assets";
}

TEST_F(LobbyTilesTest, BackFromThePartnersPageTheOverdriveSeriesIsAnnouncedOnce) {
  LobbyScreen* lobby = OpenLobby();
  EventTile* series =
      lobby->GetLobbyPage(LobbyPageType::Home)->GetEventTile(wire::EventType::CAR_SERIES);
  ASSERT_NE(series, nullptr);
  Ptr<CrossSessionData> cross = S().Profile()->CrossSessionData;
  series->OnApplicationPause(false);
  EXPECT_FALSE(cross->OverdriveUnlockedTickerShown()) << "not followed yet";
  cross->SetOverdriveUnlocked(true);
  series->OnApplicationPause(true);
  EXPECT_FALSE(cross->OverdriveUnlockedTickerShown()) << "only on the way back";
  series->OnApplicationPause(false);
  EXPECT_TRUE(cross->OverdriveUnlockedTickerShown());
}

}  // namespace

namespace {

TEST_F(LobbyTilesTest, ANewPlayersLobbyStartsTheFirstCareerRaceTutorial) {
  // A player registered with this version, at the career's first race.
  S().Profile()->Thrift()->SetRegistrationClientVersion(STREVO_VERSION);
  Ptr<wire::Career> c = S().Profile()->Career;
  c->SetCurrentStageNr(0);
  c->SetCurrentRaceNr(0);
  // The UI root sets up the tutorials' own manager; it is looked up once the lobby is there.
  OpenLobby(2);
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  ASSERT_TRUE(Until([&] { return tutorials->IsTutorialActive(); }));
  EXPECT_TRUE(tutorials->IsTutorialActiveByType(wire::TutorialType::FIRST_CAREER_RACE));
}

}  // namespace

namespace {

// Presses, keys and backs at random over the lobby and whatever it opens: no error or
// exception line, and the UI takes input again at the end.
TEST_F(LobbyTilesTest, ALobbyClosedUnderTheLoadingOverlayLeavesNoHandlerOnIt) {
  LobbyScreen* lobby = OpenLobby();
  std::vector<std::string> warnings;
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view line) {
    if (level != LogLevel::Info) warnings.emplace_back(line);
  });
  Loading* loading = Ui().GetLoading();
  ASSERT_NE(loading, nullptr);
  loading->ShowLoadingTips();
  ASSERT_TRUE(Until([&] { return Ui().IsLoadingShown(); }));
  // Shown again under the overlay, the lobby waits for it to hide before its popups.
  lobby->OnShow();
  Frames(2);
  lobby->CloseScreen();
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<LobbyScreen>() == nullptr; }));
  Frames(2);
  loading->Hide();
  ASSERT_TRUE(Until([&] { return !Ui().IsLoadingShown(); }));
  Frames(2);
  LogSink::RemoveObserver(observer);
  for (const std::string& w : warnings) EXPECT_EQ(w.find("LobbyScreen"), std::string::npos) << w;
}

TEST_F(LobbyTilesTest, SeededRandomPressesLeaveNoErrorAndNoInputLock) {
  std::vector<std::string> errors;
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view line) {
    if (level >= LogLevel::Error) errors.emplace_back(line);
  });
  OpenLobby();
  Random random(17);
  for (int step = 0; step < 1000; ++step) {
    int what = random.Range(0, 9);
    if (what == 0) {
      Escape();
    } else if (what == 1) {
      Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    } else if (what == 2) {
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    } else {
      std::vector<UiButton*> buttons = Ui().Root()->GetComponentsInChildren<UiButton>();
      if (!buttons.empty())
        Click(buttons[random.Range(0, static_cast<int>(buttons.size()) - 1)]->GameObject());
    }
    Frames(random.Range(1, 20));
    // A quit the back key asked for is answered no, so the run goes on.
    if (Ui().GetAlert()->Shown() && random.Range(0, 1) == 0) Ui().GetAlert()->Negative();
  }
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  LogSink::RemoveObserver(observer);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front());
}

}  // namespace
// The page's own columns come first and the template's holiday race closes the row, clear of
// the underground tile beside it.
TEST_F(LobbyTilesTest, TheMoreEventsPageEndsItsRowWithTheHolidayRace) {
  LobbyScreen* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  lobby->GoToPageByType(LobbyPageType::Career);
  SceneObject* grid = lobby->GameObject()->FindDeep("Page-Career")->Find("Grid");
  ASSERT_NE(grid, nullptr);
  std::vector<std::string> order;
  for (const auto& child : grid->Children()) order.push_back(child->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"HorizontalSublayout", "VerticalSublayout-2",
                                             "VerticalSublayout-3", "VerticalSublayout-4",
                                             "Column-League", "Column-Holiday"}));
  UiRect* holiday = grid->Find("Column-Holiday/EventTile-HOLIDAY")->GetComponent<UiRect>();
  UiRect* underground = grid->Find("HorizontalSublayout")->GetComponent<UiRect>();
  ASSERT_TRUE(Until([&] { return holiday->WorldRect().Width() > 0; })) << "the page is laid out";
  EXPECT_GT(holiday->WorldRect().x0, underground->WorldRect().x1);
}

namespace {

// A season status request that fails, as a lost connection does.
class SeasonStatusFails : public OfflineSeasonManager {
 public:
  int asked = 0;
  void SendSeasonStatus(Callback<>, Callback<> onFailure) override {
    ++asked;
    onFailure.Fire();
  }
};

// When the season's stage ends the league tile loads the season's status; when that request
// fails the tile comes back as it was, not loading for good, and asks no more by itself.
TEST_F(LobbyTilesTest, ALeagueTileWhoseStageEndsComesBackWhenTheSeasonStatusFails) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Seasons);
  Frames(3);
  EventTile* league =
      lobby->GetLobbyPage(LobbyPageType::Seasons)->GetEventTile(wire::EventType::SEASON);
  ASSERT_NE(league, nullptr);
  auto failing = New<SeasonStatusFails>();
  DependencyInjector::ReplaceComponent<SeasonManager>(failing);
  Ptr<wire::SeasonStageInfo> stage = failing->GetActiveStage(false);
  ASSERT_TRUE(stage && stage->ActiveInterval()) << "the offline season has a drag stage";
  const int64_t end = S().CurrentServerTimestamp() + 2;
  stage->ActiveInterval()->SetEnds(end);
  league->UpdateTile();
  ASSERT_FALSE(league->Tile()->IsLoading());
  ASSERT_TRUE(Until([&] { return failing->asked > 0; })) << "the stage's end asks for the status";
  Frames(3 * 60);
  EXPECT_FALSE(league->Tile()->IsLoading());
  EXPECT_EQ(failing->asked, 1);
}

// A season status whose answer leaves no season to show.
class SeasonStatusEndsTheSeason : public OfflineSeasonManager {
 public:
  int asked = 0;
  void SendSeasonStatus(Callback<> onSuccess, Callback<>) override {
    ++asked;
    SetSeason(nullptr);
    onSuccess.Fire();
  }
};

// A press on the league tile whose status answer leaves no season tells the player so.
TEST_F(LobbyTilesTest, PressingTheLeagueTileWithNoSeasonToShowTellsThePlayer) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Seasons);
  Frames(30);
  EventTile* league =
      lobby->GetLobbyPage(LobbyPageType::Seasons)->GetEventTile(wire::EventType::SEASON);
  ASSERT_NE(league, nullptr);
  ASSERT_FALSE(league->Tile()->IsLocked());
  auto ending = New<SeasonStatusEndsTheSeason>();
  DependencyInjector::ReplaceComponent<SeasonManager>(ending);
  league->UpdateTile();
  Frames(2);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  auto ticked = [&] {
    const std::string text = Localize("labelSeasonOver");
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == text) return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == text) return true;
    return false;
  };
  Click(league->Tile()->GameObject());
  Frames(5);
  EXPECT_EQ(ending->asked, 1);
  EXPECT_TRUE(ticked());
  EXPECT_EQ(Ui().GetScreen<LeagueTournamentScreen>(), nullptr);
}

}  // namespace

namespace {

// After two career races lost in a row the garage's button carries a mark while the current
// car has blueprints that would raise it; the crew's marks follow their members while the lobby
// is shown and rest while another screen covers it.
TEST_F(LobbyTilesTest, TheGarageButtonIsRecommendedAfterLossesAndTheCrewMarksRunWhileShown) {
  Profile* profile = S().Profile().get();
  ASSERT_GT(UpgradesHelper::CountPositiveBlueprintsForCurrentCar(profile), 0)
      << "the offline storage holds blueprints for the current car";
  RaceCareer::CareerRaceLostInARow = 2;
  LobbyScreen* lobby = OpenLobby();
  SceneObject* tag = lobby->recommendationTag_garage.get();
  ASSERT_NE(tag, nullptr);
  EXPECT_TRUE(tag->ActiveSelf());
  auto crew = DependencyInjector::Resolve<CrewManager>();
  EXPECT_TRUE(crew->UpdateMarks);
  RaceCareer::CareerRaceLostInARow = 1;
  Click(lobby->garagePageButton->GameObject());
  ASSERT_TRUE(Until([&] { return lobby->ActivePage() == LobbyScreen::GaragePageIndex; }));
  EXPECT_FALSE(tag->ActiveSelf()) << "one loss is not enough";
  RaceCareer::CareerRaceLostInARow = 0;

  Ui().Open<FreeGiftScreen>();
  EXPECT_TRUE(Until([&] { return !lobby->Shown() && Ui().ActiveScreen() != lobby; }));
  EXPECT_FALSE(crew->UpdateMarks);
  Ui().ActiveScreen()->OnBackPressed();
  ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() == lobby && lobby->Shown(); }));
  EXPECT_TRUE(crew->UpdateMarks);
}

}  // namespace

namespace {

// The navigation bar's crew: a resting manager is greyed under a wash that rises as the rest
// runs out, and a racer away on a work shows how much of it is done.
TEST_F(LobbyTilesTest, TheCrewShowsHowFarARestAndARacersWorkHaveGone) {
  const int64_t now = S().CurrentServerTimestamp();
  S().Profile()->Thrift()->SetUnlockedContent(
      Locks::ToBits({static_cast<int32_t>(wire::UnlockableContent::CREW_MANAGER),
                     static_cast<int32_t>(wire::UnlockableContent::CREW_RACER)}));
  auto crew = New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>();
  auto manager = New<wire::CrewMember>();
  manager->SetSpeciality(wire::CrewSpeciality::MANAGER);
  manager->SetCooldownInSeconds(400);
  manager->SetLastUseTime(static_cast<int32_t>(now - 100));
  crew->Set(wire::CrewSpeciality::MANAGER, manager);
  auto work = New<wire::CrewRacerWork>();
  work->SetWorkTimeInSeconds(1000);
  auto works = New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWork>>>();
  works->Set(wire::CrewRacerWorkType{}, work);
  auto details = New<wire::CrewRacer>();
  details->SetCurrentWorkType(wire::CrewRacerWorkType{});
  details->SetWorks(works);
  auto racer = New<wire::CrewMember>();
  racer->SetSpeciality(wire::CrewSpeciality::RACER);
  racer->SetLastUseTime(static_cast<int32_t>(now - 250));
  racer->SetRacerDetails(details);
  crew->Set(wire::CrewSpeciality::RACER, racer);
  S().Profile()->Thrift()->SetCrew(crew);

  LobbyScreen* lobby = OpenLobby();
  LobbyCrewPanel* panel = lobby->crewPanel.get();
  ASSERT_NE(panel, nullptr);
  UiPicture* rest = panel->crewMemberManager->IconOverlayImage.get();
  ASSERT_NE(rest, nullptr);
  EXPECT_TRUE(panel->crewMemberManager->SleepIconGO->ActiveSelf());
  EXPECT_TRUE(rest->GameObject()->ActiveSelf());
  EXPECT_NEAR(rest->Amount(), 0.25f, 0.01f);
  UiPicture* done = panel->crewMemberRacer->ProgressImage.get();
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(panel->crewMemberRacer->ProgressGO->ActiveSelf());
  EXPECT_NEAR(done->Amount(), 0.25f, 0.01f);

  // Rested: the wash goes with the sleep mark.
  manager->SetLastUseTime(static_cast<int32_t>(S().CurrentServerTimestamp() - 400));
  panel->UpdateCrew();
  EXPECT_FALSE(rest->GameObject()->ActiveSelf());
  EXPECT_FALSE(panel->crewMemberManager->SleepIconGO->ActiveSelf());
}

}  // namespace

namespace {

// The hub's free gifts tile opens the shop at its free goods, and a gleam passes over it now
// and then while it is shown.
TEST_F(LobbyTilesTest, TheHubsFreeGiftsTileOpensTheShopAndGleamsNowAndThen) {
  LobbyScreen* lobby = OpenLobby();
  auto* home = dynamic_cast<LobbyPageHome*>(lobby->GetLobbyPage(LobbyPageType::Home));
  ASSERT_NE(home, nullptr);
  LobbyFreeRewardTile* free = home->freeRewardTile.get();
  ASSERT_NE(free, nullptr);
  UiRect* band = free->shineFx.get();
  ASSERT_NE(band, nullptr);
  std::set<int> places;
  for (int frame = 0; frame < (LobbyFreeRewardTile::ShinePause + 2) * 60; ++frame) {
    Frames(1);
    places.insert(static_cast<int>(band->Pos().x));
  }
  EXPECT_GT(places.size(), 10u) << "the gleam swept across";

  Click(free->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() != lobby && Ui().ActiveScreen()->Shown(); }));
  EXPECT_EQ(Ui().ActiveScreen()->Type().Name(), std::string("ShopScrollMainScreen"));
  EXPECT_EQ(Ui().GetTicker()->GetState(), Ticker::State::Closed);
}

}  // namespace

namespace {

// No tile of any page, pressed as the player presses it, answers that its part of the game is
// not open: each opens something, turns the page, or says why it is closed.
TEST_F(LobbyTilesTest, NoTileLeadsNowhere) {
  LobbyScreen* lobby = OpenLobby();
  std::vector<std::string> nowhere;
  int observer = LogSink::AddObserver([&](LogLevel, std::string_view line) {
    if (line.find("to open yet") != std::string_view::npos) nowhere.emplace_back(line);
  });
  // Some screens go back to a lobby of their own, a new one, which is then shown at the page.
  auto showPage = [&](int i) {
    EXPECT_TRUE(Until([&] {
      lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown() && lobby->InitCompleted() && Ui().ActiveScreen() == lobby;
    })) << (Ui().ActiveScreen() ? Ui().ActiveScreen()->Type().Name() : "none")
        << " " << (lobby ? static_cast<int>(lobby->Shown()) : -1);
    if (lobby->ActivePage() != i) lobby->GoToPage(i);
    EXPECT_TRUE(Until([&] { return lobby->ActivePage() == i; }));
    Frames(3);
  };
  const int pages = lobby->PageCount();
  for (int i = 0; i < pages; ++i) {
    std::set<std::string> pressed;
    for (;;) {
      showPage(i);
      if (HasFailure()) return;
      LobbyTile* next = nullptr;
      for (LobbyTile* tile :
           lobby->ActiveLobbyPage()->GameObject()->GetComponentsInChildren<LobbyTile>()) {
        const std::string name = tile->GameObject()->Name();
        // Tiles that load a scene of their own: the garage, the upgrades, the drift school.
        if (!tile->race.empty() || !tile->scene.empty() || tile->screen == "VipInfoScreen" ||
            name == "Tile-MyCars" || name == "Tile-Upgrades" ||
            name.rfind("Tile-DriftTutorial", 0) == 0 || pressed.count(name))
          continue;
        next = tile;
        break;
      }
      if (!next) break;
      const std::string name = next->GameObject()->Name();
      pressed.insert(name);
      const size_t before = nowhere.size();
      next->OnClick();
      Frames(10);
      if (nowhere.size() > before) nowhere.back() += " <- " + name;
      // Back out of what opened (a briefing may open its presentation over it).
      for (int back = 0; back < 4 && Ui().ActiveScreen() != Ui().GetScreen<LobbyScreen>(); ++back) {
        ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() && Ui().ActiveScreen()->Shown(); }))
            << name;
        ScreenController* top = Ui().ActiveScreen();
        top->OnBackPressed();
        ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() != top; })) << name;
      }
    }
  }
  LogSink::RemoveObserver(observer);
  for (const std::string& line : nowhere) ADD_FAILURE() << line;
}

}  // namespace

namespace {

// The event tiles that race an opponent show what the next race pays: the chosen opponent's kit,
// or the challenge's own; a race paying all eight kinds of kit shows the kit group.
TEST_F(LobbyTilesTest, RaceEventTilesShowTheKitTheNextRacePays) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Career);
  ASSERT_TRUE(Until([&] { return lobby->CurrentLobbyPageType() == LobbyPageType::Career; }));
  Frames(3);
  LobbyPage* page = lobby->GetLobbyPage(LobbyPageType::Career);
  auto awardsOf = [](std::vector<wire::Consumable> kinds) {
    auto awards = New<RaceAwardsModel>();
    awards->RewardConsumables = New<Map<wire::Consumable, int32_t>>();
    for (wire::Consumable kind : kinds) awards->RewardConsumables->Set(kind, 2);
    return awards;
  };
  const std::vector<wire::Consumable> all = {
      wire::Consumable::ENGINE_UPGRADE_KIT,  wire::Consumable::FORCED_INDUCTION_KIT,
      wire::Consumable::CHIP_TUNING,         wire::Consumable::TRANSMISSION_UPGRADE_KIT,
      wire::Consumable::CHASSIS_UPGRADE_KIT, wire::Consumable::TIRE_PREP,
      wire::Consumable::NITROUS_KIT,         wire::Consumable::WEIGHT_REDUCTION_KIT};
  struct Case {
    wire::EventType type;
    std::vector<wire::Consumable> kinds;
    const char* picture;
  } cases[] = {
      {wire::EventType::SPECIAL_RACE_SET,
       {wire::Consumable::NITROUS_KIT},
       "Consumable-NITROUS_KIT"},
      {wire::EventType::DRIVERS_BATTLE, {wire::Consumable::TIRE_PREP}, "Consumable-TIRE_PREP"},
      {wire::EventType::CLAN_TOURNAMENT, all, "Consumable-All"},
      {wire::EventType::UNDERGROUND_CHALLENGE,
       {wire::Consumable::CHIP_TUNING},
       "Consumable-CHIP_TUNING"},
  };
  for (const Case& c : cases) {
    const std::string name(wire::EnumName(c.type));
    auto* tile = dynamic_cast<EventModelTile*>(page->GetEventTile(c.type));
    ASSERT_NE(tile, nullptr) << name;
    ASSERT_NE(tile->GameEventModel, nullptr) << name;
    UiPicture* icon = tile->Tile()->consumableIcon.get();
    ASSERT_NE(icon, nullptr) << name;
    if (auto* uc = dynamic_cast<GameUCEventModel*>(tile->GameEventModel.get())) {
      uc->AwardsData = awardsOf(c.kinds);
    } else {
      ASSERT_NE(tile->GameEventModel->SelectedOpponent, nullptr) << name;
      tile->GameEventModel->SelectedOpponent->Awards = awardsOf(c.kinds);
    }
    // Raceable, so that the race's line and its kit are shown.
    if (tile->GameEvent) tile->GameEvent->SetState(wire::EventState::STARTED);
    tile->UpdateTileWithModel();
    EXPECT_TRUE(icon->GameObject()->ActiveSelf()) << name;
    EXPECT_NE(icon->picture.find(c.picture), std::string::npos) << name << ": " << icon->picture;
  }
}

}  // namespace

namespace {

// While a holiday runs, the weekly tournament's tile wears the holiday's picture where the game
// has one (the game has Christmas's).
TEST_F(LobbyTilesTest, TheWeeklyTournamentWearsTheRunningHolidaysPicture) {
  const int64_t now = S().CurrentServerTimestamp();
  auto holiday = New<wire::SpecialAppearanceConfig>();
  holiday->SetSpecialAppearance(wire::SpecialAppearance::XMAS);
  holiday->SetStartDate(static_cast<int32_t>(now - 60));
  holiday->SetEndDate(static_cast<int32_t>(now + 86400));
  S().Config()->GetThriftData()->SetSpecialAppearanceConfig(holiday);
  ASSERT_TRUE(DependencyInjector::Resolve<HolidayManager>()->CurrentHoliday().has_value());
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Career);
  ASSERT_TRUE(Until([&] { return lobby->CurrentLobbyPageType() == LobbyPageType::Career; }));
  EventTile* weekly = lobby->GetLobbyPage(LobbyPageType::Career)
                          ->GetEventTile(wire::EventType::SHORT_TERM_LEADERBOARD);
  ASSERT_NE(weekly, nullptr);
  UiPicture* emblem = weekly->Tile()->backgroundImageSmall.get();
  ASSERT_NE(emblem, nullptr);
  EXPECT_NE(emblem->picture.find("EventTiles/XMAS"), std::string::npos) << emblem->picture;
}

}  // namespace

// The car-introduction tile shows the car its event names on the plain car-introduction
// background; with no car to show, the default picture and no car picture at all.
TEST_F(LobbyTilesTest, TheCarIntroductionTileShowsItsCarOnItsOwnBackground) {
  LobbyScreen* lobby = OpenLobby();
  auto* tile = dynamic_cast<EventTileCarIntroduction*>(
      lobby->GetLobbyPage(LobbyPageType::Career)->GetEventTile(wire::EventType::CAR_INTRODUCTION));
  ASSERT_NE(tile, nullptr);
  Ptr<PlayerCar> current = S().Profile()->PlayerCars->CurrentCar();
  ASSERT_TRUE(current);
  Ptr<GameEvent> event = current->FindEventByType(wire::EventType::CAR_INTRODUCTION);
  ASSERT_TRUE(event) << "the offline game lists a car introduction";
  UiPicture* background = tile->Tile()->backgroundImageSmall.get();
  ASSERT_NE(background, nullptr);

  // The event names a car of the catalogue.
  ASSERT_FALSE(S().Cars()->All().empty());
  Ptr<Cars::Car> named = S().Cars()->All().front();
  auto error = New<wire::RestrictionError>();
  error->SetErrorCode(wire::RestrictionErrorCode::INVALID_CAR_MODEL);
  auto ids = New<List<int32_t>>();
  ids->Add(named->Id());
  error->SetRestrictions(ids);
  event->SetFirstRestrictionError(error);
  tile->UpdateTile();
  EXPECT_EQ(background->Picture(), "sprites/EventTiles/CarIntroductionBG");
  ASSERT_NE(tile->CarImage(), nullptr);
  EXPECT_TRUE(tile->CarImage()->GameObject()->ActiveSelf());

  // Without a named car, the current car stands in while a car introduction is open to it.
  event->SetFirstRestrictionError(nullptr);
  tile->UpdateTile();
  const bool listed = static_cast<bool>(
      DependencyInjector::Resolve<GameEventManager>()->EventsList()->GetGameEventData(
          wire::EventType::CAR_INTRODUCTION));
  ASSERT_TRUE(listed);
  EXPECT_EQ(background->Picture(), "sprites/EventTiles/CarIntroductionBG");
  EXPECT_TRUE(tile->CarImage()->GameObject()->ActiveSelf());

  // With no event at all: the default picture, and the car picture goes.
  const std::vector<Ptr<GameEvent>> events = current->Events();
  std::vector<Ptr<GameEvent>> others;
  for (const auto& e : events)
    if (e != event) others.push_back(e);
  current->SetEvents(others);
  tile->UpdateTile();
  current->SetEvents(events);
  EXPECT_EQ(background->Picture(), "sprites/EventTiles/CarIntroduction");
  EXPECT_FALSE(tile->CarImage()->GameObject()->ActiveSelf());
}

// The mechanic's tile fills its bar with the share of his rest that has passed: half way
// through, the bar's left half is lit and its right half is not; once he is rested the bar
// is gone.
TEST_F(LobbyTilesTest, TheMechanicsBarFillsWithTheShareOfHisRestThatHasPassed) {
  Ptr<wire::CrewMember> mechanic = S().Profile()->GetCrewMember(wire::CrewSpeciality::MECHANIC);
  ASSERT_NE(mechanic, nullptr);
  mechanic->SetCooldownInSeconds(4000);
  mechanic->SetLastUseTime(static_cast<int32_t>(S().CurrentServerTimestamp()) - 2000);
  LobbyScreen* lobby = OpenLobby(2);
  SceneObject* tile =
      lobby->GetLobbyPage(LobbyPageType::Garage)->GameObject()->FindDeep("Tile-Mechanic");
  ASSERT_NE(tile, nullptr);
  SceneObject* rest = tile->Find("Rest");
  ASSERT_TRUE(rest && rest->ActiveInHierarchy());
  Frames(3);
  EXPECT_NEAR(rest->Find("Bar")->GetComponent<UiPlate>()->FillAmount(), 0.5f, 0.01f);
  const ui::Image img = Render();
  const float scale = Ui().Canvas()->Scale();
  const ui::Rect r = rest->GetComponent<UiRect>()->WorldRect();
  auto green = [&](float share) {
    const glm::vec4 c = ui::Unpack(img.At(static_cast<int>((r.x0 + share * (r.x1 - r.x0)) * scale),
                                          static_cast<int>((r.y0 + r.y1) / 2 * scale)));
    return c.y - c.z;
  };
  EXPECT_GT(green(0.25f), green(0.75f) + 0.3f) << green(0.25f) << " " << green(0.75f);
  mechanic->SetLastUseTime(static_cast<int32_t>(S().CurrentServerTimestamp()) - 4001);
  Frames(3);
  EXPECT_FALSE(rest->ActiveInHierarchy());
}

// The mechanic tile's rest bar: it fills as the rest runs, and a video that shortens the rest
// moves it on by what the video took off, as the mechanic screen's countdown shows.
TEST_F(LobbyTilesTest, TheMechanicsRestBarMovesOnByWhatAVideoTookOff) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Garage);
  Frames(3);
  SceneObject* object =
      lobby->GetLobbyPage(LobbyPageType::Garage)->GameObject()->FindDeep("Tile-Mechanic");
  ASSERT_NE(object, nullptr);
  auto* indicator = object->GetComponent<LobbyCrewMechanic>();
  ASSERT_TRUE(indicator && indicator->progressBar && indicator->progressRoot);
  auto* mechanic = DependencyInjector::Resolve<MechanicManager>().get();
  ASSERT_TRUE(mechanic->InCooldown()) << "the offline mechanic starts resting";
  EXPECT_TRUE(indicator->progressRoot->ActiveInHierarchy());
  Ptr<wire::CrewMember> member = S().Profile()->GetCrewMember(wire::CrewSpeciality::MECHANIC);
  ASSERT_TRUE(member && member->CooldownInSeconds() > 0);
  const float whole = static_cast<float>(member->CooldownInSeconds());
  const int32_t before = mechanic->CooldownTimeLeftSec();
  const float fillBefore = indicator->progressBar->FillAmount();
  EXPECT_NEAR(fillBefore, 1.0f - static_cast<float>(before) / whole, 0.01f);

  Click(object);
  MechanicScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<MechanicScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  auto* welcome = screen->GameObject()->GetComponentInChildren<MechanicScreenWelcomeState>();
  ASSERT_TRUE(welcome && welcome->videoAdAccelerateCooldownBtn);
  ASSERT_TRUE(welcome->videoAdAccelerateCooldownBtn->GameObject()->ActiveInHierarchy());
  Click(welcome->videoAdAccelerateCooldownBtn->GameObject());
  ASSERT_TRUE(Until([&] { return mechanic->CooldownTimeLeftSec() < before - 60; }));
  const int32_t left = mechanic->CooldownTimeLeftSec();
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<MechanicScreen>(); }));
  Frames(3);

  // The bar stands at the share of the whole rest that is over: it moved on by what the video
  // took off.
  EXPECT_NEAR(indicator->progressBar->FillAmount(), 1.0f - static_cast<float>(left) / whole, 0.01f);
  EXPECT_GT(indicator->progressBar->FillAmount() - fillBefore,
            0.9f * static_cast<float>(before - left) / whole);
}
