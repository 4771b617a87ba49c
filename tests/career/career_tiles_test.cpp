/*
 * Exercises the career's stage and race tiles in two ways: by instantiating a tile's template
 * under the lobby and filling it with Init or InitRewards, or by opening the career screen and
 * pressing through to its tiles. Tests that need special data write it into the profile's live
 * stage and race records first, because a tile is filled from the records it is handed. Positions
 * and pictures are read after some frames have run, and screen changes are waited for with Until.
 * The percentage text is checked on its own, without the fixture or any tile.
 */
#include "career/career_tiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "career/career_screen.h"
#include "cars/car_info_view.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/car_shop_tile_list.h"
#include "cars/dealer/cars_filter.h"
#include "core/settings/options.h"
#include "player/catalogue/cars.h"

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "offline_lobby_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/views/reward_views.h"
#include "shop/funds/price_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarClassTier.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/EventRestrictions.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"

namespace {

// Keeps the price it was asked about and answers neither way, as when the funds are short.
class HeldPrices : public PriceManager {
 public:
  // Holds the prices in the order they were asked about, so its size also tells how many times the
  // check ran.
  std::vector<Ptr<wire::Price>> checked;
  // Neither callback is invoked, so whatever the caller put behind the funds check stays undone
  // and the test can look at the state right after the tap.
  void CheckFunds(const Ptr<wire::Price>& price, Callback<>, Callback<>, bool, bool,
                  STV::ConfirmPurchaseScreenConfig) override {
    checked.push_back(price);
  }
};

using CareerTilesTest = career_testing::OfflineLobbyTest;

}  // namespace

TEST_F(CareerTilesTest, ABetRaceAsksForTheBetInCashBeforeAnythingElse) {
  auto prices = New<HeldPrices>();
  DependencyInjector::ReplaceComponent<PriceManager>(prices);
  const auto& career = DependencyInjector::Resolve<Settings>()->Profile()->Career;
  ASSERT_TRUE(career && career->CurrentStage() && career->CurrentStage()->Races());
  const auto& stage = career->CurrentStage();
  const auto& race = (*stage->Races())[0];
  race->SetBetInFunds(250);

  auto* lobby = Ui().GetScreen<LobbyScreen>();
  Ptr<SceneObject> o =
      Resources::LoadTemplate("Career/Element-Career-RaceTile")->Instantiate(lobby->GameObject());
  auto* tile = o->GetComponent<CareerRaceTile>();
  ASSERT_NE(tile, nullptr);
  // The arguments are the stage, its index, the race, the race's index and the index of the race
  // that is due. The last two are equal here, so the tile is for the due race.
  tile->Init(stage, 0, race, 0, 0);
  ASSERT_TRUE(tile->button);
  tile->button->Press();
  ASSERT_EQ(prices->checked.size(), 1u);
  EXPECT_EQ(prices->checked[0]->Amount(), 250);
  // The bet is asked for in cash alone: 250 in the ordinary amount and nothing in the premium one.
  EXPECT_EQ(prices->checked[0]->PremiumAmount(), 0);
  Frames(3);
  EXPECT_EQ(Ui().GetScreen<LobbyScreen>(), lobby);  // short of funds: nothing else opened
}

