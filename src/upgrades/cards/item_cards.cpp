/*
 * Finds or builds the item cards that sit in toolkit slots and fills them from wire records, the
 * car catalogue and localized text. AbstractItemSubcontroller::CreateOfType gives back the card
 * already in a slot or makes one from a template held in a shared, time-limited cache, and the
 * caller then runs the Init of the concrete card. Init overloads that take a wrapping record
 * unwrap it step by step, from market item to inventory item to the item itself, until an overload
 * with plain values writes the widgets through the helpers of the base class. Because slots reuse
 * cards, a card may still hold the content of the previous item when Init runs. The Show and
 * SetLabel helpers skip absent widgets, so a template may leave parts out.
 */
#include "upgrades/cards/item_cards.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/catalogue/upgrades.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/CarClassTier.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCoupon.h"
#include "wire/TuningAtelier.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBrand.h"
#include "wire/Upgrades.h"
#include "wire/WildCard.h"
#include "wire/network_common_constants.h"
#include "wire/record.h"

namespace {

// Each byte goes through unsigned char because std::toupper is undefined for negative values,
// which plain char can yield for bytes above 127. The conversion is per byte, so in the default C
// locale only the letters a to z change and multi-byte UTF-8 letters pass through as they are.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Colours of the count labels on prize cards: red when the caller passes noSpace, white otherwise.
// White is written explicitly so that a reused card loses an earlier red.
constexpr UiColor kRed{0xFF0000FF};
constexpr UiColor kWhite{0xFFFFFFFF};

// A loaded template with the Unix time in milliseconds from which it no longer counts as fresh.
struct CachedPrefab {
  Ptr<Template> prefab;
  int64_t expiresMs = 0;
};

// The map is a function-local static, so it is built on first use and shared by all card types.
// The transparent comparator std::less<> lets LoadPrefab search with a string_view without
// building a temporary string.
std::map<std::string, CachedPrefab, std::less<>>& PrefabCache() {
  static std::map<std::string, CachedPrefab, std::less<>> cache;
  return cache;
}

}  // namespace

// Accepts a list of exactly two colours, background first and grid second. The && stops at the
// first colour that fails, so after a false result out may already hold a new background colour
// and should not be used.
bool ColorsPair::ParseData(const DataNode& node, ColorsPair& out, ParseContext& ctx) {
  if (!node.IsList() || node.items.size() != 2) {
    ctx.Error(node, "expected [background, grid]");
    return false;
  }
  return UiColor::ParseData(node.items[0], out.ColorBackground, ctx) &&
         UiColor::ParseData(node.items[1], out.ColorGrid, ctx);
}

std::string ItemCountText(int32_t count) {
  return "x" + std::to_string(count);
}

// ---------------------------------------------------------------------------------------------
// The base

const std::vector<int32_t>& AbstractItemSubcontroller::flatBrandIds() {
  // Brands whose logo SetBrand shows in carFlatBrandTexture instead of carBrandTexture.
  static const std::vector<int32_t> ids{9, 38};
  return ids;
}

const std::map<std::string, std::string, std::less<>>&
AbstractItemSubcontroller::itemPrefabNames() {
  // The key must equal the name the type reports at run time. The value serves three purposes: it
  // is the file name under ui/items/, the name given to the card object so that it can be found
  // again, and, through the "-Small-" part, the choice between a square and an upright fit. A card
  // class without an entry here cannot be made by CreateOfType.
  static const std::map<std::string, std::string, std::less<>> names{
      {"ItemBigBlueprintSubcontroller", "Element-Toolkit-Item-Big-Blueprint"},
      {"ItemBigImproverSubcontroller", "Element-Toolkit-Item-Big-Improver"},
      {"ItemBigWildCardSubcontroller", "Element-Toolkit-Item-Big-WildCard"},
      {"ItemBigCouponSubcontroller", "Element-Toolkit-Item-Big-Coupon"},
      {"ItemBigSuspensionSubcontroller", "Element-Toolkit-Item-Big-SuspensionUpgrade"},
      {"ItemSmallBlueprintSubcontroller", "Element-Toolkit-Item-Small-Blueprint"},
      {"ItemSmallImproverSubcontroller", "Element-Toolkit-Item-Small-Improver"},
      {"ItemSmallWildCardSubcontroller", "Element-Toolkit-Item-Small-WildCard"},
      {"ItemSmallConsumableSubcontroller", "Element-Toolkit-Item-Small-Consumable"},
      {"ItemSmallFundsSubcontroller", "Element-Toolkit-Item-Small-Funds"},
      {"ItemSmallCarSubcontroller", "Element-Toolkit-Item-Small-Car"},
      {"ItemSmallCouponSubcontroller", "Element-Toolkit-Item-Small-Coupon"},
      {"ItemSmallCarBoosterSubcontroller", "Element-Toolkit-Item-Small-CarBooster"},
      {"ItemSmallRouletteSubcontroller", "Element-Toolkit-Item-Small-Roulette"},
      {"ItemSmallSuspensionUpgradeSubcontroller", "Element-Toolkit-Item-Small-SuspensionUpgrade"},
      {"ItemSmallRealPrizeSubcontroller", "Element-Toolkit-Item-Small-RealPrize"},
  };
  return names;
}

