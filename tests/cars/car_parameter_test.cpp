/*
 * Fills hand-built attribute rows from the fixture's current car, then checks each label and bar
 * against values worked out separately from the same car's active upgrades result and the
 * catalogue's maxima. Row() builds the scene objects, and objects_ keeps a Ptr to each row's root
 * while the test uses the rows.
 */
#include <gtest/gtest.h>

#include "cars/car_information.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/upgrades.h"
#include "upgrades/garage_fixture.h"
#include "upgrades/model/player_car_upgrades.h"

namespace {

class CarParameterTest : public testing_garage::GarageTest {
 protected:
  // A row with its labels and a bar inside a 200-wide parent.
  Ref<CarParameter> Row() {
    auto o = SceneObject::Create("Row");
    o->AddComponent<UiRect>();
    auto row = o->AddComponent<CarParameter>();
    auto text = [&](const char* name) {
      auto t = SceneObject::Create(name);
      t->SetParent(o.get(), false);
      t->AddComponent<UiRect>();
      return t->AddComponent<UiText>();
    };
    row->nameLabel = text("Name");
    row->valueLabel = text("Value");
    auto track = SceneObject::Create("Track");
    track->SetParent(o.get(), false);
    track->AddComponent<UiRect>()->SetSize({200, 10});
    auto bar = SceneObject::Create("Bar");
    bar->SetParent(track.get(), false);
    // Width 1 is only a start value; UpdateParameters is expected to replace it with a share of
    // the track's 200.
    bar->AddComponent<UiRect>()->SetSize({1, 10});
    row->slider = bar->AddComponent<UiPicture>();
    objects_.push_back(o);
    return row;
  }
  std::vector<Ptr<SceneObject>> objects_;
};

TEST_F(CarParameterTest, RowsShowTheCurrentCarsAttributesAgainstTheLargest) {
  std::vector<Ref<CarParameter>> rows{Row(), Row(), Row()};
  CarParameter::UpdateParameters(*settings_, rows);

  auto result = PlayerCarUpgrades::GetActiveUpgradesResult(*car_);
  auto units = MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(*result);
  auto maxima = MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(
      *settings_->Cars()->AttributesMax());
  auto u = units.begin();
  auto m = maxima.begin();
  // Row i is paired with the i-th unit and the i-th maximum, so both enumerations must run in the
  // same order and yield at least three entries.
  for (size_t i = 0; i < rows.size(); ++i, ++u, ++m) {
    EXPECT_EQ(rows[i]->nameLabel->Text(), (*u).Name()) << i;
    EXPECT_EQ(rows[i]->valueLabel->Text(), (*u).ToString() + (*u).Suffix()) << i;
    auto* bar = rows[i]->slider->GameObject()->GetComponent<UiRect>();
    EXPECT_EQ(bar->Size().x, CarParameter::SliderWidth(*u, *m, 200)) << i;
  }
  // The equality above would also hold if both widths were 0.
  EXPECT_GT(rows[0]->slider->GameObject()->GetComponent<UiRect>()->Size().x, 0);
}

}  // namespace
