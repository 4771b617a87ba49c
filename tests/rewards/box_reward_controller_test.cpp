// The prize box opener: taps reveal the box's rewards one by one and the counter follows; a box
// with a special prize ends with three cards, the pick goes to the server, the picked card shows
// its prize and the others turn to a roulette mark and a decoy; the opener then closes.
#include "rewards/prize_boxes/box_reward_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

#include "cars/purchase_slots_screen.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_arc.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/reward_views.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_test_fixture.h"
#include "upgrades/cards/item_cards.h"
#include "upgrades/cards/suspension_cards.h"
#include "upgrades/model/upgrade_fixtures.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxResponse.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/WildCard.h"

namespace {

template <class T>
Ptr<List<Ptr<T>>> ListOf(std::initializer_list<Ptr<T>> items) {
  auto list = New<List<Ptr<T>>>();
  for (const auto& item : items) list->Add(item);
  return list;
}

// Answers the pick of a special prize as the server would: 30 gold, or with `storageFull` three
// nitro kits of which none fitted (the full prize waits for a slot).
class ScriptedBoxes : public PrizeBoxManager {
 public:
  int picks = 0;
  int32_t pickedSlot = -1;
  bool storageFull = false;
  // The server refuses the pick: its alert drops every input lock, then the failure callback
  // runs. With `takenAnyway` the profile no longer holds the box (the pick went through and
  // only its answer was lost, or the box is gone).
  bool refuse = false;
  bool takenAnyway = false;
  Ptr<Settings> settings;
  Ptr<UIManager> ui;
  void GetPrizeBox(int32_t id, wire::PrizeBoxType type, int32_t slot, bool special,
                   Callback<int32_t, wire::PrizeBoxType, Ptr<wire::PrizeBoxResponse>> onSuccess,
                   Callback<Failure> onFailure) override {
    ++picks;
    pickedSlot = special ? slot : -1;
    if (refuse) {
      if (takenAnyway) settings->Profile()->PrizeBoxes()->clear();
      ui->ClearInputLocks();
      onFailure.Fire(std::make_exception_ptr(std::runtime_error("refused")));
      return;
    }
    auto prize = New<wire::Prize>();
    auto award = New<wire::PrizeAwardResult>();
    if (storageFull) {
      auto kit = New<wire::PrizeConsumable>();
      kit->SetConsumable(wire::Consumable::NITROUS_KIT);
      kit->SetAmount(3);
      prize->SetConsumables(ListOf<wire::PrizeConsumable>({kit}));
      award->SetFullPrize(prize);
      auto pending = New<wire::InventoryItem>();
      award->SetPendingInventoryItems(ListOf<wire::InventoryItem>({pending}));
    } else {
      prize->SetPremiumFunds(30);
      award->SetFullPrize(prize);
      award->SetCollectedPrize(prize);
    }
    auto response = New<wire::PrizeBoxResponse>();
    response->SetAwardResult(award);
    onSuccess.Fire(id, type, response);
  }
};

class BoxRewardControllerTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/rewards", root_ / "rewards");
    fs::copy_file(ui::testing::SourceDir() + "/assets/rewards/View-BoxReward.yaml",
                  root_ / "test" / "View-BoxReward.yaml");
    settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
    // A current car: the decoy blueprints are drawn for it.
    settings->Cars()->AddCar(testing_upgrades::TestCar(7));
    auto car = New<wire::PlayerCar>();
    car->SetId(41);
    car->SetCarId(7);
    settings->Profile()->PlayerCars->Add(car);
    boxes = New<ScriptedBoxes>();
    boxes->settings = settings;
    boxes->ui = DependencyInjector::Resolve<UIManager>();
    DependencyInjector::ReplaceComponent<PrizeBoxManager>(boxes);
  }
  BoxRewardController* Open(int32_t id, Ptr<List<Ptr<RewardPrize>>> rewards) {
    auto* screen = Ui().Open<BoxRewardController>();
    if (!screen) return nullptr;
    Until([&] { return screen->Shown(); });
    screen->Init(id, wire::PrizeBoxType::PRO, rewards);
    return screen;
  }
  void Box(int32_t id, wire::PrizeBoxState state) {
    auto box = New<wire::PrizeBox>();
    box->SetId(id);
    box->SetType(wire::PrizeBoxType::PRO);
    box->SetState(state);
    settings->Profile()->PrizeBoxes()->Add(box);
  }
  static Ptr<List<Ptr<RewardPrize>>> Cash(std::initializer_list<int32_t> amounts) {
    auto list = New<List<Ptr<RewardPrize>>>();
    for (int32_t amount : amounts) {
      auto funds = New<PrizeViewWrappers::PrizeFunds>();
      funds->Amount = amount;
      list->Add(New<RewardPrize>(funds, nullptr, false));
    }
    return list;
  }
  // A tap on the chest, then the reveal until the chest waits again (or the opener is gone).
  void TapChest(BoxRewardController* screen) {
    Click(screen->treasureChest.get());
    Frames(2);
    Until([&] { return !Open() || screen->WaitsForTap(); });
  }
  bool Open() { return Ui().GetScreen<BoxRewardController>() != nullptr; }
  Ptr<Settings> settings;
  Ptr<ScriptedBoxes> boxes;
};