// The cache is keyed by card type, not by template name, so two types sharing a template would
// hold separate entries. A hit does not extend the expiry: the entry lapses kPrefabCacheSeconds
// after the load, however often it is used.
Ptr<Template> AbstractItemSubcontroller::LoadPrefab(std::string_view prefabName,
                                                    std::string_view cardType) {
  auto& cache = PrefabCache();
  const int64_t now = Time::NowUnixMs();
  auto it = cache.find(cardType);
  if (it != cache.end() && it->second.prefab && now < it->second.expiresMs)
    return it->second.prefab;
  Ptr<Template> prefab = Resources::LoadTemplate("ui/items/" + std::string(prefabName));
  // A failed load is not cached, so the next call tries again. An expired entry stays in the map
  // untouched in that case and is replaced once a load succeeds.
  if (!prefab) return nullptr;
  cache[std::string(cardType)] = {prefab, now + kPrefabCacheSeconds * 1000};
  return prefab;
}

void AbstractItemSubcontroller::ClearPrefabCache() {
  PrefabCache().clear();
}

// Returns null for a null parent, a type without a table entry, a template that fails to load or
// instantiate, or a template without the wanted component. The result is a plain pointer to a
// component in the scene tree, so the caller does not own it. It comes back unfilled or with old
// content, and the matching Init has to follow.
AbstractItemSubcontroller* AbstractItemSubcontroller::CreateOfType(const TypeInfo& type,
                                                                   SceneObject* parent, bool fit) {
  if (!parent) return nullptr;
  auto name = itemPrefabNames().find(type.Name());
  if (name == itemPrefabNames().end()) {
    Log::WarningFormat("no template for the card {0}", type.Name());
    return nullptr;
  }
  AbstractItemSubcontroller* card = nullptr;
  // The card already in the slot: the child named like the template, else an active card of
  // the type anywhere below.
  for (const Ptr<SceneObject>& child : parent->Children()) {
    // The match is by name alone, so an inactive card is found too and is not activated here. The
    // loop ends at the first match even if that child lacks the component; card is then still null
    // and the search below takes over.
    if (child && child->Name() == name->second) {
      card = static_cast<AbstractItemSubcontroller*>(child->GetComponent(type));
      break;
    }
  }
  if (!card) {
    // FindActiveBelow returns only objects that have the component, so this lookup on the found
    // object succeeds.
    if (SceneObject* found = FindActiveBelow(*parent, type))
      card = static_cast<AbstractItemSubcontroller*>(found->GetComponent(type));
  }
  if (!card) {
    Ptr<Template> prefab = LoadPrefab(name->second, type.Name());
    if (!prefab) return nullptr;
    Ptr<SceneObject> made = prefab->Instantiate(parent);
    if (!made) return nullptr;
    // The name is what the loop over the children looks for on the next call. Without it an
    // inactive card would be missed and a second one would be made in the same slot.
    made->SetName(name->second);
    // Neutral placement, so that offsets stored in the template do not shift or turn the card
    // inside the slot. The rotation is the identity quaternion with w first.
    made->SetLocalPosition({0, 0, 0});
    made->SetLocalRotation({1, 0, 0, 0});
    made->SetLocalScale({1, 1, 1});
    card = static_cast<AbstractItemSubcontroller*>(made->GetComponent(type));
    if (!card) {
      Log::WarningFormat("the template {0} has no {1}", name->second, type.Name());
      return nullptr;
    }
  }
  // Reused cards are fitted as well, so a card follows a slot whose size has changed since the
  // last call.
  if (fit) FitToSlot(*card, *parent, name->second.find("-Small-") != std::string::npos);
  return card;
}

// Depth-first search in which a child is tested before its own descendants, and those before the
// next sibling. An inactive child closes off its whole branch, while a disabled component only
// rules out its own object and the search goes on below it. The root itself is not tested.
SceneObject* AbstractItemSubcontroller::FindActiveBelow(SceneObject& root, const TypeInfo& type) {
  for (const Ptr<SceneObject>& child : root.Children()) {
    if (!child || !child->ActiveInHierarchy()) continue;
    if (Component* c = child->GetComponent(type); c && c->Enabled()) return child.get();
    if (SceneObject* below = FindActiveBelow(*child, type)) return below;
  }
  return nullptr;
}

// Gives the largest size that fits the slot: a square on the shorter side for small cards, and two
// wide to three high for big ones. A 400 by 300 slot gives 600 > 300, so the height limits and the
// card is 200 by 300. A 200 by 400 slot gives 300 > 400, which is false, so the width limits and
// the card is again 200 by 300.
glm::vec2 AbstractItemSubcontroller::FittedSize(glm::vec2 slot, bool small) {
  if (small) return glm::vec2(std::min(slot.x, slot.y));
  if (slot.x * 1.5f > slot.y) return {std::floor(slot.y / 1.5f), slot.y};
  return {slot.x, std::floor(slot.x * 1.5f)};
}

