/*
 * Each frame turns the scroll view's horizontal position into one alpha, which decides how opaque
 * the panel is, whether it takes input and, optionally, whether its object is on.
 */
#include "lobby/lobby_panel_fade.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/scroll_snap_rect.h"

REFLECT(LobbyPanelFade, Component, FIELD(scrollView), FIELD(canvasGroup), FIELD(disableOnZeroAlpha),
        FIELD(homePageIdx));

float LobbyPanelFade::AlphaFor(float x, int pages, int homePageIdx) {
  if (pages < 1) return 0;
  const float n = static_cast<float>(pages);
  // With 5 pages and homePageIdx 2, start is 1.5 / 5 = 0.3: x = 0.25 gives 0, 0.35 gives 0.5 and
  // 0.4 already gives 1.
  const float start = (static_cast<float>(homePageIdx) - 0.5f) / n;
  return std::clamp((x - start) * n * 2, 0.0f, 1.0f);
}

void LobbyPanelFade::Start() {
  if (CanvasGroup* group = canvasGroup.get()) group->SetAlpha(0);
  if (UiScrollRect* view = scrollView.get())
    snap_ = view->GameObject()->GetComponent<ScrollSnapRect>();
}

void LobbyPanelFade::Update() {
  CanvasGroup* group = canvasGroup.get();
  UiScrollRect* view = scrollView.get();
  ScrollSnapRect* snap = snap_.get();
  if (!group || !view || !snap) return;
  const float alpha = AlphaFor(view->NormalizedPosition().x, snap->PagesCount(), homePageIdx);
  group->SetAlpha(alpha);
  // The exact comparison works because the clamp returns precisely 1 at its upper end.
  group->SetInteractable(alpha == 1);
  if (disableOnZeroAlpha) {
    SceneObject* panel = group->GameObject();
    const bool shown = alpha != 0;
    if (panel && panel->ActiveSelf() != shown) panel->SetActive(shown);
  }
}
