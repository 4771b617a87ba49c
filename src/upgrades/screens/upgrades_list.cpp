/*
 * Keeps the row of upgrades that can be put on the current car in one category, with the market
 * button beside it. Init pools the old entries, builds a model for each candidate, then sorts and
 * lays out the row. The row's place is one number, scrollOffset_: where the window's centre lies,
 * measured from the first entry's centre. Fewer than five entries are centred together with the
 * button and do not scroll; from five on the scroll view takes over. The add, remove and replace
 * routines start moves and offset tweens that Update advances, and wait for them, so they finish
 * only while Update runs.
 */
#include "upgrades/screens/upgrades_list.h"

#include <algorithm>

#include "engine/runtime/awaitable.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/new_items.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "ui/animation/tweens.h"
#include "upgrades/cards/blueprint_cards.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "upgrades/model/upgrades_helper.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintType.h"

REFLECT(UpgradeItemSubcontroller, Component, FIELD(blueprintParentGO), FIELD(selectionWidget),
        FIELD(installingAnimation), FIELD(markNewWidget), OPTIONAL(debugLabel), METHOD(OnClick));
REFLECT(UpgradesListSubcontroller, Component, FIELD(poolTransform), FIELD(selfScrollView),
        REQUIRED(list), FIELD(marketButton), OPTIONAL(scrollHintLeft), OPTIONAL(scrollHintRight),
        FIELD(marketButtonStandalonePos), FIELD(maxEnabledUpgradesCount), FIELD(entryTemplate));

namespace {

constexpr wire::UpgradeUnit kUnits[] = {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2,
                                        wire::UpgradeUnit::UNIT_3, wire::UpgradeUnit::UNIT_4,
                                        wire::UpgradeUnit::UNIT_5};

// Both an entry's width and the distance between two entry centres, so neighbours touch and an
// entry's edges lie half a step to either side of its centre.
constexpr float kStep = UpgradesListSubcontroller::PREFAB_WIDTH;
constexpr float kHalfStep = kStep / 2;
// Row positions count y upwards and EntryPos flips them: a row y of kDrop lands 400 above the row
// on the canvas and -kDrop 400 below it.
constexpr float kDrop = 400;  // how far entries drop in from above and fall out below

// Flips y as EntryPos does, but adds neither the half step nor the edge padding: the button does
// not scroll with the row, and its callers work out its centre themselves.
glm::vec2 ButtonPos(glm::vec2 p) {
  return {p.x, -p.y};
}

// The first source that is set wins: a standard part's schema, then that of an upgrade the car
// owns, then the blueprint's. A model with none of them gives 0.
int16_t SchemaOf(const UpgradeItemDataModel& m) {
  if (m.DefaultUpgradeSchema > 0) return m.DefaultUpgradeSchema;
  if (m.PlayerCarUpgrade) return m.PlayerCarUpgrade->Schema();
  if (m.Blueprint) return m.Blueprint->Schema();
  return 0;
}

}  // namespace

// --- entry ----------------------------------------------------------------------------------

void UpgradeItemSubcontroller::Init(int32_t index, Ptr<UpgradeItemDataModel> data, bool selected) {
  Index = index;
  SetSelected(selected);
  // A pooled entry may come back with its install ring still on, so the ring is stopped before the
  // new model is shown.
  AnimateInstall(false);
  DataModel = std::move(data);
  UpdateView();
}

void UpgradeItemSubcontroller::UpdateDataModel(Ptr<UpgradeItemDataModel> data) {
  DataModel = std::move(data);
  UpdateView();
}

void UpgradeItemSubcontroller::UpdateView() {
  // A null model leaves the tile drawn as it was.
  if (!DataModel) return;
  if (markNewWidget) markNewWidget->SetActive(DataModel->IsNew);
  SceneObject* slot = blueprintParentGO.get();
  if (!slot) return;
  slot->SetActive(true);
  auto* card = AbstractItemSubcontroller::Create<ItemSmallBlueprintSubcontroller>(slot);
  if (!card) return;
  // Changes against the car as it is now, not the blueprint's absolute values.
  card->SetAbsoluteValues(false);
  const UpgradeItemDataModel& m = *DataModel;
  card->Init(
      m.StockCarId, m.Category, m.Unit, SchemaOf(m), m.PlusPoints,
      m.Blueprint && m.Blueprint->HasBrand() ? std::optional(m.Blueprint->Brand()) : std::nullopt,
      false, false, false, false);
  if (debugLabel) debugLabel->SetText(DebugInfo());
}

namespace {

// An entry keeps no pointer to its list but looks for it among its ancestors at each use. The
// result is null while none of them carries a list, so callers have to check it.
UpgradesListSubcontroller* OwnerOf(const Component& entry) {
  for (SceneObject* o = entry.GameObject() ? entry.GameObject()->Parent() : nullptr; o;
       o = o->Parent())
    if (auto* list = o->GetComponent<UpgradesListSubcontroller>()) return list;
  return nullptr;
}

}  // namespace

void UpgradeItemSubcontroller::AnimateInstall(bool install) {
  // A call that changes nothing must not restart the ring or start another blink.
  if (Installing() == install) return;
  installingAnimation->SetActive(install);
  // The ring starts its turn from the beginning each time an install starts.
  for (AutoAnimation* turn : installingAnimation->GetComponentsInChildren<AutoAnimation>(true)) {
    if (install)
      turn->Play();
    else
      turn->Stop();
  }
  // The blink marks the end of an install. A tile that is switched off gets none.
  if (!install && GameObject() && GameObject()->ActiveInHierarchy()) StartRoutine(Flash());
}

