// The car introduction's road map of opponents on a real canvas: the cards' names and places,
// the selection's clamping, the first selection's passed marks, the cross of the card left out,
// and the gaps kept while the selected card widens.
#include "events/car_intro/car_intro_roadmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cars/car_class_level_extensions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "events/game_event_model.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/Tier.h"

namespace {

class RoadmapScreen : public ScreenController {
  REFLECTED;
};
REFLECT(RoadmapScreen, ScreenController);

class CarIntroRoadmapTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    UiScreensTest::SetUp();
    // The game's road map under a screen of the test's own.
    std::ifstream map(ui::testing::SourceDir() +
                      "/assets/events/car_intro/View-CarIntroRoadmap.yaml");
    std::filesystem::create_directories(root_ / "events/car_intro");
    Write("events/car_intro/View-CarIntroRoadmap.yaml",
          std::string(std::istreambuf_iterator<char>(map), {}));
    Write("test/Screen-Roadmap.yaml",
          "components: {UiRect: {anchor: stretch}, RoadmapScreen: {}}\n"
          "children:\n  - {name: Map, use: events/car_intro/View-CarIntroRoadmap}\n");
  }
  CarIntroRoadmapOpponentsList* Open(int cards, int32_t carId = 0) {
    auto* screen = Ui().Open<RoadmapScreen>();
    EXPECT_TRUE(Until([&] { return screen->Shown(); }));
    auto* list = screen->GameObject()->Find("Map")->GetComponent<CarIntroRoadmapOpponentsList>();
    std::vector<Ptr<GameEventOpponentModel>> models;
    for (int i = 0; i < cards; ++i) {
      auto model = New<GameEventOpponentModel>();
      model->PotentialRank = 100 + i;
      model->CarId = carId;
      models.push_back(model);
    }
    list->Init(models);
    return list;
  }
  static UiRect* Rect(CarIntroRoadmapOpponent* card) {
    return card->GameObject()->GetComponent<UiRect>();
  }
};

