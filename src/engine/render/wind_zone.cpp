/*
 * Keeps a shared list of enabled zones, joined in OnEnable and left in OnDisable, which Wind walks
 * afresh on each call to sum their pushes.
 */
#include "engine/render/wind_zone.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/scene_object.h"

REFLECT(WindZone, Component, FIELD(windMain));

namespace {

std::vector<Ref<WindZone>>& Zones() {
  static std::vector<Ref<WindZone>> zones;
  return zones;
}

}  // namespace

void WindZone::OnEnable() {
  Zones().push_back(Ref<WindZone>(this));
}

void WindZone::OnDisable() {
  // Sweeps out references that have gone null as well; Wind skips those meanwhile.
  std::erase_if(Zones(), [this](const Ref<WindZone>& z) { return !z.get() || z.get() == this; });
}

glm::vec3 WindZone::Wind() {
  glm::vec3 wind(0.0f);
  for (const Ref<WindZone>& z : Zones())
    if (const WindZone* zone = z.get())
      if (const SceneObject* o = zone->GameObject()) wind += o->Forward() * zone->windMain;
  return wind;
}
