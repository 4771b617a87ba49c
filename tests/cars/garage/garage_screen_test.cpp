// The garage as the offline player sees it: another car is placed behind the mark with its name,
// the buttons come back once it stands, and the lobby's garage and career tiles show the car the
// player drives.
#include "cars/garage/garage_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "career/offline_lobby_fixture.h"
#include "cars/car_asset_manager.h"
#include "cars/widgets/car_icon_loading.h"
#include "core/application_event_dispatcher.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "firstrun/first_car_screen.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "lobby/top_panel.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"

namespace {

class GarageScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  static PlayerCars& Cars() {
    return *DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars;
  }
  GarageScreen* OpenGarage() {
    Ui().LoadScene(SceneName::Garage, &GarageScreen::StaticType(), {}, false, {});
    GarageScreen* garage = nullptr;
    EXPECT_TRUE(Until([&] {
      garage = Ui().GetScreen<GarageScreen>();
      return garage && garage->Shown() && !garage->Loading() && Ui().IsInputEnabled();
    }));
    return garage;
  }
  // Opens the garage as a keyboard player does: the keys on the lobby's garage tile, then Return.
  GarageScreen* OpenGarageByKeys() {
    LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
    EXPECT_NE(lobby, nullptr);
    SceneObject* tile = lobby ? lobby->GameObject()->Find(kGarageTile) : nullptr;
    EXPECT_NE(tile, nullptr);
    if (!tile) return nullptr;
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Ui().InputModule()->SetSelected(tile);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    GarageScreen* garage = nullptr;
    EXPECT_TRUE(Until([&] {
      garage = Ui().GetScreen<GarageScreen>();
      return garage && garage->Shown() && !garage->Loading() && Ui().IsInputEnabled();
    }));
    return garage;
  }
  static constexpr const char* kGarageTile =
      "Pages/Page-Home/Hub/Tiles/VerticalSublayout/Tile-MyCars";
  static float AlphaOf(GarageScreen* garage, const std::string& path) {
    SceneObject* o = garage->GameObject()->Find(path);
    CanvasGroup* group = o ? o->GetComponent<CanvasGroup>() : nullptr;
    return group ? group->Alpha() : -1;
  }
  // A thumbnail of the car as the garage would have drawn it, in one colour.
  static void PutThumbnail(const PlayerCar& car) {
    const std::string path = CarAssetManager::ThumbnailFilePath(
        CarAssetManager::AppThumbhailsPath(), std::to_string(car.Id()), false);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<char> pixels(size_t{CarAssetManager::WIDTH} * CarAssetManager::HEIGHT * 4, '\x7f');
    std::ofstream(path, std::ios::binary).write(pixels.data(), std::streamsize(pixels.size()));
  }
  static std::string EmblemOf(LobbyTile* tile) {
    UiPicture* p = LobbyTile::IsBig(tile->TileType()) ? tile->backgroundImageBig.get()
                                                      : tile->backgroundImageSmall.get();
    return p ? p->Picture() : "(none)";
  }
};

