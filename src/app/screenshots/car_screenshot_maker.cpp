/*
 * Builds cars at their placements, shoots them and removes them again. Start launches the routine
 * Run, which takes the listed cars or the whole catalogue and passes them to BatchShot, one at a
 * time or as one group. BatchShot has BuildCar dress and assemble each car, takes the pictures,
 * then destroys what was built. The CarDesc entry carries the state between these steps:
 * placement, player car, rim and built car.
 */
#include "app/screenshots/car_screenshot_maker.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/looks/car_geometry.h"
#include "core/data/assets_config.h"
#include "core/extensions/base_types_extensions.h"
#include "core/input/haptics_manager.h"
#include "core/log.h"
#include "customization/car_customization_applier.h"
#include "customization/car_customization_data.h"
#include "customization/customization_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/data_map.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"
#include "offline/garage/offline_test_car_manager.h"
#include "player/player_cars.h"
#include "player/settings.h"
#include "render/quality_settings.h"
#include "wire/Car.h"
#include "wire/CarPart.h"
#include "wire/CarPartInfo.h"
#include "wire/Customization.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/PaintFinishType.h"
#include "wire/Rims.h"
#include "wire/codec.h"

REFLECT(CarGarageScreenshot, CarGarage);
REFLECT(CarScreenshotMaker, ScreenshotMaker, FIELD(raceEnvironment), FIELD(customRim),
        FIELD(lowTireProfile), FIELD(singly), FIELD(cars), FIELD(allCarsFolderName));

namespace {

// The catalogue car's rim keys, in order; empty when it lists none.
std::vector<int32_t> RimKeys(const PlayerCar* car) {
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  // A missing car, stock car, catalogue or rim list ends in an empty result. The keys are copied
  // out, so the loop in Run that waits between shots walks its own list.
  const auto& catalogue = stock ? stock->Thrift()->Customizations() : nullptr;
  const auto& rims = catalogue ? catalogue->RimIds() : nullptr;
  if (!rims) return {};
  return std::vector<int32_t>(rims->begin(), rims->end());
}

// The asset name a placement object gives: its name up to the first blank.
std::string AssetNameOf(const SceneObject& placement) {
  const std::string& name = placement.Name();
  // "roadster (2)" gives "roadster"; without a blank, find gives npos and the whole name is kept.
  return name.substr(0, name.find(' '));
}

// The length of each basis column is the scale along that axis with all parents included: a column
// (0, 2, 0) gives 2. Lengths carry no sign, so a mirrored axis reads as positive.
glm::vec3 WorldScale(const SceneObject& o) {
  const glm::mat4& m = o.LocalToWorld();
  return {glm::length(glm::vec3(glm::column(m, 0))), glm::length(glm::vec3(glm::column(m, 1))),
          glm::length(glm::vec3(glm::column(m, 2)))};
}

}  // namespace

// --- CarGarageScreenshot ---

void CarGarageScreenshot::InitWheels(const Ptr<wire::CarDetails>& details) {
  CarGarage::InitWheels(details);
  // Straightens the wheels after the base class has set them up; BuildCar may turn them later
  // through SetFrontWheelsAngle.
  if (HasCar()) Car().SetSteer(0, false);
}

void CarGarageScreenshot::SetFrontWheelsAngle(float steer) {
  if (HasCar()) Car().SetSteer(steer, false);
}

// --- CarScreenshotMaker ---

bool CarScreenshotMaker::CarDesc::ParseData(const DataNode& node, CarDesc& out, ParseContext& ctx) {
  // Only the designed values are read here. The placement, player car, rim and built car of an
  // entry are filled in during the run.
  return ParseMap(node,
                  "a car to shoot: {isEnabled, carTransform, testCar, harlequin, rimAssetName, "
                  "paintRim, rimColor, frontWheelsAngle}",
                  ctx,
                  {{"isEnabled", out.isEnabled},
                   {"carTransform", out.carTransform},
                   {"testCar", out.testCar},
                   {"harlequin", out.harlequin},
                   {"rimAssetName", out.rimAssetName},
                   {"paintRim", out.paintRim},
                   {"rimColor", out.rimColor},
                   {"frontWheelsAngle", out.frontWheelsAngle}});
}

CarScreenshotMaker::CarScreenshotMaker() = default;
CarScreenshotMaker::~CarScreenshotMaker() = default;

