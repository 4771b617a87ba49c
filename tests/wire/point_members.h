// Hand-written members of the test record Point, included inside its class.
glm::vec2 ToVector() const {
  return {static_cast<float>(X()), static_cast<float>(Y())};
}
int32_t LengthSquared() const;
