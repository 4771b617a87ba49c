// Gamepad navigation: the distance rule that picks the next item, explicit neighbours, and
// items and triggers that press their buttons.
#include <gtest/gtest.h>

#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_rect.h"
#include "ui/binding/toolkit_navigation.h"
#include "ui/binding/ui_button_qor.h"

namespace {

TEST(ToolkitNavigationTest, DistanceFollowsThePushedDirection) {
  constexpr float kFar = std::numeric_limits<float>::max();
  struct Case {
    glm::vec2 to, nav;
    float distance;
  } cases[] = {
      {{100, 10}, {1, 0}, 150},   // right and a little up
      {{120, 0}, {1, 0}, 120},    // straight right: nearer by the rule
      {{0, 50}, {1, 0}, kFar},    // same column: never for a horizontal push
      {{-100, 0}, {1, 0}, kFar},  // behind
      {{30, 80}, {0.4f, 1}, 80 + 150},
      {{30, 80}, {0.7f, 0.7f}, 30 + 400},  // a diagonal counts as horizontal
      {{30, 80}, {0.2f, 0.2f}, kFar},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ToolkitNavigation::GetDistance({0, 0}, c.to, c.nav), c.distance)
        << c.to.x << "," << c.to.y;
  }
}

TEST(ToolkitNavigationTest, ItemsAndTriggersPressTheirButtons) {
  ui::testing::UiFixture f;
  auto o = SceneObject::Create("Button-Race", f.root());
  o->AddComponent<TkSprite>()->SetDimensions(200, 80);
  auto* button = o->AddComponent<NoBindingButton>().get();
  int clicks = 0;
  button->onAfterAnimationClick += {button, [&clicks] { ++clicks; }};
  o->AddComponent<ToolkitNavigationNoBindingButton>()->Select();
  o->AddComponent<ToolkitNavigationClickable>()->Select();
  o->AddComponent<ToolkitButtonTrigger>()->Select();
  EXPECT_EQ(clicks, 3);
  auto* item = o->GetComponent<ToolkitNavigationNoBindingButton>();
  EXPECT_EQ(item->GetHelpIcon(), GamepadInput::GetSpriteName(GamepadInput::Button::A));
  // Without a pad the trigger made no mark, and placing it again says so.
  std::vector<std::string> errors;
  const auto observer = LogSink::AddObserver([&errors](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  o->GetComponent<ToolkitButtonTrigger>()->UpdatePos_Editor();
  LogSink::RemoveObserver(observer);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("sprite is null, connect gamepad"), std::string::npos);
}

// Navigation over a fixed set of items, pushed by the test.
class FixedNavigation : public ToolkitNavigation {
  REFLECTED;

 public:
  std::vector<ToolkitNavigationItem*> items;
  ToolkitNavigationItem* Next(glm::vec2 nav) { return FindNextItem(nav); }
  void SetCurrent(ToolkitNavigationItem* item) { current_ = item; }

 protected:
  glm::vec2 GetNavigation() override { return {0, 0}; }
  std::vector<ToolkitNavigationItem*> GetItems() override { return items; }
};
REFLECT(FixedNavigation, ToolkitNavigation);

// The next item: the nearest in the pushed direction, never one in the same column for a
// side push, the earlier of two equals, the current one when nothing lies that way, an
// explicit neighbour before all of them, and the start item when nothing is current.
TEST(ToolkitNavigationTest, PushesPickTheNearestItemThatWay) {
  ui::testing::UiFixture f;
  auto item = [&](const char* name, glm::vec2 pos) {
    auto o = SceneObject::Create(name, f.root());
    o->AddComponent<UiRect>()->SetPos(pos);
    return o->AddComponent<ToolkitNavigationClickable>().get();
  };
  ToolkitNavigationItem* left = item("Left", {-300, 0});
  ToolkitNavigationItem* middle = item("Middle", {0, 0});
  ToolkitNavigationItem* right = item("Right", {300, 0});
  ToolkitNavigationItem* twin = item("Twin", {300, 0});
  ToolkitNavigationItem* above = item("Above", {0, 200});
  ToolkitNavigationItem* hidden = item("Hidden", {-900, 0});
  hidden->GameObject()->SetActive(false);
  f.canvas().Rebuild();
  auto nav = f.root()->AddComponent<FixedNavigation>();
  nav->items = {left, middle, right, twin, above};

  nav->SetCurrent(middle);
  EXPECT_EQ(nav->Next({1, 0}), right);
  EXPECT_EQ(nav->Next({-1, 0}), left);
  nav->SetCurrent(right);
  EXPECT_EQ(nav->Next({1, 0}), right);
  nav->SetCurrent(above);
  EXPECT_EQ(nav->Next({1, 0}), right);

  middle->right = hidden;
  nav->SetCurrent(middle);
  EXPECT_EQ(nav->Next({1, 0}), hidden);
  EXPECT_EQ(nav->Next({-1, 0}), left);

  nav->SetCurrent(nullptr);
  EXPECT_EQ(nav->Next({1, 0}), left);
  twin->startSelected = true;
  EXPECT_EQ(nav->Next({1, 0}), twin);
  nav->SetCurrent(hidden);  // not among the items
  EXPECT_EQ(nav->Next({-1, 0}), twin);
}

}  // namespace
