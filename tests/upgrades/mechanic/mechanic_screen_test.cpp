// The crew mechanic as a player without a mouse meets it: the keys walk the welcome page's
// works, make a blueprint from a wild card page by page and claim it, and the back key leaves.
#include "upgrades/mechanic/mechanic_screen.h"

#include <gtest/gtest.h>

#include "../../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/flip_page.h"
#include "upgrades/mechanic/mechanic_create_blueprint.h"
#include "wire/InventoryItem.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"

namespace {

class MechanicScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    auto offline = DependencyInjector::Resolve<OfflineModeManager>();
    offline->AvailableMechanic();
    Player()->Thrift()->SetInventoryItems(
        offline->CreateWildCards({wire::WildCardType::BLUEPRINT_BLUE}));
  }
  Ptr<Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  SceneObject* Selected() { return Ui().InputModule()->Selected(); }
  MechanicScreen* Open() {
    MechanicScreen::Launch();
    MechanicScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<MechanicScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && !screen->Busy();
    }));
    return screen;
  }
  // Return on what the keys are on, then frames until the UI takes keys again and the pages
  // stand still.
  void Enter(MechanicScreen* screen) {
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(Until([&] {
      MechanicScreenCreateBlueprint* create = screen->CreateBlueprint();
      return Ui().IsInputEnabled() && !screen->Busy() &&
             (!create || !create->FlipPage()->Animating);
    }));
    Frames(10);
  }
  int Blueprints() {
    int n = 0;
    for (const auto& item : *Player()->Thrift()->InventoryItems())
      n += item && item->UpgradeBlueprint() ? 1 : 0;
    return n;
  }
};

TEST_F(MechanicScreenTest, KeysAloneMakeABlueprintFromAWildCardAndBackLeaves) {
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(10);
  // From the top bar, down reaches the works and left walks them to the first (the locked
  // manage work takes no keys).
  auto reach = [&](const char* name, SDL_Scancode code, SDL_Keycode sym) {
    for (int i = 0; i < 8 && !(Selected() && Selected()->Name() == name); ++i) {
      Tap(code, sym);
      Frames(5);
    }
    return Selected() && Selected()->Name() == name;
  };
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  ASSERT_TRUE(reach("Button-CreateNew", SDL_SCANCODE_LEFT, SDLK_LEFT))
      << (Selected() ? Selected()->Path() : "nothing");
  Enter(screen);
  ASSERT_NE(screen->CreateBlueprint(), nullptr);
  ASSERT_NE(Selected(), nullptr);
  EXPECT_EQ(Selected()->Name(), "Button-UseWildCard");
  // Wild card, then its colour's Next, a category, Next, a unit, Next: each Return goes on.
  for (int step = 0; step < 6 && !screen->CreateBlueprint()->StateOver(); ++step) {
    ASSERT_NE(Selected(), nullptr) << "step " << step;
    Enter(screen);
  }
  ASSERT_TRUE(Until([&] { return screen->CreateBlueprint()->StateOver(); }));
  EXPECT_EQ(Blueprints(), 1);
  ASSERT_NE(Selected(), nullptr);
  EXPECT_EQ(Selected()->Name(), "Button-Claim");
  Enter(screen);
  ASSERT_TRUE(Until([&] { return !screen->CreateBlueprint() && !screen->Busy(); }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<MechanicScreen>(); }));
}

}  // namespace
