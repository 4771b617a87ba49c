// The car select screen through its real template, clicks and keys: the list groups the cars
// by brand with the dealer's missing cars and the collection counts, a tile fills the panel,
// its button sends the car choice, a refused choice puts the current car back and keeps the
// screen open, and a repaired car becomes the current one even when its tile shows another car
// by the time the answer comes, and a car fetched back from the crew racer becomes current though
// its tile went before the racer answered.
#include "cars/garage/car_select_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "cars/car_asset_manager.h"
#include "cars/dealer/cars_filter.h"
#include "cars/garage/car_select_info.h"
#include "cars/garage/car_select_list_manager.h"
#include "cars/garage/car_select_tile.h"
#include "core/settings/options.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/restrictions/event_restrictions.h"
#include "lobby/top_panel.h"
#include "offline/garage/offline_car_purchase_manager.h"
#include "player/catalogue/upgrades.h"
#include "player/new_items.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/screens/repair_choice_screen.h"
#include "shop/recording_client.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/localization.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/snap_extensions.h"
#include "upgrades/model/upgrade_fixtures.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerResponse.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/CrewSpeciality.h"
#include "wire/EngineRepairResponse.h"
#include "wire/GearType.h"
#include "wire/InventoryItem.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Operation.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarSelectRequest.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/Profile.h"
#include "wire/ResponseError.h"
#include "wire/UpgradeBlueprint.h"

namespace {

class CarSelectScreenTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    for (const char* folder : {"garage", "firstrun", "race"}) {
      CopyGameFolder(folder);
    }
    Upgrades::UpgradeResult::ClearCache();
    client_ = shop_testing::RecordingClient::Install();
    settings_ = DependencyInjector::Resolve<Settings>();
    // Two cars of one brand, one of another, and a dealer car of the first that nobody owns.
    AddStock(7, "Korvane", "Vyrex GT");
    AddStock(8, "Korvane", "Vyrex GTX");
    AddStock(9, "Mirelle", "Quilo S");
    AddStock(10, "Korvane", "Vyrex R");
    settings_->SetProfile(New<Profile>(settings_.get(), 3, "hash"));
    for (int32_t stock : {7, 8, 9}) {
      auto record = New<wire::PlayerCar>();
      record->SetId(40 + stock);
      record->SetCarId(stock);
      record->SetVersion(1);
      settings_->Profile()->PlayerCars->Add(record);
    }
    Ui();
  }
  void TearDown() override {
    client_->sent.clear();
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
    Upgrades::UpgradeResult::ClearCache();
  }
  void AddStock(int32_t id, const std::string& brand, const std::string& model) {
    Ptr<Cars::Car> car = testing_upgrades::TestCar(id);
    car->Thrift()->SetBrandName(brand);
    car->Thrift()->SetModel(model);
    car->Thrift()->SetModelShort(model);
    car->Thrift()->SetActive(true);
    car->Thrift()->SetAssetName("golf_gti");
    settings_->Cars()->AddCar(car);
  }
  // Eight more cars in stock, 20 to 27, each owned as player car 40 more than its stock id: a
  // garage wider than the view.
  void AddOwnedCars() {
    for (int32_t stock = 20; stock < 28; ++stock) {
      AddStock(stock, "Brand" + std::to_string(stock), "Model " + std::to_string(stock));
      auto record = New<wire::PlayerCar>();
      record->SetId(40 + stock);
      record->SetCarId(stock);
      record->SetVersion(1);
      Cars().Add(record);
    }
  }
  CarSelectScreen* Open() {
    auto* screen = Ui().Open<CarSelectScreen>();
    Until([&] { return screen->Shown(); });
    Frames(30);
    return screen;
  }
  SceneObject* Tile(CarSelectScreen* screen, const std::string& category, int64_t id) {
    SceneObject* p =
        screen->GameObject()->Find("Panel/ScrollRect/List/Element-Category-" + category +
                                   "/Element-CarTile-Placeholder-" + std::to_string(id));
    return p && p->ChildCount() > 0 ? p->Child(0) : nullptr;
  }
  PlayerCars& Cars() { return *settings_->Profile()->PlayerCars; }
  // Chooses the tile and presses its repair button: the repair choice, once shown.
  RepairChoiceScreen* PressRepair(SceneObject* tile) {
    Click(tile);
    Frames(30);
    Click(tile->Find("Selector"));
    auto* repair = Ui().GetScreen<RepairChoiceScreen>();
    if (repair) Until([&] { return repair->Shown(); });
    return repair;
  }
  // Pays for the repair, which the server answers with player car `id` mended.
  void RepairEngine(RepairChoiceScreen* repair, int64_t id) {
    Click(repair->GameObject()->Find("LowMenu/Button"));
    EXPECT_EQ(client_->Count(wire::Operation::ENGINE_REPAIR), 1u);
    Cars().GetCarById(id)->SetEngineBlown(false);
    client_->Answer(New<wire::EngineRepairResponse>());
    EXPECT_TRUE(Until([&] { return !Ui().GetScreen<RepairChoiceScreen>(); }));
  }

  Ptr<shop_testing::RecordingClient> client_;
  Ptr<Settings> settings_;
};