void CarScreenshotMaker::Start() {
  // Injection comes before the routine starts, because Run and the methods it calls use the
  // settings, managers and factory straight away.
  DependencyInjector::InjectObject(*this);
  StartRoutine(Run());
}

std::vector<CarScreenshotMaker::CarDesc> CarScreenshotMaker::GetCarsDescFromSettings() const {
  std::vector<CarDesc> out;
  const auto& catalogue = settings->Cars();
  if (!catalogue) return out;
  for (const Ptr<Cars::Car>& car : catalogue->All()) {
    if (!car) continue;
    const std::string& asset = car->AssetName();
    bool known = false;
    // One entry per asset name, the first seen: catalogue cars with assets A, B, A give two
    // entries.
    for (const CarDesc& d : out) known = known || d.testCar.assetName == asset;
    if (known) continue;
    CarDesc desc;
    desc.rimColor = {1, 1, 1, 1};
    desc.testCar.assetName = asset;
    out.push_back(std::move(desc));
  }
  return out;
}

Ptr<wire::CustomizationAsset> CarScreenshotMaker::GetCustomizationAssetByName(
    const CarDesc& desc) const {
  if (desc.rimAssetName.empty()) return nullptr;
  for (int32_t key : RimKeys(desc.playerCar.get())) {
    Ptr<wire::CustomizationAsset> asset = settings->GetCarCustomizationAssetByKey(key);
    // An asset without a rim name reads as "", which cannot match, since an empty request has
    // already returned.
    if (asset &&
        customizationManager->GetRimsAssetName(asset.get()).value_or("") == desc.rimAssetName)
      return asset;
  }
  return nullptr;
}

// The default for a car shot singly with no rim named. Null when the catalogue lists no rims, and
// CustomizeCar then leaves the car's rims alone.
Ptr<wire::CustomizationAsset> CarScreenshotMaker::FirstRim(const CarDesc& desc) const {
  std::vector<int32_t> keys = RimKeys(desc.playerCar.get());
  return keys.empty() ? nullptr : settings->GetCarCustomizationAssetByKey(keys.front());
}

Ptr<wire::CarPartInfo> CarScreenshotMaker::CreatePaintInfo(glm::vec4 color) {
  auto info = New<wire::CarPartInfo>();
  info->SetColor(BaseTypesExtensions::ColorToInt(color));
  info->SetFinishType(wire::PaintFinishType::NORMAL);
  return info;
}

void CarScreenshotMaker::CustomizeCar(CarDesc& desc) const {
  PlayerCar* car = desc.playerCar.get();
  if (!car) return;
  // The customization is created on the player car itself, because BuildCar reads it back from
  // there for the assembly.
  if (!car->Customization()) car->SetCustomization(New<wire::Customization>());
  const Ptr<wire::Customization>& customization = car->Customization();
  if (desc.harlequin) {
    using wire::CarPart;
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, cyan{0, 1, 1, 1},
        grey{0.5f, 0.5f, 0.5f, 1}, magenta{1, 0, 1, 1};
    auto parts = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
    for (const auto& [part, color] :
         std::vector<std::pair<CarPart, glm::vec4>>{{CarPart::DOORS, red},
                                                    {CarPart::FRONT_BUMPER, green},
                                                    {CarPart::HOOD, blue},
                                                    {CarPart::MAIN, cyan},
                                                    {CarPart::MIRRORS, grey},
                                                    {CarPart::REAR_BUMPER, magenta},
                                                    {CarPart::SPOILER, cyan},
                                                    {CarPart::TOP, green},
                                                    {CarPart::TRUNK, cyan}})
      parts->Set(part, CreatePaintInfo(color));
    // Replaces the whole part map, so part paint set earlier is gone. Six colours serve nine
    // parts: cyan is on MAIN, SPOILER and TRUNK, green on FRONT_BUMPER and TOP.
    customization->SetParts(parts);
  }
  if (desc.rim) {
    // A new record each time: when one player car is shot with rim after rim, no colour or id of
    // the previous rim is carried over. The colour stays unset unless paintRim asks for it.
    auto rims = New<wire::Rims>();
    if (desc.paintRim) rims->SetColor(BaseTypesExtensions::ColorToInt(desc.rimColor));
    rims->SetRimsId(desc.rim->Id());
    rims->SetLowProfile(lowTireProfile);
    customization->SetRims(rims);
  }
}

