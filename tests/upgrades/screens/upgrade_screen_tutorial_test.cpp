// The tutorial of the upgrade screens through real clicks and keys: the categories' hint at a
// freshly unlocked entry, the install screen's two stages (the first entry, then the install
// button), the nitro tutorial's pulsing frame in place of the balloon, and the hand-over to the
// career's race list.
#include <gtest/gtest.h>

#include <algorithm>

#include "career/career_screen.h"
#include "engine/ui/ui_plate.h"
#include "lobby/top_panel.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/profile/completed_tutorials_validator.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/text/localization.h"
#include "upgrade_screens_fixture.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/screens/upgrade_info_panels.h"
#include "upgrades/screens/upgrade_tutorial_view.h"
#include "upgrades/screens/upgrades_list.h"
#include "wire/TutorialType.h"
#include "wire/UpgradeCategory.h"

namespace {

using upgrades_testing::UpgradeScreensTest;
using wire::TutorialType;
using wire::UpgradeCategory;

class UpgradeScreenTutorialTest : public UpgradeScreensTest {
 protected:
  void SetUp() override {
    UpgradeScreensTest::SetUp();
    UnlockEveryCategory();
    ThePlayer()->Thrift()->SetFunds(10'000'000);
    ThePlayer()->Thrift()->SetPremiumFunds(10'000'000);
  }
  TutorialsManager& Tutorials() { return *DependencyInjector::Resolve<TutorialsManager>(); }
  // A player who registered with this client: the tutorials are there to be played.
  void RegisterAsNewPlayer() {
    ThePlayer()->Thrift()->SetRegistrationClientVersion(STREVO_VERSION);
  }
  SceneObject* Entry(UpgradesScreenController* s, int i) {
    const auto& entries = s->upgradesListSubcontroller->Entries();
    return i < static_cast<int>(entries.size()) ? entries[i]->GameObject() : nullptr;
  }
  UpgradeTutorialView* Popup(UpgradesScreenController* s) { return s->tutorialPopup.get(); }
  std::string PopupText(UpgradesScreenController* s) {
    return TextOf(Popup(s)->infoLabel->GameObject());
  }
  bool Shows(SceneObject* o) { return o && o->ActiveInHierarchy(); }
  // An onboarding step went out, or is held until analytics can take it.
  static bool Stepped(const std::string& id) {
    const auto& held = OnboardingFunnelAnalytics::CachedEvents();
    return OnboardingFunnelAnalytics::IsStepIdUsed(id) ||
           std::find(held.begin(), held.end(), id) != held.end();
  }
  // The frame lies round the object, grown by its padding.
  bool FrameSurrounds(UpgradesScreenController* s, SceneObject* target) {
    SceneObject* frame = s->TutorialFrame();
    if (!frame || !target) return false;
    Ui().Canvas()->Rebuild();
    const ui::Rect f = frame->GetComponent<UiRect>()->WorldRect();
    const ui::Rect t = target->GetComponent<UiRect>()->WorldRect();
    const float p = static_cast<float>(s->TutorialFramePadding());
    return std::abs(f.x0 - (t.x0 - p)) < 1 && std::abs(f.y0 - (t.y0 - p)) < 1 &&
           std::abs(f.x1 - (t.x1 + p)) < 1 && std::abs(f.y1 - (t.y1 + p)) < 1;
  }
};

TEST_F(UpgradeScreenTutorialTest,
       TheNitroTutorialFramesTheEntryThenInstallAndHandsOverToTheCareer) {
  RegisterAsNewPlayer();
  // A nitro blueprint in storage, as the first box the tutorial opens gives one.
  ThePlayer()->Thrift()->InventoryItems()->Add(
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
          TheCar()->CarId(), UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_1, 0));
  DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();
  UpgradeCategoriesScreen::LoadInGarage();
  UpgradeCategoriesScreen* categories = nullptr;
  // The categories start the nitro tutorial at its nitro stage.
  ASSERT_TRUE(Until([&] {
    categories = Ui().GetScreen<UpgradeCategoriesScreen>();
    return categories && categories->Shown() &&
           Tutorials().IsTutorialActiveByType(TutorialType::UPGRADE_NITRO);
  }));
  EXPECT_EQ(Tutorials().CurrentStage(),
            UpgradeCategoriesScreen::NitroTutorialStageIfNitroNotInstalled);
  // The tutorial's own box is the one the player reads: the screen's hint bubble would say the
  // same under the tutorial's dimming, so it stays away and no drawn box lies over another.
  Frames(30);
  SceneObject* message = Ui().Canvas()->GameObject()->Find("Tutorial/BlockPanel/Popup");
  ASSERT_TRUE(Shows(message));
  SceneObject* hint = Find(categories, "TutorialPopup");
  EXPECT_FALSE(Shows(hint));
  Ui().Canvas()->Rebuild();
  const ui::Rect messageBox = message->GetComponent<UiRect>()->WorldRect();
  if (Shows(hint)) {
    const ui::Rect hintBox = hint->Find("Background")->GetComponent<UiRect>()->WorldRect();
    EXPECT_TRUE(hintBox.Intersect(messageBox).Empty());
  }
  // Nor does the message cover the framed entry.
  const ui::Rect nitroBox =
      Find(categories, "Categories/NITRO")->GetComponent<UiRect>()->WorldRect();
  EXPECT_TRUE(messageBox.Intersect(nitroBox).Empty());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/upgrade_categories_nitro_tutorial.png");
  OnboardingFunnelAnalytics::CachedEvents().clear();
  EXPECT_FALSE(Stepped("upgrade_nitro_pressed"));
  Frames(30);
  Click(Find(categories, "Categories/NITRO"));
  UpgradesScreenController* s = UntilInstallScreen();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Category(), UpgradeCategory::NITRO);
  // Choosing the category while the nitro tutorial runs is an onboarding step.
  EXPECT_TRUE(Stepped("upgrade_nitro_pressed"));
  // Stage 1: the nitro tutorial hides the balloon and frames the first entry instead.
  ASSERT_TRUE(Tutorials().IsPaused());
  EXPECT_TRUE(s->TutorialIsActive());
  EXPECT_TRUE(Shows(Popup(s)->GameObject()));
  EXPECT_FALSE(Shows(Popup(s)->popupContainer.get()));
  EXPECT_EQ(PopupText(s), Localize("labelUpgTutor9"));
  EXPECT_TRUE(Shows(Find(s, "TutorialTint-Stage1")));
  SceneObject* first = Entry(s, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(FrameSurrounds(s, first));
  // The frame waits half a second, grows to 25 in a quarter and shrinks back in another.
  int widest = 0;
  for (int i = 0; i < 50; ++i) {
    Frame();
    widest = std::max(widest, s->TutorialFramePadding());
    EXPECT_TRUE(FrameSurrounds(s, first));
  }
  EXPECT_EQ(widest, 25);
  // A unit tile changes nothing while the tutorial runs.
  const auto chosen = s->upgradesListSubcontroller->SelectedUpgradeSubcontroller();
  Click(Find(s, "Header/Units/Unit-2"));
  Frames(5);
  EXPECT_EQ(s->upgradesListSubcontroller->SelectedUpgradeSubcontroller(), chosen);
  EXPECT_FALSE(s->categoryInfoSubcontroller->SelectedUnit.has_value());

  // Stage 2: the frame moves to the install button.
  Frames(20);
  Click(first);
  Frames(5);
  EXPECT_TRUE(s->TutorialUpgradeSelected());
  EXPECT_EQ(PopupText(s), Localize("labelUpgTutor10"));
  EXPECT_FALSE(Shows(Find(s, "TutorialTint-Stage1")));
  EXPECT_TRUE(Shows(Find(s, "TutorialTint-Stage2")));
  EXPECT_TRUE(FrameSurrounds(s, s->installButton->GameObject()));
  // The frame and the clear hole in the darkening lean as the install button does: an upright
  // box round a leaning button would leave the button's corners in the dark.
  {
    auto* button = s->installButton->GameObject()->GetComponent<UiPlate>();
    ASSERT_NE(button, nullptr);
    ASSERT_GT(button->lean, 0.0f) << "the install button stands upright here";
    EXPECT_FLOAT_EQ(s->TutorialFrame()->GetComponent<UiPlate>()->lean, button->lean);
    SceneObject* hole = Find(s, "TutorialTint-Stage2")->Find("InnerRect-Install");
    ASSERT_NE(hole, nullptr);
    for (const char* side : {"Left", "Right", "Edge"})
      EXPECT_FLOAT_EQ(hole->Find(side)->GetComponent<UiPlate>()->lean, button->lean) << side;
    Frames(2);
    ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/upgrades_tutorial_install_frame.png");
  }
  // Another entry does not begin stage 2 again.
  if (SceneObject* second = Entry(s, 1)) {
    Frames(20);
    Click(second);
    Frames(20);
    EXPECT_EQ(PopupText(s), Localize("labelUpgTutor10"));
    Click(first);
    Frames(20);
  }
  const wire::UpgradeUnit unit =
      s->upgradesListSubcontroller->SelectedUpgradeSubcontroller()->DataModel->Unit;

  Frames(20);  // the moment a player takes between two clicks
  Click(s->installButton->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<CareerScreen>() != nullptr; }));
  // The hand-over shows the top bar's car-rank tooltip, which tells what the figure that the
  // part just raised is, in the bar that comes back with it, once the "Upgrade installed"
  // ticker has gone from under the bar.
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->carRankTooltipCanvasGroup);
  SceneObject* tip = bar->carRankTooltipCanvasGroup->GameObject();
  bool tipRead = false;
  for (int i = 0; i < 600 && !tipRead; ++i) {
    Frame();
    tipRead = tip->ActiveInHierarchy() && bar->carRankTooltipCanvasGroup->Alpha() > 0.99f;
  }
  EXPECT_TRUE(tipRead) << "the car-rank tooltip did not show at the hand-over";
  // It reads as it does on its own, above whatever the next tutorial step darkens: its words
  // in white and its gear in the rank's orange at full strength.
  const ui::Image shown = Render();
  ui::SavePng(shown, std::string(STREVO_BINARY_DIR) + "/upgrades_tutorial_rank_tooltip.png");
  const float scale = Ui().Canvas()->Scale();
  auto brightest = [&](SceneObject* o, int channel) {
    const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
    int most = 0;
    for (int y = static_cast<int>(r.y0 * scale); y < static_cast<int>(r.y1 * scale); ++y)
      for (int x = static_cast<int>(r.x0 * scale); x < static_cast<int>(r.x1 * scale); ++x)
        if (x >= 0 && y >= 0 && x < shown.width && y < shown.height)
          most = std::max(most, static_cast<int>(shown.At(x, y) >> (24 - 8 * channel) & 0xFF));
    return most;
  };
  EXPECT_GE(brightest(tip->Find("Label"), 2), 230) << "the tooltip's words are dimmed";
  EXPECT_GE(brightest(tip->Find("Icon"), 0), 230) << "the tooltip's gear is dimmed";
  EXPECT_TRUE(PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::NITRO, unit));
  EXPECT_FALSE(s->TutorialIsActive());
  EXPECT_EQ(s->TutorialFrame(), nullptr);
  EXPECT_FALSE(Shows(Popup(s)->GameObject()));
  EXPECT_EQ(DependencyInjector::Resolve<Settings>()->LastLobbyPageIndex, 1);
  // The nitro tutorial goes on at the career's race.
  EXPECT_TRUE(Tutorials().IsTutorialActiveByType(TutorialType::UPGRADE_NITRO));
  EXPECT_EQ(Tutorials().CurrentStage(), UpgradesScreenController::NitroTutorialStageOpenCareer);
  // The install screen stays under the career.
  EXPECT_NE(Ui().GetScreen<UpgradesScreenController>(), nullptr);
}

