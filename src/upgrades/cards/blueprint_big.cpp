/*
 * Fills a card from a blueprint, an upgrade-screen entry or separate choices. The Init overloads
 * narrow their input down to a car, plus points, category and unit, and hand each to its Select
 * method, which writes straight into the referenced widgets. The car goes first, because the
 * maker's logo is looked up with car_. SetToUnknownState puts placeholders on the card, which
 * later Select calls replace piece by piece.
 */
#include "upgrades/cards/blueprint_big.h"

#include <algorithm>
#include <cctype>

#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/upgrade_option_tiles.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintType.h"

REFLECT(BlueprintBig, InventoryItemTile, OPTIONAL(animator), OPTIONAL(backgroundColor),
        OPTIONAL(headerColor), OPTIONAL(brandImg), OPTIONAL(brandTxt), OPTIONAL(modelTxt),
        OPTIONAL(categoryName), OPTIONAL(unitName), OPTIONAL(classImg), OPTIONAL(starsRoot),
        OPTIONAL(unitImg), OPTIONAL(manufacturerImg), OPTIONAL(paramTemplate), OPTIONAL(paramRoot),
        OPTIONAL(cprRoot), OPTIONAL(priceRoot), OPTIONAL(consumableIcon), OPTIONAL(consumableCount),
        OPTIONAL(cashText));

