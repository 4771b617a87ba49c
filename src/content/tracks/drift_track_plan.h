#pragma once
// The plan of a drift circuit: a closed centre line through a layout's few control points,
// smoothed and sampled every few metres, and everything placed along it: the road in boxes,
// the concrete barriers on both sides, the out-of-bounds volumes round the grounds, the start
// and respawn points and the bonus points. The scene's colliders and the drift scene record
// that the server checks are both made from one plan, so they always agree.
//
//   DriftTrackPlan plan = PlanDriftTrack(DriftLayout::Dock);
//   for (const DriftBox& b : plan.obstacles) ...   // metres, yaw in degrees round y
//
// The same layout always gives the same plan.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/runtime/reflection.h"

// The four drift circuits, each driven by day and by night.
enum class DriftLayout { Dock, Track01, Track02, NorthLap };
REFLECT_ENUM(DriftLayout, Dock, Track01, Track02, NorthLap);

// An upright box: centre in metres, turned `yaw` degrees round y, full edge lengths.
struct DriftBox {
  glm::vec3 center{0};
  float yaw = 0;
  glm::vec3 size{1};
};

// Where a car stands: on the road's surface, facing along the track (yaw in degrees).
struct DriftPlacement {
  glm::vec3 position{0};
  float yaw = 0;
};

struct DriftTrackPlan {
  DriftLayout layout = DriftLayout::Dock;
  float roadWidth = 12;           // m
  float runOff = 3;               // m of tarmac between the road's edge and a barrier
  std::vector<glm::vec3> centre;  // the closed centre line, y = 0, in driving order
  std::vector<float> curvature;   // per centre point, 1/m, positive turning right
  std::vector<DriftBox> roads, obstacles, boundaries;
  std::vector<DriftPlacement> starts, respawns;
  std::vector<glm::vec3> bonusPoints;  // trigger centres
  glm::vec3 min{0}, max{0};            // the grounds inside the out-of-bounds volumes
  float length = 0;                    // m of centre line
};

DriftTrackPlan PlanDriftTrack(DriftLayout layout);

// The angle of (y, x) in radians and the arc sine, correctly rounded to float in practice:
// worked in double precision and rounded once, so that every machine gives the same bits,
// where the C library's float functions may differ in the last one. A track's checksum rounds
// its angles to thousandths of a degree, and one bit there can change the figure.
float StableAtan2(float y, float x);
float StableAsin(float x);
