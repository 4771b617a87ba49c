/*
 * Fills the car panel from either an owned car or a catalogue car, with one `UpdateInfo` overload
 * for each, and sends a rename of the owned one. `Awake` has to run first, since it collects the
 * bars both overloads fill and ties the name field to the rename. `playerCar_` joins the two
 * halves: the owned overload sets it, the catalogue one clears it, and the rename acts on it and
 * compares it again when the answer comes. Widgets the template leaves out are passed over.
 */
#include "cars/garage/car_select_info.h"

#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "cars/car_purchase_manager.h"
#include "cars/garage/car_name_rule.h"
#include "cars/measurement_unit.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Distance.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerCarRecords.h"

REFLECT(CarSelectInfoParam, Component, FIELD(attribute), FIELD(root), FIELD(value), FIELD(slider));
REFLECT(CarSelectInfo, Component, OPTIONAL(carBrandImage), OPTIONAL(carRankIcon),
        OPTIONAL(driveType), FIELD(carBrandName), FIELD(carNameText), FIELD(carLikes),
        FIELD(carRank), FIELD(record_1_8), FIELD(record_1_4), FIELD(record_1_2), FIELD(record_1),
        FIELD(engine), FIELD(cprTxt), FIELD(driveTypeText), FIELD(carNameInput),
        FIELD(carClassIcon), FIELD(parameters), METHOD(ChangeCurrentCarName));

namespace {

void Write(const Ref<UiText>& t, const std::string& text) {
  if (t) t->SetText(text);
}
void Show(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// An electric car shows the four attributes named here and whatever the enum numbers after
// `SHIFT_TIME`. The numeric order of the wire enum therefore matters: a new value placed past
// `SHIFT_TIME` shows for electric cars without any change here.
bool ShownForElectric(wire::UpgradeAttribute a) {
  using A = wire::UpgradeAttribute;
  return a == A::POWER || a == A::WEIGHT || a == A::DURABILITY || a == A::GRIP ||
         static_cast<int32_t>(a) > static_cast<int32_t>(A::SHIFT_TIME);
}

// The bar of its attribute: the car's value in its unit, and the fill of that value against
// the catalogue's maximum (none without one).
template <class Units>
void ShowBar(CarSelectInfoParam& param, const Units& units, const Units& maxima) {
  // The two ranges are walked in step, so `*m` is the maximum belonging to `*u` as long as both
  // enumerations list the attributes in the same order.
  for (auto u = units.begin(), m = maxima.begin(); u != units.end() && m != maxima.end();
       ++u, ++m) {
    if ((*u).attribute != param.attribute) continue;
    Write(param.value, (*u).ToString() + (*u).Suffix());
    // A value of 450 against a maximum of 600 fills 0.75 of the bar, and one above the maximum
    // stops at 1. The test on the maximum also prevents a division by zero.
    if (UiPlate* bar = param.slider.get())
      bar->SetFillAmount((*m).metric > 0 ? std::clamp((*u).metric / (*m).metric, 0.0f, 1.0f) : 0);
    break;
  }
}

}  // namespace

void CarSelectInfo::Awake() {
  // A path that finds no object, or one without a `CarSelectInfoParam`, is dropped, so `bars_` can
  // be shorter than `parameters`.
  for (const std::string& path : parameters) {
    SceneObject* o = GameObject()->Find(path);
    if (auto* bar = o ? o->GetComponent<CarSelectInfoParam>() : nullptr) bars_.emplace_back(bar);
  }
  if (UiInputField* input = carNameInput.get())
    input->submitted += {this, &CarSelectInfo::ChangeCurrentCarName};
}

std::string CarSelectInfo::RecordText(int32_t bestTimeMs) {
  // The divisor is a double, so the milliseconds survive; an integer division would turn 11834
  // into a bare 11.
  return Format("{0:#0.000} {1}", bestTimeMs / 1000.0, Localize("labelSEC"));
}

void CarSelectInfo::UpdateInfo() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  // Without a profile or its cars this passes null, which forgets the shown car and leaves the
  // widgets as they are.
  UpdateInfo(profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr);
}