// A stage that admits a class none of the player's cars is of: its due race reads "Car dealer",
// and the tap opens the dealer on that class's cars under the class filter's header.
TEST_F(CareerTilesTest, ADueRaceNoOwnedCarSuitsOpensTheDealerOnTheStagesClass) {
  auto& settings = *DependencyInjector::Resolve<Settings>();
  // The offline world's cars are all of one class: the dealer gets one of another beside them.
  OfflineStockCarOptions options;
  // Only the name and class are made up; the asset is borrowed from the first stock car, since the
  // dealer is later waited on until it has finished loading a car.
  options.assetName = OfflineModeManager::StockCarsForTesting().front();
  options.modelName = "Other class";
  options.carClass = wire::CarClass::MODERN_SPORTS;
  Ptr<Cars::Car> other =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(options);
  settings.Cars()->AddCar(other);
  // AddCar puts the new car in the catalogue, not among the player's own. The loop proves the
  // premise: if one owned car were of this class, the race could be entered and the tile would
  // have no reason to send the player to the dealer.
  for (const Ptr<PlayerCar>& car : settings.Profile()->PlayerCars->Items())
    ASSERT_NE(car->StockCar()->Class(), wire::CarClass::MODERN_SPORTS);
  const auto& stage = settings.Profile()->Career->CurrentStage();
  auto rules = New<wire::EventRestrictions>();
  // The restriction is a set of class and tier pairs. With the new car's pair as its single entry,
  // both the class and the tier that the dealer must filter by are fixed.
  auto pairs = New<Set<Ptr<wire::CarClassTier>>>();
  pairs->Add(other->CarClassTier());
  rules->SetCarClassTiers(pairs);
  stage->SetRestrictions(rules);
  const int32_t due = settings.Profile()->Career->CurrentRaceNr();

  auto* lobby = Ui().GetScreen<LobbyScreen>();
  Ptr<SceneObject> o =
      Resources::LoadTemplate("Career/Element-Career-RaceTile")->Instantiate(lobby->GameObject());
  auto* tile = o->GetComponent<CareerRaceTile>();
  ASSERT_NE(tile, nullptr);
  // Passing the same number as the race's index and as the due index makes this the race to be
  // driven next, the state in which the button's label depends on the cars owned.
  tile->Init(stage, settings.Profile()->Career->CurrentStageNr(), (*stage->Races())[due], due, due);
  EXPECT_EQ(tile->raceStateText->Text(), Localize("buttonLabelCarDealer"));
  Click(tile->button->GameObject());
  CarShopScreen* dealer = nullptr;
  // The lambda assigns the outer pointer on each poll, so once the wait succeeds the dealer is set
  // and can be used below. It also waits out the car being loaded and the input lock, not just the
  // screen's appearance.
  ASSERT_TRUE(Until([&] {
    dealer = Ui().GetScreen<CarShopScreen>();
    return dealer && dealer->Shown() && !dealer->IsLoadingCar() && Ui().IsInputEnabled();
  }));
  ASSERT_TRUE(dealer->filterHeader);
  EXPECT_EQ(dealer->filterHeader->Text(), Localize("CardealerFeedDisabledCareerFilter"));
  const Ptr<FilteredCars>& listed = dealer->tileList->GetFilteredCars();
  ASSERT_TRUE(listed);
  // Without this an empty list would pass the loop below with nothing compared.
  ASSERT_FALSE(listed->InStockCars.empty());
  for (const Ptr<FilteredCar>& car : listed->InStockCars) {
    SCOPED_TRACE(car->Id());
    // Class and tier are both compared with the added car, because the stage's restriction names
    // them as a pair.
    EXPECT_EQ(car->Car()->Class(), other->Class());
    EXPECT_EQ(car->Tier(), other->Tier());
  }
}

TEST_F(CareerTilesTest, AStageTileListsTheClassesItsEndLicenses) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  const auto& career = DependencyInjector::Resolve<Settings>()->Profile()->Career;
  ASSERT_TRUE(career && career->CurrentStage());
  struct Case {
    int32_t stage;
    bool licenses;
  };
  // The same stage record is used for all three cases and just the index changes, so the outcome
  // hangs on the index: 0 and 7 show the licence row, 8 hides it.
  for (Case c : {Case{0, true}, Case{7, true}, Case{8, false}}) {
    SCOPED_TRACE(c.stage);
    Ptr<SceneObject> o = Resources::LoadTemplate("Career/Element-Career-StageTile")
                             ->Instantiate(lobby->GameObject());
    auto* tile = o->GetComponent<CareerStageTile>();
    ASSERT_NE(tile, nullptr);
    tile->InitRewards(career->CurrentStage(), c.stage);
    SceneObject* row = o->Find("Reward/License");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ActiveSelf(), c.licenses);
    // Counts children that are both named as a licence badge and switched on; inactive ones left
    // in the row by the template do not count.
    int badges = 0;
    for (const auto& child : row->Children())
      badges += child->Name().starts_with("License-") && child->ActiveSelf();
    EXPECT_EQ(badges > 0, c.licenses);
    // Each case gets a fresh tile and removes it, so no earlier tile stays under the lobby while
    // the next is examined.
    Destroy(o.get());
  }
}

