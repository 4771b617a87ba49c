#include "customization/screens/car_tap_area.h"

#include <vector>
#include "core/log.h"

#include "engine/runtime/scene_object.h"

REFLECT(CarTapArea, UiEventHandler);

bool CarTapArea::Handles(UiEventKind kind) const {
  // Taking the drag makes a moved press no click: the car turned, and the view stays shut.
  return kind == UiEventKind::Click || kind == UiEventKind::BeginDrag ||
         kind == UiEventKind::Drag || kind == UiEventKind::EndDrag;
}

void CarTapArea::OnEvent(UiEventKind kind, UiPointer&) {
  if (kind != UiEventKind::Click || !GameObject()) return;
  for (SceneObject* o = GameObject()->Parent(); o; o = o->Parent()) {
    for (const Ptr<Component>& c : std::vector<Ptr<Component>>(o->Components())) {
      if (const MethodInfo* preview = c ? c->Type().FindMethod("PreviewCar") : nullptr) {
        preview->invoke(*c, {});
        return;
      }
    }
  }
  Log::Warning("a tap on the car found no screen that shows the car view");
}
