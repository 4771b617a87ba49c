// The invest offer: nine stage prizes, the first with the offer's car. Its rules (what a stage
// shows, when the offer is done, which profiles may see it), the stages screen as a player who
// has the offer meets it (the strip's colours, a stage picked by mouse, a claim that shows the
// prize and ticks the stage off, a refused claim that changes nothing), and the shop's tile with
// the offer popup that says the phone's store sells it and does not come back once hidden.
#include "shop/invest/invest_offer_screens.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/profile/completed_tutorials_validator.h"
#include "player/settings.h"
#include "recording_client.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/purchase_good_popup_placement.h"
#include "shop/goods/purchase_goods_storage.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/invest/invest_offer_helper.h"
#include "shop/invest/invest_offer_stages.h"
#include "shop/invest/invest_offer_views.h"
#include "shop/screens/shop_scroll_layout.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/button_highlighter.h"
#include "wire/Career.h"
#include "wire/Config.h"
#include "wire/GoodPopPlaceConfig.h"
#include "wire/GoodPopPlacesConfig.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupConditions.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/InvestOfferConfig.h"
#include "wire/InvestOfferInfo.h"
#include "wire/InvestOfferRequest.h"
#include "wire/InvestOfferResponse.h"
#include "wire/Operation.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/ResponseError.h"
#include "wire/UniqueGoodType.h"
#include "wire/codec.h"

namespace {

namespace IOH = InvestOfferHelper;

class InvestOfferTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    // Stage i pays 100 (i + 1) gold; the first stage also pays the offer's car.
    auto offer = New<wire::InvestOfferConfig>();
    offer->SetPrizes(New<List<Ptr<wire::Prize>>>());
    for (int32_t i = 0; i < IOH::MaxCareerStages; ++i) {
      auto prize = New<wire::Prize>();
      prize->SetPremiumFunds(100 * (i + 1));
      offer->Prizes()->Add(prize);
    }
    auto car = New<wire::PrizeCar>();
    car->SetCarId(Game().Cars()->Active().back()->Id());
    (*offer->Prizes())[0]->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
    (*offer->Prizes())[0]->PrizeCars()->Add(car);
    Game().Config()->GetThriftData()->SetInvestOfferConfig(offer);
    // Every tutorial is done: a lesson the lobby would start at stage 3 (the first upgrade)
    // would hold the input while the offers show.
    wire::Bytes done(8, 0xff);
    Player().Thrift()->SetCompletedTutorials(done);
    Player().CompletedTutorialsValidator = New<CompletedTutorialsValidator>(done);
    Reach(3, {0});
  }

  Settings& Game() { return *DependencyInjector::Resolve<Settings>(); }
  Profile& Player() { return *Game().Profile(); }
  // The player completed `stages` career stages and claimed the given stage prizes.
  void Reach(int32_t stages, std::initializer_list<int32_t> claimed, bool unlocked = true) {
    Player().Career->SetCurrentStageNr(stages);
    auto info = New<wire::InvestOfferInfo>();
    info->SetUnlocked(unlocked);
    info->SetReceivedReward(New<Set<int32_t>>());
    for (int32_t stage : claimed) info->ReceivedReward()->Add(stage);
    Player().Thrift()->SetInvestOfferInfo(info);
  }
  // The server's goods popups of the place offer the invest offer at every visit.
  void OfferInPopupsOf(wire::GoodPopupPlacement placement) {
    auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
    auto goods = wire::Clone(shopManager->PurchaseGoods);
    auto good = New<wire::PurchaseGood>();
    good->SetId("stv.invest_offer");
    good->SetSpecialViewPrefab("PurchasingInvestOfferScreen");
    goods->Goods()->Add(good);
    auto popup = New<wire::GoodPopup>();
    popup->SetGoodId("stv.invest_offer");
    auto conditions = New<wire::GoodPopupConditions>();
    conditions->SetActive(true);
    conditions->SetShowTimesTotal(100);
    popup->SetConditions(conditions);
    auto place = New<wire::GoodPopPlaceConfig>();
    place->SetPopups(New<List<Ptr<wire::GoodPopup>>>());
    place->Popups()->Add(popup);
    goods->SetPopPlaces(New<wire::GoodPopPlacesConfig>());
    goods->PopPlaces()->SetPlaces(
        New<Map<wire::GoodPopupPlacement, Ptr<wire::GoodPopPlaceConfig>>>());
    goods->PopPlaces()->Places()->Set(placement, place);
    shopManager->UpdateGoods(goods);
  }
  void OfferedOncePerRunFrom(wire::GoodPopupPlacement placement);
  ActiveInvestOfferScreen* OpenStages() {
    auto* screen = Ui().Open<ActiveInvestOfferScreen>();
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    screen->Init();
    EXPECT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
    return screen;
  }
  static InvestOfferStage* Tile(ActiveInvestOfferScreen& screen, size_t stage) {
    const auto& tiles = screen.stages->Stages();
    return stage >= 1 && stage <= tiles.size() ? tiles[stage - 1].get() : nullptr;
  }
  static UiColor Ground(ActiveInvestOfferScreen& screen, size_t stage) {
    return Tile(screen, stage)->background->Color();
  }
};