// The stage's licence row, its prize car row and the reward plate's caption each keep a place of
// their own, whether or not the stage pays a car.
TEST_F(CareerTilesTest, AStagesLicenceRowKeepsClearOfItsPrizeCarAndTheRewardCaption) {
  auto& settings = *DependencyInjector::Resolve<Settings>();
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  const auto& career = settings.Profile()->Career;
  ASSERT_TRUE(career && career->CurrentStage() && career->CurrentStage()->StageAward());
  ASSERT_TRUE(settings.Cars() && !settings.Cars()->All().empty());
  const auto& stage = career->CurrentStage();
  auto car = New<wire::PrizeCar>();
  car->SetCarId(settings.Cars()->All().front()->Id());
  auto cars = New<List<Ptr<wire::PrizeCar>>>();
  cars->Add(car);
  // World rectangles put the three rows in one space, so they can be compared even if they hang at
  // different depths in the tile.
  auto rect = [](SceneObject* o) { return o->GetComponent<UiRect>()->WorldRect(); };
  auto overlap = [](const ui::Rect& a, const ui::Rect& b) { return !a.Intersect(b).Empty(); };
  for (bool paysCar : {true, false}) {
    SCOPED_TRACE(paysCar ? "a car" : "no car");
    // Both passes write to the same stage award, so the pass without a car has to clear the list
    // explicitly or it would inherit the car from the first pass.
    stage->StageAward()->SetPrizeCars(paysCar ? cars : nullptr);
    Ptr<SceneObject> o = Resources::LoadTemplate("Career/Element-Career-StageTile")
                             ->Instantiate(lobby->GameObject());
    o->GetComponent<CareerStageTile>()->InitRewards(stage, 1);
    // A frame runs between filling the tile and measuring it, so that the layout can take in which
    // rows are switched on.
    Frames(1);
    SceneObject* licence = o->Find("Reward/License");
    SceneObject* prize = o->Find("Reward/PrizeCar");
    SceneObject* caption = o->Find("Reward/Caption");
    ASSERT_TRUE(licence && prize && caption);
    ASSERT_TRUE(licence->ActiveInHierarchy());
    EXPECT_EQ(prize->ActiveInHierarchy(), paysCar);
    EXPECT_FALSE(overlap(rect(licence), rect(caption))) << "the licence covers the caption";
    // The car row is compared only when the stage pays a car; otherwise it is inactive and its
    // rectangle covers nothing that is drawn.
    EXPECT_FALSE(paysCar && overlap(rect(licence), rect(prize))) << "the licence covers the car";
    Destroy(o.get());
  }
}

TEST_F(CareerTilesTest, TheOpenStageHeaderShowsWhatItsEndPays) {
  auto* career = Ui().Open<CareerScreen>();
  // Waits for the tiles as well as the screen, because the next step indexes the first tile, and
  // for input, because a press is about to be made.
  ASSERT_TRUE(Until([&] {
    return career && career->Shown() && !career->StageTiles().empty() && Ui().IsInputEnabled();
  }));
  career->StageTiles()[0]->button->Press();
  // The race tiles appear some time after the press; the header is looked at only once they exist
  // and input is back on.
  ASSERT_TRUE(Until([&] { return !career->RaceTiles().empty() && Ui().IsInputEnabled(); }));
  Frames(30);
  SceneObject* header = career->Skeleton()->Header();
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->Find("Reward/License")->ActiveSelf());
  // The picture is written out for viewing; no check is made on its contents.
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_career_races.png");
}

// Every race of the open stage names its opponent's car by its class and tier beside the name.
TEST_F(CareerTilesTest, ARaceShowsTheOpponentCarsClassAndTier) {
  auto* career = Ui().Open<CareerScreen>();
  ASSERT_TRUE(Until([&] {
    return career && career->Shown() && !career->StageTiles().empty() && Ui().IsInputEnabled();
  }));
  career->StageTiles()[0]->button->Press();
  ASSERT_TRUE(Until([&] { return !career->RaceTiles().empty() && Ui().IsInputEnabled(); }));
  // The wait above ends only when there is at least one race tile, so this loop has something to
  // check.
  for (const auto& tile : career->RaceTiles()) {
    SceneObject* icon = tile->GameObject()->Find("RaceContent/Opponent/Class");
    ASSERT_NE(icon, nullptr);
    auto* picture = icon->GetComponent<UiPicture>();
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->Picture().find("Main/Class_"), std::string::npos) << picture->Picture();
  }
}

