/*
 * Carries fixed-point vectors and quaternions in and out of wire tuples as raw values, with no
 * scaling or rounding on that step. Engine floats pass through Vec3Fint on the way, and rounding
 * happens there: 0.5 becomes raw 32768.
 */
#include "wire/Tuple4Q.h"
#include "wire/fint.h"

Vec3Fint::Vec3Fint(const wire::Tuple4Q& t)
    : x(Fint::FromRaw(t.X())), y(Fint::FromRaw(t.Y())), z(Fint::FromRaw(t.Z())) {}

Ptr<wire::Tuple4Q> Vec3Fint::ToTuple4Q() const {
  auto t = New<wire::Tuple4Q>();
  t->SetX(x.Raw());
  t->SetY(y.Raw());
  t->SetZ(z.Raw());
  return t;
}

QuatFint::QuatFint(const wire::Tuple4Q& t)
    : x(Fint::FromRaw(t.X())),
      y(Fint::FromRaw(t.Y())),
      z(Fint::FromRaw(t.Z())),
      w(Fint::FromRaw(t.W())) {}

Ptr<wire::Tuple4Q> QuatFint::ToTuple4Q() const {
  auto t = New<wire::Tuple4Q>();
  t->SetX(x.Raw());
  t->SetY(y.Raw());
  t->SetZ(z.Raw());
  t->SetW(w.Raw());
  return t;
}

namespace FintExtensions {

glm::vec3 ToVector3(const wire::Tuple4Q& t) {
  return Vec3Fint(t).ToVector3();
}

Ptr<wire::Tuple4Q> ToTuple4Q(glm::vec3 v) {
  return Vec3Fint(v.x, v.y, v.z).ToTuple4Q();
}

}  // namespace FintExtensions
