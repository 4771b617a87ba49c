/*
 * Works in two unit systems: banner sizes arrive in pixels, while the slot and panel are set in
 * layout units. Each resize hides the slot first and shows it again only once a usable size is
 * set.
 */
#include "ads/banner_ad_layout_controller.h"

#include <glm/geometric.hpp>

#include "ads/banner_components.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"

REFLECT(BannerAdLayoutController, Component, OPTIONAL(contentRect), FIELD(topPanelRect),
        OPTIONAL(bannerSafeAreaLayoutGroup), FIELD(bannerObject));

float BannerAdLayoutController::ScaleFactor() const {
  const UiRect* rect = bannerObject.get() ? bannerObject.get() : topPanelRect.get();
  UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
  const float scale = canvas ? canvas->Scale() : 1.0f;
  // A zero or negative scale would break the divisions in ResizeBanner, so 1 stands in.
  return scale > 0 ? scale : 1.0f;
}

void BannerAdLayoutController::SetSafeAreaEnabled(bool enabled) {
  if (BannerSafeAreaLayoutGroup* group = bannerSafeAreaLayoutGroup.get())
    group->SetEnabled(enabled);
}

void BannerAdLayoutController::ResizeBanner(glm::vec2 bannerSize) {
  UiRect* slot = bannerObject.get();
  if (!slot) return;
  slot->GameObject()->SetActive(false);
  SetSafeAreaEnabled(true);
  const float scale = ScaleFactor();
  const glm::vec2 size = bannerSize / scale;
  // Compares the squared length, so anything shorter than 0.00001 units counts as empty and the
  // slot stays hidden.
  if (glm::dot(size, size) < 1e-10f) return;
  // At scale 2 a 640 by 100 banner gives a slot of 320 + 15 by 50 units.
  slot->SetSize({size.x + Banner_Close_Banner_Offset / scale, size.y});
  slot->GameObject()->SetActive(true);
  // The panel only grows here; a lower banner leaves its height alone.
  if (size.y > topPanelRect->size.y) topPanelRect->SetSize({topPanelRect->size.x, size.y});
}

void BannerAdLayoutController::HideBanner() {
  bannerObject->GameObject()->SetActive(false);
  SetSafeAreaEnabled(false);
}
