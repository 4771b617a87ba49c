/*
 * Checks the scene object helpers: a component cache, searches by type and name, transform and
 * rectangle arithmetic, and delayed calls. The cache is static and does not follow later changes
 * to an object, so code that adds components has to clean it before looking again. The delayed
 * call depends on frames being stepped, which the fixture's runtime does under a virtual clock.
 */
#include "core/extensions/object_extensions.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"

namespace {

class Marker : public Component {
  REFLECTED;
};

}  // namespace

REFLECT(Marker, Component);

class ObjectExtensionsTest : public testing::Test {
 protected:
  // The cache is shared by the whole run: other tests' lookups must not count here.
  void SetUp() override { GetComponentWrapper::CleanCache(); }
  void TearDown() override { GetComponentWrapper::CleanCache(); }
  Runtime runtime;
};

TEST_F(ObjectExtensionsTest, CacheKeepsTheFirstNonEmptyLookupUntilCleaned) {
  auto object = SceneObject::Create("Car");
  // Were this empty result kept, the component added next would not be found.
  EXPECT_FALSE(GetComponentWrapper::GetComponentUsingCache<Marker>(object.get()));
  EXPECT_EQ(GetComponentWrapper::CachedObjectCount(), 0u);  // empty lookups are not kept
  auto first = object->AddComponent<Marker>();
  EXPECT_EQ(GetComponentWrapper::GetComponentUsingCache<Marker>(object.get()), first.get());
  object->AddComponent<Marker>();
  EXPECT_EQ(GetComponentWrapper::GetComponentsUsingCache(object.get(), Marker::StaticType()).size(),
            1u);  // not told about the second
  // Cleaning for one object is enough to have its components looked up afresh.
  GetComponentWrapper::CleanCache(object.get());
  EXPECT_EQ(GetComponentWrapper::GetComponentsUsingCache(object.get(), Marker::StaticType()).size(),
            2u);
}

TEST_F(ObjectExtensionsTest, SearchesByTypeAndName) {
  auto root = SceneObject::Create("Root");
  auto a = SceneObject::Create("Panel-A", root.get());
  auto a1 = SceneObject::Create("Button-Race", a.get());
  auto b = SceneObject::Create("Panel-B", root.get());
  auto b1 = SceneObject::Create("Button-Shop", b.get());
  auto marker = b1->AddComponent<Marker>();
  a1->AddComponent<Marker>();
  // Panel-A is inactive from here on, yet the name searches below still find the button under it;
  // the type search is told to skip it.
  a->SetActive(false);

  EXPECT_EQ(ObjectExtensions::GetFullName(b1.get()), "Root/Panel-B/Button-Shop");
  EXPECT_EQ(ObjectExtensions::GetFullName(nullptr), "NULL");
  EXPECT_EQ(ObjectExtensions::SlowlyGetFirstChildByName(root.get(), "Button-Shop"), b1.get());
  EXPECT_EQ(ObjectExtensions::SlowlyGetFirstChildByNamePart(root.get(), "Button"), a1.get());
  EXPECT_EQ(ObjectExtensions::SlowlyGetAllChildrenByNamePart(root.get(), "Button").size(), 2u);
  EXPECT_EQ(ObjectExtensions::SlowlyGetRecoursivelyAllObjectsByType(
                root.get(), Marker::StaticType(), false, true)
                .size(),
            1u);  // the inactive panel's is skipped
  // The object carries a Marker itself, so the null result shows that the search starts above it.
  EXPECT_EQ(ObjectExtensions::SlowlyGetFirstParentByType<Marker>(b1.get(), true), nullptr);
  EXPECT_EQ(ObjectExtensions::SlowlyGetFirstChildByType<Marker>(b.get(), true), marker.get());
  EXPECT_EQ(TransformExtensions::FindRecursive(root.get(), "Button-Shop"), b1.get());
  // Counts direct children alone: Panel-B is active and Panel-A is not.
  EXPECT_EQ(TransformExtensions::GetActiveChildCount(root.get()), 1);

  Destroy(b.get());
  // The test's pointer still refers to the destroyed panel and is not null in itself, so IsNull
  // has to look at the object's state.
  EXPECT_TRUE(ObjectExtensions::IsNull(b.get()));
  TransformExtensions::DestroyChildren(root.get());
  // No frame runs in between, so the children must leave the parent within the call.
  EXPECT_EQ(root->ChildCount(), 0);
}

TEST_F(ObjectExtensionsTest, TransformsAndRectangles) {
  auto object = SceneObject::Create("Thing");
  object->SetLocalPosition({1, 2, 3});
  object->SetLocalScale({2, 2, 2});
  // The z scale is left alone, so 2 remains beside the two fives.
  TransformExtensions::SetLocalXYScale(object.get(), 5);
  EXPECT_EQ(object->LocalScale(), glm::vec3(5, 5, 2));
  TransformExtensions::AdjustLocalXPos(object.get(), 1);
  EXPECT_EQ(object->LocalPosition(), glm::vec3(2, 2, 3));
  TransformExtensions::ResetTransform(object.get());
  EXPECT_EQ(object->LocalPosition(), glm::vec3(0));
  EXPECT_EQ(object->LocalScale(), glm::vec3(1));

  FloatRect a{0, 0, 10, 10}, b{5, 5, 10, 10}, apart{20, 20, 1, 1}, edge{10, 0, 5, 5};
  // The overlap runs from x = 5, the larger left edge, to x = 10, the smaller right edge, so its
  // width is 5.
  FloatRect overlap = TransformExtensions::IntersectionRect(a, b);
  EXPECT_EQ(overlap.xMin, 5);
  EXPECT_EQ(overlap.width, 5);
  // Rectangles that do not meet give width 0, not a negative width.
  EXPECT_EQ(TransformExtensions::IntersectionRect(a, apart).width, 0);
  EXPECT_EQ(TransformExtensions::IntersectionRect(a, edge).xMin, 10);  // width 0 at the edge
}

TEST_F(ObjectExtensionsTest, DelayedCallAndCloneNames) {
  // Time moves with the frames and not with the wall clock, so the result does not depend on the
  // machine's speed.
  runtime.SetVirtualClock(true, 1700000000000);
  auto object = SceneObject::Create("Car(Clone)");
  auto marker = object->AddComponent<Marker>();
  BehaviourExtensions::ReplaceCloneSuffix(*marker, "");
  EXPECT_EQ(object->Name(), "Car");
  static int fired;
  fired = 0;
  BehaviourExtensions::WaitDelay(*marker, 0.5f, Callback<>::Handler(+[] { ++fired; }));
  // Twenty frames must stay short of the half second and forty must reach it, so the test relies
  // on a frame step of at least 0.0125 s and under 0.025 s.
  for (int i = 0; i < 20; ++i) runtime.Frame();
  EXPECT_EQ(fired, 0);
  for (int i = 0; i < 20; ++i) runtime.Frame();
  EXPECT_EQ(fired, 1);
}