TEST_F(CarSelectScreenTest, BrandsListTheirCarsThenTheDealersMissingOnesWithCounts) {
  CarSelectScreen* screen = Open();
  ASSERT_TRUE(screen);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/car_select.png");
  SceneObject* list = screen->GameObject()->Find("Panel/ScrollRect/List");
  ASSERT_TRUE(list);
  std::vector<std::string> groups;
  for (int i = 0; i < list->ChildCount(); ++i) groups.push_back(list->Child(i)->Name());
  EXPECT_EQ(groups,
            (std::vector<std::string>{"Element-Category-Favourite", "Element-Category-Korvane",
                                      "Element-Category-Mirelle"}));
  SceneObject* korvane = list->Child(1);
  EXPECT_EQ(korvane->Find("CollectionCounter/Count")->GetComponent<UiText>()->Text(), "2/3");
  EXPECT_FALSE(korvane->Find("CollectionCounter/Complete")->ActiveSelf());
  EXPECT_TRUE(list->Child(2)->Find("CollectionCounter/Complete")->ActiveSelf());
  EXPECT_FALSE(list->Child(0)->Find("CollectionCounter")->ActiveSelf());
  // The dealer's car that the player lacks comes after the brand's own cars, by its id.
  EXPECT_TRUE(korvane->Find("Element-CarTile-Placeholder-10"));
  EXPECT_EQ(CarSelectCategory::CollectionText(3, 12, true), "12/3");
}

TEST_F(CarSelectScreenTest, ATileFillsThePanelAndItsButtonSendsTheChoice) {
  CarSelectScreen* screen = Open();
  SceneObject* tile = Tile(screen, "Korvane", 48);
  ASSERT_TRUE(tile);
  Click(tile);
  Frames(5);
  EXPECT_EQ(screen->carInfo->ShownPlayerCar()->Id(), 48);
  EXPECT_EQ(screen->carInfo->carBrandName->Text(), "Korvane");
  Frames(30);
  Click(tile->Find("Selector"));
  EXPECT_EQ(Cars().CurrentCar()->Id(), 48);
  ASSERT_EQ(client_->Count(wire::Operation::PLAYER_CAR_SELECT), 1u);
  EXPECT_EQ(client_->Last<wire::PlayerCarSelectRequest>(wire::Operation::PLAYER_CAR_SELECT)
                ->PlayerCarId(),
            48);
  // A second press while the answer is out sends nothing more.
  Frames(30);
  Click(tile->Find("Selector"));
  EXPECT_EQ(client_->Count(wire::Operation::PLAYER_CAR_SELECT), 1u);
  client_->Answer(New<wire::PlayerCarSelectResponse>());
  EXPECT_TRUE(Until([this] { return Ui().GetScreen<CarSelectScreen>() == nullptr; }));
}

// By keys alone: the first arrow shows the keys on the current car's tile, the arrows walk the
// list, Return fills the panel with the car walked to, and its button by Return makes it the
// current car.
// A name the garage takes for the current car is the top bar's name of it at once, not from the
// next screen on.
TEST_F(CarSelectScreenTest, ARenamedCurrentCarIsNamedSoInTheTopBarAtOnce) {
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(New<OfflineCarPurchaseManager>());
  CarSelectScreen* screen = Open();
  ASSERT_TRUE(screen);
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->carNameLabel);
  const Ptr<PlayerCar> current = Cars().CurrentCar();
  ASSERT_TRUE(current);
  EXPECT_EQ(bar->carNameLabel->Text(), current->VisualName());
  UiInputField* field = screen->carInfo->carNameInput.get();
  ASSERT_TRUE(field && field->GameObject()->ActiveInHierarchy());
  Click(field->GameObject());
  Frames(2);
  Frame({Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true)});
  Tap(SDL_SCANCODE_A, SDLK_a);
  Frame({Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false)});
  for (const char* c = "Red One"; *c; ++c) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.text[0] = *c;
    Frame({typed});
  }
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  EXPECT_EQ(current->VisualName(), "Red One");
  EXPECT_EQ(field->Text(), "Red One");
  EXPECT_EQ(bar->carNameLabel->Text(), "Red One");
}

