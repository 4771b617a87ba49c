/*
 * Registers the six badge fields for reflection, so that the asset can fill them by name, and
 * reads each badge from a map with two colour keys.
 */
#include "ui/sprites/badge_color_config.h"

#include "engine/runtime/data_map.h"

REFLECT(BadgeColorConfig, Object, FIELD(discountConfig), FIELD(newCarConfig),
        FIELD(outOfStockConfig), FIELD(inStockConfig), FIELD(customBuildConfig),
        FIELD(tuningAtelierConfig));

bool BadgeColorConfig::BadgeConfig::ParseData(const DataNode& node, BadgeConfig& out,
                                              ParseContext& ctx) {
  return ParseMap(node, "a badge: {SpriteColor, TextColor}", ctx,
                  {{"SpriteColor", out.SpriteColor}, {"TextColor", out.TextColor}});
}