Routine UpgradeItemSubcontroller::Flash() {
  // The selection mark blinks off and on twice, a tenth of a second a step.
  SceneObject* mark = selectionWidget.get();
  if (!mark) co_return;
  // The state read here is the one restored at the end. A selected tile goes off, on, off, on over
  // 0.4 s; an unselected one goes on, off, on, off.
  const bool shown = mark->ActiveSelf();
  for (int step = 0; step < 4; ++step) {
    mark->SetActive(step % 2 == 0 ? !shown : shown);
    co_await Seconds{0.1};
    // The mark can be destroyed during the wait, so the reference is tested again before the next
    // step touches it.
    if (!selectionWidget) co_return;
  }
  mark->SetActive(shown);
}

float UpgradeItemSubcontroller::Height() const {
  const UiRect* rect = selectionWidget ? selectionWidget->GetComponent<UiRect>() : nullptr;
  return rect ? rect->LocalRect().Height() : 0;
}

void UpgradeItemSubcontroller::ChangeIndex(int32_t newIndex, float positionMultiplier, bool tween) {
  // The index and the name change at once, even when the position is tweened or the entry has no
  // rectangle, so code that goes by the index need not wait for the move.
  Index = newIndex;
  // The name follows the place, so that the row's objects are found by their place.
  GameObject()->SetName(Format("Element-{0:0000}", newIndex));
  UiRect* rect = GameObject()->GetComponent<UiRect>();
  UpgradesListSubcontroller* owner = OwnerOf(*this);
  if (!rect) return;
  // Without a list there is no window to take the edge padding from, so the entry goes to the
  // plain centre of its step.
  const glm::vec2 target = owner ? owner->EntryPos({newIndex * positionMultiplier, 0})
                                 : glm::vec2(newIndex * positionMultiplier + kHalfStep, 0);
  if (tween && owner) {
    if (rect->Pos() != target) owner->MoveTo(GameObject(), target, owner->kMoveSeconds);
    return;
  }
  // A zero-second move also drops a move still under way, which would otherwise pull the entry
  // away from its new place in the next Update. The SetPos after it serves an entry without a
  // list.
  if (owner) owner->MoveTo(GameObject(), target, 0);
  rect->SetPos(target);
}

// The ring's active flag is the only record of a running install, so there is no second flag to
// keep in step.
bool UpgradeItemSubcontroller::Installing() const {
  return installingAnimation && installingAnimation->ActiveSelf();
}

void UpgradeItemSubcontroller::SetSelected(bool selected) {
  if (selectionWidget) selectionWidget->SetActive(selected);
}

void UpgradeItemSubcontroller::OnClick() {
  // Not silent: a press fires OnElementSelected, even on the entry that is already selected.
  if (UpgradesListSubcontroller* owner = OwnerOf(*this)) owner->SelectElement(this, false);
}

std::string UpgradeItemSubcontroller::DebugInfo() const {
  if (!DataModel) return {};
  const UpgradeItemDataModel& m = *DataModel;
  // to_string writes a minus sign but no plus, so the plus is added for gains: item 12 with schema
  // 255 and a rank change of 3 reads "[12 0xFF +3]".
  const std::string rank = (m.CarRankAffect >= 1 ? "+" : "") + std::to_string(m.CarRankAffect);
  const std::string schema = Format("0x{0:X}", static_cast<int>(SchemaOf(m)));
  if (m.InventoryItem)
    return "[" + std::to_string(m.InventoryItem->Id()) + " " + schema + " " + rank + "]";
  if (m.PlayerCarUpgradeId >= 1)
    return "[" + std::to_string(m.PlayerCarUpgradeId) + " " + schema + " " + rank + "]";
  return "[default " + schema + " " + rank + "]";
}

// --- list -----------------------------------------------------------------------------------

Ptr<PlayerCar> UpgradesListSubcontroller::Car() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

void UpgradesListSubcontroller::Init(wire::UpgradeCategory category) {
  // The category is set first because the model builders read it. Sorting comes before the layout
  // so that the entries stand at their final indices, and the new entries come in unselected:
  // choosing one is a separate call.
  category_ = category;
  Clear();
  AddItems();
  SortItems();
  SetupButtonAndList();
}

// Does not take the entry out of upgrades_. The caller does that, or has already put another entry
// in its slot; otherwise one entry would be both in the row and free for reuse.
void UpgradesListSubcontroller::PutIntoPool(UpgradeItemSubcontroller* entry) {
  SceneObject* o = entry->GameObject();
  // A move left in the list would go on shifting the entry after it has been pooled or handed out
  // again.
  std::erase_if(moves_, [o](const Move& m) { return m.object.get() == o; });
  o->SetActive(false);
  if (poolTransform) o->SetParent(poolTransform.get(), false);
  if (auto* rect = o->GetComponent<UiRect>()) rect->SetPos({0, 0});
  pool_.push_back(entry);
}

void UpgradesListSubcontroller::Clear() {
  for (const auto& entry : upgrades_)
    if (entry) PutIntoPool(entry.get());
  upgrades_.clear();
  SetListWidth();
}

