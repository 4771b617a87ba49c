#pragma once
// A track in a few lines: what the generator turns into road, scenery, sky and light.
//
//   # assets/tracks/dragstrip_day.yaml
//   type: TrackDescription
//   style: DragStrip
//   night: false
//   seed: 7
//
// Everything else has a sensible default for the style; colours are linear RGBA.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

// The three settings the drag tracks are made from: a canal-side city street, a drag strip
// with stands and a timing tower, a salt flat under mountains.
enum class TrackStyle { CanalCity, DragStrip, SaltFlat };
REFLECT_ENUM(TrackStyle, CanalCity, DragStrip, SaltFlat);

class TrackDescription : public Object {
  REFLECTED;

 public:
  TrackStyle style = TrackStyle::DragStrip;
  bool night = false;
  int seed = 1;

  // The straight runs along +x from the start line at x = 0.
  float length = 1609.344f;  // a mile, metres
  float runOff = 600.0f;     // straight road beyond the mile
  float runUp = 150.0f;      // road behind the start line
  float laneOffset = 2.2f;   // each lane's centre from the middle of the road
  float roadWidth = 14.0f;

  // Sky from the zenith down to the horizon; the ground beside the road.
  glm::vec4 skyTop{0.22f, 0.42f, 0.78f, 1};
  glm::vec4 skyHorizon{0.78f, 0.86f, 0.94f, 1};
  glm::vec4 groundColor{0.36f, 0.45f, 0.22f, 1};
  glm::vec4 roadColor{0.16f, 0.16f, 0.17f, 1};

  // The sun (or the moon): its colour times intensity and its direction of travel, as
  // pitch and yaw in degrees.
  glm::vec4 sunColor{1.0f, 0.95f, 0.86f, 1};
  float sunIntensity = 1.0f;
  glm::vec3 sunAngles{38, -60, 0};
  glm::vec4 ambientSky{0.42f, 0.50f, 0.62f, 1};
  glm::vec4 ambientGround{0.22f, 0.21f, 0.18f, 1};

  glm::vec4 fogColor{0.75f, 0.82f, 0.90f, 1};
  float fogStart = 300.0f;
  float fogEnd = 2600.0f;

  // Street lights along the road: spacing in metres (0: none) and lamp colour.
  float lampSpacing = 40.0f;
  glm::vec4 lampColor{1.0f, 0.82f, 0.55f, 1};
};
