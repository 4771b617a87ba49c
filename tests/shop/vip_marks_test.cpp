// The VIP marks on the shop's cards (the crown, the points and the word) are drawn in the gold
// of the top bar's VIP badge and the VIP club, never in the orange that the look keeps for rank.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "ui/text/ui_format.h"
#include "ui/ui_test_fixture.h"

namespace {

class VipMarksTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    // Links the source tree's asset folders into the test's root instead of copying them, so the
    // cards are checked as they stand there. root_ belongs to the base, hence its SetUp() runs
    // first.
    for (const char* folder : {"shop", "rewards"})
      fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/" + folder, root_ / folder);
  }
};

TEST_F(VipMarksTest, EveryVipMarkOnAShopCardIsDrawnInGold) {
  struct Mark {
    const char* card;
    const char* path;
  };
  // Paths run from the card's root: the two Element tiles keep the VIP group one level deeper,
  // under Detailed. Renaming or moving one of these nodes in a template makes Find() return null
  // and fails the test.
  const Mark marks[] = {
      {"shop/Products/product_tile_currency", "Vip/Icon"},
      {"shop/Products/product_tile_currency", "Vip/Label-Points"},
      {"shop/Products/product_tile_currency", "Vip/Label-Vip"},
      {"shop/Products/Element-ProductTile-Subscription", "Detailed/Vip/Icon"},
      {"shop/Products/Element-ProductTile-Subscription", "Detailed/Vip/Label-Points"},
      {"shop/Products/Element-ProductTile-Subscription", "Detailed/Vip/Label-Vip"},
      {"shop/Products/Element-ProductTile-VipTime", "Detailed/Vip/Icon"},
      {"shop/Products/Element-ProductTile-VipTime", "Detailed/Vip/Label-Points"},
      {"shop/Products/Element-ProductTile-VipTime", "Detailed/Vip/Label-Vip"},
  };
  const auto gold = static_cast<uint32_t>(UiFormat::GOLD_COLOR);
  SceneObject* canvas = Ui().Canvas()->GameObject();
  for (const Mark& m : marks) {
    SCOPED_TRACE(std::string(m.card) + " " + m.path);
    Ptr<Template> t = Resources::LoadTemplate(m.card);
    ASSERT_TRUE(t);
    Ptr<SceneObject> card = t->Instantiate(canvas);
    ASSERT_NE(card, nullptr);
    SceneObject* mark = card->Find(m.path);
    ASSERT_NE(mark, nullptr);
    // A mark is either a picture, which must also be the crown, or a text; one that is neither
    // fails at the label check, so it can't pass without its colour being compared.
    if (const UiPicture* picture = mark->GetComponent<UiPicture>()) {
      EXPECT_EQ(picture->picture, "crown");
      EXPECT_EQ(static_cast<uint32_t>(picture->Color()), gold);
    } else {
      const UiText* label = mark->GetComponent<UiText>();
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(static_cast<uint32_t>(label->Color()), gold);
    }
    // Removed at once, so that cards don't pile up on the canvas shared by the nine rounds.
    DestroyImmediate(card.get());
  }
}

}  // namespace