UpgradeItemSubcontroller* UpgradesListSubcontroller::CreateAndAddSubcontroller(
    const Ptr<UpgradeItemDataModel>& model, glm::vec2 position, int32_t index, bool selected,
    Place place) {
  Ref<UpgradeItemSubcontroller> entry;
  // Pooled references can have gone null when their objects were destroyed, so the loop discards
  // them until it finds a live one. The template is instantiated only when none is left.
  while (!pool_.empty() && !entry) {
    entry = pool_.back();
    pool_.pop_back();
  }
  if (!entry) {
    auto tpl = Resources::LoadTemplate(entryTemplate);
    Ptr<SceneObject> made =
        tpl ? tpl->Instantiate(poolTransform ? poolTransform.get() : list.get()) : nullptr;
    entry = made ? made->GetComponent<UpgradeItemSubcontroller>() : nullptr;
    if (!entry) return nullptr;
  }
  SceneObject* o = entry->GameObject();
  o->SetParent(list.get(), false);
  if (auto* rect = o->GetComponent<UiRect>()) {
    rect->SetAnchor(Anchor::left);
    // The left preset pins the entry by its left edge; the row places entries by their
    // centres, each in the middle of its step.
    rect->pivot = {0.5f, 0.5f};
    rect->SetPos(EntryPos(position));
  }
  // The entry is switched on before Init because stopping a ring left running starts its blink
  // routine only on an active object.
  o->SetActive(true);
  o->SetName(Format("Element-{0:0000}", index));
  entry->Init(index, model, selected);
  // The index is clamped to the row, so a too large one inserts at the end. Replace with no entry
  // at that place appends instead, and Append ignores the index.
  const auto at = upgrades_.begin() + std::clamp<int32_t>(index, 0, upgrades_.size());
  if (place == Place::Insert)
    upgrades_.insert(at, entry);
  else if (place == Place::Replace && at != upgrades_.end())
    *at = entry;
  else
    upgrades_.push_back(entry);
  // The row's width follows from the entry count, so it is set again after each change of
  // upgrades_.
  SetListWidth();
  return entry.get();
}

Ptr<UpgradeItemDataModel> UpgradesListSubcontroller::CreateFromPlayerCarUpgrade(
    wire::UpgradeUnit unit, int32_t upgradeId, const Ptr<wire::PlayerCarUpgrade>& upgrade) {
  if (!settings || !upgrade) return nullptr;
  auto model = UpgradesHelper::CreateDataModel(*settings, category_, unit, upgrade->Schema(),
                                               nullptr, upgrade, upgradeId);
  // An upgrade the car owns goes back in for nothing.
  if (model) {
    model->InstallPrice = New<wire::Price>();
    model->InstallPriceKnown = true;
  }
  return model;
}

// Returns null without a car, an item or a blueprint on the item, and the callers skip the entry.
// The -1 stands in the place of the car upgrade's id, since the part is not on the car yet.
Ptr<UpgradeItemDataModel> UpgradesListSubcontroller::CreateFromInventoryItem(
    wire::UpgradeUnit unit, const Ptr<wire::InventoryItem>& item) {
  Ptr<PlayerCar> car = Car();
  if (!settings || !car || !item || !item->UpgradeBlueprint()) return nullptr;
  const auto& bp = *item->UpgradeBlueprint();
  auto model =
      UpgradesHelper::CreateDataModel(*settings, category_, unit, bp.Schema(), item, nullptr, -1);
  if (model) {
    const Cars::Car& stock = *PlayerCarUpgrades::StockCarOf(*car);
    // The plus points pick the price's colour and are held to 0 to 3, so a blueprint with 5 is
    // priced as one with 3.
    const auto colour =
        static_cast<wire::UpgradeBlueprintType>(std::clamp<int>(bp.PlusPoints(), 0, 3));
    model->InstallPrice = Upgrade::GetUpgradePrice(*settings, stock, category_, unit, colour);
    // Asked with the same arguments as the price, so that both answers are about the same part. An
    // unknown price has to stay distinct from a free one.
    model->InstallPriceKnown =
        Upgrade::IsUpgradePriceKnown(*settings, stock, category_, unit, colour);
  }
  return model;
}

// Gathers the candidates in three passes: the car's own upgrades that are not fitted, unlocked
// blueprints from storage, then standard parts. The order they are added in does not matter, as
// SortItems places them again.
void UpgradesListSubcontroller::AddItems() {
  Ptr<PlayerCar> car = Car();
  if (!car) return;
  auto installed = UpgradesHelper::GetActiveUpgrades(*car, category_);
  auto owned = UpgradesHelper::GetPurchasedUpgrades(*car, category_);
  std::vector<Ptr<InventoryItemModel>> stored;
  if (inventoryManager) stored = inventoryManager->GetStorageBlueprints(category_, car->CarId());
  auto Append = [this](const Ptr<UpgradeItemDataModel>& model) {
    // Read on each call, so each entry lands one step after the last: the fourth gets index 3 and
    // x 990 with a step of 330.
    const auto n = static_cast<int32_t>(upgrades_.size());
    CreateAndAddSubcontroller(model, {n * kStep, 0}, n, false, Place::Append);
  };
  for (wire::UpgradeUnit unit : kUnits) {
    const int32_t* installedId = installed->Find(unit);
    if (auto byId = owned->Get(unit)) {
      for (const auto& [id, upgrade] : *byId) {
        // The upgrade now fitted in the unit is not a candidate for it.
        if (installedId && *installedId == id) continue;
        if (auto model = CreateFromPlayerCarUpgrade(unit, id, upgrade)) Append(model);
      }
    }
    for (const auto& item : stored) {
      const auto& inventoryItem = item ? item->InventoryItem : nullptr;
      // Storage is read once for the whole category, so each unit picks out its own items here.
      if (!inventoryItem || inventoryItem->Locked() || !inventoryItem->UpgradeBlueprint() ||
          inventoryItem->UpgradeBlueprint()->Unit() != unit)
        continue;
      if (auto model = CreateFromInventoryItem(unit, inventoryItem)) Append(model);
    }
  }
  // A slot with nothing of the player's own is offered its standard part, the one the car's
  // schema installs without a blueprint, unless that part would change nothing.
  if (auto defaults = UpgradesHelper::GetDefaultUpgrades(category_)) {
    for (const auto& model : *defaults)
      if (model && !UpgradesHelper::ChangesNothing(*model)) Append(model);
  }
}

