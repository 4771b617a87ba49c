#include "ui/sprites/badge_color_config.h"

REFLECT(BadgeColorConfig, Object, FIELD(discountConfig), FIELD(newCarConfig),
        FIELD(outOfStockConfig), FIELD(inStockConfig), FIELD(customBuildConfig),
        FIELD(tuningAtelierConfig));

bool BadgeColorConfig::BadgeConfig::ParseData(const DataNode& node, BadgeConfig& out,
                                              ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "a badge expected: {SpriteColor, TextColor}");
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    if (entry.key == "SpriteColor") {
      ok = UiColor::ParseData(entry.value, out.SpriteColor, ctx) && ok;
    } else if (entry.key == "TextColor") {
      ok = UiColor::ParseData(entry.value, out.TextColor, ctx) && ok;
    } else {
      ctx.Error(entry.value, "unknown badge key " + entry.key);
      ok = false;
    }
  }
  return ok;
}
