// The offline career's first races as a new player meets them: a fresh offline profile, the
// stock starter car, each race loaded through the screen manager and driven by keys. A player who
// launches in the green and shifts in the green the HUD shows must beat the rival; one who shifts
// late, at the limiter, is slower than that; one who dawdles on the limiter loses, is told so and
// paid nothing; one who buys parts for the third race runs it quicker than the stock car ran the
// first two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "../../race/race_scene_fixture.h"
#include "career/briefings/after_race_tips_screen.h"
#include "career/career_screen.h"
#include "cars/car_asset_manager.h"
#include "engine/render/texture.h"
#include "engine/runtime/random.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "engine/vehicle/vehicle.h"
#include "lobby/lobby_screen.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_career.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_statistics.h"
#include "rewards/views/super_box_controller.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "wire/CarShopStats.h"
#include "wire/Career.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/Price.h"
#include "wire/RaceDetails.h"

namespace {

// What one race showed: the times in seconds, 0 where a car did not reach the line.
struct Outcome {
  double player = 0;
  double rival = 0;
  bool won = false;
  bool prizePopup = false;  // a "you won a prize" popup came up on the way to the result
  int prizePopups = 0;      // how many of them came up
  bool multitouch = false;  // the screen took several touches at once while the car raced
  int32_t playerRank = 0, rivalRank = 0;  // the two cars' ranks the race was given
  double oldRecord = 0;  // the car's best at the distance, as the race read it at the start
};

// The late driver holds each gear a third of a second on the limiter, the slow one a second
// and a half.
enum class Driver { Good, Late, Slow };

class CareerFirstRacesTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    playedWorld = true;  // the career car and rivals the game itself races
    OfflineRaceSceneTest::SetUp();
  }

  static wire::Career& Career() {
    return *DependencyInjector::Resolve<Settings>()->Profile()->Career;
  }

  // The career's next race number, 1-based.
  static int NextCareerRace() {
    const auto& career = DependencyInjector::Resolve<Settings>()->Profile()->Career;
    return career ? career->CurrentStageNr() * 10 + career->CurrentRaceNr() + 1 : 0;
  }

  // Where a good driver shifts out of the car's gear: where the HUD's green window stands for
  // that gear, near the limiter where the car shows none.
  static float ShiftRpm(const DragPlayerController& c, RacingCar& car) {
    const std::vector<float>& points = c.LaunchAndShiftPoints();
    const size_t gear = static_cast<size_t>(std::max(car.Physics().Gear(), 1));
    if (gear < points.size() && points[gear] > 0) return points[gear];
    return 0.92f * car.Physics().RevLimiter();
  }

  // Races the career's due race: the revs held in the launch window before the green light,
  // the accelerator held from the start on, shifts as the driver shifts, the nitro fired in
  // third gear when `fireNitro` is set. After the player's
  // finish the race runs on until the rival has crossed the line too, for its time.
  bool fireNitro = false;
  // How often, in frames, the driver looks at the needle before the start.
  int launchLook = 6;
  Outcome Race(Driver driver) {
    Outcome out;
    auto* race = LoadRace<RaceCareer>();
    if (!race || !UntilInControl(race)) return out;
    Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
    bool held = true, nitroFired = false;
    int onLimiter = 0;  // frames the late driver has spent near the limiter in this gear
    for (int frame = 0; frame < 60 * 60 && !race->ResultShown(); ++frame) {
      RacingCar* car = race->PlayerRaceCar();
      DragPlayerController* c = race->PlayerController.get();
      if (car && c && !c->RaceStarted && frame % launchLook == 0) {
        float middle = c->OptimalLaunchRpm() - c->OptimalLaunchWidthInRpm / 2;
        bool down = car->Physics().EngineRpm() < middle;
        if (down != held) {
          held = down;
          Frame({Key(SDL_SCANCODE_W, SDLK_w, down)});
          continue;
        }
      } else if (car && c && c->RaceStarted && !held) {
        held = true;
        Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
        continue;
      } else if (car && c && c->RaceStarted && !c->IsEnded()) {
        if (fireNitro && !nitroFired && car->Physics().Gear() >= 3) {
          nitroFired = true;
          Tap(SDL_SCANCODE_N, SDLK_n);
          continue;
        }
        const float rpm = car->Physics().EngineRpm();
        const int patience = driver == Driver::Late ? 20 : 90;
        const bool shift =
            driver == Driver::Good
                ? rpm >= ShiftRpm(*c, *car)
                : (onLimiter = rpm >= 0.97f * car->Physics().RevLimiter() ? onLimiter + 1
                                                                          : onLimiter) > patience;
        if (shift) {
          onLimiter = 0;
          Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
          continue;
        }
      }
      Frame();
      if (race->OpponentStatistics && race->OpponentStatistics->Time > 0)
        out.rival = race->OpponentStatistics->Time;
      if (c && c->RaceStarted && !c->IsEnded() && Ui().InputModule()->multitouch)
        out.multitouch = true;
      if (Ui().GetScreen<SuperBoxController>()) {
        // Taken with the back key, as a player who has seen it would.
        out.prizePopup = true;
        if (auto* box = Ui().GetScreen<SuperBoxController>();
            box->Shown() && Ui().IsInputEnabled()) {
          ++out.prizePopups;
          box->OnBackPressed();
        }
      }
    }
    Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
    if (!race->ResultShown() || !race->RaceDetails) return out;
    out.player = race->RaceDetails->RaceTime() / 1000.0;
    out.won = race->PlayerStatistics && race->PlayerStatistics->Winner;
    if (race->PlayerStatistics) out.oldRecord = race->PlayerStatistics->OldRecord;
    if (race->PlayerCar) out.playerRank = race->PlayerCar->CarRank();
    if (race->OpponentGame && race->OpponentGame->OpponentCar())
      out.rivalRank = race->OpponentGame->OpponentCar()->PotentialRank();
    // The rival's car drives on behind the result.
    for (int frame = 0; frame < 60 * 20 && out.rival == 0; ++frame) {
      Frame();
      if (race->OpponentStatistics && race->OpponentStatistics->Time > 0)
        out.rival = race->OpponentStatistics->Time;
    }
    return out;
  }
};

