// Gamepad navigation: the distance rule that picks the next item, explicit neighbours, and
// items and triggers that press their buttons.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/ui_fixture.h"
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
}

}  // namespace
