// The bot opponent's emojis: one at its first touch of the accelerator, one each when a car
// leads by 10 m (the opponent's again at 1 m once it has fallen behind), and an answer to the
// player's anger; each once a race.
#include "race/emojis/smiles_ai_controller.h"

#include <gtest/gtest.h>

#include <deque>

#include "../../engine/vehicle/drag_driver.h"
#include "../sim_drag_car.h"
#include "core/injector.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_picture.h"
#include "race/emojis/smile_controller.h"
#include "ui/ui_test_fixture.h"

namespace race_testing {

// A car placed on the track by the test.
class PlacedCar : public SimDragCar {
  REFLECTED;

 public:
  float position = 0;
  float TrackPosition() const override { return position; }
};
REFLECT(PlacedCar, SimDragCar);

namespace {

class SmilesAiControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = Resources::Root();
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
    runtime_.SetVirtualClock(true, 1'000'000);
    runtime_.NewScene("Race");
    auto desc = vehicle::testing::MakeCar({250, 1300});
    player_ = Make("Player", desc, false, playerSmile_);
    opponent_ = Make("Opponent", desc, true, opponentSmile_);
    NewAi();
    opponentSmile_->OnOpponentSmileUsed +=
        {opponentSmile_, [this](std::optional<wire::EmojiPackType> pack, SmileType type) {
           if (type != SmileType::None) shown_.push_back({pack, type});
         }};
    runtime_.Frame();
  }
  void TearDown() override {
    DependencyInjector::ClearCache();
    Resources::SetRoot(previousRoot_);
    Resources::ClearCache();
  }
  // A controller of a new race, its four checks unused.
  void NewAi() {
    if (ai_) Destroy(ai_);
    ai_ = opponentSmile_->GameObject()->AddComponent<SmilesAiController>().get();
    ai_->SetRandom([this] {
      if (draws_.empty()) return 0.99f;
      float r = draws_.front();
      draws_.pop_front();
      return r;
    });
    ai_->Init(player_, playerSmile_, opponent_, opponentSmile_);
  }
  PlacedCar* Make(const char* name, const vehicle::VehicleDesc& desc, bool opponent,
                  SmileController*& smile) {
    Ptr<SceneObject> o = SceneObject::Create(name);
    auto car = o->AddComponent<PlacedCar>();
    car->Build(desc, simulator_, opponent);
    SceneObject* holder = SceneObject::Create(std::string(name) + "Smile", o.get()).get();
    smile = holder->AddComponent<SmileController>().get();
    smile->picture = SceneObject::Create("Picture", holder)->AddComponent<UiPicture>().get();
    return car.get();
  }

  Runtime runtime_;
  std::filesystem::path previousRoot_;
  vehicle::VehicleSimulator simulator_;
  PlacedCar* player_ = nullptr;
  PlacedCar* opponent_ = nullptr;
  SmileController* playerSmile_ = nullptr;
  SmileController* opponentSmile_ = nullptr;
  SmilesAiController* ai_ = nullptr;
  std::deque<float> draws_;
  std::vector<std::pair<std::optional<wire::EmojiPackType>, SmileType>> shown_;
};

TEST_F(SmilesAiControllerTest, TheFirstTouchOfTheAcceleratorShowsOneEmoji) {
  runtime_.Frame();
  EXPECT_FALSE(ai_->AccelerateFired());
  // A pack's set (draw above one half, the first pack) and Fun (above one half).
  draws_ = {0.8f, 0.0f, 0.7f};
  opponent_->Physics().SetThrottle(1);
  runtime_.Frame();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].first, wire::EmojiPackType::EMOJI_PACK_1);
  EXPECT_EQ(shown_[0].second, SmileType::Fun);
  // The free set and Mockery would follow, but the check is used up.
  draws_ = {0.2f, 0.3f};
  opponentSmile_->SetEmoji(std::nullopt, SmileType::None, {});
  for (int i = 0; i < 10; ++i) runtime_.Frame();
  EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(SmilesAiControllerTest, FallingBehindThenPullingAheadEachReactOnce) {
  opponent_->position = 5;
  runtime_.Frame();
  EXPECT_FALSE(ai_->OpponentBeatsFired());
  EXPECT_FALSE(ai_->PlayerBeatsFired());
  // The player 10 m ahead.
  opponent_->position = 0;
  player_->position = 10;
  runtime_.Frame();
  EXPECT_TRUE(ai_->PlayerBeatsFired());
  EXPECT_FALSE(ai_->OpponentBeatsFired());
  // Once behind, the opponent reacts to a lead of more than a metre, not less.
  player_->position = 100;
  opponent_->position = 100.5f;
  runtime_.Frame();
  EXPECT_FALSE(ai_->OpponentBeatsFired());
  opponent_->position = 101.5f;
  runtime_.Frame();
  EXPECT_TRUE(ai_->OpponentBeatsFired());
}

TEST_F(SmilesAiControllerTest, ThePlayersAngerGetsOneAnswerByTheDraw) {
  struct Case {
    float draw;
    SmileType answer;
  };
  for (Case c : {Case{0.1f, SmileType::Angry}, Case{0.25f, SmileType::Tired},
                 Case{0.35f, SmileType::Fun}, Case{0.9f, SmileType::None}}) {
    NewAi();
    playerSmile_->SetSingleSmile(std::nullopt, SmileType::None);
    opponentSmile_->SetSingleSmile(std::nullopt, SmileType::None);
    draws_ = {c.draw};
    playerSmile_->SetSingleSmile(std::nullopt, SmileType::Angry);
    runtime_.Frame();
    EXPECT_TRUE(ai_->AngerAnswered());
    EXPECT_EQ(opponentSmile_->CurrentSmile(), c.answer) << c.draw;
    // Used up: the next anger gets nothing.
    opponentSmile_->SetSingleSmile(std::nullopt, SmileType::None);
    draws_ = {0.1f};
    runtime_.Frame();
    EXPECT_EQ(opponentSmile_->CurrentSmile(), SmileType::None);
  }
}

}  // namespace
}  // namespace race_testing
