/*
 * Checks how ReflectionProbeSource spreads copies of one source probe over ranges, and how its
 * authoring steps create, sort, name and clean up those ranges. Both tests build a ProbeScene,
 * edit the list of ranges, run the steps by hand and read the resulting scene objects back.
 * Editing the list moves no probe by itself: Assign has to run after it, and the probes are
 * fetched again since their number can change.
 */
#include "core/extensions/scene_placement.h"

#include <gtest/gtest.h>

#include "engine/render/reflection_probe.h"
#include "engine/runtime/runtime.h"

namespace {

// The runtime is declared first, so it is built before the scene objects and destroyed after them.
// The two raw pointers stay valid only while the components on root and source live.
struct ProbeScene {
  Runtime runtime;
  Ptr<SceneObject> root = SceneObject::Create("Track");
  Ptr<SceneObject> source = SceneObject::Create("Source");
  ReflectionProbeSource* spread = nullptr;
  ReflectionProbe* probe = nullptr;

  ProbeScene() {
    probe = source->AddComponent<ReflectionProbe>().get();
    probe->size = {6, 4, 8};
    probe->intensity = 0.7f;
    source->SetPosition({0, 3, 5});
    spread = root->AddComponent<ReflectionProbeSource>().get();
    spread->root = root.get();
    spread->sourceProbe = probe;
  }
  // A range between two new end objects at these x positions.
  void Range(float from, float to) {
    ReflectionProbeSource::ProbesRange range;
    auto b = SceneObject::Create("b", root.get());
    auto e = SceneObject::Create("e", root.get());
    b->SetPosition({from, 0, 0});
    e->SetPosition({to, 0, 0});
    range.begin = b.get();
    range.end = e.get();
    spread->ranges.push_back(range);
  }
};

}  // namespace

TEST(ReflectionProbeSource, ProbesAreSpreadEvenlyAndTakeTheSourcesSettings) {
  ProbeScene s;
  s.Range(20, 10);  // 10 wide, either way round
  s.spread->Assign();
  auto probes = s.spread->Probes();
  ASSERT_EQ(probes.size(), 3u);  // ceil(10 / (6 - 2))
  // The outer boxes end flush with the range: 10 + 6 / 2 = 13 and 20 - 6 / 2 = 17. The third goes
  // midway, at 15.
  EXPECT_FLOAT_EQ(probes[0]->GameObject()->Position().x, 13);
  EXPECT_FLOAT_EQ(probes[1]->GameObject()->Position().x, 15);
  EXPECT_FLOAT_EQ(probes[2]->GameObject()->Position().x, 17);
  // Both ends of the range lie at y 0, so the height of 3 comes from the source.
  EXPECT_FLOAT_EQ(probes[1]->GameObject()->Position().y, 3);
  EXPECT_EQ(probes[2]->GameObject()->Name(), "ReflectionProbe(0) - 2");
  EXPECT_FLOAT_EQ(probes[0]->intensity, 0.7f);
  EXPECT_EQ(s.probe->importance, 0);
  EXPECT_EQ(probes[0]->importance, 1);
  EXPECT_EQ(s.root->Find("ReflectionProbes"), probes[0]->GameObject()->Parent());

  // A narrow range gets one probe in its middle; a zero step gets one; extra probes go.
  s.spread->ranges.clear();
  s.Range(0, 3);
  s.spread->Assign();
  probes = s.spread->Probes();
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_FLOAT_EQ(probes[0]->GameObject()->Position().x, 1.5f);
  // The step is the probe's width less the overlap, here 6 - 6 = 0. Dividing the range by it gives
  // no usable count, so one is the answer.
  s.spread->ranges[0].minOverlap = 6;
  EXPECT_EQ(s.spread->ProbesCount(s.spread->ranges[0]), 1);

  // Without ranges, the probes stay where they are and take the source's size.
  s.spread->ranges.clear();
  probes[0]->GameObject()->SetPosition({42, 0, 0});
  s.spread->Assign();
  EXPECT_FLOAT_EQ(probes[0]->GameObject()->Position().x, 42);
  EXPECT_EQ(probes[0]->size, glm::vec3(6, 4, 8));
}

TEST(ReflectionProbeSource, AuthoringStepsMakeSortNameAndRemoveRanges) {
  ProbeScene s;
  s.spread->ranges.emplace_back();
  s.spread->ProcessNewRangeAdded();
  auto& ranges = s.spread->ranges;
  ASSERT_TRUE(ranges[0].begin.get());
  EXPECT_EQ(ranges[0].begin->Name(), "Range0_begin");
  ranges[0].end->SetPosition({30, 0, 0});
  ranges[0].scale = 1.5f;
  // A duplicated range (same ends) is fresh ends from the previous range's end.
  const auto copy = ranges[0];
  ranges.push_back(copy);
  s.spread->ProcessNewRangeAdded();
  EXPECT_NE(ranges[1].begin.get(), ranges[0].begin.get());
  EXPECT_FLOAT_EQ(ranges[1].begin->Parent()->Position().x, 30);
  EXPECT_FLOAT_EQ(ranges[1].scale, 1.5f);

  ranges[1].begin->SetPosition({-5, 0, 0});
  // Sorting has to come before naming, because the names carry the index: the range moved to -5
  // was second and becomes Range0.
  s.spread->SortRanges();
  s.spread->NormalizeRangesNames();
  EXPECT_EQ(s.spread->ranges[0].begin->Name(), "Range0_begin");
  EXPECT_FLOAT_EQ(s.spread->ranges[0].begin->Position().x, -5);
  // Dropping the entry leaves its objects in the scene until ProcessRemovedRanges takes them out.
  s.spread->ranges.pop_back();
  s.spread->ProcessRemovedRanges();
  int holders = 0;
  for (const auto& child : s.root->Children())
    if (child && child->Name().starts_with("Range")) ++holders;
  EXPECT_EQ(holders, 1);

  auto marker = SceneObject::Create("Marker");
  marker->SetPosition({7, 0, 0});
  s.spread->AlignTransformToProbe(marker.get());
  // The marker keeps its own x of 7 and takes y and z from the source at (0, 3, 5).
  EXPECT_EQ(marker->Position(), glm::vec3(7, 3, 5));
}