TEST_F(BoxRewardControllerTest, EachTapShowsTheNextRewardAndTheLastClosesTheOpener) {
  // The opening removed the box: no counter at first.
  auto* screen = Open(7, Cash({100, 200, 300}));
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->basicPrizeCounter->ActiveSelf());
  Frames(60);  // the chest has come in
  auto* face = screen->item1prizeCard->GetComponent<BoxPrizeSubcontroller>();
  for (int32_t shown : {1, 2}) {
    TapChest(screen);
    auto* funds = dynamic_cast<PrizeViewWrappers::PrizeFunds*>(face->Shown().get());
    ASSERT_NE(funds, nullptr) << shown;
    EXPECT_EQ(funds->Amount, 100 * shown);
    EXPECT_TRUE(screen->basicPrizeCounter->ActiveSelf());
    EXPECT_EQ(screen->basicPrizeCounterLbl->Text(), "x" + std::to_string(3 - shown));
    EXPECT_TRUE(screen->treasureChest->ActiveSelf());
  }
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_box_opener.png");
  // The last tap shows the last reward; the chest, empty now, counts nothing while the opener
  // waits its second before it closes.
  EXPECT_EQ(screen->RemainingRewards(), 1);
  Click(screen->treasureChest.get());
  ASSERT_TRUE(Until([&] {
    return !Open() ||
           (screen->item1prizeCard->ActiveInHierarchy() && screen->treasureChest->ActiveSelf());
  }));
  ASSERT_TRUE(Open()) << "the opener closed at once after the last reward";
  EXPECT_EQ(screen->RemainingRewards(), 0);
  EXPECT_FALSE(screen->basicPrizeCounter->ActiveSelf())
      << "the empty chest still says " << screen->basicPrizeCounterLbl->Text();
  ASSERT_TRUE(Until([&] { return !Open(); }));
  EXPECT_FALSE(boxes->picks);
}