TEST_F(UpgradeScreenTutorialTest,
       AnotherTutorialShowsTheBalloonsWithoutFrameAndBackOpensTheCareer) {
  // A tutorial paused elsewhere, as one waits while the player is sent to upgrade.
  ASSERT_TRUE(Tutorials().ForceStartTutorial(TutorialType::CAR_SERIES, 0));
  ThePlayer()->UpgradesUnlocks->Add(
      static_cast<int32_t>(wire::UnlockableContent::UPGRADE_FORCED_INDUCTION));
  UpgradeCategoriesScreen* categories = OpenCategories();
  ASSERT_NE(categories, nullptr);
  ASSERT_TRUE(Tutorials().IsTutorialActiveByType(TutorialType::CAR_SERIES));
  // The hint points at the entry that has just been unlocked.
  SceneObject* hint = Find(categories, "TutorialPopup");
  ASSERT_TRUE(Shows(hint));
  EXPECT_EQ(TextOf(hint->Find("InfoLabel")), Localize("labelUpgTutor8"));
  Ui().Canvas()->Rebuild();
  SceneObject* induction = Find(categories, "Categories/FORCED_INDUCTION");
  const ui::Rect entry = induction->GetComponent<UiRect>()->WorldRect();
  const ui::Rect arrow = hint->Find("HorizontalArrow")->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR(arrow.Center().x, entry.Center().x, 1);
  EXPECT_NEAR(arrow.Center().y, entry.y0, 1);
  EXPECT_FALSE(ThePlayer()->UpgradesUnlocks->Contains(
      static_cast<int32_t>(wire::UnlockableContent::UPGRADE_FORCED_INDUCTION)));

  OnboardingFunnelAnalytics::CachedEvents().clear();
  Click(induction);
  UpgradesScreenController* s = UntilInstallScreen();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(Stepped("upgrade_nitro_pressed"));  // only the nitro tutorial's choice counts
  EXPECT_TRUE(s->TutorialIsActive());
  EXPECT_TRUE(Shows(Popup(s)->popupContainer.get()));
  EXPECT_EQ(PopupText(s), Localize("labelUpgTutor9"));
  EXPECT_EQ(s->TutorialFrame(), nullptr);
  Frames(20);
  Click(Entry(s, 0));
  Frames(5);
  EXPECT_EQ(PopupText(s), Localize("labelUpgTutor10"));
  EXPECT_TRUE(Shows(Popup(s)->popupContainer.get()));
  EXPECT_EQ(s->TutorialFrame(), nullptr);

  // Back while a tutorial runs opens the career's race list over this screen.
  Escape();
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<CareerScreen>() != nullptr; }));
  EXPECT_NE(Ui().GetScreen<UpgradesScreenController>(), nullptr);
  EXPECT_EQ(Ui().GetScreen<UpgradeCategoriesScreen>(), nullptr);
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
}