TEST_F(CareerFirstRacesTest, AGoodDriverWinsTheFirstRacesInTheStockStarter) {
  // Each win is judged by the offline end answer from the two times, and moves the career on.
  for (int nr = 1; nr <= 3; ++nr) {
    ASSERT_EQ(NextCareerRace(), nr);
    Outcome o = Race(Driver::Good);
    ASSERT_GT(o.player, 0) << "race " << nr;
    ASSERT_GT(o.rival, 0) << "race " << nr;
    EXPECT_LT(o.player, o.rival) << "race " << nr;
    EXPECT_TRUE(o.won) << "race " << nr;
  }
  EXPECT_EQ(NextCareerRace(), 4);
}

// Played by keys alone from the won race on: Return through the result to the career, back to
// the stages and back again to the lobby, where the keys stand on one of its controls.
TEST_F(CareerFirstRacesTest, AfterAWonRaceTheKeysGoBackToTheLobbyStandingOnAControl) {
  Outcome o = Race(Driver::Good);
  ASSERT_TRUE(o.won);
  auto calm = [&] { return Ui().IsInputEnabled() && !Ui().IsLoadingShown(); };
  int wait = 0;
  ASSERT_TRUE(Until([&] {
    auto* career = Ui().GetScreen<CareerScreen>();
    if (career && career->Shown() && calm()) return true;
    if (calm() && ++wait % 30 == 0) Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    return false;
  }));
  Frames(60);
  LobbyScreen* lobby = nullptr;
  auto inLobby = [&] {
    lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown() && !Ui().GetScreen<CareerScreen>() && calm();
  };
  for (int i = 0; i < 3 && !inLobby(); ++i) {
    Escape();
    Frames(5);
    Until(calm);
    Frames(30);
  }
  ASSERT_TRUE(Until(inLobby));
  Frames(30);
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(chosen->ActiveInHierarchy());
  EXPECT_TRUE(Ui().InputModule()->IsRaycastable(chosen));
}

// The dealer's figures of the career car are the ones it races: its quarter mile and its time
// to 60 mph as the car's own physics runs them, within a few hundredths of the race's clock.
TEST_F(CareerFirstRacesTest, TheDealersQuarterMileIsWhatTheStockStarterRaces) {
  const Ptr<wire::CarShopStats> stats =
      PlayerCarUpgrades::StockCarOf(
          *DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar())
          ->CarShopStats();
  ASSERT_TRUE(stats);
  const double shown = stats->Time14mileInMillis() / 1000.0;
  Outcome o = Race(Driver::Good);
  ASSERT_GT(o.player, 0);
  EXPECT_NEAR(shown, o.player, o.player * 0.03) << "the dealer shows " << shown << " s";
  EXPECT_GT(stats->Time60mphInMillis(), 2000);
  EXPECT_LT(stats->Time60mphInMillis(), stats->Time14mileInMillis() / 2);
}

