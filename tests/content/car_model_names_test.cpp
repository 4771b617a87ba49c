// The model names the dealer and garage show for generated cars: one car, one name, every time,
// and no two cars of the table sharing a name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/cars/car_table.h"

TEST(CarModelNamesTest, EveryCarOfTheTableHasANameOfItsOwnAndKeepsIt) {
  std::map<std::string, std::string> owner_of;
  for (const CarContent::CarEntry& entry : CarContent::Table()) {
    const std::string model = CarContent::ModelNameOf(entry.name);
    EXPECT_FALSE(model.empty()) << entry.name;
    EXPECT_EQ(model, CarContent::ModelNameOf(entry.name)) << entry.name;
    auto [it, fresh] = owner_of.emplace(model, entry.name);
    EXPECT_TRUE(fresh) << entry.name << " and " << it->second << " are both \"" << model << "\"";
  }
}
