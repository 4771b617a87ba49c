/*
 * Draws a team logo on scene objects from the layers that TeamLogoLibrary pairs with pictures.
 * TeamLogoApplier keeps its layer objects between calls, hiding and reusing them, and sizes every
 * layer by a factor taken from the first one. TeamLogoController draws the first layer on logoRoot
 * itself and recreates the others as its children; it multiplies onto the scale a rect already
 * has, so the root must be put back to its saved place before each drawing.
 */
#include "teams/screens/team_logo_views.h"

#include <string>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "teams/screens/team_logo_library.h"
#include "wire/DecalLayer.h"
#include "wire/TeamLogo.h"

REFLECT(TeamLogoApplier, Component, FIELD(useBigTexture), FIELD(globalScale));
REFLECT(TeamLogoController, Component, FIELD(logoRoot), FIELD(useBigTexture));

namespace {

// Layers are placed in y-up units turning counter-clockwise; the canvas runs y down and turns
// clockwise.
glm::vec2 CanvasOffset(const wire::DecalLayer& layer) {
  return {static_cast<float>(layer.X()), -static_cast<float>(layer.Y())};
}

UiPicture* PictureOf(SceneObject* object) {
  UiPicture* picture = object->GetComponent<UiPicture>();
  if (!picture) picture = object->AddComponent<UiPicture>().get();
  return picture;
}

}  // namespace

// --- TeamLogoApplier ---

void TeamLogoApplier::ApplyLogo(const Ptr<wire::TeamLogo>& teamLogo) {
  // A null record leaves the last drawn logo standing; ApplyOrDefault replaces it with the default
  // one.
  if (!GameObject() || !teamLogo) return;
  TeamLogoTextured textured = teamLogoLibrary->LoadTeamLogo(teamLogo, useBigTexture);
  // Hiding all of them first covers a shorter logo: after three layers, drawing one leaves two
  // objects inactive for later use.
  for (const Ref<SceneObject>& layer : layers) {
    if (layer) layer->SetActive(false);
  }
  UiPicture* own = GameObject()->GetComponent<UiPicture>();
  if (textured.layers.empty()) {
    if (own) own->SetPicture(DEFAULT_SPRITE);
    return;
  }
  if (own) own->SetPicture("");
  // SetupTexture replaces this only when layer 0 has a picture and the element has a rect; without
  // the reset, the last logo's factor would carry over.
  globalScale = 1;
  for (size_t i = 0; i < textured.layers.size(); ++i) {
    SceneObject* object = GetLayerGO(i);
    object->SetActive(true);
    SetupTexture(i, object, textured.layers[i]);
  }
}

void TeamLogoApplier::ApplyOrDefault(const Ptr<wire::TeamLogo>& teamLogo) {
  const bool drawable = teamLogo && teamLogo->Layers() && !teamLogo->Layers()->empty();
  ApplyLogo(drawable ? teamLogo : TeamLogoLibrary::GetDefaultTeamLogo());
}

// The caller counts up from 0, so push_back lands on the slot of this index. An empty reference
// inside the list is refilled in place, which keeps slots and layer numbers matched.
SceneObject* TeamLogoApplier::GetLayerGO(size_t index) {
  if (index < layers.size() && layers[index]) return layers[index].get();
  Ptr<SceneObject> object = SceneObject::Create("layer" + std::to_string(index), GameObject());
  object->SetLayer(GameObject()->Layer());
  object->AddComponent<UiRect>();
  object->AddComponent<UiPicture>();
  if (index < layers.size()) {
    layers[index] = object;
  } else {
    layers.push_back(object);
  }
  return object.get();
}

