// Colours along a list, a random picture that gives up when it has no other, and a key that
// presses a control only while the control can be reached.
#include "ui/small_widgets.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "ui/alert.h"
#include "ui/random_object_rotator.h"
#include "ui/ui_test_fixture.h"

namespace {

TEST(ColorGradient, HueSpreadsAndWrapsAndFewElementsTakeTheMinimum) {
  Ptr<SceneObject> o = SceneObject::Create("Gradient");
  auto g = o->AddComponent<ColorGradient>();
  struct {
    float min, max;
    int index, count;
    glm::vec4 want;
  } cases[] = {
      {0, 1.0f / 3, 0, 3, {1, 0, 0, 1}},     // red
      {0, 1.0f / 3, 2, 3, {0, 1, 0, 1}},     // green
      {0, 1.0f / 3, 5, 1, {1, 0, 0, 1}},     // one element: the minimum
      {0, 1.0f / 3, -1, 4, {1, 0, 0, 1}},    // a negative index too
      {2.0f / 3, 0.0f, 1, 2, {1, 0, 0, 1}},  // blue through to red: wraps at 1
  };
  for (const auto& c : cases) {
    g->intervalMin = c.min;
    g->intervalMax = c.max;
    glm::vec4 got = g->GetColor(c.index, c.count);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.want[k], 1e-4) << c.index << "/" << c.count;
  }
}

TEST(ImageRandomizer, PicksAnotherPictureOrGivesUp) {
  Ptr<SceneObject> o = SceneObject::Create("Picture");
  o->AddComponent<UiRect>();
  auto p = o->AddComponent<UiPicture>();
  p->SetPicture("trophy");
  auto r = o->AddComponent<ImageRandomizer>();
  r->sprites = {"trophy"};
  EXPECT_FALSE(r->ChangeSprite());
  r->sprites = {"trophy", "flag", ""};
  for (int i = 0; i < 10; ++i) {
    std::string before = p->Picture();
    ASSERT_TRUE(r->ChangeSprite());
    EXPECT_NE(p->Picture(), before);
  }
}

class ButtonTriggerTest : public ui::testing::UiScreensTest {};

TEST_F(ButtonTriggerTest, AKeyPressesTheControlWhileItCanBeReached) {
  SceneObject* layer = Ui().Root()->Find("Canvas/Content/Screens");
  Ptr<SceneObject> o = SceneObject::Create("Button-Nitro", layer);
  auto* rect = o->AddComponent<UiRect>().get();
  rect->SetSize({200, 200});
  rect->blocks_pointer = true;
  auto button = o->AddComponent<UiButton>();
  int presses = 0;
  button->clicked += {button.get(), [&] { ++presses; }};
  auto trigger = o->AddComponent<ButtonTrigger>();
  trigger->keyboardButton = "space";
  Frame();
  Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
  EXPECT_EQ(presses, 1);
  // Covered by the alert's scrim, the control is out of reach.
  Ui().GetAlert()->Message("TECHNICAL_ERROR");
  Frames(20);
  Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
  EXPECT_EQ(presses, 1);
}

}  // namespace

namespace {

TEST(RandomObjectRotatorTest, TurnsToOneOfItsVariantsOrLeavesTheRotationAlone) {
  Runtime runtime;
  runtime.NewScene("S");
  // Made inactive, so the rotator wakes with the fields the test gave it.
  auto make = [](const glm::quat& r, bool randomize) {
    Ptr<SceneObject> o = SceneObject::Create("Deco");
    o->SetActive(false);
    o->SetLocalRotation(r);
    auto* rotator = o->AddComponent<RandomObjectRotator>().get();
    rotator->randomizeZ = randomize;
    rotator->variantsZ = {0, 90, 180, 270};
    o->SetActive(true);
    return o;
  };
  for (int i = 0; i < 20; ++i) {
    Ptr<SceneObject> o = make(glm::quat(glm::radians(glm::vec3(10, 20, 0))), true);
    const glm::vec3 e = glm::degrees(glm::eulerAngles(o->LocalRotation()));
    const float z = std::fmod(e.z + 360.0f, 360.0f);
    EXPECT_NEAR(z, std::round(z / 90.0f) * 90.0f, 0.01f);
    EXPECT_NEAR(e.x, 10, 0.01f);
  }
  const glm::quat r = glm::quat(glm::radians(glm::vec3(0, 0, 33)));
  EXPECT_EQ(make(r, false)->LocalRotation(), r);
}

}  // namespace