void AbstractItemSubcontroller::FitToSlot(AbstractItemSubcontroller& card, SceneObject& slot,
                                          bool small) {
  UiRect* own = card.GameObject()->GetComponent<UiRect>();
  UiRect* area = slot.GetComponent<UiRect>();
  // Without a UiRect on both the card and the slot there is nothing to measure, and the card keeps
  // its placement.
  if (!own || !area) return;
  // The local rectangle can be empty or negative, in which case the size reported by the slot
  // itself is used.
  glm::vec2 size = area->LocalRect().Size();
  if (size.x <= 0 || size.y <= 0) size = area->Size();
  own->SetAnchor(Anchor::center);
  own->SetPos({0, 0});
  // The card keeps its designed layout and is scaled to the size the slot gives it.
  const glm::vec2 fitted = FittedSize(size, small);
  const glm::vec2 designed = own->Size();
  // Guards the divisions below. The card is already centred at this point and simply keeps its
  // scale.
  if (designed.x <= 0 || designed.y <= 0) return;
  // One factor for both axes keeps the proportions of the template, and the smaller ratio keeps
  // the card inside the fitted size. A card designed at 100 by 160 and fitted to 200 by 200 gets
  // min(2, 1.25) = 1.25 and ends up 125 by 200.
  const float k = std::min(fitted.x / designed.x, fitted.y / designed.y);
  own->SetScale({k, k});
}

// Lays the stars out again whenever the card is enabled, since SetStars may have run while it was
// not.
void AbstractItemSubcontroller::OnEnable() {
  if (starsLayout) starsLayout->ForceExecute();
}

void AbstractItemSubcontroller::Show(const Ref<SceneObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}

void AbstractItemSubcontroller::Show(const std::vector<Ref<SceneObject>>& objects, bool visible) {
  for (const Ref<SceneObject>& o : objects) Show(o, visible);
}

