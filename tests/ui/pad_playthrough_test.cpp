// A new offline player on a pad alone, through the game's own screens: the cross moves the
// choice, A presses it, B goes back, and the trigger, A and X drive the races. From the lobby
// through the career's first three races, the dealer, the shop's free money, gold and a prize
// box, and an upgrade fitted, each screen and popup left by B. And from a fresh start: the
// offline notice and the tutorials a new player meets, by A alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "../race/race_scene_fixture.h"
#include "career/car_series_screen.h"
#include "career/career_screen.h"
#include "career/career_tiles.h"
#include "cars/dealer/car_shop_screen.h"
#include "core/input/gamepad_input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_software_raster.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "lobby/offline_leaving.h"
#include "offline/offline_mode_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_career.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_statistics.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prize_boxes/chest_popup_screen.h"
#include "rewards/prize_boxes/rulet_controller.h"
#include "rewards/views/super_box_controller.h"
#include "shop/goods/shop_scroll_tabs.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/profile/profile_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/virtual_pad.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/Career.h"
#include "wire/CustomizationVariant.h"
#include "wire/PurchaseGood.h"

namespace {

class PadPlaythroughTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    playedWorld = true;  // the career car and rivals the game itself races
    OfflineRaceSceneTest::SetUp();
    pad_ = std::make_unique<ui::testing::VirtualPad>(*input_, runtime_);
    // The player started the game with the pad: the texts read as for a pad.
    Localization::SetGamepadForTests(true);
  }
  void TearDown() override {
    pad_ = nullptr;
    GamepadInput::ResetForTests();
    OfflineRaceSceneTest::TearDown();
  }

  bool Calm() { return Ui().IsInputEnabled() && !Ui().IsLoadingShown(); }
  template <class T>
  T* Up() {
    T* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<T>();
      return screen && screen->Shown() && Calm() && Ui().ActiveScreen() == screen;
    })) << "on top: "
        << OnTop();
    return screen;
  }
  std::string OnTop() {
    ScreenController* top = Ui().ActiveScreen();
    SceneObject* chosen = Ui().InputModule()->Selected();
    return std::string(top ? top->Type().Name() : "nothing") + ", chosen " +
           (chosen ? chosen->Name() : "nothing");
  }
  void Press(SDL_GameControllerButton b) {
    Frames(15);
    pad_->Press(b);
  }
  static SceneObject* ControlOf(SceneObject* o) {
    if (!o || o->GetComponent<UiSelectable>()) return o;
    auto under = o->GetComponentsInChildren<UiSelectable>();
    return under.empty() ? nullptr : under.front()->GameObject();
  }
  glm::vec2 Middle(SceneObject* o) {
    Ui().Canvas()->Rebuild();
    const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
    return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
  }
  // The cross moves the choice towards the control that `find` names (found again after each
  // press, since a screen may rebuild its controls meanwhile): up or down to its row, then
  // across, the other way where one does not move it, until the choice stands on it.
  bool ReachByPad(const std::function<SceneObject*()>& find) {
    CanvasInputModule* in = Ui().InputModule();
    SceneObject* control = nullptr;
    for (int step = 0; step < 40; ++step) {
      control = ControlOf(find());
      if (!control) {
        ADD_FAILURE() << "no control to reach: " << OnTop();
        return false;
      }
      SceneObject* from = in->Selected();
      if (from == control) return true;
      if (!from) {
        Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        continue;
      }
      const glm::vec2 d = Middle(control) - Middle(from);
      // Rows first: across only where the target stands in the same row.
      const bool across = std::abs(d.y) < 40;
      const SDL_GameControllerButton first =
          across ? (d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                 : (d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP);
      const SDL_GameControllerButton second =
          across ? (d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP)
                 : (d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT);
      Press(first);
      if (in->Selected() == from && (across ? d.y : d.x) != 0) Press(second);
      if (in->Selected() == from) break;
    }
    ADD_FAILURE() << "the cross does not reach " << (control ? control->Name() : "-") << ": "
                  << OnTop();
    return false;
  }
  bool ReachByPad(SceneObject* target) {
    return ReachByPad([target] { return target; });
  }
  // The choice brought to `target` by the cross, and pressed by A; the first A of a choice that
  // shows no ring yet only shows it.
  bool PressByPad(const std::function<SceneObject*()>& find) {
    if (!ReachByPad(find)) return false;
    Press(SDL_CONTROLLER_BUTTON_A);
    return true;
  }
  bool PressByPad(SceneObject* target) {
    return PressByPad([target] { return target; });
  }
  // The choice brought to `target` and pressed until `done` holds: where the first A only showed
  // the ring, a second presses.
  bool PressByPadUntil(SceneObject* target, const std::function<bool()>& done) {
    if (!PressByPad(target)) return false;
    if (Until(done)) return true;
    Press(SDL_CONTROLLER_BUTTON_A);
    return Until(done);
  }
  // The shop's tab of `name`, as the shop has it now.
  SceneObject* ShopTab(const char* name) {
    auto* shop = Ui().GetScreen<ShopScrollMainScreen>();
    ShopScrollTab* tab = shop ? shop->tabs->TryGetTab(name) : nullptr;
    return tab ? tab->GameObject() : nullptr;
  }
  // What the shop shows under `tile` at `path`, as the shop has it now.
  SceneObject* InTheShop(const char* tile, const char* path) {
    auto* shop = Ui().GetScreen<ShopScrollMainScreen>();
    SceneObject* t = shop ? shop->GameObject()->FindDeep(tile) : nullptr;
    return t ? t->FindDeep(path) : nullptr;
  }

  // The career's due race driven by the pad: the trigger brings the revs into the launch window
  // before the light and is held from the start on, A shifts near the green window, X fires the
  // nitro in third gear. Each prize box of the race on the way is closed by B.
  bool DriveByPad(RaceCareer* race) {
    if (!UntilInControl(race)) return false;
    auto trigger = [&](bool down) {
      pad_->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? 32767 : 0);
    };
    trigger(true);
    bool held = true, nitro = false;
    for (int frame = 0; frame < 60 * 60 && !race->ResultShown(); ++frame) {
      RacingCar* car = race->PlayerRaceCar();
      DragPlayerController* c = race->PlayerController.get();
      if (car && c && !c->RaceStarted) {
        const bool down =
            car->Physics().EngineRpm() < c->OptimalLaunchRpm() - c->OptimalLaunchWidthInRpm / 2;
        if (down != held) {
          held = down;
          trigger(down);
          continue;
        }
      } else if (car && c && c->RaceStarted && !held) {
        held = true;
        trigger(true);
        continue;
      } else if (car && c && c->RaceStarted && !c->IsEnded()) {
        if (!nitro && car->Physics().Gear() >= 3) {
          nitro = true;
          pad_->Press(SDL_CONTROLLER_BUTTON_X);
          continue;
        }
        if (car->Physics().EngineRpm() >= ShiftRpm(*c, *car, Driving{true, 1, true, 2})) {
          pad_->Press(SDL_CONTROLLER_BUTTON_A);
          continue;
        }
      }
      pad_->Frame();
    }
    trigger(false);
    return race->ResultShown();
  }

  // From the race's end to the career's race list: B on every prize box, A on the result's
  // continue.
  CareerScreen* BackToTheCareer() {
    CareerScreen* career = nullptr;
    int waited = 0, settled = 0;
    const bool back = Until([&] {
      career = Ui().GetScreen<CareerScreen>();
      // It is back once it has stood a second on top.
      if (career && career->Shown() && Calm() && Ui().ActiveScreen() == career)
        return ++settled >= 60;
      settled = 0;
      if (!Calm() || ++waited % 20 != 0) return false;
      if (auto* box = Ui().GetScreen<SuperBoxController>(); box && box->Shown()) {
        Press(SDL_CONTROLLER_BUTTON_B);
      } else if (auto* result = Ui().GetScreen<RaceResultScreen>();
                 result && result->Shown() && Ui().ActiveScreen() == result) {
        PressByPad(result->continueButton.get());
      } else if (ScreenController* top = Ui().ActiveScreen(); top && top != career) {
        // A message on the way (the career's own, a tip): A on its one way on.
        Press(SDL_CONTROLLER_BUTTON_A);
      }
      return false;
    });
    EXPECT_TRUE(back) << "on top: " << OnTop();
    return back ? career : nullptr;
  }

  static wire::Career& Career() {
    return *DependencyInjector::Resolve<Settings>()->Profile()->Career;
  }
  RaceCareer* RaceStarted() {
    RaceCareer* race = nullptr;
    EXPECT_TRUE(Until([&] {
      SceneObject* root = runtime_.ActiveScene()->Find("RaceCareer");
      race = root ? root->GetComponent<RaceCareer>() : nullptr;
      return race != nullptr;
    })) << "on top: "
        << OnTop();
    return race;
  }
  // Presses A until `done` holds: a choice that wears no ring yet takes the first A to show it.
  bool AUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2; ++i) {
      Press(SDL_CONTROLLER_BUTTON_A);
      for (int f = 0; f < 120 && !done(); ++f) Frame();
      if (done()) return true;
    }
    return false;
  }

  // Share of the pad's button mark beside the ring that is drawn in its own bright green: none
  // where something lies over it.
  float MarkInSight() {
    SceneObject* mark = Ui().Root()->FindDeep("ButtonHighlighter");
    mark = mark && mark->ActiveInHierarchy() ? mark->FindDeep("Picture") : nullptr;
    if (!mark || !mark->ActiveInHierarchy()) return 0;
    const ui::Image drawn = Render();
    const float scale = Ui().Canvas()->Scale();
    const ui::Rect r = mark->GetComponent<UiRect>()->WorldRect();
    int green = 0, all = 0;
    for (int y = static_cast<int>(r.y0 * scale); y < static_cast<int>(r.y1 * scale); ++y)
      for (int x = static_cast<int>(r.x0 * scale); x < static_cast<int>(r.x1 * scale); ++x) {
        if (x < 0 || y < 0 || x >= drawn.width || y >= drawn.height) continue;
        const uint32_t p = drawn.At(x, y);
        const int red = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
        ++all;
        if (g > 140 && red < 120 && b < 150) ++green;
      }
    return all ? static_cast<float>(green) / all : 0;
  }

  std::unique_ptr<ui::testing::VirtualPad> pad_;
};