TEST_F(GarageScreenTest, AnotherCarIsPlacedBehindItsNameAndTheButtonsComeBackOnceItStands) {
  OfflineStockCarOptions second;
  second.assetName = OfflineModeManager::StockCarsForTesting().front();
  second.modelName = "Second";
  Ptr<Cars::Car> stock =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(second);
  DependencyInjector::Resolve<Settings>()->Cars()->AddCar(stock);
  Cars().Add(DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(stock));
  ASSERT_GE(Cars().Count(), 2);
  GarageScreen* garage = OpenGarage();
  ASSERT_NE(garage, nullptr);
  ASSERT_NE(garage->loadingIndicator.get(), nullptr);
  EXPECT_EQ(garage->loadingIndicator->Shown(), 0);
  EXPECT_EQ(AlphaOf(garage, "Content"), 1);
  int loaded = 0;
  garage->OnCarLoaded += {garage, [&] { ++loaded; }};

  Ptr<PlayerCar> other;
  for (const Ptr<PlayerCar>& car : Cars().Items())
    if (car != Cars().CurrentCar()) other = car;
  ASSERT_NE(other, nullptr);
  Cars().SetCurrentCar(other);
  garage->LoadCurrentCar();

  // The mark names the car coming, fades in over the buttons, and the input waits for the car.
  SceneObject* name = garage->GameObject()->Find("CarLoading/Plate/Label-Model");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetComponent<UiText>()->Text(), other->StockCar()->ModelName());
  EXPECT_TRUE(garage->Loading());
  EXPECT_FALSE(Ui().IsInputEnabled());
  Frames(6);
  EXPECT_GT(garage->loadingIndicator->Shown(), 0);
  EXPECT_LT(AlphaOf(garage, "Content"), 1);

  ASSERT_TRUE(Until([&] { return !garage->Loading() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(garage->loadingIndicator->Shown(), 0);
  EXPECT_EQ(AlphaOf(garage, "Content"), 1);
  EXPECT_EQ(loaded, 1);

  // The car standing there already is not placed again and raises nothing.
  garage->LoadCurrentCar();
  EXPECT_FALSE(garage->Loading());
  Frames(3);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(garage->loadingIndicator->Shown(), 0);
}

// Entered by keys the first time, the garage has no car standing: its mark names the car being
// placed for as long as it is in sight, never the "loading" it is made with.
TEST_F(GarageScreenTest, OnTheFirstEntryTheMarkNamesTheCarBeingPlaced) {
  const std::string model = Cars().CurrentCar()->StockCar()->ModelName();
  LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_NE(lobby, nullptr);
  SceneObject* tile = lobby->GameObject()->Find(kGarageTile);
  ASSERT_NE(tile, nullptr);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Ui().InputModule()->SetSelected(tile);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  int inSight = 0;
  std::vector<std::string> named;
  ASSERT_TRUE(Until([&] {
    GarageScreen* garage = Ui().GetScreen<GarageScreen>();
    CarIconLoading* mark = garage ? garage->loadingIndicator.get() : nullptr;
    if (mark && mark->GameObject()->ActiveInHierarchy() && mark->Shown() > 0) {
      ++inSight;
      const std::string text = mark->modelName->Text();
      if (text != model && (named.empty() || named.back() != text)) named.push_back(text);
    }
    return garage && garage->Shown() && !garage->Loading() && Ui().IsInputEnabled();
  }));
  EXPECT_GT(inSight, 0) << "the mark never showed while the car was placed";
  EXPECT_TRUE(named.empty()) << "the mark read \"" << named.front() << "\" where it names "
                             << model;
}

TEST_F(GarageScreenTest, TheLobbysGarageAndCareerTilesShowTheCarThePlayerDrives) {
  Ptr<PlayerCar> current = Cars().CurrentCar();
  ASSERT_NE(current, nullptr);
  PutThumbnail(*current);
  const std::string picture = UiPictureAtlas::RuntimeName(CarAssetManager::ThumbnailFilePath(
      CarAssetManager::AppThumbhailsPath(), std::to_string(current->Id()), false));

  LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_NE(lobby, nullptr);
  auto* home = dynamic_cast<LobbyPageHome*>(lobby->GetLobbyPage(LobbyPageType::Home));
  ASSERT_NE(home, nullptr);
  // The page's next refresh (after a sync, or back from the car select) puts the car up.
  home->UpdatePage();
  SceneObject* garage = home->GameObject()->Find("Hub/Tiles/VerticalSublayout/Tile-MyCars");
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(EmblemOf(garage->GetComponent<LobbyTile>()), picture);
  EventTile* career = home->GetEventTile(wire::EventType::CAREER);
  ASSERT_NE(career, nullptr);
  EXPECT_EQ(EmblemOf(career->Tile()), picture);

  // Without any picture of the car the tiles keep their own emblem.
  std::filesystem::remove(CarAssetManager::ThumbnailFilePath(CarAssetManager::AppThumbhailsPath(),
                                                             std::to_string(current->Id()), false));
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  EXPECT_EQ(assets->GetCurrentCarPicture(true), nullptr);
}

// Back from the garage, by the keys' Escape, leads to the lobby on the page the garage was
// reached from; the dealer's button, by the mouse, opens the dealer.
TEST_F(GarageScreenTest, EscapeLeadsToTheLobbyAndTheDealerButtonToTheDealer) {
  DependencyInjector::Resolve<Settings>()->LastLobbyPageIndex = LobbyScreen::GaragePageIndex;
  GarageScreen* garage = OpenGarage();
  ASSERT_NE(garage, nullptr);
  Escape();
  LobbyScreen* lobby = nullptr;
  ASSERT_TRUE(Until([&] {
    lobby = Ui().GetScreen<LobbyScreen>();
    return Ui().CurrentSceneName() == "Lobby" && lobby && lobby->Shown();
  }));
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::GaragePageIndex);

  garage = OpenGarage();
  ASSERT_NE(garage, nullptr);
  SceneObject* dealer =
      garage->navigationButtons ? garage->navigationButtons->carDealerRoot.get() : nullptr;
  ASSERT_TRUE(dealer && dealer->ActiveInHierarchy());
  UiButton* button = dealer->GetComponent<UiButton>();
  if (!button) button = dealer->GetComponentInChildren<UiButton>();
  ASSERT_NE(button, nullptr);
  Click(button->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Shop"; }));
}

// An atelier's car names its atelier over the car, the atelier's logo at the start of the line.
TEST_F(GarageScreenTest, AnAteliersCarShowsTheAteliersLogoBesideWhoDesignedIt) {
  Ptr<PlayerCar> current = Cars().CurrentCar();
  ASSERT_TRUE(current && current->StockCar());
  current->StockCar()->Thrift()->SetTuningAtelier(wire::TuningAtelier::ABT);
  GarageScreen* garage = OpenGarage();
  ASSERT_NE(garage, nullptr);
  SceneObject* block = garage->GameObject()->Find("EngineSoundTest/Atelier");
  ASSERT_TRUE(block && block->ActiveInHierarchy());
  EXPECT_EQ(block->Find("Label")->GetComponent<UiText>()->Text(), "Designed by ABT");
  SceneObject* logo = block->Find("Logo");
  ASSERT_TRUE(logo && logo->ActiveInHierarchy());
  const std::string picture = logo->GetComponent<UiPicture>()->Picture();
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(picture, DependencyInjector::Resolve<CarAssetManager>()->GetBrandLogo("ABT"));
  // The line starts after the logo.
  const ui::Rect mark = logo->GetComponent<UiRect>()->WorldRect();
  EXPECT_GT(mark.x1 - mark.x0, 0);
  EXPECT_LE(mark.x1, block->Find("Label")->GetComponent<UiRect>()->WorldRect().x0);
}

}  // namespace

// The buttons on the right that test the engine keep their labels inside their leaning plates,
// on a common screen and on a wide one.
TEST_F(GarageScreenTest, TheEngineButtonsLabelsStayInsideTheirPlates) {
  GarageScreen* garage = OpenGarage();
  ASSERT_NE(garage, nullptr);
  for (const glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{2340, 1080}}) {
    Ui().Canvas()->SetScreen({screen.x, screen.y});
    Frames(3);
    for (const char* path : {"EngineSoundTest/Button-Start", "EngineSoundTest/Button-Accel"}) {
      SCOPED_TRACE(testing::Message() << path << " at " << screen.x << "x" << screen.y);
      SceneObject* button = garage->GameObject()->Find(path);
      ASSERT_NE(button, nullptr);
      SceneObject* label = button->Find("Label");
      ASSERT_NE(label, nullptr);
      const ui::Rect box = button->GetComponent<UiRect>()->WorldRect();
      const ui::Rect text = label->GetComponent<UiRect>()->WorldRect();
      // The plate leans about its middle: a corner of the label is inside once the lean is undone.
      const float t = std::tan(button->GetComponent<UiPlate>()->lean * 3.14159265f / 180);
      for (const glm::vec2 corner : {glm::vec2{text.x0, text.y0}, glm::vec2{text.x1, text.y0},
                                     glm::vec2{text.x0, text.y1}, glm::vec2{text.x1, text.y1}}) {
        const float x = corner.x + t * (corner.y - box.Center().y);
        EXPECT_GE(x, box.x0 - 0.5f);
        EXPECT_LE(x, box.x1 + 0.5f);
      }
    }
  }
  Ui().Canvas()->SetScreen({1280, 720});
}

