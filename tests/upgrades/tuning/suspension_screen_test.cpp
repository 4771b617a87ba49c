// The suspension tuning screen through real clicks, drags and keys on the offline player: the
// categories' suspension entry opens it; a slider moves only within what the installed upgrade
// opens and stops at its end; a category without an upgrade is locked; the arrows walk the panel
// from the categories down to the actions; the car holds still under a popup; back with unsaved
// changes asks, and no puts the working tuning back as it was.
#include "upgrades/tuning/suspension/suspension_tuning_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "../screens/upgrade_screens_fixture.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/physics/physics_car.h"
#include "customization/screens/customization_main_screen.h"
#include "engine/ui/ui_event_system.h"
#include "lobby/lobby_screen.h"
#include "net/client_server_exception.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/not_enough/not_enough_popup.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/tuning/suspension/suspension_tuning_panel.h"
#include "upgrades/tuning/suspension/suspension_tuning_slider.h"
#include "upgrades/tuning/suspension/suspension_upgrade_popup.h"
#include "upgrades/tuning/suspension_extensions.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/PlayerCar.h"
#include "wire/SuspensionTuning.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/codec.h"

#include "../../ui/virtual_pad.h"

namespace {

using upgrades_testing::UpgradeScreensTest;
using wire::SuspensionTuningLevel;
using wire::SuspensionTuningParameter;
using wire::SuspensionTuningType;

class SuspensionScreenTest : public UpgradeScreensTest {
 protected:
  SuspensionManager& Suspension() { return *DependencyInjector::Resolve<SuspensionManager>(); }
  // The lock kit installed at `level`, the other categories bare.
  SuspensionTuningScreen* OpenSuspension(SuspensionTuningLevel level) {
    UnlockEveryCategory();
    Unlock({wire::UnlockableContent::SUSPENSION_TUNING});
    auto upgrade = New<wire::SuspensionTuningUpgrade>();
    upgrade->SetType(SuspensionTuningType::LOCK_KIT);
    upgrade->SetLevel(level);
    upgrade->SetCarId(TheCar()->CarId());
    auto active = New<Map<int32_t, Ptr<wire::SuspensionTuningUpgrade>>>();
    active->Set(1, upgrade);
    TheCar()->Thrift()->SetSuspensionActiveUpgrades(active);
    UpgradeCategoriesScreen* categories = OpenCategories();
    if (!categories) return nullptr;
    Click(Find(categories, "Categories/SUSPENSION"));
    SuspensionTuningScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<SuspensionTuningScreen>();
      return screen && screen->Panel() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  SuspensionTuningSlider* SliderOf(SuspensionTuningScreen* s, int i) {
    return s->Panel()->sliders[i].get();
  }
  void Drag(SuspensionTuningSlider* slider, float x) {
    glm::vec2 at = CentreOf(slider->Slider()->GameObject());
    Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
    for (int i = 1; i <= 6; ++i)
      Frame({Mouse(SDL_MOUSEMOTION, at + (glm::vec2{x, at.y} - at) * (i / 6.0f))});
    Frame({Mouse(SDL_MOUSEBUTTONUP, {x, at.y})});
  }
  int32_t Stored(SuspensionTuningParameter p) {
    return Suspension().TuningCurrent->Tuning()->Get(p);
  }
};

TEST_F(SuspensionScreenTest, TheLockKitsSlidersStopAtTheEndsItsLevelOpens) {
  SuspensionTuningScreen* s = OpenSuspension(SuspensionTuningLevel::FULL);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Panel()->SelectedType(), SuspensionTuningType::LOCK_KIT);
  SuspensionTuningSlider* lock = SliderOf(s, 0);
  ASSERT_EQ(lock->Parameter(), SuspensionTuningParameter::FRONT_LOCK);
  EXPECT_TRUE(lock->Slider()->Interactable());
  EXPECT_FALSE(lock->lockImage->ActiveSelf());
  const auto ranges = lock->GetRanges();
  EXPECT_LE(ranges.availableMin, ranges.stock);
  EXPECT_GE(ranges.availableMax, ranges.stock);
  EXPECT_FALSE(s->Panel()->saveButton->Interactable());
  // Dragged far past either end, the lock stays at the last whole step inside that end.
  Drag(lock, 1270);
  EXPECT_EQ(lock->Slider()->Value(), std::round(lock->Slider()->max));
  EXPECT_EQ(Stored(SuspensionTuningParameter::FRONT_LOCK),
            static_cast<int32_t>(std::round(lock->Slider()->max)));
  EXPECT_TRUE(s->Panel()->saveButton->Interactable());
  Frames(20);
  Drag(lock, 4);
  EXPECT_EQ(lock->Slider()->Value(), std::round(lock->Slider()->min));
}

TEST_F(SuspensionScreenTest, ACategoryWithoutAnUpgradeIsLockedAtItsStockValue) {
  SuspensionTuningScreen* s = OpenSuspension(SuspensionTuningLevel::BASIC);
  ASSERT_NE(s, nullptr);
  Click(s->Panel()->categoryViews[1]->GameObject());  // the front coilovers
  ASSERT_EQ(s->Panel()->SelectedType(), SuspensionTuningType::FRONT_COILOVERS);
  SuspensionTuningSlider* spring = SliderOf(s, 0);
  EXPECT_EQ(spring->Parameter(), SuspensionTuningParameter::FRONT_SPRING_LENGTH);
  EXPECT_FALSE(spring->Slider()->Interactable());
  EXPECT_TRUE(spring->lockImage->ActiveSelf());
  EXPECT_EQ(spring->GetRanges().availableMin, spring->GetRanges().availableMax);
  // Two parameters: the third row is put away.
  EXPECT_FALSE(SliderOf(s, 2)->GameObject()->ActiveSelf());
  EXPECT_TRUE(s->Panel()->upgradeButton->GameObject()->ActiveSelf());
}

TEST_F(SuspensionScreenTest, KeysStepASliderAndNoToTheQuestionPutsTheTuningBack) {
  SuspensionTuningScreen* s = OpenSuspension(SuspensionTuningLevel::FULL);
  ASSERT_NE(s, nullptr);
  auto onStart = wire::Clone(Suspension().TuningOnStart);
  SuspensionTuningSlider* camber = SliderOf(s, 1);
  Ui().InputModule()->EventSystem()->SetSelected(camber->Slider()->GameObject());
  Frames(2);
  const float before = camber->Slider()->Value();
  for (int i = 0; i < 80; ++i) Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_GT(camber->Slider()->Value(), before);
  EXPECT_EQ(camber->Slider()->Value(), camber->Slider()->max);  // keyed past the end, it stays
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return Ui().GetAlert()->Shown(); }));
  Frames(20);
  Escape();  // the alert's no
  ASSERT_TRUE(Until([&] {
    auto* c = Ui().GetScreen<UpgradeCategoriesScreen>();
    return c && c->Shown() && !Ui().GetScreen<SuspensionTuningScreen>() && Ui().IsInputEnabled();
  }));
  // Closing forgets the copies; the car keeps what it had.
  EXPECT_FALSE(Suspension().TuningCurrent);
  Suspension().InitTuning();
  EXPECT_TRUE(Suspension().TuningOnStart->EqualsOptimized(onStart));
  Suspension().FlushTuning();
}

