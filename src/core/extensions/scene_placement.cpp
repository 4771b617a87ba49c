/*
 * Covers stretches of the x axis with copies of a source reflection probe, and keeps the scene
 * objects that mark those stretches in step with the list of ranges. Assign is the way in for the
 * probes: it adds up ProbesCount over the ranges, destroys or creates probes until the number
 * fits, has Layout place them, then copies the source's settings. The editing steps work on holder
 * objects under the root, each the parent of one range's begin and end objects. Those holders are
 * recognised by the name prefix "Range", so naming and removal depend on each other.
 */
#include "core/extensions/scene_placement.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/extensions/object_extensions.h"
#include "engine/render/reflection_probe.h"
#include "engine/runtime/format.h"

REFLECT(ReflectionProbeSource, Component, FIELD(root), FIELD(sourceProbe));
REFLECT(LightProbeGroupSO, Object, FIELD(indexes));
REFLECT(SplineNode, Component, FIELD(gizmoRadius), FIELD(gizmoColor));
REFLECT(LightProbeGroupOptimizer, Component);
REFLECT(ObjectSnap, Component);
REFLECT(ObjectArray, ObjectSnap);
REFLECT(SplinePlacer, Component);

// The two end objects may stand in either order, since the smaller x is the left edge. Both must
// be set before any edge or width is asked for.
float ReflectionProbeSource::ProbesRange::LeftEdge() const {
  return std::min(begin->Position().x, end->Position().x);
}

float ReflectionProbeSource::ProbesRange::RightEdge() const {
  return std::max(begin->Position().x, end->Position().x);
}

SceneObject* ReflectionProbeSource::ReflectionProbesRoot() {
  // The cached reference is used while its object exists; once that is gone the container is
  // looked up by name again, and created if there is none.
  if (SceneObject* cached = reflectionProbesRootCached_.get()) return cached;
  SceneObject* parent = root.get();
  if (!parent) return nullptr;
  SceneObject* container = nullptr;
  for (const auto& child : parent->Children())
    if (child && child->Name() == ReflectionProbesNodeName) container = child.get();
  if (!container) {
    container = SceneObject::Create(ReflectionProbesNodeName, parent).get();
    TransformExtensions::ResetTransform(container);
  }
  reflectionProbesRootCached_ = container;
  return container;
}

// Inactive probes are included, so Assign counts them toward the total and does not create more in
// their place. The container itself is left out of the search.
std::vector<ReflectionProbe*> ReflectionProbeSource::Probes() {
  std::vector<ReflectionProbe*> probes;
  SceneObject* container = ReflectionProbesRoot();
  if (!container) return probes;
  for (Component* c : ObjectExtensions::SlowlyGetRecoursivelyAllObjectsByType(
           container, ReflectionProbe::StaticType(), true, false))
    probes.push_back(static_cast<ReflectionProbe*>(c));
  return probes;
}

// With a source 20 wide, scale 1 and minOverlap 2 the step is 18, so a range 100 wide gives
// ceil(5.56) = 6 probes.
int ReflectionProbeSource::ProbesCount(const ProbesRange& range) const {
  const ReflectionProbe* source = sourceProbe.get();
  const float step = (source ? source->size.x : 0.0f) * range.scale - range.minOverlap;
  const double n = std::ceil(static_cast<double>(range.Width()) / step);
  // A zero step gives infinity or NaN and a negative one gives a value below 2; both end as one
  // probe, and the cast to int only sees finite numbers.
  if (!std::isfinite(n) || n < 2) return 1;
  return static_cast<int>(n);
}

// Without ranges no probe is made, removed or moved; the existing ones only take the source's
// settings, its size included. With ranges the size is left to Layout, which scales the width per
// range.
void ReflectionProbeSource::Assign() {
  ReflectionProbe* source = sourceProbe.get();
  if (!source) return;
  if (!ranges.empty()) {
    int total = 0;
    for (const auto& range : ranges) total += ProbesCount(range);
    auto probes = Probes();
    // Surplus probes go from the back, so the earlier ones keep their objects and are reused by
    // Layout.
    while (static_cast<int>(probes.size()) > total) {
      DestroyImmediate(probes.back()->GameObject());
      probes.pop_back();
    }
    SceneObject* container = ReflectionProbesRoot();
    while (container && static_cast<int>(probes.size()) < total) {
      auto object = SceneObject::Create("ReflectionProbe", container);
      auto probe = object->AddComponent<ReflectionProbe>();
      probe->cubemap = source->cubemap;
      probes.push_back(probe.get());
    }
    Layout();
  }
  source->importance = 0;
  for (ReflectionProbe* probe : Probes()) {
    probe->cubemap = source->cubemap;
    probe->importance = 1;
    probe->intensity = source->intensity;
    probe->resolution = source->resolution;
    if (ranges.empty()) probe->size = source->size;
  }
}

