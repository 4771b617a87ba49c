#include "engine/render/pass_switch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/shader.h"

namespace {

// The names of the passes off; a handful at most, so a list is quicker than a set.
std::vector<std::string>& Off() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

namespace PassSwitch {

void SetOff(std::string_view passName, bool off) {
  std::vector<std::string>& names = Off();
  auto at = std::find(names.begin(), names.end(), passName);
  if (off && at == names.end()) names.emplace_back(passName);
  if (!off && at != names.end()) names.erase(at);
}

bool Skips(const Shader& shader, int pass) {
  if (pass < 0) return false;
  for (const std::string& name : Off())
    if (shader.FindPass(name) == pass) return true;
  return false;
}

}  // namespace PassSwitch
