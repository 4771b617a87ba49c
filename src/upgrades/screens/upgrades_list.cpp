#include "upgrades/screens/upgrades_list.h"

#include <algorithm>

#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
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
        REQUIRED(list), FIELD(entryTemplate));

namespace {

constexpr wire::UpgradeUnit kUnits[] = {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2,
                                        wire::UpgradeUnit::UNIT_3, wire::UpgradeUnit::UNIT_4,
                                        wire::UpgradeUnit::UNIT_5};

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
  AnimateInstall(false);
  DataModel = std::move(data);
  UpdateView();
}

void UpgradeItemSubcontroller::UpdateDataModel(Ptr<UpgradeItemDataModel> data) {
  DataModel = std::move(data);
  UpdateView();
}

void UpgradeItemSubcontroller::UpdateView() {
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

void UpgradeItemSubcontroller::AnimateInstall(bool install) {
  if (Installing() == install) return;
  if (installingAnimation) installingAnimation->SetActive(install);
}

bool UpgradeItemSubcontroller::Installing() const {
  return installingAnimation && installingAnimation->ActiveSelf();
}

void UpgradeItemSubcontroller::SetSelected(bool selected) {
  if (selectionWidget) selectionWidget->SetActive(selected);
}

void UpgradeItemSubcontroller::OnClick() {
  for (SceneObject* o = GameObject() ? GameObject()->Parent() : nullptr; o; o = o->Parent()) {
    if (auto* list = o->GetComponent<UpgradesListSubcontroller>()) {
      list->SelectElement(this, false);
      return;
    }
  }
}

std::string UpgradeItemSubcontroller::DebugInfo() const {
  if (!DataModel) return {};
  const UpgradeItemDataModel& m = *DataModel;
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
  category_ = category;
  Clear();
  AddItems();
  SortItems();
  if (selfScrollView && selfScrollView->content) {
    selfScrollView->StopMovement();
    selfScrollView->SetNormalizedPosition({0, 0});
  }
}

void UpgradesListSubcontroller::Clear() {
  for (const auto& entry : upgrades_) {
    if (!entry) continue;
    SceneObject* o = entry->GameObject();
    o->SetActive(false);
    if (poolTransform) o->SetParent(poolTransform.get(), false);
    pool_.push_back(entry);
  }
  upgrades_.clear();
}

UpgradeItemSubcontroller* UpgradesListSubcontroller::CreateAndAdd(
    const Ptr<UpgradeItemDataModel>& model) {
  Ref<UpgradeItemSubcontroller> entry;
  while (!pool_.empty() && !entry) {
    entry = pool_.back();
    pool_.pop_back();
  }
  if (!entry) {
    auto tpl = Resources::LoadTemplate(entryTemplate);
    Ptr<SceneObject> made = tpl ? tpl->Instantiate(list.get()) : nullptr;
    entry = made ? made->GetComponent<UpgradeItemSubcontroller>() : nullptr;
    if (!entry) return nullptr;
  }
  SceneObject* o = entry->GameObject();
  o->SetParent(list.get(), false);
  o->SetActive(true);
  const int32_t index = static_cast<int32_t>(upgrades_.size());
  o->SetName(Format("Element-{0:0000}", index));
  entry->Init(index, model, false);
  upgrades_.push_back(entry);
  return entry.get();
}

Ptr<UpgradeItemDataModel> UpgradesListSubcontroller::CreateFromPlayerCarUpgrade(
    wire::UpgradeUnit unit, int32_t upgradeId, const Ptr<wire::PlayerCarUpgrade>& upgrade) {
  if (!settings || !upgrade) return nullptr;
  auto model = UpgradesHelper::CreateDataModel(*settings, category_, unit, upgrade->Schema(),
                                               nullptr, upgrade, upgradeId);
  // An upgrade the car owns goes back in for nothing.
  if (model) model->InstallPrice = New<wire::Price>();
  return model;
}

Ptr<UpgradeItemDataModel> UpgradesListSubcontroller::CreateFromInventoryItem(
    wire::UpgradeUnit unit, const Ptr<wire::InventoryItem>& item) {
  Ptr<PlayerCar> car = Car();
  if (!settings || !car || !item || !item->UpgradeBlueprint()) return nullptr;
  const auto& bp = *item->UpgradeBlueprint();
  auto model =
      UpgradesHelper::CreateDataModel(*settings, category_, unit, bp.Schema(), item, nullptr, -1);
  if (model) {
    model->InstallPrice = Upgrade::GetUpgradePrice(
        *settings, *PlayerCarUpgrades::StockCarOf(*car), category_, unit,
        static_cast<wire::UpgradeBlueprintType>(std::clamp<int>(bp.PlusPoints(), 0, 3)));
  }
  return model;
}

void UpgradesListSubcontroller::AddItems() {
  Ptr<PlayerCar> car = Car();
  if (!car) return;
  auto installed = UpgradesHelper::GetActiveUpgrades(*car, category_);
  auto owned = UpgradesHelper::GetPurchasedUpgrades(*car, category_);
  std::vector<Ptr<InventoryItemModel>> stored;
  if (inventoryManager) stored = inventoryManager->GetStorageBlueprints(category_, car->CarId());
  auto defaults = UpgradesHelper::GetDefaultUpgrades(category_);
  for (wire::UpgradeUnit unit : kUnits) {
    const int32_t* installedId = installed->Find(unit);
    if (auto byId = owned->Get(unit)) {
      for (const auto& [id, upgrade] : *byId) {
        if (installedId && *installedId == id) continue;
        if (auto model = CreateFromPlayerCarUpgrade(unit, id, upgrade)) CreateAndAdd(model);
      }
    }
    for (const auto& item : stored) {
      const auto& inventoryItem = item ? item->InventoryItem : nullptr;
      if (!inventoryItem || inventoryItem->Locked() || !inventoryItem->UpgradeBlueprint() ||
          inventoryItem->UpgradeBlueprint()->Unit() != unit)
        continue;
      if (auto model = CreateFromInventoryItem(unit, inventoryItem)) CreateAndAdd(model);
    }
    // A unit without anything of the player's own offers its standard upgrade to buy.
    if (defaults) {
      for (const auto& model : *defaults)
        if (model && model->Unit == unit) CreateAndAdd(model);
    }
  }
}

void UpgradesListSubcontroller::SortItems() {
  std::sort(upgrades_.begin(), upgrades_.end(), [](const auto& a, const auto& b) {
    const UpgradeItemDataModel& l = *a->DataModel;
    const UpgradeItemDataModel& r = *b->DataModel;
    if (l.Unit != r.Unit) return l.Unit < r.Unit;
    if (l.IsNew != r.IsNew) return l.IsNew;
    return l.PlusPoints > r.PlusPoints;
  });
  Renumber();
}

void UpgradesListSubcontroller::Renumber() {
  for (size_t i = 0; i < upgrades_.size(); ++i) {
    UpgradeItemSubcontroller* entry = upgrades_[i].get();
    entry->Index = static_cast<int32_t>(i);
    entry->GameObject()->SetName(Format("Element-{0:0000}", static_cast<int>(i)));
    entry->GameObject()->SetSiblingIndex(static_cast<int>(i));
  }
  if (auto* rect = list ? list->GetComponent<UiRect>() : nullptr) rect->MarkLayoutDirty();
}

UpgradeItemSubcontroller* UpgradesListSubcontroller::SelectedUpgradeSubcontroller() const {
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
  selectedItemIndex_ = -1;
  if (entry) {
    for (size_t i = 0; i < upgrades_.size(); ++i)
      if (upgrades_[i].get() == entry) selectedItemIndex_ = static_cast<int32_t>(i);
    UpgradeItemDataModel& m = *entry->DataModel;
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
  UpgradeItemSubcontroller* entry =
      SetSelectionSilent(wire::UpgradeUnit::UNIT_1, inventoryItemId, nullptr);
  if (entry && scroll) ScrollToItem(entry);
  return entry;
}

void UpgradesListSubcontroller::SelectElement(UpgradeItemSubcontroller* entry, bool silent) {
  if (!entry || !entry->DataModel) return;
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
  if (!silent) OnElementSelected.Fire();
  return entry;
}

void UpgradesListSubcontroller::ScrollToItem(UpgradeItemSubcontroller* entry) {
  UiScrollRect* scroll = selfScrollView.get();
  if (!scroll || !entry || upgrades_.size() < 5) return;
  UiRect* view = scroll->GameObject()->GetComponent<UiRect>();
  UiRect* item = entry->GameObject()->GetComponent<UiRect>();
  if (!view || !item || !scroll->content) return;
  const auto v = view->WorldRect();
  const auto r = item->WorldRect();
  float shift = 0;
  if (r.x0 < v.x0)
    shift = v.x0 - r.x0;
  else if (r.x1 > v.x1)
    shift = v.x1 - r.x1;
  if (shift != 0) scroll->MoveRelative({shift, 0});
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

void UpgradesListSubcontroller::UpdateDataModels() {
  for (const auto& e : upgrades_) {
    if (!e || !e->DataModel) continue;
    const UpgradeItemDataModel& m = *e->DataModel;
    Ptr<UpgradeItemDataModel> fresh;
    if (m.PlayerCarUpgrade)
      fresh = CreateFromPlayerCarUpgrade(m.Unit, m.PlayerCarUpgradeId, m.PlayerCarUpgrade);
    else if (m.InventoryItem)
      fresh = CreateFromInventoryItem(m.Unit, m.InventoryItem);
    else if (settings)
      fresh = UpgradesHelper::CreateDefault(*settings, m.Category, m.Unit);
    if (fresh) e->UpdateDataModel(fresh);
  }
}