TEST_F(CarIntroRoadmapTest, CardsAreNamedAndPlacedInRaceOrderAndTheSelectionIsClamped) {
  CarIntroRoadmapOpponentsList* list = Open(3);
  ASSERT_EQ(list->Opponents().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    CarIntroRoadmapOpponent* card = list->Opponents()[static_cast<size_t>(i)].get();
    EXPECT_EQ(card->GameObject()->Name(), "Opponent-000" + std::to_string(i));
    EXPECT_FLOAT_EQ(Rect(card)->Pos().x, 310.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(Rect(card)->Size().x, 280);
    EXPECT_FLOAT_EQ(card->cross->Alpha(), 0);
  }
  EXPECT_FALSE(list->opponentTemplate->ActiveSelf());
  EXPECT_EQ(list->SelectedOpponent(), nullptr);
  list->SelectIndex(5);
  EXPECT_EQ(list->SelectedOpponentIndex, 3) << "past the last card";
  EXPECT_EQ(list->SelectedOpponentModel(), nullptr);
  list->Init(list->OpponentModels);
  list->SelectIndex(-2);
  EXPECT_EQ(list->SelectedOpponentIndex, 0);
  // An empty road map keeps nothing selected.
  list->Init({});
  list->SelectIndex(1);
  EXPECT_EQ(list->SelectedOpponentIndex, -1);
}

TEST_F(CarIntroRoadmapTest, TheFirstSelectionMarksThePassedAndTheNextCrossesTheCardLeftOut) {
  CarIntroRoadmapOpponentsList* list = Open(4);
  list->SelectIndex(2);
  const auto& cards = list->Opponents();
  for (int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(cards[static_cast<size_t>(i)]->cross->Alpha(), 1);
    EXPECT_FLOAT_EQ(cards[static_cast<size_t>(i)]->crossShadow->Alpha(), 0.7f);
  }
  EXPECT_FLOAT_EQ(cards[2]->cross->Alpha(), 0);
  EXPECT_FLOAT_EQ(Rect(cards[2].get())->Size().x, 380);
  EXPECT_FLOAT_EQ(list->ClipOffset(), Rect(cards[2].get())->Pos().x) << "centred at once";

  list->SelectIndex(3);
  Frames(1);
  // The cross lands from three times its size while it fades in over 0.4 s.
  EXPECT_GT(cards[2]->cross->Alpha(), 0);
  EXPECT_LT(cards[2]->cross->Alpha(), 1);
  Frames(30);
  EXPECT_FLOAT_EQ(cards[2]->cross->Alpha(), 1);
  EXPECT_FLOAT_EQ(Rect(cards[2].get())->scale.x, 1);
  EXPECT_FLOAT_EQ(cards[2]->crossShadow->Alpha(), 0.7f);
  // Widths settled: the new card wide, the old narrow, every gap 30, the strip on the new card.
  EXPECT_FLOAT_EQ(Rect(cards[3].get())->Size().x, 380);
  EXPECT_FLOAT_EQ(Rect(cards[2].get())->Size().x, 280);
  for (size_t i = 1; i < cards.size(); ++i) {
    UiRect* a = Rect(cards[i - 1].get());
    UiRect* b = Rect(cards[i].get());
    EXPECT_NEAR(b->Pos().x - b->Size().x / 2 - (a->Pos().x + a->Size().x / 2), 30, 0.01);
  }
  EXPECT_NEAR(list->ClipOffset(), Rect(cards[3].get())->Pos().x, 0.01);
  // Past the last card: the last one is crossed and the strip returns to its start.
  list->SelectIndex(4);
  Frames(30);
  EXPECT_FLOAT_EQ(cards[3]->cross->Alpha(), 1);
  EXPECT_FLOAT_EQ(list->ClipOffset(), 0);
}

TEST_F(CarIntroRoadmapTest, WhileACardWidensTheCardsAfterItKeepTheirGaps) {
  CarIntroRoadmapOpponentsList* list = Open(3);
  list->SelectIndex(0);
  list->SelectIndex(1);  // card 1 widens from 280 to 380 over 0.4 s
  const auto& cards = list->Opponents();
  Frames(6);
  UiRect* middle = Rect(cards[1].get());
  ASSERT_GT(middle->Size().x, 280);
  ASSERT_LT(middle->Size().x, 380);
  UiRect* last = Rect(cards[2].get());
  EXPECT_NEAR(last->Pos().x - last->Size().x / 2 - (middle->Pos().x + middle->Size().x / 2), 30,
              0.01);
}

// A card's class icon is the class-and-tier picture of the main sprites, as the garage's class
// pictures are: the bare icon name finds no picture and the card would show none.
TEST_F(CarIntroRoadmapTest, ACardShowsItsCarsClassIconFromTheMainSprites) {
  auto record = New<wire::Car>();
  record->SetId(41);
  auto car = New<Cars::Car>(record);
  car->SetClass(wire::CarClass::STREET_RACER);
  car->SetTier(wire::Tier::STREET);
  DependencyInjector::Resolve<Settings>()->Cars()->AddCar(car);
  CarIntroRoadmapOpponentsList* list = Open(2, 41);
  ASSERT_EQ(list->Opponents().size(), 2u);
  const std::string icon = "sprites/Main/" + CarClassLevelExtensions::GetIconName(
                                                 wire::Tier::STREET, wire::CarClass::STREET_RACER);
  for (const auto& card : list->Opponents()) {
    ASSERT_TRUE(card->classIcon);
    EXPECT_EQ(card->classIcon->Picture(), icon);
  }
  EXPECT_TRUE(std::filesystem::exists(ui::testing::SourceDir() + "/assets/ui/" + icon + ".svg"))
      << icon;
  Frames(30);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_car_intro_roadmap.png");
}

}  // namespace
