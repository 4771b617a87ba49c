#pragma once

// Where every scene gets its cars. An assembly names the car (a catalogue car or a player
// car), optionally refines it (customization, details, gearbox and suspension tuning, the
// opponent flag, the road surface) and builds it at once or over the next frames:
//
//   Ptr<CarDragRace> car =
//   factory->Car()->For(playerCar)->WithGearboxTuning(t)->Create<CarDragRace>();
//
// Tuning changes only the built car's copy of the details. The factory also owns the
// simulator that steps the scene cars. Main thread only.

#include <optional>
#include <string>

#include "car_scene/car_base.h"
#include "car_scene/physics/car_physics_template.h"
#include "engine/runtime/object.h"
#include "engine/vehicle/simulator.h"
#include "player/catalogue/cars.h"
#include "wire/GearboxTuning.h"
#include "wire/Surface.h"
#include "wire/SuspensionTuning.h"
#include "wire/wire_fwd.h"

class CarPhysicsTemplate;
class PlayerCar;
class Settings;

class CarFactory : public Object {
  REFLECTED;

 public:
  static constexpr const char* kDefaultCar = "alfa_gt_v6";

  class CarAssembly : public Object {
   public:
    explicit CarAssembly(CarFactory* factory) : factory_(factory) {}

    CarAssembly* For(const Ptr<Cars::Car>& stockCar);
    CarAssembly* For(const Ptr<PlayerCar>& playerCar);
    CarAssembly* WithCustomization(const Ptr<wire::Customization>& customization);
    CarAssembly* WithPhysicsDetails(const Ptr<wire::CarDetails>& details);
    CarAssembly* WithGearboxTuning(const Ptr<wire::GearboxTuning>& tuning);
    CarAssembly* WithSuspensionTuning(const Ptr<wire::SuspensionTuning>& tuning);
    CarAssembly* SetOpponent(bool isOpponent);
    CarAssembly* WithSurface(std::optional<wire::Surface> surface);

    template <class T>
    Ptr<T> Create() {
      Ptr<SceneObject> model = Prepare(T::kRaceCar);
      Ptr<T> car = model->AddComponent<T>();
      Finish(*car);
      return car;
    }
    // Builds the car and hands it to `onCreated` (which may be empty) once it is set up. The
    // model comes through the car assets' loader, and the car is made when it has arrived.
    template <class T>
    void CreateAsync(Callback<T*> onCreated) {
      Ptr<CarAssembly> keep(this);
      PrepareAsync(T::kRaceCar,
                   {{Keep{keep}, [this, onCreated](Ptr<SceneObject> model) {
                       Ptr<T> car = model->AddComponent<T>();
                       Ptr<CarAssembly> self(this);
                       FinishAsync(
                           *car, {{Keep{self}, [car, onCreated]() { onCreated.Fire(car.get()); }}});
                     }}});
    }

    // Called with the new car's geometry before the tuning is applied.
    virtual void InitCustomParts(const Ptr<Cars::Car>& stockCar, CarGeometry& geometry);

    const Ptr<wire::CarDetails>& Details() const { return carDetails_; }

   private:
    Ptr<SceneObject> Prepare(bool race);
    void PrepareAsync(bool race, Callback<Ptr<SceneObject>> onModel);
    // The physics and the details' copy; whether the cheaper model is wanted.
    bool PrepareBuild(bool race);
    void Configure(CarBase& car);
    void Finish(CarBase& car);
    void FinishAsync(CarBase& car, Callback<> done);
    // A race car on a wet road, from High up, carries its cheaper model for the reflection.
    bool WantsReflectionModel() const;
    void AttachReflectionModel(CarBase& car);
    void ApplySuspensionTuning();
    void ApplyGearboxTuning();
    std::string AssetName() const;
    // The surface's grip from the configuration; null without a surface.
    Ptr<wire::SurfaceDetails> SurfaceDetails() const;

    CarFactory* factory_;
    Ptr<Cars::Car> stockCar_;
    Ptr<PlayerCar> playerCar_;
    Ptr<wire::CarDetails> carDetails_;
    Ptr<wire::Customization> customization_;
    Ptr<wire::GearboxTuning> gearboxTuning_;
    Ptr<wire::SuspensionTuning> suspensionTuning_;
    bool isOpponent_ = false;
    std::optional<wire::Surface> surface_;
    Ptr<CarPhysicsTemplate> physics_;
    bool race_ = false;
  };

  CarFactory();
  ~CarFactory() override;

  virtual Ptr<CarAssembly> Car();
  vehicle::VehicleSimulator& Simulator() { return simulator_; }

  // The car model of an asset name, instantiated; the default car's for a name the client
  // does not have. `lowDetail` takes the cheaper model.
  Ptr<SceneObject> LoadCarModel(const std::string& assetName, bool lowDetail = false);
  // The physics template of a car: its additional asset name, its asset name, or the
  // default car's.
  Ptr<CarPhysicsTemplate> LoadPhysics(const std::string& additionalAssetName,
                                      const std::string& assetName);

 private:
  vehicle::VehicleSimulator simulator_;
};
