/*
 * Parses "id, name" text tables and answers rim lookups from the one PostConstruct loads. Lookups
 * by asset forward to those by id, and the displayed name is built from the asset name. The table
 * is not fixed after loading: RimIdOf adds names it does not find, and later lookups see them.
 */
#include "customization/customization_manager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "car_scene/garage/car_garage.h"
#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "customization/car_customization_applier_editable.h"
#include "engine/runtime/resources.h"
#include "player/player_cars.h"
#include "ui/text/localization.h"
#include "wire/CarCustomizationDraftData.h"
#include "wire/CustomizationAsset.h"

REFLECT(CustomizationManager, Object);
SERVICE(CustomizationManager)

namespace {
std::string_view Trim(std::string_view s) {
  // The carriage return is included so that tables with Windows line ends parse the same.
  const char* blanks = " \t\r\n";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}
}  // namespace

Ptr<Map<int32_t, std::string>> CustomizationManager::ReadCustomizationAssets(std::string_view path,
                                                                             int skipLines) {
  auto map = New<Map<int32_t, std::string>>();
  std::optional<std::string> text = Resources::LoadText(std::string(path) + ".txt");
  if (!text) return map;
  std::string_view rest = *text;
  int number = 0;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    // On a last line without a newline `end` is npos, and substr then takes all that remains.
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    // Skipped lines are counted too, so the number in an error message is the line's place in the
    // file, starting at 1.
    if (++number <= skipLines) continue;
    size_t comma = line.find(',');
    std::string_view key = Trim(line.substr(0, comma));
    int32_t id = 0;
    auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
    // The pointer check rejects trailing characters such as "7a", which from_chars alone would
    // accept as 7. A blank line after the header also throws, as it has no comma.
    if (comma == std::string_view::npos || key.empty() || ec != std::errc() ||
        ptr != key.data() + key.size()) {
      throw std::runtime_error(std::string(path) + ":" + std::to_string(number) +
                               ": not an id and a name");
    }
    // The comma is known to exist here. "7, alurad4 , x" gives id 7 and "alurad4".
    std::string_view value = line.substr(comma + 1);
    value = Trim(value.substr(0, value.find(',')));
    if (map->Contains(id)) {
      throw std::runtime_error(std::string(path) + ":" + std::to_string(number) + ": id " +
                               std::to_string(id) + " given twice");
    }
    map->Set(id, std::string(value));
  }
  return map;
}

CustomizationManager::CustomizationManager() = default;
CustomizationManager::~CustomizationManager() = default;

void CustomizationManager::PostConstruct() {
  rimsById_ = ReadCustomizationAssets(kRimsTable, kHeaderLines);
}

int32_t CustomizationManager::RimIdOf(const std::string& rimName) {
  // Starting at -1 makes the first id of an empty table 0; with a highest id of 12 a new name gets
  // 13.
  int32_t highest = -1;
  for (const auto& [id, name] : *rimsById_) {
    if (name == rimName) return id;
    highest = std::max(highest, id);
  }
  rimsById_->Set(highest + 1, rimName);
  return highest + 1;
}

std::optional<std::string> CustomizationManager::GetRimsAssetName(int32_t rimId) const {
  if (rimId < 1) return std::nullopt;
  if (const std::string* name = rimsById_->Find(rimId)) return *name;
  return std::nullopt;
}

std::optional<std::string> CustomizationManager::GetRimsAssetName(
    const wire::CustomizationAsset* rimsAsset) const {
  if (!rimsAsset) return std::nullopt;
  return GetRimsAssetName(rimsAsset->Id());
}

std::optional<std::string> CustomizationManager::GetRimsName(int32_t rimId) const {
  if (rimId < 1) return std::nullopt;
  // An id of 1 or more that the table lacks still yields a text, looked up under the bare key
  // "label".
  return Localize("label" + GetRimsAssetName(rimId).value_or(""));
}

std::optional<std::string> CustomizationManager::GetRimsName(
    const wire::CustomizationAsset* rimsAsset) const {
  if (!rimsAsset) return std::nullopt;
  return GetRimsName(rimsAsset->Id());
}
