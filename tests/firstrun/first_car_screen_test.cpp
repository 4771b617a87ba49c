// The first-car choice by keys, as a new player meets it: the ring starts on the button that
// takes the car shown, Down leads to that car's tile, and the arrows walk the row of cars from
// the one shown, whichever of them it is. Its panel gives each car's power rating.
#include "firstrun/first_car_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "career/offline_lobby_fixture.h"
#include "cars/info/car_info.h"
#include "cars/tiles/car_tiles.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "offline/garage/offline_garage_builders.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "wire/Config.h"

namespace {

class FirstCarScreenKeysTest : public career_testing::OfflineLobbyTest {
 protected:
  // Opens the choice as the login flow does, with the three cars a new player is offered.
  FirstCarScreen* Open() {
    auto settings = DependencyInjector::Resolve<Settings>();
    DependencyInjector::Resolve<OfflineGarageBuilders>()->AddDealerCars(
        {"subaru_brz", "golf_gti", "alfa_gt_v6"});
    std::vector<int32_t> ids;
    for (const auto& car : settings->Cars()->All())
      if (car && ids.size() < 3) ids.push_back(car->Id());
    EXPECT_EQ(ids.size(), 3u);
    settings->Config()->GetThriftData()->SetNewPlayerSelectableCars(New<List<int32_t>>(ids));
    Ui().LoadScene<FirstCarScreen>(SceneName::Garage);
    FirstCarScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<FirstCarScreen>();
      return screen && screen->Shown() && screen->FirstLoadDone() && screen->CurrentCar &&
             screen->tileList->Tiles().size() == 3 && !screen->IsLoadingCar() &&
             Ui().IsInputEnabled();
    }));
    return screen;
  }
  SceneObject* Selected() { return Ui().InputModule()->Selected(); }
  std::string Name(SceneObject* o) { return o ? o->Path() : "nothing"; }
  // The tile of the car the garage shows.
  SceneObject* ShownTile(FirstCarScreen* screen) {
    for (const Ref<CarTileBase>& tile : screen->tileList->Tiles())
      if (tile && tile->Car() == screen->CurrentCar) return tile->GameObject();
    return nullptr;
  }
  int IndexOf(FirstCarScreen* screen, SceneObject* o) {
    const auto& tiles = screen->tileList->Tiles();
    for (size_t i = 0; i < tiles.size(); ++i)
      if (tiles[i] && tiles[i]->GameObject() == o) return static_cast<int>(i);
    return -1;
  }
  void Key(SDL_Scancode code, SDL_Keycode key) {
    Tap(code, key);
    Frames(3);
  }
};

TEST_F(FirstCarScreenKeysTest, DownFromTakeThisCarGoesToTheCarShownAndTheArrowsWalkTheTiles) {
  FirstCarScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  SceneObject* take = screen->selectButton->GameObject();
  // Each car in turn is the one shown: the first, then the last, then the middle one.
  for (int shown : {0, 2, 1}) {
    SCOPED_TRACE("car shown: tile " + std::to_string(shown));
    screen->SelectCar(screen->tileList->Tiles()[shown]->Car());
    ASSERT_TRUE(
        Until([&] { return ShownTile(screen) == screen->tileList->Tiles()[shown]->GameObject(); }));
    ASSERT_TRUE(Until([&] { return !screen->IsLoadingCar() && Ui().IsInputEnabled(); }));
    Frames(5);
    Ui().InputModule()->SetSelected(take);
    Key(SDL_SCANCODE_DOWN, SDLK_DOWN);
    EXPECT_EQ(Selected(), ShownTile(screen))
        << Name(Selected()) << " for " << Name(ShownTile(screen));
    Key(SDL_SCANCODE_UP, SDLK_UP);
    EXPECT_EQ(Selected(), take) << Name(Selected());
    // Right from the button is the car after the one shown, Left the car before it; at either
    // end of the row the ring goes down to the car shown.
    Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    EXPECT_EQ(IndexOf(screen, Selected()), shown < 2 ? shown + 1 : shown)
        << Name(Selected()) << Name(Selected());
    Ui().InputModule()->SetSelected(take);
    Key(SDL_SCANCODE_LEFT, SDLK_LEFT);
    EXPECT_EQ(IndexOf(screen, Selected()), shown > 0 ? shown - 1 : shown)
        << Name(Selected()) << Name(Selected());
  }
  // Along the row the arrows walk the tiles one by one.
  ASSERT_TRUE(Until([&] { return !screen->IsLoadingCar() && Ui().IsInputEnabled(); }));
  Ui().InputModule()->SetSelected(screen->tileList->Tiles()[0]->GameObject());
  Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(IndexOf(screen, Selected()), 1) << Name(Selected());
  Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(IndexOf(screen, Selected()), 2) << Name(Selected());
  Key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(IndexOf(screen, Selected()), 1) << Name(Selected());
  // Return on a tile shows its car, and Up goes back to the button that takes it.
  Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    return ShownTile(screen) == screen->tileList->Tiles()[1]->GameObject() &&
           !screen->IsLoadingCar() && Ui().IsInputEnabled();
  }));
  Frames(5);
  Key(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(Selected(), take) << Name(Selected());
}

// The panel gives the power rating of each car shown, as a number at its head, inside the panel
// and clear of the car's name and of its facts row.
TEST_F(FirstCarScreenKeysTest, ThePanelGivesThePowerRatingOfEachCarShown) {
  FirstCarScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  SceneObject* info = screen->carInfo->GameObject();
  for (int shown : {0, 1, 2}) {
    SCOPED_TRACE("car shown: tile " + std::to_string(shown));
    Ptr<Cars::Car> car = screen->tileList->Tiles()[shown]->Car();
    screen->SelectCar(screen->tileList->Tiles()[shown]->Car());
    ASSERT_TRUE(Until([&] { return !screen->IsLoadingCar() && Ui().IsInputEnabled(); }));
    Frames(3);
    ASSERT_GT(car->PowerRating(), 0) << "the car has no rating to show";
    SceneObject* rating = info->Find("Rating");
    ASSERT_NE(rating, nullptr) << "the panel has no rating block";
    EXPECT_TRUE(rating->ActiveInHierarchy());
    auto* value = rating->Find("Value") ? rating->Find("Value")->GetComponent<UiText>() : nullptr;
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Text(), std::to_string(car->PowerRating()));
    const ui::Rect box = rating->GetComponent<UiRect>()->WorldRect();
    const ui::Rect panel = info->GetComponent<UiRect>()->WorldRect();
    EXPECT_TRUE(box.x0 >= panel.x0 && box.x1 <= panel.x1 && box.y0 >= panel.y0 &&
                box.y1 <= panel.y1)
        << "the rating stands outside the panel";
    for (const char* other : {"Label-Model", "Label-Brand", "Specs"}) {
      const ui::Rect near = info->Find(other)->GetComponent<UiRect>()->WorldRect();
      EXPECT_TRUE(box.Intersect(near).Empty()) << "the rating covers " << other;
    }
  }
}

}  // namespace
