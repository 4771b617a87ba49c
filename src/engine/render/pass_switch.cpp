#include "engine/render/pass_switch.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/shader.h"

namespace {

// The names of the passes off; a handful at most, so a list is quicker than a set.
std::vector<std::string>& Off() {
  static std::vector<std::string> names;
  return names;
}

// The passes drawn only for objects seen large, with the share each needs.
std::vector<std::pair<std::string, float>>& Limits() {
  static std::vector<std::pair<std::string, float>> limits;
  return limits;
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

void SetSmallestShare(std::string_view passName, float share) {
  auto& limits = Limits();
  auto at = std::find_if(limits.begin(), limits.end(),
                         [&](const auto& limit) { return limit.first == passName; });
  if (!(share > 0.0f)) {
    if (at != limits.end()) limits.erase(at);
  } else if (at != limits.end()) {
    at->second = share;
  } else {
    limits.emplace_back(passName, share);
  }
}

bool AnyShareLimits() {
  return !Limits().empty();
}

bool SkipsAt(const Shader& shader, int pass, float share) {
  if (pass < 0) return false;
  for (const auto& [name, least] : Limits())
    if (share < least && shader.FindPass(name) == pass) return true;
  return false;
}

}  // namespace PassSwitch
