/*
 * Backs the action types of a customization session: it names them for the analytics, replaces a
 * null price with an empty one so that code summing the cart can dereference it, and derives the
 * colours shown for tints and decals.
 */
#include "customization/session/customization_action.h"

#include "core/extensions/base_types_extensions.h"

const char* ActionTypeName(ActionType type) {
  switch (type) {
    case ActionType::StockPaint:
      return "StockPaint";
    case ActionType::Rims:
      return "Rims";
    case ActionType::Tint:
      return "Tint";
    case ActionType::CustomPaint:
      return "CustomPaint";
    case ActionType::Decals:
      return "Decals";
    case ActionType::CustomParts:
      return "CustomParts";
    case ActionType::Underglow:
      return "Underglow";
  }
  return "";
}

CustomizationAction::CustomizationAction(ActionType type, Ptr<wire::Price> price)
    : Type(type), Price(price ? std::move(price) : New<wire::Price>()) {}

// DisplayColor is computed from the Color member, as the parameter has been moved out by then;
// Color has to stay declared before it.
TintAction::TintAction(Ptr<wire::Price> price, Ptr<wire::CustomizationColor> tint)
    : CustomizationAction(ActionType::Tint, std::move(price)),
      Color(std::move(tint)),
      DisplayColor(Color ? BaseTypesExtensions::IntToColor(Color->Color()) : glm::vec4(0)) {}

bool DecalsAction::IsColored() const {
  return (ActionTypeOfDecal == DecalsActionType::Add ||
          ActionTypeOfDecal == DecalsActionType::Edit) &&
         DecalLayerNew && DecalLayerNew->HasColor();
}

std::optional<glm::vec4> DecalsAction::GetColor() const {
  if (!IsColored()) return std::nullopt;
  return BaseTypesExtensions::IntToColor(DecalLayerNew->Color());
}
