// Finders of run-time tutorial controls over the offline world's lobby: the real-time bet's
// tile on the seasons page, looked for until it exists, the underground tournament's way
// through the hub to its tile, and the nitro tutorial's box in a shop that sells no crates.
#include "tutorial/dynamic_elements.h"

#include <filesystem>
#include <optional>

#include "../ui/ui_test_fixture.h"
#include "core/application_event_dispatcher.h"
#include "core/settings/player_prefs.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "firstrun/informing_screen.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "net/requests/response_handler.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_screens_fixture.h"
#include "offline/races/offline_game_event_manager.h"
#include "platform/preference_store.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "realtime/modes/rtm_select_screen.h"
#include "realtime/search_opponent_screen.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prize_boxes/chest_popup_screen.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "rewards/race_pass/race_pass_track.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/products/product_tile_prizebox.h"
#include "shop/products/shop_scroll_lootboxes.h"
#include "shop/products/shop_scroll_prize_box.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "tutorial/tutorial_element.h"
#include "tutorial/tutorial_stages_settings.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "ui/widgets/button_highlighter.h"
#include "upgrades/model/upgrades_helper.h"
#include "wire/CustomizationVariant.h"
#include "wire/GiftType.h"
#include "wire/Profile.h"
#include "wire/RacePassInfo.h"

namespace {

class DynamicElementsTest : public offline_testing::OfflineScreensTest {
 protected:
  void SetUp() override {
    OfflineScreensTest::SetUp();
    dispatcher_ = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  }

  LobbyScreen* OpenLobby() {
    DependencyInjector::Resolve<Settings>()->LastLobbyPageIndex = LobbyScreen::RacePageIndex;
    LobbyScreen* lobby = Ui().Open<LobbyScreen>();
    EXPECT_TRUE(Until([&] { return lobby->Shown() && lobby->InitCompleted(); }));
    return lobby;
  }
  void Glide(LobbyScreen* lobby) {
    ScrollSnapRect* scroll = lobby->scrollSnapRect.get();
    ASSERT_TRUE(Until([&] { return !scroll->Gliding(); }));
  }
  // Asks the finder and keeps the answer once it comes.
  void Ask(DynamicElements& finder, SceneObject* screen, int32_t stage) {
    answer_.reset();
    answered_ = false;
    finder.GetElements(screen, stage, {{dispatcher_.get(), [this](const TutorialElementsAnswer& a) {
                                          answered_ = true;
                                          answer_ = a;
                                        }}});
  }
  // The answer is one element, on that object.
  bool AnsweredWith(SceneObject* object) {
    return answered_ && answer_ && answer_->size() == 1 && (*answer_)[0] &&
           (*answer_)[0]->GameObject() == object;
  }

  Ptr<ApplicationEventDispatcher> dispatcher_;
  bool answered_ = false;
  TutorialElementsAnswer answer_;
};

TEST_F(DynamicElementsTest, TheRealtimeBetTileIsLookedForAfterThePageChangeUntilItExists) {
  LobbyScreen* lobby = OpenLobby();
  EventTile* tile = lobby->GetEventTile(LobbyPageType::Seasons, wire::EventType::REALTIME_BET);
  ASSERT_NE(tile, nullptr);
  // The tile is not made yet: the page holds it under another type for now.
  tile->EventType = wire::EventType::RUMBLE;
  auto finder = New<DynamicRealtimeBetElements>(dispatcher_);
  Ask(*finder, lobby->GameObject(), 1);
  Frames(10);
  EXPECT_FALSE(answered_) << "the stage before has the player turn the page";

  lobby->GoToPageByType(LobbyPageType::Seasons);
  Glide(lobby);
  Frames(30);
  EXPECT_FALSE(answered_);
  tile->EventType = wire::EventType::REALTIME_BET;
  // Found at the next look, a tenth of a second on.
  Frames(3);
  EXPECT_FALSE(answered_);
  ASSERT_TRUE(Until([&] { return answered_; }));
  EXPECT_TRUE(AnsweredWith(tile->GameObject()));
  EXPECT_NE(tile->GameObject()->GetComponent<TutorialElement>(), nullptr);

  // On the seasons page already, it answers at once.
  Ask(*finder, lobby->GameObject(), 1);
  EXPECT_TRUE(AnsweredWith(tile->GameObject()));
  // A stage the finder does not know is answered with nothing.
  Ask(*finder, lobby->GameObject(), 2);
  EXPECT_TRUE(answered_);
  EXPECT_FALSE(answer_.has_value());
}

// Keeps the onboarding steps that reach the analytics.
class FunnelSteps : public IAnalyticsLogger {
 public:
  std::vector<std::string> steps;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name == "OnboradingFunnel") steps.push_back(attributes.value("step_id", ""));
  }
};

