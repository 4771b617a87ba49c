#pragma once
// The emojis an AI opponent shows by chance at the finish, by weight.

#include <optional>
#include <string>
#include <vector>

#include "social/emojis/emoji_settings.h"

class EmojiPacksSettings;

struct RandomEmoji {
  std::optional<wire::EmojiPackType> EmojiPackType;
  SmileType SmileType = SmileType::None;
  std::vector<std::string> EmojiFrames;
  int RandomChance = 0;
};

namespace RandomAIEmoji {
// An AI opponent that wins: nothing 10, pack Fun 35, pack Mockery 35, free Fun 20.
std::vector<RandomEmoji> GetOpponentBeatsRandomEmoji(const EmojiPacksSettings& settings);
// An AI opponent that loses: nothing 10, pack Sad 35, pack Angry 35, free Sad 20.
std::vector<RandomEmoji> GetPlayerBeatsRandomEmoji(const EmojiPacksSettings& settings);
// A draw from 0 to the sum of the weights, both ends included, walked through the entries.
RandomEmoji GetRandomEmoji(const std::vector<RandomEmoji>& entries);
// The same with a given draw.
RandomEmoji PickEmoji(const std::vector<RandomEmoji>& entries, int draw);
}  // namespace RandomAIEmoji
