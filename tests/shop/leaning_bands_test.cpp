// The bands laid across the shop's and the rewards' leaning cards (a pass's coloured title band,
// the dark band under a price, the plate under a won car's name) lean along their card: each
// plate leans about its own middle, so a band that only stretches across its card would stand
// out past one edge and fall short of the other.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"

namespace {

using LeaningBandsTest = career_testing::OfflineLobbyTest;

struct Band {
  const char* card;        // the card's template
  const char* band;        // the band's path in it
  const char* plate = "";  // the path of the card's leaning plate, when not the template's root
};

// Where a leaning plate's left and right edges cross the height y.
struct Edges {
  float left, right;
};
Edges EdgesAt(const ui::Rect& r, float lean, float y) {
  const float shift = lean * (r.Center().y - y);  // the top edge lies to the right
  return {r.x0 + shift, r.x1 + shift};
}

TEST_F(LeaningBandsTest, EveryBandAcrossAShopCardLeansAlongItsEdges) {
  const Band bands[] = {
      {"shop/Products/Element-ProductTile-Subscription", "Detailed/Band"},
      {"shop/Products/Element-ProductTile-Subscription", "Footer"},
      {"shop/Products/subscription_plan", "Band"},
      {"shop/Products/subscription_plan", "Footer"},
      {"shop/Element-ProductTile-Subscriptions", "Footer"},
      {"shop/Products/Element-ProductTile-VipTime", "Detailed/Band"},
      {"shop/Products/Element-ProductTile-VipTime", "Footer"},
      {"shop/Products/Element-ProductTile-RacePass", "Footer"},
      {"shop/Products/Element-ProductTile-LicenseUnlock", "Footer"},
      {"shop/Products/Element-ProductTile-CareerOffer", "Footer"},
      {"shop/Products/Element-ProductTile-DriftOffer", "Footer"},
      {"shop/Products/Element-ProductTile-BlueprintOffer", "Footer"},
      {"shop/Products/Element-ProductTile-DriftUpgradeOffer", "Footer"},
      {"shop/Products/Element-ProductTile-Prizebox", "Prizebox/Footer"},
      {"shop/Products/Element-ProductTile-GarageParts", "Footer"},
      {"shop/Products/Element-ProductTile-EmojiPack", "Band"},
      {"shop/Products/product_tile_currency", "Footer"},
      {"shop/good_view", "Band"},
      {"rewards/Element-Reward", "Card/Car/Info", "Card"},
      {"rewards/Element-Reward", "Card/Items/Band", "Card"},
      {"rewards/Element-Reward", "Card/Currency/Band", "Card"},
  };
  SceneObject* canvas = Ui().Canvas()->GameObject();
  for (const Band& b : bands) {
    SCOPED_TRACE(std::string(b.card) + " " + b.band);
    Ptr<SceneObject> card = Resources::LoadTemplate(b.card)->Instantiate(canvas);
    ASSERT_NE(card, nullptr);
    SceneObject* band = card->Find(b.band);
    ASSERT_NE(band, nullptr);
    // A band that shows only in one state is looked at in that state.
    for (SceneObject* o = band; o && o != card.get(); o = o->Parent()) o->SetActive(true);
    Ui().Canvas()->Rebuild();
    SceneObject* plate = *b.plate ? card->Find(b.plate) : card.get();
    ASSERT_NE(plate, nullptr);
    const UiPlate* cardPlate = plate->GetComponent<UiPlate>();
    const UiPlate* bandPlate = band->GetComponent<UiPlate>();
    ASSERT_NE(cardPlate, nullptr);
    ASSERT_NE(bandPlate, nullptr);
    ASSERT_EQ(bandPlate->lean, cardPlate->lean);
    const float lean = std::tan(cardPlate->lean * 3.14159265f / 180.0f);
    const ui::Rect c = plate->GetComponent<UiRect>()->WorldRect();
    const ui::Rect r = band->GetComponent<UiRect>()->WorldRect();
    // At the band's top, middle and foot its edges lie on the card's, within a hair's margin.
    for (float y : {r.y0, r.Center().y, r.y1}) {
      const Edges on = EdgesAt(c, lean, y), own = EdgesAt(r, lean, y);
      EXPECT_NEAR(own.left, on.left, 3.0f) << "left edge, " << y - c.y0 << " below the top";
      EXPECT_NEAR(own.right, on.right, 3.0f) << "right edge, " << y - c.y0 << " below the top";
    }
    DestroyImmediate(card.get());
  }
}

}  // namespace