TEST_F(CareerFirstRacesTest, ALateShiftCostsTimeAgainstTheSameRival) {
  Outcome good = Race(Driver::Good);
  ASSERT_EQ(NextCareerRace(), 2);
  Career().SetCurrentRaceNr(0);  // the first race again
  Outcome late = Race(Driver::Late);
  ASSERT_GT(late.player, 0);
  EXPECT_GT(late.player, good.player);
  // The rival's recorded run does not care how the player drove.
  EXPECT_FLOAT_EQ(late.rival, good.rival);
}

// The record line of a won race weighs the run against the car's best before it: a lost run and
// a slower one of the first race, then a good one, which beats the better of them by the
// difference shown.
TEST_F(CareerFirstRacesTest, AWonRacesRecordIsMeasuredAgainstTheCarsBestBeforeIt) {
  Outcome slow = Race(Driver::Slow);
  ASSERT_FALSE(slow.won);
  Outcome late = Race(Driver::Late);
  ASSERT_GT(late.player, 0);
  ASSERT_LT(late.player, slow.player);
  Career().SetCurrentRaceNr(0);  // the first race again, won or not
  Outcome good = Race(Driver::Good);
  ASSERT_TRUE(good.won);
  EXPECT_NEAR(good.oldRecord, late.player, 0.0005);
  RaceResultScreen* result = nullptr;
  ASSERT_TRUE(Until([&] {
    if (auto* box = Ui().GetScreen<SuperBoxController>();
        box && box->Shown() && Ui().IsInputEnabled())
      box->OnBackPressed();
    result = Ui().GetScreen<RaceResultScreen>();
    return result && result->Shown();
  }));
  RaceResultPlayerInfo* card = result->raceResultPlayersView->playerResultInfo.get();
  ASSERT_TRUE(card && card->newRecord);
  // The badge comes in once the screen's entrance has counted the time up.
  Until([&] { return card->timeContainer->ActiveInHierarchy(); });
  char shown[32];
  std::snprintf(shown, sizeof shown, "-%.3fs", late.player - good.player);
  EXPECT_TRUE(card->newRecord->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(card->failTime->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(card->newRecord->Text(), shown)
      << "runs of " << slow.player << ", " << late.player << " and " << good.player << " s";
}

TEST_F(CareerFirstRacesTest, EachCareerRaceHasARivalOfItsOwnAndLaterOnesAreQuicker) {
  // The first race, the fifth and the tenth.
  std::vector<double> rivals;
  for (int race : {0, 4, 9}) {
    Career().SetCurrentStageNr(race / 10);
    Career().SetCurrentRaceNr(race % 10);
    Outcome o = Race(Driver::Good);
    ASSERT_GT(o.rival, 0) << "race " << race + 1;
    std::printf("career race %d: player %.3f s, rival %.3f s\n", race + 1, o.player, o.rival);
    rivals.push_back(o.rival);
  }
  for (size_t i = 1; i < rivals.size(); ++i) EXPECT_LT(rivals[i], rivals[i - 1]) << i;
}

// At a window's frame rate a frame is longer than the gearbox takes to shift. Space held down,
// with the repeats a keyboard sends while a key is held, shifts one gear; pressed twice within
// one frame it shifts no more than once; each press in a later frame shifts one more.
// Driven so at 16 frames a second, the first race is won.
TEST_F(CareerFirstRacesTest, EachPressOfTheShiftKeyShiftsOneGearAtAWindowsFrameRate) {
  auto* race = LoadRace<RaceCareer>();
  ASSERT_TRUE(race && UntilInControl(race));
  runtime_.SetVirtualClock(false);
  constexpr double kSlowFrame = 1 / 16.0;
  auto slowFrame = [&](std::initializer_list<SDL_Event> events) {
    input_->BeginFrame();
    for (const SDL_Event& e : events) input_->HandleEvent(e);
    input_->Update(static_cast<float>(kSlowFrame));
    runtime_.Frame(kSlowFrame);
  };
  auto space = [](bool down, bool repeat = false) {
    SDL_Event e = Key(SDL_SCANCODE_SPACE, SDLK_SPACE, down);
    e.key.repeat = repeat ? 1 : 0;
    return e;
  };
  // The revs are kept in the launch window until the light goes green.
  DragPlayerController* c = race->PlayerController.get();
  RacingCar* car = race->PlayerRaceCar();
  ASSERT_TRUE(c && car);
  bool held = true;
  slowFrame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  for (int frame = 0; frame < 16 * 20 && !c->RaceStarted; ++frame) {
    const bool down = car->Physics().EngineRpm() < c->OptimalLaunchRpm();
    if (down == held) {
      slowFrame({});
      continue;
    }
    held = down;
    slowFrame({Key(SDL_SCANCODE_W, SDLK_w, down)});
  }
  ASSERT_TRUE(c->RaceStarted);
  if (!held) slowFrame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  auto gear = [&] { return car->Physics().Gear(); };
  // Each press comes high in the revs, as a player's would: an early one stalls the engine.
  auto untilHighRevs = [&] {
    for (int frame = 0; frame < 16 * 10; ++frame) {
      if (car->Physics().EngineRpm() >= 0.8f * car->Physics().RevLimiter()) return true;
      slowFrame({});
    }
    return false;
  };
  ASSERT_EQ(gear(), 1);
  // Held for three quarters of a second, repeating from the second frame on.
  ASSERT_TRUE(untilHighRevs());
  slowFrame({space(true)});
  for (int frame = 0; frame < 12; ++frame) slowFrame({space(true, true)});
  slowFrame({space(false)});
  EXPECT_EQ(gear(), 2) << "a held Space";
  // Two presses within one frame.
  ASSERT_TRUE(untilHighRevs());
  slowFrame({space(true), space(false), space(true), space(false)});
  for (int frame = 0; frame < 8; ++frame) slowFrame({});
  EXPECT_EQ(gear(), 3) << "two presses in one frame";
  // A press in each of two later frames, before the quarter mile is run.
  for (int press = 4; press <= 5; ++press) {
    ASSERT_TRUE(untilHighRevs()) << "press " << press << ", gear " << gear();
    slowFrame({space(true)});
    slowFrame({space(false)});
    EXPECT_EQ(gear(), press);
  }
  for (int frame = 0; frame < 16 * 20 && !race->ResultShown(); ++frame) slowFrame({});
  slowFrame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  ASSERT_TRUE(race->ResultShown());
  EXPECT_TRUE(race->PlayerStatistics && race->PlayerStatistics->Winner);
}

TEST_F(CareerFirstRacesTest, ALostRaceIsShownAsALossAndPaysNothing) {
  const auto& profile = DependencyInjector::Resolve<Settings>()->Profile();
  const int32_t funds = profile->Funds();
  const size_t items =
      profile->Thrift()->InventoryItems() ? profile->Thrift()->InventoryItems()->Count() : 0;
  Outcome o = Race(Driver::Slow);
  ASSERT_GT(o.player, 0);
  ASSERT_GT(o.rival, 0);
  EXPECT_GT(o.player, o.rival);
  EXPECT_FALSE(o.won);
  EXPECT_FALSE(o.prizePopup);
  // The HUD took two thumbs at once while it raced; the result screen takes one again.
  EXPECT_TRUE(o.multitouch);
  EXPECT_FALSE(Ui().InputModule()->multitouch);
  EXPECT_EQ(profile->Funds(), funds);
  EXPECT_EQ(profile->Thrift()->InventoryItems() ? profile->Thrift()->InventoryItems()->Count() : 0,
            items);
  // The career stays at the race that was lost.
  EXPECT_EQ(NextCareerRace(), 1);
}

// A won race's prizes come up one card at a time, and the result screen's item row counts what
// was won as those cards and the storage do.
TEST_F(CareerFirstRacesTest, TheResultCountsTheItemsWonAsThePrizeCardsShowThem) {
  const auto& profile = DependencyInjector::Resolve<Settings>()->Profile();
  auto stored = [&] {
    const auto& items = profile->Thrift()->InventoryItems();
    return items ? static_cast<int>(items->Count()) : 0;
  };
  const int before = stored();
  Random::Shared().Seed(3);  // four prizes
  Outcome o = Race(Driver::Good);
  ASSERT_TRUE(o.won);
  // The cards come up after the win, each taken with the back key.
  int cards = o.prizePopups;
  RaceResultScreen* result = nullptr;
  ASSERT_TRUE(Until([&] {
    auto* box = Ui().GetScreen<SuperBoxController>();
    if (box && box->Shown() && Ui().IsInputEnabled()) {
      ++cards;
      box->OnBackPressed();
    }
    result = Ui().GetScreen<RaceResultScreen>();
    return result && result->Shown();
  }));
  std::string row;
  for (const Ptr<SceneObject>& r : result->rewardsList->Children()) {
    SceneObject* name = r->Find("Name");
    if (name && name->GetComponent<UiText>()->Text() == Localize("labelItem"))
      row = r->Find("Amount")->GetComponent<UiText>()->Text();
  }
  const int won = stored() - before;
  ASSERT_GT(won, 0);
  EXPECT_EQ(cards, won);
  EXPECT_EQ(row, "+" + std::to_string(won)) << cards << " prize cards, " << won << " stored";
}

// The advice after a lost first-stage race names on its button what the button does: the
// career's rival is no better a car, so the tip is about the driving and its button leads back
// to the career.
TEST_F(CareerFirstRacesTest, TheAdviceAfterALossNamesWhatItsButtonDoes) {
  Outcome o = Race(Driver::Slow);
  ASSERT_GT(o.player, 0);
  ASSERT_FALSE(o.won);
  AfterRaceTipsScreen* tips = nullptr;
  int wait = 0;
  ASSERT_TRUE(Until([&] {
    auto* result = Ui().GetScreen<RaceResultScreen>();
    if (result && result->Shown() && Ui().IsInputEnabled() && ++wait % 30 == 0)
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    tips = Ui().GetScreen<AfterRaceTipsScreen>();
    return tips && tips->Shown() && Ui().IsInputEnabled();
  }));
  Frames(2);
  EXPECT_NE(tips->ShownTip(), TipType::UpgradeCar);
  EXPECT_EQ(tips->primaryButtonText->Text(), Localize("buttonLabelOk"));
  Frames(30);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_after_loss_advice.png");
  // Come here by keys, the keys stand on its button at once: one Return presses it.
  EXPECT_EQ(Ui().InputModule()->Selected(), tips->primaryButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] {
    auto* career = Ui().GetScreen<CareerScreen>();
    return career && career->Shown();
  }));
}