// Reached by the keys, from the lobby's garage tile, the garage's first button wears the keys'
// ring once the car stands, so the next Return customizes and Right moves on to the upgrades.
TEST_F(GarageScreenTest, ReachedByTheKeysTheGarageRingsItsFirstButtonOnceTheCarStands) {
  GarageScreen* garage = OpenGarageByKeys();
  ASSERT_NE(garage, nullptr);
  SceneObject* customize = garage->GameObject()->Find("Content/CustomAndBrand/Btn-Customize");
  ASSERT_NE(customize, nullptr);
  ASSERT_TRUE(Until([&] { return Ui().InputModule()->Selected() == customize; }));
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(Ui().InputModule()->Selected(),
            garage->GameObject()->Find("Content/CustomAndBrand/Btn-Upgrade"));
}

// The lobby comes back as a new scene after the garage: the keys find the tile they left by, not
// the page's first choice.
TEST_F(GarageScreenTest, BackFromTheGarageByEscapeTheKeysStandOnTheTileThatOpenedIt) {
  GarageScreen* garage = OpenGarageByKeys();
  ASSERT_NE(garage, nullptr);
  Frames(30);
  Escape();
  LobbyScreen* lobby = nullptr;
  ASSERT_TRUE(Until([&] {
    lobby = Ui().GetScreen<LobbyScreen>();
    return !Ui().GetScreen<GarageScreen>() && lobby && lobby->Shown() && Ui().IsInputEnabled();
  }));
  Frames(30);
  SceneObject* again = lobby->GameObject()->Find(kGarageTile);
  ASSERT_NE(again, nullptr);
  SceneObject* now = Ui().InputModule()->Selected();
  EXPECT_EQ(now, again) << "the keys are on " << (now ? now->Path() : "nothing");
}

