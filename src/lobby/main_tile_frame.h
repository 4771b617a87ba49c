// The frame of the hub's main tile (the career): it marks the tile as where the player goes
// next. The keys' highlight is a frame too, so while the keys have chosen another control the
// main tile's frame steps aside, and only one frame on the page reads as the choice.
//
// Lives on the tile's object; `frame` is the tile's own frame child, shown and hidden here.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class SceneObject;

class LobbyMainTileFrame : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> frame;

  // Whether the frame stands while the keys have chosen `chosen` (null: nothing chosen).
  bool FrameShownFor(const SceneObject* chosen) const;

  void Update() override;
};
