// The drift touch-control layout: its defaults, the checks that keep a layout complete and on
// the canvas (1920 x 1080 here), and the swaps and resets the control editor offers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "drift/controls/drift_control_manager.h"
#include "net/test_device.h"
#include "player/profile.h"
#include "shop/service_fixture.h"
#include "wire/DriftControlSetup.h"
#include "wire/DriftControlsConfig.h"
#include "wire/Rect2I.h"
#include "wire/Vector2I.h"

namespace {

using C = wire::DriftHudControl;

class DriftControlManagerTest : public shop_testing::ServiceTest {
 protected:
  DriftControlManager& Manager() { return *DependencyInjector::Resolve<DriftControlManager>(); }
  std::vector<C> Kinds() {
    std::vector<C> out;
    for (const auto& s : *Manager().DriftControlsConfig()->Controls()) out.push_back(s->Control());
    return out;
  }
  // position x, y and size w, h of the first setup of a kind
  std::vector<int> RectOf(C kind) {
    auto s = Manager().FindFirstControl(kind);
    if (!s) return {};
    return {s->Rect()->Position()->X(), s->Rect()->Position()->Y(), s->Rect()->Size()->X(),
            s->Rect()->Size()->Y()};
  }
  void Place(C kind, int x, int y, int w, int h) {
    auto s = Manager().FindFirstControl(kind);
    ASSERT_NE(s, nullptr);
    s->Rect()->Position()->SetX(x);
    s->Rect()->Position()->SetY(y);
    s->Rect()->Size()->SetX(w);
    s->Rect()->Size()->SetY(h);
  }
};

TEST_F(DriftControlManagerTest, ANewProfileGetsTheDefaultsAndTheFiveButtonScheme) {
  Ptr<wire::DriftControlsConfig> c = Manager().DriftControlsConfig();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->AutoSteering());
  EXPECT_EQ(c->TractionControlLevel(), 0);
  EXPECT_EQ(c->SensitivityMultiplyer(), 5);
  EXPECT_EQ(c->GravityMultiplyer(), 5);
  EXPECT_EQ(c->AccelUpMultiplyer(), 5);
  EXPECT_EQ(c->AccelDownMultiplyer(), 5);
  EXPECT_EQ(settings_->Profile()->DriftControlsConfig, c);
  EXPECT_TRUE(c->Controls()->empty());
  Manager().ValidateConfigSetup();
  EXPECT_EQ(Kinds(), (std::vector<C>{C::LEFT_ARROW, C::RIGHT_ARROW, C::ACCELERATION_PEDAL,
                                     C::BRAKE_PEDAL, C::HANDBRAKE}));
  EXPECT_EQ(RectOf(C::LEFT_ARROW), (std::vector<int>{80, 80, 290, 290}));
  EXPECT_EQ(RectOf(C::RIGHT_ARROW), (std::vector<int>{380, 80, 290, 290}));
  EXPECT_EQ(RectOf(C::ACCELERATION_PEDAL), (std::vector<int>{1550, 80, 290, 290}));
  EXPECT_EQ(RectOf(C::BRAKE_PEDAL), (std::vector<int>{1550, 380, 290, 290}));
  EXPECT_EQ(RectOf(C::HANDBRAKE), (std::vector<int>{1250, 80, 290, 290}));
  EXPECT_TRUE(Manager().IsPlacementConfigValid());
  // A valid layout is left as it is, settings included.
  c->SetAutoSteering(false);
  Place(C::HANDBRAKE, 1000, 500, 200, 200);
  Manager().ValidateConfigSetup();
  EXPECT_EQ(RectOf(C::HANDBRAKE), (std::vector<int>{1000, 500, 200, 200}));
  EXPECT_FALSE(c->AutoSteering());
}

