// The checks of a loaded drift track: its boundaries, road, hard and soft obstacles are found by
// their tags and held to what the drift race expects of each kind (trigger or not, material,
// layer, rigid body, size, no shear), and nothing else collides but the crowds' triggers. Each
// defect is recorded through TrackAssert, so one pass reports them all.
//
//   std::vector<std::string> defects = DriftTrackChecks::CheckActiveScene();
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

class BoxCollider;
class Collider;
class Scene;

namespace DriftTrackChecks {

// The scene's colliders: those under "EditorOnly" objects apart, those under the tutorial's
// decoration left out, the rest in scene order.
void GetColliders(const Scene& scene, bool includeInactive, std::vector<Collider*>& editorOnly,
                  std::vector<Collider*>& other);
// Each takes its kind out of `colliders` and returns it.
std::vector<BoxCollider*> ExcludeBoundaries(std::vector<Collider*>& colliders);
std::vector<BoxCollider*> ExcludeRoads(std::vector<Collider*>& colliders);
std::vector<BoxCollider*> ExcludeHardObstacles(std::vector<Collider*>& colliders);
std::vector<Collider*> ExcludeSoftObstacles(std::vector<Collider*>& colliders);

void ValidateBoundaries(const std::vector<BoxCollider*>& boundaries);
void ValidateRoads(const std::vector<BoxCollider*>& roads);
void ValidateHardObstacles(const std::vector<BoxCollider*>& obstacles);
void ValidateSoftObstacles(const std::vector<Collider*>& obstacles);
// What is left must be the crowds' triggers.
void ValidateUndefinedColliders(const std::vector<Collider*>& colliders);

// The whole check of the active scene in its order; the defects found, newest first.
std::vector<std::string> CheckActiveScene();

}  // namespace DriftTrackChecks
