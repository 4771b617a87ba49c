/*
 * Turns one catalogue car into short texts and picture names and puts them on whichever labels and
 * pictures the view has. The static helpers build the texts without touching the view, so other
 * panels use them too; UpdateInfo calls them and does the placing. The acceleration icon and the
 * fallback time both follow Options::IsMetric, so the two must be refreshed together. Power,
 * weight and grip do not come from the car but from the caller's list of units.
 */
#include "cars/car_info_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "cars/car_asset_manager.h"
#include "cars/car_information.h"
#include "core/extensions/base_types_extensions.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"
#include "wire/CarDetails.h"

REFLECT(CarInfoView, Component, OPTIONAL(carIcon), OPTIONAL(brandIcon), OPTIONAL(classIcon),
        OPTIONAL(driveTypeIcon), OPTIONAL(accelerationIcon), FIELD(brandLabel), FIELD(modelLabel),
        FIELD(driveTypeLabel), FIELD(engineLabel), OPTIONAL(powerLabel), OPTIONAL(weightLabel),
        OPTIONAL(gripLabel), FIELD(accelerationLabel), OPTIONAL(rankLabel));

namespace {

// A label the template leaves out is skipped here, which spares the callers a check of their own.
void SetLabel(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

void SetPicture(const Ref<UiPicture>& picture, const std::string& name) {
  if (UiPicture* p = picture.get()) p->SetPicture(name);
}

}  // namespace

wire::GearType CarInfoView::GetGearType(wire::GearType type) {
  return type == wire::GearType::GEAR_4WD ? wire::GearType::GEAR_AWD : type;
}

std::string CarInfoView::DriveTypeText(wire::GearType type) {
  // The gear type is mapped before its name is cut, so GEAR_4WD reads "AWD", not "4WD". GEAR_RWD
  // has eight characters, the cut starts at index 5 and "RWD" is left. The size check matters
  // because substr throws when its start lies past the end, as an unsigned size minus three would
  // for a shorter name.
  std::string name(wire::EnumName(GetGearType(type)));
  return name.size() >= 3 ? name.substr(name.size() - 3) : name;
}

std::string CarInfoView::DriveTypeText(const Cars::Car& car) {
  const auto& details = car.Thrift() ? car.Thrift()->Details() : nullptr;
  return details ? DriveTypeText(details->GearType()) : UnknownValue;
}

std::string CarInfoView::EngineText(const Cars::Car& car) {
  // The engine is asked for only when the car has its Thrift record; no record and an empty name
  // end in the same dash.
  std::string engine = car.Thrift() ? car.Engine() : std::string();
  return engine.empty() ? UnknownValue : engine;
}

std::string CarInfoView::TimeText(int32_t millis, const char* format) {
  // A car without the time reads zero, in the same form as any other time.
  return Format(format, std::max(millis, 0) / 1000.0, Localize(LavelSecLocalizationKey));
}

std::string CarInfoView::BrandText(const Cars::Car& car) {
  // Three steps: no record gives an empty text, a brand name in the record wins, and otherwise the
  // id makes a text key, so id 12 looks up "brand_12". An id of zero or less has no key and gives
  // an empty text.
  if (!car.Thrift()) return {};
  if (!car.Thrift()->BrandName().empty()) return car.Thrift()->BrandName();
  return car.BrandId() > 0 ? Localize("brand_" + std::to_string(car.BrandId())) : std::string();
}

std::string CarInfoView::UnitText(const CarInfoUnit& unit) {
  // Whatever is neither power nor weight gets the grip name, OTHER included. UpdateInfo drops
  // OTHER before it comes here; another caller has to do the same.
  const char* key = unit.attribute == CarInfoUnit::Attribute::POWER    ? PowerLocalizationKey
                    : unit.attribute == CarInfoUnit::Attribute::WEIGHT ? WeightLocalizationKey
                                                                       : GripLocalizationKey;
  const std::string suffix = StringExtensions::FirstCharToUpper(unit.suffix);
  // The fraction is cut, not rounded: 99.9 shows as 99.
  int value = static_cast<int>(std::trunc(unit.quantity));
  return Format(std::string(SpecHeaderColorPattern) + " " + SpecValueBoldPattern, SpecHeaderColor,
                Localize(key), value, suffix);
}

std::string CarInfoView::MainAtlasPicture(const std::string& name) {
  // Has is asked before Resolve, so without a registered asset manager the result is the same
  // empty name as for a sprite the atlas lacks.
  Ptr<UIAssetManager> assets = DependencyInjector::Has<UIAssetManager>()
                                   ? DependencyInjector::Resolve<UIAssetManager>()
                                   : nullptr;
  Ptr<UiSprite> sprite = assets ? assets->LoadSpriteFromAtlas(name, "Main") : nullptr;
  return sprite ? sprite->PictureName() : std::string();
}

void CarInfoView::UpdateInfo(const Cars::Car& car, int rank, const std::vector<CarInfoUnit>* units,
                             std::optional<float> accelerationSeconds) {
  if (carIcon) {
    CarAssetManager::ShowThumbnail(carIcon.get(),
                                   DependencyInjector::Resolve<CarAssetManager>()->GetCarThumbnail(
                                       Ptr<Cars::Car>(const_cast<Cars::Car*>(&car))));
  }
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  // The logo is found by the name the panel shows, so a catalogue car known only by its brand
  // id wears its maker's logo too.
  if (brandIcon && car.Thrift()) {
    const std::string logo = assets->GetBrandLogo(BrandText(car));
    // An empty logo name leaves the picture as it was instead of clearing it.
    if (!logo.empty()) brandIcon->SetPicture(logo);
  }
  if (classIcon) {
    // A record made on the spot just to carry the pair to the logo lookup; when no sprite comes
    // back, the icon keeps its picture.
    wire::CarClassTier classTier;
    classTier.SetCarClass(car.Class());
    classTier.SetTier(car.Tier());
    if (Ptr<UiSprite> sprite = assets->GetClassTierLogo(classTier))
      classIcon->SetPicture(sprite->PictureName());
  }
  // A car without physics details has no known drive: its label says so, its icon is kept.
  if (const auto& details = car.Thrift() ? car.Thrift()->Details() : nullptr)
    SetPicture(driveTypeIcon,
               MainAtlasPicture(std::string(wire::EnumName(GetGearType(details->GearType())))));
  SetLabel(driveTypeLabel, DriveTypeText(car));
  // The icon follows the player's unit setting, and a time passed in by the caller is not
  // converted, so it must already belong to the same setting.
  SetPicture(accelerationIcon,
             MainAtlasPicture(Options::IsMetric() ? HundredKmsText : SixtyKmsText));
  SetLabel(brandLabel, BrandText(car));
  SetLabel(modelLabel, car.ModelName());
  SetLabel(engineLabel, EngineText(car));
  // Under the 100 km/h icon the time to 100 km/h, under the 60 mph one the time to 60 mph.
  const int32_t time60 = car.Thrift() ? car.Thrift()->Time60mphInMillis() : 0;
  // The caller's time wins even when it is zero, because the optional is tested and not its value.
  const float seconds =
      accelerationSeconds ? *accelerationSeconds : CarInformation::AccelerationSeconds(car, time60);
  // Seconds become whole milliseconds for TimeText. Rounding matters: a float just under 6.4 gives
  // 6399.9995, which a bare cast would cut to 6399 and lround makes 6400.
  SetLabel(accelerationLabel,
           TimeText(static_cast<int32_t>(std::lround(seconds * 1000)), "{0:0.00}{1}"));
  // The gear in the rank shade of its own, deeper than the figure's.
  SetLabel(rankLabel, Format("{0}{1}", "<color=#F65C01><sprite name=\"gear\"></color>", rank));
  if (!units) return;
  // The units may come in any order. An attribute that is absent from the list keeps its label's
  // old text, and of two units with the same attribute the later one stays.
  for (const CarInfoUnit& unit : *units) {
    switch (unit.attribute) {
      case CarInfoUnit::Attribute::POWER:
        SetLabel(powerLabel, UnitText(unit));
        break;
      case CarInfoUnit::Attribute::WEIGHT:
        SetLabel(weightLabel, UnitText(unit));
        break;
      case CarInfoUnit::Attribute::GRIP:
        SetLabel(gripLabel, UnitText(unit));
        break;
      case CarInfoUnit::Attribute::OTHER:
        break;
    }
  }
}
