/*
 * Turns a template into what a scene car takes from it: a wire record made from its description
 * and wheel points, and an inactive object with its rpm smoother and engine sound.
 */
#include "car_scene/physics/car_physics_template.h"

#include "car_scene/audio/car_rpm_interpolator.h"
#include "car_scene/audio/car_sound.h"
#include "car_scene/physics/car_details_extension.h"
#include "engine/runtime/scene_object.h"
#include "wire/CarDetails.h"

// The description and the wheel points are not in this field list, so code that works from the
// list does not see them.
REFLECT(CarPhysicsTemplate, Object, FIELD(bodyOffset), FIELD(boundsCentre), FIELD(boundsExtents),
        FIELD(rpmSmoothing), FIELD(cylinders), FIELD(electric));

Ptr<wire::CarDetails> CarPhysicsTemplate::Details() const {
  return CarDetailsExtension::ToCarDetails(desc, wheels);
}

Ptr<SceneObject> CarPhysicsTemplate::Instantiate() const {
  Ptr<SceneObject> copy = SceneObject::Create("Physics");
  // Comes before the components are added, so both join an object that is already inactive.
  copy->SetActive(false);
  copy->SetPosition(bodyOffset);
  copy->AddComponent<CarRpmInterpolator>()->_speed = rpmSmoothing;
  // Zero cylinders stands for an electric car, whatever `cylinders` holds.
  copy->AddComponent<CarSound>()->cylinders = electric ? 0 : cylinders;
  return copy;
}