void UpgradesListSubcontroller::SortItems() {
  // Entries are grouped by unit, with new ones first and then more plus points first: a new one
  // with 1 point comes before older ones with 3 and 0. std::sort is not stable, so full ties may
  // come out in any order. Each entry needs a model here, which AddItems ensures by appending no
  // null ones.
  std::sort(upgrades_.begin(), upgrades_.end(), [](const auto& a, const auto& b) {
    const UpgradeItemDataModel& l = *a->DataModel;
    const UpgradeItemDataModel& r = *b->DataModel;
    if (l.Unit != r.Unit) return l.Unit < r.Unit;
    if (l.IsNew != r.IsNew) return l.IsNew;
    return l.PlusPoints > r.PlusPoints;
  });
  // Sorting moves only the references, so each entry still has to take its new index, name and
  // position.
  for (size_t i = 0; i < upgrades_.size(); ++i)
    upgrades_[i]->ChangeIndex(static_cast<int32_t>(i), kStep, false);
}

// Half of the window's soft edge, which the row keeps free at each end: a softness of 40 gives 20,
// a row without a window 0.
float UpgradesListSubcontroller::EdgePad() const {
  const UiRect* view = selfScrollView ? selfScrollView->GetComponent<UiRect>() : nullptr;
  return view ? view->clip_softness / 2 : 0;
}

// Turns a row position, x from the first entry's centre and y upwards, into a position inside the
// entries' parent. With a step of 330 and a softness of 40, index 2 gives 660 + 165 + 20 = 845.
glm::vec2 UpgradesListSubcontroller::EntryPos(glm::vec2 p) const {
  return {p.x + kHalfStep + EdgePad(), -p.y};
}

void UpgradesListSubcontroller::SetListWidth() {
  // The entries' parent reaches past them into the window's fading edges on both sides, so
  // that the scroll view's own bounds stop the row where its ends are clear of the fade.
  if (auto* rect = list ? list->GetComponent<UiRect>() : nullptr)
    rect->SetSize({static_cast<float>(upgrades_.size()) * kStep + 2 * EdgePad(), rect->size.y});
}

// Half the width in which entries count as visible, without the soft edges: a window of 1040 with
// a softness of 40 gives 500. A result of 0 or less means there is no window or it has no width
// yet, and callers must not scroll by it.
float UpgradesListSubcontroller::HalfWindow() const {
  const UiRect* view = selfScrollView ? selfScrollView->GetComponent<UiRect>() : nullptr;
  return view ? (view->LocalRect().Width() - view->clip_softness) / 2 : 0;
}

float UpgradesListSubcontroller::ScrollOffset() const {
  return scrollOffset_;
}

// Jumps to the offset. A tween still running is stopped, or the next Update would overwrite the
// value.
void UpgradesListSubcontroller::SetScrollOffset(float s) {
  scrollOffset_ = s;
  offsetTween_.running = false;
  ApplyScrollOffset();
}

void UpgradesListSubcontroller::ApplyScrollOffset() {
  // The entries' parent starts at the window's left edge when the offset puts the first
  // entry's left edge there.
  UiRect* rect = list ? list->GetComponent<UiRect>() : nullptr;
  const UiRect* view = selfScrollView ? selfScrollView->GetComponent<UiRect>() : nullptr;
  // A window without a width cannot be placed against. scrollOffset_ keeps its value, and Update
  // tries again later.
  if (!rect || !view || view->LocalRect().Width() <= 0) return;
  rect->SetPos(
      {view->LocalRect().Width() / 2 - kHalfStep - EdgePad() - scrollOffset_, rect->Pos().y});
}

// Starts from the present offset, so a new target in the middle of a tween makes no jump. The
// seconds must be above zero, because Update divides by them. The scroll view's own movement is
// stopped so that it does not pull against the tween.
void UpgradesListSubcontroller::TweenScrollOffset(float to, float seconds) {
  offsetTween_ = {scrollOffset_, to, 0, seconds, true};
  if (selfScrollView) selfScrollView->StopMovement();
}

void UpgradesListSubcontroller::SetScrollEnabled(bool on) {
  if (selfScrollView) {
    selfScrollView->StopMovement();
    selfScrollView->SetEnabled(on);
  }
}

void UpgradesListSubcontroller::SetupButtonAndList() {
  const auto n = static_cast<float>(upgrades_.size());
  const float w = (n + 1) * kStep;  // the entries and the market button
  // Moves left from the row before must not carry on over the new layout, so this comes before
  // anything is placed.
  moves_.clear();
  if (upgrades_.size() < 5) {
    SetScrollEnabled(false);
    // The button takes the last place of a centred group of n + 1 steps. For three entries w is
    // 1320 and the button's centre is 990 - 660 + 165 = 495.
    if (marketButton) MoveTo(marketButton.get(), ButtonPos({n * kStep - w / 2 + kHalfStep, 0}), 0);
    // The same group seen from the row: for three entries the offset is 495 plus PANEL_SHIFT.
    // Without the shift the entries' centres would lie at -495, -165 and 165, with the button next
    // at 495. The shift moves the entries, not the button.
    SetScrollOffset(w / 2 - kHalfStep + PANEL_SHIFT);
  } else {
    SetScrollEnabled(true);
    if (marketButton) MoveTo(marketButton.get(), ButtonPos(marketButtonStandalonePos), 0);
    // The start of the scroll view: the first entry at the window's left edge.
    resetToStart_ = true;
    // Update looks at a running tween before resetToStart_, so an old tween would hold up the
    // reset.
    offsetTween_.running = false;
    if (const float v = HalfWindow(); v > 0) {
      // With a half window of 500 the offset is 335, which puts the first entry's left edge at
      // -165 - 335 = -500. Without a width yet, resetToStart_ stays set and Update does this
      // later.
      SetScrollOffset(v - kHalfStep);
      resetToStart_ = false;
    }
  }
  // UpdateVisibility skips moves of less than a quarter step, so the remembered offset is set well
  // away from the real one.
  lastPanelClipOffsetX_ = scrollOffset_ + 1000;  // the next pass looks again
}