// Every kind of reward a box holds draws its card at its own size inside the opener's card, so
// that its captions keep the look's smallest text, 24: cash, a kit, a wild card, coupons, an
// improver, boosters, a car, and gold and a further box, which have no small card and show the
// reward card, its leaning sides inside the opener's card too.
TEST_F(BoxRewardControllerTest, EachRewardsCardDrawsItsCaptionsAtTheirSizeInsideTheCard) {
  auto rewards = New<List<Ptr<RewardPrize>>>();
  auto add = [&](Ptr<Object> item) { rewards->Add(New<RewardPrize>(item, nullptr, false)); };
  auto funds = New<PrizeViewWrappers::PrizeFunds>();
  funds->Amount = 1500;
  add(funds);
  auto kit = New<wire::PrizeConsumable>();
  kit->SetConsumable(wire::Consumable::NITROUS_KIT);
  kit->SetAmount(3);
  add(kit);
  auto wild = New<wire::WildCard>();
  wild->SetType(wire::WildCardType::BLUEPRINT_YELLOW);
  add(wild);
  auto coupon = New<wire::PrizeCoupon>();
  coupon->SetCoupon(wire::Coupon::CUSTOMIZATION);
  coupon->SetAmount(2);
  add(coupon);
  auto improver = New<wire::UpgradeBlueprintImprover>();
  improver->SetCarId(7);
  improver->SetType(wire::UpgradeBlueprintImproverType::UPGRADE_1);
  add(improver);
  auto booster = New<wire::PrizeCarBooster>();
  booster->SetCarBooster(wire::CarBooster::POWER_BOOST);
  booster->SetAmount(2);
  add(booster);
  auto car = New<wire::PrizeCar>();
  car->SetCarId(7);
  car->SetPotentialRank(320);
  add(car);
  auto gold = New<PrizeViewWrappers::PrizePremiumFunds>();
  gold->Amount = 30;
  add(gold);
  auto box = New<wire::PrizePrizeBox>();
  box->SetType(wire::PrizeBoxType::ELITE);
  add(box);

  auto* screen = Open(7, rewards);
  ASSERT_NE(screen, nullptr);
  Frames(60);  // the chest has come in
  auto* face = screen->item1prizeCard->GetComponent<BoxPrizeSubcontroller>();
  for (size_t shown = 0; shown < rewards->size(); ++shown) {
    SCOPED_TRACE(shown);
    if (shown + 1 < rewards->size()) {
      TapChest(screen);
    } else {  // the last card stays a second before the opener closes
      Click(screen->treasureChest.get());
      ASSERT_TRUE(Until([&] {
        return !Open() ||
               (screen->item1prizeCard->ActiveInHierarchy() && screen->treasureChest->ActiveSelf());
      }));
    }
    ASSERT_TRUE(Open());
    ASSERT_EQ(face->Shown().get(), (*rewards)[shown]->PrizeItem.get());
    Ui().Canvas()->Rebuild();
    Frames(2);
    const ui::Rect slot = screen->item1->GetComponent<UiRect>()->WorldRect();
    SceneObject* card = nullptr;
    for (const Ptr<SceneObject>& child : face->GameObject()->Children())
      if (child->ActiveSelf()) card = child.get();
    ASSERT_NE(card, nullptr);
    for (UiPlate* plate : card->GetComponentsInChildren<UiPlate>()) {
      SceneObject* o = plate->GameObject();
      if (!o->ActiveInHierarchy() || o->Name() == "Glow") continue;
      ui::Rect drawn = o->GetComponent<UiRect>()->WorldRect();
      const float lean = std::tan(plate->lean * 3.14159265f / 180.0f) * drawn.Height() / 2;
      EXPECT_GE(drawn.x0 - lean, slot.x0 - 0.5f) << card->Name() << "/" << o->Name();
      EXPECT_LE(drawn.x1 + lean, slot.x1 + 0.5f) << card->Name() << "/" << o->Name();
      EXPECT_GE(drawn.y0, slot.y0 - 0.5f) << card->Name() << "/" << o->Name();
      EXPECT_LE(drawn.y1, slot.y1 + 0.5f) << card->Name() << "/" << o->Name();
    }
    int texts = 0;
    for (UiText* text : card->GetComponentsInChildren<UiText>()) {
      if (!text->GameObject()->ActiveInHierarchy() || text->Text().empty()) continue;
      auto* r = text->GameObject()->GetComponent<UiRect>();
      const float k = r->WorldRect().Height() / std::max(r->LocalRect().Height(), 1.0f);
      EXPECT_GE(text->Mesh().font_size * k, 23.5f)
          << card->Name() << "/" << text->GameObject()->Name() << " \"" << text->Text()
          << "\" is drawn at " << text->Mesh().font_size * k;
      ++texts;
    }
    EXPECT_GT(texts, 0) << card->Name() << " shows no caption";
  }
}

