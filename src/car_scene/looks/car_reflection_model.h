#pragma once
// The cheaper model of a race car that only a wet road's reflection draws.
//
// Where the reflection mirrors the cars (a wet race from High up), each race car carries its
// low-detail model as a child of its root, on the layer "ReflectionCar": the reflection camera
// draws that layer in place of the cars' own layers, and the camera it mirrors leaves it out.
// The model rides with the car's root (its wheels stand still, which a reflection does not
// show) and wears the materials the full model wears, by name, so that paint and lamps applied
// to the car appear in its reflection too.

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class MeshRenderer;
class SceneObject;

class CarReflectionModel : public Component {
  REFLECTED;

 public:
  // Puts `model` (an instance of the car's low-detail model) under `car` as its reflection
  // model. Returns the new component, null without a car or a model.
  static CarReflectionModel* Attach(SceneObject* car, const Ptr<SceneObject>& model);

  // Takes over, slot by slot, the full model's materials of the same name.
  void SyncMaterials();
  void LateUpdate() override;

  // Each of the model's renderers with the renderer of the full car at the same path.
  const std::vector<std::pair<Ref<MeshRenderer>, Ref<MeshRenderer>>>& Pairs() const {
    return pairs_;
  }

 private:
  void Pair(SceneObject* car);

  std::vector<std::pair<Ref<MeshRenderer>, Ref<MeshRenderer>>> pairs_;
};