TEST_F(DynamicElementsTest, TheFirstCareerTutorialFramesTheCareerTileAndTellsTheFunnelOnce) {
  // Offline mode sends no analytics; the online service is put back to hear the steps.
  DependencyInjector::ReplaceComponent<DataScienceAnalytics>(New<DataScienceAnalytics>());
  auto funnel = New<FunnelSteps>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(funnel);
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Home);
  Glide(lobby);
  EventTile* tile = lobby->GetEventTile(LobbyPageType::Home, wire::EventType::CAREER);
  ASSERT_NE(tile, nullptr);
  funnel->steps.clear();  // the lobby's own steps
  auto finder = New<DynamicFirstCareerRaceElements>(dispatcher_);
  Ask(*finder, lobby->GameObject(), 1);
  ASSERT_TRUE(Until([&] { return answered_; }));
  EXPECT_TRUE(AnsweredWith(tile->GameObject()));
  // The tutorial continued later frames the tile again; the funnel has the step already.
  Ask(*finder, lobby->GameObject(), 1);
  ASSERT_TRUE(Until([&] { return answered_; }));
  EXPECT_EQ(funnel->steps, std::vector<std::string>{"race_1_1_career_dialog_opened"});
  DependencyInjector::Resolve<AnalyticsManager>()->RemoveLogger(funnel);
}

// Offline events whose reload, once held, waits until the test lets it answer.
class HeldEventReload : public OfflineGameEventManager {
 public:
  bool hold = false;
  std::vector<Callback<>> held;
  void LoadEventsForCurrentCar(Callback<> callback) override {
    if (hold)
      held.push_back(callback);
    else
      OfflineGameEventManager::LoadEventsForCurrentCar(callback);
  }
};

// The career tutorial frames its tile once the tile's events are back; the car series tutorial
// frames its tile as it stands.
TEST_F(DynamicElementsTest, OnlyTheCareerTileIsFramedAfterItsReloadTheSeriesTileAtOnce) {
  auto events = New<HeldEventReload>();
  DependencyInjector::ReplaceComponent<GameEventManager>(events);
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Home);
  Glide(lobby);
  EventTile* career = lobby->GetEventTile(LobbyPageType::Home, wire::EventType::CAREER);
  EventTile* series = lobby->GetEventTile(LobbyPageType::Home, wire::EventType::CAR_SERIES);
  ASSERT_TRUE(career && series);
  events->hold = true;
  career->ReloadEvents({});
  series->ReloadEvents({});
  ASSERT_EQ(events->held.size(), 2u);
  ASSERT_TRUE(career->EventsReloading() && series->EventsReloading());

  auto seriesFinder = New<DynamicCarSeriesElements>(dispatcher_);
  Ask(*seriesFinder, lobby->GameObject(), 0);
  EXPECT_TRUE(AnsweredWith(series->GameObject()));

  auto careerFinder = New<DynamicFirstCareerRaceElements>(dispatcher_);
  Ask(*careerFinder, lobby->GameObject(), 1);
  Frames(10);
  EXPECT_FALSE(answered_);
  events->hold = false;
  for (Callback<>& done : events->held) done.Fire();
  ASSERT_TRUE(Until([&] { return answered_; }));
  EXPECT_TRUE(AnsweredWith(career->GameObject()));
}