// The pad's B closes the upgrades over the sliders first, then the screen, unasked while nothing
// changed, and the categories come back.
TEST_F(SuspensionScreenTest, ThePadsBLeavesTheUpgradesThenTheScreen) {
  SuspensionTuningScreen* s = OpenSuspension(SuspensionTuningLevel::BASIC);
  ASSERT_NE(s, nullptr);
  // Once the pad is gone, the tests after this one find none.
  struct PadForgotten {
    ~PadForgotten() { GamepadInput::ResetForTests(); }
  } forgotten;
  ui::testing::VirtualPad pad(*input_, runtime_);
  ASSERT_TRUE(pad.Attached());
  auto settle = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !(done() && Ui().IsInputEnabled()); ++i) pad.Frame();
    return done() && Ui().IsInputEnabled();
  };
  Click(s->Panel()->upgradeButton->GameObject());
  ASSERT_TRUE(settle([&] { return s->UpgradePopup() != nullptr; }));
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(settle([&] { return !s->UpgradePopup() && s->Panel()->GameObject()->ActiveSelf(); }));
  ASSERT_NE(Ui().GetScreen<SuspensionTuningScreen>(), nullptr);
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Ui().GetAlert()->Shown());
  ASSERT_TRUE(settle([&] {
    auto* c = Ui().GetScreen<UpgradeCategoriesScreen>();
    return c && c->Shown() && !Ui().GetScreen<SuspensionTuningScreen>();
  }));
}

