#pragma once
// Shader passes left out of every draw by their name, for as long as a caller keeps them off.
//
// A quality level that has no use for a pass (the inside of the cars' shells at the lowest
// level, a few dark pixels through the windows) turns it off by name, and `Graphics::
// DrawMeshNow` then draws nothing for that pass of any shader that has one: none of its
// vertices is fetched, shaded or clipped. A pass stays off until it is turned on again, across
// scenes. Main thread only.

#include <string_view>

class Shader;

namespace PassSwitch {

void SetOff(std::string_view passName, bool off);
// Whether pass number `pass` of `shader` is a pass that is off now.
bool Skips(const Shader& shader, int pass);

}  // namespace PassSwitch
