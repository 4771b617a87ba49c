// The shop's strip: categories in the shop's fixed order, only those it knows and that have
// tiles, each after its separator; and the category under the reading line as it scrolls.
#include "shop/screens/shop_scroll_layout.h"

#include <gtest/gtest.h>

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "shop/service_fixture.h"

class ShopLayoutTestElement : public ShopScrollElement {
  REFLECTED;

 public:
  std::string name;
  std::string ElementName() const override { return name; }
  int refreshed = 0;
  void Refresh() override { ++refreshed; }
};
REFLECT(ShopLayoutTestElement, ShopScrollElement);

namespace {

class NamedProduct : public ShopScrollProductInfo {
 public:
  explicit NamedProduct(std::string name) : name_(std::move(name)) {}
  ShopScrollElement* Build(SceneObject* parent) override {
    Ptr<SceneObject> object = SceneObject::Create("Tile", parent);
    object->AddComponent<UiRect>();
    auto element = object->AddComponent<ShopLayoutTestElement>();
    element->name = name_;
    return element.get();
  }

 private:
  std::string name_;
};

using ShopScrollLayoutTest = shop_testing::ServiceTest;

TEST_F(ShopScrollLayoutTest, CategoriesComeInTheShopsOrderEachAfterItsSeparator) {
  auto screen = SceneObject::Create("Shop");
  auto content = SceneObject::Create("Content", screen.get());
  auto layout = screen->AddComponent<ShopScrollLayout>();
  layout->root = content->AddComponent<UiRect>().get();
  layout->separatorTemplate = "shop/Element-ShopScrollCategory";
  ShopScrollProductInfos infos;
  infos.Add("prizebox", New<NamedProduct>("box"));
  infos.Add("Goldpack", New<NamedProduct>("gold-1"));
  infos.Add("Goldpack", New<NamedProduct>("gold-2"));
  infos.Add("Cashpacks", New<NamedProduct>("cash"));  // built by the screen, never shown
  infos.Add("special", New<NamedProduct>("ad"));
  infos.Add("a tab of a later server", New<NamedProduct>("later"));
  infos.Products["offers"];  // an empty category has no separator either
  for (const auto& [name, list] : infos.Products) infos.Categories[name] = {"labelShopOffers", {}};
  layout->Init(std::move(infos));
  layout->Build();
  std::vector<std::string> names;
  for (const auto& element : layout->Elements()) names.push_back(element->ElementName());
  EXPECT_EQ(names, (std::vector<std::string>{"Goldpack", "gold-1", "gold-2", "prizebox", "box"}));
  EXPECT_EQ(content->ChildCount(), 5u);

  // Two refresh requests in one frame refresh each tile once, on the next frame.
  layout->RequestRefresh();
  layout->RequestRefresh();
  runtime_.Frame();
  runtime_.Frame();
  auto* tile = dynamic_cast<ShopLayoutTestElement*>(layout->Elements()[1].get());
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->refreshed, 1);

  layout->Clear();
  EXPECT_TRUE(layout->Elements().empty());
  layout->Refresh();  // touches nothing that was cleared
}

TEST(ShopScrollLayoutReadingLine, TheCategoryIsTheLastOneBegunBeforeTheLine) {
  const std::vector<std::pair<std::string, float>> three = {{"a", 0}, {"b", 240}, {"c", 900}};
  const std::vector<std::pair<std::string, float>> late = {{"a", 300}, {"b", 900}};
  struct Case {
    const std::vector<std::pair<std::string, float>>* positions;
    float line;
    const char* category;
  } cases[] = {
      {&three, 250, "b"},  // a 1000-wide view at rest: the line at a quarter of it
      {&three, 950, "c"},  // scrolled 700 on
      {&three, 240, "a"},  // a separator exactly on the line has not begun before it
      {&late, 250, "a"},   // nothing begun yet: the first category
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShopScrollLayout::CategoryAt(*c.positions, c.line), c.category) << c.line;
  EXPECT_EQ(ShopScrollLayout::CategoryAt({}, 100), "");
}

}  // namespace
