#pragma once
// Tyre smoke at a race car's driven wheels.
//
// Burnout smoke (`SmokeOnStart`) is a few mesh layers standing at the wheel whose texture scrolls
// with the car and the wheel; their opacity along the trail follows the wheel's smoke status
// over the last half second, kept as 64 samples and handed to the shader as eight knots
// (`PiecewiseLinearApproximation`). The wheel is read through `IWheelDataForSmoke`: the physics
// car's (`RealWheelDataForSmoke`) or the real-time opponent's packets (`FakeWheelDataForSmoke`).
// `ProjectOnGround` lays an object flat on the ground.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class Material;
class MeshRenderer;
class SceneObject;
namespace vehicle {
class Vehicle;
}
namespace realtime {
struct RaceData;
}

// What the smoke needs to know of its wheel.
class IWheelDataForSmoke {
 public:
  virtual ~IWheelDataForSmoke() = default;
  virtual void UpdateCaches() = 0;
  virtual bool IsReady() const = 0;
  virtual bool IsSmoke() const = 0;
  virtual float SpeedKMH() const = 0;
  virtual float AngularVelocity() const = 0;
  virtual glm::vec3 WheelRight() const = 0;
  virtual glm::vec3 WheelPosition() const = 0;
};

// A wheel simulated by the vehicle physics. It smokes while it slips hard enough to be heard.
class RealWheelDataForSmoke : public IWheelDataForSmoke {
 public:
  // `car` gives the physics car (null while there is none); `transform` is the wheel's object.
  RealWheelDataForSmoke(std::function<vehicle::Vehicle*()> car, int wheel, SceneObject* transform);

  void UpdateCaches() override;
  bool IsReady() const override;
  bool IsSmoke() const override;
  float SpeedKMH() const override;
  float AngularVelocity() const override;
  glm::vec3 WheelRight() const override;
  glm::vec3 WheelPosition() const override;

 private:
  std::function<vehicle::Vehicle*()> carSource_;
  int wheel_;
  Ref<SceneObject> source_;
  vehicle::Vehicle* car_ = nullptr;
  Ref<SceneObject> transform_;
};

// The real-time opponent's ghost car, read from its race packets: the packet's smoke flag,
// speed and front or rear wheel spin; the axle and position are those of the wheel's object.
class FakeWheelDataForSmoke : public IWheelDataForSmoke {
 public:
  // `packet` gives the opponent's latest packet (null while there is none).
  FakeWheelDataForSmoke(bool front, SceneObject* parent,
                        std::function<const realtime::RaceData*()> packet);

  void UpdateCaches() override { ready_ = true; }
  bool IsReady() const override { return ready_; }
  bool IsSmoke() const override;
  float SpeedKMH() const override;
  float AngularVelocity() const override;
  glm::vec3 WheelRight() const override;
  glm::vec3 WheelPosition() const override;

 private:
  bool front_;
  Ref<SceneObject> parent_;
  std::function<const realtime::RaceData*()> packet_;
  bool ready_ = false;
};

// The last half second of a value in 64 samples, read back as eight knots of a piecewise-linear
// function: the oldest value and the seven rises between the knots.
class PiecewiseLinearApproximation {
 public:
  static constexpr int SAMPLE_COUNT = 64;
  static constexpr int BIT_MASK = 63;
  static constexpr std::array<int, 8> kSampleOffsets{0, 8, 17, 26, 35, 44, 53, 63};

  void Push(float value);
  // s(n), with s(0) the oldest sample and s(63) the newest.
  float Sample(int n) const { return values_[static_cast<size_t>((insertIndex_ + n) & BIT_MASK)]; }
  void GetFunction(glm::vec4& factors1, glm::vec4& factors2) const;
  int InsertIndex() const { return insertIndex_; }

 private:
  int insertIndex_ = 0;
  std::array<float, SAMPLE_COUNT> values_{};
};

// One smoke mesh of a `SmokeOnStart`, with its editor values.
struct SmokeLayer {
  std::string meshRenderer;  // path of the renderer's object below the smoke object
  float uShift = 0;          // texture offset, changes at run time
  float uShiftSpeedOnWheelSpeed = 0;
  float uShiftSpeedOnCarSpeed = 0;
  float uShiftOffset = 0;
  float speedWithMinTransparency = 100;  // mph
  float minTransparency = 0.2f;
  float maxTransparency = 1;
  int renderingOrder = 0;
  static bool ParseData(const DataNode& node, SmokeLayer& out, ParseContext& ctx);
};

class SmokeOnStart : public Component {
  REFLECTED;

 public:
  static constexpr float TIME_PER_TEXTURE = 0.5f;
  static constexpr float TIME_PER_TEXEL = TIME_PER_TEXTURE / 63;
  static constexpr float VISIBILITY_THRESHOLD = 1.0f / 255;

  std::vector<SmokeLayer> layers;
  float TimeToFade = 0.2f;
  Ref<SceneObject> FXRoot;
  // Set by whoever creates the smoke, before it starts.
  std::shared_ptr<IWheelDataForSmoke> wheelDataForSmoke;

  void InitSmokeOnStart(std::shared_ptr<IWheelDataForSmoke> source) {
    wheelDataForSmoke = std::move(source);
  }

  void Start() override;
  void Update() override;

  // Advances the status by `dt` seconds of smoke (or none), sampling every texel's time.
  void Sample(float dt, bool smoke);
  float CurrentStatus() const { return currentStatus_; }
  bool IsRenderingEnabled() const { return isRenderingEnabled_; }
  int ZeroAlphaTexelCount() const { return zeroAlphaTexelCount_; }
  const PiecewiseLinearApproximation& LifeTimeCurve() const { return lifeTimeCurve_; }
  // Opacity of a layer at a car speed.
  static float Opacity(const SmokeLayer& layer, float speedKmh);

 private:
  struct CachedLayerData {
    float uShiftMul = 0, uShiftAdd = 0, invSpeedWithMinTransparency = 0;
    Ref<MeshRenderer> renderer;
    Ptr<Material> material;
  };
  void Cache();
  void SetRendering(bool on);

  std::vector<CachedLayerData> cachedLayerData_;
  PiecewiseLinearApproximation lifeTimeCurve_;
  float cachedStep_ = 0;
  float currentStatus_ = 0;
  float timeToNextStatus_ = TIME_PER_TEXEL;
  bool isRenderingEnabled_ = false;
  int zeroAlphaTexelCount_ = 64;
  bool started_ = false;
};

// Keeps an object flat on the ground (height 0.01), up axis straight up, under a moving parent.
class ProjectOnGround : public Component {
  REFLECTED;

 public:
  static glm::vec3 GetGroundProjectedPosition(const glm::vec3& p) { return {p.x, 0.01f, p.z}; }
  void Start() override;
  void LateUpdate() override;

 private:
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
};
