// The suspension tutorial through real clicks and keys: with the gifted lock kit waiting, the
// tuning screen starts it after a moment, and the player is walked through choosing the
// category, installing the kit for nothing, turning the front lock to its end and saving; back
// moves on only where a stage says so; the finish button ends it and the top panel returns.
#include "upgrades/tuning/suspension/suspension_tutorial_controller.h"

#include <gtest/gtest.h>

#include "../screens/upgrade_screens_fixture.h"
#include "offline/garage/offline_suspension_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/game_events_popup.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/tuning/suspension/suspension_tuning_panel.h"
#include "upgrades/tuning/suspension/suspension_tuning_screen.h"
#include "upgrades/tuning/suspension/suspension_tuning_slider.h"
#include "upgrades/tuning/suspension/suspension_upgrade_popup.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningUpgrade.h"

namespace {

using upgrades_testing::UpgradeScreensTest;
using wire::SuspensionTuningLevel;
using wire::SuspensionTuningType;

class SuspensionTutorialTest : public UpgradeScreensTest {
 protected:
  SuspensionManager& Suspension() { return *DependencyInjector::Resolve<SuspensionManager>(); }

  // The gifted full lock kit as the only stored suspension upgrade, nothing installed, and the
  // tutorial begun by the lobby's gift.
  SuspensionTuningScreen* OpenWithGift() {
    UnlockEveryCategory();
    Unlock({wire::UnlockableContent::SUSPENSION_TUNING});
    auto* offline = dynamic_cast<OfflineSuspensionManager*>(&Suspension());
    if (offline) offline->CreateSuspensionInventory = false;
    TheCar()->Thrift()->SetSuspensionActiveUpgrades(
        New<Map<int32_t, Ptr<wire::SuspensionTuningUpgrade>>>());
    auto gift = New<wire::InventoryItem>();
    gift->SetId(-900);
    gift->SetAmount(1);
    gift->SetUnmarketable(true);
    auto upgrade = New<wire::SuspensionTuningUpgrade>();
    upgrade->SetType(SuspensionTuningType::LOCK_KIT);
    upgrade->SetLevel(SuspensionTuningLevel::FULL);
    upgrade->SetCarId(TheCar()->CarId());
    upgrade->SetFree(true);
    gift->SetSuspensionTuningUpgrade(upgrade);
    auto items = New<List<Ptr<wire::InventoryItem>>>();
    items->Add(gift);
    ThePlayer()->Thrift()->SetInventoryItems(items);
    ThePlayer()->SetFunds(0);
    Suspension().UpdateInventory();
    Suspension().SuspensionTutorialInProgress = true;
    // The categories frame their suspension entry and hold the input until it is pressed.
    UpgradeCategoriesScreen* categories = OpenCategoriesFramingSuspension();
    if (!categories) return nullptr;
    Frames(20);
    Click(Find(categories, "Categories/SUSPENSION"));
    SuspensionTuningScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<SuspensionTuningScreen>();
      return screen && screen->Tutorial() && screen->Tutorial()->CurrentStageIndex() == 1 &&
             Ui().IsInputEnabled();
    }));
    return screen;
  }
  bool AtStage(SuspensionTuningScreen* s, int stage) {
    return Until([&] {
      return s->Tutorial() && s->Tutorial()->CurrentStageIndex() == stage && Ui().IsInputEnabled();
    });
  }
  // The stage's frame rings the control it points at, drawn over the stage's message.
  void ExpectFramed(SuspensionTuningScreen* s, int stage, SceneObject* target) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    SceneObject* frame =
        s->Tutorial()->GameObject()->Find("SuspensionTutor" + std::to_string(stage) + "/Frame");
    ASSERT_TRUE(frame && target);
    Frames(2);
    Ui().Canvas()->Rebuild();
    const ui::Rect ring = frame->GetComponent<UiRect>()->WorldRect();
    const ui::Rect over = target->GetComponent<UiRect>()->WorldRect();
    EXPECT_NEAR(ring.Center().x, over.Center().x, 2);
    EXPECT_NEAR(ring.Center().y, over.Center().y, 2);
    EXPECT_TRUE(ring.x0 <= over.x0 && ring.y0 <= over.y0 && ring.x1 >= over.x1 &&
                ring.y1 >= over.y1)
        << "the frame does not hold its control";
    const auto& siblings = frame->Parent()->Children();
    const auto at = [&](const char* name) {
      for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i]->Name() == name) return static_cast<int>(i);
      return -1;
    };
    EXPECT_GT(at("Frame"), at("TutDialog")) << "the message is drawn over the frame";
  }
  SceneObject* StageButton(SuspensionTuningScreen* s, int stage) {
    return s->Tutorial()->GameObject()->Find("SuspensionTutor" + std::to_string(stage) +
                                             "/TutDialog/Btn");
  }
};