TEST_F(CarSelectScreenTest, TheKeysStartOnTheCurrentCarAndChooseAnotherByReturn) {
  CarSelectScreen* screen = Open();
  ASSERT_TRUE(screen);
  CanvasInputModule* input = Ui().InputModule();
  SceneObject* list = screen->GameObject()->Find("Panel/ScrollRect/List");
  ASSERT_TRUE(list);
  auto tileOf = [&](SceneObject* o) -> CarSelectTile* {
    for (; o; o = o->Parent())
      if (auto* tile = o->GetComponent<CarSelectTile>()) return tile;
    return nullptr;
  };
  auto chosen = [&] {
    SceneObject* o = input->Selected();
    return o ? o->Path() : std::string("nothing");
  };
  const int64_t current = Cars().CurrentCar()->Id();
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  CarSelectTile* tile = tileOf(input->Selected());
  ASSERT_TRUE(tile) << "the keys went to " << chosen();
  ASSERT_TRUE(tile->Content() && tile->Content()->PlayerCar);
  EXPECT_EQ(tile->Content()->PlayerCar->Id(), current);
  // The latest cars come first, the current one among them, and then each brand's again.
  int64_t other = current;
  for (int step = 0; step < 4 && other == current; ++step) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(5);
    tile = tileOf(input->Selected());
    ASSERT_TRUE(tile && tile->Content() && tile->Content()->PlayerCar) << chosen();
    other = tile->Content()->PlayerCar->Id();
  }
  ASSERT_NE(other, current);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  ASSERT_TRUE(screen->carInfo->ShownPlayerCar());
  EXPECT_EQ(screen->carInfo->ShownPlayerCar()->Id(), other);
  Frames(30);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  EXPECT_EQ(input->Selected(), tile->actionButton->GameObject()) << chosen();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Cars().CurrentCar()->Id(), other);
  EXPECT_EQ(client_->Count(wire::Operation::PLAYER_CAR_SELECT), 1u);
}

// A garage wider than the view: the tiles are lent only to the places in sight, and the
// arrows still reach every car the player owns, the list following the keys.
TEST_F(CarSelectScreenTest, TheArrowsReachEveryOwnedCarOfAListWiderThanTheView) {
  AddOwnedCars();
  CarSelectScreen* screen = Open();
  ASSERT_TRUE(screen);
  CanvasInputModule* input = Ui().InputModule();
  auto carOf = [&](SceneObject* o) -> int64_t {
    for (; o; o = o->Parent())
      if (auto* tile = o->GetComponent<CarSelectTile>())
        return tile->Content() && tile->Content()->PlayerCar ? tile->Content()->PlayerCar->Id() : 0;
    return -1;
  };
  std::set<int64_t> owned, reached;
  for (const Ptr<PlayerCar>& car : Cars().Items()) owned.insert(car->Id());
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  reached.insert(carOf(input->Selected()));
  // The cars and the dealer's missing ones in between, every one a step.
  for (int step = 0;
       step < 40 && !std::includes(reached.begin(), reached.end(), owned.begin(), owned.end());
       ++step) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(10);
    reached.insert(carOf(input->Selected()));
  }
  std::string missed;
  for (int64_t id : owned)
    if (!reached.count(id)) missed += " " + std::to_string(id);
  EXPECT_TRUE(missed.empty()) << "the arrows never reached the cars" << missed
                              << "; they stopped on " << carOf(input->Selected());
}