TEST_F(InvestOfferTest, TheRulesSayWhatEachStageShowsAndWhoMaySeeTheOffer) {
  // Three stages completed, the first claimed: stages two and three are ready.
  EXPECT_EQ(IOH::GetStageDescription(Game(), 0), Localize("lblInvestOfferTitleReady"));
  EXPECT_EQ(IOH::GetStageDescription(Game(), 2), Localize("lblInvestOfferTitleReady"));
  EXPECT_EQ(IOH::GetStageDescription(Game(), 3),
            Format(Localize("lblInvestOfferTitleNotReady"), "<#FABF01>\u2116400</color>"));
  EXPECT_EQ(IOH::GetActiveDescription(Game()), Localize("lblInvestOfferTitleReady"));
  EXPECT_FALSE(IOH::IsDone(Game()));
  // Nothing completed: the next stage is the first, with its 100 gold.
  Reach(0, {});
  EXPECT_EQ(IOH::GetActiveDescription(Game()),
            Format(Localize("lblInvestOfferTitleNotReady"), "<#FABF01>\u2116100</color>"));
  Reach(9, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_TRUE(IOH::IsDone(Game()));
  Reach(9, {0, 1, 2, 3, 4, 5, 6, 7});
  EXPECT_FALSE(IOH::IsDone(Game()));
  // The pitch adds every stage's gold and names the car in its blue.
  EXPECT_EQ(IOH::GetPremiumFundsFromOffer(Game()), 4500);
  const std::string pitch = IOH::GetPurchasingDescription(Game(), IOH::GetCar(Game()));
  EXPECT_NE(pitch.find("<#FABF01>\u21164500</color>"), std::string::npos) << pitch;
  EXPECT_NE(pitch.find("<#0D94F2>"), std::string::npos) << pitch;
  EXPECT_NE(pitch.find(IOH::GetCar(Game())->ModelName()), std::string::npos) << pitch;
  // Only profiles registered with a client from 7.1.4 on.
  const struct {
    const char* version;
    bool fits;
  } versions[] = {{"7.1.3", false}, {"7.1.4", true}, {"7.2.0", true}, {"", false}};
  for (const auto& v : versions) {
    Player().Thrift()->SetRegistrationClientVersion(v.version);
    EXPECT_EQ(IOH::IsGameVersionAvailable(Player()), v.fits) << v.version;
  }
}

TEST_F(InvestOfferTest, TheStripShowsCollectedReadyAndLaterStagesAndAClaimByMouseTicksOneOff) {
  auto client = shop_testing::RecordingClient::Install();
  ActiveInvestOfferScreen* screen = OpenStages();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->stages->Stages().size(), 9u);
  auto* colours = screen->stages->stagesSettings.get();
  EXPECT_EQ(Ground(*screen, 1), colours->CollectedBackground());
  EXPECT_EQ(Ground(*screen, 2), colours->AvailableBackground());
  EXPECT_EQ(Ground(*screen, 3), colours->AvailableBackground());
  EXPECT_EQ(Ground(*screen, 4), colours->NotAvailableBackground());
  EXPECT_EQ(Tile(*screen, 4)->stageLabel->Text(), Localize("labelStage") + " 4");
  // The frame marks the last completed stage; the first is selected, and claimed already.
  EXPECT_TRUE(Tile(*screen, 3)->selectedFrame->ActiveSelf());
  EXPECT_FALSE(Tile(*screen, 1)->selectedFrame->ActiveSelf());
  EXPECT_EQ(screen->stages->SelectedStage(), 0);
  EXPECT_FALSE(screen->claimButton->Interactable());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_invest_offer_stages.png");
  // A stage not reached says what it pays and cannot be claimed.
  Click(Tile(*screen, 5)->GameObject());
  Frames(15);  // a press right after a release is taken for a bounce
  EXPECT_EQ(screen->stages->SelectedStage(), 4);
  EXPECT_EQ(screen->claimButtonHeader->Text(), Localize("lblInvestOfferWindowBtnNotReady"));
  EXPECT_FALSE(screen->claimButton->Interactable());
  // The second stage is ready: its claim sends index 1.
  Click(Tile(*screen, 2)->GameObject());
  Frames(15);
  EXPECT_EQ(screen->prizeDescription->Text(), Localize("lblInvestOfferTitleReady"));
  EXPECT_EQ(screen->claimButtonHeader->Text(), Localize("lblInvestOfferWindowBtnReady"));
  ASSERT_TRUE(screen->claimButton->Interactable());
  Click(screen->claimButton->GameObject());
  ASSERT_EQ(client->Count(wire::Operation::INVEST_OFFER), 1u);
  auto request = client->Last<wire::InvestOfferRequest>(wire::Operation::INVEST_OFFER);
  EXPECT_EQ(request->PrizeIndex(), 1);
  EXPECT_EQ(request->ProfileVersion(), Player().Version());
  // The server counts it claimed and pays 200 gold.
  auto answer = New<wire::InvestOfferResponse>();
  auto profile = wire::Clone(Player().Thrift());
  profile->InvestOfferInfo()->ReceivedReward()->Add(1);
  answer->SetProfile(profile);
  auto award = New<wire::PrizeAwardResult>();
  auto paid = New<wire::Prize>();
  paid->SetPremiumFunds(200);
  award->SetCollectedPrize(paid);
  answer->SetAward(award);
  client->Answer(answer);
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(popup->headerText->Text(), Localize("lblInvestOffer"));
  EXPECT_EQ(popup->RewardsList()->Count(), 1u);
  Click(popup->_claimRewardsButton.get());
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(Ground(*screen, 2), colours->CollectedBackground());
  EXPECT_FALSE(screen->claimButton->Interactable());
}

