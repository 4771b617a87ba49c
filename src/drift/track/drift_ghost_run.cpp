/*
 * Builds a rival's run by moving a point along the track's centre line. The layout's plan becomes
 * a closed polyline measured by arc length, and both public functions look up the point of it
 * nearest the given start, then ask for position and direction by distance. DriftGhostStart does
 * so once, while DriftGhostRun advances the distance tick by tick and derives speed, slip and
 * score from the curvature there. Nothing is random or kept between calls.
 */
#include "drift/track/drift_ghost_run.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/tracks/drift_track_plan.h"
#include "drift/track/drift_tracks.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftTickData.h"
#include "wire/Tuple4Q.h"
#include "wire/Vector3I.h"
#include "wire/Vector4I.h"
#include "wire/fint.h"
#include "wire/thrift_extensions.h"

namespace {

constexpr int kTicksPerSecond = 50;
constexpr float kCruise = 17.0f;         // m/s in the straights
constexpr float kBend = 12.0f;           // m/s in the tightest bends
constexpr float kLaunch = 4.5f;          // m/s² off the line
constexpr float kMaxSlip = 38.0f;        // degrees of tail out
// Slip reaches its 38 degree cap at a curvature of 38 / 900 = 0.042, a radius of about 24 m, and
// counts as a drift from 15 / 900 = 0.017, about 60 m.
constexpr float kSlipPerCurve = 900.0f;  // degrees per 1/m of curvature
constexpr float kScoringSlip = 15.0f;    // degrees: less is no drift

// The centre line as a polyline with the arc length at each point.
struct Line {
  std::vector<glm::vec3> points;
  std::vector<float> curvature, at;
  float length = 0;

  // Index of the last point at or before `s`. With at = {0, 10, 25}, s = 10 gives 1, and 25 or
  // more gives 2, the segment that closes the lap.
  size_t Segment(float s) const {
    const auto it = std::upper_bound(at.begin(), at.end(), s);
    return it == at.begin() ? 0 : static_cast<size_t>(it - at.begin() - 1);
  }
};

Line LineOf(const DriftTrackPlan& plan) {
  Line line;
  line.points = plan.centre;
  line.curvature = plan.curvature;
  // Missing curvatures count as 0, straight, so that both arrays can share an index.
  line.curvature.resize(line.points.size(), 0.0f);
  float s = 0;
  for (size_t i = 0; i < line.points.size(); ++i) {
    line.at.push_back(s);
    const glm::vec3& a = line.points[i];
    // The last point joins back to the first, so `length` includes the closing segment.
    const glm::vec3& b = line.points[(i + 1) % line.points.size()];
    s += glm::length(b - a);
  }
  line.length = s;
  return line;
}

// Compares squared distances in the ground plane, leaving height out; of equally near points the
// first wins.
size_t Nearest(const Line& line, const glm::vec3& from) {
  size_t nearest = 0;
  float best = 1e30f;
  for (size_t i = 0; i < line.points.size(); ++i) {
    const glm::vec3 d = line.points[i] - from;
    const float d2 = d.x * d.x + d.z * d.z;
    if (d2 < best) {
      best = d2;
      nearest = i;
    }
  }
  return nearest;
}

// The point and direction of the line at arc length `s`, wrapped round the lap.
std::pair<glm::vec3, glm::vec3> At(const Line& line, float s, float* curve = nullptr) {
  // Later laps fold back onto the line: on a 400 m lap, s = 950 is read at 150. The length must be
  // above 0, which both callers check first.
  const float along = std::fmod(s, line.length);
  const size_t i = line.Segment(along);
  const size_t j = (i + 1) % line.points.size();
  const glm::vec3& a = line.points[i];
  const glm::vec3& b = line.points[j];
  const float span = std::max(glm::length(b - a), 1e-3f);
  const float u = std::clamp((along - line.at[i]) / span, 0.0f, 1.0f);
  if (curve) *curve = line.curvature[i] + u * (line.curvature[j] - line.curvature[i]);
  return {a + u * (b - a), glm::normalize(b - a)};
}

}  // namespace

