#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics_material.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class Collider;
class Mesh;
class Rigidbody;
class btCollisionShape;

// One point where two colliders touch, in world space. The normal points away from the other
// collider; separation is negative while they overlap.
struct ContactPoint {
  glm::vec3 point{0};
  glm::vec3 normal{0, 1, 0};
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A touch between two colliders as one of them sees it.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or null
  glm::vec3 relativeVelocity{0};   // the other's velocity minus this one's as they met
  glm::vec3 impulse{0};            // total impulse of the step that resolved the contact (N·s)
  std::vector<ContactPoint> contacts;
};

// Components that want to hear about touches derive from this too. The world tells every
// receiver on a collider's object and on its body's object; a pair is reported when at least
// one side has a body. Triggers report overlaps instead of collisions.
class CollisionReceiver {
 public:
  virtual ~CollisionReceiver() = default;
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
};

// A shape on a scene object. Colliders on a body's object or below it move with that body;
// others stand still where their object is (moving the object moves them). The object's scale
// scales the shape.
class Collider : public Component {
  REFLECTED;

 public:
  ~Collider() override;
  void OnEnable() override;
  void OnDisable() override;

  // A trigger reports overlaps and pushes nothing.
  bool isTrigger = false;
  Ptr<PhysicsMaterial> material;  // null: the default material
  // The centre of the shape in the object's frame.
  glm::vec3 center{0};

  bool IsTrigger() const { return isTrigger; }
  void SetIsTrigger(bool trigger);
  const Ptr<PhysicsMaterial>& Material() const { return material; }
  void SetMaterial(Ptr<PhysicsMaterial> value);
  void SetCenter(const glm::vec3& value);

  // The body this collider moves with, or null.
  Rigidbody* AttachedRigidbody() const;
  // The shape's box in world space (min and max corners).
  void Bounds(glm::vec3& min, glm::vec3& max) const;

  // The shape at a scale, for queries that pose it themselves.
  std::unique_ptr<btCollisionShape> MakeShapeForQuery(const glm::vec3& scale) const;

 protected:
  // Builds the shape at the object's scale (unscaled: centre excluded).
  virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;
  // Asks the world to rebuild this collider's shape before its next use.
  void Changed();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  struct State;
  std::unique_ptr<State> state_;
};

// A box of `size` (metres, in the object's frame) around `center`.
class BoxCollider : public Collider {
  REFLECTED;

 public:
  glm::vec3 size{1};
  void SetSize(const glm::vec3& value);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
};

// A shape made of a triangle mesh. Convex, it is the hull of the vertices (close vertices are
// welded) and may move with a body; otherwise it is the triangles themselves and only stands
// still (a track); on a dynamic body a non-convex mesh is used as its hull, with a warning.
class MeshCollider : public Collider {
  REFLECTED;

 public:
  ~MeshCollider() override;
  bool convex = false;
  void SetConvex(bool value);
  // Vertices in the object's frame; indices three per triangle (unused when convex).
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices = {});
  // Takes the vertices and the triangles of every sub-mesh of a readable mesh (a mesh no
  // longer readable gives an empty shape, with a warning when it is used).
  void SetMesh(const Mesh& mesh);
  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;

 private:
  friend class PhysicsWorld;
  std::vector<glm::vec3> vertices_;
  std::vector<uint32_t> indices_;
  bool forceConvex_ = false;  // set by the world for a dynamic body
};
