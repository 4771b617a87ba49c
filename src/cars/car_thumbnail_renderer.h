#pragma once

// Renders and keeps the thumbnail of a dealer car: a tuning-atelier car under its additional
// asset name, a custom build under its id. A plain stock car is never rendered, its picture is
// built in. The calling screen runs the routine:
//
//   StartRoutine(CarThumbnailRenderer::Render(car, build, camera, onDone));
//
// Main thread only.

#include <string>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/routine.h"
#include "player/catalogue/cars.h"
#include "wire/wire_fwd.h"

class Camera;

class CarThumbnailRenderer {
 public:
  // Waits for the end of this frame and of the next, renders, then fires `onDone`.
  static Routine Render(Ptr<Cars::Car> car, Ptr<wire::CarCustomBuild> build, Ptr<Camera> camera,
                        Callback<> onDone);
  // Renders unless the car has no file name or its thumbnail exists already.
  static void RenderThumbnail(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build,
                              Camera* camera);
  // The tuning-atelier car's additional asset name, else the custom build's id, else empty.
  static std::string GetFileName(const Cars::Car& car, const Ptr<wire::CarCustomBuild>& build);
  static void RenderThumbnail(const Cars::Car& car, const Ptr<wire::CarDetails>& details,
                              Camera& camera, const std::string& fileName);
};
