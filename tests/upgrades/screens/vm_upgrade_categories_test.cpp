// The older upgrade categories of the garage as the player meets them: the podium turns to the
// camera, a card per category stands in its pivot with its lock and one node per unit, a fresh
// unlock plays once, a locked card only says when it opens, an open one leads to its install
// screen, by mouse and by keys.
#include "upgrades/screens/vm_upgrade_categories.h"

#include <gtest/gtest.h>

#include "../model/installed_upgrades.h"
#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_environment.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "lobby/lobby_screen.h"
#include "ui/text/localization.h"
#include "upgrade_screens_fixture.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrades_helper.h"
#include "upgrades/screens/garage_category_views.h"
#include "upgrades/screens/upgrade_tutorial_view.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"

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
  // Puts an engine upgrade with `plusPoints` into `unit` of the current car.
  void InstallEngine(wire::UpgradeUnit unit, int32_t id, int16_t plusPoints) {
    testing_upgrades::InstallEngineUpgrade(*TheCar(), unit, id, plusPoints);
  }
  // The summed brightness of the pixels inside an element, as drawn now.
  double Brightness(SceneObject* o) {
    const ui::Image image = Render();
    const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
    const float scale = Ui().Canvas()->Scale();
    double sum = 0;
    for (int y = std::max(0, int(r.y0 * scale)); y < std::min(image.height, int(r.y1 * scale)); ++y)
      for (int x = std::max(0, int(r.x0 * scale)); x < std::min(image.width, int(r.x1 * scale));
           ++x) {
        const uint32_t p = image.At(x, y);
        sum += ((p >> 24) & 0xFF) + ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF);
      }
    return sum;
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

TEST_F(VMUpgradeCategoriesTest, ACardsCircleStaysOnItsPartWhileTheCameraDrawsASmallerPicture) {
  OpenOnly({U::UPGRADE, U::UPGRADE_ENGINE});
  VMUpgradeCategories* view = OpenView();
  ASSERT_NE(view, nullptr);
  AbstractGarageEnvironment* env = view->Environment();
  ASSERT_TRUE(env && env->mainCamera);
  Camera* camera = env->mainCamera.get();
  UiCanvas* canvas = Ui().Canvas();
  // Where each circle stands while the camera draws a picture of the screen's size.
  auto drawInto = [&](int quarters) {
    RenderTextureDescriptor d;
    d.width = canvas->ScreenPixels().x * quarters / 4;
    d.height = canvas->ScreenPixels().y * quarters / 4;
    camera->targetTexture = New<RenderTexture>(d);
  };
  drawInto(4);
  std::vector<glm::vec2> onScreen;
  for (const char* name : VMUpgradeCategories::SlotNames()) {
    UpgradeCategoryView* card = Card(view, name);
    ASSERT_NE(card, nullptr) << name;
    card->SetCircle();
    canvas->Rebuild();
    onScreen.push_back(card->targetCircle->WorldRect().Center());
  }
  // The post-processing chain has the camera draw into a picture smaller than the screen, which
  // is then stretched over it: the parts stay where they were on the screen, and so must the
  // circles.
  drawInto(3);
  size_t i = 0;
  for (const char* name : VMUpgradeCategories::SlotNames()) {
    UpgradeCategoryView* card = Card(view, name);
    card->SetCircle();
    canvas->Rebuild();
    const glm::vec2 now = card->targetCircle->WorldRect().Center();
    EXPECT_NEAR(now.x, onScreen[i].x, 2) << name;
    EXPECT_NEAR(now.y, onScreen[i].y, 2) << name;
    ++i;
  }
  camera->targetTexture = nullptr;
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

TEST_F(VMUpgradeCategoriesTest, EachNodeWearsThePlusPointsOfItsUpgradeAndAnInstallFlashesTheCard) {
  UnlockEveryCategory();
  Ptr<Cars::Car> stock = TheCar()->StockCar();
  std::vector<wire::UpgradeUnit> units;
  for (int u = 0; u < 5; ++u)
    if (PlayerCarUpgrades::HasUpgrade(*stock, wire::UpgradeCategory::ENGINE,
                                      static_cast<wire::UpgradeUnit>(u)))
      units.push_back(static_cast<wire::UpgradeUnit>(u));
  ASSERT_GE(units.size(), 3u);
  InstallEngine(units[0], 9101, 3);  // a black blueprint: the fifth colour of each list
  InstallEngine(units[1], 9102, 0);  // a white one: the second
  VMUpgradeCategories* view = OpenView();
  ASSERT_NE(view, nullptr);
  UpgradeCategoryView* card = Card(view, "ENGINE");
  ASSERT_EQ(card->Nodes().size(), units.size());
  struct Case {
    size_t node;
    size_t colour;
    bool installed;
  };
  auto check = [&](const Case& c) {
    CategoryNodeElement* node = card->Nodes()[c.node].get();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GameObject()->Name(),
              "Node-ENGINE-" + std::string(wire::EnumName(units[c.node])));
    EXPECT_EQ(node->installedBox->ActiveSelf(), c.installed) << c.node;
    EXPECT_EQ(node->notInstalledBox->ActiveSelf(), !c.installed) << c.node;
    EXPECT_EQ(node->GameObject()->GetComponent<UiPlate>()->border_color.rgba,
              node->borderColors[c.colour].rgba)
        << c.node;
    EXPECT_EQ(node->backGround->Color().rgba, node->backgroundColors[c.colour].rgba) << c.node;
    if (c.installed)
      EXPECT_EQ(node->installedBox->GetComponent<UiPicture>()->Color().rgba,
                node->checkColors[c.colour].rgba)
          << c.node;
  };
  for (const Case& c : {Case{0, 4, true}, Case{1, 1, true}, Case{2, 0, false}}) check(c);

  // Lists shorter than the plus points call for end on their last colour.
  CategoryNodeElement* black = card->Nodes()[0].get();
  black->borderColors.resize(3);
  black->backgroundColors.resize(3);
  black->checkColors.resize(3);
  black->Init(*TheCar(), wire::UpgradeCategory::ENGINE, units[0]);
  check({0, 2, true});

  // An install recolours the card's nodes and flashes its frame white and back.
  InstallEngine(units[2], 9103, 1);
  view->OnUpgradeInstalled(wire::UpgradeCategory::ENGINE);
  check({2, 2, true});
  const double before = Brightness(card->GameObject());
  Frames(12);  // the frame's colour peaks after 0.2 s
  EXPECT_EQ(card->frame->Color().rgba, 0xFFFFFFFFu);
  EXPECT_GT(Brightness(card->GameObject()), before);
  Frames(30);
  EXPECT_EQ(card->frame->Color().rgba & 0xFF, 0u);
  EXPECT_NEAR(Brightness(card->GameObject()), before, before * 0.01);
}

