// The car introduction's older briefing over the offline world's event: racing, with the wrong
// car and finished; its race button leads to the season screen, its countdown closes it when the
// time has come, the standings of a finished event open from it, and it shows the car's own
// pictures in every paint the car can be named by.
#include "events/car_intro/event_car_intro_season_screen_v2.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "../event_lobby_fixture.h"

#include "car_scene/looks/car_model.h"
#include "content/cars/car_generator.h"

#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_intro_screen.h"
#include "offline/offline_mode_manager.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/Car.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/CarPart.h"
#include "wire/CustomizationVariant.h"
#include "wire/Customizations.h"

namespace {

class EventCarIntroSeasonV2Test : public events::testing::EventLobbyTest {
 protected:
  EventCarIntroSeasonScreenV2* Open() {
    auto* screen = Ui().Open<EventCarIntroSeasonScreenV2>();
    EXPECT_NE(screen, nullptr);
    Until([&] { return screen && screen->Shown() && Ui().IsInputEnabled() && screen->EventModel; });
    return screen;
  }
  static GameCarIntroEventModel* ModelOf(EventCarIntroSeasonScreenV2* screen) {
    return dynamic_cast<GameCarIntroEventModel*>(screen->EventModel.get());
  }
  static bool Shown(const Ref<UiText>& label) { return label && label->GameObject()->ActiveSelf(); }
  static bool Shown(const Ref<UiButton>& b) { return b && b->GameObject()->ActiveSelf(); }
};

TEST_F(EventCarIntroSeasonV2Test, RacingShowsTheStageRacesAndPlaceAndTheRaceLeadsOn) {
  EventCarIntroSeasonScreenV2* screen = Open();
  ASSERT_NE(screen, nullptr);
  GameCarIntroEventModel* model = ModelOf(screen);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->ErrorMessage.empty()) << "the offline player's car is the event's";
  ASSERT_FALSE(model->IsCompleted);
  EXPECT_FALSE(screen->titleText->Text().empty());
  const int32_t stage = model->CarIntroInfo ? model->CarIntroInfo->CurrentEventStage() + 1 : 1;
  EXPECT_EQ(screen->stageText->Text(), "STAGE " + std::to_string(stage));
  EXPECT_EQ(screen->raceText->Text(), "Race: " + model->NumRacesLeft);
  EXPECT_EQ(screen->leaderboardPlaceText->Text(),
            EventCarIntroSeasonScreenV2::PlaceText(screen->rank));
  EXPECT_FALSE(Shown(screen->infoText));
  EXPECT_FALSE(screen->allowedCarPanel->ActiveSelf());
  EXPECT_FALSE(screen->leaderboardButton->ActiveSelf());
  EXPECT_FALSE(Shown(screen->changeCarButton));
  EXPECT_FALSE(Shown(screen->carDealerButton));
  EXPECT_FALSE(screen->timerText->Text().empty());
  // The race button closes the briefing and opens the season screen of the event.
  ASSERT_TRUE(Shown(screen->buttonRace));
  ASSERT_TRUE(screen->RaceButtonEnabled());
  // By keys: the focus starts on the race button; left reaches Close, right comes back.
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_NE(UntilShown<EventCarIntroSeasonScreen>(), nullptr);
  EXPECT_FALSE(Ui().DoesScreenExist<EventCarIntroSeasonScreenV2>());
}

TEST_F(EventCarIntroSeasonV2Test, TheWrongCarShowsTheRacersAndTheCarItNeeds) {
  EventCarIntroSeasonScreenV2* screen = Open();
  ASSERT_NE(screen, nullptr);
  GameCarIntroEventModel* model = ModelOf(screen);
  ASSERT_NE(model, nullptr);
  model->ErrorMessage = "Only the event's car may race";
  model->CarName = "Varano GT6";
  screen->participiantsCount = 0;
  model->CarIntroInfo = nullptr;
  // The event's car is owned but is the current one, so nothing suits: the dealer is offered.
  model->CarModelsRequired = {-5};
  screen->InitBriefing();
  EXPECT_EQ(screen->infoText->Text(), "0 racers are in this event");
  EXPECT_TRUE(screen->allowedCarPanel->ActiveSelf());
  EXPECT_NE(screen->allowedCarText->Text().find("Varano GT6"), std::string::npos);
  EXPECT_FALSE(Shown(screen->buttonRace));
  EXPECT_TRUE(Shown(screen->carDealerButton));
  EXPECT_FALSE(Shown(screen->changeCarButton));
  EXPECT_FALSE(Shown(screen->stageText));
}