// Must run before the maker builds its own cars, which it would switch off too. The scene's cars
// are deactivated, not destroyed.
void CarScreenshotMaker::DeactivateAllCarsInScene() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return;
  for (Scene* scene : {runtime->ActiveScene(), runtime->PersistentScene()}) {
    if (!scene) continue;
    for (const Ptr<SceneObject>& root : scene->Roots()) {
      if (!root) continue;
      for (CarGeometry* geometry : root->GetComponentsInChildren<CarGeometry>()) {
        // An object already inactive, for instance through a parent switched off earlier in this
        // loop, is passed over.
        if (SceneObject* o = geometry->GameObject(); o && o->ActiveInHierarchy())
          o->SetActive(false);
      }
    }
  }
}

std::string CarScreenshotMaker::ShotName(const std::vector<CarDesc*>& batch) const {
  auto assetOf = [](const CarDesc* d) {
    return d->playerCar ? d->playerCar->AssetName() : d->testCar.assetName;
  };
  if (batch.size() == 1) {
    const CarDesc* d = batch.front();
    std::string name = assetOf(d);
    std::string rim =
        d->rim ? customizationManager->GetRimsAssetName(d->rim.get()).value_or("") : "";
    // The rim in the name keeps the shots of one car with different rims apart.
    if (!rim.empty()) name += "_" + rim;
    return name;
  }
  std::string name;
  for (size_t i = 0; i < batch.size(); ++i) {
    // The length is tested before a name is added, so the result can pass 59. With three names of
    // 30 characters, the length is 31 after the first and 62 after the second, each with its "+",
    // and the third is left out.
    if (name.size() > 59) break;
    name += assetOf(batch[i]);
    if (i + 1 < batch.size()) name += "+";
  }
  return name;
}

bool CarScreenshotMaker::BuildCar(CarDesc& desc) {
  SceneObject* placement = desc.transform.get();
  Ptr<Cars::Car> stock = desc.playerCar ? desc.playerCar->StockCar() : nullptr;
  if (!placement || !stock) return false;
  // Position 0 makes this a prefix test: "tank01" is refused, "oldtank" is not. Any other car must
  // be on the stock whitelist. A refused car has no built car in its entry, and the rest of the
  // batch goes on.
  if (desc.testCar.assetName.rfind("tank", 0) == 0 ||
      !AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, stock->AssetName()))
    return false;
  // The customization has to be complete before the assembly receives it below.
  CustomizeCar(desc);
  Ptr<CarFactory::CarAssembly> assembly =
      carFactory->Car()->For(desc.playerCar)->WithCustomization(desc.playerCar->Customization());
  Ptr<CarBase> car;
  CarGarageScreenshot* garage = nullptr;
  // A race car leaves garage null, so the front wheel angle applies to garage cars only.
  if (raceEnvironment) {
    car = assembly->Create<CarDragRace>();
  } else {
    Ptr<CarGarageScreenshot> built = assembly->Create<CarGarageScreenshot>();
    garage = built.get();
    car = built;
  }
  if (!car || !car->GameObject()) return false;
  // A kinematic body is not moved by gravity or forces, so the car stays where it is put until the
  // shot.
  if (Rigidbody* body = car->Body.get()) body->SetIsKinematic(true);
  SceneObject* o = car->GameObject();
  // The placement is added to the position the car was created with: a car at (0, 0.5, 0) and a
  // placement at (10, 0, 4) give (10, 0.5, 4). The scale, in contrast, is replaced.
  o->SetPosition(o->Position() + placement->Position());
  o->SetRotation(o->Rotation() * placement->Rotation());
  o->SetLocalScale(WorldScale(*placement));
  if (garage) garage->SetFrontWheelsAngle(desc.frontWheelsAngle);
  // Set before the stock paint, which finds the car through the entry, as does the clean-up in
  // BatchShot.
  desc.car = car.get();
  if (desc.testCar.useStockPaint) ApplyStockPaint(desc);
  return true;
}

