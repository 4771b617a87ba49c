#pragma once

// The priced changes of a customization session: each edit of the car records one action, which
// the cart lists line by line, whose prices are summed for the purchase and which the analytics
// count. Actions are not edited in place: a changed choice replaces the earlier action.
//
//   auto action = New<CustomPaintAction>(price, wire::CarPart::HOOD, red);
//   session->AddAction(action);
//
// Every action has a price (an empty one when it is free). Main thread only.

#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "customization/car_customization_data.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/CarPart.h"
#include "wire/CustomizationColor.h"
#include "wire/DecalLayer.h"
#include "wire/DecalView.h"
#include "wire/Price.h"

enum class ActionType {
  StockPaint = 0,
  Rims = 1,
  Tint = 2,
  CustomPaint = 3,
  Decals = 4,
  CustomParts = 5,
  Underglow = 6
};
enum class DecalsActionType { Add = 0, Delete = 1, Edit = 2 };
enum class UnderglowActionType { Install = 0, Delete = 1 };

const char* ActionTypeName(ActionType type);

class CustomizationAction : public Object {
 public:
  // A null price is stored as an empty one.
  CustomizationAction(ActionType type, Ptr<wire::Price> price);

  const ActionType Type;
  const Ptr<wire::Price> Price;
};

class StockPaintAction : public CustomizationAction {
 public:
  StockPaintAction(Ptr<wire::Price> price, const glm::vec4& color)
      : CustomizationAction(ActionType::StockPaint, std::move(price)), DisplayColor(color) {}
  glm::vec4 DisplayColor;
};

class RimsAction : public CustomizationAction {
 public:
  RimsAction(Ptr<wire::Price> price, std::optional<glm::vec4> color,
             std::optional<std::string> assetName)
      : CustomizationAction(ActionType::Rims, std::move(price)),
        Color(color),
        AssetName(std::move(assetName)) {}
  std::optional<glm::vec4> Color;
  std::optional<std::string> AssetName;
};

class TintAction : public CustomizationAction {
 public:
  TintAction(Ptr<wire::Price> price, Ptr<wire::CustomizationColor> tint);
  Ptr<wire::CustomizationColor> Color;
  glm::vec4 DisplayColor;
};

class CustomPaintAction : public CustomizationAction {
 public:
  CustomPaintAction(Ptr<wire::Price> price, wire::CarPart part, const glm::vec4& color)
      : CustomizationAction(ActionType::CustomPaint, std::move(price)),
        CarPart(part),
        Color(color) {}
  wire::CarPart CarPart;
  glm::vec4 Color;
};

class DecalsAction : public CustomizationAction {
 public:
  DecalsAction(Ptr<wire::Price> price, wire::DecalView side, DecalsActionType type,
               Ptr<wire::DecalLayer> decalLayerNew, Ptr<wire::DecalLayer> decalLayerOld)
      : CustomizationAction(ActionType::Decals, std::move(price)),
        Side(side),
        DecalLayerNew(std::move(decalLayerNew)),
        DecalLayerOld(std::move(decalLayerOld)),
        ActionTypeOfDecal(type) {}

  // An added or edited layer with a colour.
  bool IsColored() const;
  std::optional<glm::vec4> GetColor() const;

  wire::DecalView Side;
  Ptr<wire::DecalLayer> DecalLayerNew, DecalLayerOld;
  DecalsActionType ActionTypeOfDecal;
};

class CustomPartsAction : public CustomizationAction {
 public:
  using PartsMap = Map<wire::CarPart, Ptr<CarCustomizationData::CarPartInfo>>;
  CustomPartsAction(Ptr<wire::Price> price, Ptr<PartsMap> parts)
      : CustomizationAction(ActionType::CustomParts, std::move(price)), Parts(std::move(parts)) {}
  Ptr<PartsMap> Parts;
};

class UnderglowAction : public CustomizationAction {
 public:
  // A removal is free whatever price it is given.
  UnderglowAction(UnderglowActionType type, Ptr<wire::Price> price)
      : CustomizationAction(ActionType::Underglow,
                            type == UnderglowActionType::Delete ? nullptr : std::move(price)),
        ActionTypeOfUnderglow(type) {}
  const UnderglowActionType ActionTypeOfUnderglow;
};