TEST_F(SuspensionTutorialTest, TheGiftedKitIsInstalledTunedAndSavedStageByStage) {
  SuspensionTuningScreen* s = OpenWithGift();
  ASSERT_NE(s, nullptr);
  SuspensionTuningPanel* panel = s->Panel();
  // The gift's category was put aside so that the player chooses it.
  EXPECT_NE(panel->SelectedType(), SuspensionTuningType::LOCK_KIT);
  EXPECT_EQ(s->topPanelType, TopPanelType::OnlyBackInteractable);

  Click(StageButton(s, 1));
  ASSERT_TRUE(AtStage(s, 2));
  Escape();  // back moves on from stage 2
  ASSERT_TRUE(AtStage(s, 3));
  ExpectFramed(s, 3, panel->categoryViews[0]->GameObject());
  Frames(20);
  Escape();  // and changes nothing at stage 3
  Frames(5);
  EXPECT_EQ(s->Tutorial()->CurrentStageIndex(), 3);
  EXPECT_TRUE(Ui().GetScreen<SuspensionTuningScreen>());

  Click(panel->categoryViews[0]->GameObject());
  ASSERT_TRUE(AtStage(s, 4));
  ExpectFramed(s, 4, panel->upgradeButton->GameObject());
  Frames(20);
  Click(panel->upgradeButton->GameObject());
  ASSERT_TRUE(AtStage(s, 5));
  SuspensionUpgradePopup* popup = s->UpgradePopup();
  ASSERT_NE(popup, nullptr);
  SuspensionUpgradeTileSmall* gift = popup->TutorialTile();
  ASSERT_NE(gift, nullptr);
  ExpectFramed(s, 5, gift->GameObject()->Find("Content"));
  Click(gift->GameObject()->Find("Content"));
  EXPECT_FALSE(gift->upgradePrice->GameObject()->ActiveSelf());  // the gift is free
  Frames(20);
  Click(gift->GameObject()->Find("ButtonSelector/Button-Upgrade"));
  ASSERT_TRUE(AtStage(s, 6));
  EXPECT_EQ(Suspension().GetActiveLevel(SuspensionTuningType::LOCK_KIT),
            SuspensionTuningLevel::FULL);
  EXPECT_EQ(ThePlayer()->Funds(), 0);

  Click(StageButton(s, 6));
  ASSERT_TRUE(AtStage(s, 7));
  UiSlider* lock = panel->sliders[0]->Slider();
  Ui().InputModule()->EventSystem()->SetSelected(lock->GameObject());
  for (int i = 0; i < 80 && s->Tutorial()->CurrentStageIndex() == 7; ++i)
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  ASSERT_TRUE(AtStage(s, 8));
  EXPECT_FALSE(lock->Interactable());  // held at its end until saved
  Frames(20);
  Click(panel->saveButton->GameObject());
  ASSERT_TRUE(AtStage(s, 9));
  Frames(20);
  Click(StageButton(s, 9));
  ASSERT_TRUE(Until([&] { return !s->Tutorial() && Ui().IsInputEnabled(); }));
  EXPECT_FALSE(Suspension().SuspensionTutorialInProgress);
  EXPECT_TRUE(Suspension().SuspensionTutorialShown());
  EXPECT_EQ(s->topPanelType, TopPanelType::Normal);
  // With live drift open, the drift events are presented now; its popup goes first.
  if (Until([&] { return Ui().GetScreen<GameEventsPopupScreen>() != nullptr; })) {
    Ui().GetScreen<GameEventsPopupScreen>()->CloseScreen();
    ASSERT_TRUE(
        Until([&] { return !Ui().GetScreen<GameEventsPopupScreen>() && Ui().IsInputEnabled(); }));
  }
  // Back leaves the screen as usual again.
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<SuspensionTuningScreen>(); }));
}

}  // namespace