TEST_F(CareerTilesTest, StagesAheadRestInTheLockedLook) {
  auto* career = Ui().Open<CareerScreen>();
  ASSERT_TRUE(Until([&] {
    return career && career->Shown() && !career->StageTiles().empty() && Ui().IsInputEnabled();
  }));
  Frames(30);
  const int32_t current =
      DependencyInjector::Resolve<Settings>()->Profile()->Career->CurrentStageNr();
  for (const Ref<CareerStageTile>& tile : career->StageTiles()) {
    SCOPED_TRACE(tile->StageIndex());
    auto* styled = tile->GameObject()->GetComponent<UiStyled>();
    ASSERT_NE(styled, nullptr);
    // Only stages after the current one are locked. With stage 2 current, stage 3 rests in
    // "locked", while stages 0 to 2 rest in the plain state, whose name is empty.
    EXPECT_EQ(styled->RestState(), tile->StageIndex() > current ? "locked" : "");
  }
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_career.png");
}

TEST_F(CareerTilesTest, ARaceShowsWhatItAddsToTheStageAwardAsRewardCards) {
  const auto& career = DependencyInjector::Resolve<Settings>()->Profile()->Career;
  ASSERT_TRUE(career && career->CurrentStage() && career->CurrentStage()->Races());
  const auto& stage = career->CurrentStage();
  const auto& races = *stage->Races();
  // The last race of the stage is its boss race, the one whose tile also concerns the stage's own
  // award.
  const auto& race = races[races.Count() - 1];
  ASSERT_TRUE(race->Award() && stage->StageAward());
  // The amounts are picked so that the race adds 1500 - 1000 = 500 to what the stage award already
  // gives.
  race->Award()->SetFunds(1500);
  stage->StageAward()->SetFunds(1000);
  // A boss tile whose stage pays a car shows the car in place of the reward cards, so the cars are
  // cleared for the cards to appear.
  stage->StageAward()->SetPrizeCars(nullptr);
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  Ptr<SceneObject> o =
      Resources::LoadTemplate("Career/Element-Career-RaceTile")->Instantiate(lobby->GameObject());
  auto* tile = o->GetComponent<CareerRaceTile>();
  ASSERT_NE(tile, nullptr);
  // The boss tile is filled again at every opening of the list: its cards do not pile up.
  size_t firstFill = 0;
  for (int fill = 0; fill < 2; ++fill) {
    tile->Init(stage, 0, race, races.Count() - 1, 0);
    Frames(1);
    std::vector<MiniRewardController*> cards;
    // Only children that carry the reward controller are counted, so other objects under the same
    // parent do not disturb the numbers.
    for (const auto& child : tile->rewardsParent->Children())
      if (auto* card = child->GetComponent<MiniRewardController>()) cards.push_back(card);
    ASSERT_FALSE(cards.empty());
    ASSERT_TRUE(cards[0]->moneyOrBrand);
    EXPECT_NE(cards[0]->moneyOrBrand->Text().find("500"), std::string::npos)
        << cards[0]->moneyOrBrand->Text();
    // The first pass sets the count that the second must match. If Init added cards without
    // removing the old ones, the second count would be larger.
    if (fill == 0) firstFill = cards.size();
    EXPECT_EQ(cards.size(), firstFill);
  }
  // The tile has to work out the difference without writing it back: a record changed by the first
  // fill would give a wrong amount on the next one.
  EXPECT_EQ(race->Award()->Funds(), 1500) << "the race's own record keeps its award";
  Destroy(o.get());
}

