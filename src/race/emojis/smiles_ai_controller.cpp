/*
 * Decides when the computer opponent shows an emoji by watching both cars and the player's emoji
 * every frame. Init must supply both cars and both emoji controllers first, as Update does nothing
 * while one of them or the settings is missing. Each check has its own flag, set before anything
 * is drawn, so a draw that shows nothing still uses up that reaction.
 */
#include "race/emojis/smiles_ai_controller.h"

#include <optional>
#include <vector>

#include "engine/runtime/random.h"
#include "engine/vehicle/vehicle.h"
#include "race/emojis/smile_controller.h"
#include "social/emojis/emoji_settings.h"
#include "social/emojis/random_ai_emoji.h"
#include "wire/EmojiPackType.h"
#include "wire/schema.h"

REFLECT(SmilesAiController, Component);

namespace {

void ShowDrawn(const RandomEmoji& emoji, SmileController& smile) {
  if (emoji.SmileType == SmileType::None) return;
  smile.SetEmoji(emoji.EmojiPackType, emoji.SmileType, emoji.EmojiFrames);
}

}  // namespace

void SmilesAiController::Init(RacingCar* raceCar, SmileController* playerSmile,
                              RacingCar* raceCarOpponent, SmileController* opponentSmile) {
  raceCar_ = raceCar;
  raceCarOpponent_ = raceCarOpponent;
  playerSmile_ = playerSmile;
  opponentSmile_ = opponentSmile;
  emojiPacksSettings_ = EmojiPacksSettings::Load();  // the "Emojis" settings asset
}

float SmilesAiController::Draw() {
  return random_ ? random_() : Random::Shared().Range(0.0f, 1.0f);
}

void SmilesAiController::Update() {
  RacingCar* player = raceCar_.get();
  RacingCar* opponent = raceCarOpponent_.get();
  SmileController* playerSmile = playerSmile_.get();
  SmileController* opponentSmile = opponentSmile_.get();
  if (!player || !opponent || !playerSmile || !opponentSmile || !emojiPacksSettings_) return;
  // The anger check comes last: an emoji just put up by an earlier check already counts as shown
  // and holds the answer back.
  CheckAccelerate(*opponent, *opponentSmile);
  CheckOpponentBeats(*player, *opponent, *opponentSmile);
  CheckPlayerBeats(*player, *opponent, *opponentSmile);
  CheckAnger(*playerSmile, *opponentSmile);
}

void SmilesAiController::CheckAccelerate(RacingCar& opponent, SmileController& smile) {
  if (accelerate_ || opponent.Physics().Throttle() <= 0) return;
  accelerate_ = true;
  // Half the time the free set, otherwise one of the packs, any of them alike.
  std::optional<wire::EmojiPackType> pack;
  const float setDraw = Draw();
  const wire::EnumInfo& packs = wire::Describe(wire::EmojiPackType{});
  if (setDraw > 0.5f && packs.count > 0) {
    // A draw of exactly 1 would index one past the end, hence the min. With four packs 0.6 gives
    // index 2, while 1.0 gives 4, cut to 3.
    uint32_t index = std::min(packs.count - 1, static_cast<uint32_t>(Draw() * packs.count));
    pack = static_cast<wire::EmojiPackType>(packs.entries[index].value);
  }
  const SmileType type = Draw() <= 0.5f ? SmileType::Mockery : SmileType::Fun;
  std::vector<std::string> frames;
  // When the lookup throws, the free set stands in and pack is reset, so that the event names the
  // set really shown.
  try {
    frames = emojiPacksSettings_->GetEmojiSet(pack)->GetEmojiFrames(type);
  } catch (const std::invalid_argument&) {
    frames = emojiPacksSettings_->FreeEmojiSet()->GetEmojiFrames(type);
    pack.reset();
  }
  smile.SetEmoji(pack, type, frames);
}

void SmilesAiController::CheckOpponentBeats(RacingCar& player, RacingCar& opponent,
                                            SmileController& smile) {
  if (opponentBeats_) return;
  const float lead = opponent.TrackPosition() - player.TrackPosition();
  // A lead of 5 m is normally ignored, but is enough once the opponent has reacted to being
  // behind. Exactly 10 m is not yet enough without that.
  if (lead <= kLeadToReact && !(playerBeats_ && lead > kLeadAfterBeingBehind)) return;
  opponentBeats_ = true;
  ShowDrawn(RandomAIEmoji::GetRandomEmoji(
                RandomAIEmoji::GetOpponentBeatsRandomEmoji(*emojiPacksSettings_)),
            smile);
}

void SmilesAiController::CheckPlayerBeats(RacingCar& player, RacingCar& opponent,
                                          SmileController& smile) {
  // Here a lead of exactly 10 m already counts.
  if (playerBeats_ || player.TrackPosition() - opponent.TrackPosition() < kLeadToReact) return;
  playerBeats_ = true;
  ShowDrawn(
      RandomAIEmoji::GetRandomEmoji(RandomAIEmoji::GetPlayerBeatsRandomEmoji(*emojiPacksSettings_)),
      smile);
}

void SmilesAiController::CheckAnger(SmileController& player, SmileController& opponent) {
  // While the opponent's own emoji is up the answer waits; it is lost if the player's angry one
  // goes first.
  if (monkey_ || player.CurrentSmile() != SmileType::Angry || opponent.SmileShown()) return;
  // Used up whatever the draw gives, nothing included.
  monkey_ = true;
  const float r = Draw();
  // An even draw gives angry 20%, tired 10%, fun 10% and no answer 60% of the time.
  SmileType answer = r <= 0.2f   ? SmileType::Angry
                     : r <= 0.3f ? SmileType::Tired
                     : r <= 0.4f ? SmileType::Fun
                                 : SmileType::None;
  if (answer != SmileType::None) opponent.SetSingleSmile(std::nullopt, answer);
}