// The list runs sideways only: each notch of a plain wheel over it moves it one step along, toward
// the end for a notch toward the player and back for one away, until an end holds it.
TEST_F(CarSelectScreenTest, EveryWheelNotchOverTheListMovesItAlongUntilAnEnd) {
  AddOwnedCars();
  CarSelectScreen* screen = Open();
  ASSERT_TRUE(screen);
  SceneObject* view = screen->GameObject()->Find("Panel/ScrollRect");
  ASSERT_TRUE(view);
  auto* scroll = view->GetComponent<UiScrollRect>();
  ASSERT_TRUE(scroll && scroll->content);
  ASSERT_GT(scroll->Range().x, 3 * scroll->wheel);
  const glm::vec2 over = CentreOf(view);
  auto x = [&] { return scroll->content->pos.x; };
  Frame({Mouse(SDL_MOUSEMOTION, over)});
  Frames(5);
  for (int notch = 0; notch < 3; ++notch) {
    const float before = x();
    Frame({Mouse(SDL_MOUSEMOTION, over), Wheel(-1)});
    Frames(10);
    EXPECT_NEAR(x(), before - scroll->wheel, 1) << "notch " << notch << " toward the player";
  }
  for (int notch = 0; notch < 3; ++notch) {
    const float before = x();
    Frame({Mouse(SDL_MOUSEMOTION, over), Wheel(1)});
    Frames(10);
    EXPECT_NEAR(x(), before + scroll->wheel, 1) << "notch " << notch << " away from the player";
  }
  // Past the start the list stays at its start.
  Frame({Mouse(SDL_MOUSEMOTION, over), Wheel(1)});
  Frames(10);
  EXPECT_NEAR(x(), 0, 1);
  for (int notch = 0; notch < 200 && x() > -scroll->Range().x + 0.5f; ++notch) {
    Frame({Mouse(SDL_MOUSEMOTION, over), Wheel(-1)});
    Frames(2);
  }
  EXPECT_NEAR(x(), -scroll->Range().x, 1) << "the wheel never reached the end";
}

// The chosen car's panel wears its maker's logo before the maker's name.
TEST_F(CarSelectScreenTest, TheChosenCarsPanelWearsItsMakersLogo) {
  settings_->Cars()->Item(9)->Thrift()->SetBrandName("Falke");
  CarSelectScreen* screen = Open();
  SceneObject* tile = Tile(screen, "Falke", 49);
  ASSERT_TRUE(tile);
  Click(tile);
  Frames(5);
  const std::string logo = DependencyInjector::Resolve<CarAssetManager>()->GetBrandLogo("Falke");
  ASSERT_FALSE(logo.empty());
  UiPicture* shown = screen->carInfo->carBrandImage.get();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(shown->Picture(), logo);
}

