#pragma once

// The car shown in the garage, showroom, dealer and upgrade scenes: it stands on its brakes
// with the front wheels turned, shows the model's garage dressing, and can be started and
// revved, the body leaning with the throttle. `CarGarageCustomization` is the customization
// scene's variant, with every part variant loaded at once.

#include "car_scene/car_base.h"
#include "core/injector.h"

class CarCustomizationApplierEditable;
class HapticsManager;

class CarGarage : public CarBase {
  REFLECTED;

 public:
  void Awake() override;

  void StartEngine() override;
  void StopEngine() override;
  void SetAccelerate(double value) override;
  double Accelerate() const override;
  void SetStarter(float value);
  // Physics on: the body is simulated; off: it is kinematic and the car stands still.
  void EnablePhysics(bool value);
  bool CanInstallRims() const;

  void LateUpdate() override;

 protected:
  void InitGeometry(const CarPhysicsTemplate& physics, bool lazyLoading) override;
  void InitPhysics(const Ptr<wire::CarDetails>& details,
                   const Ptr<wire::SurfaceDetails>& surfaceDetails) override;
  void InitWheels(const Ptr<wire::CarDetails>& details) override;
  void StabilizePhysics() override;
  void InitEffects(const Ptr<wire::CarDetails>& details, const Ptr<PlayerCar>& playerCar) override;
  void InitSound(const Ptr<wire::CarDetails>& details) override;

 private:
  Inject<HapticsManager> hapticsManager{this};
  vehicle::VehicleDesc carDesc_;
  double engineMaxTorque_ = 0;
  float originalFrontPercent_ = 0, originalRightPercent_ = 0;
};

class CarGarageCustomization : public CarGarage {
  REFLECTED;

 public:
  // The applier that dresses this car; the customization session drives it.
  Ref<CarCustomizationApplierEditable> CustomizationApplierEditable;

 protected:
  void InitGeometry(const CarPhysicsTemplate& physics, bool lazyLoading) override;
  void InitCustomization(const Ptr<wire::Customization>& customization) override;
  void ApplyTyresProfile(const Ptr<wire::Customization>& customization) override;
};
