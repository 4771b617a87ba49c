/*
 * Maps race tracks to circuits and turns a circuit's plan into its scene record. One table answers
 * every question about which tracks are drift tracks, so the lookups cannot disagree with each
 * other. The record's boxes and car points pass their yaw through the same quaternion-to-Euler
 * conversion that reads colliders back, which keeps their angles in the same form.
 */
#include "drift/track/drift_tracks.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "drift/track/drift_track_utils.h"
#include "wire/BoxQ.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRacePointId.h"
#include "wire/DriftScene.h"
#include "wire/Tuple4Q.h"
#include "wire/fint.h"
#include "wire/schema.h"

namespace DriftTracks {

namespace {

struct TrackInfo {
  wire::RaceTrack track;
  DriftLayout layout;
  bool night;
};

// The only list of drift tracks: a track without a row here has no layout and is not a drift
// track. Day and night rows share a layout and so the same plan, and the row order is the order
// DRIFT_RACE_TRACKS returns.
const TrackInfo kTracks[] = {
    {wire::RaceTrack::DockDay, DriftLayout::Dock, false},
    {wire::RaceTrack::DockNight, DriftLayout::Dock, true},
    {wire::RaceTrack::DriftTrack01Day, DriftLayout::Track01, false},
    {wire::RaceTrack::DriftTrack02Day, DriftLayout::Track02, false},
    {wire::RaceTrack::DriftTrack01Night, DriftLayout::Track01, true},
    {wire::RaceTrack::DriftTrack02Night, DriftLayout::Track02, true},
    {wire::RaceTrack::DriftNorthLapDay, DriftLayout::NorthLap, false},
    {wire::RaceTrack::DriftNorthLapNight, DriftLayout::NorthLap, true},
};

// Null for a track that is not in the table; otherwise a pointer into the static table, valid for
// the whole run.
const TrackInfo* Find(wire::RaceTrack track) {
  for (const TrackInfo& t : kTracks) {
    if (t.track == track) return &t;
  }
  return nullptr;
}

glm::quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

Ptr<wire::DriftRaceCarPoint> CarPoint(int id, const DriftPlacement& p) {
  auto point = New<wire::DriftRaceCarPoint>();
  point->SetId(static_cast<wire::DriftRacePointId>(id));
  point->SetPosition(FintExtensions::ToTuple4Q(p.position));
  // The detour through a quaternion normalises the angle: a yaw of -90 is stored as about 270.
  // Respawn angles enter the checksum, so writing the plan's yaw directly could change it.
  point->SetEulerAngles(FintExtensions::ToTuple4Q(DriftTrackUtils::EulerAngles(Yaw(p.yaw))));
  return point;
}

}  // namespace

const std::vector<wire::RaceTrack>& DRIFT_RACE_TRACKS() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<wire::RaceTrack> tracks = [] {
    std::vector<wire::RaceTrack> v;
    for (const TrackInfo& t : kTracks) v.push_back(t.track);
    return v;
  }();
  return tracks;
}

bool IsDriftTrack(wire::RaceTrack track) {
  return Find(track) != nullptr;
}

std::optional<DriftLayout> LayoutOf(wire::RaceTrack track) {
  const TrackInfo* t = Find(track);
  return t ? std::optional<DriftLayout>(t->layout) : std::nullopt;
}

// False for a track outside the table as well, so it does not tell a day track from one that is no
// drift track.
bool IsNight(wire::RaceTrack track) {
  const TrackInfo* t = Find(track);
  return t && t->night;
}

// Uses the name in the wire schema and not the table, so renaming a track there also changes the
// scene looked for.
std::string SceneName(wire::RaceTrack track) {
  const std::string_view name = wire::Describe(track).NameOf(static_cast<int32_t>(track));
  return "Race" + std::string(name);
}

Ptr<wire::BoxQ> ToBoxQ(const DriftBox& box) {
  return DriftTrackUtils::ToBoxQ(
      DriftTrackUtils::Box{box.center, DriftTrackUtils::EulerAngles(Yaw(box.yaw)), box.size});
}

glm::vec2 HeadingAt(const DriftTrackPlan& plan, const glm::vec3& at) {
  const size_t n = plan.centre.size();
  // With fewer than two points there is no segment to follow, and +z stands in as the heading.
  if (n < 2) return {0, 1};
  auto flat = [&](const glm::vec3& p) { return glm::vec2(p.x - at.x, p.z - at.z); };
  size_t nearest = 0;
  for (size_t i = 1; i < n; ++i) {
    const glm::vec2 d = flat(plan.centre[i]), b = flat(plan.centre[nearest]);
    // The strict comparison keeps the earlier of two equally near points.
    if (glm::dot(d, d) < glm::dot(b, b)) nearest = i;
  }
  // Takes the segment that leaves the nearest point, and from the last point the one back to the
  // first. A step of (3, 5, 4) loses its height and gives (3, 4) / 5 = (0.6, 0.8).
  const glm::vec3 along = plan.centre[(nearest + 1) % n] - plan.centre[nearest];
  const glm::vec2 heading(along.x, along.z);
  const float length = glm::length(heading);
  // Two points one above the other have no direction on the ground; the fallback avoids dividing
  // by 0.
  return length > 0 ? heading / length : glm::vec2(0, 1);
}

Ptr<wire::DriftScene> CreateScene(DriftLayout layout) {
  const DriftTrackPlan plan = PlanDriftTrack(layout);
  auto scene = New<wire::DriftScene>();
  auto boxes = [](const std::vector<DriftBox>& from) {
    auto list = New<List<Ptr<wire::BoxQ>>>();
    for (const DriftBox& b : from) list->Add(ToBoxQ(b));
    return list;
  };
  scene->SetObstacles(boxes(plan.obstacles));
  scene->SetRoads(boxes(plan.roads));
  scene->SetBoundaries(boxes(plan.boundaries));
  auto bonus = New<List<Ptr<wire::DriftRaceBonusPoint>>>();
  for (size_t i = 0; i < plan.bonusPoints.size(); ++i) {
    auto point = New<wire::DriftRaceBonusPoint>();
    // Ids count from 1 in plan order, separately for bonus, start and respawn points, so an id is
    // unique only within its list. Bonus and respawn ids are hashed into the checksum: reordering
    // those points in the plan changes it.
    point->SetId(static_cast<wire::DriftRacePointId>(i + 1));
    // Bonus points have no size or yaw of their own here; each gets an unrotated box of 6 by 3 by
    // 2 around its point.
    point->SetBounds(ToBoxQ(DriftBox{plan.bonusPoints[i], 0, {6, 3, 2}}));
    bonus->Add(point);
  }
  scene->SetBonusPoints(bonus);
  auto starts = New<List<Ptr<wire::DriftRaceCarPoint>>>();
  for (size_t i = 0; i < plan.starts.size(); ++i)
    starts->Add(CarPoint(static_cast<int>(i) + 1, plan.starts[i]));
  scene->SetCarStartPoints(starts);
  auto respawns = New<List<Ptr<wire::DriftRaceCarPoint>>>();
  for (size_t i = 0; i < plan.respawns.size(); ++i)
    respawns->Add(CarPoint(static_cast<int>(i) + 1, plan.respawns[i]));
  scene->SetCarRespawnPoints(respawns);
  return scene;
}

}  // namespace DriftTracks