// The chosen car's panel shows the league mark of the car's rating beside its rank.
TEST_F(CarSelectScreenTest, TheChosenCarsPanelShowsItsLeagueMark) {
  CarSelectScreen* screen = Open();
  SceneObject* tile = Tile(screen, "Korvane", 48);
  ASSERT_TRUE(tile);
  Click(tile);
  Frames(5);
  UiPicture* mark = screen->carInfo->carRankIcon.get();
  ASSERT_TRUE(mark);
  EXPECT_TRUE(mark->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(mark->Picture(), "sprites/Main/" + settings_->Profile()->GetRating(48)->IconName());
}

// The chosen car's panel shows its drive type by the drive's own picture before the letters, an
// owned car's as a dealer car's: four-wheel drive as AWD.
TEST_F(CarSelectScreenTest, TheChosenCarsPanelShowsItsDrivesPictureBeforeItsLetters) {
  settings_->Cars()->Item(8)->Thrift()->Details()->SetGearType(wire::GearType::GEAR_4WD);
  settings_->Cars()->Item(10)->Thrift()->Details()->SetGearType(wire::GearType::GEAR_FWD);
  CarSelectScreen* screen = Open();
  const struct {
    int64_t tile;
    const char* picture;
    const char* letters;
  } cases[] = {{48, "sprites/Main/GEAR_AWD", "AWD"}, {10, "sprites/Main/GEAR_FWD", "FWD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tile);
    if (c.tile == 10) {
      // The dealer's car, as the screen shows one that the player lacks.
      screen->carInfo->UpdateInfo(settings_->Cars()->Item(10));
    } else {
      SceneObject* tile = Tile(screen, "Korvane", c.tile);
      ASSERT_TRUE(tile);
      Click(tile);
    }
    Frames(5);
    UiPicture* icon = screen->carInfo->driveType.get();
    ASSERT_TRUE(icon) << "the panel places no drive picture";
    EXPECT_TRUE(icon->GameObject()->ActiveInHierarchy());
    EXPECT_EQ(icon->Picture(), c.picture);
    UiText* letters = screen->carInfo->driveTypeText.get();
    ASSERT_TRUE(letters);
    EXPECT_EQ(letters->Text(), c.letters);
    // The picture stands before the letters, on their line.
    const ui::Rect at = icon->GameObject()->GetComponent<UiRect>()->WorldRect();
    const ui::Rect text = letters->GameObject()->GetComponent<UiRect>()->WorldRect();
    EXPECT_LE(at.x1, text.x0 + 1);
    EXPECT_GT(at.y1, text.y0);
    EXPECT_LT(at.y0, text.y1);
  }
}

// A car with a blueprint the player has not looked at shows the blueprint on its new mark in
// place of the word; a car never chosen and without new blueprints shows the word.
TEST_F(CarSelectScreenTest, ANewBlueprintShowsOnItsCarsTileInPlaceOfTheNewWord) {
  auto record = New<wire::Profile>();
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  auto item = New<wire::InventoryItem>();
  item->SetId(1);
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetCarId(7);
  item->SetUpgradeBlueprint(blueprint);
  items->Add(item);
  record->SetInventoryItems(items);
  settings_->Profile()->NewUpgrades = New<NewUpgradesDataController>(record);

  CarSelectScreen* screen = Open();
  struct Case {
    const char* brand;
    int64_t id;
    bool mark, icon, word;
  };
  for (const Case& c :
       {Case{"Korvane", 47, true, true, false}, Case{"Korvane", 48, true, false, true}}) {
    SCOPED_TRACE(c.id);
    SceneObject* tile = Tile(screen, c.brand, c.id);
    ASSERT_TRUE(tile);
    SceneObject* mark = tile->Find("canvasGroup/Status-Layer/New");
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->ActiveInHierarchy(), c.mark);
    SceneObject* icon = mark->Find("Icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->ActiveSelf(), c.icon);
    EXPECT_EQ(icon->GetComponent<UiPicture>()->Picture(), "sprites/Main/Reward-Blueprint");
    EXPECT_EQ(mark->Find("Label")->ActiveSelf(), c.word);
  }
}

TEST_F(CarSelectScreenTest, ARefusedChoicePutsTheCurrentCarBackAndStaysOpen) {
  const int64_t before = Cars().CurrentCar()->Id();
  CarSelectScreen* screen = Open();
  SceneObject* tile = Tile(screen, "Korvane", 48);
  ASSERT_TRUE(tile);
  Click(tile);
  Frames(30);
  Click(tile->Find("Selector"));
  ASSERT_EQ(client_->Pending(), 1u);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  Frames(10);
  EXPECT_EQ(Cars().CurrentCar()->Id(), before);
  ASSERT_EQ(Ui().GetScreen<CarSelectScreen>(), screen);
  // The player may choose again.
  Frames(30);
  Click(tile->Find("Selector"));
  EXPECT_EQ(client_->Count(wire::Operation::PLAYER_CAR_SELECT), 2u);
}

TEST_F(CarSelectScreenTest, ARepairMakesThePressedCarCurrentEvenWhenItsTileShowsAnotherSince) {
  Cars().GetCarById(48)->SetEngineBlown(true);
  CarSelectScreen* screen = Open();
  SceneObject* tile = Tile(screen, "Korvane", 48);
  ASSERT_TRUE(tile);
  RepairChoiceScreen* repair = PressRepair(tile);
  ASSERT_TRUE(repair);
  // The list is refilled while the choice is up: the pooled tile now holds the other brand's car.
  auto other = New<CarSelectTile::TileContent>();
  other->PlayerCar = Cars().GetCarById(49);
  tile->GetComponent<CarSelectTile>()->Init(other);
  RepairEngine(repair, 48);
  Frames(10);
  EXPECT_EQ(Cars().CurrentCar()->Id(), 48);
}

// Once repaired, the car's tile no longer offers the repair: pressing it again opens no second
// repair choice for a sound engine.
TEST_F(CarSelectScreenTest, ARepairedCarsTileOffersNoSecondRepair) {
  Cars().GetCarById(48)->SetEngineBlown(true);
  CarSelectScreen* screen = Open();
  SceneObject* tile = Tile(screen, "Korvane", 48);
  ASSERT_TRUE(tile);
  auto label = [&] { return tile->Find("Selector/Button/Text")->GetComponent<UiText>()->Text(); };
  ASSERT_EQ(label(), Localize("labelEngineRepair"));
  RepairChoiceScreen* repair = PressRepair(tile);
  ASSERT_TRUE(repair);
  RepairEngine(repair, 48);
  Frames(30);
  ASSERT_EQ(Ui().GetScreen<CarSelectScreen>(), screen);
  EXPECT_NE(label(), Localize("labelEngineRepair")) << "the repaired car still offers a repair";
  // It is the current car now, and the car that was is marked so no more.
  EXPECT_TRUE(tile->Find("canvasGroup/Status-Layer/Current")->ActiveSelf());
  SceneObject* before = Tile(screen, "Korvane", 47);
  ASSERT_TRUE(before);
  EXPECT_FALSE(before->Find("canvasGroup/Status-Layer/Current")->ActiveSelf());
  Click(tile->Find("Selector"));
  Frames(10);
  EXPECT_FALSE(Ui().GetScreen<RepairChoiceScreen>()) << "a sound engine is offered a repair";
  EXPECT_EQ(client_->Count(wire::Operation::ENGINE_REPAIR), 1u);
}

// The repair's answer may come after the car select screen went under the choice: the repaired
// car still becomes the current car.
TEST_F(CarSelectScreenTest, ARepairedCarBecomesCurrentThoughTheCarSelectWentUnderTheChoice) {
  Cars().GetCarById(48)->SetEngineBlown(true);
  ASSERT_NE(Cars().CurrentCar()->Id(), 48);
  CarSelectScreen* screen = Open();
  SceneObject* tile = Tile(screen, "Korvane", 48);
  ASSERT_TRUE(tile);
  RepairChoiceScreen* repair = PressRepair(tile);
  ASSERT_TRUE(repair);
  screen->CloseScreen();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<CarSelectScreen>(); }));
  Frames(5);
  RepairEngine(repair, 48);
  Frames(10);
  EXPECT_EQ(Cars().CurrentCar()->Id(), 48) << "the repaired car is not current";
}

