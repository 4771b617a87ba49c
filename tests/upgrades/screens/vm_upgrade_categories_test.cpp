// The older upgrade categories of the garage as the player meets them: the podium turns to the
// camera, a card per category stands in its pivot with its lock and one node per unit, a fresh
// unlock plays once, a locked card only says when it opens, an open one leads to its install
// screen, by mouse and by keys.
#include "upgrades/screens/vm_upgrade_categories.h"

#include <gtest/gtest.h>

#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_environment.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "lobby/lobby_screen.h"
#include "ui/text/localization.h"
#include "upgrade_screens_fixture.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/screens/garage_category_views.h"
#include "upgrades/screens/upgrade_tutorial_view.h"
#include "wire/PlayerCar.h"

namespace {

using upgrades_testing::UpgradeScreensTest;
using U = wire::UnlockableContent;

class VMUpgradeCategoriesTest : public UpgradeScreensTest {
 protected:
  // The view in the garage, its cards set up and the input free.
  VMUpgradeCategories* OpenView() {
    Ui().LoadScene<VMUpgradeCategories>(SceneName::Garage);
    VMUpgradeCategories* view = nullptr;
    EXPECT_TRUE(Until([&] {
      view = Ui().GetScreen<VMUpgradeCategories>();
      return view && view->Shown() && view->CategoriesInited() && Ui().IsInputEnabled() &&
             !Ui().IsLoadingShown();
    }));
    Frames(30);  // the cards turn in
    return view;
  }
  UpgradeCategoryView* Card(VMUpgradeCategories* view, const std::string& name) {
    SceneObject* o =
        view ? view->GameObject()->Find("Pivots/" + PivotOf(name) + "/" + name) : nullptr;
    return o ? o->GetComponent<UpgradeCategoryView>() : nullptr;
  }
  static std::string PivotOf(const std::string& name) {
    const auto& names = VMUpgradeCategories::SlotNames();
    for (size_t i = 0; i < names.size(); ++i)
      if (name == names[i]) return "Pivot-" + std::to_string(i);
    return "?";
  }
};

TEST_F(VMUpgradeCategoriesTest, EveryCardStandsInItsPivotWithItsLockAndTheCarFacesTheCamera) {
  OpenOnly({U::UPGRADE, U::UPGRADE_ENGINE, U::UPGRADE_NITRO});
  VMUpgradeCategories* view = OpenView();
  ASSERT_NE(view, nullptr);
  for (const char* name : VMUpgradeCategories::SlotNames()) {
    UpgradeCategoryView* card = Card(view, name);
    ASSERT_NE(card, nullptr) << name;
    EXPECT_TRUE(card->GameObject()->ActiveInHierarchy()) << name;
    const bool open = std::string(name) == "ENGINE" || std::string(name) == "NITRO";
    EXPECT_EQ(card->Locked(), !open) << name;
    EXPECT_EQ(card->lockSprite->ActiveSelf(), !open) << name;
    EXPECT_TRUE(card->targetCircle->GameObject()->ActiveSelf()) << name;
  }
  // Cards on the left draw their line to the right, towards the car.
  EXPECT_TRUE(Card(view, "ENGINE")->lineRight->ActiveSelf());
  EXPECT_TRUE(Card(view, "WEIGHT")->lineLeft->ActiveSelf());
  // One node per engine unit that the catalogue car has.
  Ptr<Cars::Car> stock = TheCar()->StockCar();
  size_t units = 0;
  for (int u = 0; u < 5; ++u)
    units += PlayerCarUpgrades::HasUpgrade(*stock, wire::UpgradeCategory::ENGINE,
                                           static_cast<wire::UpgradeUnit>(u));
  EXPECT_EQ(Card(view, "ENGINE")->Nodes().size(), units);
  EXPECT_EQ(Card(view, "SUSPENSION")->Nodes().size(), 4u);
  // The podium was turned back to face the camera.
  AbstractGarageEnvironment* env = view->Environment();
  ASSERT_NE(env, nullptr);
  SceneObject* podium = env->viewCarController && env->viewCarController->Podium()
                            ? env->viewCarController->Podium()
                            : env->podium.get();
  ASSERT_NE(podium, nullptr);
  EXPECT_GT(std::abs(podium->LocalRotation().w), 0.999f);
}

TEST_F(VMUpgradeCategoriesTest, DuringTheNitroHintTheTintLeavesTheNitroCardClearAndBackWaits) {
  UnlockEveryCategory();
  // A player who registered with this client has the nitro tutorial still to play.
  ThePlayer()->Thrift()->SetRegistrationClientVersion(STREVO_VERSION);
  VMUpgradeCategories* view = OpenView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->UpgradeTutorial());
  EXPECT_EQ(view->topPanelType, TopPanelType::DisabledPremiumShop);
  ASSERT_TRUE(view->tutorialView->GameObject()->ActiveSelf());
  EXPECT_EQ(view->tutorialView->infoLabel->Text(), Localize("labelUpgTutor8"));
  ASSERT_TRUE(view->tutorialTintController->GameObject()->ActiveSelf());
  // The clear area lies round the nitro card, 15 units larger.
  Ui().Canvas()->Rebuild();
  const ui::Rect hole = view->tutorialTintController->notTintArea->WorldRect();
  const ui::Rect card = Card(view, "NITRO")->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR(hole.Center().x, card.Center().x, 1);
  EXPECT_NEAR(hole.Center().y, card.Center().y, 1);
  EXPECT_NEAR(hole.Width(), card.Width() + 15, 1);
  Escape();
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<VMUpgradeCategories>(), view);
  EXPECT_EQ(Ui().GetScreen<LobbyScreen>(), nullptr);
}

