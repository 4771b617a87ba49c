/*
 * Emits particles, ages and moves them, and draws them as one mesh of quads. Update passes the
 * frame's time to Simulate, which adds up the particles owed, has EmitOne create them, then moves
 * the live ones and drops the dead in one pass. Play, Stop and Pause only set flags and counters
 * that Simulate reads. CollectDraws rebuilds the quads from the live particles for the camera it
 * is given. Random draws share one source, seeded once by whichever of Play or Emit comes first.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/render/camera.h"
#include "engine/render/wind_zone.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(ParticleSystem, RenderComponent, FIELD(material), FIELD(playOnAwake), FIELD(looping),
        FIELD(duration), FIELD(startLifetime), FIELD(startSpeed), FIELD(startSize),
        FIELD(startColor), FIELD(endColor), FIELD(endSize), FIELD(gravityModifier),
        FIELD(windMultiplier), FIELD(emissionRate), FIELD(emissionRateOverDistance),
        FIELD(maxParticles), FIELD(shape), FIELD(shapeAngle), FIELD(shapeRadius),
        OPTIONAL(shapeMeshRenderer), FIELD(simulationSpace), FIELD(seed));
REFLECT_ENUM(ParticleShape, Cone, Sphere, Box, Mesh);
REFLECT_ENUM(ParticleSpace, World, Local);

// Calls f on this system alone, or on the systems found from its object downwards; a system
// without an object always falls back to itself.
template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  SceneObject* o = GameObject();
  if (!withChildren || !o) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : o->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Awake() {
  // Children are left out, so that each child's own playOnAwake decides whether it starts.
  if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    // Seeding happens once, so a later Play carries on the random sequence, and a seed changed
    // after that has no effect.
    if (!p.seeded_) {
      p.random_.Seed(p.seed);
      p.seeded_ = true;
    }
    // A paused system still counts as playing, so Play resumes it with its time and owed particles
    // intact; only a stopped one starts from zero.
    if (!p.playing_) {
      p.time_ = 0.0f;
      p.emitDebt_ = 0.0f;
      p.hasLastPosition_ = false;
    }
    p.playing_ = true;
    p.paused_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    p.playing_ = false;
    // The pause is lifted too, because Simulate does nothing while paused and the live particles
    // could not finish.
    p.paused_ = false;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) { p.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  if (!seeded_) {
    random_.Seed(seed);
    seeded_ = true;
  }
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // A full system drops the new particle without a word. Past this line maxParticles is at least
  // 1, so the casts below cannot wrap a negative number.
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  if (particles_.capacity() < static_cast<size_t>(maxParticles))
    particles_.reserve(static_cast<size_t>(maxParticles));
  Particle p;
  glm::vec3 direction(0, 0, 1);
  glm::vec3 offset(0.0f);
  switch (shape) {
    case ParticleShape::Cone: {
      // The square root keeps directions from crowding the axis: a draw of 0.25 gives half the
      // angle, 12.5 of 25 degrees, so a quarter of the draws fall within the inner half.
      float spread = glm::radians(shapeAngle) * std::sqrt(random_.Range(0.0f, 1.0f));
      float turn = random_.Range(0.0f, 6.2831853f);
      direction = {std::sin(spread) * std::cos(turn), std::sin(spread) * std::sin(turn),
                   std::cos(spread)};
      float r = shapeRadius * std::sqrt(random_.Range(0.0f, 1.0f));
      // The same turn serves offset and direction, so a particle starting off the axis leans
      // outwards on its own side.
      offset = {r * std::cos(turn), r * std::sin(turn), 0.0f};
      break;
    }
    case ParticleShape::Sphere: {
      glm::vec3 v;
      // Points outside the unit ball are drawn again, which fills it evenly; points almost at the
      // centre are too, since they have no usable direction to normalize.
      do {
        v = {random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
      } while (glm::dot(v, v) > 1.0f || glm::dot(v, v) < 1e-6f);
      direction = glm::normalize(v);
      offset = v * shapeRadius;
      break;
    }
    case ParticleShape::Box:
      offset = glm::vec3(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f),
                         random_.Range(-1.0f, 1.0f)) *
               shapeRadius;
      break;
    // Offset and direction keep their defaults, the origin and +z, for the case where
    // PointOnShapeMesh finds no point. That method writes its results only when it succeeds.
    case ParticleShape::Mesh:
      break;
  }
  SceneObject* o = GameObject();
  if (shape == ParticleShape::Mesh && PointOnShapeMesh(offset, direction)) {
    // The point and the normal are in world space; a local system keeps them in its own.
    if (simulationSpace == ParticleSpace::Local && o) {
      offset = o->InverseTransformPoint(offset);
      direction = glm::inverse(o->Rotation()) * direction;
    }
    p.position = offset;
  } else if (simulationSpace == ParticleSpace::World && o) {
    // World particles are placed through the object's transform once, at birth, so they do not
    // follow the object afterwards.
    p.position = o->TransformPoint(offset);
    direction = o->TransformDirection(direction);
  } else {
    p.position = offset;
  }
  p.velocity = direction * startSpeed;
  p.color = startColor;
  p.size = startSize;
  // The floor keeps Simulate's division of age by lifetime away from zero.
  p.lifetime = std::max(0.001f, startLifetime);
  particles_.push_back(p);
}

bool ParticleSystem::PointOnShapeMesh(glm::vec3& point, glm::vec3& normal) {
  MeshRenderer* renderer = shapeMeshRenderer.get();
  Mesh* mesh = renderer ? renderer->mesh.get() : nullptr;
  SceneObject* at = renderer ? renderer->GameObject() : nullptr;
  if (!mesh || !at || !mesh->IsReadable()) return false;
  const std::vector<glm::vec3>& vertices = mesh->Vertices();
  std::span<const std::uint32_t> indices = mesh->Triangles(0);
  const int triangles = static_cast<int>(indices.size() / 3);
  if (triangles == 0) return false;
  // The pick goes by triangle number, not by area, so finely divided parts of the mesh emit more
  // densely.
  const int t = random_.Range(0, triangles);
  for (int k = 0; k < 3; ++k)
    if (indices[3 * t + k] >= vertices.size()) return false;
  const glm::vec3& a = vertices[indices[3 * t]];
  const glm::vec3& b = vertices[indices[3 * t + 1]];
  const glm::vec3& c = vertices[indices[3 * t + 2]];
  // A uniform point of the triangle: fold the square's far half back over the diagonal.
  float u = random_.Range(0.0f, 1.0f), v = random_.Range(0.0f, 1.0f);
  // For example u = 0.8, v = 0.6 lies outside the triangle and becomes 0.2, 0.4.
  if (u + v > 1.0f) u = 1.0f - u, v = 1.0f - v;
  point = at->TransformPoint(a + u * (b - a) + v * (c - a));
  glm::vec3 n = glm::cross(b - a, c - a);
  // A triangle with almost no area has a cross product near zero, which cannot be normalized, so
  // +z stands in.
  normal = glm::dot(n, n) > 1e-12f ? glm::normalize(at->TransformDirection(n)) : glm::vec3(0, 0, 1);
  return true;
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles) {
  size_t n = std::min(particles.size(), static_cast<size_t>(std::max(0, maxParticles)));
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0.0f || paused_) return;
  if (playing_) {
    float active = seconds;
    time_ += seconds;
    if (time_ >= duration && !looping) {
      // Only the part of the step before the end emits: at 4.9 s of 5, a step of 0.3 leaves 0.1 s
      // active.
      active -= time_ - duration;
      playing_ = false;
    } else if (looping && duration > 0.0f) {
      time_ = std::fmod(time_, duration);
    }
    // The debt carries fractions between steps: 10 a second at 0.02 s adds 0.2, so a particle
    // comes about every fifth step. Active time can be negative when duration was shortened during
    // play, hence the clamp.
    emitDebt_ += std::max(0.0f, active) * std::max(0.0f, emissionRate);
    if (SceneObject* o = GameObject()) {
      const glm::vec3 at = o->Position();
      if (hasLastPosition_)
        emitDebt_ += glm::length(at - lastPosition_) * std::max(0.0f, emissionRateOverDistance);
      lastPosition_ = at;
      hasLastPosition_ = true;
    }
    // A jump across the scene (a respawn) gives at most a full system, not a long loop.
    emitDebt_ = std::min(emitDebt_, static_cast<float>(std::max(1, maxParticles)));
    while (emitDebt_ >= 1.0f) {
      // The debt is paid even when EmitOne refuses, so a full system builds up no backlog. New
      // particles also take part in the pass below, and age by the whole step.
      EmitOne();
      emitDebt_ -= 1.0f;
    }
  }
  // The settings are copied out of the object first: the particles could alias its fields
  // as far as the compiler knows, so it would read them again for every particle. Particles
  // whose life is over are dropped in the same pass, the others keep their order.
  glm::vec3 fall = glm::vec3(0.0f, -9.81f * gravityModifier, 0.0f) * seconds;
  if (windMultiplier > 0.0f) {
    // The zones blow in the world; particles kept in the object's space feel it turned there.
    glm::vec3 wind = WindZone::Wind() * windMultiplier;
    if (SceneObject* o = GameObject(); o && simulationSpace == ParticleSpace::Local)
      wind = glm::inverse(o->Rotation()) * wind;
    fall += wind * seconds;
  }
  const glm::vec4 colorFrom = startColor, colorSpan = endColor - startColor;
  // endSize is a factor, so its span starts from 1: startSize 0.5 and endSize 3 give 0.5 * (1 + 2
  // * 0.5) = 1 at half life.
  const float sizeFrom = startSize, sizeSpan = endSize - 1.0f;
  // Each particle is worked on in a copy and written once, to where it stays.
  Particle* kept = particles_.data();
  for (const Particle& from : particles_) {
    Particle p = from;
    p.age += seconds;
    p.velocity += fall;
    p.position += p.velocity * seconds;
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Colour and size are worked out afresh from the settings, so values given through
    // SetParticles last only until the next step.
    p.color = colorFrom + colorSpan * t;
    p.size = sizeFrom * (1.0f + sizeSpan * t);
    // The write position never passes the read position, so the list can be packed in place; the
    // resize below cuts off the leftover tail.
    if (p.age >= p.lifetime) continue;
    *kept++ = p;
  }
  particles_.resize(static_cast<size_t>(kept - particles_.data()));
}

void ParticleSystem::Update() {
  Simulate(static_cast<float>(Time::deltaTime()));
}

void ParticleSystem::CollectDraws(Camera& camera, std::vector<DrawItem>& out) {
  SceneObject* o = GameObject();
  if (!material || particles_.empty() || !o) return;
  if (!mesh_) {
    mesh_ = New<Mesh>();
    mesh_->name = o->Name() + " particles";
  }
  // Quads facing the camera: its right and up axes in world space.
  glm::mat4 cameraToWorld = glm::inverse(camera.WorldToCameraMatrix());
  glm::vec3 right = glm::normalize(glm::vec3(cameraToWorld[0]));
  glm::vec3 up = glm::normalize(glm::vec3(cameraToWorld[1]));
  const glm::mat4 model =
      simulationSpace == ParticleSpace::World ? glm::mat4(1.0f) : o->LocalToWorld();
  // The model matrix will turn the quads into the world, so the axes are first taken back into the
  // object's space. They are made unit length there, so the object's scale still enlarges the
  // quads.
  if (simulationSpace == ParticleSpace::Local) {
    glm::mat4 worldToLocal = glm::inverse(model);
    right = glm::normalize(glm::vec3(worldToLocal * glm::vec4(right, 0.0f)));
    up = glm::normalize(glm::vec3(worldToLocal * glm::vec4(up, 0.0f)));
  }
  const size_t n = particles_.size();
  // The buffers are members, so their memory is reused from one call to the next.
  positions_.resize(n * 4);
  colors_.resize(n * 4);
  uvs_.resize(n * 4);
  indices_.resize(n * 6);
  for (size_t i = 0; i < n; ++i) {
    const Particle& p = particles_[i];
    glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
    positions_[i * 4 + 0] = p.position - r - u;
    positions_[i * 4 + 1] = p.position + r - u;
    positions_[i * 4 + 2] = p.position + r + u;
    positions_[i * 4 + 3] = p.position - r + u;
    for (int k = 0; k < 4; ++k) colors_[i * 4 + k] = p.color;
    uvs_[i * 4 + 0] = {0, 0};
    uvs_[i * 4 + 1] = {1, 0};
    uvs_[i * 4 + 2] = {1, 1};
    uvs_[i * 4 + 3] = {0, 1};
    // Four corners a particle: particle 2 starts at 8 and its triangles are 8, 11, 10 and 8, 10,
    // 9.
    auto base = static_cast<std::uint32_t>(i * 4);
    // Clockwise as the camera sees them.
    const std::uint32_t quad[6] = {base, base + 3, base + 2, base, base + 2, base + 1};
    std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(i * 6));
  }
  mesh_->SetVertices(positions_);
  mesh_->SetColors(colors_);
  mesh_->SetUVs(0, uvs_);
  mesh_->SetTriangles(std::span<const std::uint32_t>(indices_));
  DrawItem item;
  item.mesh = mesh_.get();
  item.material = material.get();
  item.model = model;
  item.worldBounds = mesh_->GetBounds().Transformed(model);
  item.layer = o->Layer();
  item.sortingOrder = sortingOrder;
  out.push_back(item);
}