// The engine test is played by keys too: Right or Up from the dealer button reaches the start
// button, which stands up and aside of it, Return starts the engine, and the ring stays in sight
// on the start button while the engine cranks and then stands on the pedal once it takes a press.
// Down goes back to the dealer.
TEST_F(GarageScreenTest, ByKeysTheEngineIsStartedFromTheButtonsBelow) {
  GarageScreen* garage = OpenGarageByKeys();
  ASSERT_NE(garage, nullptr);
  SceneObject* dealer = garage->GameObject()->Find("Content/CustomAndBrand/Btn-Dealer");
  SceneObject* start = garage->GameObject()->Find("EngineSoundTest/Button-Start");
  SceneObject* pedal = garage->GameObject()->Find("EngineSoundTest/Button-Accel");
  ASSERT_TRUE(dealer && start && pedal);
  ASSERT_TRUE(Until([&] { return Ui().InputModule()->Selected() != nullptr; }));
  for (auto [scancode, key] :
       {std::pair{SDL_SCANCODE_RIGHT, SDLK_RIGHT}, std::pair{SDL_SCANCODE_UP, SDLK_UP}}) {
    Ui().InputModule()->SetSelected(dealer);
    Frames(5);
    Tap(scancode, key);
    Frames(5);
    SceneObject* now = Ui().InputModule()->Selected();
    ASSERT_EQ(now, start) << SDL_GetKeyName(key) << " from the dealer went to "
                          << (now ? now->Path() : "nothing");
  }
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  // Every frame shows the ring on whatever has the keys (a pressed button aside): the start
  // button keeps them while the engine cranks, and the pedal has them once it takes a press.
  auto ringed = [&] {
    SceneObject* keyed = Ui().InputModule()->Selected();
    auto* styled = keyed ? keyed->GetComponent<UiStyled>() : nullptr;
    const std::string state = styled ? styled->State() : "";
    return state == "pressed" || state == "focus" || state.ends_with("+focus");
  };
  for (int frame = 0; frame < 240; ++frame) {
    Frame();
    SceneObject* keyed = Ui().InputModule()->Selected();
    ASSERT_TRUE(ringed()) << "no ring after " << frame << " frames on "
                          << (keyed ? keyed->Path() : "nothing");
    if (pedal->GetComponent<UiSelectable>()->Interactable()) {
      EXPECT_EQ(keyed, pedal);
      EXPECT_FALSE(start->GetComponent<UiSelectable>()->Interactable());
    }
  }
  Ui().InputModule()->SetSelected(start);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  EXPECT_EQ(Ui().InputModule()->Selected(), dealer);
}