// The racer's answer may come after the list's tiles went, the screen closed and opened again
// meanwhile: the car he gave back still becomes the current car.
TEST_F(CarSelectScreenTest, ACarFetchedFromTheRacerBecomesCurrentThoughItsTileWentBeforeTheAnswer) {
  auto crew = New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>();
  auto racer = New<wire::CrewMember>();
  racer->SetSpeciality(wire::CrewSpeciality::RACER);
  crew->Set(wire::CrewSpeciality::RACER, racer);
  settings_->Profile()->Thrift()->SetCrew(crew);
  auto work = New<wire::CrewRacerWork>();
  work->SetPlayerCarId(48);
  work->SetWorkTimeInSeconds(60);
  auto details = New<wire::CrewRacer>();
  details->SetCurrentWorkType(wire::CrewRacerWorkType::RACE_ONE);
  details->SetWorks(New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWork>>>());
  details->Works()->Set(wire::CrewRacerWorkType::RACE_ONE, work);
  racer->SetRacerDetails(details);
  racer->SetLastUseTime(static_cast<int32_t>(settings_->CurrentServerTimestamp()) - 120);
  ASSERT_NE(Cars().CurrentCar()->Id(), 48);

  CarSelectScreen* screen = Open();
  SceneObject* tile = Tile(screen, "Korvane", 48);
  ASSERT_TRUE(tile);
  ASSERT_EQ(tile->Find("Selector/Button/Text")->GetComponent<UiText>()->Text(),
            Localize("labelReturnCar"));
  Click(tile);
  Frames(30);
  Click(tile->Find("Selector"));
  ASSERT_EQ(client_->Count(wire::Operation::CREW_RACER_USE), 1u);
  screen->CloseScreen();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<CarSelectScreen>(); }));
  Frames(5);
  CarSelectScreen* again = Open();
  ASSERT_TRUE(again);

  // The server's answer takes the car back from the racer.
  details->SetWorks(New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWork>>>());
  client_->Answer(New<wire::CrewRacerResponse>());
  Frames(10);
  EXPECT_EQ(Cars().CurrentCar()->Id(), 48) << "the car the racer gave back is not current";
  // The screen pressed on is gone; the one opened since stays.
  EXPECT_EQ(Ui().GetScreen<CarSelectScreen>(), again);
}