TEST_F(InvestOfferTest, ARefusedClaimKeepsTheStageReadyAndTheInputFree) {
  auto client = shop_testing::RecordingClient::Install();
  ActiveInvestOfferScreen* screen = OpenStages();
  ASSERT_NE(screen, nullptr);
  Click(Tile(*screen, 3)->GameObject());
  Frames(15);  // a press right after a release is taken for a bounce
  Click(screen->claimButton->GameObject());
  ASSERT_EQ(client->Pending(), 1u);
  client->Fail(wire::ResponseError::TECHNICAL_ERROR);
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr);
  EXPECT_FALSE(IOH::IsClaimed(Game(), 2));
  EXPECT_EQ(Ground(*screen, 3), screen->stages->stagesSettings->AvailableBackground());
  EXPECT_TRUE(screen->claimButton->Interactable());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// By keys alone: along the strip to a ready stage, up to its claim (not to the top bar, which
// stands straighter above the strip) and Return claims it.
TEST_F(InvestOfferTest, KeysPickAReadyStageAndGoUpFromTheStripToItsClaim) {
  auto client = shop_testing::RecordingClient::Install();
  ActiveInvestOfferScreen* screen = OpenStages();
  ASSERT_NE(screen, nullptr);
  auto* input = Ui().InputModule();
  SceneObject* second = Tile(*screen, 2)->GameObject();
  for (int i = 0; i < 12 && input->Selected() != second; ++i) {
    SceneObject* at = input->Selected();
    if (at && at->Parent() == second->Parent())
      Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    else
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  }
  ASSERT_EQ(input->Selected(), second);
  // The ring leans with the tile it goes round.
  Frames(2);
  const UiPlate* ring = input->buttonHighlighter ? input->buttonHighlighter->frame.get() : nullptr;
  const UiPlate* ground = second->Find("Ground")->GetComponent<UiPlate>();
  ASSERT_TRUE(ring && ground);
  EXPECT_EQ(ring->lean, ground->lean);
  EXPECT_EQ(ring->radius, ground->radius);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(15);
  ASSERT_EQ(screen->stages->SelectedStage(), 1);
  ASSERT_TRUE(screen->claimButton->Interactable());
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(input->Selected(), screen->claimButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_EQ(client->Count(wire::Operation::INVEST_OFFER), 1u);
  EXPECT_EQ(client->Last<wire::InvestOfferRequest>(wire::Operation::INVEST_OFFER)->PrizeIndex(), 1);
}

// An offer of three stages, whose strip ends left of the claim: down from the claim still goes
// into the strip, to its nearest stage, and up from a ready stage picked there comes back.
TEST_F(InvestOfferTest, DownFromTheClaimGoesIntoAShortStrip) {
  auto prizes = Game().Config()->GetThriftData()->InvestOfferConfig()->Prizes();
  while (prizes->Count() > 3) prizes->RemoveAt(prizes->Count() - 1);
  ActiveInvestOfferScreen* screen = OpenStages();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->stages->Stages().size(), 3u);
  auto* input = Ui().InputModule();
  auto at = [&] { return input->Selected() ? input->Selected()->Path() : std::string("nothing"); };
  input->SetSelected(screen->claimButton->GameObject());
  Frames(3);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(3);
  SceneObject* now = input->Selected();
  ASSERT_TRUE(now && now->Parent() == Tile(*screen, 1)->GameObject()->Parent())
      << "down went to " << at();
  // The stage nearest the claim, the third, is ready: picked, it is claimed from above.
  EXPECT_EQ(now, Tile(*screen, 3)->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(15);
  ASSERT_TRUE(screen->claimButton->Interactable());
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(3);
  EXPECT_EQ(input->Selected(), screen->claimButton->GameObject()) << "up went to " << at();
}

// A claim whose answer was lost, and which the sync that judged it found taken, shows the stage
// collected and its claim off, instead of offering a claim that the server refuses.
TEST_F(InvestOfferTest, AClaimWhoseAnswerWasLostShowsTheStageAsTheServerHasIt) {
  auto client = shop_testing::RecordingClient::Install();
  ActiveInvestOfferScreen* screen = OpenStages();
  ASSERT_NE(screen, nullptr);
  Click(Tile(*screen, 3)->GameObject());
  Frames(15);  // a press right after a release is taken for a bounce
  Click(screen->claimButton->GameObject());
  ASSERT_EQ(client->Pending(), 1u);
  Player().Thrift()->InvestOfferInfo()->ReceivedReward()->Add(2);
  client->Lose(AnswerLost::Outcome::Applied);
  Frames(30);
  EXPECT_EQ(Ground(*screen, 3), screen->stages->stagesSettings->CollectedBackground());
  EXPECT_FALSE(screen->claimButton->Interactable());
}

TEST_F(InvestOfferTest, TheShopsTileOpensTheOfferWhichThePhonesStoreSellsAndWhichComesBackNoMore) {
  Reach(1, {}, false);
  Player().Thrift()->SetRegistrationClientVersion("7.1.4");
  auto product = New<wire::PurchaseProduct>();
  product->SetId("stv.invest_offer");
  product->SetSku("stv.invest_offer");
  product->SetPriceInDollars(9990);
  product->SetUniqueGoodType(wire::UniqueGoodType::INVEST_OFFER);
  Player().PurchaseProducts->Products()->Add(product);
  DependencyInjector::Resolve<InAppPurchaseManager>()->InvalidateProductCache();
  auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
  auto goods = wire::Clone(shopManager->PurchaseGoods);
  auto good = New<wire::PurchaseGood>();
  good->SetId("stv.invest_offer");
  good->SetUniqueGoodType(wire::UniqueGoodType::INVEST_OFFER);
  auto price = New<wire::GoodPrice>();
  price->SetSku("stv.invest_offer");
  price->SetPriceInDollars(9990);
  good->SetPrice(price);
  auto prize = New<wire::Prize>();
  prize->SetVipPoints(100);
  auto entry = New<wire::GoodPrize>();
  entry->SetActive(true);
  entry->SetPrize(prize);
  good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>());
  good->Prizes()->Add(entry);
  goods->Goods()->Add(good);
  shopManager->UpdateGoods(goods);
  DependencyInjector::Resolve<PurchaseGoodsStorage>()->Update(goods);

  auto* shop = Ui().Open<ShopScrollMainScreen>();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(Until([&] { return shop->Shown() && shop->IsReady() && Ui().IsInputEnabled(); }));
  ShopScrollElementInvestOffer* tile = nullptr;
  for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
    if (auto* invest = dynamic_cast<ShopScrollElementInvestOffer*>(element.get())) tile = invest;
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->_purchasingState->GameObject()->ActiveSelf());
  EXPECT_FALSE(tile->_activeState->GameObject()->ActiveSelf());
  EXPECT_EQ(tile->_purchasingState->Good(), good);
  shop->RequestOpenElement("invest_offer", SnapList::SnapAlignment::Center, "");
  Frames(60);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_invest_offer_tile.png");
  Click(tile->_purchasingState->openOfferButton->GameObject());
  PurchasingInvestOfferScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<PurchasingInvestOfferScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(popup->vipPointsLabel->Text(), "+100");
  EXPECT_EQ(popup->OfferCar(), IOH::GetCar(Game()));
  EXPECT_TRUE(popup->GameObject()->Find("Panel/Offer/StoreOnly")->ActiveSelf());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_invest_offer_popup.png");
  // Hidden under another screen, it closes when that one goes instead of coming back.
  auto* over = Ui().Open<MultiRewardPopupScreen>();
  ASSERT_NE(over, nullptr);
  over->Init("", "", New<List<Ptr<RewardPrize>>>(), true);
  ASSERT_TRUE(Until([&] { return popup->IsClosing() && over->Shown(); }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchasingInvestOfferScreen>(); }));
  ASSERT_TRUE(Until([&] { return shop->Shown() && Ui().IsInputEnabled(); }));
}