// The chest waits on a lit stage, not on a flat dark scrim: no single colour covers most of the
// screen, and the chest stands out as the screen's one big item.
TEST_F(BoxRewardControllerTest, TheChestStandsOnALitStage) {
  auto* screen = Open(7, Cash({100, 200, 300}));
  ASSERT_NE(screen, nullptr);
  Frames(60);  // the chest has come in
  const ui::Image img = Render();
  std::map<uint32_t, int> counts;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) ++counts[img.At(x, y) & 0xF0F0F0F0u];
  int most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  EXPECT_LT(most, img.width * img.height * 3 / 10) << "one flat colour fills the screen";
  const ui::Rect chest = screen->treasureChest->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(chest.Height(), 400.0f) << "the chest is a small item on a big screen";
  // The keys' highlight is drawn round the chest's rectangle: the hint below it stays clear of
  // that line, and the counter reads "x" as the chest's other texts do, not "X".
  const ui::Rect hint = screen->treasureChest->Find("Hint")->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(hint.y0, chest.y1) << "the highlight's edge runs through the hint";
  EXPECT_FALSE(screen->basicPrizeCounterLbl->upper);
}

// By keys alone one Return opens each reward: the chest keeps the keys while it opens and has them
// again when it stands closed for the next one.
TEST_F(BoxRewardControllerTest, ByKeysEachReturnShowsTheNextReward) {
  auto* screen = Open(7, Cash({100, 200, 300}));
  ASSERT_NE(screen, nullptr);
  Frames(60);  // the chest has come in
  // The first Return of a keyboard only shows where the keys are: on the chest.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  ASSERT_EQ(Ui().InputModule()->Selected(), screen->treasureChest.get());
  auto* face = screen->item1prizeCard->GetComponent<BoxPrizeSubcontroller>();
  for (int32_t shown : {1, 2}) {
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(2);
    Until([&] { return !Open() || screen->WaitsForTap(); });
    EXPECT_EQ(Ui().InputModule()->Selected(), screen->treasureChest.get()) << shown;
    auto* funds = dynamic_cast<PrizeViewWrappers::PrizeFunds*>(face->Shown().get());
    ASSERT_NE(funds, nullptr) << shown;
    EXPECT_EQ(funds->Amount, 100 * shown);
    EXPECT_EQ(screen->RemainingRewards(), 3 - shown);
  }
}

// The chest waits out its half second unseen and then fades in; the first card fades in above it
// from nothing, not drawn whole for a frame before its fade starts.
TEST_F(BoxRewardControllerTest, TheChestAndTheFirstCardComeInFromNothing) {
  auto* screen = Open(7, Cash({100, 200}));
  ASSERT_NE(screen, nullptr);
  auto alpha = [](const Ref<SceneObject>& object) {
    return object->GetComponent<CanvasGroup>()->Alpha();
  };
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_LT(alpha(screen->treasureChest), 0.01f) << "the chest stands whole at frame " << frame;
    Frames(1);
  }
  ASSERT_TRUE(Until([&] { return screen->WaitsForTap(); }));
  EXPECT_GT(alpha(screen->treasureChest), 0.99f);
  Click(screen->treasureChest.get());
  ASSERT_TRUE(Until([&] { return screen->item1->ActiveSelf(); }));
  EXPECT_LT(alpha(screen->item1), 0.01f) << "the first card shows whole before it fades in";
}

TEST_F(BoxRewardControllerTest, ATapWhileTheChestComesInShowsTheFirstRewardAtOnce) {
  auto* screen = Open(7, Cash({100, 200}));
  ASSERT_NE(screen, nullptr);
  Frames(2);
  Click(screen->treasureChest.get());
  Frames(40);
  EXPECT_EQ(screen->RemainingRewards(), 1);
}

