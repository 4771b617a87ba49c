// Where a point of the world stands on a canvas, as a camera sees it, and the other way: which
// ray of the world a point of the screen stands for.
//
// A camera's pixels are those of the picture it draws into, which the post-processing chain
// makes smaller than the screen and then stretches over it; so the point is taken as a fraction
// of the camera's view, placed by the view's rectangle on the screen the canvas covers.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class Camera;
class UiCanvas;

struct CanvasPoint {
  glm::vec2 units{0, 0};  // layout units from the canvas's top left
  bool inFront = false;   // false for a point behind the camera, whose place means nothing
};

CanvasPoint WorldToCanvas(const Camera& camera, const UiCanvas& canvas, const glm::vec3& world);

// The ray from the camera through a point of the screen the player sees (a pointer's, in the
// screen's pixels from the bottom left): origin and unit direction.
void ShownPointToRay(const Camera& camera, const glm::vec2& shown, glm::vec3* origin,
                     glm::vec3* direction);
