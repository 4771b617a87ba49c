/*
 * Builds scene cars from a model, a physics template and a set of details. An assembly collects
 * the choices, then Prepare or PrepareAsync loads the parts and copies the details, Configure
 * wakes the car and writes the tuning into that copy, and the car's own Init or InitAsync consumes
 * it. This order matters: tuning applied before the copy would reach shared data, and after Init
 * it would come too late. Both routes share the same helpers and differ in when the model arrives
 * and when the car is finished.
 */
#include "car_scene/car_factory.h"

#include "render/render_layers.h"

#include "car_scene/looks/car_model.h"
#include "car_scene/looks/car_reflection_model.h"
#include "car_scene/physics/car_physics_template.h"
#include "cars/car_asset_manager.h"
#include "core/data/assets_config.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/render/layers.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/GearboxTuning.h"
#include "wire/PlayerCar.h"
#include "wire/SuspensionTuning.h"
#include "wire/SuspensionTuningParameter.h"
#include "wire/codec.h"

REFLECT(CarFactory, Object);
SERVICE(CarFactory);

namespace {

// The layers scene cars are put on ("PlayerCar", "OpponentCar") are named with the others.
void DefineCarLayers() {
  RenderLayers::DefineAll();
}

}  // namespace

CarFactory::CarFactory() {
  // The layers are defined before the factory can make a car that is put on them.
  DefineCarLayers();
}

CarFactory::~CarFactory() = default;

Ptr<CarFactory::CarAssembly> CarFactory::Car() {
  // A fresh assembly per car, so no choices carry over from the last one. It keeps a plain pointer
  // to the factory, which must outlive it.
  return New<CarAssembly>(this);
}

// Returns null only when the default car's model cannot be loaded either.
Ptr<SceneObject> CarFactory::LoadCarModel(const std::string& assetName, bool lowDetail) {
  // The name fills both places: "abc" gives Cars/abc/abc, or Cars/abc/abc_lod for the cheaper
  // model.
  const char* path = lowDetail ? "Cars/{0}/{0}_lod" : "Cars/{0}/{0}";
  std::string name = assetName;
  // A car this client does not carry is not even looked for.
  const bool carried = AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, name);
  Ptr<CarModel> model = carried ? Resources::Load<CarModel>(Format(path, name)) : nullptr;
  if (!model) {
    Log::Warning("Car " + name + " does not exists on client!");
    name = kDefaultCar;
    // The same path pattern is used again, so the replacement keeps the requested level of detail.
    model = Resources::Load<CarModel>(Format(path, name));
  }
  if (!model) return nullptr;
  return model->Instantiate();
}

Ptr<CarPhysicsTemplate> CarFactory::LoadPhysics(const std::string& additionalAssetName,
                                                const std::string& assetName) {
  // The first name with a template wins, from the most specific to the default; empty names are
  // skipped. Null means that even the default has none.
  for (const std::string& name : {additionalAssetName, assetName, std::string(kDefaultCar)}) {
    if (name.empty()) continue;
    if (Ptr<CarPhysicsTemplate> p = Resources::Load<CarPhysicsTemplate>("Physics/" + name)) {
      return p;
    }
  }
  return nullptr;
}

// --- CarAssembly ---

CarFactory::CarAssembly* CarFactory::CarAssembly::For(const Ptr<Cars::Car>& stockCar) {
  stockCar_ = stockCar;
  carDetails_ = stockCar ? stockCar->Thrift()->Details() : nullptr;
  customization_ = stockCar ? stockCar->Thrift()->DefaultCustomization() : nullptr;
  return this;
}

// The player car's own details take precedence over the catalogue's. The customization comes from
// the player car alone, with no fallback to the stock one.
CarFactory::CarAssembly* CarFactory::CarAssembly::For(const Ptr<PlayerCar>& playerCar) {
  playerCar_ = playerCar;
  stockCar_ = playerCar ? playerCar->StockCar() : nullptr;
  carDetails_ = nullptr;
  if (playerCar) carDetails_ = playerCar->Thrift()->Details();
  if (!carDetails_ && stockCar_) carDetails_ = stockCar_->Thrift()->Details();
  customization_ = playerCar ? playerCar->Thrift()->Customization() : nullptr;
  return this;
}

CarFactory::CarAssembly* CarFactory::CarAssembly::WithCustomization(
    const Ptr<wire::Customization>& customization) {
  customization_ = customization;
  return this;
}

// Takes the place of the details chosen by For. Passing null makes PrepareBuild fall back to the
// physics template's details.
CarFactory::CarAssembly* CarFactory::CarAssembly::WithPhysicsDetails(
    const Ptr<wire::CarDetails>& details) {
  carDetails_ = details;
  return this;
}