TEST_F(BoxRewardControllerTest, ASpecialBoxEndsWithThreeCardsAndThePickedOneShowsTheServersPrize) {
  Box(9, wire::PrizeBoxState::SPECIAL);
  SpecialPrizeOutcome seen;
  auto* screen = Open(9, nullptr);
  ASSERT_NE(screen, nullptr);
  screen->Picked += {Keep{boxes}, [&](SpecialPrizeOutcome o) { seen = o; }};
  Frames(60);
  TapChest(screen);
  ASSERT_TRUE(Until([&] { return screen->CardPressesAllowed() && Ui().IsInputEnabled(); }));
  for (auto* item : {screen->item1.get(), screen->item2.get(), screen->item3.get()})
    EXPECT_TRUE(item->ActiveSelf());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_box_cards.png");
  Click(screen->item3.get());  // the right card is slot 2
  ASSERT_EQ(boxes->picks, 1);
  EXPECT_EQ(boxes->pickedSlot, 2);
  Frames(60);
  auto* picked = screen->item3prizeCard->GetComponent<BoxPrizeSubcontroller>();
  auto* gold = dynamic_cast<PrizeViewWrappers::PrizePremiumFunds*>(picked->Shown().get());
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->Amount, 30);
  // Gold has no small card: the card shows the reward card with its coin, not the amount alone
  // on an empty tile.
  auto* view = picked->otherRewardParentGO->GetComponentInChildren<BigRewardController>();
  ASSERT_NE(view, nullptr) << "the gold stands on the card without its coin";
  EXPECT_TRUE(view->prizeImage->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(view->prizeImage->Picture().empty());
  // No roulette won: the first other card shows the roulette mark, the next a decoy.
  auto* left = screen->item2prizeCard->GetComponent<BoxPrizeSubcontroller>();
  auto* middle = screen->item1prizeCard->GetComponent<BoxPrizeSubcontroller>();
  EXPECT_TRUE(left->ShowsRoulette());
  // The roulette mark fills its card as the decoy beside it does, not a stamp in its middle.
  SceneObject* mark = left->rouletteParentGO->Find("Element-Toolkit-Item-Small-Roulette");
  ASSERT_NE(mark, nullptr);
  const ui::Rect card = screen->item2->GetComponent<UiRect>()->WorldRect();
  const ui::Rect drawn = mark->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(drawn.Height(), card.Height() * 0.8f) << "the roulette mark is a stamp on its card";
  EXPECT_FALSE(middle->ShowsRoulette());
  EXPECT_NE(middle->Shown(), nullptr);
  EXPECT_FALSE(seen.RouletteWon);
  EXPECT_FALSE(seen.NotEnoughStorage);
  ASSERT_TRUE(Until([&] { return !Open(); }));
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// The chest's gold halo goes with the chest: while the player picks a card, and after, no empty
// ring is left on the stage where the chest stood.
TEST_F(BoxRewardControllerTest, TheChestsHaloGoesWithTheChestWhenTheCardsComeUp) {
  Box(9, wire::PrizeBoxState::SPECIAL);
  auto* screen = Open(9, nullptr);
  ASSERT_NE(screen, nullptr);
  Frames(60);
  auto ringsOffTheCards = [&] {
    int rings = 0;
    for (UiArc* arc : screen->GameObject()->GetComponentsInChildren<UiArc>()) {
      bool onACard = false;
      for (SceneObject* o = arc->GameObject(); o; o = o->Parent())
        onACard = onACard || o == screen->item1.get() || o == screen->item2.get() ||
                  o == screen->item3.get() || o == screen->treasureChest.get();
      if (!onACard) ++rings;
    }
    return rings;
  };
  EXPECT_EQ(ringsOffTheCards(), 0) << "a ring stands apart from the chest";
  TapChest(screen);
  ASSERT_TRUE(Until([&] { return screen->CardPressesAllowed() && Ui().IsInputEnabled(); }));
  ASSERT_FALSE(screen->treasureChest->ActiveInHierarchy());
  EXPECT_EQ(ringsOffTheCards(), 0) << "the chest's halo stays behind the cards without its chest";
}

// A refused pick leaves the cards to press again while the box still waits for its pick; once
// the profile no longer holds it, the opener goes instead of asking for it again and again.
TEST_F(BoxRewardControllerTest, ARefusedPickLetsThePlayerPickAgainOrLeaveOnceTheBoxIsGone) {
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "the box is gone" : "the box still waits");
    settings->Profile()->PrizeBoxes()->clear();
    Box(9, wire::PrizeBoxState::SPECIAL);
    boxes->picks = 0;
    boxes->refuse = true;
    boxes->takenAnyway = taken;
    auto* screen = Open(9, nullptr);
    ASSERT_NE(screen, nullptr);
    Frames(60);
    TapChest(screen);
    ASSERT_TRUE(Until([&] { return screen->CardPressesAllowed() && Ui().IsInputEnabled(); }));
    Click(screen->item1.get());
    ASSERT_EQ(boxes->picks, 1);
    EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
    if (taken) {
      EXPECT_TRUE(Until([&] { return !Open(); }));
      continue;
    }
    Frames(30);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(screen->CardPressesAllowed());
    boxes->refuse = false;
    Click(screen->item2.get());
    EXPECT_EQ(boxes->picks, 2);
    EXPECT_EQ(boxes->pickedSlot, 0);
    EXPECT_TRUE(Until([&] { return !Open(); }));
  }
}

