// Curves and keyframe clips: what designers animate with.
//
// A curve is a list of keys (time, value, in- and out-tangent) evaluated as cubic Hermite
// segments; before the first and after the last key it holds, loops or ping-pongs. In data
// a key is [time, value] (flat tangents) or [time, value, in, out].
//
// A clip animates reflected fields and properties of the components below a root object:
// each track names a path from the root, a component class and a member.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/data_node.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class SceneObject;

struct Keyframe {
  float time = 0;
  float value = 0;
  float in_tangent = 0;
  float out_tangent = 0;
};

enum class CurveWrap { Clamp, Loop, PingPong };
REFLECT_ENUM(CurveWrap, Clamp, Loop, PingPong);

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& Keys() const noexcept { return keys_; }
  float Duration() const noexcept { return keys_.empty() ? 0 : keys_.back().time - keys_[0].time; }

  CurveWrap pre_wrap = CurveWrap::Clamp;
  CurveWrap post_wrap = CurveWrap::Clamp;

  static bool ParseData(const DataNode& node, AnimationCurve& out, ParseContext& ctx);

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

class KeyframeClip : public Object {
  REFLECTED;

 public:
  struct Track {
    std::string path;       // from the animated root; empty for the root itself
    std::string component;  // class name
    std::string member;     // field or property
    AnimationCurve curve;
    static bool ParseData(const DataNode& node, Track& out, ParseContext& ctx);
  };

  std::vector<Track> tracks;
  float length = 0;  // seconds; 0 means the longest curve
  bool loop = false;

  float Length() const;
  // Writes every track's value at `time` onto the objects below `root`. Tracks whose object,
  // component or member is missing are passed by.
  void Sample(SceneObject& root, float time) const;
};
