#pragma once
// Particles: emitted from a shape, moved by speed, gravity and wind, drawn as camera-facing
// quads.
//
// The `Mesh` shape emits from a random point on the triangles of `shapeMeshRenderer`'s mesh, at
// that renderer's transform, along the triangle's normal; without a readable mesh with
// triangles it emits from the system's own position.
//
// A system plays for `duration` seconds (again and again when `looping`), emitting
// `emissionRate` particles a second, `emissionRateOverDistance` particles a metre its object
// moves (a system that stands still emits none of those) and `Emit` bursts on demand; each
// lives `startLifetime` seconds. `Play` and `Stop` reach the systems on child objects too. Stopping
// ends emission and lets the live particles finish. Particles are drawn with `material` in its
// queue, their colour in the vertex colour and their texture coordinates 0..1. Randomness comes
// from the system's own seeded source, so a seeded run repeats.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_component.h"
#include "engine/runtime/random.h"

enum class ParticleShape : std::uint8_t { Cone, Sphere, Box, Mesh };
enum class ParticleSpace : std::uint8_t { World, Local };

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 color{1.0f};
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleSystem : public RenderComponent {
  REFLECTED;

 public:
  Ptr<Material> material;
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;
  float startLifetime = 2.0f;  // seconds
  float startSpeed = 2.0f;     // metres a second, along the shape's direction
  float startSize = 0.5f;      // metres
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour at the end of life, blended linearly
  float endSize = 1.0f;                        // size at the end of life, times the start size
  float gravityModifier = 0.0f;                // times 9.81 m/s² downwards
  float windMultiplier = 0.0f;                 // times the scene's wind zones' push (WindZone)
  float emissionRate = 10.0f;                  // particles a second while playing
  float emissionRateOverDistance = 0.0f;       // particles a metre moved while playing
  int maxParticles = 500;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;             // cone half angle, degrees
  float shapeRadius = 0.1f;             // cone base and sphere radius, half the box side
  Ref<MeshRenderer> shapeMeshRenderer;  // the Mesh shape's surface
  ParticleSpace simulationSpace = ParticleSpace::World;
  std::uint64_t seed = 1;

  void Awake() override;
  void Update() override;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles now (even while stopped).
  void Emit(int count);
  // Advances by `seconds` of simulation (Update does this with the frame's time).
  void Simulate(float seconds);

  bool IsPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Replaces the live particles (at most `maxParticles` of them), for code that shapes them.
  void SetParticles(const std::vector<Particle>& particles);
  float Time() const { return time_; }

  void CollectDraws(Camera& camera, std::vector<DrawItem>& out) override;

 private:
  template <class F>
  void ForTree(bool withChildren, F&& f);
  void EmitOne();
  // A random point on the shape mesh and its normal, both in world space; false without one.
  bool PointOnShapeMesh(glm::vec3& point, glm::vec3& normal);

  std::vector<Particle> particles_;
  Random random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  // Where the object stood at the last step, for the emission over distance; none until the
  // first step after Play, so that a system placed far away does not burst.
  bool hasLastPosition_ = false;
  glm::vec3 lastPosition_{0.0f};
  Ptr<Mesh> mesh_;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec4> colors_;
  std::vector<glm::vec2> uvs_;
  std::vector<std::uint32_t> indices_;
};