// The chest's pictures follow the box type; an elite box at Christmas has its own.
TEST_F(BoxRewardControllerTest, TheChestIsDrawnForItsBoxType) {
  EXPECT_EQ(BoxRewardController::SpriteSuffix(wire::PrizeBoxType::BASIC, false), "1");
  EXPECT_EQ(BoxRewardController::SpriteSuffix(wire::PrizeBoxType::ELITE, false), "3");
  EXPECT_EQ(BoxRewardController::SpriteSuffix(wire::PrizeBoxType::ELITE, true), "5.xmas");
  EXPECT_EQ(BoxRewardController::SpriteSuffix(wire::PrizeBoxType::PRO, true), "2");
  auto* screen = Open(7, Cash({100}));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->boxBody->Picture(), "sprites/BoxOpener/Body2-large");
  EXPECT_EQ(screen->boxBodyCapClose->Picture(), "sprites/BoxOpener/CapClose2-large");
  EXPECT_EQ(screen->boxBodyCapOpen->Picture(), "sprites/BoxOpener/CapOpen2-large");
  EXPECT_TRUE(screen->boxBodyCapClose->GameObject()->ActiveSelf());
  EXPECT_FALSE(screen->boxBodyCapOpen->GameObject()->ActiveSelf());
}

// A press anywhere while the chest comes in skips its appearance and opens it.
TEST_F(BoxRewardControllerTest, APressAnywhereWhileTheChestComesInSkipsIt) {
  auto* screen = Open(7, Cash({100, 200}));
  ASSERT_NE(screen, nullptr);
  Frames(2);
  const glm::vec2 corner{40, 40};
  Frame({Mouse(SDL_MOUSEMOTION, corner), Mouse(SDL_MOUSEBUTTONDOWN, corner)});
  Frame({Mouse(SDL_MOUSEBUTTONUP, corner)});
  Frames(40);
  EXPECT_EQ(screen->RemainingRewards(), 1);
}

// Nothing of the pick fitted: the roulette gets the full prize, the player hears of the kits
// once the card has turned, and the card shows them in their no-space look; no slot purchase
// is offered for what was never handed over.
TEST_F(BoxRewardControllerTest, APickThatCollectedNothingShowsTheFullPrizeAndSaysSo) {
  Box(9, wire::PrizeBoxState::SPECIAL);
  boxes->storageFull = true;
  boxes->IsPrizeInProgress = true;  // tickers wait while a box is opened: they can be counted
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  auto* screen = Open(9, nullptr);
  ASSERT_NE(screen, nullptr);
  Frames(60);
  TapChest(screen);
  ASSERT_TRUE(Until([&] { return screen->CardPressesAllowed() && Ui().IsInputEnabled(); }));
  size_t before = tickers->Count();
  Click(screen->item1.get());
  ASSERT_EQ(boxes->picks, 1);
  EXPECT_TRUE(screen->NotEnoughStorage());
  EXPECT_EQ(screen->Outcome().RoulettePrize, screen->Outcome().FullPrize);
  EXPECT_EQ(tickers->Count(), before);  // not before the card has turned
  Frames(60);
  EXPECT_EQ(tickers->Count(), before + 1);
  auto* picked = screen->item1prizeCard->GetComponent<BoxPrizeSubcontroller>();
  auto kit = Cast<wire::PrizeConsumable>(picked->Shown());
  ASSERT_TRUE(kit);
  EXPECT_EQ(kit->Amount(), 3);
  EXPECT_TRUE(picked->consumableParent->ActiveSelf());
  EXPECT_FALSE(Ui().GetScreen<PurchaseSlotsScreen>());
  ASSERT_TRUE(Until([&] { return !Open(); }));
}

