#include "ui/widgets/graphic_anchor.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

REFLECT(GraphicAnchor, Component, FIELD(graphic), FIELD(applyColor), FIELD(color));
REFLECT(GraphicAnchorsRoot, Component);

namespace {
// The rectangle's pivot in its own layout space.
glm::vec2 PivotPoint(const UiRect& rect) {
  const ui::Rect& r = rect.LocalRect();
  return {r.x0 + rect.pivot.x * r.Width(), r.y0 + rect.pivot.y * r.Height()};
}
}  // namespace

void GraphicAnchor::SyncActive() {
  if (UiGraphic* g = graphic.get()) g->GameObject()->SetActive(GameObject()->ActiveInHierarchy());
}

void GraphicAnchor::OnEnable() {
  UiGraphic* g = graphic.get();
  if (!g) return;
  g->GameObject()->SetActive(true);
  if (applyColor) g->SetColor(color);
}

void GraphicAnchor::OnDisable() {
  if (UiGraphic* g = graphic.get()) g->GameObject()->SetActive(false);
}

void GraphicAnchor::LateUpdate() {
  UiGraphic* g = graphic.get();
  UiRect* own = GetComponent<UiRect>();
  UiRect* target = g ? g->GetComponent<UiRect>() : nullptr;
  if (!g || !own || !target) return;
  // The anchor's pivot on the canvas, then in the frame the graphic is laid out in: its
  // parent's, since the graphic's own scale and turn leave its pivot where it is.
  const UiRect* targetParent = target->ParentRect();
  const glm::vec2 world = own->ToCanvas().Apply(PivotPoint(*own));
  const glm::vec2 wanted = targetParent ? targetParent->ToCanvas().Inverse().Apply(world) : world;
  target->anchor = Anchor::custom;
  target->anchor_min = target->anchor_max = {0.5f, 0.5f};
  target->pivot = own->pivot;
  target->SetSize({own->LocalRect().Width(), own->LocalRect().Height()});
  target->SetPos(target->Pos() + (wanted - PivotPoint(*target)));
  // The anchor's scale on the canvas over the graphic's parent's: both measured without the
  // graphic's own scale, which is what is set here (else it would swing from frame to frame).
  const UiRect* ownParent = own->ParentRect();
  const float above = ownParent ? ownParent->ToCanvas().Scale() : 1.0f;
  const float parentScale = targetParent ? targetParent->ToCanvas().Scale() : 1.0f;
  if (parentScale > 0) target->SetScale(own->scale * (above / parentScale));
  target->SetRotation(own->rotation);
  if (applyColor) {
    if (g != lastGraphic_.get()) {
      color = g->Color();
    } else {
      g->SetColor(color);
    }
  }
  lastGraphic_ = g;
}

void GraphicAnchorsRoot::Cache() {
  anchorCache_.clear();
  for (GraphicAnchor* anchor : GameObject()->GetComponentsInChildren<GraphicAnchor>(true))
    anchorCache_.emplace_back(anchor);
}

void GraphicAnchorsRoot::Sync() {
  for (const Ref<GraphicAnchor>& anchor : anchorCache_)
    if (GraphicAnchor* a = anchor.get()) a->SyncActive();
}

void GraphicAnchorsRoot::Start() {
  Cache();
  Sync();
}
