#include "engine/ui/ui_world_point.h"

#include "engine/render/camera.h"
#include "engine/ui/ui_canvas.h"

CanvasPoint WorldToCanvas(const Camera& camera, const UiCanvas& canvas, const glm::vec3& world) {
  const glm::vec3 v = camera.WorldToViewportPoint(world);
  const glm::vec4 view = camera.viewportRect;
  const glm::vec2 screen(canvas.ScreenPixels());
  const float scale = canvas.Scale() > 0 ? canvas.Scale() : 1.0f;
  // The view counts from the bottom left, the canvas from the top left.
  const glm::vec2 pixel{(view.x + v.x * view.z) * screen.x,
                        (1 - (view.y + v.y * view.w)) * screen.y};
  return {pixel / scale, v.z > 0};
}
