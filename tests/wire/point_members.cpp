/*
 * Computes Point's squared length in int32_t, unset coordinates counting as zero.
 */
#include "wire/test/Point.h"

namespace wire::test {

int32_t Point::LengthSquared() const {
  return X() * X() + Y() * Y();
}

}  // namespace wire::test
