// A picture laid over any mesh: the mesh is stretched to the element's rectangle and its
// texture coordinates are mapped into a sub-rectangle of the picture. Without a picture it
// draws the mesh flat in the graphic's colour.
//
//   auto* image = o->AddComponent<MeshImage>().get();
//   image->SetMesh(fan);                      // positions and UVs 0..1, triangles
//   image->SetSprite("Main/Flag");            // any picture name of the canvas
//   image->SetSpriteRect({0, 0, 0.5f, 1});    // its left half
//
// Positions are shares of the rectangle from its top left (x right, y down), z ignored; UVs
// run over the picture from its top left. The source mesh must be readable on the CPU; only
// its first sub-mesh is drawn. Main thread only.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/texture.h"
#include "engine/ui/ui_graphic.h"

class Mesh;

REFLECT_ENUM(WrapMode, Repeat, Clamp, Mirror);

class MeshImage : public UiGraphic {
  REFLECTED;

 public:
  std::string sprite;                // picture name; empty draws flat
  glm::vec4 spriteRect{0, 0, 1, 1};  // x, y, width, height in the picture's 0..1 space
  WrapMode wrapMode = WrapMode::Clamp;

  void SetMesh(Ptr<Mesh> mesh);
  void SetSprite(std::string name);
  const std::string& Sprite() const { return sprite; }
  void SetSpriteRect(glm::vec4 r);
  glm::vec4 SpriteRect() const { return spriteRect; }
  void SetWrapMode(WrapMode mode);

  void Fill(ui::UiMeshBuilder& builder, const UiRect& rect) override;

  // The texel coordinates the last build gave each source vertex (for tests).
  const std::vector<glm::vec2>& MappedUVs() const { return mapped_; }
  // How many times the coordinates were mapped again (they are kept while nothing changed).
  int UVMappings() const { return mappings_; }

 private:
  void MapUVs(glm::vec2 min, glm::vec2 max);

  Ptr<Mesh> mesh_;
  std::vector<glm::vec2> mapped_;
  std::vector<glm::vec2> points_, uvs_;
  std::vector<uint32_t> colors_;
  // What the mapped coordinates were made from.
  const Mesh* mapped_mesh_ = nullptr;
  std::string mapped_sprite_;
  glm::vec4 mapped_rect_{-1};
  WrapMode mapped_wrap_ = WrapMode::Clamp;
  glm::vec2 mapped_min_{-1}, mapped_max_{-1};
  int mappings_ = 0;
};