void TeamLogoApplier::SetupTexture(size_t index, SceneObject* object,
                                   const TeamLogoTexturedLayer& layer) {
  const wire::DecalLayer& decal = *layer.decalLayer;
  UiRect* own = GameObject()->GetComponent<UiRect>();
  // Fits the first picture's height to the element: an element 64 high and a picture 128 high give
  // 0.5, so a layer of scale 2 is drawn at 1. Later layers reuse the factor, so layer 0 has to
  // come first.
  if (index == 0 && layer.texture && own && layer.texture.size.y > 0)
    globalScale = own->Size().y / static_cast<float>(layer.texture.size.y);
  UiRect* rect = object->GetComponent<UiRect>();
  if (!rect) rect = object->AddComponent<UiRect>().get();
  rect->SetAnchor(Anchor::center);
  rect->SetPos(CanvasOffset(decal));
  rect->SetRotation(-static_cast<float>(decal.Angle()));
  const float scale = static_cast<float>(decal.Scale()) * globalScale;
  rect->SetScale({decal.Flipped() ? -scale : scale, scale});
  // Later layers draw over earlier ones and all of them over the element itself.
  rect->SetDepth(static_cast<int>(index) + 1);
  UiPicture* picture = PictureOf(object);
  picture->color = UiColor(0xFFFFFFFF);
  if (layer.texture) {
    picture->SetPicture(layer.texture.name);
    rect->SetSize(glm::vec2(layer.texture.size));
  } else {
    picture->SetPicture("");
  }
}

// --- TeamLogoController ---

void TeamLogoController::Init(const Ptr<wire::TeamLogo>& teamLogo) {
  for (const Ref<SceneObject>& object : logoLayerObjects) {
    if (object) Destroy(object.get());
  }
  logoLayerObjects.clear();
  TeamLogoTextured textured = teamLogoLibrary->LoadTeamLogo(teamLogo, useBigTexture);
  SceneObject* root = logoRoot.get();
  if (!root) return;
  // The first layer is placed from the root's own place in the template, so that drawing
  // another logo on the same view does not add its offset and scale to the last one's.
  UiRect* rootRect = root->GetComponent<UiRect>();
  if (rootRect) {
    if (!initialized_) {
      basePos_ = rootRect->Pos();
      baseScale_ = rootRect->scale;
    }
    rootRect->SetPos(basePos_);
    rootRect->SetScale(baseScale_);
  }
  initialized_ = true;
  // A first layer without a picture hides the whole logo, even if later layers have one. A null
  // record ends here too, as it yields no layers.
  const bool shown = !textured.layers.empty() && textured.layers[0].texture;
  root->SetActive(shown);
  if (!shown) return;
  SetLogoLayer(textured.layers[0], root);
  for (size_t i = 1; i < textured.layers.size(); ++i) {
    const TeamLogoTexturedLayer& layer = textured.layers[i];
    if (!layer.texture) continue;
    Ptr<SceneObject> object = SceneObject::Create("TeamLogoLayer" + std::to_string(i), root);
    object->SetLayer(GameObject()->Layer());
    UiRect* rect = object->AddComponent<UiRect>().get();
    rect->SetAnchor(Anchor::center);
    if (rootRect) rect->SetSize(rootRect->Size());
    object->AddComponent<UiPicture>();
    // Each new child goes to the front, so layers 1 and 2 end up in the order 2, 1.
    object->SetSiblingIndex(0);
    logoLayerObjects.push_back(object);
    SetLogoLayer(layer, object.get());
  }
}

void TeamLogoController::SetLogoLayer(const TeamLogoTexturedLayer& layer, SceneObject* object) {
  const wire::DecalLayer& decal = *layer.decalLayer;
  UiRect* rect = object->GetComponent<UiRect>();
  if (rect) {
    // Offset and scale build on what the rect already holds, while rotation is replaced. A root
    // based at (10, 20) with scale 0.5, given a layer at X 5, Y 3 and scale 2, ends at (15, 17)
    // with scale 1.
    rect->SetPos(rect->Pos() + CanvasOffset(decal));
    rect->SetRotation(-static_cast<float>(decal.Angle()));
    glm::vec2 scale = rect->scale * static_cast<float>(decal.Scale());
    if (decal.Flipped()) scale.x = -scale.x;
    rect->SetScale(scale);
  }
  UiPicture* picture = PictureOf(object);
  picture->color = UiColor(0xFFFFFFFF);
  picture->SetPicture(layer.texture.name);
}