// Late in the stage the rival's engine is well ahead of the stock starter's: its car ranks far
// enough above the player's that a loss is met with the advice to upgrade, which shows both
// ranks, and "not now" leads back to the career.
TEST_F(CareerFirstRacesTest, ALossToAStrongerCarAdvisesAnUpgrade) {
  Career().SetCurrentRaceNr(9);
  Outcome o = Race(Driver::Slow);
  ASSERT_GT(o.player, 0);
  ASSERT_FALSE(o.won);
  EXPECT_GE(o.rivalRank - o.playerRank, 50)
      << "rival " << o.rivalRank << ", player " << o.playerRank;
  AfterRaceTipsScreen* tips = nullptr;
  int wait = 0;
  ASSERT_TRUE(Until([&] {
    auto* result = Ui().GetScreen<RaceResultScreen>();
    if (result && result->Shown() && Ui().IsInputEnabled() && ++wait % 30 == 0)
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    tips = Ui().GetScreen<AfterRaceTipsScreen>();
    return tips && tips->Shown() && Ui().IsInputEnabled();
  }));
  Frames(2);
  EXPECT_EQ(tips->ShownTip(), TipType::UpgradeCar);
  EXPECT_EQ(tips->additionalButtonText->Text(), Localize("buttonLabelNotNow"));
  // The car beside the ranks is the player's, in the picture the garage keeps of it.
  Ptr<Texture2D> car = DependencyInjector::Resolve<CarAssetManager>()->GetCarThumbnail(
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar());
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(tips->playerCarPicture->Picture(), UiPictureAtlas::RuntimeName(car->name));
  Frames(30);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_after_loss_upgrade_advice.png");
  Click(tips->additionalButton->GameObject());
  EXPECT_TRUE(Until([&] {
    auto* career = Ui().GetScreen<CareerScreen>();
    return career && career->Shown();
  }));
}

