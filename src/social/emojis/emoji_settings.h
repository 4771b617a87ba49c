#pragma once
// The emoji data: the kinds of emoji, the free set and the sets sold as packs, read from the
// settings asset "Emojis" (assets/Emojis.yaml). Pictures are named as the UI names them.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "ui/sprites/smile_type.h"
#include "wire/wire_fwd.h"

namespace InRaceEmojiKinds {
// The kinds a player can send.
inline bool IsSmile(SmileType type) {
  return type >= SmileType::Fun && type <= SmileType::Sad;
}
}  // namespace InRaceEmojiKinds

// One emoji of a set: its icon and its frames (one frame is a still emoji).
struct EmojiData {
  SmileType type = SmileType::None;
  std::string icon;
  std::vector<std::string> animationFrames;
  static bool ParseData(const DataNode& node, EmojiData& out, ParseContext& ctx);
};

class EmojisSetSettings : public Object {
  REFLECTED;

 public:
  std::vector<EmojiData> emojis;

  // The first entry of a kind, or an empty one (no icon, no frames).
  EmojiData GetEmojiData(SmileType type) const;
  std::string GetEmojiIcon(SmileType type) const { return GetEmojiData(type).icon; }
  std::vector<std::string> GetEmojiFrames(SmileType type) const {
    return GetEmojiData(type).animationFrames;
  }
};

struct EmojiPackSettings {
  wire::EmojiPackType type{};
  Ptr<EmojisSetSettings> setSettings;
  static bool ParseData(const DataNode& node, EmojiPackSettings& out, ParseContext& ctx);
};

class EmojiPacksSettings : public Object {
  REFLECTED;

 public:
  static constexpr const char* PATH = "Emojis";

  // As read from the asset: the free set's emojis and the packs.
  std::vector<EmojiData> freeEmojis;
  std::vector<EmojiPackSettings> packs;

  const Ptr<EmojisSetSettings>& FreeEmojiSet() const;

  // The set of a pack, the free set for none. A pack without settings throws
  // std::invalid_argument("EmojiPackSettings is null!").
  Ptr<EmojisSetSettings> GetEmojiSet(std::optional<wire::EmojiPackType> pack) const;
  // For a pack named by someone else (a peer, a server record): an unknown pack is shown from
  // the free set instead of not at all.
  Ptr<EmojisSetSettings> GetEmojiSetOrFree(std::optional<wire::EmojiPackType> pack) const;

  // The game's settings asset; an empty set of settings when it is missing.
  static Ptr<EmojiPacksSettings> Load();

 private:
  mutable Ptr<EmojisSetSettings> freeEmojiSet_;
};
