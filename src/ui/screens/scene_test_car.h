// A car as a scene describes it, for a scene started on its own and for races that bring
// their own car. In data, a map of these keys; an empty asset name means no car. Offline play
// builds the car (OfflineTestCarManager, which knows these as TestCar and TestPlayerCar).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/runtime/data_node.h"
#include "engine/runtime/reflection.h"
#include "wire/CustomizationVariant.h"
#include "wire/TuningAtelier.h"

struct SceneTestCar {
  std::string assetName;
  wire::CustomizationVariant variant = wire::CustomizationVariant::S;
  // The resource path of a physics template ("Physics/<name>"); empty for none.
  std::string physicsPrefab;
  std::optional<wire::TuningAtelier> tuningAtelier;
  bool useStockPaint = false;
  int32_t stockPaint = 0;
  int32_t rimId = -1;

  bool IsSet() const { return !assetName.empty(); }
  static bool ParseData(const DataNode& node, SceneTestCar& out, ParseContext& ctx);
};

// A test car with the paths of two YAML records: its CarDetails, and its Customization (or,
// when the name holds "-TA-", the Customizations catalogue of a tuning-atelier car).
struct SceneTestPlayerCar : SceneTestCar {
  std::string carDetails;
  std::string customization;

  bool IsAtelierCatalogue() const { return customization.find("-TA-") != std::string::npos; }
  static bool ParseData(const DataNode& node, SceneTestPlayerCar& out, ParseContext& ctx);
};