// Positions here are canvas positions with y downwards, already through EntryPos or ButtonPos.
void UpgradesListSubcontroller::MoveTo(SceneObject* object, glm::vec2 to, float seconds) {
  if (!object) return;
  // An object has at most one move. A new one replaces the old and starts from where the object is
  // now, so a change of target makes no jump.
  std::erase_if(moves_, [object](const Move& m) { return m.object.get() == object; });
  UiRect* rect = object->GetComponent<UiRect>();
  if (!rect) return;
  // An immediate move is never queued, so Update does not divide by zero seconds.
  if (seconds <= 0) {
    rect->SetPos(to);
    return;
  }
  moves_.push_back({Ref<SceneObject>(object), rect->Pos(), to, 0, seconds});
}

bool UpgradesListSubcontroller::Moving(const SceneObject* object) const {
  return std::any_of(moves_.begin(), moves_.end(),
                     [object](const Move& m) { return m.object.get() == object; });
}

// Advances the moves first, then settles the offset, and lets visibility and hints read it last,
// so that both go by this frame's place.
void UpgradesListSubcontroller::Update() {
  Runtime* rt = Runtime::Current();
  const auto dt = static_cast<float>(rt ? rt->DeltaTime() : 0);
  for (Move& m : moves_) {
    m.elapsed += dt;
    // Held to 1 so that a long frame ends exactly on the target instead of past it.
    const float t = std::min(1.0f, m.elapsed / m.seconds);
    if (UiRect* rect = m.object ? m.object->GetComponent<UiRect>() : nullptr)
      rect->SetPos(m.from + (m.to - m.from) * t);
  }
  // Finished moves go after their last position has been set. From then on Moving answers false,
  // which is what the waiting routines look for.
  std::erase_if(moves_, [](const Move& m) { return !m.object || m.elapsed >= m.seconds; });

  const bool scrolling = selfScrollView && selfScrollView->Enabled();
  // One source sets the offset per frame: a running tween comes first, then the pending reset,
  // then the player's drag. During a tween a drag is therefore overwritten.
  if (offsetTween_.running) {
    offsetTween_.elapsed += dt;
    const float t = std::min(1.0f, offsetTween_.elapsed / offsetTween_.seconds);
    scrollOffset_ = offsetTween_.from + (offsetTween_.to - offsetTween_.from) * t;
    if (t >= 1) offsetTween_.running = false;
    ApplyScrollOffset();
  } else if (resetToStart_ && HalfWindow() > 0) {
    resetToStart_ = false;
    SetScrollOffset(HalfWindow() - kHalfStep);
  } else if (scrolling) {
    // A drag moves the entries' parent: the offset follows it.
    const UiRect* rect = list ? list->GetComponent<UiRect>() : nullptr;
    const UiRect* view = selfScrollView->GetComponent<UiRect>();
    // ApplyScrollOffset solved for the offset, so the two formulas have to change together.
    if (rect && view && view->LocalRect().Width() > 0)
      scrollOffset_ = view->LocalRect().Width() / 2 - kHalfStep - EdgePad() - rect->Pos().x;
  } else {
    ApplyScrollOffset();  // the window may have had no width yet when the offset was set
  }
  UpdateVisibility();
  UpdateScrollHints();
}

void UpgradesListSubcontroller::UpdateScrollHints() {
  // In the window's frame, centred: the row runs from -165 - s to n x 330 - 165 - s.
  const bool scrolling = selfScrollView && selfScrollView->Enabled();
  const float v = HalfWindow();
  const float s = scrollOffset_;
  const float n = static_cast<float>(upgrades_.size());
  // One unit of slack keeps a hint from flickering on rounding when an end rests on the window's
  // edge. With six entries, a half window of 500 and an offset of 335, the row runs from -500 to
  // 1480, so only the right hint shows.
  const bool before = scrolling && v > 0 && -kHalfStep - s < -v - 1;
  const bool after = scrolling && v > 0 && n * kStep - kHalfStep - s > v + 1;
  if (scrollHintLeft && scrollHintLeft->ActiveSelf() != before) scrollHintLeft->SetActive(before);
  if (scrollHintRight && scrollHintRight->ActiveSelf() != after) scrollHintRight->SetActive(after);
}

void UpgradesListSubcontroller::UpdateVisibility() {
  // Entries far outside the window are switched off once the row is long; the pass looks
  // again only after the row has moved a quarter of an entry.
  const float s = scrollOffset_;
  if (std::abs(s - lastPanelClipOffsetX_) < kStep / 4) return;
  lastPanelClipOffsetX_ = s;
  const int32_t m = maxEnabledUpgradesCount;
  const bool all = static_cast<int32_t>(upgrades_.size()) <= m;
  // With a limit of 8 the reach is 1320 to either side of the window's centre. At an offset of 335
  // the entry at index 3 spans 490 to 820 and stays on, while index 5 ends at 1480 and is switched
  // off.
  const float reach = static_cast<float>(m) / 2 * kStep;
  for (size_t i = 0; i < upgrades_.size(); ++i) {
    if (!upgrades_[i]) continue;
    const float x = static_cast<float>(i) * kStep;
    const bool on = all || (-reach < x - kHalfStep - s && x + kHalfStep - s < reach);
    upgrades_[i]->GameObject()->SetActive(on);
  }
}

