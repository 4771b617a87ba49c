/*
 * Reduces a drift track to one 32-bit figure and converts box colliders to fixed-point boxes. The
 * checksum walks the active objects of a scene for tagged box colliders, hashes each world box,
 * adds the hashes of the record's bonus and respawn points, then sorts and chains them all. The
 * steps use wrapping integer arithmetic and rounded values, and a change to the multiplier, the
 * field order or the rounding changes the result for every track that has values to hash.
 */
#include "drift/track/drift_track_utils.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "content/tracks/drift_track_plan.h"
#include "core/log.h"
#include "engine/physics/collider.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "wire/BoxQ.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftScene.h"
#include "wire/Tuple4Q.h"
#include "wire/fint.h"
#include "wire/thrift_extensions.h"

namespace DriftTrackUtils {

namespace {

// Multiplies as unsigned, where overflow wraps by definition; in signed arithmetic it would be
// undefined behaviour.
int32_t Mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Combines the upper and lower halves with an exclusive or, so both count: 5 stays 5, while -5
// becomes 4 because its upper half is all ones.
int32_t Fold(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v) ^
                              static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
}

// An absent component counts as 0 but keeps its place in the chain, so the others are still
// multiplied the same number of times.
int32_t Hash(const wire::Tuple4Q* t) {
  if (!t) return 0;
  const int32_t hx = t->HasX() ? Fold(t->X()) : 0, hy = t->HasY() ? Fold(t->Y()) : 0,
                hz = t->HasZ() ? Fold(t->Z()) : 0, hw = t->HasW() ? Fold(t->W()) : 0;
  return Mul(Mul(Mul(hx, 397) ^ hy, 397) ^ hz, 397) ^ hw;
}

int32_t Hash(const wire::BoxQ* b) {
  if (!b) return 0;
  const int32_t a = b->HasCenter() ? Mul(Hash(b->Center().get()), 397) : 0;
  const int32_t e = b->HasEulerAngles() ? Hash(b->EulerAngles().get()) : 0;
  const int32_t s = b->HasSize() ? Hash(b->Size().get()) : 0;
  return Mul(a ^ e, 397) ^ s;
}

// The position and angles were made fixed-point when the record was filled, so they are hashed as
// stored, without going through floats again.
int32_t Hash(const wire::DriftRaceCarPoint& p) {
  const int32_t a = p.HasId() ? Mul(static_cast<int32_t>(p.Id()), 397) : 0;
  const int32_t pos = p.HasPosition() ? Hash(p.Position().get()) : 0;
  const int32_t e = p.HasEulerAngles() ? Hash(p.EulerAngles().get()) : 0;
  return Mul(a ^ pos, 397) ^ e;
}

float Degrees360(float radians) {
  float d = radians * 57.295779513f;
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360 in a float; this brings it back to 0
  // and keeps the range half open.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

// An inactive object hides its whole subtree, while one with another tag is only passed over and
// its children are still searched. Disabled colliders are left out.
void Collect(SceneObject* o, std::string_view tag, std::vector<int32_t>& values) {
  if (!o || !o->ActiveInHierarchy()) return;
  if (o->Tag() == tag) {
    for (BoxCollider* c : o->GetComponents<BoxCollider>()) {
      if (c && c->Enabled()) values.push_back(CalculateHash(*c));
    }
  }
  for (const Ptr<SceneObject>& child : o->Children()) Collect(child.get(), tag, values);
}

}  // namespace

std::string_view TagOf(const Collider* collider) {
  if (!collider) return {};
  SceneObject* o = collider->GameObject();
  return o ? std::string_view(o->Tag()) : std::string_view();
}

glm::vec3 EulerAngles(const glm::quat& q) {
  // Rounding can push the sine slightly past 1 for a pitch near 90 degrees, which is outside the
  // domain of an arcsine, hence the clamp.
  const float sx = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  // The arcs are the stable ones: the checksum rounds these angles.
  const float x = StableAsin(sx);
  const float y =
      StableAtan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
  const float z =
      StableAtan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  return {Degrees360(x), Degrees360(y), Degrees360(z)};
}

Box GetBox(const BoxCollider& collider) {
  SceneObject* o = collider.GameObject();
  Box box;
  // A collider without an object gives the default box: centre 0, angles 0 and size 1.
  if (!o) return box;
  box.center = o->TransformPoint(collider.center);
  box.eulerAngles = EulerAngles(o->Rotation());
  // The world scale, through the parents.
  glm::vec3 scale = o->LocalScale();
  // Scales multiply per axis: a size of (2, 1, 4) under a local scale of 3 and a parent scale of 2
  // becomes (12, 6, 24).
  for (SceneObject* p = o->Parent(); p; p = p->Parent()) scale *= p->LocalScale();
  box.size = collider.size * scale;
  return box;
}

Ptr<wire::BoxQ> ToBoxQ(const Box& box) {
  auto b = New<wire::BoxQ>();
  b->SetCenter(FintExtensions::ToTuple4Q(box.center));
  b->SetEulerAngles(FintExtensions::ToTuple4Q(box.eulerAngles));
  b->SetSize(FintExtensions::ToTuple4Q(box.size));
  return b;
}

Ptr<wire::BoxQ> ToBoxQ(const BoxCollider& collider) {
  return ToBoxQ(GetBox(collider));
}

Ptr<List<Ptr<wire::BoxQ>>> ToBoxQList(const std::vector<const BoxCollider*>& colliders) {
  auto list = New<List<Ptr<wire::BoxQ>>>();
  for (const BoxCollider* c : colliders)
    if (c) list->Add(ToBoxQ(*c));
  return list;
}

// `value` is the hash so far, so calls can be chained; each coordinate is rounded to fixed point
// before it is mixed in.
int32_t CalculateHash(int32_t value, float x, float y, float z) {
  using ThriftExtensions::ToFixedFloat;
  return Mul(Mul(Mul(value, 397) ^ ToFixedFloat(x), 397) ^ ToFixedFloat(y), 397) ^ ToFixedFloat(z);
}

// The order of the arguments matters: (1, 2) gives 397 ^ 2 = 399, while (2, 1) gives 794 ^ 1 =
// 795.
int32_t CalculateHash(int32_t value1, int32_t value2) {
  return Mul(value1, 397) ^ value2;
}

int32_t CalculateHash(const BoxCollider& collider) {
  const Box b = GetBox(collider);
  int32_t h = CalculateHash(0, b.center.x, b.center.y, b.center.z);
  h = CalculateHash(h, b.eulerAngles.x, b.eulerAngles.y, b.eulerAngles.z);
  return CalculateHash(h, b.size.x, b.size.y, b.size.z);
}

int32_t CalculateVerifiableChecksum(const wire::DriftScene& scene) {
  Runtime* runtime = Runtime::Current();
  // Without a runtime the scene is null, and only the record's points are counted.
  return CalculateVerifiableChecksum(scene, runtime ? runtime->ActiveScene() : nullptr);
}

int32_t CalculateVerifiableChecksum(const wire::DriftScene& record, const Scene* scene) {
  std::vector<int32_t> values;
  if (scene) {
    // Roads, boundaries and obstacles are read from the scene's colliders, not from the record's
    // own lists. Soft obstacles are not among the tags, so they do not affect the figure.
    for (std::string_view tag : {kBoundariesTag, kRoadTag, kHardObstaclesTag}) {
      for (const Ptr<SceneObject>& root : scene->Roots()) Collect(root.get(), tag, values);
    }
  }
  if (record.BonusPoints()) {
    for (const Ptr<wire::DriftRaceBonusPoint>& p : *record.BonusPoints()) {
      if (p)
        values.push_back(CalculateHash(static_cast<int32_t>(p->Id()), Hash(p->Bounds().get())));
    }
  }
  if (record.CarRespawnPoints()) {
    for (const Ptr<wire::DriftRaceCarPoint>& p : *record.CarRespawnPoints()) {
      if (p) values.push_back(Hash(*p));
    }
  }
  // Sorted: the order in which objects and records are listed does not count.
  std::sort(values.begin(), values.end());
  // Sorted values 1 and 2 give 0 ^ 1 = 1, then 397 ^ 2 = 399. Equal values are each counted, and
  // an empty list returns 0 without reaching the assertion.
  int32_t checksum = 0;
  for (int32_t v : values) {
    checksum = Mul(checksum, 397) ^ v;
    // A zero would let a part of the track drop out of the figure unnoticed.
    Log::Assert(v != 0 && checksum != 0, "a verifiable track value or its checksum is 0");
  }
  return checksum;
}

}  // namespace DriftTrackUtils
