#include "engine/ui/ui_world_point.h"

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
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

namespace {

// A point of the screen as a point of the camera's target, in that target's pixels.
glm::vec2 ShownToCameraPixel(const Camera& camera, const glm::vec2& shown) {
  const int width = RenderTexture::ScreenWidth(), height = RenderTexture::ScreenHeight();
  if (!camera.targetTexture || width <= 0 || height <= 0) return shown;
  return {shown.x * static_cast<float>(camera.PixelWidth()) / static_cast<float>(width),
          shown.y * static_cast<float>(camera.PixelHeight()) / static_cast<float>(height)};
}

}  // namespace

void ShownPointToRay(const Camera& camera, const glm::vec2& shown, glm::vec3* origin,
                     glm::vec3* direction) {
  camera.ScreenPointToRay(ShownToCameraPixel(camera, shown), origin, direction);
}
