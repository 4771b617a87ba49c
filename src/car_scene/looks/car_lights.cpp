/*
 * Puts lens flares and light objects on a scene car and, in races, switches the rear ones with the
 * brake. `Init` keeps the car, makes the flares at the geometry's flare locators, then the light
 * objects at its front and rear points. Both steps add what is at the rear to `rearLights_`, the
 * list that `Update` later walks. The car's geometry must therefore be in place before `Init`;
 * without it no flares or light objects are made.
 */
#include "car_scene/looks/car_lights.h"

#include "car_scene/car_base.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/looks/car_ground_shadow.h"
#include "engine/render/lens_flare.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"

REFLECT(CarLightsSetter, Component, FIELD(dontCreateFlares), FIELD(brightness), FIELD(frontLight),
        FIELD(rearLight));
REFLECT(CarLights, Component);

namespace {
bool Has(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// A template under `parent` with its own name and a reset local transform, or null.
Ptr<SceneObject> InstantiateAt(const std::string& path, SceneObject* parent) {
  // An empty path, a missing template file or a failed load all give null, which callers take as
  // "no light here" and move on.
  if (path.empty() || !Resources::Exists(path + ".yaml")) return nullptr;
  Ptr<Template> t = Resources::LoadTemplate(path);
  if (!t) return nullptr;
  Ptr<SceneObject> o = t->Instantiate(parent);
  o->SetLocalPosition(glm::vec3(0));
  o->SetLocalRotation(glm::quat(1, 0, 0, 0));
  o->SetLocalScale(glm::vec3(1));
  return o;
}
}  // namespace

std::vector<FlareElement> CarLights::LampFlareElements() {
  // The halo is about three times the size of the core, 0.11 against 0.035, and has an alpha of
  // 0.22 where the core has 1.
  return {{0.0f, 0.035f, {1.0f, 1.0f, 1.0f, 1.0f}, false},
          {0.0f, 0.11f, {1.0f, 0.95f, 0.85f, 0.22f}, false}};
}

std::string CarLights::FlareName(const std::string& name) {
  // Tests run in order and the first hit wins, so a name with both "rear" and "front" counts as
  // rear. "rear_fog_small" gives "Flare_rearfogsmall", and "front_flare_left" gives plain
  // "Flare_front".
  std::string side = Has(name, "rear") ? "_rear" : Has(name, "front") ? "_front" : "";
  std::string kind = Has(name, "fog")                          ? "fog"
                     : Has(name, "diod") || Has(name, "_side") ? "diod"
                     : Has(name, "glow")                       ? "glow"
                                                               : "";
  std::string size = Has(name, "small") ? "small" : "";
  return Format("Flare{0}{1}{2}", side, kind, size);
}

void CarLights::Init(CarBase& car, const CarLightsSetter& setter, bool race) {
  car_ = &car;
  race_ = race;
  CreateFlares(setter);
  SetLights(setter);
  SetEnabled(race);
  // Runs after both creating steps, so that flares and light objects alike start a race dark,
  // until `Update` sees the brake pressed. Outside races they stay as they were made.
  if (race) {
    for (const Ref<SceneObject>& light : rearLights_) {
      if (light.get()) light->SetActive(false);
    }
  }
}

void CarLights::Update() {
  CarBase* car = car_.get();
  if (!car) return;
  bool lit = car->Brake() > 0;
  for (const Ref<SceneObject>& light : rearLights_) {
    // The state is compared first, so `SetActive` runs when the brake changes, not on each frame.
    if (light.get() && light->ActiveSelf() != lit) light->SetActive(lit);
  }
}

void CarLights::CreateFlares(const CarLightsSetter& setter) {
  CarGeometry* geometry = car_.get() ? car_->Geometry.get() : nullptr;
  if (setter.dontCreateFlares || !geometry) return;
  for (const Ref<SceneObject>& locator : geometry->FlareLocators()) {
    if (!locator.get()) continue;
    std::string name = FlareName(locator->Name());
    Ptr<SceneObject> flare = InstantiateAt("Flares/" + name, locator.get());
    if (!flare) continue;
    LensFlare* lens = flare->GetComponentInChildren<LensFlare>(true);
    if (!lens) continue;
    // The setter's brightness goes to the lens flare here; light objects get it through their
    // material in `CreateLights`.
    lens->brightness = setter.brightness;
    // A car light is a glow on its lamp: the rings and ghosts across the screen belong to the
    // sun's flares, and a dozen of them over a car only blur it. The glow is a small bright
    // core in a faint halo, so the lamp reads as a light and the car's front stays clear.
    lens->elements = LampFlareElements();
    if (Has(name, "rear")) rearLights_.emplace_back(lens->GameObject());
  }
}

void CarLights::SetLights(const CarLightsSetter& setter) {
  CarGeometry* geometry = car_.get() ? car_->Geometry.get() : nullptr;
  if (!geometry) return;
  if (!setter.frontLight.empty()) {
    auto side = [&](SceneObject* flare, SceneObject* light) {
      // A car without a light point of its own lights from its lamp.
      if (flare && flare->ActiveInHierarchy()) {
        // The lamp decides whether a side is lit at all: if its flare locator is missing or
        // inactive, that side gets no light, even when it has a light point.
        CreateLights(light ? light : flare, setter.frontLight, *geometry, setter.brightness);
      }
    };
    side(geometry->FrontFlareRightLocator(), geometry->FrontLightRightLocator());
    side(geometry->FrontFlareLeftLocator(), geometry->FrontLightLeftLocator());
  }
  if (!setter.rearLight.empty()) {
    if (SceneObject* light = CreateLights(geometry->RearLightLocator(), setter.rearLight, *geometry,
                                          setter.brightness)) {
      rearLights_.emplace_back(light);
    }
  }
}

SceneObject* CarLights::CreateLights(SceneObject* locator, const std::string& templatePath,
                                     CarGeometry& geometry, float brightness) {
  // Without a locator the light hangs on the car lights' own object. That suits a plain light, but
  // a ground pool needs a locator as its anchor, so below it is destroyed again and null is
  // returned.
  Ptr<SceneObject> light = InstantiateAt(templatePath, locator ? locator : GameObject());
  if (!light) return nullptr;
  if (auto* pool = light->GetComponent<CarLightOnGround>()) {
    clog_ = pool;
    if (!locator) {
      DestroyImmediate(light.get());
      return nullptr;
    }
    pool->Init(geometry, locator);
  } else {
    light->SetLocalPosition({0, 0.05f, 0});
  }
  if (auto* renderer = light->GetComponentInChildren<MeshRenderer>(true);
      renderer && renderer->material) {
    // The colour is scaled on a copy, since the template's material may be shared: scaling it in
    // place would dim or brighten other users and add up with each light made.
    auto own = Material::CopyOf(*renderer->material);
    own->SetColor("_Color", own->GetColor("_Color") * brightness);
    renderer->material = own;
  }
  return light.get();
}