// The cards not picked: with a won roulette both turn to decoys of different kinds, without
// one the first shows the roulette mark and the next a decoy.
TEST_F(BoxRewardControllerTest, TheCardsNotPickedTurnToARouletteMarkOrDecoys) {
  auto* screen = Open(7, nullptr);
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 20; ++i) {
    auto won = screen->GetNotOpenedFakeBoxes(true);
    ASSERT_EQ(won.size(), 3u);  // nothing picked yet: every slot
    for (const auto& fake : won) {
      EXPECT_FALSE(fake.roulette);
      EXPECT_TRUE(fake.prize);
    }
    auto lost = screen->GetNotOpenedFakeBoxes(false);
    EXPECT_TRUE(lost[0].roulette);
    EXPECT_FALSE(lost[1].roulette);
    EXPECT_TRUE(lost[1].prize);
  }
}

TEST(BoxDecoys, EachDrawGivesItsKindWithinItsRange) {
  for (int i = 0; i < 20; ++i) {
    auto improver =
        Cast<wire::UpgradeBlueprintImprover>(BoxRewardController::GenerateRandomPrize(0));
    ASSERT_TRUE(improver);
    EXPECT_EQ(improver->Type(), wire::UpgradeBlueprintImproverType::MODIFY_3);
    auto blueprint = Cast<wire::UpgradeBlueprint>(BoxRewardController::GenerateRandomPrize(1));
    ASSERT_TRUE(blueprint);
    EXPECT_EQ(blueprint->PlusPoints(), 3);
    EXPECT_LE(static_cast<int>(blueprint->Unit()), 2);
    auto kit = Cast<wire::PrizeConsumable>(BoxRewardController::GenerateRandomPrize(2));
    ASSERT_TRUE(kit);
    EXPECT_GE(kit->Amount(), 1);
    EXPECT_LE(kit->Amount(), 10);
    EXPECT_NE(kit->Consumable(), wire::Consumable::RANDOM_KIT);
    auto booster = Cast<wire::PrizeCarBooster>(BoxRewardController::GenerateRandomPrize(3));
    ASSERT_TRUE(booster);
    EXPECT_NE(booster->CarBooster(), wire::CarBooster::PERFECT_RT_BOOST);
    EXPECT_GE(booster->Amount(), 2);
    EXPECT_LE(booster->Amount(), 4);
    auto funds = Cast<PrizeViewWrappers::PrizeFunds>(BoxRewardController::GenerateRandomPrize(5));
    ASSERT_TRUE(funds);
    EXPECT_GE(funds->Amount, 1000);
    EXPECT_LE(funds->Amount, 5000);
  }
}

}  // namespace

// A player who owns no car has no car to draw the decoy parts for: the pick by keys still turns
// the other cards and the opener goes, leaving the keys to the screen below.
class BoxRewardWithoutCarTest : public BoxRewardControllerTest {
 protected:
  void SetUp() override {
    BoxRewardControllerTest::SetUp();
    settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));  // owns no car
  }
};

TEST_F(BoxRewardWithoutCarTest, APickByKeysStillTurnsTheOtherCardsAndTheOpenerGoes) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    settings->Profile()->PrizeBoxes()->clear();
    Box(9, wire::PrizeBoxState::SPECIAL);
    auto* screen = Open(9, nullptr);
    ASSERT_NE(screen, nullptr);
    Frames(60);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);  // the keys show on the chest
    Frames(2);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);  // the chest opens to the three cards
    ASSERT_TRUE(Until([&] { return screen->CardPressesAllowed() && Ui().IsInputEnabled(); }));
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);  // the middle card is picked
    Frames(60);
    for (auto* card : {screen->item2prizeCard.get(), screen->item3prizeCard.get()}) {
      auto* face = card->GetComponent<BoxPrizeSubcontroller>();
      EXPECT_TRUE(face->ShowsRoulette() || face->Shown()) << "a card not picked stands empty";
    }
    ASSERT_TRUE(Until([&] { return !Open(); })) << "the opener strands the player";
    EXPECT_TRUE(Ui().IsInputEnabled());
  }
}

