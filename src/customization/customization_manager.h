#pragma once

// The customization service: the tables that map the catalogue's numeric rim and decal ids
// to asset names, and the rim names shown to the player.
//
//   Inject<CustomizationManager> customization{this};
//   std::optional<std::string> name = customization->GetRimsAssetName(7);  // "alurad4"
//
// A table is a text resource: some header lines, then one "id, asset name[, ...]" line per
// asset; further fields are ignored. The rim table "Rims" is read once when the service is
// made. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

namespace wire {
class CustomizationAsset;
}

class CustomizationManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* kRimsTable = "Rims";
  static constexpr const char* kDecalsTable = "Decals/Decals";
  static constexpr int kHeaderLines = 2;

  // Reads a table resource ("NAME" is the file NAME.txt under the assets); a missing one
  // gives an empty map. Throws std::runtime_error on a line that does not parse or an id
  // given twice.
  static Ptr<Map<int32_t, std::string>> ReadCustomizationAssets(std::string_view path,
                                                                int skipLines);

  // Null below 1 and for an id the table does not hold.
  std::optional<std::string> GetRimsAssetName(int32_t rimId) const;
  std::optional<std::string> GetRimsAssetName(const wire::CustomizationAsset* rimsAsset) const;
  // The localized "label" + asset name; null below 1.
  std::optional<std::string> GetRimsName(int32_t rimId) const;
  std::optional<std::string> GetRimsName(const wire::CustomizationAsset* rimsAsset) const;

  const Map<int32_t, std::string>& RimsById() const { return *rimsById_; }

 protected:
  void PostConstruct();

 private:
  Ptr<Map<int32_t, std::string>> rimsById_ = New<Map<int32_t, std::string>>();
};