TEST_F(DynamicElementsTest, TheUndergroundTutorialGoesThroughTheHubsEventButtonToItsTile) {
  LobbyScreen* lobby = OpenLobby();
  ASSERT_NE(lobby->EventPageButton(), nullptr);
  auto finder = New<DynamicUndergroundElements>(dispatcher_, nullptr);

  // The event page button is framed once the lobby is the top screen again.
  auto* over = Ui().Open<InformingScreen>();
  ASSERT_TRUE(Until([&] { return over->Shown(); }));
  Ask(*finder, over->GameObject(), DynamicUndergroundElements::StageForSelectingOnlineTile);
  Frames(5);
  EXPECT_FALSE(answered_);
  over->CloseScreen();
  ASSERT_TRUE(Until([&] { return answered_; }));
  EXPECT_TRUE(AnsweredWith(lobby->EventPageButton()->GameObject()));

  // Its press turns to the career page, where the underground tile is framed.
  Ask(*finder, lobby->GameObject(), DynamicUndergroundElements::StageForSelectingUndergroundTile);
  EXPECT_FALSE(answered_);
  lobby->GoToPageByType(LobbyPageType::Career);
  Glide(lobby);
  ASSERT_TRUE(answered_);
  EventTile* underground =
      lobby->GetEventTile(LobbyPageType::Career, wire::EventType::UNDERGROUND_CHALLENGE);
  ASSERT_NE(underground, nullptr);
  EXPECT_TRUE(AnsweredWith(underground->GameObject()));

  // Without the screen it expects, the career screen's race tile is answered with nothing.
  Ask(*finder, lobby->GameObject(), DynamicUndergroundElements::StageForRaceTile);
  EXPECT_TRUE(answered_);
  EXPECT_FALSE(answer_.has_value());
}

}  // namespace

namespace {

TEST_F(DynamicElementsTest, TheFirstRacePassPrizeIsTheFreePrizeOfTheFirstTierThatWaits) {
  auto* pass = Ui().Open<RacePass::RacePassScreen>();
  ASSERT_NE(pass, nullptr);
  pass->Init();
  ASSERT_TRUE(Until([&] { return pass->Shown(); }));
  auto finder = New<DynamicFirstRacePassPrizeElements>(dispatcher_);
  Ask(*finder, pass->GameObject(), DynamicFirstRacePassPrizeElements::StageForGettingPrize);
  Frames(2);
  // A new offline player has claimed nothing: tier 1's free prize waits first.
  ASSERT_NE(pass->FirstAvailableReward(), nullptr);
  EXPECT_EQ(pass->FirstAvailableReward(), pass->_rewardsHandler->Rewards()[0]->FreeReward());
  // The frame goes round the prize; its claim button takes the press.
  EXPECT_TRUE(AnsweredWith(pass->FirstAvailableReward()->_claimedRewardButton->GameObject()));
  // Nothing waits: nothing to point at.
  auto info = DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->RacePassInfo();
  info->ReceivedRewards()->Add(0);
  info->ReceivedRewards()->Add(1);
  info->ReceivedRewards()->Add(2);
  Ask(*finder, pass->GameObject(), DynamicFirstRacePassPrizeElements::StageForGettingPrize);
  Frames(2);
  EXPECT_TRUE(answered_);
  EXPECT_TRUE(!answer_ || answer_->empty());
}

// Two page waits: the first upgrade's garage tile is looked for at the next page change, the page
// the player pressed for; the nitro tutorial's store and garage stages wait for their own page
// and let the others go by.
TEST_F(DynamicElementsTest, ThePageWaitsOfTheUpgradeAndNitroTutorials) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Home);
  Glide(lobby);
  auto* garage = dynamic_cast<LobbyPageGarage*>(lobby->GetLobbyPage(LobbyPageType::Garage));
  ASSERT_TRUE(garage && garage->UpgradesTile());

  auto upgrade = New<DynamicFirstUpgradeElements>(dispatcher_);
  Ask(*upgrade, lobby->GameObject(), 1);
  EXPECT_FALSE(answered_);
  lobby->GoToPageByType(LobbyPageType::Seasons);
  Glide(lobby);
  EXPECT_TRUE(AnsweredWith(garage->UpgradesTile()->GameObject()));

  auto nitro = New<DynamicUpgradeNitroElements>(dispatcher_);
  Ask(*nitro, lobby->GameObject(), 5);
  lobby->GoToPageByType(LobbyPageType::Home);
  Glide(lobby);
  EXPECT_FALSE(answered_) << "another page goes by";
  lobby->GoToPageByType(LobbyPageType::Garage);
  Glide(lobby);
  EXPECT_TRUE(AnsweredWith(garage->UpgradesTile()->GameObject()));

  Ask(*nitro, lobby->GameObject(), 2);
  lobby->GoToPageByType(LobbyPageType::Home);
  Glide(lobby);
  EXPECT_FALSE(answered_);
  lobby->GoToPageByType(LobbyPageType::Store);
  Glide(lobby);
  ASSERT_TRUE(answered_ && answer_ && answer_->size() == 1 && (*answer_)[0]);
  LobbyTile* store = (*answer_)[0]->GameObject()->GetComponentInParent<LobbyTile>();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->screen, "ShopScrollMainScreen");
}

