/*
 * Evaluates keyed curves and plays them onto component members. Parsing, the constructor and
 * AddKey all end in a sort by time, because Evaluate finds its segment by binary search and Length
 * takes the last key as the latest. Sample ties the two types together: it settles the clip time,
 * evaluates each track's curve there and writes the result through reflection, looking up object,
 * component and member anew on each call.
 */
#include "engine/runtime/curve.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/component.h"

REFLECT(KeyframeClip, Object, FIELD(tracks), FIELD(length), FIELD(loop));

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at one time get slope 0 instead of a division by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::Sort() {
  std::sort(keys_.begin(), keys_.end(),
            [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(Keyframe key) {
  keys_.push_back(key);
  Sort();
}

namespace {
// Brings a time outside the keys back into start..end. With keys from 0 to 2, t = -0.5 leaves x =
// 1.5 after the negative remainder is lifted by the span; Loop gives 1.5, while PingPong is in
// turn -1, an odd one that runs backwards, and gives 0.5.
float Wrap(float t, float start, float end, CurveWrap mode) {
  float span = end - start;
  if (span <= 0 || mode == CurveWrap::Clamp) return std::clamp(t, start, end);
  float x = std::fmod(t - start, span);
  if (x < 0) x += span;
  if (mode == CurveWrap::PingPong) {
    int turn = static_cast<int>(std::floor((t - start) / span));
    if (turn % 2 != 0) x = span - x;
  }
  return start + x;
}
}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1 || !std::isfinite(time)) return keys_[0].value;
  float start = keys_.front().time, end = keys_.back().time;
  if (time < start) time = Wrap(time, start, end, pre_wrap);
  if (time > end) time = Wrap(time, start, end, post_wrap);
  // Finds the first key later than `time`, so a time exactly on a key starts the segment after it,
  // and the last key's time finds none and gives its value.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  if (it == keys_.begin()) return keys_.front().value;
  if (it == keys_.end()) return keys_.back().value;
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Hermite weights. Tangents are value per unit of time, so dt scales them to the segment's 0..1
  // range. EaseInOut from (0, 0) to (1, 1) at s = 0.25 has only h01 left: 0.15625.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

bool AnimationCurve::ParseData(const DataNode& node, AnimationCurve& out, ParseContext& ctx) {
  out = AnimationCurve();
  const DataNode* keys = &node;
  if (node.IsMap()) {
    keys = node.Find("keys");
    if (const DataNode* w = node.Find("pre")) FieldTraits<CurveWrap>::Parse(*w, out.pre_wrap, ctx);
    if (const DataNode* w = node.Find("post")) {
      FieldTraits<CurveWrap>::Parse(*w, out.post_wrap, ctx);
    }
    // A map without keys is accepted as an empty curve, which evaluates to 0.
    if (!keys) return true;
  }
  if (!keys->IsList()) {
    ctx.Error(node, "a curve is a list of [time, value] keys");
    return false;
  }
  for (const DataNode& k : keys->items) {
    float v[4] = {0, 0, 0, 0};
    if (!k.IsList() || (k.items.size() != 2 && k.items.size() != 4)) {
      ctx.Error(k, "a key is [time, value] or [time, value, in, out]");
      return false;
    }
    if (!detail::ParseFloats(k, v, static_cast<int>(k.items.size()), ctx)) return false;
    out.keys_.push_back({v[0], v[1], v[2], v[3]});
  }
  out.Sort();
  return true;
}

bool KeyframeClip::Track::ParseData(const DataNode& node, Track& out, ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "a track is a map of path, component, member and curve");
    return false;
  }
  bool ok = true;
  if (const DataNode* n = node.Find("path")) out.path = n->scalar;
  if (const DataNode* n = node.Find("component")) out.component = n->scalar;
  if (const DataNode* n = node.Find("member")) out.member = n->scalar;
  if (const DataNode* n = node.Find("curve")) {
    // A failed curve does not return at once, so a missing component or member is still reported.
    ok = AnimationCurve::ParseData(*n, out.curve, ctx);
  }
  if (out.component.empty() || out.member.empty()) {
    ctx.Error(node, "a track needs a component and a member");
    return false;
  }
  return ok;
}

float KeyframeClip::Length() const {
  if (length > 0) return length;
  float longest = 0;
  for (const Track& t : tracks) {
    // Measured from time 0, not from the first key: keys at 1 and 3 count as 3.
    if (!t.curve.Keys().empty()) longest = std::max(longest, t.curve.Keys().back().time);
  }
  return longest;
}

void KeyframeClip::Sample(SceneObject& root, float time) const {
  float len = Length();
  if (loop && len > 0) {
    // For a length of 2, time 5 samples at 1 and time 2 at 0. Without `loop`, the time passes
    // unchanged and each curve's own wrap modes decide.
    time = std::fmod(time, len);
    if (time < 0) time += len;
  }
  for (const Track& t : tracks) {
    SceneObject* target = t.path.empty() ? &root : root.Find(t.path);
    if (!target) continue;
    const TypeInfo* type = TypeInfo::Find(t.component);
    Component* c = type ? target->GetComponent(*type) : nullptr;
    if (!c) continue;
    Value v(static_cast<double>(t.curve.Evaluate(time)));
    // A settable field comes before a property of the same name.
    if (const FieldInfo* f = c->Type().FindField(t.member); f && f->set) {
      f->set(*c, v);
    } else if (const PropertyInfo* p = c->Type().FindProperty(t.member); p && p->set) {
      p->set(*c, v);
    }
  }
}
