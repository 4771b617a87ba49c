#pragma once
// Turns a track description into meshes: the road with its markings, the ground, the near
// scenery in chunks along the straight (so that the cameras cull what is behind them), the
// finish gantry and the start lights (placed by the scene, since the race moves the finish),
// and a sky that carries the far horizon and follows the camera.
//
// The same description and seed always give the same track.

#include <glm/vec3.hpp>

#include <vector>

#include "engine/runtime/object.h"

class Mesh;
class TrackDescription;

struct GeneratedTrackMeshes {
  // Sub-mesh 0 of every mesh is lit, sub-mesh 1 (where there is one) glows on its own.
  struct Chunk {
    float fromX = 0;
    float toX = 0;
    Ptr<Mesh> mesh;
  };
  std::vector<Chunk> scenery;
  Ptr<Mesh> ground;
  Ptr<Mesh> water;                // the canal of a city street, null elsewhere
  Ptr<Mesh> sky;                  // centred on the camera
  Ptr<Mesh> finishGantry;         // round the finish line at the origin
  Ptr<Mesh> startLights;          // round the start line at the origin
  std::vector<glm::vec3> lamps;   // heads of the street lights
  std::vector<glm::vec3> probes;  // where light probes go
  float roadFromX = 0;
  float roadToX = 0;
};

GeneratedTrackMeshes GenerateTrack(const TrackDescription& description, bool keepReadable = false);

// The metres along the straight at which the distance boards stand: 60 ft, 330 ft, an eighth
// of a mile, 1000 ft, a quarter, a half and a whole mile.
const std::vector<float>& DistanceMarks();
