#pragma once

// The verifiable checksum of a drift track: the boxes of the loaded scene's boundaries, roads
// and hard obstacles, with the drift scene record's bonus points and respawn points, hashed in
// a fixed way and sorted, so that the server can tell that a run was driven on the track it
// knows. Also the conversion of box colliders to the fixed-point boxes of the scene records.
//
//   details->SetVerifiableTrackChecksum(DriftTrackUtils::CalculateVerifiableChecksum(*scene));
//
// All integer arithmetic wraps at 32 bits.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"

class BoxCollider;
class Collider;
class Scene;
namespace wire {
class BoxQ;
class DriftScene;
}  // namespace wire

namespace DriftTrackUtils {

// The physics tags of a drift scene, in the checksum's order.
inline constexpr const char* kBoundariesTag = "DriftBoundaries";
inline constexpr const char* kRoadTag = "DriftRoad";
inline constexpr const char* kHardObstaclesTag = "DriftHardObstacles";
inline constexpr const char* kSoftObstaclesTag = "DriftSoftObstacles";
inline constexpr const char* kBonusPointTag = "DriftBonusPoint";

// The tag of the collider's object; empty without a collider or object.
std::string_view TagOf(const Collider* collider);

struct Box {
  glm::vec3 center{0}, eulerAngles{0}, size{1};
};

// Euler angles in degrees, each in [0, 360), applied z, then x, then y.
glm::vec3 EulerAngles(const glm::quat& q);
// The collider's box in world terms.
Box GetBox(const BoxCollider& collider);
Ptr<wire::BoxQ> ToBoxQ(const Box& box);
Ptr<wire::BoxQ> ToBoxQ(const BoxCollider& collider);
// The colliders' boxes in the same order; a null collider is left out.
Ptr<List<Ptr<wire::BoxQ>>> ToBoxQList(const std::vector<const BoxCollider*>& colliders);

int32_t CalculateHash(int32_t value, float x, float y, float z);
int32_t CalculateHash(int32_t value1, int32_t value2);
int32_t CalculateHash(const BoxCollider& collider);
// Over the active scene; `scene` names the record's bonus and respawn points.
int32_t CalculateVerifiableChecksum(const wire::DriftScene& scene);
// The same over the given scene's objects.
int32_t CalculateVerifiableChecksum(const wire::DriftScene& record, const Scene* scene);

}  // namespace DriftTrackUtils