// A player on keys who has installed nothing yet comes from the categories by Return: the first
// arrow leads from the chosen category to its upgrade button, and Return opens the upgrades.
TEST_F(SuspensionScreenTest, KeysLeadABareCarFromTheCategoryToItsUpgrades) {
  UnlockEveryCategory();
  Unlock({wire::UnlockableContent::SUSPENSION_TUNING});
  TheCar()->Thrift()->SetSuspensionActiveUpgrades(
      New<Map<int32_t, Ptr<wire::SuspensionTuningUpgrade>>>());
  UpgradeCategoriesScreen* categories = OpenCategories();
  ASSERT_NE(categories, nullptr);
  Ui().InputModule()->EventSystem()->SetSelected(Find(categories, "Categories/SUSPENSION"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  SuspensionTuningScreen* s = nullptr;
  ASSERT_TRUE(Until([&] {
    s = Ui().GetScreen<SuspensionTuningScreen>();
    return s && s->Panel() && Ui().IsInputEnabled();
  }));
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(Ui().InputModule()->Selected(), s->Panel()->upgradeButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return s->UpgradePopup() && Ui().IsInputEnabled(); }));
  // The upgrade button hid with the sliders: the keys go on among the popup's upgrades.
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  SceneObject* chosen = Ui().InputModule()->Selected();
  bool inPopup = false;
  for (SceneObject* o = chosen; o && !inPopup; o = o->Parent())
    inPopup = o == s->UpgradePopup()->GameObject();
  EXPECT_TRUE(inPopup) << (chosen ? chosen->Path() : std::string("nothing chosen"));
  // Back on the sliders they start again from the chosen category.
  Escape();
  ASSERT_TRUE(Until([&] { return !s->UpgradePopup() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(Ui().InputModule()->Selected(), s->Panel()->SelectedCategoryToggle()->GameObject());
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(Ui().InputModule()->Selected(), s->Panel()->upgradeButton->GameObject());
}

// Keys took the player into the tuning and Escape brings them back: the categories show the ring
// at once, on the entry they left by, without an arrow to wake it.
TEST_F(SuspensionScreenTest, BackByKeysShowsTheRingOnTheSuspensionEntry) {
  UnlockEveryCategory();
  Unlock({wire::UnlockableContent::SUSPENSION_TUNING});
  UpgradeCategoriesScreen* categories = OpenCategories();
  ASSERT_NE(categories, nullptr);
  Ui().InputModule()->EventSystem()->SetSelected(Find(categories, "Categories/SUSPENSION"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    auto* s = Ui().GetScreen<SuspensionTuningScreen>();
    return s && s->Panel() && Ui().IsInputEnabled();
  }));
  Escape();
  ASSERT_TRUE(Until([&] {
    categories = Ui().GetScreen<UpgradeCategoriesScreen>();
    return categories && categories->Shown() && !Ui().GetScreen<SuspensionTuningScreen>() &&
           Ui().IsInputEnabled();
  }));
  Frames(30);
  SceneObject* chosen = Ui().InputModule()->Selected();
  EXPECT_EQ(chosen, Find(categories, "Categories/SUSPENSION"))
      << (chosen ? chosen->Path() : std::string("nothing chosen"));
}

// With every slider open the arrows walk down from the chosen category through the sliders and
// leave the last for the actions that can be pressed (nothing to save yet: the preview).
TEST_F(SuspensionScreenTest, KeysWalkTheSlidersAndGoOnToTheActions) {
  SuspensionTuningScreen* s = OpenSuspension(SuspensionTuningLevel::FULL);
  ASSERT_NE(s, nullptr);
  for (int i = 0; i < 3; ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    EXPECT_EQ(Ui().InputModule()->Selected(), SliderOf(s, i)->Slider()->GameObject()) << i;
  }
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(Ui().InputModule()->Selected(), s->Panel()->previewButton->GameObject());
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(Ui().InputModule()->Selected(), SliderOf(s, 2)->Slider()->GameObject());
}

// A screen over the tuning (here the missing-cash popup that an install without the money
// opens) stops the screen's physics ticks: the car must hold still meanwhile, not drop through
// the podium, and stand on its springs again once the tuning is back.
TEST_F(SuspensionScreenTest, APopupOverTheTuningLeavesTheCarStandingOnThePodium) {
  SuspensionTuningScreen* s = OpenSuspension(SuspensionTuningLevel::FULL);
  ASSERT_NE(s, nullptr);
  CarGarage* car = DependencyInjector::Resolve<EnvironmentManager>()
                       ->GetAbstractGarageEnvironment()
                       ->CurrentCar();
  ASSERT_NE(car, nullptr);
  Frames(60);
  const float standing = car->GameObject()->Position().y;
  NoEnoughCurrency* popup = OpenNotEnoughPopup(false, 5);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->Shown() && !s->Shown() && Ui().IsInputEnabled(); }));
  Frames(120);
  EXPECT_FALSE(car->PhysicsCarComponent->Enabled());
  EXPECT_NEAR(car->GameObject()->Position().y, standing, 0.05f);
  Escape();
  ASSERT_TRUE(Until([&] { return s->Shown() && Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_NEAR(car->GameObject()->Position().y, standing, 0.05f);
  EXPECT_TRUE(car->PhysicsCarComponent->Enabled());
}

// The preview shows the car in the free view with the podium held; back on the tuning the car
// stands on its springs again, the car view's controller is off and the podium as it was.
TEST_F(SuspensionScreenTest, ThePreviewHoldsThePodiumAndBackPutsTheCarOnItsSprings) {
  SuspensionTuningScreen* s = OpenSuspension(SuspensionTuningLevel::FULL);
  ASSERT_NE(s, nullptr);
  AbstractGarageEnvironment* garage =
      DependencyInjector::Resolve<EnvironmentManager>()->GetAbstractGarageEnvironment();
  ASSERT_NE(garage, nullptr);
  ASSERT_NE(garage->CurrentCar(), nullptr);
  GaragePodiumRotator* podium = garage->PodiumRotator.get();
  const bool podiumWasEnabled = podium && podium->Enabled();
  Frames(20);
  Click(s->Panel()->previewButton->GameObject());
  CustomizationCarViewScreen* view = nullptr;
  ASSERT_TRUE(Until([&] {
    view = Ui().GetScreen<CustomizationCarViewScreen>();
    return view && view->Shown() && Ui().IsInputEnabled();
  }));
  if (podium) EXPECT_FALSE(podium->Enabled());
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<CustomizationCarViewScreen>() && s->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_NE(Ui().GetScreen<SuspensionTuningScreen>(), nullptr);
  if (podium) EXPECT_EQ(podium->Enabled(), podiumWasEnabled);
  if (GarageCarView* carView = garage->viewCarController.get()) EXPECT_FALSE(carView->Enabled());
  EXPECT_TRUE(garage->CurrentCar()->PhysicsCarComponent->Enabled());
}

// The header shows one star per installed level: one for the basic kit, none for a bare category.
TEST_F(SuspensionScreenTest, TheHeaderShowsAStarPerInstalledLevel) {
  SuspensionTuningScreen* s = OpenSuspension(SuspensionTuningLevel::BASIC);
  ASSERT_NE(s, nullptr);
  auto starsShown = [&] {
    SuspensionTuningCategoryHeader* header = s->Panel()->header.get();
    int shown = 0;
    for (const std::string& path : header->currentLevelStars)
      if (SceneObject* star = header->GameObject()->Find(path); star && star->ActiveSelf()) ++shown;
    return shown;
  };
  EXPECT_EQ(starsShown(), 1);
  Click(s->Panel()->categoryViews[1]->GameObject());  // the front coilovers, not installed
  ASSERT_EQ(s->Panel()->SelectedType(), SuspensionTuningType::FRONT_COILOVERS);
  EXPECT_EQ(starsShown(), 0);
}

// The lime bar under a category marks the one whose sliders show, and follows a click.
TEST_F(SuspensionScreenTest, OnlyTheChosenCategoryIsMarked) {
  SuspensionTuningScreen* s = OpenSuspension(SuspensionTuningLevel::BASIC);
  ASSERT_NE(s, nullptr);
  auto marked = [&] {
    std::vector<int> shown;
    for (size_t i = 0; i < s->Panel()->categoryViews.size(); ++i) {
      SceneObject* bar = s->Panel()->categoryViews[i]->GameObject()->Find("Selected");
      if (bar && bar->ActiveInHierarchy()) shown.push_back(static_cast<int>(i));
    }
    return shown;
  };
  EXPECT_EQ(marked(), std::vector<int>{0});
  Click(s->Panel()->categoryViews[2]->GameObject());  // the rear coilovers
  ASSERT_EQ(s->Panel()->SelectedType(), SuspensionTuningType::REAR_COILOVERS);
  EXPECT_EQ(marked(), std::vector<int>{2});
}

TEST_F(SuspensionScreenTest, ASaveRefusedForMisbehaviourLeadsToTheLobbyAndOthersKeepTheChanges) {
  SuspensionTuningScreen* s = OpenSuspension(SuspensionTuningLevel::FULL);
  ASSERT_NE(s, nullptr);
  Drag(SliderOf(s, 0), 1270);
  const int32_t moved = Stored(SuspensionTuningParameter::FRONT_LOCK);
  // Any other refusal leaves the screen with the change unsaved.
  s->Panel()->OnSaveFailed(
      std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR)));
  Frames(10);
  EXPECT_EQ(Ui().GetScreen<SuspensionTuningScreen>(), s);
  EXPECT_EQ(Stored(SuspensionTuningParameter::FRONT_LOCK), moved);
  EXPECT_TRUE(s->Panel()->saveButton->Interactable());
  s->Panel()->OnSaveFailed(
      std::make_exception_ptr(ClientServerException(wire::ResponseError::CLIENT_MISBEHAVE_ERROR)));
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<LobbyScreen>() && Ui().IsInputEnabled(); }));
}

}  // namespace

