// The colours of the car dealer's badges (discount, new, out of stock, in stock, custom build,
// tuning atelier): a settings asset at "Config/BadgeColorConfig".
//
//   type: BadgeColorConfig
//   discountConfig: {SpriteColor: "#DE1260", TextColor: "#FFFFFF"}
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"

class BadgeColorConfig : public Object {
  REFLECTED;

 public:
  // A badge's background and text colour; white unless set.
  struct BadgeConfig {
    UiColor SpriteColor{0xFFFFFFFF};
    UiColor TextColor{0xFFFFFFFF};
    static bool ParseData(const DataNode& node, BadgeConfig& out, ParseContext& ctx);
  };

  BadgeConfig discountConfig;
  BadgeConfig newCarConfig;
  BadgeConfig outOfStockConfig;
  BadgeConfig inStockConfig;
  BadgeConfig customBuildConfig;
  BadgeConfig tuningAtelierConfig;
};
