// The wheel positions reckoned from a car's design are where its built model puts the wheel
// locators, which is where a race car's simulated wheels sit: the figures a car is shown with
// are run on the same wheels as its races.
#include <gtest/gtest.h>

#include <string>

#include "car_scene/looks/car_model.h"
#include "content/cars/car_generator.h"

namespace {

TEST(CarWheelLocators, StandWhereEveryBuiltModelPutsItsWheelLocators) {
  const char* const names[] = {"locator_wheel_fl", "locator_wheel_fr", "locator_wheel_rl",
                               "locator_wheel_rr"};
  for (const std::string& car : CarContent::CarNames()) {
    const auto wheels = CarContent::WheelLocators(car);
    ASSERT_TRUE(wheels) << car;
    for (bool lowDetail : {true, false}) {
      Ptr<CarModel> model = CarContent::BuildModel(car, lowDetail);
      ASSERT_TRUE(model) << car;
      for (int i = 0; i < 4; ++i) {
        const int node = model->Find(names[i]);
        ASSERT_GE(node, 0) << car << " " << names[i];
        // The locators hang under an axle node at the car's origin.
        const int axle = model->nodes[static_cast<size_t>(node)].parent;
        EXPECT_EQ(model->nodes[static_cast<size_t>(axle)].position, glm::vec3(0)) << car;
        EXPECT_EQ(model->nodes[static_cast<size_t>(node)].position, (*wheels)[i])
            << car << " " << names[i];
      }
    }
  }
}

TEST(CarWheelLocators, AreNoneForACarTheTableDoesNotHold) {
  EXPECT_FALSE(CarContent::WheelLocators("no_such_car"));
}

}  // namespace