TEST_F(EventCarIntroSeasonV2Test, AFinishedEventSaysSoOnceAndOpensItsStandings) {
  EventCarIntroSeasonScreenV2* screen = Open();
  ASSERT_NE(screen, nullptr);
  GameCarIntroEventModel* model = ModelOf(screen);
  ASSERT_NE(model, nullptr);
  model->IsCompleted = true;
  Profile()->CrossSessionData->SetCarIntroFinalTickerShownId(0);
  screen->InitBriefing();
  EXPECT_EQ(Profile()->CrossSessionData->CarIntroFinalTickerShownId(), model->EventId);
  EXPECT_EQ(screen->infoText->Text(), "You finished the event");
  EXPECT_FALSE(Shown(screen->buttonRace));
  EXPECT_FALSE(Shown(screen->carDealerButton));
  ASSERT_TRUE(screen->leaderboardButton->ActiveSelf());
  // A place below 1 reads as none.
  for (auto [place, text] : {std::pair{0, "--/--"}, {-3, "--/--"}, {1, "1"}, {250, "250"}})
    EXPECT_EQ(EventCarIntroSeasonScreenV2::PlaceText(place), text);
  Click(screen->leaderboardButton.get());
  auto* board = UntilShown<LeaderboardIntroScreen>();
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(Ui().DoesScreenExist<EventCarIntroSeasonScreenV2>());
}

TEST_F(EventCarIntroSeasonV2Test, TheCountdownClosesTheBriefingWhenItsTimeHasCome) {
  EventCarIntroSeasonScreenV2* screen = Open();
  ASSERT_NE(screen, nullptr);
  // The event's time has come: the next refresh reloads the events and closes the screen.
  screen->EventModel->NextActivationTime =
      DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() - 5;
  screen->LastTimerUpdate = -1;
  EXPECT_TRUE(UntilBackInLobby());
  EXPECT_FALSE(Ui().DoesScreenExist<EventCarIntroSeasonScreenV2>());
}

TEST_F(EventCarIntroSeasonV2Test, TheCarsOwnPicturesAreFoundAmongTheSprites) {
  std::vector<std::string> warnings;
  const int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  EventCarIntroSeasonScreenV2* screen = Open();
  LogSink::RemoveObserver(observer);
  ASSERT_NE(screen, nullptr);
  GameCarIntroEventModel* model = ModelOf(screen);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->CarModelsRequired.size(), 1u);
  Ptr<Cars::Car> car =
      DependencyInjector::Resolve<Settings>()->Cars()->Item(model->CarModelsRequired[0]);
  ASSERT_NE(car, nullptr);
  const std::string name = car->AdditionalAssetName();
  // Both pictures are the car's own, among the sprites where they are drawn, found without a
  // warning.
  EXPECT_EQ(screen->carPicture->Picture(), "sprites/EventTiles/CarIntroduction_big-" + name);
  ASSERT_NE(model->CarSprite, nullptr);
  EXPECT_EQ(model->CarSprite->PictureName(), "sprites/EventTiles/CarIntroduction-" + name);
  EXPECT_FALSE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
    return w.find("Can't find texture EventTiles/CarIntroduction") != std::string::npos;
  }));
}

// The car a catalogue names by a variant, as one whose first stock paint is a factory one: the
// pictures of that variant when it has them, the generic ones with a warning when it has none.
class EventCarIntroPicturesTest : public EventCarIntroSeasonV2Test,
                                  public ::testing::WithParamInterface<wire::CustomizationVariant> {
};

