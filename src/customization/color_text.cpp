/*
 * Formats red, green and blue as two upper-case hex digits each, dropping alpha; opaque red gives
 * "#FF0000".
 */
#include "customization/color_text.h"

#include <cstdio>

#include "engine/render/mesh.h"  // render_maths.h needs it whole
#include "render/post/render_maths.h"

std::string ColorHex(const glm::vec4& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", ColorChannelToByte(c.r),
                ColorChannelToByte(c.g), ColorChannelToByte(c.b));
  return text;
}