// The prize car's lines on the boss tile end inside the tile's leaning right edge, lower lines
// further in, so a long model name or the 0-100 time does not run out of the card.
TEST_F(CareerTilesTest, ThePrizeCarsLinesOnTheBossTileEndInsideItsLeaningEdge) {
  auto& settings = *DependencyInjector::Resolve<Settings>();
  const auto& stage = settings.Profile()->Career->CurrentStage();
  ASSERT_TRUE(stage && stage->Races() && stage->StageAward());
  auto car = New<wire::PrizeCar>();
  car->SetCarId(settings.Cars()->All().front()->Id());
  auto cars = New<List<Ptr<wire::PrizeCar>>>();
  cars->Add(car);
  stage->StageAward()->SetPrizeCars(cars);
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  Ptr<SceneObject> o =
      Resources::LoadTemplate("Career/Element-Career-RaceTile")->Instantiate(lobby->GameObject());
  auto* tile = o->GetComponent<CareerRaceTile>();
  ASSERT_TRUE(tile && tile->carInfoView);
  const int32_t last = stage->Races()->Count() - 1;
  // The last race is passed as the due one too, so the boss tile is filled in its open state
  // rather than as a race still ahead.
  tile->Init(stage, 0, (*stage->Races())[last], last, last);
  Frames(2);
  const ui::Rect card = o->GetComponent<UiRect>()->WorldRect();
  // Horizontal shift of the slanted edge per unit of height: the tangent of 12 degrees, about
  // 0.213.
  const float lean = std::tan(12.0f * 3.14159265f / 180.0f);
  SceneObject* info = tile->carInfoView->GameObject();
  for (const char* line : {"Model", "Brand", "Engine", "DriveIcon", "Drive", "TimeIcon", "Time"}) {
    SCOPED_TRACE(line);
    SceneObject* text = info->Find(line);
    ASSERT_NE(text, nullptr);
    const ui::Rect r = text->GetComponent<UiRect>()->WorldRect();
    // The card's right edge where the line's foot is.
    const float edge = card.x1 + lean * (card.Center().y - r.y1);
    // World y grows downward, so a lower line has a smaller limit. A line whose foot is 50 below
    // the card's centre meets the edge about 10.6 left of x1, and must end at least 6 further in,
    // about 16.6 left of x1.
    EXPECT_LE(r.x1, edge - 6.0f) << "ends " << r.x1 - edge << " from the edge";
  }
  Destroy(o.get());
}

