#pragma once
// A track scene's generated part: reads its description, builds the road, scenery, ground,
// water and sky under its own object, the finish gantry under the finish object and the start
// lights under theirs, lights the scene (sun, light probes, ambient light and fog) and keeps
// the sky round the camera that is drawing.

#include "engine/runtime/component.h"

#include <vector>

#include <glm/vec3.hpp>
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class Camera;
class FogController;
class Light;
class SceneObject;
class TimelineDirector;
class TrackDescription;

class GeneratedTrack : public Component {
  REFLECTED;

 public:
  Ptr<TrackDescription> description;
  Ref<Light> sun;                // set from the description when given
  Ref<FogController> fog;        // given the description's fog, and denser fog for rain
  Ref<SceneObject> finish;       // the gantry goes below it and moves with it
  Ref<SceneObject> startLights;  // the lights tree goes below it
  // Directors whose timelines the generator fills: the fly-over before the race (moving its
  // "IntroCamera"), and the finish and photo-finish camera moves.
  Ref<TimelineDirector> intro;
  Ref<TimelineDirector> finishAnimation;
  Ref<TimelineDirector> photoFinishAnimation;

  void Awake() override;
  void LateUpdate() override;

  // The moves of the finish camera (rising as the cars cross, from 54 m before the line) and
  // of the photo-finish camera (creeping along the line), in their parents' frames. Both keep
  // to the road's shoulder on the player's side (-z): beyond it stand the gantry's pillars and
  // whatever the track puts by the road, inside it run the cars.
  static std::vector<glm::vec3> FinishCameraPath(float roadWidth);
  static std::vector<glm::vec3> PhotoFinishCameraPath(float roadWidth);

  // The object holding the sky, once built.
  SceneObject* Sky() const { return sky_.get(); }

 private:
  void Build();
  void BuildTimelines();

  Ref<SceneObject> sky_;
  bool built_ = false;
};
