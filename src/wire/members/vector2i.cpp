#include "wire/Vector2I.h"

namespace wire {

Ptr<Vector2I> Vector2I::FromVector(glm::vec2 v) {
  auto r = New<Vector2I>();
  // A plain conversion truncates toward zero; values beyond the int range are not expected
  // from screen positions, so clamp rather than invoke undefined behaviour.
  auto truncate = [](float f) -> int32_t {
    if (!(f > -2147483648.0f)) return f != f ? 0 : INT32_MIN;
    if (f >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(f);
  };
  r->SetX(truncate(v.x));
  r->SetY(truncate(v.y));
  return r;
}

}  // namespace wire