// A tile's repair, upgrade or return button is a control like its choose button: red is the
// colour of a sale, never of a way on.
TEST_F(CarSelectScreenTest, ARepairButtonIsDrawnAsAControlNotInTheSaleRed) {
  Cars().GetCarById(48)->SetEngineBlown(true);
  CarSelectScreen* screen = Open();
  SceneObject* tile = Tile(screen, "Korvane", 48);
  ASSERT_TRUE(tile);
  SceneObject* selector = tile->Find("Selector");
  ASSERT_EQ(tile->Find("Selector/Button/Text")->GetComponent<UiText>()->Text(),
            Localize("labelEngineRepair"));
  UiCanvas* canvas = Ui().Canvas();
  ui::Image img = Render();
  const ui::Rect r = selector->GetComponent<UiRect>()->WorldRect();
  // Beside the label, in the plate's upper part.
  const glm::vec4 c =
      ui::Unpack(img.At(static_cast<int>((r.x0 + r.Width() * 0.2f) * canvas->Scale()),
                        static_cast<int>((r.y0 + r.Height() * 0.3f) * canvas->Scale())));
  EXPECT_LT(c.x, c.z) << "the repair button is drawn red: " << c.x << " " << c.y << " " << c.z;
}

TEST_F(CarSelectScreenTest, TheFilterButtonSwitchesToClassesAndBack) {
  CarSelectScreen* screen = Open();
  const int32_t first = Options::CarSelectFilter();
  Click(screen->filter->GameObject());
  Frames(10);
  EXPECT_NE(Options::CarSelectFilter(), first);
  SceneObject* list = screen->GameObject()->Find("Panel/ScrollRect/List");
  EXPECT_FALSE(list->Find("Element-Category-Korvane"));
  EXPECT_TRUE(list->Find("Element-Category-Favourite"));
  Frames(30);
  Click(screen->filter->GameObject());
  Frames(10);
  EXPECT_EQ(Options::CarSelectFilter(), first);
  EXPECT_TRUE(list->Find("Element-Category-Korvane"));
}

}  // namespace

// Opened for an event: the cars that qualify are listed apart from those that do not, the
// filter is off, and a choice sends the request, closes the screen and then goes on with the
// event. A car that only partly qualifies is listed only when none qualifies fully.
TEST_F(CarSelectScreenTest, ForAnEventTheQualifyingCarsComeFirstAndAChoiceGoesOnWithTheEvent) {
  struct Case {
    const char* what;
    std::vector<int64_t> exact, partial;
    std::vector<int64_t> allowed, notAllowed;
    const char* title;
    const char* action;
  };
  const Case cases[] = {
      {"fully qualifying cars hide the partly qualifying ones",
       {48},
       {47, 49},
       {48},
       {},
       "labelCarSuitable",
       "labelCrewMechanicStatusBarSelectCar"},
      {"only partly qualifying cars are offered to upgrade",
       {},
       {47},
       {47},
       {48, 49},
       "labelCarPartSuitable",
       "labelFilterUpgrade"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto restrictions = New<EventRestrictions>();
    restrictions->ExactApplicablePlayerCarIds = c.exact;
    restrictions->PartialApplicablePlayerCarIds = c.partial;
    int chosen = 0;
    auto owner = New<Object>();
    auto* screen = Ui().Open<CarSelectScreen>();
    screen->InitCustomFilter(restrictions, {{Keep{owner}, [&chosen] { ++chosen; }}});
    Until([&] { return screen->Shown(); });
    Frames(30);
    SceneObject* list = screen->GameObject()->Find("Panel/ScrollRect/List");
    ASSERT_TRUE(list);
    std::vector<std::string> groups;
    for (int i = 0; i < list->ChildCount(); ++i) groups.push_back(list->Child(i)->Name());
    EXPECT_EQ(groups, (std::vector<std::string>{"Element-Category-Allowed",
                                                "Element-Category-NotAllowed"}));
    auto placed = [&](const std::string& group) {
      std::vector<int64_t> ids;
      SceneObject* header = list->Find("Element-Category-" + group);
      for (int i = 0; header && i < header->ChildCount(); ++i) {
        const std::string name = header->Child(i)->Name();
        const std::string prefix = "Element-CarTile-Placeholder-";
        if (name.rfind(prefix, 0) == 0) ids.push_back(std::stoll(name.substr(prefix.size())));
      }
      return ids;
    };
    EXPECT_EQ(placed("Allowed"), c.allowed);
    // Cars that do not qualify are ordered by class and rank, not by their ids.
    std::vector<int64_t> others = placed("NotAllowed");
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, c.notAllowed);
    EXPECT_EQ(list->Find("Element-Category-Allowed/Header/Title")->GetComponent<UiText>()->Text(),
              Localize(c.title));
    EXPECT_FALSE(screen->filter->Interactable());
    EXPECT_EQ(screen->filterValue->Text(), Localize("labelFilterRace"));
    SceneObject* tile = Tile(screen, "Allowed", c.allowed.front());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->Find("Selector/Button/Text")->GetComponent<UiText>()->Text(),
              Localize(c.action));
    Click(tile->Find("Selector"));
    ASSERT_EQ(client_->Count(wire::Operation::PLAYER_CAR_SELECT), 1u);
    EXPECT_EQ(Cars().CurrentCar()->Id(), c.allowed.front());
    EXPECT_EQ(chosen, 0);  // only once the screen has gone
    client_->Answer(New<wire::PlayerCarSelectResponse>());
    EXPECT_TRUE(Until([this] { return Ui().GetScreen<CarSelectScreen>() == nullptr; }));
    Frames(5);
    EXPECT_EQ(chosen, 1);
    client_->sent.clear();
  }
}