UpgradeItemSubcontroller* UpgradesListSubcontroller::SelectedUpgradeSubcontroller() const {
  // The index can be -1, or can point past the end after the row has been rebuilt shorter.
  if (selectedItemIndex_ < 0 || selectedItemIndex_ >= static_cast<int32_t>(upgrades_.size()))
    return nullptr;
  return upgrades_[selectedItemIndex_].get();
}

UpgradeItemSubcontroller* UpgradesListSubcontroller::FirstUpgradeSubcontroller() const {
  return upgrades_.empty() ? nullptr : upgrades_.front().get();
}

void UpgradesListSubcontroller::SetSelectionNone() {
  selectedItemIndex_ = -1;
  for (const auto& entry : upgrades_)
    if (entry) entry->SetSelected(false);
}

// Finds the entry in this order: the one given, the one with the inventory id (0 means no id), the
// unit's first new one, the unit's first. An id that is not in the row falls through to the unit.
// It neither scrolls nor fires OnElementSelected.
UpgradeItemSubcontroller* UpgradesListSubcontroller::SetSelectionSilent(
    wire::UpgradeUnit unit, int32_t inventoryItemId, UpgradeItemSubcontroller* entry) {
  if (!entry && inventoryItemId != 0) {
    for (const auto& e : upgrades_)
      if (e && e->DataModel && e->DataModel->InventoryItem &&
          e->DataModel->InventoryItem->Id() == inventoryItemId) {
        entry = e.get();
        break;
      }
  }
  if (!entry) {
    UpgradeItemSubcontroller* first = nullptr;
    for (const auto& e : upgrades_) {
      if (!e || !e->DataModel || e->DataModel->Unit != unit) continue;
      if (!first) first = e.get();
      if (e->DataModel->IsNew) {
        entry = e.get();
        break;
      }
    }
    if (!entry) entry = first;
  }
  // Reset first, so that finding no entry leaves nothing selected. The loop at the end then takes
  // the mark off the whole row.
  selectedItemIndex_ = -1;
  if (entry) {
    for (size_t i = 0; i < upgrades_.size(); ++i)
      if (upgrades_[i].get() == entry) selectedItemIndex_ = static_cast<int32_t>(i);
    UpgradeItemDataModel& m = *entry->DataModel;
    // Being selected is what ends an item's "new" state. The flag is cleared before UpdateView,
    // which reads it, and the event comes after selectedItemIndex_ is set, so a listener asking
    // for the selection gets this entry.
    if (m.IsNew && m.InventoryItem && settings && settings->Profile()) {
      settings->Profile()->NewUpgrades->UnMarkBlueprint(*m.InventoryItem);
      m.IsNew = false;
      entry->UpdateView();
      OnElementMarkedAsNewSelected.Fire();
    }
  }
  for (const auto& e : upgrades_)
    if (e) e->SetSelected(e.get() == entry);
  return entry;
}

UpgradeItemSubcontroller* UpgradesListSubcontroller::SetSelectionSilent(int32_t inventoryItemId,
                                                                        bool scroll) {
  // An id that is not in the row selects by UNIT_1 instead, unlike SelectElementById, which then
  // changes nothing.
  UpgradeItemSubcontroller* entry =
      SetSelectionSilent(wire::UpgradeUnit::UNIT_1, inventoryItemId, nullptr);
  if (entry && scroll) ScrollToItem(entry);
  return entry;
}

void UpgradesListSubcontroller::SelectElement(UpgradeItemSubcontroller* entry, bool silent) {
  if (!entry || !entry->DataModel) return;
  // The entry is passed directly, so neither the unit nor the id is searched for.
  if (SetSelectionSilent(entry->DataModel->Unit, 0, entry)) ScrollToItem(entry);
  if (!silent) OnElementSelected.Fire();
}

void UpgradesListSubcontroller::SelectElementById(int32_t inventoryItemId, bool silent) {
  for (const auto& e : upgrades_)
    if (e && e->DataModel && e->DataModel->InventoryItem &&
        e->DataModel->InventoryItem->Id() == inventoryItemId) {
      SelectElement(e.get(), silent);
      return;
    }
}

UpgradeItemSubcontroller* UpgradesListSubcontroller::SelectElement(wire::UpgradeUnit unit,
                                                                   bool scroll, bool silent) {
  UpgradeItemSubcontroller* entry = SetSelectionSilent(unit, 0, nullptr);
  if (entry && scroll) ScrollToItem(entry);
  // Fires even when the unit has no entry and the selection is now empty, so listeners have to
  // expect none.
  if (!silent) OnElementSelected.Fire();
  return entry;
}

void UpgradesListSubcontroller::ScrollToItem(UpgradeItemSubcontroller* entry) {
  // A row of fewer than five is centred and does not scroll.
  if (!entry || upgrades_.size() < 5) return;
  const auto it = std::find_if(upgrades_.begin(), upgrades_.end(),
                               [entry](const auto& e) { return e.get() == entry; });
  const float v = HalfWindow();
  if (it == upgrades_.end() || v <= 0) return;
  const float i = static_cast<float>(it - upgrades_.begin());
  const float s = scrollOffset_;
  const float left = i * kStep - kHalfStep - s;
  if (left < -v) {
    // Scrolls just far enough to bring the entry's near edge to the window's. With a half window
    // of 500 and an offset of 655, index 0 starts at -820, so the offset drops by 320 to 335. An
    // entry already in full view causes no scroll.
    TweenScrollOffset(s - std::abs(left + v), 0.08f);
    return;
  }
  const float right = i * kStep + kHalfStep - s;
  // The same on the other side: at an offset of 335 index 3 ends at 820, so the offset grows by
  // 320 to 655.
  if (right > v) TweenScrollOffset(s + std::abs(right - v), 0.08f);
}

