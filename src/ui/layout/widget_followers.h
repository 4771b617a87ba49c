// Widgets tied to something else, set up in templates: a frame of real screen pixels around
// the parent widget, an object turned to point at a target, a copied position, and a widget
// sized to the distance between two points (a connector between two markers).
//
//   - name: Connector
//     components:
//       TkSprite: {height: 6}
//       SizeAsDistance: {pointOne: ../Start, pointTwo: ../Finish, updateOn: on_update}
//
// Main thread only.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/toolkit/tk_widget.h"

class TkSprite;

namespace widget_followers {
// Toolkit units taken as one real screen pixel (0 on screens 3840 pixels wide or more).
int GetOneRealPxInToolkitPx(int screen_width_pixels);
}  // namespace widget_followers

class BorderOneSpriteSizeFixer : public Component {
  REFLECTED;

 public:
  Ref<TkWidget> parentWidget;
  bool disableCenter = true;
  int borderSize = 1;

  void Start() override;
  void LateUpdate() override;

 private:
  void UpdateFrame();
  int last_width_ = 0, last_height_ = 0;
};

class LookTo : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> target;
  void Update() override;
};

class PositionFrom : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> target;
  bool localPosition = true;
  void Update() override;
};

enum class SizeSide : int32_t { Width = 0, Height = 1 };
REFLECT_ENUM(SizeSide, Width, Height);

class SizeAsDistance : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> pointOne, pointTwo;
  bool globalPosition = false;
  SizeSide side = SizeSide::Width;
  TkAnchorUpdate updateOn = TkAnchorUpdate::on_enable;
  int add = 0;

  int Distance();
  void Resize();
  void OnEnable() override;
  void Update() override;
};
