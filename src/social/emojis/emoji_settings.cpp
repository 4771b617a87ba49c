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
  return FieldTraits<std::vector<EmojiData>>::Parse(node, out->emojis, ctx);
}

}  // namespace

bool EmojiData::ParseData(const DataNode& node, EmojiData& out, ParseContext& ctx) {
  return ParseMap(
      node, "an emoji", ctx,
      {{"type", out.type}, {"icon", out.icon}, {"animationFrames", out.animationFrames}});
}

bool EmojiPackSettings::ParseData(const DataNode& node, EmojiPackSettings& out, ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "an emoji pack expected");
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    if (entry.key == "type") {
      int32_t value = 0;
      if (!entry.value.IsScalar() ||
          !wire::EnumValue(wire::Describe(wire::EmojiPackType{}), entry.value.scalar, value)) {
        ctx.Error(entry.value, "unknown emoji pack '" + entry.value.scalar + "'");
        ok = false;
      }
      out.type = static_cast<wire::EmojiPackType>(value);
    } else if (entry.key == "emojis") {
      ok = ParseSet(entry.value, out.setSettings, ctx) && ok;
    } else {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
    }
  }
  return ok;
}

EmojiData EmojisSetSettings::GetEmojiData(SmileType type) const {
  for (const EmojiData& data : emojis) {
    if (data.type == type) return data;
  }
  return {};
}

Ptr<EmojisSetSettings> EmojiPacksSettings::GetEmojiSet(
    std::optional<wire::EmojiPackType> pack) const {
  if (!pack) return FreeEmojiSet();
  for (const EmojiPackSettings& settings : packs) {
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
