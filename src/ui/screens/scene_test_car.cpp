/*
 * Reads a test car from a data map, with one shared reader behind both car types. ReadTestCar
 * checks the keys, then fills the common fields; the player car passes its two extra keys in as
 * allowed and reads them itself afterwards. Problems with the map, its keys or its enum names are
 * reported through the ParseContext, and false is returned.
 */
#include "ui/screens/scene_test_car.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "wire/record.h"

namespace {

template <class T>
bool ReadKey(const DataNode& node, std::string_view key, T& out, ParseContext& ctx) {
  const DataNode* value = node.Find(key);
  // A missing or null key succeeds and leaves the field's default: without "rimId" the car keeps
  // -1.
  return !value || value->IsNull() || FieldTraits<T>::Parse(*value, out, ctx);
}

// Wire enumerations by name.
template <class E>
bool ReadEnum(const DataNode& node, std::string_view key, std::optional<E>& out,
              ParseContext& ctx) {
  const DataNode* value = node.Find(key);
  if (!value || value->IsNull()) return true;
  E parsed{};
  if (!value->IsScalar() || !wire::EnumFromName(value->scalar, parsed)) {
    ctx.Error(*value, "unknown value '" + value->scalar + "'");
    return false;
  }
  out = parsed;
  return true;
}

bool ReadTestCar(const DataNode& node, SceneTestCar& out, ParseContext& ctx,
                 std::initializer_list<std::string_view> more) {
  if (node.IsNull()) return true;
  if (!node.IsMap()) {
    ctx.Error(node, "a test car is a map");
    return false;
  }
  static constexpr std::string_view keys[] = {"assetName",     "variant",       "physicsPrefab",
                                              "tuningAtelier", "useStockPaint", "stockPaint",
                                              "rimId"};
  // Keys are checked before a field is written, so a misspelt "rimID" fails the parse and leaves
  // the car untouched.
  for (const DataEntry& entry : node.entries) {
    bool known = std::find(std::begin(keys), std::end(keys), entry.key) != std::end(keys) ||
                 std::find(more.begin(), more.end(), entry.key) != more.end();
    if (!known) {
      ctx.Error(entry.value, "a test car has no key " + entry.key);
      return false;
    }
  }
  // The car's variant is not optional, so it is read into a local one first; with no "variant" key
  // the default S stays.
  std::optional<wire::CustomizationVariant> variant;
  if (!ReadEnum(node, "variant", variant, ctx) ||
      !ReadEnum(node, "tuningAtelier", out.tuningAtelier, ctx))
    return false;
  if (variant) out.variant = *variant;
  return ReadKey(node, "assetName", out.assetName, ctx) &&
         ReadKey(node, "physicsPrefab", out.physicsPrefab, ctx) &&
         ReadKey(node, "useStockPaint", out.useStockPaint, ctx) &&
         ReadKey(node, "stockPaint", out.stockPaint, ctx) && ReadKey(node, "rimId", out.rimId, ctx);
}

}  // namespace

bool SceneTestCar::ParseData(const DataNode& node, SceneTestCar& out, ParseContext& ctx) {
  return ReadTestCar(node, out, ctx, {});
}

bool SceneTestPlayerCar::ParseData(const DataNode& node, SceneTestPlayerCar& out,
                                   ParseContext& ctx) {
  // A null node has already passed as a car with its defaults, so the extra keys are looked up
  // only in a real map.
  return ReadTestCar(node, out, ctx, {"carDetails", "customization"}) &&
         (node.IsNull() || (ReadKey(node, "carDetails", out.carDetails, ctx) &&
                            ReadKey(node, "customization", out.customization, ctx)));
}