// When no car of the player's may enter the event, the list offers the dealer on the models the
// event asks for.
TEST_F(CarSelectScreenTest, ForAnEventNoCarQualifiesForTheDealerTileOpensOnTheModelsAskedFor) {
  auto restrictions = New<EventRestrictions>();
  restrictions->CarModelsRequired = {10};
  auto* screen = Ui().Open<CarSelectScreen>();
  screen->InitCustomFilter(restrictions, {});
  Until([&] { return screen->Shown(); });
  Frames(30);
  SceneObject* shop = screen->GameObject()->Find(
      "Panel/ScrollRect/List/Element-Category-Allowed/"
      "Element-CarTile-ShopRedirect");
  ASSERT_TRUE(shop && shop->ActiveInHierarchy());
  auto filter = DependencyInjector::Resolve<CarsFilter>();
  filter->SetBrandsFilter({39});
  UiButton* button = shop->GetComponentInChildren<UiButton>(true);
  ASSERT_TRUE(button);
  Click(button->GameObject());
  EXPECT_EQ(filter->Conditions()->ModelIdsFilter, (std::vector<int32_t>{10}));
  EXPECT_TRUE(filter->Conditions()->BrandIdsFilter.empty());
  EXPECT_TRUE(filter->FilterChanged());
}

// By class the groups run from the highest class down, the fun class last; for an event the
// cars run by the plain class code, the fun class first.
TEST_F(CarSelectScreenTest, ClassesRunHighestFirstWithTheFunClassLastButFirstForAnEvent) {
  const std::pair<int32_t, std::pair<wire::Tier, wire::CarClass>> classes[] = {
      {7, {wire::Tier::STREET, wire::CarClass::FUN}},             // sF
      {8, {wire::Tier::STREET, wire::CarClass::COMPACT_SPORTS}},  // sD
      {9, {wire::Tier::RACE, wire::CarClass::STREET_RACER}}};     // rC
  for (const auto& [id, tierClass] : classes) {
    settings_->Cars()->Item(id)->Thrift()->SetTier(tierClass.first);
    settings_->Cars()->Item(id)->Thrift()->SetCls(tierClass.second);
  }
  auto names = [](SceneObject* parent, const std::string& prefix) {
    std::vector<std::string> out;
    for (int i = 0; parent && i < parent->ChildCount(); ++i) {
      const std::string name = parent->Child(i)->Name();
      if (name.rfind(prefix, 0) == 0) out.push_back(name.substr(prefix.size()));
    }
    return out;
  };
  Options::SetCarSelectFilter(static_cast<int32_t>(CarSelectScreen::FilterMode::Class));
  CarSelectScreen* screen = Open();
  SceneObject* list = screen->GameObject()->Find("Panel/ScrollRect/List");
  EXPECT_EQ(names(list, "Element-Category-"),
            (std::vector<std::string>{"Favourite", "rC", "sD", "sF"}));
  screen->CloseScreen();
  ASSERT_TRUE(Until([this] { return Ui().GetScreen<CarSelectScreen>() == nullptr; }));

  auto* event = Ui().Open<CarSelectScreen>();
  event->InitCustomFilter(New<EventRestrictions>(), {});
  Until([&] { return event->Shown(); });
  Frames(30);
  SceneObject* others =
      event->GameObject()->Find("Panel/ScrollRect/List/Element-Category-NotAllowed");
  EXPECT_EQ(names(others, "Element-CarTile-Placeholder-"),
            (std::vector<std::string>{"47", "49", "48"}));
}