void CarScreenshotMaker::ApplyStockPaint(CarDesc& desc) {
  CarBase* car = desc.car.get();
  CarGeometry* geometry = car ? car->Geometry.get() : nullptr;
  Ptr<Cars::Car> stock = desc.playerCar ? desc.playerCar->StockCar() : nullptr;
  if (!geometry || !stock) return;
  const auto& variants = geometry->StockPaintVariants();
  if (variants.empty()) return;
  int32_t index = desc.testCar.stockPaint;
  // With three variants, both -1 and 3 fall back to the first.
  if (index < 0 || index >= static_cast<int32_t>(variants.size())) index = 0;
  auto it = variants.begin();
  std::advance(it, index);
  const wire::CustomizationVariant variant = it->first;
  Ptr<wire::Customizations> catalogue = stock->Thrift()->Customizations()
                                            ? stock->Thrift()->Customizations()
                                            : New<wire::Customizations>();
  if (!catalogue->StockPaintVariants())
    catalogue->SetStockPaintVariants(New<List<wire::CustomizationVariant>>());
  catalogue->StockPaintVariants()->Add(variant);
  const auto& stockLook = stock->Thrift()->DefaultCustomization();
  // The look starts from a clone of the stock car's default customization, not from the player
  // car's, so part colours set by CustomizeCar are not in this data.
  auto data = New<CarCustomizationData>(
      stockLook ? wire::Clone(stockLook) : New<wire::Customization>(), catalogue);
  data->StockPaintVariant = variant;
  if (AbstractCarCustomizationApplier* applier = car->CustomizationApplier.get())
    applier->ApplyPaintWithDecals(*data);
}

// The vector is taken by value so that it lives in the routine across its waits. The entries it
// points to belong to Run, which waits for this routine to end.
Routine CarScreenshotMaker::BatchShot(std::vector<CarDesc*> batch) {
  if (batch.empty()) co_return;
  for (CarDesc* desc : batch) BuildCar(*desc);
  const std::string name = ShotName(batch);
  // Lets the frame in which the cars were created finish before they are shot.
  co_await EndOfFrame{};
  // In all-cars mode the shots share one folder if it is named; otherwise each shot gets a folder
  // of its own name.
  const std::string folder = isAllCarsMode && !allCarsFolderName.empty() ? allCarsFolderName : name;
  for (std::string& file : ShootAllCameras(folder, name)) written_.push_back(std::move(file));
  for (CarDesc* desc : batch) {
    if (CarBase* car = desc->car.get()) Destroy(car->GameObject());
    // Cleared because the same entry may be shot again with another rim, and a build that then
    // fails must not leave the old pointer to be destroyed twice.
    desc->car = nullptr;
  }
  // The next batch thus starts after the frame that destroyed this one.
  co_await EndOfFrame{};
}

Routine CarScreenshotMaker::Run() {
  co_await EndOfFrame{};
  // An empty list means the whole catalogue only when shooting singly. As a group it gives an
  // empty batch, and BatchShot returns without a picture.
  isAllCarsMode = cars.empty() && singly;
  DeactivateAllCarsInScene();
  // The run works on a copy, so that the maker's own list stays as designed.
  std::vector<CarDesc> list = isAllCarsMode ? GetCarsDescFromSettings() : cars;
  std::vector<CarDesc*> batch;
  for (CarDesc& desc : list) {
    if (!desc.isEnabled) continue;
    if (!desc.transform.get() && !desc.carTransform.empty() && GameObject())
      desc.transform = GameObject()->Find(desc.carTransform);
    // The last resort after a given placement and a search by path. The new object bears the asset
    // name, so the next line reads the same name back, up to any blank.
    if (!desc.transform.get()) desc.transform = SceneObject::Create(desc.testCar.assetName).get();
    desc.testCar.assetName = AssetNameOf(*desc.transform);
    desc.playerCar = testCarManager->CreateOfflinePlayerCar(desc.testCar);
    if (!desc.playerCar) Log::Warning("no test car of " + desc.testCar.assetName);
    // One shot for each rim in the catalogue, none if it lists none. An entry that names its rim
    // takes the next branch and is shot once.
    if (singly && customRim && desc.rimAssetName.empty()) {
      for (int32_t key : RimKeys(desc.playerCar.get())) {
        desc.rim = settings->GetCarCustomizationAssetByKey(key);
        co_await BatchShot({&desc});
      }
    } else if (singly) {
      desc.rim = desc.rimAssetName.empty() ? FirstRim(desc) : GetCustomizationAssetByName(desc);
      co_await BatchShot({&desc});
    } else {
      // In a group only a rim named by the entry is fitted; there is no fallback to the first one.
      desc.rim = GetCustomizationAssetByName(desc);
      batch.push_back(&desc);
    }
  }
  if (!singly) co_await BatchShot(batch);
  finished_ = true;
}
