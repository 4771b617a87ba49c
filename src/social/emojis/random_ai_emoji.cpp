/*
 * Builds a weighted table of emojis for each outcome of a race against an AI opponent and picks
 * one entry from it. Table lays out four entries whose weights, 10, 35, 35 and 20, add up to 100,
 * and Entry looks up each one's frames. GetRandomEmoji makes the draw and PickEmoji turns it into
 * an entry.
 */
#include "social/emojis/random_ai_emoji.h"

#include "engine/runtime/random.h"
#include "wire/EmojiPackType.h"

namespace {

RandomEmoji Entry(const EmojiPacksSettings& settings, std::optional<wire::EmojiPackType> pack,
                  SmileType type, int chance) {
  RandomEmoji out;
  out.EmojiPackType = pack;
  out.SmileType = type;
  out.RandomChance = chance;
  // The "show nothing" entry keeps empty frames and needs no set.
  if (type != SmileType::None)
    out.EmojiFrames = settings.GetEmojiSetOrFree(pack)->GetEmojiFrames(type);
  return out;
}

std::vector<RandomEmoji> Table(const EmojiPacksSettings& settings, SmileType first,
                               SmileType second, SmileType free) {
  constexpr auto kPack = wire::EmojiPackType::EMOJI_PACK_1;
  return {Entry(settings, std::nullopt, SmileType::None, 10), Entry(settings, kPack, first, 35),
          Entry(settings, kPack, second, 35), Entry(settings, std::nullopt, free, 20)};
}

}  // namespace

std::vector<RandomEmoji> RandomAIEmoji::GetOpponentBeatsRandomEmoji(
    const EmojiPacksSettings& settings) {
  return Table(settings, SmileType::Fun, SmileType::Mockery, SmileType::Fun);
}

std::vector<RandomEmoji> RandomAIEmoji::GetPlayerBeatsRandomEmoji(
    const EmojiPacksSettings& settings) {
  return Table(settings, SmileType::Sad, SmileType::Angry, SmileType::Sad);
}

RandomEmoji RandomAIEmoji::PickEmoji(const std::vector<RandomEmoji>& entries, int draw) {
  if (entries.empty()) return {};
  for (const RandomEmoji& entry : entries) {
    // Each weight is taken off until the draw falls below zero. With 10, 35, 35, 20, a draw of 9
    // gives the first entry, 10 the second, 45 the third and 80 the fourth.
    draw -= entry.RandomChance;
    if (draw < 0) return entry;
  }
  // Reached when the draw is at least the sum: of the 101 draws from 0 to 100, the 100 lands here,
  // so the first entry gets 11 of them.
  return entries.front();
}

RandomEmoji RandomAIEmoji::GetRandomEmoji(const std::vector<RandomEmoji>& entries) {
  int sum = 0;
  for (const RandomEmoji& entry : entries) sum += entry.RandomChance;
  return PickEmoji(entries, Random::Shared().Range(0, sum + 1));
}