// A place's goods popups offer it once in a run, never to a profile of an older client, and
// from the dealer never to a player who has it.
void InvestOfferTest::OfferedOncePerRunFrom(wire::GoodPopupPlacement placement) {
  {
    const bool dealer = placement == wire::GoodPopupPlacement::CARDEALER;
    bool& shownFlag = dealer ? IOH::OfferInCarDealerShown : IOH::OfferInLobbyShown;
    auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
    OfferInPopupsOf(placement);
    IOH::OfferInLobbyShown = false;
    IOH::OfferInCarDealerShown = false;
    auto owner = New<Object>();
    int closed = 0;
    std::vector<Ptr<PurchaseGoodPopupPlacement>> visits;
    auto show = [&] {
      visits.push_back(New<PurchaseGoodPopupPlacement>(placement));
      visits.back()->Show(&Ui(), shopManager.get(), {{Keep{owner.get()}, [&] { ++closed; }}});
      Frames(30);
    };
    // A profile of an older client is not offered it.
    Player().Thrift()->SetRegistrationClientVersion("7.1.3");
    Reach(3, {}, false);
    show();
    EXPECT_EQ(Ui().GetScreen<PurchasingInvestOfferScreen>(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(shownFlag);
    Player().Thrift()->SetRegistrationClientVersion("7.1.4");
    int visitsClosed = 1;
    if (dealer) {
      // The dealer does not offer it to a player who has it.
      Reach(3, {0}, true);
      show();
      EXPECT_EQ(Ui().GetScreen<PurchasingInvestOfferScreen>(), nullptr);
      EXPECT_EQ(closed, ++visitsClosed);
      EXPECT_FALSE(shownFlag);
      Reach(3, {}, false);
    }
    show();
    auto* offer = Ui().GetScreen<PurchasingInvestOfferScreen>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(shownFlag);
    ASSERT_TRUE(Until([&] { return offer->Shown() && Ui().IsInputEnabled(); }));
    Escape();
    ++visitsClosed;
    ASSERT_TRUE(Until([&] { return closed == visitsClosed; }));
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<PurchasingInvestOfferScreen>() == nullptr; }));
    // Once in this run of the game.
    show();
    EXPECT_EQ(Ui().GetScreen<PurchasingInvestOfferScreen>(), nullptr);
    EXPECT_EQ(closed, ++visitsClosed);
    // Any place's showing marks the lobby's flag too: the next test starts afresh.
    IOH::OfferInLobbyShown = false;
    IOH::OfferInCarDealerShown = false;
  }
}