namespace {

// Each prize kind a server's box can hold comes out on its own small card, drawn with the
// caption the card gives it.
TEST_F(BoxRewardControllerTest, EachPrizeKindOfABoxShowsOnItsOwnSmallCard) {
  auto booster = [] {
    auto prize = New<wire::Prize>();
    auto b = New<wire::PrizeCarBooster>();
    b->SetCarBooster(wire::CarBooster::GRIP_BOOST);
    b->SetAmount(2);
    prize->SetCarBoosters(ListOf<wire::PrizeCarBooster>({b}));
    return prize;
  };
  auto improver = [] {
    auto prize = New<wire::Prize>();
    auto i = New<wire::UpgradeBlueprintImprover>();
    i->SetCarId(7);
    i->SetType(wire::UpgradeBlueprintImproverType::UPGRADE_1);
    prize->SetBlueprintImprovers(ListOf<wire::UpgradeBlueprintImprover>({i}));
    return prize;
  };
  auto suspension = [] {
    auto prize = New<wire::Prize>();
    auto u = New<wire::SuspensionTuningUpgrade>();
    u->SetType(wire::SuspensionTuningType::FRONT_COILOVERS);
    u->SetLevel(wire::SuspensionTuningLevel::MEDIUM);
    u->SetCarId(7);
    prize->SetSuspensionUpgrades(ListOf<wire::SuspensionTuningUpgrade>({u}));
    return prize;
  };
  const struct {
    const char* kind;
    std::function<Ptr<wire::Prize>()> prize;
    std::function<SceneObject*(BoxPrizeSubcontroller&)> parent;
    std::function<std::string(SceneObject&)> caption;
    std::string expected;
  } cases[] = {
      {"booster", booster, [](BoxPrizeSubcontroller& c) { return c.carBoosterParentGO.get(); },
       [](SceneObject& o) {
         auto* card = o.GetComponentInChildren<ItemSmallCarBoosterSubcontroller>();
         return card ? card->carboosterNameLabel->Text() + " " + card->carboosterCountLabel->Text()
                     : std::string("no booster card");
       },
       Localize("labelBoosterName2") + " x2"},
      {"improver", improver, [](BoxPrizeSubcontroller& c) { return c.improverParent.get(); },
       [](SceneObject& o) {
         auto* card = o.GetComponentInChildren<ItemSmallImproverSubcontroller>();
         return card ? card->improverTypeLabel->Text() : std::string("no improver card");
       },
       Localize("labelNewMechanicUpgraderName")},
      {"suspension", suspension,
       [](BoxPrizeSubcontroller& c) { return c.suspensionUpgradeParent.get(); },
       [](SceneObject& o) {
         auto* card = o.GetComponentInChildren<ItemSmallSuspensionUpgradeSubcontroller>();
         return card ? card->categoryName->Text() : std::string("no suspension card");
       },
       Localize("Upgrade_SUSPENSION_FRONT_COILOVERS")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto* screen = Open(7, PrizeExtention::ToRewardPrizes(c.prize(), nullptr));
    ASSERT_NE(screen, nullptr);
    Frames(60);
    auto* face = screen->item1prizeCard->GetComponent<BoxPrizeSubcontroller>();
    ASSERT_NE(face, nullptr);
    Click(screen->treasureChest.get());
    // The opener closes a second after its last reward: the card is read while it shows.
    ASSERT_TRUE(Until([&] { return !Open() || screen->item1prizeCard->ActiveInHierarchy(); }));
    ASSERT_TRUE(Open());
    SceneObject* parent = c.parent(*face);
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent->ActiveSelf()) << "the kind's own card is not the one shown";
    EXPECT_FALSE(face->otherRewardParentGO->ActiveSelf());
    EXPECT_EQ(c.caption(*parent), c.expected);
    ASSERT_TRUE(Until([&] { return !Open(); }));
  }
}

}  // namespace
