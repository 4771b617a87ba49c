/*
 * Reads tutorial stage records strictly, finds a stage by its number and loads the settings asset
 * that fits a type's remote switch. Load turns the type into its name, asks
 * TutorialRemoteConfigManager for the variant of that name and passes both to the loader. The same
 * name thus selects the switch and the asset, so TutorialTypeName ties the two together.
 */
#include "tutorial/tutorial_stages_settings.h"

#include <array>
#include <string_view>

#include "core/data/gameplay_settings_loader.h"
#include "core/injector.h"
#include "engine/runtime/data_node.h"
#include "engine/ui/ui_text.h"
#include "tutorial/tutorial_remote_config_manager.h"
#include "wire/schema.h"

REFLECT(TutorialStagesSettings, Object, FIELD(isEnable), FIELD(minMajorVersion),
        FIELD(minMinorVersion), FIELD(minPathVersion), FIELD(stages));

namespace {

// A missing key is a success that leaves out untouched: in a fresh TutorialStage,
// hideTutorialUIBetweenStages stays true. False means the key is there but its value did not
// parse.
template <class T>
bool Read(const DataNode& node, std::string_view key, T& out, ParseContext& ctx) {
  const DataNode* v = node.Find(key);
  return !v || FieldTraits<T>::Parse(*v, out, ctx);
}

// Must match the Read calls in ParseData. A key read there but absent here is rejected as unknown;
// one listed here but not read is accepted and ignored. The spelling "messageAligment" is the one
// the data has to use.
constexpr std::array<std::string_view, 11> kStageKeys = {"stateType",
                                                         "stage",
                                                         "hasMessage",
                                                         "headerLocalizationKey",
                                                         "messageLocalizationKey",
                                                         "messageAligment",
                                                         "continueButtonAvailable",
                                                         "messageSize",
                                                         "raceStage",
                                                         "hideTutorialUIBetweenStages",
                                                         "analyticsEvent"};

}  // namespace

bool TutorialStage::ParseData(const DataNode& node, TutorialStage& out, ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "a tutorial stage is a map of its fields");
    return false;
  }
  bool ok = true;
  for (const auto& [key, value] : node.entries) {
    bool known = false;
    for (auto k : kStageKeys) known = known || k == key;
    if (!known) {
      ctx.Error(value, "unknown tutorial stage field '" + key + "'");
      ok = false;
    }
  }
  // Read stands before ok so that it runs even after a failure; with the operands swapped, the
  // first error would skip the remaining fields and their messages. On false, out may be partly
  // filled.
  ok = Read(node, "stateType", out.stateType, ctx) && ok;
  ok = Read(node, "stage", out.stage, ctx) && ok;
  ok = Read(node, "hasMessage", out.hasMessage, ctx) && ok;
  ok = Read(node, "headerLocalizationKey", out.headerLocalizationKey, ctx) && ok;
  ok = Read(node, "messageLocalizationKey", out.messageLocalizationKey, ctx) && ok;
  ok = Read(node, "messageAligment", out.messageAligment, ctx) && ok;
  ok = Read(node, "continueButtonAvailable", out.continueButtonAvailable, ctx) && ok;
  ok = Read(node, "messageSize", out.messageSize, ctx) && ok;
  ok = Read(node, "raceStage", out.raceStage, ctx) && ok;
  ok = Read(node, "hideTutorialUIBetweenStages", out.hideTutorialUIBetweenStages, ctx) && ok;
  ok = Read(node, "analyticsEvent", out.analyticsEvent, ctx) && ok;
  return ok;
}

const TutorialStage* TutorialStagesSettings::GetTutorialStage(int32_t stage) const {
  // Compares the record's own number, not its position, so the stages may be listed in any order
  // and with gaps.
  for (const auto& s : stages)
    if (s.stage == stage) return &s;
  return nullptr;
}

Ptr<TutorialStagesSettings> TutorialStagesSettings::Load(wire::TutorialType type) {
  const std::string name = TutorialTypeName(type);
  const std::string variant =
      DependencyInjector::Resolve<TutorialRemoteConfigManager>()->GetTutorialVariant(name);
  return GameplaySettingsLoader::LoadTutorialStageSettings<TutorialStagesSettings>(name, variant);
}

std::string TutorialTypeName(wire::TutorialType type) {
  std::string_view name = wire::Describe(type).NameOf(static_cast<int32_t>(type));
  // The number keeps the result from being empty, so an unnamed value 999 gives "999".
  return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}
