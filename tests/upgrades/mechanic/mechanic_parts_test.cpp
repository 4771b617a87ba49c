// The mechanic's breadcrumb line and the pace of his random draw.
#include <gtest/gtest.h>

#include "../../engine/ui/ui_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "upgrades/mechanic/mechanic_control_panel.h"
#include "upgrades/mechanic/mechanic_create_animator.h"
#include "upgrades/model/mechanic_manager.h"
#include "wire/CrewMechanicCreateBlueprintResponse.h"
#include "wire/InventoryItem.h"

namespace {

using ui::testing::UiFixture;

// Builds a status bar by hand from plain scene objects, feeds it paths and compares the text its
// entries show. Make has to come first, since it creates the bar that Init and Refresh then work
// on. The draw's pace is checked apart from this fixture, on an animator with no scene around it.
class MechanicStatusBarTest : public ::testing::Test {
 protected:
  MechanicScreenStatusBar* Make() {
    bar_ = f_.Element("StatusBar", nullptr, Anchor::center, {0, 0}, {800, 40});
    Ptr<SceneObject> text = f_.Element("Text", bar_.get(), Anchor::center, {0, 0}, {200, 40});
    text->AddComponent<UiText>();
    auto* bar = bar_->AddComponent<MechanicScreenStatusBar>().get();
    // Set before Awake is called by hand, so that Awake already finds the template.
    bar->textPrefab = text->GetComponent<UiText>();
    bar->Awake();
    return bar;
  }
  // A null or hidden entry becomes "-", so the result keeps one string per entry and a comparison
  // also checks the count.
  std::vector<std::string> Shown(MechanicScreenStatusBar* bar) {
    std::vector<std::string> out;
    for (const auto& e : bar->entries)
      out.push_back(e && e->GameObject()->ActiveSelf() ? e->Text() : "-");
    return out;
  }
  UiFixture f_;
  // Declared after f_, so it is released before the fixture is destroyed.
  Ptr<SceneObject> bar_;
};

TEST_F(MechanicStatusBarTest, AllButTheLastPartAreItalicWithASlashAndTheBarGrowsForALongerPath) {
  MechanicScreenStatusBar* bar = Make();
  bar->Init(4);
  ASSERT_EQ(bar->entries.size(), 4u);
  bar->Refresh({"Mechanic", "New blueprint"});
  EXPECT_EQ(Shown(bar),
            (std::vector<std::string>{"<i>Mechanic /</i>", "<b>New blueprint</b>", "-", "-"}));
  // Five parts against four entries: the bar has to add one.
  bar->Refresh({"a", "b", "c", "d", "e"});
  ASSERT_EQ(bar->entries.size(), 5u);
  EXPECT_EQ(Shown(bar).back(), "<b>e</b>");
  // The template itself never shows and is not one of the entries.
  EXPECT_FALSE(bar->textPrefab->GameObject()->ActiveSelf());
}

TEST(MechanicDrawTest, ThePauseShrinksLinearlySoThatTheDefaultsMakeNineteenSwitches) {
  auto draw = New<MechanicScreenCreateBlueprintAnimator>();
  EXPECT_EQ(draw->SwitchCount(), 19);
  draw->switchToggleTotalTime = 0.0f;
  EXPECT_EQ(draw->SwitchCount(), 0);
}

}  // namespace
