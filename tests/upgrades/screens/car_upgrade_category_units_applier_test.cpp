// A category panel's five unit slots take the colour of what the current car has installed:
// grey for nothing, white to black by the blueprint's plus points, by level on a suspension
// panel, and no border at all for a unit the car's model cannot take.
#include <gtest/gtest.h>

#include "../../engine/ui/ui_fixture.h"
#include "../garage_fixture.h"
#include "../model/installed_upgrades.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_plate.h"
#include "player/player_cars.h"
#include "upgrades/model/upgrades_helper.h"
#include "upgrades/screens/vm_upgrade_categories.h"
#include "wire/Car.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"

namespace {

using wire::UpgradeCategory;
using wire::UpgradeUnit;
using A = CarUpgradeCategoryUnitsApplier;

// Joins a garage with a current car to a hand-built UI tree. Tests set up the car first and call
// Make last, because nothing after Make refreshes the panel.
class UnitsApplierTest : public testing_garage::GarageTest {
 protected:
  A* Make(bool suspension) {
    panel_ = f_.Element("Panel", nullptr, Anchor::center, {0, 0}, {400, 80});
    auto* applier = panel_->AddComponent<A>().get();
    // The component is added by hand, so its dependencies are injected here, before Start runs.
    DependencyInjector::InjectObject(*applier);
    applier->category = "ENGINE";
    applier->suspension = suspension;
    // Pointers to the five fields let the loop wire them in order: index 0 fills unit1 with the
    // object named Unit-1.
    Ref<UnitConfiguration>* units[] = {&applier->unit1, &applier->unit2, &applier->unit3,
                                       &applier->unit4, &applier->unit5};
    for (int i = 0; i < 5; ++i) {
      Ptr<SceneObject> unit =
          f_.Element("Unit-" + std::to_string(i + 1), panel_.get(), Anchor::center, {}, {60, 60});
      auto* config = unit->AddComponent<UnitConfiguration>().get();
      const char* parts[] = {"Border", "Background", "Installed", "NotInstalled"};
      // This order must match the names in parts, since one index picks both the object's name and
      // the field it is wired to.
      Ref<UiGraphic>* widgets[] = {&config->BorderWidget, &config->BackgroundWidget,
                                   &config->MarkInstalledWidget, &config->MarkNotInstalledWidget};
      for (int w = 0; w < 4; ++w) {
        Ptr<SceneObject> o = f_.Element(parts[w], unit.get(), Anchor::stretch, {}, {});
        *widgets[w] = o->AddComponent<UiPlate>().get();
      }
      *units[i] = config;
    }
    // Start comes last, once every slot and widget reference is filled in.
    applier->Start();
    return applier;
  }
  void Install(UpgradeUnit unit, int32_t id, int16_t plusPoints) {
    testing_upgrades::InstallEngineUpgrade(*car_, unit, id, plusPoints, 0x1000);
  }
  // Units count from 1 here, so unit 3 and "Border" look up the path "Unit-3/Border" below the
  // panel that Make built. Gives null when there is no such object.
  UiGraphic* Widget(int unit, const char* part) {
    SceneObject* o = panel_->Find("Unit-" + std::to_string(unit) + "/" + part);
    return o ? o->GetComponent<UiGraphic>() : nullptr;
  }
  // Declared before the panel so that it is destroyed after it.
  ui::testing::UiFixture f_;
  Ptr<SceneObject> panel_;
};

TEST_F(UnitsApplierTest, EachUnitTakesTheColourOfItsBlueprintsPlusPoints) {
  // Unit 1 nothing, then 0, 1 and 3 plus points; unit 5 is a unit the model does not have.
  stock_->Thrift()->Upgrades()->Engine()->SetUnit_5(nullptr);
  Install(UpgradeUnit::UNIT_2, 11, 0);
  Install(UpgradeUnit::UNIT_3, 12, 1);
  Install(UpgradeUnit::UNIT_4, 13, 3);
  A* applier = Make(false);
  // An index is -1 for a slot the model lacks, 0 for an empty one, and otherwise one more than the
  // plus points: 0, 1 and 3 points give 1, 2 and 4.
  EXPECT_EQ(applier->Indices(), (std::array<int, 5>{0, 1, 2, 4, -1}));
  struct Row {
    int unit;
    uint32_t border, background, mark;
    bool installed;
  };
  // Colours are written as RGBA with alpha in the lowest byte, so 0x808080FF is opaque grey.
  const Row rows[] = {{1, 0x808080FF, 0x808080FF, 0x000000FF, false},
                      {2, 0xFFFFFFFF, 0xFFFFFFFF, 0x000000FF, true},
                      {3, A::BlueColor, A::BlueColor, 0x000000FF, true},
                      // a black blueprint: yellow border, black ground, yellow mark
                      {4, A::YellowColor, 0x000000FF, A::YellowColor, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.unit);
    EXPECT_EQ(Widget(row.unit, "Border")->Color().rgba, row.border);
    EXPECT_EQ(Widget(row.unit, "Background")->Color().rgba, row.background);
    EXPECT_EQ(Widget(row.unit, "Installed")->Color().rgba, row.mark);
    EXPECT_EQ(Widget(row.unit, "Installed")->GameObject()->ActiveSelf(), row.installed);
    // The two marks exclude each other: exactly one of them is active in each slot the model has.
    EXPECT_EQ(Widget(row.unit, "NotInstalled")->GameObject()->ActiveSelf(), !row.installed);
  }
  EXPECT_FALSE(Widget(5, "Border")->GameObject()->ActiveSelf());
}

// Levels skip index 1, the white one: BASIC gives 2 and FULL gives 4.
TEST_F(UnitsApplierTest, ASuspensionPanelShowsLevelsAndNeverWhite) {
  auto basic = New<wire::SuspensionTuningUpgrade>();
  basic->SetType(wire::SuspensionTuningType::LOCK_KIT);
  basic->SetLevel(wire::SuspensionTuningLevel::BASIC);
  auto full = New<wire::SuspensionTuningUpgrade>();
  full->SetType(wire::SuspensionTuningType::ANTI_ROLL_BARS);
  full->SetLevel(wire::SuspensionTuningLevel::FULL);
  auto installed = New<Map<int32_t, Ptr<wire::SuspensionTuningUpgrade>>>();
  installed->Set(1, basic);
  // The map key does not choose the slot. The anti-roll bars sit under key 2 but show in the
  // fourth slot, so the part's type decides, and the second slot stays empty.
  installed->Set(2, full);
  car_->Thrift()->SetSuspensionActiveUpgrades(installed);
  A* applier = Make(true);
  EXPECT_EQ(applier->Indices()[0], 2);  // the lowest level is blue
  EXPECT_EQ(applier->Indices()[1], 0);
  EXPECT_EQ(applier->Indices()[3], 4);
  EXPECT_EQ(Widget(1, "Border")->Color().rgba, A::BlueColor);
  // The engine's unit 5 was not removed from the model in this test, yet the fifth slot is still
  // hidden on a suspension panel.
  EXPECT_FALSE(Widget(5, "Border")->GameObject()->ActiveSelf());
}

}  // namespace
