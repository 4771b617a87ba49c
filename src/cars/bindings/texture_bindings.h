// Texture widgets that follow the view model: a player's portrait, a car brand's logo and a
// rim's thumbnail.
//
//   - name: Texture-Brand
//     components:
//       TkTexture: {width: 120, height: 60}
//       BrandTextureBinding: {path: BrandName}
//
// Main thread only.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "ui/binding/binding_kinds.h"

class CarAssetManager;
class Texture2D;

// A portrait at the path, fitted into the widget's box at creation; without one (or without a
// context: a warning) the widget's own picture at creation comes back.
class AvatarTextureBinding : public ValueKind<Ptr<Texture2D>> {
  REFLECTED;

 public:
  void Awake() override;

 protected:
  bool AppliesDefaultWhenMissing() const override { return true; }
  void Bind() override;
  void ApplyNewValue(const Ptr<Texture2D>& texture) override;

 private:
  std::string defaultTexture_;
  float width_ = 0, height_ = 0;
};

// Shows the logo of the brand at the path at the widget's size at creation; the logo goes when
// the binding is unbound. The same brand again loads nothing.
class BrandTextureBinding : public ValueKind<std::string> {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};

  void Awake() override;

 protected:
  void Unbind() override;
  void ApplyNewValue(const std::string& brand) override;

 private:
  glm::vec2 awakeDimensions_{0};
};

// Shows the thumbnail of the rim id at the path; an empty id keeps the picture. Unbinding
// drops it unless `keepTextureReference`.
class CustomRimsTextureBinding : public ValueKind<std::string> {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};
  bool keepTextureReference = false;

  void Awake() override;

 protected:
  void Unbind() override;
  void ApplyNewValue(const std::string& rimId) override;
};
