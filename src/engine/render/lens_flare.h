#pragma once
// A lens flare: glows and rings drawn on the screen along the line from a light to the centre.
//
// Each camera that sees the flare's object in front of it draws the elements additively over
// the picture. `brightness` scales them all (the car lights set it per flare); `visibility`
// is how much of the source the scene leaves uncovered, which the game's visibility check sets
// (1 when nothing checks). Elements sit at `position` along the line: 0 on the light, 1 at the
// centre of the screen, beyond it on the other side.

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

  static std::vector<FlareElement> DefaultElements();

  void CollectDraws(Camera& camera, std::vector<DrawItem>& out) override;

 private:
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