void UpgradesListSubcontroller::ScrollToUnit(wire::UpgradeUnit unit) {
  for (const auto& e : upgrades_)
    if (e && e->DataModel && e->DataModel->Unit == unit) {
      ScrollToItem(e.get());
      return;
    }
}

int32_t UpgradesListSubcontroller::CountForUnit(wire::UpgradeUnit unit) const {
  int32_t n = 0;
  for (const auto& e : upgrades_)
    if (e && e->DataModel && e->DataModel->Unit == unit) ++n;
  return n;
}

// The place after the last entry of a lower unit, which is the front of the unit's own group. In a
// row of units 1, 1, 3 a part for UNIT_2 goes to 2 and one for UNIT_1 to 0. This relies on the
// order SortItems made.
int32_t UpgradesListSubcontroller::GetIndex(wire::UpgradeUnit unit) const {
  int32_t index = 0;
  for (size_t i = 0; i < upgrades_.size(); ++i)
    if (upgrades_[i] && upgrades_[i]->DataModel && upgrades_[i]->DataModel->Unit < unit)
      index = static_cast<int32_t>(i) + 1;
  return index;
}

// The pointers are taken by value because the routine runs on after its caller's statement has
// ended.
Routine UpgradesListSubcontroller::AddNewItem(wire::UpgradeUnit unit, int32_t playerCarUpgradeId,
                                              Ptr<wire::PlayerCarUpgrade> playerCarUpgrade) {
  Ptr<UpgradeItemDataModel> model =
      CreateFromPlayerCarUpgrade(unit, playerCarUpgradeId, playerCarUpgrade);
  if (!model) co_return;
  co_await AddNewItem(model, GetIndex(unit));
}

Routine UpgradesListSubcontroller::AddNewItem(Ptr<wire::InventoryItem> inventoryItem) {
  if (!inventoryItem || !inventoryItem->UpgradeBlueprint()) co_return;
  const wire::UpgradeUnit unit = inventoryItem->UpgradeBlueprint()->Unit();
  Ptr<UpgradeItemDataModel> model = CreateFromInventoryItem(unit, inventoryItem);
  if (!model) co_return;
  co_await AddNewItem(model, GetIndex(unit));
}

Routine UpgradesListSubcontroller::AddNewItem(Ptr<UpgradeItemDataModel> dataModel, int32_t index) {
  // Read before the entry goes in: UpdateMarketButtonAndScrollView has to know whether this one
  // turned the short row into a scrolling one.
  const bool wasCountLessFive = upgrades_.size() < 5;
  index = std::clamp<int32_t>(index, 0, static_cast<int32_t>(upgrades_.size()));
  // The entry waits above the row while its neighbours move aside, and drops in once the gap is
  // open.
  UpgradeItemSubcontroller* made =
      CreateAndAddSubcontroller(dataModel, {index * kStep, kDrop}, index, true, Place::Insert);
  if (!made) co_return;
  Ref<SceneObject> entry(made->GameObject());
  for (size_t i = index + 1; i < upgrades_.size(); ++i)
    upgrades_[i]->ChangeIndex(static_cast<int32_t>(i), kStep, true);
  co_await UpdateMarketButtonAndScrollView(wasCountLessFive);
  // The wait spans several frames in which the entry may be destroyed, so it is held by a
  // reference and tested, and the raw pointer is not used again.
  if (!entry) co_return;
  MoveTo(entry.get(), EntryPos({index * kStep, 0}), kMoveSeconds);
  co_await WaitUntil{[this, entry] { return !entry || !Moving(entry.get()); }};
}

Routine UpgradesListSubcontroller::RemoveSelectedItemAndCollapse() {
  UpgradeItemSubcontroller* selected = SelectedUpgradeSubcontroller();
  if (!selected) co_return;
  Ref<UpgradeItemSubcontroller> entry(selected);
  if (UiRect* rect = selected->GameObject()->GetComponent<UiRect>())
    MoveTo(selected->GameObject(), rect->Pos() + glm::vec2(0, kDrop), kMoveSeconds);
  co_await WaitUntil{[this, entry] { return !entry || !Moving(entry->GameObject()); }};
  if (!entry) co_return;
  // The entry stays in the row until it has fallen out. Only then do the others close up, so that
  // their indices and the row's width change in one step.
  std::erase_if(upgrades_, [&entry](const auto& e) { return e.get() == entry.get(); });
  PutIntoPool(entry.get());
  SetListWidth();
  const auto n = static_cast<int32_t>(upgrades_.size());
  // The index normally stays and now means the entry that moved up into the gap. If the last one
  // went, it steps back: removing index 3 of four leaves 2.
  if (n == 0)
    selectedItemIndex_ = -1;
  else if (selectedItemIndex_ >= n)
    selectedItemIndex_ = n - 1;
  for (int32_t i = 0; i < n; ++i) upgrades_[i]->ChangeIndex(i, kStep, true);
  // Passes false because a removal cannot lift the row from below five entries to five.
  co_await UpdateMarketButtonAndScrollView(false);
}

