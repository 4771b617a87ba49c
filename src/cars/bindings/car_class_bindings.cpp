/*
 * Turns car classes and tiers into sprite names, texts and visible icons. A class level is first
 * expanded into class and tier pairs, and each pair gives one sprite name. The pairs then go
 * either onto child sprites that already exist or onto copies of a template, which are kept and
 * reused when the value changes. Appliers are called directly with a value, while bindings find a
 * view model property and redraw on its change. The team event badge works differently: it
 * switches on one of its prepared icons, or shows a brand logo for a single car.
 */
#include "cars/bindings/car_class_bindings.h"

#include <algorithm>
#include <cctype>

#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "cars/car_info_view.h"
#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "customization/car_customization_data.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"
#include "wire/schema.h"

REFLECT(CarClassLevelApplier, Component, FIELD(updateSelfLayout), FIELD(isSelfLayoutUpdateForce));
REFLECT(CarClassLevelBinding, ToolkitBindingWithCenterers);
REFLECT(CarClassTierKeySpriteBinding, ToolkitBindingWithCenterers);
REFLECT(CarClassTiersApplier, Component, FIELD(updateSelfLayout), FIELD(isSelfLayoutUpdateForce),
        FIELD(classSpriteGOPrefab), FIELD(showOnlyHighestClass));
REFLECT(TeamEventIconBinding, ToolkitBindingExtended, FIELD(pathCarId), FIELD(iconD), FIELD(iconC),
        FIELD(iconB), FIELD(iconB1), FIELD(iconAA1), FIELD(iconRaceDC), FIELD(iconRaceBB1),
        FIELD(iconRaceAA1S), FIELD(iconRaceS1), FIELD(iconBrand), FIELD(brandTexture));
REFLECT(CarClassTierKeysListBinding, ToolkitBindingWithCenterers, FIELD(classSpriteGOPrefab),
        FIELD(showOnlyHighestClass));