// Needs a source probe, which Assign has checked. The index next runs on across the ranges, so
// each range takes the probes after those of the range before it.
void ReflectionProbeSource::Layout() {
  ReflectionProbe* source = sourceProbe.get();
  auto probes = Probes();
  size_t next = 0;
  const glm::vec3 from = source->GameObject()->Position();
  for (size_t r = 0; r < ranges.size(); ++r) {
    const ProbesRange& range = ranges[r];
    const int n = ProbesCount(range);
    const float width = source->size.x * range.scale;
    // a and b are the centres of the first and last probe, half a probe in from each edge. For a
    // range 0..100 and width 20 they are 10 and 90; six probes then stand 16 apart and overlap by
    // 4.
    const float a = range.LeftEdge() + width * 0.5f;
    const float b = range.RightEdge() - width * 0.5f;
    for (int k = 0; k < n && next < probes.size(); ++k, ++next) {
      ReflectionProbe* probe = probes[next];
      probe->GameObject()->SetName(Format("ReflectionProbe({0}) - {1}", static_cast<int>(r), k));
      probe->size = {width, source->size.y, source->size.z};
      // A single probe sits halfway between a and b, which is the middle of the range even when
      // the probe is wider than the range. This case also avoids dividing by zero.
      const float t = n == 1 ? 0.5f : std::clamp(static_cast<float>(k) / (n - 1), 0.0f, 1.0f);
      probe->GameObject()->SetPosition({a + (b - a) * t, from.y, from.z});
    }
  }
}

// Gives the last range its own end objects when it lacks them: a sole range with an end missing,
// or a range that shares its begin or its end with the previous one.
void ReflectionProbeSource::ProcessNewRangeAdded() {
  if (ranges.empty()) return;
  if (ranges.size() == 1 && ranges[0].begin.get() && ranges[0].end.get()) return;
  if (ranges.size() >= 2) {
    const auto& last = ranges.back();
    const auto& previous = ranges[ranges.size() - 2];
    if (last.begin.get() != previous.begin.get() && last.end.get() != previous.end.get()) return;
  }
  SceneObject* parent = root.get();
  if (!parent) return;
  const int index = static_cast<int>(ranges.size()) - 1;
  auto holder = SceneObject::Create(Format("Range{0}", index), parent);
  auto begin = SceneObject::Create(Format("Range{0}_begin", index), holder.get());
  auto end = SceneObject::Create(Format("Range{0}_end", index), holder.get());
  TransformExtensions::ResetTransform(begin.get());
  TransformExtensions::ResetTransform(end.get());
  ProbesRange& range = ranges.back();
  if (ranges.size() >= 2) {
    const ProbesRange& previous = ranges[ranges.size() - 2];
    // Both new ends sit at the holder's origin, so the new range starts with zero width at the
    // previous range's end and takes over its scale and overlap.
    if (SceneObject* previousEnd = previous.end.get()) holder->SetPosition(previousEnd->Position());
    range.scale = previous.scale;
    range.minOverlap = previous.minOverlap;
  } else {
    range.scale = 1;
    range.minOverlap = 2;
  }
  range.begin = begin.get();
  range.end = end.get();
}

// Orders by the begin object's x, not by the left edge. Every range needs a begin object here.
void ReflectionProbeSource::SortRanges() {
  std::sort(ranges.begin(), ranges.end(), [](const ProbesRange& a, const ProbesRange& b) {
    return a.begin->Position().x < b.begin->Position().x;
  });
}

// Renames by position in the list, so it belongs after sorting or removing ranges. The begin
// object's parent is taken to be the range's holder.
void ReflectionProbeSource::NormalizeRangesNames() {
  for (size_t i = 0; i < ranges.size(); ++i) {
    SceneObject* begin = ranges[i].begin.get();
    SceneObject* end = ranges[i].end.get();
    if (begin && begin->Parent()) begin->Parent()->SetName(Format("Range{0}", static_cast<int>(i)));
    if (begin) begin->SetName(Format("Range{0}_begin", static_cast<int>(i)));
    if (end) end->SetName(Format("Range{0}_end", static_cast<int>(i)));
  }
}

// A holder stays only if some range's begin object is its direct child. The probe container's name
// does not start with "Range", so it is never collected.
void ReflectionProbeSource::ProcessRemovedRanges() {
  SceneObject* parent = root.get();
  if (!parent) return;
  std::vector<SceneObject*> gone;
  for (const auto& child : parent->Children()) {
    if (!child || !child->Name().starts_with("Range")) continue;
    const bool used = std::any_of(ranges.begin(), ranges.end(), [&](const ProbesRange& r) {
      return r.begin.get() && r.begin->Parent() == child.get();
    });
    if (!used) gone.push_back(child.get());
  }
  // Destroying waits until the walk is over, so the child list does not change while it is being
  // read.
  for (SceneObject* object : gone) DestroyImmediate(object);
}

// Keeps the object's x and takes y and z from the source probe. An offset of up to 0.01 is left
// alone, so an object already in line is not written again.
void ReflectionProbeSource::AlignTransformToProbe(SceneObject* transform) {
  if (!transform || !sourceProbe.get()) return;
  const glm::vec3 from = sourceProbe->GameObject()->Position();
  const glm::vec3 target{transform->Position().x, from.y, from.z};
  if (glm::length(transform->Position() - target) > 0.01f) transform->SetPosition(target);
}
