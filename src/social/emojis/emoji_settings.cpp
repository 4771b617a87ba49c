/*
 * Parses the emoji sets and packs out of the settings asset, then looks emojis up by kind and sets
 * by pack. A lookup by kind does not fail but may come back empty. A lookup by pack throws when it
 * finds no set, unless the caller picks the variant that falls back to the free set.
 */
#include "social/emojis/emoji_settings.h"

#include "engine/runtime/data_map.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/resources.h"
#include "wire/EmojiPackType.h"
#include "wire/record.h"

REFLECT(EmojisSetSettings, Object, FIELD(emojis));
REFLECT(EmojiPacksSettings, Object, FIELD(freeEmojis), FIELD(packs));

namespace {

bool ParseSet(const DataNode& node, Ptr<EmojisSetSettings>& out, ParseContext& ctx) {
  out = New<EmojisSetSettings>();
  // The node is the list of emojis itself, not a map holding one.
  return FieldTraits<std::vector<EmojiData>>::Parse(node, out->emojis, ctx);
}

}  // namespace

bool EmojiData::ParseData(const DataNode& node, EmojiData& out, ParseContext& ctx) {
  return ParseMap(
      node, "an emoji", ctx,
      {{"type", out.type}, {"icon", out.icon}, {"animationFrames", out.animationFrames}});
}

bool EmojiPackSettings::ParseData(const DataNode& node, EmojiPackSettings& out, ParseContext& ctx) {
  // The pack's type is named as the wire enumeration names it.
  auto type = [&out](const DataNode& value, ParseContext& c) {
    int32_t number = 0;
    const bool known = value.IsScalar() &&
                       wire::EnumValue(wire::Describe(wire::EmojiPackType{}), value.scalar, number);
    if (!known) c.Error(value, "unknown emoji pack '" + value.scalar + "'");
    out.type = static_cast<wire::EmojiPackType>(number);
    return known;
  };
  auto emojis = [&out](const DataNode& value, ParseContext& c) {
    return ParseSet(value, out.setSettings, c);
  };
  return ParseMap(node, "an emoji pack", ctx, {MapField("type", type), MapField("emojis", emojis)});
}

EmojiData EmojisSetSettings::GetEmojiData(SmileType type) const {
  for (const EmojiData& data : emojis) {
    if (data.type == type) return data;
  }
  // A kind missing from the set has no frames, which EmojiOnPathView::ShowEmoji refuses by
  // throwing, so check the frames before showing it.
  return {};
}

Ptr<EmojisSetSettings> EmojiPacksSettings::GetEmojiSet(
    std::optional<wire::EmojiPackType> pack) const {
  if (!pack) return FreeEmojiSet();
  for (const EmojiPackSettings& settings : packs) {
    // An entry whose set is null is passed over, so a later entry of the same type can still
    // answer; the throw comes when none does.
    if (settings.type == *pack && settings.setSettings) return settings.setSettings;
  }
  throw std::invalid_argument("EmojiPackSettings is null! (pack)");
}

Ptr<EmojisSetSettings> EmojiPacksSettings::GetEmojiSetOrFree(
    std::optional<wire::EmojiPackType> pack) const {
  try {
    return GetEmojiSet(pack);
  } catch (const std::invalid_argument&) {
    return FreeEmojiSet();
  }
}

const Ptr<EmojisSetSettings>& EmojiPacksSettings::FreeEmojiSet() const {
  // Built on first use and then shared by all callers; emojis put into freeEmojis afterwards do
  // not reach it.
  if (!freeEmojiSet_) {
    freeEmojiSet_ = New<EmojisSetSettings>();
    freeEmojiSet_->emojis = freeEmojis;
  }
  return freeEmojiSet_;
}

Ptr<EmojiPacksSettings> EmojiPacksSettings::Load() {
  if (Ptr<EmojiPacksSettings> settings = Resources::Load<EmojiPacksSettings>(PATH)) {
    return settings;
  }
  return New<EmojiPacksSettings>();
}