TEST_F(DriftControlManagerTest, AnIncompleteLayoutIsReplacedByTheDefaultScheme) {
  struct Case {
    const char* what;
    std::vector<C> kinds;
    bool kept;
  };
  const Case cases[] = {
      {"right arrow only",
       {C::RIGHT_ARROW, C::ACCELERATION_PEDAL, C::BRAKE_PEDAL, C::HANDBRAKE},
       false},
      {"left arrow only",
       {C::LEFT_ARROW, C::ACCELERATION_PEDAL, C::BRAKE_PEDAL, C::HANDBRAKE},
       true},
      {"slider without brake", {C::LEFT_ARROW, C::ACCELERATION_SLIDER, C::HANDBRAKE}, true},
      {"pedal without brake", {C::LEFT_ARROW, C::ACCELERATION_PEDAL, C::HANDBRAKE}, false},
      {"no handbrake", {C::LEFT_ARROW, C::ACCELERATION_PEDAL, C::BRAKE_PEDAL}, false},
      {"no acceleration", {C::LEFT_ARROW, C::BRAKE_PEDAL, C::HANDBRAKE}, false},
      {"gyroscope and auto",
       {C::GYROSCOPE, C::AUTO_ACCELERATION, C::BRAKE_PEDAL, C::HANDBRAKE},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto list = Manager().DriftControlsConfig()->Controls();
    list->clear();
    for (C kind : c.kinds) list->Add(Manager().Create(kind));
    Manager().ValidateConfigSetup();
    EXPECT_EQ(Kinds() == c.kinds, c.kept);
    if (!c.kept) EXPECT_EQ(Kinds().size(), 5u);
  }
}

TEST_F(DriftControlManagerTest, ThePlacementCheckCountsEdgesAsOnScreenAndTouchingAsOverlap) {
  Manager().ValidateConfigSetup();
  // Exactly on the canvas edges is on the screen; one unit beyond is not.
  Place(C::BRAKE_PEDAL, 1630, 790, 290, 290);
  EXPECT_TRUE(Manager().IsPlacementConfigValid());
  Place(C::BRAKE_PEDAL, 1631, 790, 290, 290);
  EXPECT_FALSE(Manager().IsPlacementConfigValid());
  Place(C::BRAKE_PEDAL, 1550, 380, 290, 290);
  Place(C::LEFT_ARROW, 0, 0, 290, 290);
  EXPECT_TRUE(Manager().IsPlacementConfigValid());
  Place(C::LEFT_ARROW, -1, 0, 290, 290);
  EXPECT_FALSE(Manager().IsPlacementConfigValid());
  // The left arrow ends at x = 380, where the right arrow starts.
  Place(C::LEFT_ARROW, 90, 80, 290, 290);
  EXPECT_FALSE(Manager().IsPlacementConfigValid());
  Place(C::LEFT_ARROW, 80, 80, 290, 290);
  EXPECT_TRUE(Manager().IsPlacementConfigValid());
  // Hidden kinds never count, wherever their rectangle lies.
  Manager().SwapSteeringControl(C::GYROSCOPE);
  Place(C::GYROSCOPE, -5000, 9000, 10, 10);
  EXPECT_TRUE(Manager().IsPlacementConfigValid());
  // A kind named twice cannot be built as it stands.
  Manager().DriftControlsConfig()->Controls()->Add(Manager().Create(C::HANDBRAKE));
  Place(C::HANDBRAKE, 900, 600, 100, 100);
  EXPECT_FALSE(Manager().IsPlacementConfigValid());
}

TEST_F(DriftControlManagerTest, SwapsReplaceTheirGroupAndResetsPutControlsBack) {
  Manager().ValidateConfigSetup();
  Manager().SwapSteeringControl(C::WHEEL);
  EXPECT_EQ(Kinds(),
            (std::vector<C>{C::ACCELERATION_PEDAL, C::BRAKE_PEDAL, C::HANDBRAKE, C::WHEEL}));
  EXPECT_EQ(RectOf(C::WHEEL), (std::vector<int>{80, 80, 825, 780}));
  // The wheel's default place overlaps nothing on a 1080-high canvas.
  EXPECT_TRUE(Manager().IsPlacementConfigValid());
  Manager().SwapSteeringControl(C::RIGHT_ARROW);
  EXPECT_EQ(Kinds(), (std::vector<C>{C::ACCELERATION_PEDAL, C::BRAKE_PEDAL, C::HANDBRAKE,
                                     C::LEFT_ARROW, C::RIGHT_ARROW}));
  // The slider keeps the pedal's place and brakes itself.
  Place(C::ACCELERATION_PEDAL, 1500, 100, 300, 300);
  Manager().SwapAccelerationControl(C::ACCELERATION_SLIDER);
  EXPECT_EQ(RectOf(C::ACCELERATION_SLIDER), (std::vector<int>{1500, 100, 300, 300}));
  EXPECT_FALSE(Manager().Contains(C::BRAKE_PEDAL));
  Manager().SwapAccelerationControl(C::ACCELERATION_PEDAL);
  EXPECT_EQ(RectOf(C::BRAKE_PEDAL), (std::vector<int>{1550, 380, 290, 290}));
  // Choosing the arrows again puts them back; a reset the rest.
  Place(C::LEFT_ARROW, 200, 400, 150, 150);
  Manager().SwapSteeringControl(C::LEFT_ARROW);
  EXPECT_EQ(RectOf(C::LEFT_ARROW), (std::vector<int>{80, 80, 290, 290}));
  Place(C::RIGHT_ARROW, 600, 600, 150, 150);
  Place(C::HANDBRAKE, 1000, 600, 150, 150);
  Manager().ResetPlacements();
  EXPECT_EQ(RectOf(C::RIGHT_ARROW), (std::vector<int>{380, 80, 290, 290}));
  EXPECT_EQ(RectOf(C::HANDBRAKE), (std::vector<int>{1250, 80, 290, 290}));
  EXPECT_EQ(RectOf(C::ACCELERATION_PEDAL), (std::vector<int>{1550, 80, 290, 290}));
  // Kinds outside their group change nothing; a setup without a kind has no default place.
  const std::vector<C> before = Kinds();
  Manager().SwapSteeringControl(C::HANDBRAKE);
  Manager().SwapAccelerationControl(C::WHEEL);
  Manager().Remove(C::NONE);
  EXPECT_EQ(Kinds(), before);
  EXPECT_THROW(Manager().Create(C::NONE), std::out_of_range);
}

// A layout the player moved is part of the profile's saved data: the next start of the game
// builds the controls where they were left.
TEST(DriftControlsKept, AMovedControlIsWhereItWasLeftAfterARestart) {
  TestServer server({.records = true});
  net_testing::TempDir dir;
  {
    net_testing::Device device(server, dir.path);
    net_testing::Register(device);
    auto manager = DependencyInjector::Resolve<DriftControlManager>();
    manager->ValidateConfigSetup();
    Ptr<wire::DriftControlSetup> handbrake = manager->FindFirstControl(C::HANDBRAKE);
    ASSERT_NE(handbrake, nullptr);
    handbrake->Rect()->Position()->SetX(700);
    handbrake->Rect()->Position()->SetY(420);
    device.settings()->Persist();
  }
  net_testing::Device device(server, dir.path);
  ASSERT_TRUE(device.settings()->Profile());
  auto manager = DependencyInjector::Resolve<DriftControlManager>();
  manager->ValidateConfigSetup();
  Ptr<wire::DriftControlSetup> handbrake = manager->FindFirstControl(C::HANDBRAKE);
  ASSERT_NE(handbrake, nullptr);
  EXPECT_EQ(handbrake->Rect()->Position()->X(), 700);
  EXPECT_EQ(handbrake->Rect()->Position()->Y(), 420);
}

}  // namespace