// The balloon alone, on the garage's canvas.
class UpgradeTutorialViewTest : public UpgradeScreensTest {
 protected:
  UpgradeTutorialView* Balloon() {
    Ptr<SceneObject> o = Resources::LoadTemplate("upgrades/tutorial_popup")
                             ->Instantiate(Ui().Canvas()->GameObject());
    auto* view = o->GetComponent<UpgradeTutorialView>();
    return view;
  }
  SceneObject* Pivot(glm::vec2 at) {
    Ptr<SceneObject> o = SceneObject::Create("Pivot", Ui().Canvas()->GameObject());
    auto rect = o->AddComponent<UiRect>();
    rect->SetAnchor(Anchor::top_left);
    rect->SetSize({100, 60});
    rect->SetPos(at - glm::vec2(50, 30));
    return o.get();
  }
};

TEST_F(UpgradeTutorialViewTest, TheBalloonOpensTowardsTheMiddleOfTheScreen) {
  UpgradeTutorialView* view = Balloon();
  ASSERT_NE(view, nullptr);
  const float width = Ui().Canvas()->CanvasSize().x;
  for (const bool left : {true, false}) {
    SceneObject* pivot = Pivot({left ? width * 0.2f : width * 0.8f, 300});
    Ui().Canvas()->Rebuild();
    view->Show("Hint");
    view->ShowHorizontalArrow(pivot, {0, 0});
    Frame();
    Ui().Canvas()->Rebuild();
    EXPECT_FALSE(view->arrowContainer->ActiveSelf());
    EXPECT_TRUE(view->horizontalArrowContainer->ActiveSelf());
    const float arrow =
        view->horizontalArrowContainer->GetComponent<UiRect>()->WorldRect().Center().x;
    const float balloon = view->popupContainer->GetComponent<UiRect>()->WorldRect().Center().x;
    EXPECT_NEAR(arrow, pivot->GetComponent<UiRect>()->WorldRect().Center().x, 1) << left;
    // The arrow stands half a balloon less the edge from the balloon's centre.
    EXPECT_NEAR(balloon - arrow, (left ? 1 : -1) * (640 / 2.0f - view->horizontalArrowEdge), 1)
        << left;
  }
  // A fresh hint brings the downward arrow back and lets the pivot go.
  view->Show("Again");
  EXPECT_TRUE(view->arrowContainer->ActiveSelf());
  EXPECT_FALSE(view->horizontalArrowContainer->ActiveSelf());
}

TEST_F(UpgradeTutorialViewTest, AViewWithoutBalloonOrArrowsStillShowsItsText) {
  UpgradeTutorialView* view = Balloon();
  ASSERT_NE(view, nullptr);
  // The label alone is kept: every container goes.
  SceneObject* label = view->infoLabel->GameObject();
  label->SetParent(view->GameObject(), false);
  DestroyImmediate(view->GameObject()->Find("PopupContainer"));
  DestroyImmediate(view->GameObject()->Find("HorizontalArrow"));
  view->backgroundSprite = nullptr;
  view->arrowContainer = nullptr;
  view->horizontalArrowContainer = nullptr;
  view->popupContainer = nullptr;
  view->Hide();
  view->Show("Only the text");
  view->ShowHorizontalArrow(Pivot({200, 200}), {0, 0});
  view->HidePopup();
  Frame();
  EXPECT_TRUE(view->GameObject()->ActiveSelf());
  EXPECT_EQ(view->infoLabel->Text(), "Only the text");
}

}  // namespace
