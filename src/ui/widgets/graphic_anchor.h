// Keeps a graphic that lives elsewhere in the tree (on another canvas, say) on an anchor: its
// place, size, scale, turn, colour and whether it shows follow the anchor's after every frame.
// A root syncs whether its anchors' graphics show when it starts. Places are the canvas's as
// last laid out, so a moved anchor is followed one layout later. Main thread only.
#pragma once

#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"

class UiGraphic;

class GraphicAnchor : public Component {
  REFLECTED;

 public:
  Ref<UiGraphic> graphic;
  bool applyColor = true;
  UiColor color{0xFFFFFFFF};

  // The graphic shows exactly while the anchor's object is active in the tree.
  void SyncActive();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Ref<UiGraphic> lastGraphic_;
};

class GraphicAnchorsRoot : public Component {
  REFLECTED;

 public:
  // Every anchor below, switched-off ones too.
  void Cache();
  void Sync();
  void Start() override;

 private:
  std::vector<Ref<GraphicAnchor>> anchorCache_;
};