TEST_P(EventCarIntroPicturesTest, AVariantShowsItsOwnPicturesOrWithoutAnyTheGenericOnes) {
  const wire::CustomizationVariant variant = GetParam();
  // The generator offers factory paints A to D; R is a variant no offline car is drawn in.
  const bool own = variant != wire::CustomizationVariant::R;
  Ptr<PlayerCar> current = Profile()->PlayerCars->CurrentCar();
  ASSERT_NE(current, nullptr);
  const Ptr<wire::Customizations>& catalogue = current->StockCar()->Thrift()->Customizations();
  ASSERT_NE(catalogue, nullptr);
  auto first =
      New<List<wire::CustomizationVariant>>(std::vector<wire::CustomizationVariant>{variant});
  if (catalogue->CustomParts()) catalogue->CustomParts()->Set(wire::CarPart::ALL, first);
  catalogue->SetStockPaintVariants(first);
  const std::string name = current->StockCar()->AdditionalAssetName();
  ASSERT_EQ(name, Cars::Car::ToAdditionalAssetName(current->StockCar()->AssetName(), variant));
  std::vector<std::string> warnings;
  const int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  EventCarIntroSeasonScreenV2* screen = Open();
  LogSink::RemoveObserver(observer);
  ASSERT_NE(screen, nullptr);
  GameCarIntroEventModel* model = ModelOf(screen);
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->CarSprite, nullptr);
  auto warned = [&](const std::string& text) {
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](const std::string& w) { return w.find(text) != std::string::npos; });
  };
  const std::string small = std::string(GameCarIntroEventModel::CarPicturePrefix) + "-" + name;
  const std::string big = std::string(GameCarIntroEventModel::CarBigPicturePrefix) + "-" + name;
  EXPECT_EQ(model->CarSprite->PictureName(),
            "sprites/" + (own ? small : std::string(GameCarIntroEventModel::CarPicturePrefix)));
  EXPECT_EQ(screen->carPicture->Picture(),
            "sprites/" + (own ? big : std::string(GameCarIntroEventModel::CarBigPicturePrefix)));
  EXPECT_EQ(warned("Can't find texture " + small), !own);
  EXPECT_EQ(warned("Can't find texture " + big), !own);
}

INSTANTIATE_TEST_SUITE_P(Paints, EventCarIntroPicturesTest,
                         ::testing::Values(wire::CustomizationVariant::A,
                                           wire::CustomizationVariant::D,
                                           wire::CustomizationVariant::R),
                         [](const auto& info) { return std::string(wire::EnumName(info.param)); });

// Every car of the played offline world, in its own body colour and in each factory paint its
// model offers, has both pictures, so that no event the world can hold shows the generic stage.
TEST_F(EventCarIntroSeasonV2Test, EveryOfflineCarHasItsPicturesInEveryPaintItsModelOffers) {
  auto assets = DependencyInjector::Resolve<UIAssetManager>();
  int checked = 0;
  for (const std::string& car : OfflineModeManager::PlayedWorldCars()) {
    Ptr<CarModel> generated = CarContent::BuildModel(car, true);
    ASSERT_NE(generated, nullptr) << car;
    std::vector<wire::CustomizationVariant> paints;
    for (const CarModel::Node& node : generated->nodes)
      for (const Ptr<Material>& m : node.materials)
        if (m && m->name.size() == 1 && std::isalpha(static_cast<unsigned char>(m->name[0])))
          paints.push_back(static_cast<wire::CustomizationVariant>(
              std::toupper(static_cast<unsigned char>(m->name[0])) - 'A'));
    EXPECT_EQ(paints.size(), 5u) << car << ": its own paint and four factory ones";
    for (wire::CustomizationVariant paint : paints) {
      const std::string name = Cars::Car::ToAdditionalAssetName(car, paint);
      for (const char* prefix : {GameCarIntroEventModel::CarPicturePrefix,
                                 GameCarIntroEventModel::CarBigPicturePrefix}) {
        EXPECT_NE(assets->LoadSprite(std::string(prefix) + "-" + name, true), nullptr)
            << prefix << "-" << name;
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 60);
}

}  // namespace
