// A picture over a mesh of any shape: the mesh fills the element's rectangle, its coordinates
// land in the chosen part of the picture (clamped or not), and only what changed is redone.
#include "ui/canvas/mesh_image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "ui_test_fixture.h"

namespace {

constexpr uint32_t kBackground = 0x0F1233FF;

// A diamond of four triangles round the centre, its corners at the middles of the box's edges.
Ptr<Mesh> Diamond(float uvScale = 1) {
  auto mesh = New<Mesh>();
  const glm::vec3 p[] = {{0.5f, 0.5f, 0}, {0.5f, 0, 0}, {1, 0.5f, 0}, {0.5f, 1, 0}, {0, 0.5f, 0}};
  std::vector<glm::vec2> uv;
  for (const glm::vec3& v : p) uv.push_back(glm::vec2(v.x, v.y) * uvScale);
  const std::uint32_t idx[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
  mesh->SetVertices(p);
  mesh->SetUVs(0, uv);
  mesh->SetTriangles(std::span<const std::uint32_t>(idx));
  return mesh;
}

bool Near(uint32_t a, uint32_t b, int tolerance = 24) {
  for (int shift = 8; shift < 32; shift += 8) {
    int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

class MeshImageTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    resources_->Pictures().SetFileReader([](std::string_view name) {
      return Resources::LoadBytes(std::string("ui/") + std::string(name) + ".svg");
    });
    auto o = SceneObject::Create("Mesh", Ui().Canvas()->GameObject());
    auto* rect = o->AddComponent<UiRect>().get();
    rect->SetAnchor(Anchor::center);
    rect->SetSize({400, 400});
    image_ = o->AddComponent<MeshImage>().get();
    object_ = o;
  }
  // The pixel at a share of the element's box.
  uint32_t At(const ui::Image& img, float x, float y) {
    ui::Rect r = object_->GetComponent<UiRect>()->WorldRect();
    float s = Ui().Canvas()->Scale();
    return img.At(static_cast<int>((r.x0 + x * r.Width()) * s),
                  static_cast<int>((r.y0 + y * r.Height()) * s));
  }

  Ptr<SceneObject> object_;
  MeshImage* image_ = nullptr;
};

TEST_F(MeshImageTest, APictureCoversTheMeshAndNothingBesideIt) {
  image_->SetMesh(Diamond());
  image_->SetSprite("sprites/Main/gamepad-A");
  ui::Image img = Render();
  ui::SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_mesh_image.png");
  // The middle of the disc is the button's green; the box's corners lie outside the diamond.
  EXPECT_TRUE(Near(At(img, 0.5f, 0.7f), 0x3DBB5AFF)) << std::hex << At(img, 0.5f, 0.7f);
  EXPECT_EQ(At(img, 0.05f, 0.05f), kBackground);
  EXPECT_EQ(At(img, 0.95f, 0.95f), kBackground);

  // Without a picture the mesh is drawn flat in the graphic's colour.
  image_->SetSprite("");
  image_->SetColor(0xE8B320FF);
  img = Render();
  EXPECT_TRUE(Near(At(img, 0.5f, 0.5f), 0xE8B320FF, 4));
  EXPECT_EQ(At(img, 0.05f, 0.05f), kBackground);
  for (glm::vec2 uv : image_->MappedUVs()) EXPECT_EQ(uv, glm::vec2(0));
}

TEST_F(MeshImageTest, CoordinatesLandInThePartOfThePictureAndClampOnlyWhenAsked) {
  image_->SetMesh(Diamond(1.5f));  // coordinates up to 1.5: beyond the picture
  image_->SetSprite("sprites/Main/gamepad-A");
  image_->SetSpriteRect({0.5f, 0, 0.5f, 1});  // the picture's right half
  Render();
  ASSERT_EQ(image_->MappedUVs().size(), 5u);
  // The picture's texels from the centre's mapping: min + (max - min) * (s * size + offset).
  const glm::vec2 centre = image_->MappedUVs()[0];  // source (0.75, 0.75)
  const glm::vec2 left = image_->MappedUVs()[4];    // source (0, 0.75)
  const glm::vec2 right = image_->MappedUVs()[2];   // source (1.5, 0.75): clamped to the edge
  const float width = (centre.x - left.x) / (0.75f * 0.5f);  // the picture's width in texels
  EXPECT_NEAR(right.x, left.x + width * 0.5f, 0.01f);
  const int mapped = image_->UVMappings();
  // A new colour changes colours only: the coordinates are not mapped again.
  image_->SetColor(0xFF0000FF);
  Render();
  EXPECT_EQ(image_->UVMappings(), mapped);
  // Repeat keeps coordinates outside the picture's part as they come.
  image_->SetWrapMode(WrapMode::Repeat);
  Render();
  EXPECT_EQ(image_->UVMappings(), mapped + 1);
  EXPECT_NEAR(image_->MappedUVs()[2].x, left.x + width * (1.5f * 0.5f + 0.5f) - width * 0.5f,
              0.01f);
}

}  // namespace