// The first-upgrade tutorial by Return alone: a player past the first career race, the nitro
// kit and the car series meets it in the lobby; each Return presses the framed control (the
// garage button, then the upgrades tile) and the upgrade categories end it.
TEST_F(UpgradeScreenTutorialTest, ReturnAloneWalksTheFirstUpgradeTutorial) {
  wire::Bytes bits = ThePlayer()->Thrift()->CompletedTutorials();
  for (TutorialType type :
       {TutorialType::FIRST_CAREER_RACE, TutorialType::UPGRADE_NITRO, TutorialType::CAR_SERIES}) {
    const auto bit = static_cast<size_t>(type);
    if (bits.size() <= bit / 8) bits.resize(bit / 8 + 1, 0);
    bits[bit / 8] = static_cast<uint8_t>(bits[bit / 8] | (1u << (bit % 8)));
  }
  ThePlayer()->Thrift()->SetCompletedTutorials(bits);
  ThePlayer()->CompletedTutorialsValidator->InitPassedTutorialsSet(bits);
  RegisterAsNewPlayer();
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] {
    return Tutorials().IsTutorialActiveByType(TutorialType::UPGRADE_CAR) && !Ui().IsLoadingShown();
  }));
  int presses = 0;
  while (presses < 4 && !Tutorials().IsTutorialCompleted(TutorialType::UPGRADE_CAR)) {
    Frames(40);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ++presses;
    Until([&] { return Tutorials().IsTutorialCompleted(TutorialType::UPGRADE_CAR); });
  }
  EXPECT_EQ(presses, 2);
  EXPECT_TRUE(Tutorials().IsTutorialCompleted(TutorialType::UPGRADE_CAR));
  ASSERT_TRUE(Until([&] {
    auto* screen = Ui().GetScreen<UpgradeCategoriesScreen>();
    return screen && screen->Shown();
  }));
}

}  // namespace
