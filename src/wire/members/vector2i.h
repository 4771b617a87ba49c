// Hand-written members of wire::Vector2I, inside its class.

// Both components truncated toward zero, both flags set; z of a 3D vector is dropped.
static ::Ptr<Vector2I> FromVector(glm::vec2 v);
static ::Ptr<Vector2I> FromVector(glm::vec3 v) {
  return FromVector(glm::vec2(v.x, v.y));
}
glm::vec2 ToVector2() const {
  return {static_cast<float>(X()), static_cast<float>(Y())};
}
glm::vec3 ToVector3() const {
  return {static_cast<float>(X()), static_cast<float>(Y()), 0.0f};
}
