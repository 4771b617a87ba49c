/*
 * Registers the template's listed fields for reflection and builds the wire details from its desc
 * and wheels on request.
 */
#include "car_scene/car_physics_template.h"

#include "cars/car_details_extension.h"
#include "wire/CarDetails.h"

REFLECT(CarPhysicsTemplate, Object, FIELD(bodyOffset), FIELD(boundsCentre), FIELD(boundsExtents),
        FIELD(rpmSmoothing), FIELD(cylinders), FIELD(electric));

Ptr<wire::CarDetails> CarPhysicsTemplate::Details() const {
  return CarDetailsExtension::ToCarDetails(desc, wheels);
}