TEST_F(PadPlaythroughTest, ThreeCareerRacesTheDealerTheShopAndAnUpgradeByThePadAlone) {
  Ui().LoadScene(SceneName::Lobby);
  // The dealer's own scene loads a new lobby on the way back.
  auto lobby = [&] { return Ui().GetScreen<LobbyScreen>(); };
  ASSERT_NE(Up<LobbyScreen>(), nullptr);
  ASSERT_TRUE(ReachByPad(lobby()->GameObject()->FindDeep("EventTile-CAREER")));
  ASSERT_TRUE(AUntil([&] { return Ui().GetScreen<CareerScreen>() != nullptr; }));
  CareerScreen* career = Up<CareerScreen>();
  ASSERT_NE(career, nullptr);
  ASSERT_FALSE(career->StageTiles().empty());
  ASSERT_TRUE(ReachByPad(career->StageTiles()[0]->button->GameObject()));
  ASSERT_TRUE(AUntil([&] { return career->Skeleton()->IsRacesListOpened(); }));
  for (int nr = 0; nr < 3; ++nr) {
    SCOPED_TRACE("race " + std::to_string(nr + 1));
    ASSERT_TRUE(Until([&] {
      career = Ui().GetScreen<CareerScreen>();
      return career && career->Shown() && Calm() &&
             career->RaceTiles().size() > static_cast<size_t>(nr);
    })) << OnTop();
    ASSERT_TRUE(Until([&] { return career->showingRacesAnimationEnded && Calm(); })) << OnTop();
    ASSERT_EQ(Career().CurrentRaceNr(), nr);
    ASSERT_TRUE(career->RaceTiles()[nr]->IsDue());
    ASSERT_TRUE(ReachByPad(career->RaceTiles()[nr]->button->GameObject()));
    // A on the due race; the career's messages before a race are each taken on by A on their
    // one button, and the race starts after the last.
    Press(SDL_CONTROLLER_BUTTON_A);
    int idle = 0;
    ASSERT_TRUE(Until([&] {
      if (runtime_.ActiveScene()->Find("RaceCareer")) return true;
      if (!Calm() || ++idle % 30 != 0) return false;
      Press(SDL_CONTROLLER_BUTTON_A);
      return false;
    })) << OnTop();
    RaceCareer* race = RaceStarted();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(DriveByPad(race));
    ASSERT_TRUE(race->PlayerStatistics && race->PlayerStatistics->Winner);
    ASSERT_NE(BackToTheCareer(), nullptr);
  }
  EXPECT_EQ(Career().CurrentRaceNr(), 3);
  // B: the race list gives way to the stages, and the stages to the lobby.
  for (int i = 0; i < 3 && Ui().GetScreen<CareerScreen>(); ++i) {
    Press(SDL_CONTROLLER_BUTTON_B);
    Until([&] { return Calm(); });
  }
  EXPECT_FALSE(Ui().GetScreen<CareerScreen>()) << "B leaves no way out of the career";
  ASSERT_NE(Up<LobbyScreen>(), nullptr);
  auto onPage = [&](LobbyPageType type) {
    return lobby() && lobby()->CurrentLobbyPageType() == type && Calm();
  };
  auto home = [&] { return onPage(LobbyPageType::Home) && Ui().ActiveScreen() == lobby(); };
  auto page = [&](UiButton* button, LobbyPageType type) {
    return PressByPadUntil(button->GameObject(), [&] { return onPage(type); });
  };
  // B from a screen back to what opened it.
  auto backByB = [&](const char* what, const std::function<bool()>& gone) {
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(Until([&] { return gone() && Calm(); })) << "B leaves " << what << ": " << OnTop();
  };
  auto opened = [&](SceneObject* tile, const std::function<bool()>& up) {
    return PressByPadUntil(tile, [&] { return up() && Calm(); });
  };

  // A tile of the store page, opened by A; `up` holds once its screen is on top.
  auto fromTheStore = [&](const char* tile, const std::function<bool()>& up) {
    if (!onPage(LobbyPageType::Store) &&
        !page(lobby()->storePageButton.get(), LobbyPageType::Store))
      return false;
    SceneObject* store = lobby()->GameObject()->Find("Pages/Page-Store");
    return store && opened(store->FindDeep(tile), up);
  };
  ASSERT_TRUE(fromTheStore("Tile-CarDealer", [&] {
    auto* dealer = Ui().GetScreen<CarShopScreen>();
    return dealer && dealer->Shown() && Ui().ActiveScreen() == dealer;
  })) << OnTop();
  Frames(60);
  {
    // A car looked at: the cross goes right along the row to the next car, and A shows it.
    auto* dealer = Ui().GetScreen<CarShopScreen>();
    const int32_t first = dealer->SelectedCar()->Id();
    SceneObject* from = Ui().InputModule()->Selected();
    for (int i = 0; i < 3 && Ui().InputModule()->Selected() == from; ++i)
      Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_NE(Ui().InputModule()->Selected(), from) << "right leaves the dealer's row: " << OnTop();
    EXPECT_TRUE(AUntil([&] { return dealer->SelectedCar()->Id() != first && Calm(); }))
        << "A on the next car shows another: " << OnTop();
    Frames(60);
  }
  backByB("the dealer",
          [&] { return !Ui().GetScreen<CarShopScreen>() && Ui().ActiveScreen() == lobby(); });
  ASSERT_TRUE(Until([&] { return lobby() && lobby()->Shown() && Calm(); })) << OnTop();
  Frames(30);
  ASSERT_TRUE(fromTheStore("Tile-Shop", [&] {
    auto* shop = Ui().GetScreen<ShopScrollMainScreen>();
    return shop && shop->Shown() && Ui().ActiveScreen() == shop;
  })) << OnTop();
  Frames(60);
  {
    // The free tab's daily money, ringed as the shop opens: A takes it, and B closes the
    // celebration. The gold tab's exchange turns cash into gold by A, and the crates tab's basic
    // box is bought for that gold and opened, card by card, by A.
    auto* shop = Ui().GetScreen<ShopScrollMainScreen>();
    auto profile = DependencyInjector::Resolve<Settings>()->Profile();
    auto celebrationClosedByB = [&](const char* what) {
      ASSERT_TRUE(Until([&] {
        auto* c = Ui().GetScreen<PurchaseCelebrationScreen>();
        return c && c->Shown() && Calm();
      })) << what
          << ": " << OnTop();
      Press(SDL_CONTROLLER_BUTTON_B);
      EXPECT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationScreen>() && Calm(); }))
          << "B leaves the celebration of " << what;
    };
    const int32_t funds = profile->Funds();
    EXPECT_TRUE(AUntil([&] { return profile->Funds() > funds; })) << OnTop();
    celebrationClosedByB("daily-money");
    ASSERT_TRUE(PressByPad([&] { return ShopTab("Goldpack"); }));
    Frames(60);
    const int32_t gold = profile->PremiumFunds();
    ASSERT_TRUE(PressByPad(
        [&] { return InTheShop("Element-ShopGoodTile-offline_gold_for_cash", "button"); }));
    EXPECT_TRUE(Until([&] { return profile->PremiumFunds() > gold; })) << OnTop();
    celebrationClosedByB("gold-exchange");
    ASSERT_TRUE(PressByPad([&] { return ShopTab("prizebox"); }));
    Frames(60);
    ASSERT_TRUE(PressByPad([&] { return InTheShop("Element-ProductTile-Prizebox-0", "price"); }));
    ChestPopupScreen* chest = Up<ChestPopupScreen>();
    ASSERT_NE(chest, nullptr);
    const int32_t goldForTheBox = profile->PremiumFunds();
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_NE(Up<BoxRewardController>(), nullptr);
    EXPECT_LT(profile->PremiumFunds(), goldForTheBox) << "the box was not paid for";
    // The box may hold a roulette spin, whose roulette A sees through as well.
    auto opening = [&] {
      return Ui().GetScreen<BoxRewardController>() || Ui().GetScreen<RuletController>();
    };
    int presses = 0;
    for (; presses < 30 && opening(); ++presses) {
      Press(SDL_CONTROLLER_BUTTON_A);
      Frames(60);
    }
    EXPECT_FALSE(opening()) << "A does not see the box through: " << OnTop();
    ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() == shop && Calm(); })) << OnTop();
  }
  backByB("the shop", [&] {
    return !Ui().GetScreen<ShopScrollMainScreen>() && Ui().ActiveScreen() == lobby();
  });
  ASSERT_TRUE(page(lobby()->garagePageButton.get(), LobbyPageType::Garage)) << OnTop();
  SceneObject* garage = lobby()->GameObject()->Find("Pages/Page-Garage");
  ASSERT_NE(garage, nullptr);
  UpgradeCategoriesScreen* categories = nullptr;
  ASSERT_TRUE(opened(garage->FindDeep("Tile-Upgrades"), [&] {
    categories = Ui().GetScreen<UpgradeCategoriesScreen>();
    return categories && categories->Shown() && Ui().ActiveScreen() == categories;
  })) << OnTop();
  Frames(60);
  UpgradesScreenController* install = nullptr;
  ASSERT_TRUE(AUntil([&] {
    install = Ui().GetScreen<UpgradesScreenController>();
    return install && install->Shown() && Calm();
  })) << OnTop();
  Frames(60);
  SceneObject* button = install->GameObject()->Find("Info/Buttons/Button-Install");
  ASSERT_NE(button, nullptr);
  // Fitted: the install button gives way to the part's remove.
  SceneObject* remove = install->GameObject()->Find("Info/Buttons/Button-Remove");
  ASSERT_NE(remove, nullptr);
  ASSERT_TRUE(button->ActiveInHierarchy()) << "no install button on the first part";
  EXPECT_TRUE(PressByPadUntil(button, [&] { return Calm() && remove->ActiveInHierarchy(); }))
      << "A on install fitted nothing: " << OnTop();
  backByB("the parts", [&] { return !Ui().GetScreen<UpgradesScreenController>(); });
  backByB("the categories", [&] { return !Ui().GetScreen<UpgradeCategoriesScreen>(); });
  ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() == lobby() && Calm(); })) << OnTop();
  Frames(30);
  Press(SDL_CONTROLLER_BUTTON_B);
  // B on the garage page opens the profile, where the page's back leads, and B closes it again;
  // the race page's button then brings the home page back.
  ASSERT_NE(Up<ProfileScreen>(), nullptr);
  Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ProfileScreen>() && Calm(); })) << OnTop();
  ASSERT_TRUE(PressByPad([&] { return lobby()->racePageButton->GameObject(); }));
  EXPECT_TRUE(Until(home)) << OnTop();
}

