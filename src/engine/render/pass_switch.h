#pragma once
// Shader passes left out of draws by their name, for as long as a caller keeps them so.
//
// A quality level that has no use for a pass (the inside of the cars' shells at the lowest
// level, a few dark pixels through the windows) turns it off by name, and `Graphics::
// DrawMeshNow` then draws nothing for that pass of any shader that has one: none of its
// vertices is fetched, shaded or clipped. A pass that shows only on an object seen large (the
// same inside, through the windows of a car near the camera) can instead be given the least
// share of the picture's height that the object must cover for it to be drawn: a camera leaves
// it out of the draws of smaller objects. Either stays until it is set again, across scenes.
// Main thread only.

#include <string_view>

class Shader;

namespace PassSwitch {

void SetOff(std::string_view passName, bool off);
// Whether pass number `pass` of `shader` is a pass that is off now.
bool Skips(const Shader& shader, int pass);

// Draws pass `passName` only for objects whose bounding sphere spans at least `share` of the
// camera's picture height (0: for every object again).
void SetSmallestShare(std::string_view passName, float share);
// Whether any pass is limited by `SetSmallestShare` now.
bool AnyShareLimits();
// Whether pass number `pass` of `shader` is left out for an object spanning `share` of the
// picture's height.
bool SkipsAt(const Shader& shader, int pass, float share);

}  // namespace PassSwitch