// Only remembered here; the values are written in Configure, once the details have been copied.
CarFactory::CarAssembly* CarFactory::CarAssembly::WithGearboxTuning(
    const Ptr<wire::GearboxTuning>& tuning) {
  gearboxTuning_ = tuning;
  return this;
}

CarFactory::CarAssembly* CarFactory::CarAssembly::WithSuspensionTuning(
    const Ptr<wire::SuspensionTuning>& tuning) {
  suspensionTuning_ = tuning;
  return this;
}

CarFactory::CarAssembly* CarFactory::CarAssembly::SetOpponent(bool isOpponent) {
  isOpponent_ = isOpponent;
  return this;
}

// An empty surface leads to null surface details and no reflection model.
CarFactory::CarAssembly* CarFactory::CarAssembly::WithSurface(
    std::optional<wire::Surface> surface) {
  surface_ = surface;
  return this;
}

// Does nothing by default; a derived assembly can change the geometry here, before the car is
// initialised.
void CarFactory::CarAssembly::InitCustomParts(const Ptr<Cars::Car>&, CarGeometry&) {}

// Without a stock car the default car is built, so the loaders below always have a name to work
// with.
std::string CarFactory::CarAssembly::AssetName() const {
  return stockCar_ ? stockCar_->AssetName() : std::string(kDefaultCar);
}

// The part of the preparation that both routes share. Returns whether the cheaper model is wanted:
// only for race cars at the lowest quality level.
bool CarFactory::CarAssembly::PrepareBuild(bool race) {
  physics_ = factory_->LoadPhysics("", AssetName());
  // Details that the catalogue lacks come from the car's own template.
  if (!carDetails_ && physics_) carDetails_ = physics_->Details();
  // Copied after the fallback above, so the template's details are protected from tuning as well
  // as the catalogue's and the player's.
  if (carDetails_) carDetails_ = wire::Clone(*carDetails_);
  race_ = race;
  return race && Options::QualityLevelIndex() <= 0;
}

Ptr<SceneObject> CarFactory::CarAssembly::Prepare(bool race) {
  const bool lowDetail = PrepareBuild(race);
  Ptr<SceneObject> model = factory_->LoadCarModel(AssetName(), lowDetail);
  if (!model) throw std::runtime_error("No car model for " + AssetName());
  return model;
}

void CarFactory::CarAssembly::PrepareAsync(bool race, Callback<Ptr<SceneObject>> onModel) {
  const bool lowDetail = PrepareBuild(race);
  const std::string name = AssetName();
  // The callback uses a plain this, so it also holds a reference that keeps the assembly alive
  // until the model has arrived.
  Ptr<CarAssembly> keep(this);
  DependencyInjector::Resolve<CarAssetManager>()->LoadCarPrefabAsync(
      name,
      {{Keep{keep},
        [this, name, lowDetail, onModel](Ptr<CarModel> model) {
          // A carried name without its model is built as the default car, as at once.
          Ptr<SceneObject> made =
              model ? model->Instantiate() : factory_->LoadCarModel(name, lowDetail);
          if (!made) throw std::runtime_error("No car model for " + name);
          onModel.Fire(made);
        }}},
      lowDetail);
}

// The steps common to both routes, between loading the model and initialising the car.
void CarFactory::CarAssembly::Configure(CarBase& car) {
  // The simulator is given before Awake, so that it is already there for anything Awake does.
  car.SetSimulator(&factory_->Simulator());
  car.Awake();
  if (CarGeometry* g = car.Geometry.get()) InitCustomParts(stockCar_, *g);
  // Both tunings change carDetails_, which Init receives next; they have to be done by then.
  ApplySuspensionTuning();
  ApplyGearboxTuning();
}

void CarFactory::CarAssembly::Finish(CarBase& car) {
  Configure(car);
  car.Init(AssetName(), physics_, carDetails_, customization_, playerCar_, isOpponent_,
           SurfaceDetails());
  // Needs the physics, details and paint that Init has just applied.
  AttachReflectionModel(car);
}

void CarFactory::CarAssembly::FinishAsync(CarBase& car, Callback<> done) {
  Configure(car);
  // The car may be destroyed while it is still being set up, so it is looked up again at the end.
  // The reflection model is skipped then, but done fires all the same.
  Ref<CarBase> built(&car);
  Ptr<CarAssembly> keep(this);
  car.InitAsync(AssetName(), physics_, carDetails_, customization_, playerCar_, isOpponent_,
                SurfaceDetails(), {{Keep{keep}, [this, built, done]() {
                                      if (CarBase* c = built.get()) AttachReflectionModel(*c);
                                      done.Fire();
                                    }}});
}

