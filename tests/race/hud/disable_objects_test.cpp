// The hide-and-show utility: objects registered before it exists wait for it, a toggle flips
// each object's own state and each canvas group's visibility, and its end forgets the queue.
#include "race/hud/disable_objects.h"

#include <gtest/gtest.h>

#include "core/device/application_utils.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "ui/canvas/canvas_group.h"

namespace {

TEST(DisableObjectsTest, WaitingObjectsJoinAndToggleFlipsEachOnItsOwn) {
  Runtime runtime;
  ApplicationUtils::Attach(runtime);
  runtime.NewScene("Race");
  auto shown = SceneObject::Create("Shown");
  shown->AddComponent<DisableObjectAutoRegister>();
  auto hidden = SceneObject::Create("Hidden");
  hidden->SetActive(false);
  DisableObjects::RegisterObject(hidden.get());
  EXPECT_EQ(DisableObjects::ObjectsToRegister().size(), 2u);

  DisableObjects* utility = DisableObjects::Instance();
  ASSERT_NE(utility, nullptr);
  runtime.Frame();
  EXPECT_TRUE(DisableObjects::ObjectsToRegister().empty());
  ASSERT_EQ(utility->objects.size(), 2u);
  // Registered once it runs: straight into its list.
  auto late = SceneObject::Create("Late");
  DisableObjects::RegisterObject(late.get());
  EXPECT_EQ(utility->objects.size(), 3u);

  auto faded = SceneObject::Create("Faded");
  faded->AddComponent<UiRect>();
  auto clear = faded->AddComponent<CanvasGroup>();
  clear->SetAlpha(0);
  auto half = SceneObject::Create("Half");
  half->AddComponent<UiRect>();
  auto partly = half->AddComponent<CanvasGroup>();
  partly->SetAlpha(0.4f);
  utility->canvasGroups = {clear.get(), partly.get()};

  utility->Toggle();
  EXPECT_FALSE(shown->ActiveSelf());
  EXPECT_TRUE(hidden->ActiveSelf());
  EXPECT_FALSE(late->ActiveSelf());
  EXPECT_EQ(clear->Alpha(), 1.0f);
  EXPECT_EQ(partly->Alpha(), 0.0f);
  utility->Toggle();
  EXPECT_TRUE(shown->ActiveSelf());
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_EQ(clear->Alpha(), 0.0f);

  // An object that is gone is skipped; the utility's end empties the queue.
  Destroy(late.get());
  utility->Toggle();
  DestroyImmediate(utility->GameObject());
  DisableObjects::RegisterObject(shown.get());
  EXPECT_EQ(DisableObjects::ObjectsToRegister().size(), 1u);
  DisableObjects::Instance();
  DestroyImmediate(DisableObjects::Instance()->GameObject());
  EXPECT_TRUE(DisableObjects::ObjectsToRegister().empty());
  EXPECT_FALSE(DisableObjects::InstanceExists());
}

}  // namespace
