#include "shop/goods/shop_scroll_element.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"

REFLECT(ShopScrollElement, Component);
REFLECT(ShopScrollProductInfo, Object);

UiRect* ShopScrollElement::RectTransform() {
  SceneObject* object = GameObject();
  if (!object) return nullptr;
  if (UiRect* rect = object->GetComponent<UiRect>()) return rect;
  return object->AddComponent<UiRect>().get();
}

void ShopScrollElement::Awake() {
  OnElementCreated();
}

void ShopScrollElement::OnDestroy() {
  OnElementDestroyed();
}

void ShopScrollElement::OnElementCreated() {
  DependencyInjector::InjectObject(*this);
}
