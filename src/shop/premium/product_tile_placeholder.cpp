/*
 * Swaps a placeholder for a tile: one call hides it and hands out its parent, the other copies its
 * place and size.
 */
#include "shop/premium/product_tile_placeholder.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"

REFLECT(ProductTilePlaceholder, Component);

SceneObject* ProductTilePlaceholder::DisablePlaceholder() {
  GameObject()->SetActive(false);
  return GameObject()->Parent();
}

void ProductTilePlaceholder::SetUpLayout(SceneObject* item) {
  if (!item) return;
  // The index means the same place only when the tile is already under the placeholder's parent.
  item->SetSiblingIndex(GameObject()->SiblingIndex());
  UiRect* mine = GameObject()->GetComponent<UiRect>();
  UiRect* theirs = item->GetComponent<UiRect>();
  if (mine && theirs) theirs->SetSize(mine->Size());
}