namespace {

std::string Lower(std::string s) {
  // The step through unsigned char is needed because tolower is undefined for negative values,
  // which a plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The schema's name of an enum value, or its number as text when the schema has no name for it, so
// the result is never empty.
template <class E>
std::string NameOf(E v) {
  const std::string_view n = wire::Describe(v).NameOf(static_cast<int32_t>(v));
  return n.empty() ? std::to_string(static_cast<int32_t>(v)) : std::string(n);
}

void RunLayout(SceneObject* o, bool update, bool force) {
  if (!update) return;
  if (auto* l = o->GetComponent<ToolkitLayout>()) {
    if (force) {
      l->ForceExecute();
    } else {
      l->Execute();
    }
  }
}

// Matches children to pairs by position. With two pairs and three sprite children, the first two
// are shown as "Class_0" and "Class_1" and the third goes off. No level at all leaves the children
// as they are, which differs from a level without pairs: that one hides them.
void UpdateChildrenSprites(SceneObject* o, std::optional<wire::CarClassLevel> level) {
  if (!level) return;
  const auto pairs = CarClassIcons::Pairs(*level);
  int i = 0;
  for (const auto& c : o->Children()) {
    if (!c.get()) continue;
    auto* s = c->GetComponent<TkSprite>();
    if (s && i < static_cast<int>(pairs.size())) {
      c->SetActive(true);
      c->SetName("Class_" + std::to_string(i));
      s->SetSpriteName(CarClassIcons::GetIconName(*pairs[static_cast<size_t>(i)]));
    } else {
      c->SetActive(false);
    }
    ++i;
  }
}

}  // namespace

namespace CarClassIcons {

// The class part is the localized text, so changing that text also changes which sprite is asked
// for. The tier part comes from the schema and does not depend on the language.
std::string GetIconName(const wire::CarClassTier& pair) {
  return "Class_" + Lower(LocalizationExtensions::Localize(pair.CarClass())) + "-" +
         Lower(NameOf(pair.Tier()));
}

std::string GetPictureName(const wire::CarClassTier& pair) {
  return "sprites/Main/" + GetIconName(pair);
}

std::vector<Ptr<wire::CarClassTier>> Pairs(wire::CarClassLevel level) {
  std::vector<Ptr<wire::CarClassTier>> out;
  if (auto list = CarClassLevelExtensions::ToClassTierKeysList(level, false)) {
    for (const auto& p : *list) out.push_back(p);
  }
  return out;
}

// Only the first pair counts; further pairs do not affect the name. An empty list, a null first
// pair or a level outside the cases gives an empty string.
std::string GetTeamEventName(const std::vector<Ptr<wire::CarClassTier>>& pairs) {
  if (pairs.empty() || !pairs.front()) return {};
  using L = wire::CarClassLevel;
  switch (CarClassLevelExtensions::ToCarClassLevel(*pairs.front())) {
    case L::D:
      return Localize("labelTeamEventHotHatch");
    case L::C:
      return Localize("labelTeamEventTurfWars");
    case L::B:
      return Localize("labelTeamEventTrackDay");
    case L::B1:
      return Localize("labelTeamEventBigBlock");
    case L::A_A1:
      return Localize("labelTeamEventBurnout");
    case L::D_C:
      return Localize("labelTeamEventOutlaws");
    case L::B_B1:
      return Localize("labelTeamEventUnlimited");
    case L::A_A1_S:
      return Localize("labelTeamEventElite");
    case L::S1:
      return Localize("labelTeamEventDiamond");
  }
  return {};
}

std::string GetCarClasses(const std::vector<Ptr<wire::CarClassTier>>& pairs) {
  std::string out;
  for (const auto& p : pairs) {
    if (!p) continue;
    // The separator depends on the text so far and not on the index, so a skipped null pair leaves
    // no stray comma.
    if (!out.empty()) out += ", ";
    out += LocalizationExtensions::Localize(p->CarClass()) + " " + NameOf(p->Tier());
  }
  return out;
}

}  // namespace CarClassIcons

// The layout runs after the sprites, so that it works on the children that are now visible.
void CarClassLevelApplier::Apply(std::optional<wire::CarClassLevel> level) {
  UpdateChildrenSprites(GameObject(), level);
  RunLayout(GameObject(), updateSelfLayout, isSelfLayoutUpdateForce);
}

void CarClassLevelApplier::OnEnable() {
  RunLayout(GameObject(), updateSelfLayout, isSelfLayoutUpdateForce);
}

// ApplyNewValue drops values that arrive while the object is inactive, so enabling has to read the
// property again to catch up.
void CarClassLevelBinding::OnEnable() {
  OnChange();
}

void CarClassLevelBinding::ApplyNewValue(const std::optional<wire::CarClassLevel>& level) {
  if (!IsActiveAndEnabled()) return;
  UpdateChildrenSprites(GameObject(), level);
  UpdateEnvironment();
}

// A missing pair clears the sprite name, so the icon of an earlier pair does not linger.
void CarClassTierKeySpriteBinding::ApplyNewValue(const Ptr<wire::CarClassTier>& pair) {
  if (TkSprite* s = Sprite()) s->SetSpriteName(pair ? CarClassIcons::GetIconName(*pair) : "");
}

// The template serves only as a source for copies, so it is hidden itself; Show switches the
// copies on one by one.
void CarClassTiersApplier::Awake() {
  if (SceneObject* p = classSpriteGOPrefab.get()) p->SetActive(false);
}

// Takes the pairs by value because the reduction to the highest class erases from them. The copies
// belong to the caller, which must pass the same vector each time for them to be reused; it grows
// to the longest list shown and does not shrink.
void CarClassTiersApplier::Show(SceneObject* owner, SceneObject* prefab,
                                std::vector<Ref<SceneObject>>& copies,
                                std::vector<Ptr<wire::CarClassTier>> pairs, bool only_highest) {
  // Hiding the copies first means a shorter list leaves none of the earlier icons on.
  for (const auto& c : copies) {
    if (SceneObject* o = c.get()) o->SetActive(false);
  }
  // The last entry of the highest class stays.
  while (only_highest && pairs.size() > 1) {
    // Compares the first two entries and drops the lower, or the first on a tie. Class values 1,
    // 3, 3, 2 become 3, 3, 2, then 3, 2, then 3, which is the second of the two threes.
    if (static_cast<int>(pairs[0]->CarClass()) > static_cast<int>(pairs[1]->CarClass())) {
      pairs.erase(pairs.begin() + 1);
    } else {
      pairs.erase(pairs.begin());
    }
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (!prefab || !pairs[i]) continue;
    // A loop and not a single step, because null pairs are skipped without making their copy. With
    // a null at index 0 and a pair at index 1, two copies are made here and the first stays
    // hidden.
    while (copies.size() <= i) {
      Ptr<SceneObject> copy = ObjectExtensions::Instantiate(*prefab, owner);
      copy->SetActive(false);
      // Numbering starts at two: the first copy is made while the vector is empty and is named
      // "02".
      copy->SetName(Format("{0:00}", static_cast<int>(copies.size()) + 2));
      copies.emplace_back(copy.get());
    }
    SceneObject* o = copies[i].get();
    // A copy destroyed elsewhere leaves an empty reference in its slot; it is passed over and not
    // replaced.
    if (!o) continue;
    if (auto* s = o->GetComponent<TkSprite>())
      s->SetSpriteName(CarClassIcons::GetIconName(*pairs[i]));
    o->SetActive(true);
  }
}

void CarClassTiersApplier::Apply(const std::vector<Ptr<wire::CarClassTier>>& pairs) {
  Show(GameObject(), classSpriteGOPrefab.get(), copies_, pairs, showOnlyHighestClass);
  RunLayout(GameObject(), updateSelfLayout, isSelfLayoutUpdateForce);
}

void CarClassTierKeysListBinding::Awake() {
  if (SceneObject* p = classSpriteGOPrefab.get()) p->SetActive(false);
}

// One path can lead to either kind of property. The list is tried first and the level only when no
// list is found, and both report to the same handler.
void CarClassTierKeysListBinding::Bind() {
  Handler h{this, &CarClassTierKeysListBinding::OnChange};
  list_ = FindProperty<CarClassTierList>(GetPath(), h);
  if (!list_) level_ = FindProperty<wire::CarClassLevel>(GetPath(), h);
}

void CarClassTierKeysListBinding::Unbind() {
  UnbindProperty(list_);
  UnbindProperty(level_);
}

// With neither property bound the pairs stay empty, and Show then just hides the existing copies.
void CarClassTierKeysListBinding::OnChange() {
  std::vector<Ptr<wire::CarClassTier>> pairs;
  if (Property<CarClassTierList>* p = list_.get()) {
    // A copy: the view model's own list is left as it is.
    if (const CarClassTierList& list = (*p)()) {
      for (const auto& pair : *list) pairs.push_back(pair);
    }
  } else if (Property<wire::CarClassLevel>* l = level_.get()) {
    pairs = CarClassIcons::Pairs((*l)());
  }
  CarClassTiersApplier::Show(GameObject(), classSpriteGOPrefab.get(), copies_, std::move(pairs),
                             showOnlyHighestClass);
  UpdateEnvironment();
}

void TeamEventIconBinding::Bind() {
  Handler h{this, &TeamEventIconBinding::OnChange};
  classes_ = FindProperty<CarClassTierList>(Path(), h);
  // The car path is optional. Without it car_id_ stays unset and OnChange reads it as 0, which
  // means no particular car.
  if (!pathCarId.empty()) car_id_ = FindProperty<int>(pathCarId, h);
}

void TeamEventIconBinding::Unbind() {
  UnbindProperty(classes_);
  UnbindProperty(car_id_);
}

void TeamEventIconBinding::OnChange() {
  Property<CarClassTierList>* p = classes_.get();
  const CarClassTierList list = p ? (*p)() : nullptr;
  const int car_id = car_id_.get() ? (*car_id_.get())() : 0;
  // Everything goes off before one icon is chosen, so the early returns below leave an empty badge
  // and not an outdated one.
  for (const auto* icon : {&iconD, &iconC, &iconB, &iconB1, &iconAA1, &iconRaceDC, &iconRaceBB1,
                           &iconRaceAA1S, &iconRaceS1, &iconBrand}) {
    if (SceneObject* o = icon->get()) o->SetActive(false);
  }
  // Car ids count from 1, and a valid one outranks the class list: id 7 shows the brand even with
  // a list present, id 0 shows the class icon. Without a list the car branch is tried whatever the
  // id.
  if (list && car_id < 1) {
    if (list->empty() || !(*list)[0]) return;
    using L = wire::CarClassLevel;
    Ref<SceneObject>* icon = nullptr;
    switch (CarClassLevelExtensions::ToCarClassLevel(*(*list)[0])) {
      case L::D:
        icon = &iconD;
        break;
      case L::C:
        icon = &iconC;
        break;
      case L::B:
        icon = &iconB;
        break;
      case L::B1:
        icon = &iconB1;
        break;
      case L::A_A1:
        icon = &iconAA1;
        break;
      case L::D_C:
        icon = &iconRaceDC;
        break;
      case L::B_B1:
        icon = &iconRaceBB1;
        break;
      case L::A_A1_S:
        icon = &iconRaceAA1S;
        break;
      case L::S1:
        icon = &iconRaceS1;
        break;
    }
    if (icon && icon->get()) (*icon)->SetActive(true);
    return;
  }
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  Ptr<Cars::Car> car = settings && settings->Cars() ? settings->Cars()->Item(car_id) : nullptr;
  if (!car) return;
  const std::string brand = CarInfoView::BrandText(*car);
  if (SceneObject* o = iconBrand.get()) o->SetActive(true);
  if (TkTexture* t = brandTexture.get())
    t->SetTexture(DependencyInjector::Resolve<CarAssetManager>()->GetBrandLogo(brand));
}