void CarSelectInfo::ShowCommon(const Cars::Car& car) {
  const std::string brand = CarInfoView::BrandText(car);
  if (UiPicture* logo = carBrandImage.get(); logo && carAssetManager)
    logo->SetPicture(carAssetManager->GetBrandLogo(brand));
  Write(carBrandName, brand);
  Write(engine, CarInfoView::EngineText(car));
}

void CarSelectInfo::ShowDrive(const Cars::Car& car) {
  const auto& details = car.Thrift()->Details();
  // The icon's name is the enum name of the gear type, so the atlas pictures have to be named
  // after the wire enum.
  if (UiPicture* icon = driveType.get(); icon && details)
    icon->SetPicture(CarInfoView::MainAtlasPicture(
        std::string(wire::EnumName(CarInfoView::GetGearType(details->GearType())))));
  Write(driveTypeText, CarInfoView::DriveTypeText(car));
}

void CarSelectInfo::UpdateInfo(const Ptr<PlayerCar>& car) {
  // Stored before the null check, so a null car also ends renaming: `ChangeCurrentCarName` then
  // finds no car and just logs.
  playerCar_ = car;
  if (!car) return;
  Ptr<Cars::Car> stock = car->StockCar();
  // An unknown catalogue car shows nothing more than its name.
  const bool input = carNameInput && !(stock && stock->Thrift()->CustomizationDisabled());
  // The field and the plain label stand in for each other. The field is used unless the template
  // has none or the catalogue car disables customization; a car without a catalogue entry still
  // gets it.
  if (UiInputField* field = carNameInput.get()) {
    field->GameObject()->SetActive(input);
    if (input) field->SetText(car->VisualName());
  }
  if (UiText* text = carNameText.get()) {
    text->GameObject()->SetActive(!input);
    text->SetText(car->VisualName());
  }
  if (!stock) return;
  ShowCommon(*stock);
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (profile) {
    Write(carLikes, std::to_string(profile->GetLikes(car->Id())));
    if (Ptr<wire::LeagueLevelRating> rating = profile->GetRating(car->Id())) {
      Write(carRank, rating->RankString());
      if (UiPicture* icon = carRankIcon.get())
        icon->SetPicture("sprites/Main/" + rating->IconName());
    }
  }
  if (SceneObject* badge = carClassIcon.get()) ClassBadges::Show(*badge, car->Class(), car->Tier());
  // Pointers to the label members let one loop fill all four. A distance without a best time gets
  // an empty text, which wipes the time of the car shown before.
  const std::pair<wire::Distance, Ref<UiText>*> records[] = {
      {wire::Distance::DISTANCE_1_8, &record_1_8},
      {wire::Distance::DISTANCE_1_4, &record_1_4},
      {wire::Distance::DISTANCE_1_2, &record_1_2},
      {wire::Distance::DISTANCE_1, &record_1}};
  for (const auto& [distance, label] : records) {
    Ptr<wire::PlayerCarRecords> record = car->GetRecord(distance);
    Write(*label, record && record->HasBestTime() ? RecordText(record->BestTime()) : std::string());
  }
  Ptr<Upgrades::UpgradeResult> result = PlayerCarUpgrades::GetActiveUpgradesResult(*car);
  Ptr<Upgrades::UpgradeResult> maximum =
      settings && settings->Cars() ? settings->Cars()->AttributesMax() : nullptr;
  // The bars need both the car's own figures and the catalogue's maxima, and stay untouched when
  // either is missing.
  if (result && maximum) {
    auto units = MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(*result);
    auto maxima = MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(*maximum);
    const bool electric = car->IsElectricCar();
    for (const Ref<CarSelectInfoParam>& p : bars_) {
      CarSelectInfoParam* param = p.get();
      if (!param) continue;
      if (electric && !ShownForElectric(param->attribute)) {
        Show(param->root.get(), false);
        continue;
      }
      // Switched on explicitly, because an electric car shown earlier may have hidden this row.
      Show(param->root.get(), true);
      ShowBar(*param, units, maxima);
    }
  }
  if (cprTxt) UIExtensions::FormatCpr(*cprTxt, car->CarRank());
  ShowDrive(*stock);
}

