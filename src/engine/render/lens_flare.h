#pragma once
// A lens flare: glows and rings drawn on the screen along the line from a light to the centre.
//
// Each camera that sees the flare's object in front of it draws the elements additively over
// the picture. `brightness` scales them all (the car lights set it per flare); `visibility`
// is how much of the source the scene leaves uncovered, which the game's visibility check sets
// (1 when nothing checks). Elements sit at `position` along the line: 0 on the light, 1 at the
// centre of the screen, beyond it on the other side.
//
// When the game measures the flare on the GPU it hands over the measurement as a texture and
// the texel to read: with `visibilityMap`, the texel's red channel scales the flare; with
// `colorMap`, the texel's colour (the flare's colour already weighted by its visibility) takes
// the place of `color`. Nothing is read back to the CPU. A flare that is `drawnOffscreen` is
// skipped by the cameras; its owner draws it with `DrawNow`.

#include <glm/vec4.hpp>

#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"
#include "engine/render/texture.h"

struct FlareElement {
  float position = 0.0f;
  float size = 0.2f;  // fraction of the screen height
  glm::vec4 color{1.0f};
  bool ring = false;  // a ring instead of a soft glow
};

class LensFlare : public RenderComponent {
  REFLECTED;

 public:
  float brightness = 1.0f;
  float visibility = 1.0f;
  glm::vec4 color{1.0f};
  // The elements; a single glow with a few rings unless set.
  std::vector<FlareElement> elements = DefaultElements();

  // Asks a GPU measurement to weight `color` itself (the colour map) rather than give only the
  // visibility.
  bool useColorMap = false;
  // The GPU measurement, if any (see above); the maps are read in the vertex stage.
  Ptr<Texture> visibilityMap;
  glm::vec2 visibilityTexcoord{0.0f};
  Ptr<Texture> colorMap;
  glm::vec2 colorTexcoord{0.0f};
  bool drawnOffscreen = false;

  static std::vector<FlareElement> DefaultElements();
  // The enabled flares, in no particular order.
  static const std::vector<LensFlare*>& Enabled();

  void OnEnable() override;
  void OnDisable() override;
  void CollectDraws(Camera& camera, std::vector<DrawItem>& out) override;
  // Draws the flare as `camera` sees it into the active render target at once (added light; the
  // target's alpha stays). False when it has nothing to draw.
  bool DrawNow(Camera& camera);

 private:
  // Fills the mesh for `camera`; false when the flare is off screen or dark.
  bool Build(Camera& camera);
  void UpdateValues();

  int slot_ = -1;
  Ptr<Mesh> mesh_;
  Ptr<Material> material_;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec4> colors_;
  std::vector<glm::vec2> uvs_;
  std::vector<std::uint32_t> indices_;
  std::vector<std::uint32_t> ringIndices_;
  PropertyBlock glowValues_;
  PropertyBlock ringValues_;
};