// The offline shop sells prize boxes, not crates: the nitro tutorial's crate stage points at the
// first box's button instead of finding nothing and stopping.
TEST_F(DynamicElementsTest, TheNitroCrateStagePointsAtThePrizeBoxWhereNoCratesAreSold) {
  auto* shop = Ui().Open<ShopScrollMainScreen>();
  ASSERT_TRUE(Until([&] { return shop->Shown() && shop->IsReady(); }));
  ASSERT_EQ(shop->LootboxesProduct, nullptr);
  DynamicUpgradeNitroElements finder(dispatcher_);
  Ask(finder, shop->GameObject(), 3);
  ASSERT_TRUE(Until([&] { return answered_; }));
  ProductTilePrizebox* first = nullptr;
  for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
    if (auto* box = dynamic_cast<ShopScrollElementPrizeBox*>(element.get()); box && !first)
      first = box->Tile();
  ASSERT_NE(first, nullptr);
  // The answer waits until the opened category shows the box, so the tutorial can frame it.
  EXPECT_TRUE(AnsweredWith(first->button->GameObject()));
  EXPECT_TRUE(first->button->GameObject()->ActiveInHierarchy());
}

// A new offline player's first basic box is a gift that is ready at once, as a new player's first
// crate is free: the crate stage frames a box he can take with no gold, and its press opens it
// with a nitro kit inside.
TEST_F(DynamicElementsTest, ANewPlayersFirstBoxIsFreeAndTheNitroCrateStageFramesIt) {
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = false;
  DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
      std::nullopt, wire::CustomizationVariant::S);
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = true;
  const Ptr<Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_EQ(profile->PremiumFunds(), 0);
  auto* shop = Ui().Open<ShopScrollMainScreen>();
  ASSERT_TRUE(Until([&] { return shop->Shown() && shop->IsReady(); }));
  DynamicUpgradeNitroElements finder(dispatcher_);
  Ask(finder, shop->GameObject(), 3);
  ASSERT_TRUE(Until([&] { return answered_; }));
  ProductTilePrizebox* first = nullptr;
  for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
    if (auto* box = dynamic_cast<ShopScrollElementPrizeBox*>(element.get()); box && !first)
      first = box->Tile();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(AnsweredWith(first->button->GameObject()));
  EXPECT_EQ(first->priceText->Text(), Localize("labelFree"));
  // The strip glides to the opened category; the box is pressed where it comes to rest.
  glm::vec2 last{-1, -1};
  ASSERT_TRUE(Until([&] {
    const glm::vec2 at = CentreOf(first->button->GameObject());
    const bool still = at == last;
    last = at;
    return still && Ui().IsInputEnabled();
  }));
  Click(first->button->GameObject());
  // The gift is used up and its box opened; no purchase is offered and no gold is taken.
  ASSERT_TRUE(Until([&] { return Ui().DoesScreenExist<BoxRewardController>(); }));
  EXPECT_FALSE(Ui().DoesScreenExist<ChestPopupScreen>());
  EXPECT_EQ(profile->PremiumFunds(), 0);
  EXPECT_FALSE(profile->Thrift()->Gifts()->Contains(wire::GiftType::BASIC_PRIZE_BOX));
  // The box holds the nitro kit the tutorial promises, so the lobby goes on with its install.
  EXPECT_TRUE(UpgradesHelper::HasNitroUpgrade(profile->PlayerCars->CurrentCar()->CarId()));
}