bool CarFactory::CarAssembly::WantsReflectionModel() const {
  // An unset surface compares unequal to wet asphalt, so such a car gets no reflection model.
  return race_ && surface_ == wire::Surface::WET_ASPHALT &&
         RenderLayers::ReflectionDrawsCheapCars();
}

void CarFactory::CarAssembly::AttachReflectionModel(CarBase& car) {
  // Attached once the car is built: the car's layers and paint are set by then.
  if (!WantsReflectionModel() || !car.GameObject()) return;
  // The cheaper model is loaded whatever the car itself uses, as the reflection needs less detail.
  CarReflectionModel::Attach(car.GameObject(), factory_->LoadCarModel(AssetName(), true));
}

Ptr<wire::SurfaceDetails> CarFactory::CarAssembly::SurfaceDetails() const {
  // Read when the car is built: the factory is made before the settings in some scenes, and a
  // car built without them (tests, tools) keeps the standard grip.
  if (!surface_ || !DependencyInjector::Has<Settings>()) return nullptr;
  ::Config* config = DependencyInjector::Resolve<Settings>()->Config().get();
  return config ? config->GetSurfaceDetails(surface_) : nullptr;
}

// Overwrites just the parameters present in the tuning; the others keep the values of the copied
// details.
void CarFactory::CarAssembly::ApplySuspensionTuning() {
  // Without details there is nothing to write into, and the car is built untuned.
  if (!suspensionTuning_ || !suspensionTuning_->HasTuning() || !suspensionTuning_->Tuning() ||
      !carDetails_) {
    return;
  }
  wire::CarDetails& d = *carDetails_;
  using P = wire::SuspensionTuningParameter;
  for (const auto& [parameter, value] : *suspensionTuning_->Tuning()) {
    switch (parameter) {
      case P::FRONT_LOCK:
        d.SetSuspFrontLock(value);
        break;
      case P::FRONT_CAMBER:
        d.SetSuspFrontCamber(value);
        break;
      case P::REAR_CAMBER:
        d.SetSuspRearCamber(value);
        break;
      case P::FRONT_SPRING_LENGTH:
        d.SetSuspFrontSpringLength(value);
        break;
      case P::FRONT_STIFFNESS:
        d.SetSuspFrontStiffness(value);
        break;
      case P::REAR_SPRING_LENGTH:
        d.SetSuspRearSpringLength(value);
        break;
      case P::REAR_STIFFNESS:
        d.SetSuspRearStiffness(value);
        break;
      case P::FRONT_STABILIZER:
        d.SetSuspFrontStabilizer(value);
        break;
      case P::REAR_STABILIZER:
        d.SetSuspRearStabilizer(value);
        break;
    }
  }
  // Read back from the details, so the log shows the full set the car will use, tuned or not.
  Log::InfoFormat(
      "Suspension params: Front lock {0} front spring length {1} front stiffness {2} front "
      "stabilizer {3} front camber {4} rear spring length {5} rear stiffness {6} rear camber "
      "{7} rear stabilizer{8}",
      d.SuspFrontLock(), d.SuspFrontSpringLength(), d.SuspFrontStiffness(), d.SuspFrontStabilizer(),
      d.SuspFrontCamber(), d.SuspRearSpringLength(), d.SuspRearStiffness(), d.SuspRearCamber(),
      d.SuspRearStabilizer());
}

// Unlike the suspension, the gearbox is replaced as a whole: limiter, final drive and the complete
// list of gears.
void CarFactory::CarAssembly::ApplyGearboxTuning() {
  if (!gearboxTuning_ || !carDetails_) return;
  // The details store the limiter in 16 bits, so the tuning must stay within 32767; 7500, say,
  // passes unchanged.
  carDetails_->SetRevLimiter(static_cast<int16_t>(gearboxTuning_->OverRevLimiter()));
  carDetails_->SetFinalDrive(gearboxTuning_->FinalDrive());
  // A new list instead of changes to the old one, so the number of gears may differ from before.
  auto gears = New<List<int32_t>>();
  if (gearboxTuning_->Gears()) {
    for (int32_t g : *gearboxTuning_->Gears()) gears->Add(g);
  }
  carDetails_->SetGears(gears);
  // The player car's own record receives the limiter too. This write goes beyond the copied
  // details and outlasts the built car.
  if (playerCar_) playerCar_->Thrift()->SetOverRevLimiter(gearboxTuning_->OverRevLimiter());
}
