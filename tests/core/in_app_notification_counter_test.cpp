/*
 * Checks counters addressed by slash-separated paths, where reading a path sums it and what lies
 * below, and the badge component that follows one such path. The counters are shared by the whole
 * process, so the fixture clears them before and after a test.
 */
#include "core/in_app_notification_counter.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"

namespace Counter = InAppNotificationCounter;

class NotificationCounterTest : public testing::Test {
 protected:
  void SetUp() override { Counter::ClearForTests(); }
  void TearDown() override { Counter::ClearForTests(); }
};

TEST_F(NotificationCounterTest, CountsSumOverTheirSubtrees) {
  static int changes;
  changes = 0;
  // The listener captures nothing and counts in a static, so it holds no reference into this
  // function's stack.
  Counter::OnCounterChanged() += [] { ++changes; };
  Counter::Reset("lobby/store", 2);
  Counter::Reset("lobby/online", 3);
  EXPECT_EQ(Counter::GetCount("lobby"), 5);
  EXPECT_EQ(Counter::GetCount("lobby/store"), 2);
  Counter::Increment("lobby");
  // One of its own plus 2 and 3 from below.
  EXPECT_EQ(Counter::GetCount("lobby"), 6);
  Counter::Increment("lobby\\store");
  EXPECT_EQ(Counter::GetCount("lobby/store"), 3);
  Counter::Decrement("garage/paint");
  Counter::Decrement("garage/paint");
  EXPECT_EQ(Counter::GetCount("garage/paint"), 0);
  // Two resets, two increments and two decrements, the latter on a count already at 0.
  EXPECT_EQ(changes, 6);  // raised on every modification, changed or not
  Counter::OnCounterChanged().Clear();

  // Reading must not create the path.
  EXPECT_EQ(Counter::GetCount("never/used"), 0);
  EXPECT_FALSE(Counter::IsRegistered("never"));
}

TEST_F(NotificationCounterTest, BadgeHidesAtZeroAndShowsTheNumberOnlyWhenAsked) {
  Runtime runtime;
  auto badge = SceneObject::Create("Badge");
  auto label = SceneObject::Create("Label", badge.get());
  auto text = label->AddComponent<UiText>();
  auto holder = SceneObject::Create("Holder");
  // Kept inactive until the fields are set, because a component that starts incomplete removes its
  // object, as the end of this test shows.
  holder->SetActive(false);
  auto view = holder->AddComponent<InAppNotificationCounterComponent>();
  view->path = "lobby/store";
  view->counterObject = badge.get();
  view->counterText = text.get();
  view->displayCount = false;
  holder->SetActive(true);
  runtime.Frame(0.01);
  EXPECT_FALSE(badge->ActiveSelf());
  Counter::Increment("lobby/store");
  EXPECT_TRUE(badge->ActiveSelf());
  EXPECT_FALSE(label->ActiveSelf());
  // The text is updated even while its label is hidden.
  EXPECT_EQ(text->Text(), "1");
  Counter::Decrement("lobby/store");
  EXPECT_FALSE(badge->ActiveSelf());

  auto incomplete = SceneObject::Create("Incomplete");
  Ref<SceneObject> watched = incomplete.get();
  incomplete->AddComponent<InAppNotificationCounterComponent>();
  incomplete = nullptr;
  runtime.Frame(0.01);
  EXPECT_FALSE(watched);
}
