// The HUD's optional parts: the emoji strip of a real-time bet race (filled from the player's
// set, its picks raised by the HUD, its pad focus), and the gear display only shifting cars
// show.
#include "race/hud/drag_hud_builder.h"

#include <gtest/gtest.h>

#include "../../engine/vehicle/drag_driver.h"
#include "../../ui/ui_test_fixture.h"
#include "../race_fixture.h"
#include "car_scene/physics/car_details_extension.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/hud/drag_hud_smiles_navigation.h"
#include "race/hud/racers_paths.h"
#include "social/emojis/emoji_animation.h"
#include "social/emojis/in_race_emojis.h"
#include "wire/CarDetails.h"
#include "wire/PlayerCar.h"

namespace {

using namespace race_testing;

// The base fixture supplies the runtime, the UI and a data folder at root_. The race is left to
// the tests, because its type and cars go in through the callback given to RaceScene.
class DragHudBuilderTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    // Reset here and again in TearDown, so an option set by one test cannot reach the next.
    Options::ResetForTests();
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(root_ / "preferences.json"));
    CopyGameFolder("race");
    std::filesystem::create_directories(root_ / "HUD");
    // copy_file throws when the target already exists, so root_ has to be without these two files
    // at the start of each test.
    std::filesystem::copy_file(ui::testing::SourceDir() + "/assets/HUD/DragHud.yaml",
                               root_ / "HUD" / "DragHud.yaml");
    std::filesystem::copy_file(ui::testing::SourceDir() + "/assets/Emojis.yaml",
                               root_ / "Emojis.yaml");
    Ui();
    runtime_.NewScene("RaceTest");
  }
  void TearDown() override {
    // The race goes first, while the runtime and UI it was built on still stand.
    scene.reset();
    UiScreensTest::TearDown();
    Options::ResetForTests();
    PlayerPrefs::Use(nullptr);
  }
  // Both sides drive the same car, so the event type is all that differs between callers. The
  // three frames let the HUD come up before Builder() is asked for it.
  void StartRace(wire::EventType type) {
    auto car = vehicle::testing::MakeCar({250, 1300});
    scene = std::make_unique<RaceScene>(OpponentWithRun(nullptr), [&](TestTwoCarRace& r) {
      r.playerDesc = car;
      r.opponentDesc = car;
      r.RaceEventType = type;
    });
    Frames(3);
  }
  // Null when the race has no HUD.
  DragHUDBuilder* Builder() {
    DragHud* hud = scene->race->GetDragHud();
    return hud ? hud->GameObject()->GetComponent<DragHUDBuilder>() : nullptr;
  }

  // Empty until a test starts its race.
  std::unique_ptr<RaceScene> scene;
};

TEST_F(DragHudBuilderTest, ABetRaceShowsTheEmojiStripAndItsPicksReachTheHud) {
  StartRace(wire::EventType::REALTIME_BET);
  DragHUDBuilder* builder = Builder();
  ASSERT_TRUE(builder);
  EXPECT_TRUE(builder->IsInGameEmojisAvailable());
  InRaceEmojis* strip = builder->Emojis();
  ASSERT_TRUE(strip);
  DragHud* hud = scene->race->GetDragHud();
  // The HUD must hand out the very strip the builder made, not a second one.
  EXPECT_EQ(hud->InGameEmojis(), strip);
  // The buttons carry the free set's emojis in its order.
  ASSERT_EQ(strip->emojis.size(), 5u);
  EXPECT_EQ(strip->emojis[0]->smileType, SmileType::Fun);
  EXPECT_EQ(strip->emojis[0]->icon->Picture(), "emoticon-happy");
  EXPECT_EQ(strip->emojis[4]->smileType, SmileType::Sad);
  // The racers' emojis hang under the strip's anchors.
  RacersPaths* paths = builder->racersPaths.get();
  ASSERT_TRUE(paths && strip->PlayerView() && strip->OpponentView());
  EXPECT_EQ(strip->PlayerView()->EmojiObject()->Parent(), paths->PlayerEmojiParent());
  EXPECT_EQ(strip->OpponentView()->EmojiObject()->Parent(), paths->OpponentEmojiParent());
  std::vector<SmileType> picked;
  // Picks are gathered in a list rather than a flag, so a click raised twice would give {Angry,
  // Angry} and fail the comparison below. The free set's picks carry no pack.
  hud->OnSmile += {hud, [&](std::optional<wire::EmojiPackType> pack, SmileType type,
                            const std::vector<std::string>& frames) {
                     EXPECT_FALSE(pack.has_value());
                     EXPECT_FALSE(frames.empty());
                     picked.push_back(type);
                   }};
  Click(strip->emojis[3]->GameObject());
  EXPECT_EQ(picked, std::vector<SmileType>{SmileType::Angry});
  // A picture is written only when the variable names a path; the test's result does not depend on
  // it.
  if (const char* shot = std::getenv("STREVO_HUD_EMOJIS_SHOT")) SavePng(Render(), shot);
}

TEST_F(DragHudBuilderTest, OtherRacesHaveNoStripAndNoSignIn) {
  StartRace(wire::EventType::CAREER);
  DragHUDBuilder* builder = Builder();
  ASSERT_TRUE(builder);
  EXPECT_FALSE(builder->IsInGameEmojisAvailable());
  EXPECT_FALSE(builder->Emojis());
  EXPECT_FALSE(scene->race->GetDragHud()->InGameEmojis());
  // The button must exist and be inactive; its absence would fail here.
  ASSERT_TRUE(builder->signInButton);
  EXPECT_FALSE(builder->signInButton->ActiveSelf());
}