TEST_F(CareerTilesTest, TheBossTileOfAStageThatPaysACarShowsThatCarInsteadOfItsRewardCards) {
  auto& settings = *DependencyInjector::Resolve<Settings>();
  const auto& career = settings.Profile()->Career;
  ASSERT_TRUE(career && career->CurrentStage() && career->CurrentStage()->Races());
  const auto& stage = career->CurrentStage();
  const auto& races = *stage->Races();
  ASSERT_TRUE(stage->StageAward() && settings.Cars() && !settings.Cars()->All().empty());
  // Any catalogue car will do as the prize. The pointer is kept so that the name on the tile can
  // be compared with this very car.
  const Ptr<Cars::Car> paid = settings.Cars()->All().front();
  auto car = New<wire::PrizeCar>();
  car->SetCarId(paid->Id());
  auto cars = New<List<Ptr<wire::PrizeCar>>>();
  cars->Add(car);
  stage->StageAward()->SetPrizeCars(cars);
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  Ptr<SceneObject> o =
      Resources::LoadTemplate("Career/Element-Career-RaceTile")->Instantiate(lobby->GameObject());
  auto* tile = o->GetComponent<CareerRaceTile>();
  ASSERT_TRUE(tile && tile->carInfoView);
  struct Case {
    int32_t race;
    bool car;
  };
  // One tile is filled first as the boss race and then as race 0, so Init must also switch the car
  // off and the cards back on, not only the other way round.
  for (Case c : {Case{races.Count() - 1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.race);
    tile->Init(stage, 0, races[c.race], c.race, 0);
    Frames(1);
    EXPECT_EQ(tile->carsParent->ActiveSelf(), c.car);
    EXPECT_EQ(tile->rewardsParent->ActiveSelf(), !c.car);
    EXPECT_FALSE(c.car && tile->boostersParent->ActiveSelf());
  }
  // The loop left the tile filled as race 0, so it is filled as the boss race again before the
  // car's details are read.
  tile->Init(stage, 0, races[races.Count() - 1], races.Count() - 1, 0);
  ASSERT_TRUE(tile->carInfoView->modelLabel);
  EXPECT_TRUE(tile->carInfoView->GameObject()->ActiveSelf());
  EXPECT_EQ(tile->carInfoView->modelLabel->Text(), paid->ModelName());
  // The drive's picture stands before its letters and the speedometer before the time.
  CarInfoView& view = *tile->carInfoView;
  ASSERT_TRUE(view.driveTypeIcon && view.accelerationIcon) << "the car's facts carry no icons";
  // The picture's name is built from the label's own text, which ties the two together: a label
  // reading "RWD" calls for "sprites/Main/GEAR_RWD".
  EXPECT_EQ(view.driveTypeIcon->Picture(), "sprites/Main/GEAR_" + view.driveTypeLabel->Text());
  EXPECT_EQ(view.accelerationIcon->Picture(),
            Options::IsMetric() ? "sprites/Main/100kmh" : "sprites/Main/60mph");
  Frames(2);
  // Each icon is paired with the text it introduces, so both pairs go through the same position
  // checks.
  const std::pair<UiPicture*, UiText*> pairs[] = {
      {view.driveTypeIcon.get(), view.driveTypeLabel.get()},
      {view.accelerationIcon.get(), view.accelerationLabel.get()}};
  for (const auto& [icon, text] : pairs) {
    const ui::Rect a = icon->GameObject()->GetComponent<UiRect>()->WorldRect();
    const ui::Rect b = text->GameObject()->GetComponent<UiRect>()->WorldRect();
    // The icon may run at most one unit into the text's left side. The two checks after it require
    // their vertical spans to overlap, which means they stand on the same line.
    EXPECT_LE(a.x1, b.x0 + 1);
    EXPECT_GT(a.y1, b.y0);
    EXPECT_LT(a.y0, b.y1);
  }
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_career_boss_car.png");
  Destroy(o.get());
}

// A stage tile's picture stands inside the tile's leaning plate at all four corners, rather than
// poking out past its leaning right edge at the bottom; its caption and number start inside the
// leaning left edge by the tile's pad, each where the edge stands at its own foot, where the
// caption touched the edge.
TEST_F(CareerTilesTest, AStageTilesPictureAndNumberStayInsideItsLeaningPlate) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  Ptr<SceneObject> o =
      Resources::LoadTemplate("Career/Element-Career-StageTile")->Instantiate(lobby->GameObject());
  auto* tile = o->GetComponent<CareerStageTile>();
  ASSERT_NE(tile, nullptr);
  tile->Init(0);
  Frames(2);
  // Rebuilds the canvas so that the rectangles read below reflect the tile as it has just been
  // filled.
  Ui().Canvas()->Rebuild();
  auto* plate = o->GetComponent<UiPlate>();
  auto* rect = o->GetComponent<UiRect>();
  SceneObject* picture = o->Find("Picture");
  ASSERT_TRUE(plate && rect && picture);
  // On an upright plate the corners would lie inside without proving anything about the slant, so
  // a real lean is required first.
  ASSERT_GT(plate->lean, 0.0f);
  const ui::Rect world = rect->WorldRect(), local = rect->LocalRect();
  const ui::Rect box = picture->GetComponent<UiRect>()->WorldRect();
  // Ratio of the tile's local units to world units. If the tile is 300 wide locally and 150 in the
  // world, sx is 2, and a corner 10 in from the left in the world lies 20 in locally.
  const float sx = local.Width() / world.Width(), sy = local.Height() / world.Height();
  for (glm::vec2 corner : {glm::vec2{box.x0, box.y0}, glm::vec2{box.x1, box.y0},
                           glm::vec2{box.x0, box.y1}, glm::vec2{box.x1, box.y1}}) {
    const glm::vec2 at{local.x0 + (corner.x - world.x0) * sx,
                       local.y0 + (corner.y - world.y0) * sy};
    // The plate's own hit test follows its slanted outline, where a plain rectangle test would
    // accept corners that poke out past the lean.
    EXPECT_TRUE(plate->Hit(*rect, at)) << "the picture's corner " << corner.x - world.x0 << ", "
                                       << corner.y - world.y0 << " lies outside the tile";
  }
  const float lean = std::tan(12.0f * 3.14159265f / 180.0f);
  for (const char* path : {"Number/Caption", "Number/Value"}) {
    SceneObject* text = o->Find(path);
    ASSERT_NE(text, nullptr) << path;
    const ui::Rect r = text->GetComponent<UiRect>()->WorldRect();
    // The left edge slants like the right one: for text with its foot 100 below the tile's centre
    // the edge stands about 21 left of x0, and above the centre it stands to the right of x0.
    const float edge = world.x0 + lean * (world.Center().y - r.y1);
    // The gap is measured in the world and multiplied by sx, so the 24 is in the tile's own units
    // and holds at whatever size the canvas shows the tile.
    EXPECT_GE((r.x0 - edge) * sx, 24.0f)
        << path << " starts " << (r.x0 - edge) * sx << " units inside the edge";
  }
  Destroy(o.get());
}

