// The shop's tab bar follows the shop's category order and the list's position; tile sizes
// come by span.
#include "shop/goods/shop_scroll_tabs.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "shop/service_fixture.h"
#include "ui/text/localization.h"
#include "wire/Variant.h"

namespace {

using ShopScrollTabsTest = shop_testing::ServiceTest;

// Builds a bar by hand from a root, a toggle group and one tab template, then rebuilds it with
// different categories and checks that its tabs, the root's children and the group stay in step.
TEST_F(ShopScrollTabsTest, TabsFollowTheShopOrderAndTheList) {
  auto screen = SceneObject::Create("Shop");
  auto bar = screen->AddComponent<ShopScrollTabs>();
  auto root = SceneObject::Create("Tabs", screen.get());
  bar->root = root.get();
  bar->toggleGroup = root->AddComponent<UiToggleGroup>().get();
  // The template hangs on the screen and not on the tabs' root, so counting the root's children
  // counts only the tabs made from it.
  auto prefab = SceneObject::Create("Tab", screen.get());
  prefab->AddComponent<UiRect>();
  auto tab = prefab->AddComponent<ShopScrollTab>();
  tab->Toggle = prefab->AddComponent<UiToggle>().get();
  auto title = SceneObject::Create("Title", prefab.get());
  title->AddComponent<UiRect>();
  tab->TitleText = title->AddComponent<UiText>().get();
  prefab->SetActive(false);
  bar->tabPrefab = prefab.get();

  // A title can come from a localization key or from a server value. Goldpack has an empty key and
  // this value, so its tab must read "Help".
  auto server = New<wire::Variant>();
  server->SetValue_string("Help");
  std::map<std::string, ShopScrollCategoryInfo> infos = {
      {"prizebox", {"buttonOk", nullptr}},
      {"Goldpack", {"", server}},
      {"unknown", {"buttonOk", nullptr}},  // not in the shop's order: no tab
  };
  bar->Rebuild(infos);
  runtime_.Frame();
  ASSERT_EQ(root->Children().size(), 2u);
  EXPECT_EQ(root->Children()[0]->Name(), "Tab-Goldpack");  // the shop's order, not the map's
  EXPECT_EQ(root->Children()[1]->Name(), "Tab-prizebox");
  ASSERT_NE(bar->TryGetTab("prizebox"), nullptr);
  EXPECT_EQ(bar->TryGetTab("prizebox")->TitleText->Text(), Localize("buttonOk"));
  EXPECT_EQ(bar->TryGetTab("Goldpack")->TitleText->Text(), "Help");
  EXPECT_EQ(bar->TryGetTab("unknown"), nullptr);

  bar->OnCategoryPositionChanged("prizebox");
  EXPECT_TRUE(bar->TryGetTab("prizebox")->Toggle->IsOn());
  EXPECT_FALSE(bar->TryGetTab("Goldpack")->Toggle->IsOn());
  EXPECT_TRUE(bar->EnableTabToggleSnapTo());

  // Rebuilding replaces the tabs instead of adding to them: the list, the root and the toggle
  // group must each hold one, where leftovers from the first build would make three.
  bar->Rebuild({{"offers", {"buttonOk", nullptr}}});
  runtime_.Frame();
  ASSERT_EQ(bar->Tabs().size(), 1u);
  EXPECT_EQ(root->Children().size(), 1u);
  EXPECT_EQ(bar->toggleGroup->Count(), 1u);

  // Rebuilt while the shop is hidden, the bar's group keeps only the tabs it shows.
  screen->SetActive(false);
  // Five rebuilds of two tabs each would leave ten entries in the group if the replaced tabs
  // stayed registered while the bar is hidden.
  for (int i = 0; i < 5; ++i) bar->Rebuild(infos);
  runtime_.Frame();
  EXPECT_EQ(bar->Tabs().size(), 2u);
  EXPECT_EQ(bar->toggleGroup->Count(), 2u);
  screen->SetActive(true);
  runtime_.Frame();
  // Showing the bar again must neither register its tabs twice nor bring replaced ones back.
  EXPECT_EQ(bar->toggleGroup->Count(), 2u);
}

// Span 2 is listed twice and the first entry wins, giving 1140 by 560 and not 1 by 1. Span 3 is
// not listed, so it gets the default of 560 by 560.
TEST(ShopScrollTileViewInfosTest, TileSizesComeBySpanElseTheDefault) {
  ShopScrollTileViewInfos infos;
  infos.productViewInfos = {{2, {1140, 560}}, {2, {1, 1}}};
  EXPECT_EQ(infos.GetTileSizeBySpan(2), glm::vec2(1140, 560));
  EXPECT_EQ(infos.GetTileSizeBySpan(3), glm::vec2(560, 560));
}

}  // namespace