void CarSelectInfo::UpdateInfo(const Ptr<Cars::Car>& car) {
  // Cleared first, so a catalogue car cannot be renamed, and the answer to an earlier rename no
  // longer writes into the name field.
  playerCar_ = nullptr;
  if (!car) return;
  if (UiText* text = carNameText.get()) {
    text->GameObject()->SetActive(true);
    text->SetText(car->ShortModelName());
  }
  if (UiInputField* field = carNameInput.get()) field->GameObject()->SetActive(false);
  ShowCommon(*car);
  if (SceneObject* badge = carClassIcon.get()) ClassBadges::Show(*badge, car->Class(), car->Tier());
  // Best times belong to an owned car, so all four labels are emptied of the previous car's.
  for (Ref<UiText>* label : {&record_1_8, &record_1_4, &record_1_2, &record_1}) Write(*label, {});
  Ptr<Upgrades::UpgradeResult> maximum =
      settings && settings->Cars() ? settings->Cars()->AttributesMax() : nullptr;
  if (maximum) {
    auto units = MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(*car);
    auto maxima = MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(*maximum);
    for (const Ref<CarSelectInfoParam>& p : bars_) {
      CarSelectInfoParam* param = p.get();
      if (!param) continue;
      ShowBar(*param, units, maxima);
    }
  }
  if (cprTxt) UIExtensions::FormatCpr(*cprTxt, 0);
  // A catalogue car has no rating of its own, so the league's initial one fills the rank and its
  // icon.
  Ptr<wire::LeagueLevelRating> initial = wire::LeagueLevelRating::Initial();
  Write(carRank, initial->RankString());
  if (UiPicture* icon = carRankIcon.get()) icon->SetPicture("sprites/Main/" + initial->IconName());
  ShowDrive(*car);
}

void CarSelectInfo::ChangeCurrentCarName(const std::string& text) {
  // This local pointer goes into the callback below, which must know which car was renamed even if
  // the panel has moved on to another.
  Ptr<PlayerCar> car = playerCar_;
  if (!car) {
    Log::Warning("Player car input field active but no player car provided");
    return;
  }
  UiInputField* field = carNameInput.get();
  // Nothing is sent for an empty or unchanged name. The field gets the present name back, so a
  // cleared field does not stay blank.
  if (text.empty() || text == car->VisualName()) {
    if (field) field->SetText(car->VisualName());
    return;
  }
  // An empty refusal means the name is accepted; otherwise the text is the reason, shown in the
  // alert after the field has its old name back.
  std::string refusal = CarNameRule::Refusal(text);
  if (!refusal.empty()) {
    if (field) field->SetText(car->VisualName());
    if (Alert* alert = uiManager ? uiManager->GetAlert() : nullptr)
      alert->Message(refusal, "buttonLabelOk");
    return;
  }
  if (!carPurchaseManager) return;
  // The panel keeps the old name as its data until the callback runs. If it shows another car by
  // then, the name field is left alone, but the event still fires, and the top bar still updates
  // if the renamed car is the current one.
  carPurchaseManager->ChangePlayerCarName(
      car, text, {{this, [this, car] {
                     if (UiInputField* input = carNameInput.get(); input && playerCar_ == car)
                       input->SetText(car->VisualName());
                     // The top bar names the current car; no other screen opening is needed
                     // for it to take the new name.
                     const Ptr<Profile>& profile = settings ? settings->Profile() : nullptr;
                     if (uiManager && profile && profile->PlayerCars &&
                         profile->PlayerCars->CurrentCar() == car)
                       if (TopPanel* bar = uiManager->GetTopPanel()) bar->UpdateCarInfo(car);
                     OnCarNameChanged.Fire();
                   }}});
}