// A limit's multiplier wins over its plain amount; both ends are pulled in by a thousandth; a
// level opens its share of each side, measured from the stock value.
TEST(SuspensionTuningRanges, MultipliersWinOverAmountsAndLevelsOpenTheirShare) {
  struct Case {
    double min, max;
    std::optional<double> minM, maxM;
    float low, high;
  } cases[] = {
      {0.5, 0.5, 0.8, 1.5, -12.0f, -5.0f},  // stock -10: -10 - 10 x 0.2 and -10 + 10 x 0.5
      {0.5, 0.5, std::nullopt, std::nullopt, -10.5f, -9.5f},  // the plain amounts
      {3.0, 4.0, std::nullopt, 1.5, -13.0f, -5.0f},           // one end of each kind
  };
  for (const Case& c : cases) {
    auto r =
        SuspensionTuningSlider::CalculateRanges(-10, -10, c.min, c.max, c.minM, c.maxM, 0.5f, 1.0f);
    EXPECT_NEAR(r.min, c.low + 0.001f, 1e-5) << c.low;
    EXPECT_NEAR(r.max, c.high - 0.001f, 1e-5) << c.high;
    EXPECT_NEAR(r.availableMin, -10 + (r.min + 10) * 0.5f, 1e-5);
    EXPECT_NEAR(r.availableMax, -10 + (r.max + 10) * 0.5f, 1e-5);
  }
}