TEST_F(VMUpgradeCategoriesTest, AFreshUnlockPlaysOnceAndIsTakenFromTheList) {
  UnlockEveryCategory();
  ThePlayer()->UpgradesUnlocks->Add(static_cast<int32_t>(U::UPGRADE_INTAKE));
  VMUpgradeCategories* view = OpenView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(ThePlayer()->UpgradesUnlocks->Contains(static_cast<int32_t>(U::UPGRADE_INTAKE)));
  const UpgradeCategorySetup* intake = view->Setups().Find("INTAKE");
  ASSERT_NE(intake, nullptr);
  EXPECT_TRUE(intake->unlockAnimation);
  EXPECT_FALSE(intake->isLocked);
  EXPECT_FALSE(view->Setups().Find("ENGINE")->unlockAnimation);
  // The card shows its lock going, then stands open.
  UpgradeCategoryView* card = Card(view, "INTAKE");
  EXPECT_TRUE(Until([&] { return !card->lockSprite->ActiveSelf(); }));
}

TEST_F(VMUpgradeCategoriesTest, ALockedCardSaysWhenItOpensAndAnOpenOneLeadsToItsInstallScreen) {
  OpenOnly({U::UPGRADE, U::UPGRADE_ENGINE, U::UPGRADE_WEIGHT});
  VMUpgradeCategories* view = OpenView();
  ASSERT_NE(view, nullptr);
  Click(Card(view, "INTAKE")->GameObject());
  Frames(20);
  EXPECT_EQ(Ui().GetScreen<UpgradesScreenController>(), nullptr);
  EXPECT_EQ(Ui().GetScreen<VMUpgradeCategories>(), view);
  Click(Card(view, "WEIGHT")->GameObject());
  UpgradesScreenController* install = UntilInstallScreen();
  ASSERT_NE(install, nullptr);
  EXPECT_EQ(install->Category(), wire::UpgradeCategory::WEIGHT);
  EXPECT_EQ(Ui().GetScreen<VMUpgradeCategories>(), nullptr);
}

TEST_F(VMUpgradeCategoriesTest, KeysReachACardAndEscapeLeavesForTheLobby) {
  UnlockEveryCategory();
  ASSERT_NE(OpenView(), nullptr);
  Escape();
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown();
  }));
  ASSERT_NE(OpenView(), nullptr);
  // The first Return shows the chosen card, the engine, and the next one presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  UpgradesScreenController* install = UntilInstallScreen();
  ASSERT_NE(install, nullptr);
  EXPECT_EQ(install->Category(), wire::UpgradeCategory::ENGINE);
}

}  // namespace