TEST_F(InvestOfferTest, TheLobbysGoodsPopupsOfferItOncePerRunAndNotToOlderProfiles) {
  OfferedOncePerRunFrom(wire::GoodPopupPlacement::LOBBY);
}

TEST_F(InvestOfferTest, TheDealersGoodsPopupsOfferItOncePerRunAndNotToOlderOrOwningProfiles) {
  OfferedOncePerRunFrom(wire::GoodPopupPlacement::CARDEALER);
}

TEST_F(InvestOfferTest, TheLobbyOffersItNoMoreOnceAnotherPlacesPopupsHaveOfferedIt) {
  Player().Thrift()->SetRegistrationClientVersion("7.1.4");
  Reach(1, {}, false);
  IOH::OfferInLobbyShown = false;
  IOH::OfferInCarDealerShown = false;
  auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
  auto owner = New<Object>();
  int closed = 0;
  for (auto place : {wire::GoodPopupPlacement::GARAGE, wire::GoodPopupPlacement::CARDEALER}) {
    SCOPED_TRACE(std::string(wire::EnumName(place)));
    IOH::OfferInLobbyShown = false;
    IOH::OfferInCarDealerShown = false;
    OfferInPopupsOf(place);
    auto elsewhere = New<PurchaseGoodPopupPlacement>(place);
    elsewhere->Show(&Ui(), shopManager.get(), {{Keep{owner.get()}, [&] { ++closed; }}});
    auto* offer = Ui().GetScreen<PurchasingInvestOfferScreen>();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(Until([&] { return offer->Shown() && Ui().IsInputEnabled(); }));
    Escape();
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<PurchasingInvestOfferScreen>() == nullptr; }));
    const int before = closed;
    OfferInPopupsOf(wire::GoodPopupPlacement::LOBBY);
    auto lobby = New<PurchaseGoodPopupPlacement>(wire::GoodPopupPlacement::LOBBY);
    lobby->Show(&Ui(), shopManager.get(), {{Keep{owner.get()}, [&] { ++closed; }}});
    Frames(30);
    EXPECT_EQ(Ui().GetScreen<PurchasingInvestOfferScreen>(), nullptr);
    EXPECT_EQ(closed, before + 1);
  }
  IOH::OfferInLobbyShown = false;
  IOH::OfferInCarDealerShown = false;
}

TEST_F(InvestOfferTest, TheShopsOwnGoodsPopupsOpenWhenTheShopIsShown) {
  Player().Thrift()->SetRegistrationClientVersion("7.1.4");
  Reach(1, {}, false);
  OfferInPopupsOf(wire::GoodPopupPlacement::STORE);
  auto* shop = Ui().Open<ShopScrollMainScreen>();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<PurchasingInvestOfferScreen>() != nullptr; }));
}

}  // namespace