// A new player who starts the game with a pad meets the offline notice, then the tutorials of
// the career, the shop's free box and the nitro, and the first two races; A on the ring takes
// each of them on, as far as the car series' own tutorial.
TEST_F(PadPlaythroughTest, AFreshStartIsPlayedByThePadAlone) {
  struct Played {
    ~Played() { OfflineModeManager::NewPlayersHavePlayedTheTutorials = true; }
  } restore;
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = false;
  DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
      OfflineModeManager::PlayedWorldCars(), wire::CustomizationVariant::S);
  OfflineLeaving::ResetStartNotice();
  Ui().LoadScene(SceneName::Lobby);
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading() && Ui().IsInputEnabled(); }))
      << OnTop();
  // The cross brings the ring to the notice's OK, with the pad's A beside it in sight.
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Frames(30);
  EXPECT_EQ(Ui().InputModule()->Selected(), alert->positiveButton.get()) << OnTop();
  EXPECT_GT(MarkInSight(), 0.3f) << "the pad's A beside OK lies under the notice";
  ASSERT_TRUE(AUntil([&] { return !alert->Shown(); }))
      << "A leaves the offline notice: " << OnTop();
  // Each screen the fresh start shows on the way takes A on the control the ring stands on (a
  // tutorial's target, a message's one way on, a prize card), and each race is driven by the
  // pad: the first career race, the shop's free box, the nitro fitted, the second race, until
  // the car series' tutorial has opened its screen.
  int races = 0;
  bool series = false;
  for (int step = 0; step < 60; ++step) {
    Frames(120);
    // The tutorial's first step points at CAREER, where the ring stands: its A is not dimmed
    // with the rest of the screen.
    if (step == 0) {
      EXPECT_GT(MarkInSight(), 0.3f)
          << "the pad's A on CAREER is dimmed by the tutorial: " << OnTop();
    }
    SceneObject* root = runtime_.ActiveScene()->Find("RaceCareer");
    RaceCareer* race = root ? root->GetComponent<RaceCareer>() : nullptr;
    DragPlayerController* c = race ? race->PlayerController.get() : nullptr;
    if (c && !c->IsEnded()) {
      ASSERT_TRUE(DriveByPad(race)) << "race " << races + 1 << ": " << OnTop();
      ASSERT_TRUE(race->PlayerStatistics && race->PlayerStatistics->Winner);
      ++races;
      continue;
    }
    if (races == 2 && Ui().GetScreen<CarSeriesScreen>()) {
      series = true;
      break;
    }
    Press(SDL_CONTROLLER_BUTTON_A);
  }
  EXPECT_EQ(races, 2) << OnTop();
  EXPECT_EQ(Career().CurrentRaceNr(), 2) << OnTop();
  EXPECT_TRUE(series) << "the pad stops short of the car series: " << OnTop();
}

}  // namespace