Ptr<wire::DriftRaceCarPoint> DriftGhostStart(wire::RaceTrack track,
                                             const Ptr<wire::DriftRaceCarPoint>& start,
                                             float ahead) {
  const std::optional<DriftLayout> layout = DriftTracks::LayoutOf(track);
  if (!layout) return nullptr;
  const Line line = LineOf(PlanDriftTrack(*layout));
  if (line.points.size() < 2 || line.length <= 0) return nullptr;
  const glm::vec3 from = start && start->Position() ? FintExtensions::ToVector3(*start->Position())
                                                    : line.points.front();
  auto [position, tangent] = At(line, line.at[Nearest(line, from)] + ahead);
  position.y = from.y;
  Ptr<wire::DriftRaceCarPoint> point = start ? wire::Clone(start) : New<wire::DriftRaceCarPoint>();
  point->SetPosition(FintExtensions::ToTuple4Q(position));
  // atan2 of x and z gives 0 degrees for a car facing +z and 90 for one facing +x.
  point->SetEulerAngles(
      FintExtensions::ToTuple4Q({0, glm::degrees(std::atan2(tangent.x, tangent.z)), 0}));
  return point;
}

std::vector<Ptr<wire::DriftTickData>> DriftGhostRun(wire::RaceTrack track,
                                                    const Ptr<wire::DriftRaceCarPoint>& start,
                                                    int seconds) {
  std::vector<Ptr<wire::DriftTickData>> run;
  const std::optional<DriftLayout> layout = DriftTracks::LayoutOf(track);
  if (!layout || seconds <= 0) return run;
  const Line line = LineOf(PlanDriftTrack(*layout));
  if (line.points.size() < 2 || line.length <= 0) return run;
  const glm::vec3 from = start && start->Position() ? FintExtensions::ToVector3(*start->Position())
                                                    : line.points.front();
  // The run begins where the centre line passes nearest the start point.
  const size_t nearest = Nearest(line, from);
  const float dt = 1.0f / kTicksPerSecond;
  float s = line.at[nearest];
  float speed = 0, total = 0, drift = 0;
  const int ticks = seconds * kTicksPerSecond;
  run.reserve(static_cast<size_t>(ticks));
  for (int tick = 0; tick < ticks; ++tick) {
    float curve = 0;
    auto [position, tangent] = At(line, s, &curve);
    position.y = from.y;
    // Slower in the bends, with the tail out towards the outside.
    const float target = kCruise - (kCruise - kBend) * std::min(1.0f, std::abs(curve) * 40.0f);
    // A curvature of 0.0125 gives a target of 14.5, and 0.025 or more gives 12. Speed climbs by at
    // most 4.5 / 50 = 0.09 a tick, so 17 takes 189 ticks from rest, but it falls to a lower target
    // at once.
    speed = std::min(target, speed + kLaunch * dt);
    const float slip =
        speed > kBend * 0.8f ? std::clamp(curve * kSlipPerCurve, -kMaxSlip, kMaxSlip) : 0.0f;
    // Only the body turns by the slip; the velocity recorded below stays along the tangent, and
    // the angle between the two is the drift.
    const float heading = std::atan2(tangent.x, tangent.z) + glm::radians(slip);
    const glm::quat rotation = glm::angleAxis(heading, glm::vec3(0, 1, 0));
    if (std::abs(slip) >= kScoringSlip) {
      // At a curvature of 0.02 the speed settles at 13 and the slip at 18 degrees, which adds 13 *
      // 18 * 0.02 * 0.05 = 0.234 a tick.
      drift += speed * std::abs(slip) * dt * 0.05f;
    } else if (drift > 0) {
      total += drift;  // the drift banked once the car straightens
      drift = 0;
    }
    auto record = New<wire::DriftTickData>();
    record->SetTick(static_cast<int16_t>(tick));
    record->SetAcceleration(ThriftExtensions::ToFixedFloat(speed < target ? 1.0f : 0.6f));
    record->SetSteering(ThriftExtensions::ToFixedFloat(std::clamp(slip / kMaxSlip, -1.0f, 1.0f)));
    record->SetBrake(0);
    record->SetHandBrake(0);
    record->SetCarPosition(ThriftExtensions::ToVector3I(position));
    record->SetCarRotation(ThriftExtensions::ToVector4I(rotation));
    record->SetCarVelocity(ThriftExtensions::ToVector3I(tangent * speed));
    // The score is the drift still running and the total is what was banked before it, so a slide
    // that lasts to the final tick stays out of the total. Fractions are cut in the record only;
    // the running floats keep them.
    record->SetScore(static_cast<int32_t>(drift));
    record->SetTotalScore(static_cast<int32_t>(total));
    record->SetAutoSteering(false);
    record->SetTractionControl(0);
    run.push_back(record);
    // Advanced after the record is made, so tick 0 lies on the nearest point itself.
    s += speed * dt;
  }
  return run;
}