TEST_F(DragHudBuilderTest, TheFirstPushFocusesTheFirstEmojiAndLaterOnesStayInTheStrip) {
  StartRace(wire::EventType::REALTIME_BET);
  InRaceEmojis* strip = Builder()->Emojis();
  ASSERT_TRUE(strip);
  auto* nav = strip->GameObject()->GetComponentInChildren<DragHudSmilesNavigation>();
  ASSERT_TRUE(nav);
  // Reads the selection afresh at each call, and gives null while nothing is focused.
  auto focused = [&] {
    return nav->currentSelectable ? nav->currentSelectable->GameObject() : nullptr;
  };
  // A push of zero length must not wake the focus.
  nav->Navigate({0, 0});
  EXPECT_EQ(focused(), nullptr);
  // The first push only enters the strip: pushing right lands on emoji 0, and the same push again
  // moves on to emoji 1.
  nav->Navigate({1, 0});
  EXPECT_EQ(focused(), strip->emojis[0]->GameObject());
  nav->Navigate({1, 0});
  EXPECT_EQ(focused(), strip->emojis[1]->GameObject());
  // From emoji 1, a slightly tilted push left and a straight one must end on emoji 0, not beyond
  // the strip's edge.
  nav->Navigate({-1, 0.2f});
  nav->Navigate({-1, 0});
  EXPECT_EQ(focused(), strip->emojis[0]->GameObject());
  // Nothing of the strip lies further left or above: the focus stays.
  nav->Navigate({0, 1});
  EXPECT_EQ(focused(), strip->emojis[0]->GameObject());
}

// The gear controls follow the car the race drives, not the garage's current car: a test drive
// or a rented car with a gearbox keeps its gear button though the player's own car has none.
TEST_F(DragHudBuilderTest, TheGearControlsFollowTheRacedCarNotTheGaragesCurrentOne) {
  // resize cuts or pads MakeCar's ratios to exactly the count asked for, padding with 1.0; only
  // the number of gears matters here.
  auto withGears = [](int gears, int64_t id) {
    vehicle::VehicleDesc desc = vehicle::testing::MakeCar({250, 1300});
    desc.gearbox.ratios.resize(static_cast<size_t>(gears), 1.0f);
    auto record = New<wire::PlayerCar>();
    record->SetId(id);
    record->SetDetails(CarDetailsExtension::ToCarDetails(desc));
    return record;
  };
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
  settings->Profile()->PlayerCars->Add(withGears(1, 41));
  settings->Profile()->PlayerCars->SetCurrentCar(settings->Profile()->PlayerCars->GetCarById(41));
  // Car 42 has five gears and is never added to the garage, whose current car 41 has one. Visible
  // controls can therefore only come from the raced car.
  auto raced = New<PlayerCar>(withGears(5, 42), nullptr);
  auto car = vehicle::testing::MakeCar({250, 1300});
  scene = std::make_unique<RaceScene>(OpponentWithRun(nullptr), [&](TestTwoCarRace& r) {
    r.playerDesc = car;
    r.opponentDesc = car;
    r.PlayerCar = raced;
  });
  Frames(3);
  DragHUDBuilder* builder = Builder();
  ASSERT_TRUE(builder);
  // Starts false for an empty path list, so a list with nothing in it cannot pass as shown. A path
  // that finds no element counts as not shown too.
  auto shown = [&] {
    bool all = !builder->gearshiftElementPaths.empty();
    for (const std::string& path : builder->gearshiftElementPaths) {
      SceneObject* element = builder->GameObject()->Find(path);
      all = all && element && element->ActiveSelf();
    }
    return all;
  };
  EXPECT_TRUE(shown());
  // A race that learns its car from the start answer, after the HUD was set up (a race in the
  // rival's car): the controls follow the car once the race has built it.
  scene->race->PlayerCar = New<PlayerCar>(withGears(1, 43), nullptr);
  // Puts the controls into the hidden state first; without it the last check would pass even if
  // preparing the race refreshed nothing.
  builder->SetUpGearshiftElements();
  ASSERT_FALSE(shown());
  scene->race->PlayerCar = raced;
  // No frame runs between this call and the check, so the controls must be updated by the time it
  // returns.
  scene->race->PrepareRaceAsync();
  EXPECT_TRUE(shown());
}

// Needs no race or UI, as ShiftsGears is asked about a car directly.
TEST(DragHudBuilderGears, OnlyACarWithMoreThanOneGearShowsTheGearControls) {
  // One and two gears stand on either side of the limit: 1 gives false, 2 gives true, and 5 is an
  // ordinary gearbox.
  for (int gears : {1, 2, 5}) {
    vehicle::VehicleDesc desc = vehicle::testing::MakeCar({250, 1300});
    desc.gearbox.ratios.resize(static_cast<size_t>(gears), 1.0f);
    auto record = New<wire::PlayerCar>();
    record->SetDetails(CarDetailsExtension::ToCarDetails(desc));
    PlayerCar car(record, nullptr);
    EXPECT_EQ(DragHUDBuilder::ShiftsGears(car), gears > 1) << gears << " gears";
  }
}

}  // namespace