// What the player buys before the third race, through the garage's services.
enum class Parts { Engine, Nitro, Every };

class CareerPartsTest : public CareerFirstRacesTest {
 protected:
  static Ptr<PlayerCar> Car() {
    return DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  }
  void Install(wire::UpgradeCategory category, wire::UpgradeUnit unit, int16_t schema) {
    auto model = New<UpgradeItemDataModel>();
    model->DefaultUpgradeSchema = schema;
    bool ok = false;
    auto manager = DependencyInjector::Resolve<CarUpgradesManager>();
    manager->Upgrade(Car(), category, unit, New<wire::Price>(), model,
                     {{Keep{manager}, [&] { ok = true; }}}, {});
    ASSERT_TRUE(Until([&] { return ok; }));
  }
  void Fit(Parts parts) {
    using wire::UpgradeCategory;
    using wire::UpgradeUnit;
    if (parts == Parts::Engine) {
      for (auto unit : {UpgradeUnit::UNIT_1, UpgradeUnit::UNIT_2, UpgradeUnit::UNIT_3,
                        UpgradeUnit::UNIT_4, UpgradeUnit::UNIT_5})
        Install(UpgradeCategory::ENGINE, unit, Upgrades::Schema_A);
    } else if (parts == Parts::Nitro) {
      Install(UpgradeCategory::NITRO, UpgradeUnit::UNIT_1, Upgrades::Schema_B);
    } else {
      // Every unit the car has, with the part its garage tile offers first.
      auto stock = PlayerCarUpgrades::StockCarOf(*Car());
      for (int c = 0; c <= static_cast<int>(UpgradeCategory::NITRO); ++c)
        for (int u = 0; u <= static_cast<int>(UpgradeUnit::UNIT_5); ++u) {
          const auto category = static_cast<UpgradeCategory>(c);
          const auto unit = static_cast<UpgradeUnit>(u);
          if (auto schema = PlayerCarUpgrades::GetDefaultUpgradeSchema(*stock, category, unit))
            Install(category, unit, *schema);
        }
    }
  }
};