// Stage 1 brings the player to the store page; stage 2 frames its Shop tile, so its message
// asks for the Shop, not again for the store he is on.
TEST_F(DynamicElementsTest, TheNitroShopStagesMessageNamesTheShopItFrames) {
  Ptr<TutorialStagesSettings> settings =
      TutorialStagesSettings::Load(wire::TutorialType::UPGRADE_NITRO);
  ASSERT_NE(settings, nullptr);
  const TutorialStage* shop = settings->GetTutorialStage(2);
  ASSERT_NE(shop, nullptr);
  const std::string message = Localize(shop->messageLocalizationKey);
  EXPECT_NE(message.find(Localize("lobbyTileShop")), std::string::npos) << message;
  EXPECT_NE(message, Localize(settings->GetTutorialStage(1)->messageLocalizationKey));
}

// A player on the keys reaches the store page while the nitro tutorial runs: its Shop stage frames
// the Shop tile, and the keys stand there too, not on the page's first tile; Return opens the shop.
TEST_F(DynamicElementsTest, TheKeysStandOnTheShopTileThatTheNitroTutorialFrames) {
  LobbyScreen* lobby = OpenLobby();
  lobby->GoToPageByType(LobbyPageType::Store);
  Glide(lobby);
  CanvasInputModule* input = Ui().InputModule();
  ButtonHighlighter* frame = input->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  // The keys take a control of the page, as a player who walks the page does.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  SceneObject* before = frame->CurrentItem();
  ASSERT_NE(before, nullptr);
  LobbyTile* shop = nullptr;
  for (LobbyTile* tile : lobby->GetLobbyPage(LobbyPageType::Store)
                             ->GameObject()
                             ->GetComponentsInChildren<LobbyTile>())
    if (tile->screen == "ShopScrollMainScreen") shop = tile;
  ASSERT_NE(shop, nullptr);
  auto* tutorials = DependencyInjector::Resolve<TutorialsManager>().get();
  ASSERT_TRUE(tutorials->ForceStartTutorial(wire::TutorialType::UPGRADE_NITRO, 2));
  auto element = [&] { return shop->GameObject()->GetComponent<TutorialElement>(); };
  ASSERT_TRUE(Until([&] { return element() && element()->IsActive(); }));
  Frames(2);
  EXPECT_EQ(frame->CurrentItem(), element()->GameObject());
  EXPECT_TRUE(frame->GameObject()->ActiveInHierarchy());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<ShopScrollMainScreen>() != nullptr; }));
}

// The real-time bet tutorial from the hub: the events button, the seasons page's real-time tile,
// the drag card's race button, and on to the opponent search, where the player's turns take over.
TEST_F(DynamicElementsTest, TheRealtimeBetTutorialLeadsFromTheHubToTheOpponentSearch) {
  // Enough cash for the bet's entry fee.
  DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->SetFunds(1'000'000);
  LobbyScreen* lobby = OpenLobby();
  Glide(lobby);
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  ASSERT_TRUE(tutorials->ForceStartTutorial(wire::TutorialType::RTB_EVENT, 0));
  auto framed = [](SceneObject* o) {
    TutorialElement* element = o ? o->GetComponent<TutorialElement>() : nullptr;
    return element && element->IsActive();
  };
  auto press = [&](SceneObject* o) {
    Frames(30);
    Click(o);
  };
  SceneObject* events = lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-4");
  ASSERT_TRUE(Until([&] { return framed(events); }));
  EXPECT_EQ(tutorials->CurrentStage(), 0);
  press(events);

  EventTile* tile = lobby->GetEventTile(LobbyPageType::Seasons, wire::EventType::REALTIME_BET);
  ASSERT_NE(tile, nullptr);
  ASSERT_TRUE(Until([&] { return framed(tile->GameObject()); }));
  EXPECT_EQ(tutorials->CurrentStage(), 1);
  press(tile->GameObject());

  RTMSelectScreen* modes = nullptr;
  SceneObject* race = nullptr;
  ASSERT_TRUE(Until([&] {
    modes = Ui().GetScreen<RTMSelectScreen>();
    race = modes ? modes->GameObject()->Find("Cards/DragRacing/Button") : nullptr;
    return framed(race);
  }));
  EXPECT_EQ(tutorials->CurrentStage(), 2);
  press(race);
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<SearchOpponentScreen>() != nullptr; }));
  EXPECT_TRUE(Until([&] { return tutorials->CurrentStage() == 3; }));
  EXPECT_TRUE(tutorials->IsTutorialActiveByType(wire::TutorialType::RTB_EVENT));
}

}  // namespace