namespace {

void SetText(const Ref<UiText>& label, std::string text) {
  if (UiText* t = label.get()) t->SetText(std::move(text));
}

void SetChildText(SceneObject* row, const char* child, std::string text) {
  if (!row) return;
  if (SceneObject* o = row->Find(child))
    if (auto* t = o->GetComponent<UiText>()) t->SetText(std::move(text));
}

void ShowObject(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// A missing sprite leaves the picture showing what it had before.
void Apply(const Ptr<UiSprite>& sprite, const Ref<UiPicture>& picture) {
  if (UiPicture* p = picture.get(); p && sprite) sprite->ApplyTo(p);
}

// Gives 4 as "+4", -3 as "-3" and 0 as "0", since to_string writes the minus itself.
std::string Signed(int32_t v) {
  return (v > 0 ? "+" : "") + std::to_string(v);
}

}  // namespace

BlueprintBig* BlueprintBig::Spawn(SceneObject* parent) {
  Ptr<Template> prefab = Resources::LoadTemplate(kTemplate);
  if (!prefab) {
    Log::Warning(std::string("BlueprintBig.Spawn: no template ") + kTemplate);
    return nullptr;
  }
  Ptr<SceneObject> made = prefab->Instantiate(parent);
  // Null also comes back when the root of the instance has no BlueprintBig component, so callers
  // have to check the result.
  if (!made) return nullptr;
  made->SetName("Element-BlueprintBig(Clone)");
  made->SetActive(true);
  return made->GetComponent<BlueprintBig>();
}

void BlueprintBig::Awake() {
  // Only a warning: SelectBpType walks whatever children there are, so another count just changes
  // how many stars can light up.
  if (SceneObject* stars = starsRoot.get(); stars && stars->Children().size() != 3)
    Log::Warning("BlueprintBig: the stars root wants three stars");
  Anim_Normal({});
}

void BlueprintBig::Init(const Ptr<wire::InventoryItem>& item) {
  InventoryItemTile::Init(item);
  if (item) Init(*item);
}

void BlueprintBig::Init(const wire::InventoryItem& item) {
  // An item without a blueprint leaves the blueprint part of the card as it was.
  if (item.UpgradeBlueprint()) Init(*item.UpgradeBlueprint());
}

void BlueprintBig::Init(const wire::UpgradeBlueprint& blueprint) {
  Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(blueprint.CarId()) : nullptr;
  if (car) SelectCarData(*car);
  SelectBpType(blueprint);
  SelectCategory(blueprint);
  SelectUnit(blueprint);
  ShowAffectionsAndCpr(blueprint);
}

void BlueprintBig::Init(const UpgradeItemDataModel& model) {
  DependencyInjector::InjectObject(*this);
  Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(model.StockCarId) : nullptr;
  if (car) SelectCarData(*car);
  // The plus points of an installed upgrade win over the model's own value.
  SelectBpType(model.PlayerCarUpgrade ? model.PlayerCarUpgrade->PlusPoints() : model.PlusPoints);
  SelectCategory(model.Category);
  SelectUnit(model.Category, model.Unit);
  if (model.Parameters) ShowAffectionsAndCpr(*model.Parameters, model.CarRankAffect);
  ShowObject(priceRoot.get(), false);
}

void BlueprintBig::SelectCarData(const Cars::Car& car) {
  // car_ holds a Ptr, which the plain reference passed in can't supply, so the car is looked up by
  // its id. Without a catalogue car_ becomes null.
  car_ = settings->Cars() ? settings->Cars()->Item(car.Id()) : nullptr;
  if (UiPicture* logo = brandImg.get(); logo && carAssetManager) {
    Ptr<UiSprite> sprite = carAssetManager->GetBrandLogoFromAtlas(CarInfoView::BrandText(car));
    // Hidden when the brand has no sprite, so the logo of a car shown earlier can't stay.
    logo->GameObject()->SetActive(sprite != nullptr);
    if (sprite) sprite->ApplyTo(logo);
  }
  SetText(brandTxt, Localize("brand_" + std::to_string(car.BrandId())));
  SetText(modelTxt, car.ShortModelName());
  if (SceneObject* badge = classImg.get()) ClassBadges::Show(*badge, car.Class(), car.Tier());
}

void BlueprintBig::SelectBpType(int32_t plusPoints) {
  if (UiGraphic* g = backgroundColor.get())
    g->SetColor(InventoryItemTile::BackgroundColor(plusPoints));
  if (SceneObject* stars = starsRoot.get()) {
    // SetToUnknownState hides the whole root, so it has to be switched on again here.
    stars->SetActive(true);
    int i = 0;
    // Stars light from the first child on. With 2 plus points the tests are 0 < 2, 1 < 2 and 2 <
    // 2, so two of three show; zero hides them all.
    for (const Ptr<SceneObject>& star : stars->Children()) star->SetActive(i++ < plusPoints);
  }
  OnStatsChanged.Fire();
}

void BlueprintBig::SelectBpType(const wire::UpgradeBlueprint& blueprint) {
  SelectBpType(blueprint.PlusPoints());
}

void BlueprintBig::SelectCategory(wire::UpgradeCategory category) {
  if (UiGraphic* g = headerColor.get()) g->SetColor(UpgradeCategoryTile::Colors(category));
  SetText(categoryName, UpgradeCategoryTile::Title(category));
  if (UiPicture* logo = manufacturerImg.get()) {
    const auto& attributes = Upgrade::GetAttributes(category);
    // Only the first attribute of the category takes part in the logo lookup. A category without
    // attributes passes none, and without a car the atelier is left out too.
    std::optional<wire::UpgradeAttribute> primary;
    if (!attributes.empty()) primary = attributes.front();
    Ptr<UiSprite> sprite =
        spriteManager->GetManufacturerLogo(car_ ? car_->TuningAtelier() : std::nullopt, primary);
    logo->GameObject()->SetActive(sprite != nullptr);
    if (sprite) sprite->ApplyTo(logo);
  }
  OnStatsChanged.Fire();
}

// The category version runs first, then the logo is looked up again with the blueprint itself.
// When that finds none, the category's logo stays.
void BlueprintBig::SelectCategory(const wire::UpgradeBlueprint& blueprint) {
  SelectCategory(blueprint.Category());
  if (UiPicture* logo = manufacturerImg.get()) {
    const auto& attributes = Upgrade::GetAttributes(blueprint.Category());
    std::optional<wire::UpgradeAttribute> primary;
    if (!attributes.empty()) primary = attributes.front();
    if (Ptr<UiSprite> sprite = spriteManager->GetManufacturerLogo(
            car_ ? car_->TuningAtelier() : std::nullopt, blueprint, primary))
      sprite->ApplyTo(logo);
  }
}

void BlueprintBig::SelectUnit(wire::UpgradeCategory category, wire::UpgradeUnit unit) {
  SetText(unitName, LocalizationExtensions::GetUpgradeUnitName(category, unit, true));
  Apply(spriteManager->GetUpgradeUnitImage(category, unit), unitImg);
  OnStatsChanged.Fire();
}

// The picture is set for category and unit first, then replaced by the blueprint's own image if
// there is one, so the general image is the fallback.
void BlueprintBig::SelectUnit(const wire::UpgradeBlueprint& blueprint) {
  SelectUnit(blueprint.Category(), blueprint.Unit());
  Apply(spriteManager->GetUpgradeUnitImage(blueprint), unitImg);
}

void BlueprintBig::ShowAffectionsAndCpr(const wire::UpgradeBlueprint& blueprint) {
  Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(blueprint.CarId()) : nullptr;
  if (!car) return;
  // GetAffections reports the rank change through this variable, so it has to run before the rank
  // is passed on.
  int32_t rank = 0;
  Ptr<Upgrade::Parameters> parameters = Upgrade::GetAffections(
      *car, blueprint.Category(), blueprint.Unit(), blueprint.Schema(), rank);
  if (parameters) ShowAffectionsAndCpr(*parameters, rank);
  UpdatePrice(blueprint, *car);
}

void BlueprintBig::ClearRows() {
  SceneObject* root = paramRoot.get();
  if (!root) return;
  // A copy of the child list, so destroying rows can't disturb the list being walked.
  std::vector<Ptr<SceneObject>> rows(root->Children().begin(), root->Children().end());
  // The template may sit under the same root and must survive, since later rows are cloned from
  // it.
  for (const Ptr<SceneObject>& row : rows)
    if (row.get() != paramTemplate.get()) Destroy(row.get());
}

void BlueprintBig::ShowAffectionsAndCpr(const Upgrade::Parameters& parameters,
                                        int32_t carRankDiff) {
  ClearRows();
  SceneObject* tpl = paramTemplate.get();
  // SetToUnknownState uses the template itself as its one visible row, so it is hidden before real
  // rows appear.
  ShowObject(tpl, false);
  if (SceneObject* cpr = cprRoot.get()) {
    cpr->SetActive(true);
    // A rank change of 5 reads "^+5", one of -2 reads "^-2".
    SetChildText(cpr, "Text-Value", "^" + Signed(carRankDiff));
  }
  SceneObject* root = paramRoot.get();
  if (!tpl || !root) return;
  for (const Ptr<Upgrade::Parameter>& p : parameters) {
    if (!p) continue;
    Ptr<SceneObject> row = Instantiate(*tpl, root);
    // The row is cloned from a template that was just hidden, so it is switched on explicitly.
    row->SetActive(true);
    SetChildText(row.get(), "Text-Name", LocalizationExtensions::Localize(p->Attribute));
    SetChildText(row.get(), "Text-Value", p->GetAffectText(false, true, true));
  }
}

// The plus points are cast to the blueprint type to pick the price, so the two numberings must
// agree. Showing the root at the end undoes the hiding done by SetToUnknownState and the
// upgrade-screen Init.
void BlueprintBig::UpdatePrice(const wire::UpgradeBlueprint& blueprint, const Cars::Car& car) {
  Ptr<wire::Price> price =
      Upgrade::GetUpgradePrice(*settings, car, blueprint.Category(), blueprint.Unit(),
                               static_cast<wire::UpgradeBlueprintType>(blueprint.PlusPoints()));
  if (UiText* cash = cashText.get()) {
    UIExtensions::ShowSingleCurrency(*cash, price.get());
    cash->GameObject()->SetActive(true);
  }
  if (formatManager)
    formatManager->FormatConsumables(consumableIcon.get(), consumableCount.get(), price);
  ShowObject(priceRoot.get(), true);
}

void BlueprintBig::SetToUnknownState(const Cars::Car& car) {
  car_ = settings->Cars() ? settings->Cars()->Item(car.Id()) : nullptr;
  const UiColor grey = InventoryItemTile::BackgroundColor(0);
  if (UiGraphic* g = backgroundColor.get()) g->SetColor(grey);
  if (UiGraphic* g = headerColor.get()) g->SetColor(grey);
  ShowObject(starsRoot.get(), false);
  SetText(categoryName, Localize("labelBlueprintBig_Unknown"));
  if (UiPicture* logo = manufacturerImg.get()) logo->GameObject()->SetActive(false);
  ClearUnit();
  SelectCarData(car);
  ClearRows();
  ShowObject(cprRoot.get(), false);
  ShowObject(priceRoot.get(), false);
  // ClearRows spares the template, so it can serve as the single placeholder row. This comes after
  // the clearing, when no real row is left to stand beside it.
  if (SceneObject* tpl = paramTemplate.get()) {
    SetChildText(tpl, "Text-Name", Localize("labelBlueprintBig_Unknown"));
    SetChildText(tpl, "Text-Value", "---");
    tpl->SetActive(true);
  }
}

void BlueprintBig::ClearUnit() {
  SetText(unitName, Localize("labelBlueprintBig_Unknown"));
  Apply(spriteManager->GetUpgradeUnitImageUnknown(), unitImg);
}

// Without an animator the callback fires at once, so a caller that continues from it is not left
// waiting.
void BlueprintBig::Play(const char* state, Callback<> done) {
  Planimator* a = animator.get();
  if (!a) {
    done.Fire();
    return;
  }
  a->Play(state, std::move(done));
}

void BlueprintBig::Anim_Normal(Callback<> done) {
  Play("Normal", std::move(done));
}
void BlueprintBig::Anim_CreateNew(Callback<> done) {
  Play("CreateNew", std::move(done));
}
void BlueprintBig::Anim_Upgrade(Callback<> done) {
  Play("Upgrade", std::move(done));
}