// A player who owns no car yet (a new player who left before choosing one) finds an empty podium,
// not a mark that waits for a car forever: nothing to customize or start, the way to the first-car
// choice in front, by the mouse and by the keys, and Escape still leads back to the lobby.
TEST_F(GarageScreenTest, WithoutACarTheGarageLeadsToTheFirstCarChoice) {
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<PlayerCars> owned = settings->Profile()->PlayerCars;
  settings->Profile()->PlayerCars = New<PlayerCars>(settings->Cars());
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  dispatcher->FireOnProfileUpdate(settings->Profile());
  // The top bar's car block has no car to name: an empty plate there would take the keys' ring
  // and open the car select on nothing.
  SceneObject* carBlock = Ui().GetTopPanel()->GameObject()->Find("MainPanel/Button-CarInfo");
  ASSERT_NE(carBlock, nullptr);
  for (bool byKeys : {false, true}) {
    SCOPED_TRACE(byKeys ? "by keys" : "by mouse");
    GarageScreen* garage = byKeys ? OpenGarageByKeys() : OpenGarage();
    ASSERT_NE(garage, nullptr);
    Frames(40);
    EXPECT_EQ(garage->loadingIndicator->Shown(), 0) << "the mark still waits for a car";
    for (const char* path :
         {"Content/CustomAndBrand/Btn-Customize", "Content/CustomAndBrand/Btn-Upgrade",
          "Content/CustomAndBrand/Btn-Repair", "EngineSoundTest/Button-Start",
          "EngineSoundTest/Button-Accel"}) {
      SceneObject* o = garage->GameObject()->Find(path);
      ASSERT_NE(o, nullptr) << path;
      EXPECT_FALSE(o->ActiveInHierarchy()) << path << " is offered without a car";
    }
    SceneObject* choose = garage->GameObject()->Find("Content/CustomAndBrand/Btn-FirstCar");
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(choose->ActiveInHierarchy());
    EXPECT_EQ(AlphaOf(garage, "Content"), 1);
    EXPECT_FALSE(carBlock->ActiveInHierarchy()) << "the top bar offers a car block without a car";
    if (!byKeys) {
      Escape();
      ASSERT_TRUE(Until([&] {
        LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
        return Ui().CurrentSceneName() == "Lobby" && lobby && lobby->Shown() &&
               Ui().IsInputEnabled();
      }));
      garage = OpenGarage();
      ASSERT_NE(garage, nullptr);
      choose = garage->GameObject()->Find("Content/CustomAndBrand/Btn-FirstCar");
      ASSERT_TRUE(choose && choose->ActiveInHierarchy());
      Click(choose);
    } else {
      ASSERT_TRUE(Until([&] { return Ui().InputModule()->Selected() == choose; }))
          << "the keys are on "
          << (Ui().InputModule()->Selected() ? Ui().InputModule()->Selected()->Path() : "nothing");
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    }
    ASSERT_TRUE(Until([&] {
      FirstCarScreen* first = Ui().GetScreen<FirstCarScreen>();
      return first && first->Shown();
    }));
    if (!byKeys) {
      // Back to the lobby for the keys' turn.
      Ui().LoadScene(SceneName::Lobby, &LobbyScreen::StaticType(), {}, false, {});
      ASSERT_TRUE(Until([&] {
        LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
        return lobby && lobby->Shown() && Ui().IsInputEnabled();
      }));
    }
  }
  settings->Profile()->PlayerCars = owned;
  dispatcher->FireOnCarSwitched(owned->CurrentCar());
  EXPECT_TRUE(carBlock->ActiveSelf()) << "the car block stays hidden once a car stands";
}