class CareerUpgradedRaceTest : public CareerPartsTest,
                               public ::testing::WithParamInterface<Parts> {};

TEST_P(CareerUpgradedRaceTest, PartsBoughtForTheThirdRaceMakeItQuickerThanTheStockRuns) {
  Outcome first = Race(Driver::Good);
  Outcome second = Race(Driver::Good);
  ASSERT_TRUE(first.won && second.won);
  ASSERT_EQ(NextCareerRace(), 3);
  const double stock = std::min(first.player, second.player);
  const float stockPower = PlayerCarUpgrades::Power(*Car());
  Fit(GetParam());
  fireNitro = true;
  if (GetParam() != Parts::Nitro) EXPECT_GT(PlayerCarUpgrades::Power(*Car()), stockPower);
  Outcome third = Race(Driver::Good);
  ASSERT_GT(third.player, 0);
  EXPECT_LT(third.player, stock);
  EXPECT_TRUE(third.won);
}

std::string PartsName(const ::testing::TestParamInfo<Parts>& info) {
  static const char* const names[] = {"FiveEngineParts", "NitroKit", "EveryPart"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Career, CareerUpgradedRaceTest,
                         ::testing::Values(Parts::Engine, Parts::Nitro, Parts::Every), PartsName);

// The same third race, driven the same way with the car's nitro fired in third gear, three
// times over: stock, with the five engine parts, then with every part the car takes. Each step
// must be quicker than the one before: more power never makes the car lose time, and no part
// takes away what the engine parts gave.
TEST_F(CareerPartsTest, EveryPartBeatsTheFiveEnginePartsWhichBeatStock) {
  ASSERT_TRUE(Race(Driver::Good).won);
  ASSERT_TRUE(Race(Driver::Good).won);
  ASSERT_EQ(NextCareerRace(), 3);
  fireNitro = true;
  launchLook = 1;  // the same launch each time: the revs held at the window's lower edge
  const double stock = Race(Driver::Good).player;
  const double stockPower = PlayerCarUpgrades::Power(*Car());
  Career().SetCurrentRaceNr(2);
  Fit(Parts::Engine);
  const double engine = Race(Driver::Good).player;
  // The performance model takes a quarter mile to go with the cube root of weight per power:
  // the engine parts must bring at least half of the time it gives them.
  const double modelGain = stock * (1 - std::cbrt(stockPower / PlayerCarUpgrades::Power(*Car())));
  EXPECT_GT(stock - engine, modelGain / 2) << "the model gives " << modelGain << " s";
  Career().SetCurrentRaceNr(2);
  Fit(Parts::Every);
  const double every = Race(Driver::Good).player;
  std::printf("career race 3: stock %.3f s, five engine parts %.3f s, every part %.3f s\n", stock,
              engine, every);
  ASSERT_GT(stock, 0);
  EXPECT_LT(engine, stock);
  EXPECT_GT(engine, 0);
  EXPECT_LT(every, engine);
  EXPECT_GT(every, 0);
}

}  // namespace
