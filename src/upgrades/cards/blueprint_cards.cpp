/*
 * Fills the big and the small blueprint card, and the block of effect rows both can hold. The many
 * Init overloads unpack their source into car id, category, unit, schema, plus points, brand and
 * locks, then meet in one full Init per card. That one sets colours, stars and icon, and has the
 * effects measured on a player's car when one applies, otherwise on the catalogue car. The row
 * block fills its rows before it sizes them, because the plate depends on which rows are shown.
 * Cards are refilled in place, so the views not wanted are hidden explicitly.
 */
#include "upgrades/cards/blueprint_cards.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/settings/options.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/Upgrades.h"

namespace {

std::string Upper(std::string s) {
  // The lambda takes unsigned char because toupper is undefined for negative values other than
  // EOF, which a plain char can hold for bytes outside ASCII. The change works byte by byte, so
  // the length stays the same.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Upper case with every blank doubled, as the random look spaces its name.
std::string SpacedUpper(const std::string& s) {
  std::string out;
  for (char c : Upper(s)) {
    out += c;
    if (c == ' ') out += ' ';
  }
  return out;
}

// Both are fully opaque, with alpha in the low byte. Setting one of them therefore also brings
// back an arrow that was made invisible through its alpha.
constexpr UiColor kGood{0x00FF00FF};
constexpr UiColor kBad{0xFF0000FF};

UiColor WithAlpha(UiColor c, float alpha) {
  // Clamping keeps the result within one byte, so it can't spill into the blue bits above. Adding
  // 0.5 rounds to the nearest step: alpha 0.5 gives 127.5 + 0.5 = 128.
  const auto a = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
  return UiColor{(c.rgba & 0xFFFFFF00u) | a};
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void ShowObject(const Ref<SceneObject>& o, bool visible) {
  if (o) o->SetActive(visible);
}

void ShowBlueprintIcon(UiPicture* picture, wire::UpgradeCategory category, wire::UpgradeUnit unit,
                       int32_t plusPoints, std::optional<wire::UpgradeBrand> brand) {
  if (!picture) return;
  // The sprite lookup takes a blueprint, so a temporary one is built with just the fields set
  // here. Brand stays unset when there is none, which is not the same as a default brand. If no
  // sprite is found, the picture keeps its old image.
  wire::UpgradeBlueprint bp;
  bp.SetCategory(category);
  bp.SetUnit(unit);
  bp.SetPlusPoints(plusPoints);
  if (brand) bp.SetBrand(*brand);
  if (Ptr<UiSprite> s = DependencyInjector::Resolve<SpriteManager>()->GetUpgradeUnitImage(bp))
    s->ApplyTo(picture);
}

// Keeps "no brand" apart from a brand value, so that ShowBlueprintIcon can leave the field unset.
std::optional<wire::UpgradeBrand> BrandOf(const wire::UpgradeBlueprint& bp) {
  return bp.HasBrand() ? std::optional(bp.Brand()) : std::nullopt;
}
std::optional<wire::UpgradeBrand> BrandOf(const wire::PlayerCarUpgrade& u) {
  return u.HasBrand() ? std::optional(u.Brand()) : std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The parameters block

const std::vector<BlueprintParameterConfig>& BlueprintParametersSubcontroller::parameters() {
  // Rows are looked up once, on first use, and then served from the cache. Paths changed after
  // that first call have no effect, and neither do child objects added or replaced later.
  if (resolved_) return rows_;
  resolved_ = true;
  SceneObject* self = GameObject();
  auto text = [](SceneObject* row, const char* path) -> Ref<UiText> {
    SceneObject* o = row ? row->Find(path) : nullptr;
    return o ? o->GetComponent<UiText>() : nullptr;
  };
  auto picture = [](SceneObject* row, const char* path) -> Ref<UiPicture> {
    SceneObject* o = row ? row->Find(path) : nullptr;
    return o ? o->GetComponent<UiPicture>() : nullptr;
  };
  for (const std::string& path : parameterPaths) {
    SceneObject* row = self->Find(path);
    // A path that finds nothing still adds an entry to both lists, with null references. This
    // keeps row_objects_ and rows_ in step, so index i means the same row in each.
    row_objects_.emplace_back(row);
    rows_.push_back({text(row, "Name"), text(row, "Absolute/Value"), text(row, "Relative/Value"),
                     picture(row, "Relative/Arrow"), picture(row, "Relative/Equal")});
  }
  return rows_;
}

void BlueprintParametersSubcontroller::Init(const Cars::Car& car, wire::UpgradeCategory category,
                                            wire::UpgradeUnit unit, int16_t schema, bool absolute) {
  // GetAffections needs somewhere to write the rank change; this block shows effects only, so the
  // value is dropped.
  int32_t rank = 0;
  Fill(*Upgrade::GetAffections(car, category, unit, schema, rank), absolute);
}

void BlueprintParametersSubcontroller::Init(const PlayerCar& car, wire::UpgradeCategory category,
                                            wire::UpgradeUnit unit, int16_t schema, bool absolute) {
  int32_t rank = 0;
  Fill(*Upgrade::GetAffections(car, category, unit, schema, rank, false), absolute);
}

void BlueprintParametersSubcontroller::Fill(const List<Ptr<Upgrade::Parameter>>& effects,
                                            bool absolute) {
  // A block that is disabled or not active is filled and sized at once. The routine, with its wait
  // of one frame, is used only for a block that is active in the scene.
  if (!Enabled() || !GameObject()->ActiveInHierarchy()) {
    FillRows(effects, absolute);
    FitRows();
    return;
  }
  // The routine can outlive this call, while the list passed in may be held only by a temporary in
  // Init. It therefore gets its own list, kept alive by a Ptr taken by value. The parameters
  // inside are shared, not cloned.
  auto copy = New<List<Ptr<Upgrade::Parameter>>>();
  for (const auto& p : effects) copy->Add(p);
  StartRoutine(FillAndFit(copy, absolute));
}

Routine BlueprintParametersSubcontroller::FillAndFit(Ptr<List<Ptr<Upgrade::Parameter>>> effects,
                                                     bool absolute) {
  FillRows(*effects, absolute);
  // Sizes are fixed a frame later, once the rows shown have been laid out by the canvas.
  co_await NextFrame{};
  FitRows();
}

void BlueprintParametersSubcontroller::FillRows(const List<Ptr<Upgrade::Parameter>>& effects,
                                                bool absolute) {
  const auto& rows = parameters();
  const int count = effects.Count();
  for (size_t i = 0; i < rows.size(); ++i) {
    const BlueprintParameterConfig& row = rows[i];
    SceneObject* rowObject = row_objects_[i].get();
    // Rows beyond the effects, and rows whose effect is null, are hidden: with three rows and two
    // effects the third goes. Effects beyond the last row are not shown.
    if (static_cast<int>(i) >= count || !effects[static_cast<int>(i)]) {
      if (rowObject) rowObject->SetActive(false);
      continue;
    }
    const Upgrade::Parameter& p = *effects[static_cast<int>(i)];
    if (rowObject) rowObject->SetActive(true);
    // The value labels sit one level down, at "Absolute/Value" and "Relative/Value", so switching
    // the parent shows or hides the whole group. For the relative group that includes the arrow
    // and the equal sign.
    if (row.ValueAbsoluteLabel) row.ValueAbsoluteLabel->GameObject()->Parent()->SetActive(absolute);
    if (row.ValueRelativeLabel)
      row.ValueRelativeLabel->GameObject()->Parent()->SetActive(!absolute);
    SetText(row.NameLabel, LocalizationExtensions::Localize(p.Attribute));
    if (absolute) {
      SetText(row.ValueAbsoluteLabel, Upgrade::ConvertAndFormat(p, p.BaseValue) + p.Suffix);
      // Nothing more to set: the arrow and the equal sign belong to the relative group, which is
      // hidden here.
      continue;
    }
    SetText(row.ValueRelativeLabel, p.GetAffectText(true, true, false));
    if (!row.ArrowSprite || !row.EqualSprite) continue;
    if (p.IsZero(true, true)) {
      // The equal sign and the arrow exclude each other through alpha alone. Both objects stay
      // active, and the equal sign keeps its own colour.
      row.EqualSprite->SetColor(WithAlpha(row.EqualSprite->Color(), 1));
      row.ArrowSprite->SetColor(WithAlpha(row.ArrowSprite->Color(), 0));
      continue;
    }
    row.ArrowSprite->SetPicture("stats_arrow");
    // Direction and colour are separate questions. The sign decides whether the arrow is mirrored
    // vertically, the positiveness whether it is green or red, so a figure that falls to the car's
    // benefit gets a mirrored green arrow.
    if (UiRect* r = row.ArrowSprite->GameObject()->GetComponent<UiRect>())
      r->SetScale({1, p.GetSign(true, true) ? 1.0f : -1.0f});
    row.ArrowSprite->SetColor(p.GetPositiveness(true, true) ? kGood : kBad);
    row.EqualSprite->SetColor(WithAlpha(row.EqualSprite->Color(), 0));
  }
}

void BlueprintParametersSubcontroller::FitRows() {
  if (UiRect* block = GameObject()->GetComponent<UiRect>()) {
    // Each row gets 95% of the block's width and a third of its height, rounded down so that three
    // rows never exceed the block. A block of 210 by 100 gives rows of 199 by 33.
    const glm::vec2 size = block->Size();
    for (const Ref<SceneObject>& row : row_objects_) {
      if (!row) continue;
      if (UiRect* r = row->GetComponent<UiRect>())
        r->SetSize({std::floor(size.x * 0.95f), std::floor(size.y / 3)});
    }
  }
  // The layout has to run after the rows have their new sizes, and the plate comes last because it
  // adds up those sizes.
  if (layout) layout->ForceExecute();
  FitPlate();
}

// A plate behind the rows spans the rows shown, so that a blueprint of fewer effects leaves no
// empty row on it; without a row shown it is hidden. The rows stand in a column that puts the
// room they leave at its end, or halves it around them when centred.
void BlueprintParametersSubcontroller::FitPlate() {
  UiPlate* plate = GameObject()->GetComponent<UiPlate>();
  UiRect* block = GameObject()->GetComponent<UiRect>();
  if (!plate || !block) return;
  // The plate's own inset is remembered once. Later calls start from it again, so the added room
  // does not pile up with each refill.
  if (!plate_inset_) plate_inset_ = plate->inset;
  float rows = 0;
  for (const Ref<SceneObject>& row : row_objects_)
    if (row && row->ActiveSelf())
      if (UiRect* r = row->GetComponent<UiRect>()) rows += r->Size().y;
  plate->SetEnabled(rows > 0);
  // With a block 100 high and two rows of 33, rows is 66 and room is 34. A column aligned to the
  // start adds 0 and 34 to the two insets, a centred one 17 and 17, one aligned to the end 34 and
  // 0. The max keeps room from going negative when the rows are taller than the block.
  const float room = std::max(0.0f, block->Size().y - rows);
  const UiLayout* column = GameObject()->GetComponent<UiLayout>();
  const LayoutAlign align = column ? column->align : LayoutAlign::start;
  const float before = align == LayoutAlign::center ? room / 2
                       : align == LayoutAlign::end  ? room
                                                    : 0;
  glm::vec4 inset = *plate_inset_;
  inset.y += before;
  inset.w += room - before;
  plate->inset = inset;
  plate->Changed();
}

// Runs the layout and the plate again for rows that may have been filled while the block was
// inactive. Row sizes are left as FitRows set them.
void BlueprintParametersSubcontroller::OnEnable() {
  if (layout) layout->ForceExecute();
  FitPlate();
}

// ---------------------------------------------------------------------------------------------
// The big card

void ItemBigBlueprintSubcontroller::Init(int32_t carId, wire::UpgradeCategory category,
                                         wire::UpgradeUnit unit, int16_t schema, int32_t plusPoints,
                                         std::optional<wire::UpgradeBrand> brand, bool owned,
                                         bool saleLock, bool upgradeLock, bool rerollLock,
                                         bool usePlayerCar, int64_t playerCarId) {
  // May be null; the steps below then go without the car's upgrade list and atelier, and the price
  // part takes its own branch.
  Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(carId) : nullptr;
  SetBackground(plusPoints);
  SetCar(carId);
  SetCategoryBackground(category);
  SetSubtitle(category, unit);
  ShowBlueprintIcon(iconSprite.get(), category, unit, plusPoints, brand);
  SetStars(plusPoints);
  SetManufacturerLogo(car ? car->Thrift()->Upgrades().get() : nullptr, category, brand, plusPoints,
                      car ? car->TuningAtelier() : std::nullopt);

  if (parametersSubcontroller) {
    // The car to measure on is chosen in order: the owned car with playerCarId, then the current
    // car if usePlayerCar is set, then the catalogue car. An id of 0 names no car. If none of them
    // is found, the block is not refilled.
    Ptr<PlayerCar> playerCar;
    if (const auto& profile = settings->Profile()) {
      if (playerCarId > 0) playerCar = profile->PlayerCars->GetCarById(playerCarId);
      if (!playerCar && usePlayerCar) playerCar = profile->PlayerCars->CurrentCar();
    }
    if (playerCar)
      parametersSubcontroller->Init(*playerCar, category, unit, schema, AbsoluteValues());
    else if (car)
      parametersSubcontroller->Init(*car, category, unit, schema, AbsoluteValues());
  }
  // A car the catalogue lacks has no price list to install the part from.
  if (car) {
    ShowInstallPrice(*car, category, unit, plusPoints, owned);
  } else {
    ShowObject(installFreeGO, owned);
    ShowObject(installPriceGO, false);
  }
  SetLock(saleLock, upgradeLock, rerollLock);
}

void ItemBigBlueprintSubcontroller::ShowInstallPrice(const Cars::Car& car,
                                                     wire::UpgradeCategory category,
                                                     wire::UpgradeUnit unit, int32_t plusPoints,
                                                     bool owned) {
  ShowObject(installFreeGO, owned);
  ShowObject(installPriceGO, !owned);
  // The price widgets keep their old content here, which doesn't show because their parent object
  // was just hidden.
  if (owned) return;
  const auto colour = static_cast<wire::UpgradeBlueprintType>(plusPoints);
  Ptr<wire::Price> price = Upgrade::GetUpgradePrice(*settings, car, category, unit, colour);
  // A price the price list lacks is unknown: the part is not for sale, not free.
  if (!Upgrade::IsUpgradePriceKnown(*settings, car, category, unit, colour)) {
    // Hidden explicitly, since an earlier fill of the same card may have left the kit visible.
    ShowObject(installPriceConsumableGO, false);
    SetText(installPriceFundsLabel, PriceLabels::NotForSale());
    return;
  }
  const auto& consumables = price ? price->Consumables() : nullptr;
  // Parts counted zero are no part of the price: the kit shows only for a counted one.
  ShowObject(installPriceConsumableGO, price && price->HaveConsumables());
  if (consumables) {
    for (const auto& [kind, count] : *consumables) {
      // There is room for one icon and one count, so the first kind with a positive count is shown
      // and the loop stops. Counts of 0 and 3 show the 3.
      if (count <= 0) continue;
      if (installPriceConsumableIconSprite)
        installPriceConsumableIconSprite->SetPicture("sprites/Main/Consumable-" +
                                                     std::string(wire::EnumName(kind)));
      SetText(installPriceConsumableCountLabel, ItemCountText(count));
      break;
    }
  }
  // A price below zero is the server's fault: not a price to show, as the shop shows none.
  SetText(installPriceFundsLabel, PriceChecks::IsPossible(price.get())
                                      ? std::to_string(price ? price->Amount() : 0)
                                      : PriceLabels::NotForSale());
}

// The market item must carry an inventory item, and that one a blueprint, since both are
// dereferenced directly.
void ItemBigBlueprintSubcontroller::Init(const wire::MarketItem& item, bool saleLock) {
  Init(*item.InventoryItem(), saleLock);
}

// The item's own lock is passed on as the reroll lock; the sale lock comes from the caller. The
// part counts as not owned, so its install price is shown.
void ItemBigBlueprintSubcontroller::Init(const wire::InventoryItem& item, bool saleLock) {
  const wire::UpgradeBlueprint& bp = *item.UpgradeBlueprint();
  Init(bp.CarId(), bp.Category(), bp.Unit(), bp.Schema(), bp.PlusPoints(), BrandOf(bp), false,
       saleLock, false, item.Locked(), false, 0);
}

// An installed part counts as owned, so the card shows the free sign in place of a price, and no
// lock.
void ItemBigBlueprintSubcontroller::Init(int32_t carId, wire::UpgradeCategory category,
                                         wire::UpgradeUnit unit,
                                         const wire::PlayerCarUpgrade& installed) {
  Init(carId, category, unit, installed.Schema(), installed.PlusPoints(), BrandOf(installed), true,
       false, false, false, false, 0);
}

// The id 0 means no particular car, so usePlayerCar alone decides between the current car and the
// catalogue car.
void ItemBigBlueprintSubcontroller::Init(const wire::UpgradeBlueprint& bp, bool usePlayerCar) {
  Init(bp.CarId(), bp.Category(), bp.Unit(), bp.Schema(), bp.PlusPoints(), BrandOf(bp), false,
       false, false, false, usePlayerCar, 0);
}

// Passing true for usePlayerCar makes the current car the fallback when playerCarId finds none.
void ItemBigBlueprintSubcontroller::Init(const wire::UpgradeBlueprint& bp, int64_t playerCarId) {
  Init(bp.CarId(), bp.Category(), bp.Unit(), bp.Schema(), bp.PlusPoints(), BrandOf(bp), false,
       false, false, false, true, playerCarId);
}

// ---------------------------------------------------------------------------------------------
// The small card

bool ItemSmallBlueprintSubcontroller::UseSimpleLook(bool noAdvancedView) {
  return !Options::IsBlueprintsAdvancedView() || noAdvancedView;
}

// Looks up both lists by path once. SwitchCleanView calls it first, so the lists are ready before
// they are used.
void ItemSmallBlueprintSubcontroller::ResolveCleanViews() {
  if (clean_resolved_) return;
  clean_resolved_ = true;
  for (const std::string& p : simpleCleanViewGOPaths)
    simple_clean_.emplace_back(GameObject()->Find(p));
  for (const std::string& p : advancedCleanViewGOPaths)
    advanced_clean_.emplace_back(GameObject()->Find(p));
}

void ItemSmallBlueprintSubcontroller::SwitchCleanView(bool clean, bool noAdvancedView) {
  ResolveCleanViews();
  // Only the look in use is switched. The advanced look just hides or shows its listed objects,
  // while the simple look also swaps its normal icon for the clean one.
  if (!UseSimpleLook(noAdvancedView)) {
    Show(advanced_clean_, !clean);
    return;
  }
  Show(simple_clean_, !clean);
  if (simpleIconNormalSprite) simpleIconNormalSprite->GameObject()->SetActive(!clean);
  if (simpleIconCleanSprite) simpleIconCleanSprite->GameObject()->SetActive(clean);
}

void ItemSmallBlueprintSubcontroller::Init(int32_t carId, wire::UpgradeCategory category,
                                           wire::UpgradeUnit unit, int16_t schema,
                                           int32_t plusPoints,
                                           std::optional<wire::UpgradeBrand> brand, bool saleLock,
                                           bool upgradeLock, bool rerollLock, bool noAdvancedView) {
  // Undoes what ShowRandom or a clean view may have left on the card before the new content goes
  // in.
  ShowObject(randomViewGO, false);
  SwitchCleanView(false, noAdvancedView);
  SetBackground(plusPoints);
  SetStars(plusPoints);
  const bool simple = UseSimpleLook(noAdvancedView);
  ShowObject(simpleViewGO, simple);
  ShowObject(advancedViewGO, !simple);
  if (simple) {
    SetCategoryBackgroundForWidget(category, simpleCategoryBackgroundWidget.get());
    SetText(simpleCategoryNameLabel,
            LocalizationExtensions::GetUpgradeUnitName(category, unit, true));
    // Both icons are filled although one is hidden, so SwitchCleanView can swap them later without
    // knowing the blueprint.
    ShowBlueprintIcon(simpleIconNormalSprite.get(), category, unit, plusPoints, brand);
    ShowBlueprintIcon(simpleIconCleanSprite.get(), category, unit, plusPoints, brand);
    int32_t rankDiff = 0;
    // For a car the catalogue lacks there is nothing to measure the part against.
    Ptr<Upgrade::Parameters> affections;
    if (settings->Cars() && settings->Cars()->Item(carId))
      affections =
          Upgrade::GetAffections(*settings, carId, category, unit, schema, rankDiff, false);
    // The card says what the part does to the car: the rank it adds or takes, else the first
    // figure it moves (with its own sign and unit); a part that changes nothing shows none.
    std::string figure;
    if (rankDiff != 0) {
      // The number goes without its sign, because the arrows below tell the direction: a change of
      // -4 shows "4" with the down arrow.
      figure = std::to_string(std::abs(rankDiff));
    } else if (affections) {
      for (const auto& p : *affections) {
        if (!p || p->IsZero(true, false)) continue;
        figure = p->GetAffectText(true, true, true);
        break;
      }
    }
    SetText(simpleCarRankAffectLabel, figure);
    // An empty figure hides the label's object too, so nothing of it remains for a part without
    // effect.
    if (simpleCarRankAffectLabel)
      simpleCarRankAffectLabel->GameObject()->SetActive(!figure.empty());
    // With a rank change of 0 both arrows are hidden, so an attribute figure taken from the list
    // stands alone with its own sign.
    ShowObject(simpleCarRankAffectArrowUp, rankDiff > 0);
    ShowObject(simpleCarRankAffectArrowDown, rankDiff < 0);
  } else {
    ShowBlueprintIcon(advancedIconSprite.get(), category, unit, plusPoints, brand);
    if (parametersSubcontroller) {
      Ptr<PlayerCar> current;
      if (const auto& profile = settings->Profile()) current = profile->PlayerCars->CurrentCar();
      // The player's current car is used only when it is the model this blueprint is for;
      // otherwise the effects are measured on the catalogue car.
      if (current && current->CarId() == carId)
        parametersSubcontroller->Init(*current, category, unit, schema, AbsoluteValues());
      else if (Ptr<Cars::Car> car = settings->Cars()->Item(carId))
        parametersSubcontroller->Init(*car, category, unit, schema, AbsoluteValues());
    }
  }
  SetLock(saleLock, upgradeLock, rerollLock);
}

// Shows a part that is not fully decided yet. The plus points still set background and stars. A
// known category gives its colour and name, an unknown one a grey header and the general prize
// label.
void ItemSmallBlueprintSubcontroller::ShowRandom(std::optional<wire::UpgradeCategory> category,
                                                 int32_t plusPoints) {
  ShowObject(simpleViewGO, false);
  ShowObject(advancedViewGO, false);
  ShowObject(randomViewGO, true);
  SetBackground(plusPoints);
  SetStars(plusPoints);
  std::string name;
  if (category) {
    SetCategoryBackgroundForWidget(*category, randomCategoryBackgroundWidget.get());
    name = LocalizationExtensions::Localize(*category);
  } else {
    if (randomCategoryBackgroundWidget) randomCategoryBackgroundWidget->SetColor(kRandomGrey);
    name = Localize("labelRandomPrize");
  }
  SetText(randomCategoryNameLabel, SpacedUpper(name));
}

void ItemSmallBlueprintSubcontroller::Init(const wire::UpgradeBlueprint& bp, bool saleLock,
                                           bool upgradeLock, bool rerollLock, bool noAdvancedView) {
  // Both category and unit are needed for a full card. A blueprint with a category but no unit
  // goes to the random look and still shows that category there.
  if (bp.HasCategory() && bp.HasUnit()) {
    Init(bp.CarId(), bp.Category(), bp.Unit(), bp.Schema(), bp.PlusPoints(), BrandOf(bp), saleLock,
         upgradeLock, rerollLock, noAdvancedView);
    return;
  }
  ShowRandom(bp.HasCategory() ? std::optional(bp.Category()) : std::nullopt, bp.PlusPoints());
}

void ItemSmallBlueprintSubcontroller::Init(const wire::InventoryItem& item, bool saleLock) {
  // The item must hold a blueprint. Its own lock is passed as the reroll lock, and the user's
  // choice between the simple and advanced look is respected.
  Init(*item.UpgradeBlueprint(), saleLock, false, item.Locked(), false);
}

void ItemSmallBlueprintSubcontroller::Init(int32_t carId, wire::UpgradeCategory category,
                                           wire::UpgradeUnit unit,
                                           const wire::PlayerCarUpgrade& installed, bool saleLock,
                                           bool upgradeLock, bool rerollLock) {
  Init(carId, category, unit, installed.Schema(), installed.PlusPoints(), BrandOf(installed),
       saleLock, upgradeLock, rerollLock, false);
}

void ItemSmallBlueprintSubcontroller::Init(const UpgradeItemDataModel& model) {
  // The first source present wins: a blueprint, then an inventory item, then the installed
  // upgrade, which is shown with the upgrade lock set.
  if (model.Blueprint) {
    Init(*model.Blueprint, false, false, false, false);
  } else if (model.InventoryItem) {
    Init(*model.InventoryItem, false);
  } else if (model.PlayerCarUpgrade) {
    Init(model.StockCarId, model.Category, model.Unit, *model.PlayerCarUpgrade, false, true, false);
  } else {
    // With no upgrade at all, the default schema is shown with 0 plus points and no brand, which
    // stands for the stock part.
    Init(model.StockCarId, model.Category, model.Unit, model.DefaultUpgradeSchema, 0, std::nullopt,
         false, false, false, false);
  }
}

// The path list is registered as "parameters", a name the method of this class already uses in the
// code. Data that fills the field has to use the registered name, so renaming the member alone
// changes nothing there.
REFLECT(BlueprintParametersSubcontroller, Component, FIELD(layout),
        reflect::Field<Self, &Self::parameterPaths>("parameters"));
REFLECT(ItemBigBlueprintSubcontroller, AbstractItemSubcontroller, FIELD(iconSprite),
        FIELD(parametersSubcontroller), FIELD(installPriceGO), FIELD(installPriceConsumableGO),
        FIELD(installPriceConsumableIconSprite), FIELD(installPriceConsumableCountLabel),
        FIELD(installPriceFundsLabel), FIELD(installFreeGO));
// The two clean-view lists are registered under names without "Paths", although the members hold
// path strings that ResolveCleanViews turns into objects.
REFLECT(ItemSmallBlueprintSubcontroller, AbstractItemSubcontroller, FIELD(simpleViewGO),
        FIELD(simpleCategoryBackgroundWidget), FIELD(simpleCategoryNameLabel),
        FIELD(simpleIconNormalSprite), FIELD(simpleIconCleanSprite),
        FIELD(simpleCarRankAffectLabel), FIELD(simpleCarRankAffectArrowUp),
        FIELD(simpleCarRankAffectArrowDown),
        reflect::Field<Self, &Self::simpleCleanViewGOPaths>("simpleCleanViewGOs"),
        FIELD(advancedViewGO), FIELD(advancedIconSprite), FIELD(parametersSubcontroller),
        reflect::Field<Self, &Self::advancedCleanViewGOPaths>("advancedCleanViewGOs"),
        FIELD(randomViewGO), FIELD(randomCategoryBackgroundWidget), FIELD(randomCategoryNameLabel));