void AbstractItemSubcontroller::SetLabel(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Clamps out-of-range rarities to the nearest pair: with four pairs, index 7 gives pair 3 and
// index -1 gives pair 0. The empty check has to come first, because last would be -1 and
// std::clamp is undefined when its upper bound lies below its lower one. The pointer refers into
// backgroundColors and is valid only as long as that vector is not changed.
const ColorsPair* AbstractItemSubcontroller::RarityPair(int rarityIndex) const {
  if (backgroundColors.empty()) return nullptr;
  const int last = static_cast<int>(backgroundColors.size()) - 1;
  return &backgroundColors[static_cast<size_t>(std::clamp(rarityIndex, 0, last))];
}

void AbstractItemSubcontroller::SetBackground(int rarityIndex) {
  const ColorsPair* pair = RarityPair(rarityIndex);
  if (!pair) return;
  if (backgroundWidget) backgroundWidget->SetColor(pair->ColorBackground);
  if (gridWidget) gridWidget->SetColor(pair->ColorGrid);
}

void AbstractItemSubcontroller::SetStars(int count) {
  SetStarsIn(count, starsLayout.get());
}

// Treats the children of the layout as the stars, in order, and activates the first count of them:
// with five children and a count of 2, children 0 and 1 are on. A null child still takes up its
// position. A count above the number of children turns all of them on, as no star is created here.
void AbstractItemSubcontroller::SetStarsIn(int count, ToolkitLayout* layout) {
  if (!layout) return;
  int i = 0;
  for (const Ptr<SceneObject>& star : layout->GameObject()->Children()) {
    if (star) star->SetActive(i < count);
    ++i;
  }
  // Without a star the plate would stand empty on the card.
  layout->GameObject()->SetActive(count > 0);
  // Runs last so that the layout works on the new active states of the stars and the plate.
  layout->ForceExecute();
}

// Writes the brand logo, the titles and the class badge, and leaves subtitle, stars and background
// alone. A catalogue that is not there is handled like an unknown car. Callers that replace the
// car marks, as the universal improvers do, must do so after this call.
void AbstractItemSubcontroller::SetCar(int32_t carId) {
  Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(carId) : nullptr;
  if (!car) {
    // A car of a newer catalogue, or car 0 of a part shown for a player who owns no car: the
    // card shows the part alone, as a part for any car shows.
    ClearCarMarks();
    SetLabel(titleLabel, "");
    for (const Ref<UiText>& label : additionalTitleLabels()) SetLabel(label, "");
    return;
  }
  SetBrand(car->BrandId());
  SetLabel(titleLabel, car->ShortModelName());
  for (const Ref<UiText>& label : additionalTitleLabels()) SetLabel(label, car->ShortModelName());
  if (carClassTier) {
    ClassBadges::Show(*carClassTier, car->Class(), car->Tier());
    carClassTier->SetActive(true);
  }
}

void AbstractItemSubcontroller::SetBrand(int32_t brandId) {
  // The picture name comes from the localized brand text with its spaces removed, so a text "Two
  // Words" asks for sprites/Brands/TwoWords. Changing the text behind a brand_ key therefore also
  // changes which picture is requested.
  std::string name = Localize("brand_" + std::to_string(brandId));
  std::erase(name, ' ');
  const bool flat = std::ranges::find(flatBrandIds(), brandId) != flatBrandIds().end();
  // One of the two logo widgets is shown and the other hidden on each call, so a reused card does
  // not keep the logo of the former brand in the other widget. If the template lacks the widget to
  // show, the other is still hidden.
  UiPicture* shown = flat ? carFlatBrandTexture.get() : carBrandTexture.get();
  UiPicture* hidden = flat ? carBrandTexture.get() : carFlatBrandTexture.get();
  if (shown) {
    shown->SetPicture("sprites/Brands/" + name);
    shown->GameObject()->SetActive(true);
  }
  if (hidden) hidden->GameObject()->SetActive(false);
}

// Leaves the title alone, since callers set their own text. SetCar with a known car brings the
// marks back: SetBrand sets the picture again and the badge is reactivated.
void AbstractItemSubcontroller::ClearCarMarks() {
  if (carBrandTexture) carBrandTexture->SetPicture("");
  if (carClassTier) carClassTier->SetActive(false);
  DisableCarFlatBrandTexture();
}

void AbstractItemSubcontroller::DisableCarFlatBrandTexture() {
  if (carFlatBrandTexture) carFlatBrandTexture->GameObject()->SetActive(false);
}

void AbstractItemSubcontroller::SetSubtitle(wire::UpgradeCategory category,
                                            wire::UpgradeUnit unit) {
  SetLabel(subtitleLabel, LocalizationExtensions::GetUpgradeUnitName(category, unit, true));
}

void AbstractItemSubcontroller::SetSubtitle(std::string text) {
  SetLabel(subtitleLabel, std::move(text));
}

void AbstractItemSubcontroller::SetCategoryBackground(wire::UpgradeCategory category) {
  SetCategoryBackgroundForWidget(category, categoryBackgroundWidget.get());
}

void AbstractItemSubcontroller::SetCategoryBackgroundForWidget(wire::UpgradeCategory category,
                                                               UiGraphic* widget) {
  if (!widget) return;
  // The numeric value of the category is the index, so the colours in the template must follow the
  // order of the enum. at() throws std::out_of_range when the list is too short for the category;
  // there is no clamping as in RarityPair.
  widget->SetColor(categoryBackgroundColors.at(static_cast<size_t>(category)));
}

// Shows the one child whose name is the icon name plus "-logo" and hides its siblings, so "DEC"
// turns on the child "DEC-logo". The comparison is exact, including case. A name no child carries
// leaves the container active with its children all off, while an empty name hides the container
// itself.
void AbstractItemSubcontroller::ApplyManufacturerLogo(SceneObject* container,
                                                      std::string_view iconName) {
  if (!container) return;
  if (iconName.empty()) {
    container->SetActive(false);
    return;
  }
  container->SetActive(true);
  const std::string wanted = std::string(iconName) + "-logo";
  for (const Ptr<SceneObject>& child : container->Children())
    if (child) child->SetActive(child->Name() == wanted);
}

std::string AbstractItemSubcontroller::GetSuspensionManufacturerLogo(
    std::optional<wire::TuningAtelier> atelier) {
  // An atelier is shown by its enum name; without one the child "Drift-Icon-logo" is chosen.
  return atelier ? std::string(wire::EnumName(*atelier)) : "Drift-Icon";
}

void AbstractItemSubcontroller::SetSuspensionManufacturerLogo(
    std::optional<wire::TuningAtelier> atelier) {
  if (!manufacturerLogosContainerTransform) return;
  ApplyManufacturerLogo(manufacturerLogosContainerTransform.get(),
                        GetSuspensionManufacturerLogo(atelier));
}

// An atelier decides the logo by itself. Otherwise the primary attribute of the car's assembly in
// this category picks it, so the same category can show different logos on different cars.
std::string AbstractItemSubcontroller::GetFictionaryBrandIconName(
    const wire::Upgrades* carUpgrades, wire::UpgradeCategory category,
    std::optional<wire::TuningAtelier> atelier) {
  if (atelier) return std::string(wire::EnumName(*atelier));
  Ptr<wire::UpgradeAssembly> assembly =
      carUpgrades ? Upgrades::GetUpgradeAssembly(*carUpgrades, category) : nullptr;
  using A = wire::UpgradeAttribute;
  // Missing upgrades, a missing assembly or one without a primary attribute are all treated as
  // WEIGHT. That value has no case of its own and falls to the default, so these cards show
  // "Tokyo".
  switch (assembly && assembly->HasPrimary() ? assembly->Primary() : A::WEIGHT) {
    case A::POWER:
    case A::TORQUE:
      return "DEC";
    case A::DURABILITY:
      return "EP";
    case A::GRIP:
      return "SCA";
    case A::NITRO_TORQUE:
    case A::NITRO_DURATION:
      return "Carbon";
    case A::SHIFT_TIME:
      return "Antrieb";
    default:
      return "Tokyo";
  }
}

std::string AbstractItemSubcontroller::GetManufacturerLogo(
    const wire::Upgrades* carUpgrades, const wire::UpgradeBlueprint& blueprint,
    std::optional<wire::TuningAtelier> atelier) {
  // A branded blueprint uses the enum name as spelled plus "-any", which is a different child from
  // the lower-case one SetManufacturerLogo picks for a branded part. Only unbranded blueprints
  // look at the car and the atelier.
  if (blueprint.HasBrand()) return std::string(wire::EnumName(blueprint.Brand())) + "-any";
  return GetFictionaryBrandIconName(carUpgrades, blueprint.Category(), atelier);
}

// The brand takes precedence over atelier and car. plusPoints matters only for a branded part: at
// 0 the icon stays empty and ApplyManufacturerLogo hides the whole container, so no substitute
// logo appears.
void AbstractItemSubcontroller::SetManufacturerLogo(const wire::Upgrades* carUpgrades,
                                                    wire::UpgradeCategory category,
                                                    std::optional<wire::UpgradeBrand> brand,
                                                    int32_t plusPoints,
                                                    std::optional<wire::TuningAtelier> atelier) {
  if (!manufacturerLogosContainerTransform) return;
  std::string icon;
  if (brand) {
    // A brand has a logo from one plus point up, named after the brand in lower case.
    if (plusPoints >= 1) {
      icon = wire::EnumName(*brand);
      std::transform(icon.begin(), icon.end(), icon.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
  } else {
    icon = GetFictionaryBrandIconName(carUpgrades, category, atelier);
  }
  ApplyManufacturerLogo(manufacturerLogosContainerTransform.get(), icon);
}

// The three reasons are independent and can show together; the lock itself appears if at least one
// holds. Passing three false values clears an earlier lock.
void AbstractItemSubcontroller::SetLock(bool sale, bool upgrade, bool reroll) {
  ResolvePaths();
  // The list has one entry per path, found or not, so it is empty only when the template names no
  // lock path. The icon lists are then left untouched as well.
  if (lock_gos_.empty()) return;
  Show(lock_gos_, sale || upgrade || reroll);
  Show(lock_sale_, sale);
  Show(lock_upgrade_, upgrade);
  Show(lock_reroll_, reroll);
}

// Turns the template's paths, relative to the card object, into references once per card, on first
// need. Later changes to the paths or to the object tree are not picked up, so the children must
// exist before the first call.
void AbstractItemSubcontroller::ResolvePaths() {
  if (resolved_) return;
  resolved_ = true;
  SceneObject* self = GameObject();
  auto below = [self](const std::vector<std::string>& paths, std::vector<Ref<SceneObject>>& out) {
    // A path that finds nothing still adds an entry, which Show skips.
    for (const std::string& p : paths) out.emplace_back(self->Find(p));
  };
  below(lockGOPaths, lock_gos_);
  below(lockSaleIconGOPaths, lock_sale_);
  below(lockUpgradeIconGOPaths, lock_upgrade_);
  below(lockRerollIconGOPaths, lock_reroll_);
  for (const std::string& p : additionalTitleLabelPaths) {
    SceneObject* o = self->Find(p);
    // Labels that are not found are kept as empty references so that indexes match the paths. The
    // big improver card relies on this when it addresses entry 0.
    additional_title_labels_.emplace_back(o ? o->GetComponent<UiText>() : nullptr);
  }
}

const std::vector<Ref<UiText>>& AbstractItemSubcontroller::additionalTitleLabels() {
  ResolvePaths();
  return additional_title_labels_;
}

const std::vector<Ref<SceneObject>>& AbstractItemSubcontroller::lockGOs() {
  ResolvePaths();
  return lock_gos_;
}

// ---------------------------------------------------------------------------------------------
// Improver cards

namespace IH = InventoryItemHelper;

// Common part of both improver cards. The star level doubles as the index of the background pair,
// and SetCar fills the title and brand that the universal variants later replace.
void ItemImproverSubcontrollerBase::ShowImprover(int32_t carId,
                                                 wire::UpgradeBlueprintImproverType type) {
  const int level = IH::GetImproverStars(type);
  // SetBackground clamps the level, but the icon colour below uses at(), which throws if the pair
  // is absent. A template with an iconBackgroundSprite thus needs level + 1 pairs: four for level
  // 3.
  SetBackground(level);
  // The level's own pair, not clamped: templates give colours for the levels 1 to 3.
  if (iconBackgroundSprite)
    iconBackgroundSprite->SetColor(backgroundColors.at(static_cast<size_t>(level)).ColorBackground);
  SetCar(carId);
  const bool upgrade = IH::IsUpgradeCard(type);
  Show(iconUpgradeGO, upgrade);
  Show(iconModifyGO, !upgrade);
}

// The overloads below pass the item on until the car id and the improver type are known. Each
// nested record is dereferenced directly, so the market item must hold an inventory item and that
// in turn an improver.
void ItemBigImproverSubcontroller::Init(const wire::MarketItem& item, bool saleLock) {
  Init(*item.InventoryItem(), saleLock);
}
void ItemBigImproverSubcontroller::Init(const wire::InventoryItem& item, bool saleLock) {
  Init(*item.UpgradeBlueprintImprover(), saleLock);
}
void ItemBigImproverSubcontroller::Init(const wire::UpgradeBlueprintImprover& improver,
                                        bool saleLock) {
  Init(improver.CarId(), improver.Type(), saleLock);
}

// ShowImprover runs first because it writes the marks of the car, which the universal branch at
// the end takes away again. The steps between them fill the texts, footers, stars and lock.
void ItemBigImproverSubcontroller::Init(int32_t carId, wire::UpgradeBlueprintImproverType type,
                                        bool saleLock) {
  ShowImprover(carId, type);
  const int level = IH::GetImproverStars(type);
  const bool universal = IH::IsUniversalImprover(type);
  const bool upgrade = IH::IsUpgradeCard(type);
  if (universalLabel) universalLabel->GameObject()->SetActive(universal);
  // An entry of the list may be an empty reference for a path that was not found, hence the second
  // test besides the one for an empty list.
  if (universal && !additionalTitleLabels().empty() && additionalTitleLabels()[0])
    additionalTitleLabels()[0]->GameObject()->SetActive(false);
  SetSubtitle(Localize(upgrade ? "labelNewMechanicUpgraderName" : "labelNewMechanicModifierName"));
  // Rerolling is the default text, and the two upgrade levels override it. These strings are
  // lookup keys, so their spelling has to agree with the localization data.
  std::string description = "labelNewMechanicRerollBlueprint";
  if (IH::IsFirstLevelUpgradeCard(type)) description = "labelNewMechanicUpgadeToYellow";
  if (IH::IsSecondLevelUpgradeCard(type)) description = "labelNewMechanicUpgadeToBlack";
  SetLabel(descriptionLabel, Localize(description));
  Show(upgradeFooterGO, upgrade);
  Show(redrawFooterGO, !upgrade);
  // The footer shows the step an upgrade makes: a level 1 card has one star on the left and two on
  // the right. Other improvers skip this because their footer with the two rows is hidden.
  if (upgrade) {
    SetStarsIn(level, upgradeStarsFromLayout.get());
    SetStarsIn(level + 1, upgradeStarsToLayout.get());
  }
  SetStars(level);
  SetLock(saleLock, false, false);
  // Needs to come after ShowImprover, whose SetCar may just have shown a brand and class badge for
  // carId. A universal improver is not tied to one car, so only the universal label remains.
  if (universal) {
    SetLabel(universalLabel, Upper(Localize(UniversalLocalizationKey)));
    ClearCarMarks();
  }
}

// The base handles only the main star row, so the two rows of the upgrade footer are laid out
// here.
void ItemBigImproverSubcontroller::OnEnable() {
  AbstractItemSubcontroller::OnEnable();
  if (upgradeStarsFromLayout) upgradeStarsFromLayout->ForceExecute();
  if (upgradeStarsToLayout) upgradeStarsToLayout->ForceExecute();
}

void ItemSmallImproverSubcontroller::Init(const wire::MarketItem& item, bool saleLock) {
  Init(*item.InventoryItem(), saleLock);
}
void ItemSmallImproverSubcontroller::Init(const wire::InventoryItem& item, bool saleLock) {
  Init(*item.UpgradeBlueprintImprover(), saleLock);
}
void ItemSmallImproverSubcontroller::Init(const wire::UpgradeBlueprintImprover& improver,
                                          bool saleLock) {
  Init(improver.CarId(), improver.Type(), saleLock);
}

// Takes the lock flag like the big card but does not use it, and SetLock is not called. The
// improver kind goes into a label of its own, as there is no description or footer here.
void ItemSmallImproverSubcontroller::Init(int32_t carId, wire::UpgradeBlueprintImproverType type,
                                          bool /*saleLock*/) {
  ShowImprover(carId, type);
  SetLabel(improverTypeLabel, Localize(IH::IsUpgradeCard(type) ? "labelNewMechanicUpgraderName"
                                                               : "labelNewMechanicModifierName"));
  // Must follow ShowImprover: SetCar has written the car's name, or a blank for an unknown car,
  // into the same title label.
  if (IH::IsUniversalImprover(type)) {
    SetLabel(titleLabel, Upper(Localize(UniversalLocalizationKey)));
    ClearCarMarks();
  }
}

// ---------------------------------------------------------------------------------------------
// Wild cards

void ItemBigWildCardSubcontroller::Init(const wire::MarketItem& item) {
  Init(*item.InventoryItem());
}
void ItemBigWildCardSubcontroller::Init(const wire::InventoryItem& item) {
  Init(*item.WildCard());
}
void ItemBigWildCardSubcontroller::Init(const wire::WildCard& card) {
  Init(card.Type());
}

// The numeric value of the type is both the background index and the number of stars, so
// reordering the enum would change how the cards look. A type outside the three cases gets a blank
// description.
void ItemBigWildCardSubcontroller::Init(wire::WildCardType type) {
  const int rarity = static_cast<int>(type);
  SetBackground(rarity);
  SetStars(rarity);
  std::string key;
  switch (type) {
    case wire::WildCardType::BLUEPRINT_BLUE:
      key = "labelCreateBlue";
      break;
    case wire::WildCardType::BLUEPRINT_YELLOW:
      key = "labelCreateYellow";
      break;
    case wire::WildCardType::BLUEPRINT_BLACK:
      key = "labelCreateBlack";
      break;
  }
  SetLabel(descriptionLabel, key.empty() ? "" : Localize(key));
  // Set explicitly so that a card last filled by the category overload goes back to the basic
  // header.
  Show(basicHeaderGO, true);
  Show(categoryHeaderGO, false);
}

void ItemBigWildCardSubcontroller::Init(wire::WildCardType type, wire::UpgradeCategory category,
                                        std::optional<wire::UpgradeUnit> unit) {
  // The plain Init has to run first because it turns the basic header on and the category header
  // off; the two calls below reverse that. Called afterwards it would undo them.
  Init(type);
  Show(basicHeaderGO, false);
  Show(categoryHeaderGO, true);
  SetCategoryBackground(category);
  SetLabel(categoryHeaderCategoryLabel, LocalizationExtensions::Localize(category));
  // A card for a whole category has no unit, and its label is cleared so that no earlier unit name
  // stays visible.
  SetLabel(categoryHeaderUnitLabel,
           unit ? LocalizationExtensions::GetUpgradeUnitName(category, *unit, true) : "");
}

void ItemSmallWildCardSubcontroller::Init(const wire::MarketItem& item, int32_t count) {
  Init(*item.InventoryItem(), count);
}
void ItemSmallWildCardSubcontroller::Init(const wire::InventoryItem& item, int32_t count) {
  Init(*item.WildCard(), count);
}
void ItemSmallWildCardSubcontroller::Init(const wire::WildCard& card, int32_t count) {
  Init(card.Type(), count);
}

void ItemSmallWildCardSubcontroller::Init(wire::WildCardType type, int32_t count) {
  SetBackground(static_cast<int>(type));
  // Used without a null test, so the template must provide countLabel. The text is written even
  // for a single card, but the label shows only from two up: a count of 1 is hidden and 2 reads
  // "x2".
  countLabel->SetText(ItemCountText(count));
  countLabel->GameObject()->SetActive(count > 1);
}

// ---------------------------------------------------------------------------------------------
// Prizes

void ItemSmallConsumableSubcontroller::Init(wire::Consumable consumable, int32_t count,
                                            bool noSpace) {
  SetLabel(consumableNameLabel, LocalizationExtensions::Localize(consumable));
  if (consumableIconSprite)
    consumableIconSprite->SetPicture("sprites/Main/Consumable-" +
                                     std::string(wire::EnumName(consumable)));
  // The count is shown for a single item too, as "x1", unlike on the small wild card.
  SetLabel(consumableCountLabel, ItemCountText(count));
  if (consumableCountLabel) consumableCountLabel->SetColor(noSpace ? kRed : kWhite);
}

void ItemSmallCarBoosterSubcontroller::Init(wire::CarBooster booster, int32_t count, bool noSpace) {
  // The name is looked up by the number of the booster and the icon by its case below, so a new
  // booster needs both a text and a case.
  SetLabel(carboosterNameLabel,
           Localize("labelBoosterName" + std::to_string(static_cast<int32_t>(booster))));
  std::string icon;
  switch (booster) {
    case wire::CarBooster::POWER_BOOST:
      icon = "Underground-Booster-Power";
      break;
    case wire::CarBooster::GRIP_BOOST:
      icon = "Underground-Booster-Grip";
      break;
    case wire::CarBooster::NITRO_BOOST:
      icon = "Underground-Booster-Nitro";
      break;
    case wire::CarBooster::PERFECT_RT_BOOST:
      icon = "Underground-Booster-Perfect";
      break;
  }
  // A booster without a case passes an empty picture name instead of the bare folder path, and
  // replaces whatever icon a reused card had.
  if (carboosterIconSprite)
    carboosterIconSprite->SetPicture(icon.empty() ? "" : "sprites/Main/" + icon);
  SetLabel(carboosterCountLabel, ItemCountText(count));
  if (carboosterCountLabel) carboosterCountLabel->SetColor(noSpace ? kRed : kWhite);
}

void ItemSmallCouponSubcontroller::Init(int32_t amount) {
  // Only amounts from 2 up are printed: 2 gives "x2", while 1, 0 and negative amounts clear the
  // label.
  SetLabel(couponsCountLabel, amount >= 2 ? ItemCountText(amount) : "");
}

void ItemSmallFundsSubcontroller::Init(int32_t amount) {
  SetLabel(fundsLabel, std::to_string(amount));
}

// ---------------------------------------------------------------------------------------------
// Coupons and cars

void ItemBigCouponSubcontroller::Init(const wire::PrizeCoupon& prize) {
  Init(prize.Amount());
}

void ItemBigCouponSubcontroller::Init(int32_t amount) {
  // The price list gives a price id rather than a price; settings then resolves that id, and the
  // result may be null.
  const int32_t id =
      wire::network_commonConstants::COUPON_PRICELIST()->Get(wire::Coupon::CUSTOMIZATION, 0);
  Ptr<wire::Price> price = settings->GetPrice(id);
  // A price below zero is the server's fault: coupons are not for sale, as in the shop.
  const bool possible = PriceChecks::IsPossible(price.get());
  Show(discountMark, possible);
  // The label shows the premium amount of the price, or the not-for-sale text when the check
  // fails. The inner test covers a null price that passes the check, which then reads 0.
  SetLabel(discountLabel, possible ? std::to_string(price ? price->PremiumAmount() : 0)
                                   : PriceLabels::NotForSale());
  SetLabel(couponsCountLabel, amount >= 2 ? ItemCountText(amount) : std::string());
}

void ItemSmallCarSubcontroller::SetSelection(bool selected) {
  Show(selectionGO, selected);
}

// Switches each part for the cloaked or the open look before any data is filled in, so a reused
// card can change either way. A selection left from earlier use is cleared as well; SetSelection
// has to be called after Init.
void ItemSmallCarSubcontroller::Init(const wire::PrizeCar& prize, bool cloaked) {
  Show(selectionGO, false);
  const bool shown = !cloaked;
  Show(backgroundTextureShopGO, shown);
  Show(backgroundTextureCustomGO, shown);
  Show(cprFooterGO, shown);
  if (carModelNameLabel) carModelNameLabel->GameObject()->SetActive(shown);
  if (brandTexture) brandTexture->GameObject()->SetActive(shown);
  if (thumbnailTexture) thumbnailTexture->GameObject()->SetActive(shown);
  Show(carClassTierSprite, shown);
  if (thumbnailCloakedCarTexture) thumbnailCloakedCarTexture->GameObject()->SetActive(cloaked);
  if (cloaked) {
    // The cloaked picture is chosen at random, so filling the same card again can change it. If
    // none is available, the picture already in the widget stays.
    if (Ptr<Texture2D> cloak =
            DependencyInjector::Resolve<CarAssetManager>()->GetRandomCloakedCarThumbnail())
      CarAssetManager::ShowThumbnail(thumbnailCloakedCarTexture.get(), cloak);
    return;
  }
  Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(prize.CarId()) : nullptr;
  if (!car) {
    // A car of a newer catalogue: the unknown car's picture, no name, brand or class.
    SetLabel(carModelNameLabel, "");
    // Overrides the visibility set above, which turned the brand and the badge on for every prize
    // that is not cloaked.
    if (brandTexture) brandTexture->GameObject()->SetActive(false);
    Show(carClassTierSprite, false);
    if (thumbnailTexture)
      CarAssetManager::ShowThumbnail(
          thumbnailTexture.get(),
          DependencyInjector::Resolve<CarAssetManager>()->GetUnknownThumbnail());
    // The rank comes from the prize and not from the catalogue, so it can be shown even for an
    // unknown car.
    SetLabel(carPotentialRankLabel, std::to_string(prize.PotentialRank()));
    return;
  }
  SetLabel(carModelNameLabel, car->ModelName());
  if (brandTexture) {
    // Builds the picture name in the same way as SetBrand, but with a single widget, so the flat
    // brands are not treated apart here.
    std::string brand = Localize("brand_" + std::to_string(car->BrandId()));
    std::erase(brand, ' ');
    brandTexture->SetPicture("sprites/Brands/" + brand);
  }
  if (thumbnailTexture) {
    CarAssetManager::ShowThumbnail(
        thumbnailTexture.get(),
        DependencyInjector::Resolve<CarAssetManager>()->GetCarThumbnail(car));
  }
  // Only fills in the class and tier; the badge was already made visible above.
  if (carClassTierSprite) ClassBadges::Show(*carClassTierSprite, car->Class(), car->Tier());
  SetLabel(carPotentialRankLabel, std::to_string(prize.PotentialRank()));
}

// ---------------------------------------------------------------------------------------------

REFLECT(AbstractItemSubcontroller, Component, FIELD(backgroundWidget), FIELD(gridWidget),
        FIELD(backgroundColors), OPTIONAL(categoryBackgroundWidget),
        FIELD(categoryBackgroundColors), OPTIONAL(carBrandTexture), OPTIONAL(carFlatBrandTexture),
        OPTIONAL(carClassTier), OPTIONAL(titleLabel),
        reflect::Field<Self, &Self::additionalTitleLabelPaths>("additionalTitleLabels"),
        OPTIONAL(subtitleLabel), FIELD(starsLayout), OPTIONAL(manufacturerLogosContainerTransform),
        reflect::Field<Self, &Self::lockGOPaths>("lockGOs"),
        reflect::Field<Self, &Self::lockSaleIconGOPaths>("lockSaleIconGOs"),
        reflect::Field<Self, &Self::lockUpgradeIconGOPaths>("lockUpgradeIconGOs"),
        reflect::Field<Self, &Self::lockRerollIconGOPaths>("lockRerollIconGOs"));
REFLECT(ItemImproverSubcontrollerBase, AbstractItemSubcontroller, FIELD(iconBackgroundSprite),
        FIELD(iconUpgradeGO), FIELD(iconModifyGO));
REFLECT(ItemBigImproverSubcontroller, ItemImproverSubcontrollerBase, FIELD(descriptionLabel),
        FIELD(universalLabel), FIELD(redrawFooterGO), FIELD(upgradeFooterGO),
        FIELD(upgradeStarsFromLayout), FIELD(upgradeStarsToLayout));
REFLECT(ItemSmallImproverSubcontroller, ItemImproverSubcontrollerBase, FIELD(improverTypeLabel));
REFLECT(ItemBigWildCardSubcontroller, AbstractItemSubcontroller, FIELD(descriptionLabel),
        FIELD(basicHeaderGO), FIELD(categoryHeaderGO), FIELD(categoryHeaderCategoryLabel),
        FIELD(categoryHeaderUnitLabel));
REFLECT(ItemSmallWildCardSubcontroller, AbstractItemSubcontroller, FIELD(countLabel));
REFLECT(ItemSmallConsumableSubcontroller, AbstractItemSubcontroller, FIELD(consumableNameLabel),
        FIELD(consumableIconSprite), FIELD(consumableCountLabel));
REFLECT(ItemSmallCarBoosterSubcontroller, AbstractItemSubcontroller, FIELD(carboosterNameLabel),
        FIELD(carboosterIconSprite), FIELD(carboosterCountLabel));
REFLECT(ItemSmallCouponSubcontroller, AbstractItemSubcontroller, FIELD(couponsCountLabel));
REFLECT(ItemSmallFundsSubcontroller, AbstractItemSubcontroller, FIELD(fundsLabel));
// discountMark is the one optional entry here, and Init reaches it through Show, which accepts a
// missing object.
REFLECT(ItemBigCouponSubcontroller, AbstractItemSubcontroller, FIELD(discountLabel),
        FIELD(couponsCountLabel), OPTIONAL(discountMark));
REFLECT(ItemSmallCarSubcontroller, AbstractItemSubcontroller, FIELD(backgroundTextureShopGO),
        FIELD(backgroundTextureCustomGO), FIELD(cprFooterGO), FIELD(brandTexture),
        FIELD(thumbnailTexture), FIELD(thumbnailCloakedCarTexture), FIELD(carClassTierSprite),
        FIELD(carPotentialRankLabel), FIELD(carModelNameLabel), FIELD(selectionGO));
// This card and the next one add no fields of their own and rely on those of the base class.
REFLECT(ItemSmallRouletteSubcontroller, AbstractItemSubcontroller);
REFLECT(ItemSmallRealPrizeSubcontroller, AbstractItemSubcontroller);
