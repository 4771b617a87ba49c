// Placement helpers of track and showroom scenes: copies of one reflection probe spread along
// stretches of the track's x axis, the light-probe list that the underglow tints, spline
// markers, and the markers of authoring tools (no data, nothing at run time).
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/scene_object.h"

class ReflectionProbe;

class ReflectionProbeSource : public Component {
  REFLECTED;

 public:
  static constexpr const char* ReflectionProbesNodeName = "ReflectionProbes";

  // One stretch to cover, between the x positions of its two end objects.
  struct ProbesRange {
    Ref<SceneObject> begin;
    Ref<SceneObject> end;
    float minOverlap = 2;  // neighbouring probes overlap at least this much
    float scale = 1;       // probe width as a multiple of the source's
    float LeftEdge() const;
    float RightEdge() const;
    float Width() const { return RightEdge() - LeftEdge(); }
  };

  Ref<SceneObject> root;
  std::vector<ProbesRange> ranges;
  Ref<ReflectionProbe> sourceProbe;

  // The child "ReflectionProbes" of the root, made (reset) when missing; null without a root.
  SceneObject* ReflectionProbesRoot();
  std::vector<ReflectionProbe*> Probes();
  // ceil(width / (source width x scale - minOverlap)); below 2 or infinite gives 1.
  int ProbesCount(const ProbesRange& range) const;
  // Makes or removes probes to fit the ranges, lays them out and copies the source's settings.
  void Assign();

  // The authoring steps run when the ranges are edited.
  void ProcessNewRangeAdded();
  void SortRanges();
  void NormalizeRangesNames();
  void ProcessRemovedRanges();
  void AlignTransformToProbe(SceneObject* transform);

 private:
  void Layout();
  Ref<SceneObject> reflectionProbesRootCached_;
};

// Indices into the scene's baked light probes (a settings asset).
class LightProbeGroupSO : public Object {
  REFLECTED;

 public:
  std::vector<int32_t> indexes;
};

class SplineNode : public Component {
  REFLECTED;

 public:
  float gizmoRadius = 0.5f;
  glm::vec4 gizmoColor{1, 1, 1, 1};
};

// Markers of authoring tools.
class LightProbeGroupOptimizer : public Component {
  REFLECTED;
};
class ObjectSnap : public Component {
  REFLECTED;
};
class ObjectArray : public ObjectSnap {
  REFLECTED;
};
class SplinePlacer : public Component {
  REFLECTED;
};
