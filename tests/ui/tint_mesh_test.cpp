// A tint with a hole: the band between two rectangles is drawn and takes presses through its
// four colliders; the hole shows and passes what lies below, and both follow the rectangles.
#include <gtest/gtest.h>

#include "engine/ui/toolkit/tk_camera.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "ui/layout/widget_utilities.h"
#include "ui_test_fixture.h"

namespace {

// SetUp builds an outer and an inner widget, four bare colliders and the tint controller under one
// parent, then runs a frame so that the controller has laid out the colliders before a test reads
// them. The tests compare collider centres and sizes with figures worked out from the two
// rectangles, then check rendered pixels and raycasts. The constant must equal the colour Render()
// fills its image with, since a pixel still holding it counts as not drawn over.
constexpr uint32_t kBackground = 0x0F1233FF;

class TintMeshTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    SceneObject* layer = Ui().Root()->Find("Canvas/Content/Toolkit");
    parent_ = SceneObject::Create("Tutorial", layer);
    parent_->AddComponent<TkWidget>()->SetDimensions(1920, 1080);
    auto widget = [&](const char* name, int w, int h, glm::vec3 at) {
      auto o = SceneObject::Create(name, parent_.get());
      auto* widget = o->AddComponent<TkWidget>().get();
      widget->SetDimensions(w, h);
      widget->SetLocalPosition(at);
      return widget;
    };
    outer_ = widget("Outer", 400, 300, {0, 0, 0});
    inner_ = widget("Inner", 200, 100, {50, 20, 0});
    for (const char* name : {"Top", "Bottom", "Left", "Right"}) {
      auto o = SceneObject::Create(name, parent_.get());
      o->AddComponent<TkCollider>();
    }
    auto o = SceneObject::Create("Tint", parent_.get());
    tint_ = o->AddComponent<TintMeshController>().get();
    tint_->innerRect = inner_;
    tint_->outerRect = outer_;
    // Set before Awake(), which turns these names into colliders, so the four objects must exist
    // by then too.
    tint_->colliderPaths = {"Top", "Bottom", "Left", "Right"};
    tint_->SetColor(0x000000C0);
    tint_->Awake();  // paths are resolved when the object is made
    Frame();
  }
  TkCollider* Collider(const char* name) { return parent_->Find(name)->GetComponent<TkCollider>(); }
  // Colliders and widgets are siblings, so their local positions share one space and compare
  // directly.
  glm::vec2 At(const TkCollider* c) { return glm::vec2(c->GameObject()->LocalPosition()); }
  glm::vec2 Size(const TkCollider* c) { return glm::vec2(c->size); }

  Ptr<SceneObject> parent_;
  TkWidget* outer_ = nullptr;
  TkWidget* inner_ = nullptr;
  TintMeshController* tint_ = nullptr;
};

TEST_F(TintMeshTest, TheBandIsDrawnAndTakesPressesAndTheHolePassesThem) {
  // Outer (-200, -150)..(200, 150), inner (-50, -30)..(150, 70), y up.
  EXPECT_EQ(At(Collider("Top")), glm::vec2(0, 110));
  // The hole's top is at 70 and the outer top at 150: 80 high, centred at 110, over the full outer
  // width.
  EXPECT_EQ(Size(Collider("Top")), glm::vec2(400, 80));
  EXPECT_EQ(At(Collider("Bottom")), glm::vec2(0, -90));
  EXPECT_EQ(Size(Collider("Bottom")), glm::vec2(400, 120));
  // The side pieces take only the hole's height, so they don't overlap the top and bottom ones: x
  // from -200 to -50 is 150 wide, centred at -125.
  EXPECT_EQ(At(Collider("Left")), glm::vec2(-125, 20));
  EXPECT_EQ(Size(Collider("Left")), glm::vec2(150, 100));
  EXPECT_EQ(At(Collider("Right")), glm::vec2(175, 20));
  EXPECT_EQ(Size(Collider("Right")), glm::vec2(50, 100));

  ui::Image img = Render();
  ui::SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_tint_mesh.png");
  const float s = Ui().Canvas()->Scale();
  auto pixel = [&](SceneObject* o) {
    // World rectangles are in canvas units; the scale turns them into image pixels.
    const glm::vec2 p = o->GetComponent<UiRect>()->WorldRect().Center() * s;
    return img.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  EXPECT_EQ(pixel(inner_->GameObject()), kBackground) << "the hole shows what lies below";
  EXPECT_NE(pixel(Collider("Left")->GameObject()), kBackground);
  EXPECT_EQ(TkCamera::Raycast(CentreOf(Collider("Left")->GameObject())), Collider("Left"));
  EXPECT_EQ(TkCamera::Raycast(CentreOf(inner_->GameObject())), nullptr);
}

TEST_F(TintMeshTest, MovingTheHoleMovesTheBandAndItsColliders) {
  inner_->SetLocalPosition({-50, 20, 0});
  Frame();
  // The hole now spans x from -150 to 50, leaving 50 on the left and 150 on the right.
  EXPECT_EQ(At(Collider("Left")), glm::vec2(-175, 20));
  EXPECT_EQ(Size(Collider("Left")), glm::vec2(50, 100));
  EXPECT_EQ(Size(Collider("Right")), glm::vec2(150, 100));
}

}  // namespace