Routine UpgradesListSubcontroller::ReplaceSelectedItemWithNew(int32_t newPlayerCarUpgradeId) {
  UpgradeItemSubcontroller* selected = SelectedUpgradeSubcontroller();
  Ptr<PlayerCar> car = Car();
  if (!selected || !selected->DataModel || !car) co_return;
  const wire::UpgradeUnit unit = selected->DataModel->Unit;
  // The new upgrade is looked up among those the car owns, so it must already be recorded there.
  // If it is not found, the row stays as it is.
  Ptr<UpgradeItemDataModel> model = CreateFromPlayerCarUpgrade(
      unit, newPlayerCarUpgradeId,
      PlayerCarUpgrades::GetPurchasedUpgrade(*car, category_, unit, newPlayerCarUpgradeId));
  if (!model) co_return;
  co_await ReplaceSelectedItemWithDefault(Ref<UpgradeItemSubcontroller>(selected), model);
}

Routine UpgradesListSubcontroller::ReplaceSelectedItemWithNew(
    Ptr<wire::InventoryItem> inventoryItem) {
  UpgradeItemSubcontroller* selected = SelectedUpgradeSubcontroller();
  if (!selected || !selected->DataModel) co_return;
  Ptr<UpgradeItemDataModel> model =
      CreateFromInventoryItem(selected->DataModel->Unit, inventoryItem);
  if (!model) co_return;
  co_await ReplaceSelectedItemWithDefault(Ref<UpgradeItemSubcontroller>(selected), model);
}

// Takes any model, not just a standard part. The entry count stays the same, so neither the
// neighbours nor the market button have to move.
Routine UpgradesListSubcontroller::ReplaceSelectedItemWithDefault(
    Ref<UpgradeItemSubcontroller> old, Ptr<UpgradeItemDataModel> dataModel) {
  if (!old || selectedItemIndex_ < 0) co_return;
  const int32_t index = selectedItemIndex_;
  // The old entry falls out below while the new one drops into its place.
  MoveTo(old->GameObject(), EntryPos({old->Index * kStep, -kDrop}), kMoveSeconds);
  UpgradeItemSubcontroller* made =
      CreateAndAddSubcontroller(dataModel, {index * kStep, kDrop}, index, true, Place::Replace);
  if (!made) co_return;
  Ref<SceneObject> entry(made->GameObject());
  MoveTo(entry.get(), EntryPos({index * kStep, 0}), kMoveSeconds);
  co_await WaitUntil{[this, entry, old] {
    return (!entry || !Moving(entry.get())) && (!old || !Moving(old->GameObject()));
  }};
  if (old) PutIntoPool(old.get());
}

Routine UpgradesListSubcontroller::UpdateMarketButtonAndScrollView(bool wasCountLessFive) {
  const auto n = static_cast<float>(upgrades_.size());
  const float s = scrollOffset_;
  if (upgrades_.size() >= 5) {
    SetScrollEnabled(true);
    if (marketButton)
      MoveTo(marketButton.get(), ButtonPos(marketButtonStandalonePos), kMoveSeconds);
    const float v = HalfWindow();
    if (wasCountLessFive) {
      // The short row's offset contained PANEL_SHIFT and a scrolling row's does not, so it is
      // taken out again. Going from four entries to five leaves 660 with a step of 330.
      TweenScrollOffset(s - PANEL_SHIFT, kMoveSeconds);
    } else if (const float rightEnd = n * kStep - s - kHalfStep; rightEnd < v) {
      // The row's end is pulled to the window's right edge.
      TweenScrollOffset(s - std::abs(rightEnd - v), kMoveSeconds);
    } else if (const float leftEnd = -kHalfStep - s; leftEnd > -v) {
      // The same at the left: at an offset of 300 the row starts at -465, so the offset grows by
      // 35 to 335 and the row starts at -500.
      TweenScrollOffset(s + std::abs(leftEnd + v), kMoveSeconds);
    }
  } else {
    SetScrollEnabled(false);
    const float w = (n + 1) * kStep;
    if (marketButton)
      MoveTo(marketButton.get(), ButtonPos({n * kStep - w / 2 + kHalfStep, 0}), kMoveSeconds);
    // Must give the same layout as the short row in SetupButtonAndList, or the row would jump the
    // next time it is built.
    TweenScrollOffset(w / 2 - kHalfStep + PANEL_SHIFT, kMoveSeconds);
  }
  Ref<SceneObject> button = marketButton;
  // When neither the offset nor the button had to move, this passes at once.
  co_await WaitUntil{
      [this, button] { return !offsetTween_.running && (!button || !Moving(button.get())); }};
}

// Builds each model again from what it was made from, for use after the car has changed. Places,
// order and selection stay, and an entry whose model cannot be built keeps its old one.
void UpgradesListSubcontroller::UpdateDataModels() {
  for (const auto& e : upgrades_) {
    if (!e || !e->DataModel) continue;
    // This refers into the entry's present model, which UpdateDataModel replaces, so it must not
    // be read after that call.
    const UpgradeItemDataModel& m = *e->DataModel;
    Ptr<UpgradeItemDataModel> fresh;
    if (m.PlayerCarUpgrade)
      fresh = CreateFromPlayerCarUpgrade(m.Unit, m.PlayerCarUpgradeId, m.PlayerCarUpgrade);
    else if (m.InventoryItem)
      fresh = CreateFromInventoryItem(m.Unit, m.InventoryItem);
    else if (m.DefaultUpgradeSchema != 0 && settings)
      fresh = UpgradesHelper::CreateDefault(*settings, category_, m.Unit);
    if (fresh) e->UpdateDataModel(fresh);
  }
}
