#pragma once
// The two views that draw a team logo by stacking one picture per layer.
//
// TeamLogoApplier sits on an element with a UiRect (and optionally its own UiPicture, which
// shows "Icon-Default" for a logo without layers). The first layer's picture is fitted to the
// element's height; later layers keep that factor. Layer objects ("layer0", "layer1" ...) are
// made once and reused by index; surplus ones are switched off. A missing logo leaves what was
// drawn before; rows and cards that show a team use ApplyOrDefault, so that a team without a
// logo (or with an empty one) shows the default logo and a reused row never keeps the last
// team's.
//
// TeamLogoController draws under `logoRoot`, an element with a UiPicture that shows the first
// layer; each further layer is a new child "TeamLogoLayer<i>" made on every Init. `logoRoot` is
// hidden when there is no first picture. The first layer is placed from the root's place in the
// template on every Init, so a view that shows one logo after another does not drift.
//
//   row->logoApplier->ApplyLogo(shortTeam->Logo());
//   tile->logo->Init(team->Logo());
//
// Layer fields: x and y are offsets in layout units (y up), angle is in degrees
// counter-clockwise, scale a whole factor, flipped mirrors left to right; the colour is not
// applied. Main thread only.

#include <vector>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class TeamLogoLibrary;
struct TeamLogoTexturedLayer;

class TeamLogoApplier : public Component {
  REFLECTED;

 public:
  static constexpr const char* DEFAULT_SPRITE = "Icon-Default";

  Inject<::TeamLogoLibrary> teamLogoLibrary{this};
  bool useBigTexture = false;
  float globalScale = 1;
  std::vector<Ref<SceneObject>> layers;

  void ApplyLogo(const Ptr<wire::TeamLogo>& teamLogo);
  // ApplyLogo, with the library's default logo in place of a missing logo or one without layers.
  void ApplyOrDefault(const Ptr<wire::TeamLogo>& teamLogo);

  void OnDestroy() override { layers.clear(); }

 private:
  SceneObject* GetLayerGO(size_t index);
  void SetupTexture(size_t index, SceneObject* object, const TeamLogoTexturedLayer& layer);
};

class TeamLogoController : public Component {
  REFLECTED;

 public:
  Inject<::TeamLogoLibrary> teamLogoLibrary{this};
  Ref<SceneObject> logoRoot;
  bool useBigTexture = false;
  std::vector<Ref<SceneObject>> logoLayerObjects;

  void Init(const Ptr<wire::TeamLogo>& teamLogo);

  // Adds the layer's offset to the object's place, turns it, multiplies its scale (mirrored
  // when flipped) and shows the layer's picture on its UiPicture.
  static void SetLogoLayer(const TeamLogoTexturedLayer& layer, SceneObject* object);

 private:
  bool initialized_ = false;
  glm::vec2 basePos_{0, 0}, baseScale_{1, 1};
};
