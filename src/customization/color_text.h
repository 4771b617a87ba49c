// A colour as the theme's fill text ("#RRGGBB"), each channel clamped to 0..1 and rounded to
// the nearest byte as the renderer rounds it.
#pragma once

#include <string>

#include <glm/vec4.hpp>

std::string ColorHex(const glm::vec4& c);
