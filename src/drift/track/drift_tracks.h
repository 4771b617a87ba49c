#pragma once

// The drift tracks this client has: which circuit and light each of the race tracks names, and
// the drift scene record of a circuit (its roads, barriers, out-of-bounds volumes, start,
// respawn and bonus points) made from the same plan as the scene's colliders.
//
//   if (auto layout = DriftTracks::LayoutOf(track)) scene = DriftTracks::CreateScene(*layout);

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/tracks/drift_track_plan.h"
#include "engine/runtime/object.h"
#include "wire/RaceTrack.h"

namespace wire {
class BoxQ;
class DriftScene;
}  // namespace wire

namespace DriftTracks {

// The tracks of drift races, in their order.
const std::vector<wire::RaceTrack>& DRIFT_RACE_TRACKS();
bool IsDriftTrack(wire::RaceTrack track);
// None for a track that is no drift track.
std::optional<DriftLayout> LayoutOf(wire::RaceTrack track);
bool IsNight(wire::RaceTrack track);
// "RaceDockDay" for DockDay.
std::string SceneName(wire::RaceTrack track);
// The record of a box of the plan, as the checksum reads it back from the scene.
Ptr<wire::BoxQ> ToBoxQ(const DriftBox& box);
// The direction of driving, a unit vector in the ground plane (x, z), along the centre line at
// its point nearest `at`.
glm::vec2 HeadingAt(const DriftTrackPlan& plan, const glm::vec3& at);
// The scene record of a circuit; every call makes a new one.
Ptr<wire::DriftScene> CreateScene(DriftLayout layout);

}  // namespace DriftTracks
