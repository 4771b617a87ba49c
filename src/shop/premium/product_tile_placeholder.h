// Marks where a product tile goes inside a premium screen page. Loaders hide it and put the
// tile under its parent, at its place and size.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class ProductTilePlaceholder : public Component {
  REFLECTED;

 public:
  // Hides the placeholder; the parent that takes the tile instead.
  SceneObject* DisablePlaceholder();
  // Gives the tile the placeholder's place among its siblings and its size.
  void SetUpLayout(SceneObject* item);
};