// The boss race of a stage still ahead shows its lock as every race ahead does: drawn over the
// boss's portrait, which stands in the same corner, not hidden under it.
TEST_F(CareerTilesTest, ABossRaceStillAheadShowsItsLockOverThePortrait) {
  const auto& career = DependencyInjector::Resolve<Settings>()->Profile()->Career;
  ASSERT_TRUE(career && career->CurrentStage() && career->CurrentStage()->Races());
  const auto& stage = career->CurrentStage();
  // Index 9 is used below, so the stage must have at least ten races.
  ASSERT_GE(stage->Races()->Count(), 10);
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  Ptr<SceneObject> o =
      Resources::LoadTemplate("Career/Element-Career-RaceTile")->Instantiate(lobby->GameObject());
  auto* tile = o->GetComponent<CareerRaceTile>();
  ASSERT_NE(tile, nullptr);
  // Race 9 is filled while race 0 is due, which makes it a race still ahead and brings up the
  // lock.
  tile->Init(stage, 0, (*stage->Races())[9], 9, 0);
  Frames(30);
  ASSERT_TRUE(tile->bossImage->GameObject()->ActiveInHierarchy());
  SceneObject* lock = tile->lockIcon.get();
  ASSERT_TRUE(lock->ActiveInHierarchy());
  // Two renders are taken with no frames run between them and only the lock switched, so a pixel
  // that differs is one where the lock can be seen. A lock hidden under the portrait would change
  // nothing, although it counts as active.
  ui::Image shown = Render();
  lock->SetActive(false);
  ui::Image hidden = Render();
  lock->SetActive(true);
  // Converts canvas units to image pixels: at a scale of 0.5, a box from x 100 to 140 covers pixel
  // columns 50 to 69.
  const float scale = Ui().Canvas()->Scale();
  const ui::Rect box = lock->GetComponent<UiRect>()->WorldRect();
  int changed = 0, area = 0;
  for (int y = static_cast<int>(box.y0 * scale); y < static_cast<int>(box.y1 * scale); ++y) {
    for (int x = static_cast<int>(box.x0 * scale); x < static_cast<int>(box.x1 * scale); ++x) {
      // Parts of the box outside the image are skipped before At is called, and they do not count
      // towards the area either.
      if (x < 0 || y < 0 || x >= shown.width || y >= shown.height) continue;
      ++area;
      changed += shown.At(x, y) != hidden.At(x, y);
    }
  }
  ASSERT_GT(area, 0);
  // A fifth of the box is enough because an icon need not fill its rectangle: of 1000 pixels, more
  // than 200 must differ.
  EXPECT_GT(changed, area / 5) << changed << " of " << area << " pixels show the lock";
  Destroy(o.get());
}

// The stage's progress is the share of its races won, in single precision and rounded to the
// nearest whole percent with ties to even: 23 of 40 is 57.4999... in double but 57.5 in single.
TEST(CareerStageTileProgress, IsTheShareOfRacesWonInSinglePrecisionRoundedToEven) {
  // Exact halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives
  // 38. 59 of 200 falls just under 29.5 in single precision and gives 29, where double precision
  // would land on the tie and give 30. A stage with no races reads 0% instead of dividing by zero.
  const struct {
    int32_t won, races;
    const char* shown;
  } cases[] = {{0, 10, "0%"},   {3, 10, "30%"},   {1, 8, "12%"},    {3, 8, "38%"},
               {23, 40, "58%"}, {59, 200, "29%"}, {10, 10, "100%"}, {0, 0, "0%"}};
  for (const auto& c : cases)
    EXPECT_EQ(CareerStageTile::ProgressText(c.won, c.races), c.shown) << c.won << "/" << c.races;
}
