#pragma once

// The emojis of an AI opponent in a bot match: a first one when it touches the accelerator, one
// when it pulls ahead, one when it falls behind, and an answer to the player's angry emoji.
// Each of the four fires at most once a race.
//
//   auto ai = opponentEmoji->GameObject()->AddComponent<SmilesAiController>();
//   ai->Init(playerCar, playerSmile, opponentCar, opponentSmile);
//
// Lifetime: a scene component of the race, on the opponent's emoji object.

#include <functional>

#include "car_scene/racing_car.h"
#include "engine/runtime/component.h"

class EmojiPacksSettings;
class SmileController;

class SmilesAiController : public Component {
  REFLECTED;

 public:
  // Metres one car must lead by before the opponent reacts.
  static constexpr float kLeadToReact = 10.0f;
  // Metres the opponent must lead by once it has reacted to falling behind.
  static constexpr float kLeadAfterBeingBehind = 1.0f;

  void Init(RacingCar* raceCar, SmileController* playerSmile, RacingCar* raceCarOpponent,
            SmileController* opponentSmile);
  // Every draw goes through this; tests give their own. Uniform in [0, 1].
  void SetRandom(std::function<float()> random) { random_ = std::move(random); }

  void Update() override;

  bool AccelerateFired() const { return accelerate_; }
  bool OpponentBeatsFired() const { return opponentBeats_; }
  bool PlayerBeatsFired() const { return playerBeats_; }
  bool AngerAnswered() const { return monkey_; }

 private:
  void CheckAccelerate(RacingCar& opponent, SmileController& smile);
  void CheckOpponentBeats(RacingCar& player, RacingCar& opponent, SmileController& smile);
  void CheckPlayerBeats(RacingCar& player, RacingCar& opponent, SmileController& smile);
  void CheckAnger(SmileController& player, SmileController& opponent);
  float Draw();

  Ptr<EmojiPacksSettings> emojiPacksSettings_;
  RacingCarRef raceCar_, raceCarOpponent_;
  Ref<SmileController> playerSmile_, opponentSmile_;
  std::function<float()> random_;
  bool accelerate_ = false, opponentBeats_ = false, playerBeats_ = false, monkey_ = false;
};
