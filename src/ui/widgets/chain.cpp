/*
 * Makes the shared owner on the first call and holds it in a static.
 */
#include "ui/widgets/chain.h"

namespace ui {

Object* ChainAnchor() {
  static Ptr<Object> anchor = New<Object>();
  return anchor.get();
}

}  // namespace ui
