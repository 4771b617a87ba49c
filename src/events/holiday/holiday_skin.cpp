/*
 * Swaps parts of a scene for a holiday's templates in a single pass at start. The entries are read
 * by `ParseData`; `Start` then asks the manager which holiday runs and applies the matching
 * entries in list order. Nothing here undoes or repeats that pass, so a holiday that begins or
 * ends while the component lives does not change the look.
 */
#include "events/holiday/holiday_skin.h"

#include "core/log.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/scene_object.h"
#include "events/holiday_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/schema.h"

REFLECT(HolidaySkin, Component, FIELD(deactivateSceneObjects), FIELD(eventSkins));

bool HolidaySkin::EventSkin::ParseData(const DataNode& node, EventSkin& out, ParseContext& ctx) {
  if (const DataNode* v = node.Find("SpecialAppearance")) {
    // By name as the records name it, or by number.
    int32_t value = 0;
    // The name lookup comes first; a scalar it does not know falls through to the field parser,
    // and only a failure there rejects the entry. An absent key leaves its member at the default.
    if (v->IsScalar() && wire::Describe(wire::SpecialAppearance{}).ValueOf(v->scalar, value))
      out.SpecialAppearance = static_cast<wire::SpecialAppearance>(value);
    else if (!FieldTraits<wire::SpecialAppearance>::Parse(*v, out.SpecialAppearance, ctx))
      return false;
  }
  if (const DataNode* v = node.Find("Anchor"))
    if (!FieldTraits<std::string>::Parse(*v, out.Anchor, ctx)) return false;
  if (const DataNode* v = node.Find("PrefabPath"))
    if (!FieldTraits<std::string>::Parse(*v, out.PrefabPath, ctx)) return false;
  return true;
}

void HolidaySkin::Start() {
  HolidayManager* holidays = holidayManager.get();
  if (!holidays || !holidays->IsHolidayActive()) return;
  const std::optional<wire::SpecialAppearance> holiday = holidays->CurrentHoliday();
  if (!holiday) return;
  for (const EventSkin& skin : eventSkins) {
    if (skin.SpecialAppearance != *holiday) continue;
    // Done inside the match, so that a scene without an entry for the running holiday keeps its
    // own objects. A second matching entry merely switches the same objects off again.
    for (const std::string& path : deactivateSceneObjects)
      if (SceneObject* o = GameObject()->Find(path)) o->SetActive(false);
    SceneObject* anchor = skin.Anchor.empty() ? GameObject() : GameObject()->Find(skin.Anchor);
    if (!anchor) {
      Log::Warning("HolidaySkin: no anchor " + skin.Anchor);
      continue;
    }
    // A skin whose template is missing leaves its anchor as it is.
    Ptr<SceneObject> made =
        assetManager ? assetManager->InstantiatePrefab(skin.PrefabPath, anchor) : nullptr;
    if (made) applied_.push_back(Ref<SceneObject>(made.get()));
  }
}
