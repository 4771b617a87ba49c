/*
 * Loads variant models under the part's node and switches which of them is active. `variantRoots_`
 * ties it together: Init gives it a key for each offered variant, and an empty value means the
 * model is not there yet, so the setters load it on first use. Both setters hide the node's
 * children first, then try the wanted variant and its fallbacks until one shows. Init has to run
 * before either setter, since it fills the map and stores the path and the body components that
 * loading needs.
 */
#include "customization/customizable_part.h"

#include <algorithm>
#include <cctype>

#include "car_scene/looks/car_geometry.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "wire/record.h"

using wire::CustomizationVariant;

CustomizablePart::CustomizablePart(SceneObject* transform, wire::CarPart part,
                                   std::vector<CustomizationVariant> variants)
    : transform_(transform), part_(part), variants_(std::move(variants)) {}

CustomizablePart::~CustomizablePart() = default;

// No separator is added after the folder, so `path_` must bring its own slash: "Cars/x/", a node
// "Hood" and variant B give "Cars/x/Hood_b".
std::string CustomizablePart::ResourceName(CustomizationVariant variant) const {
  std::string letter(wire::EnumName(variant));
  // tolower is undefined for negative values, hence the cast through unsigned char.
  for (char& c : letter) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  SceneObject* node = transform_.get();
  return path_ + (node ? node->Name() : std::string()) + "_" + letter;
}

bool CustomizablePart::ContainsVariant(CustomizationVariant variant) const {
  return std::find(variants_.begin(), variants_.end(), variant) != variants_.end();
}

bool CustomizablePart::IsLoaded(CustomizationVariant variant) const {
  const Ref<SceneObject>* root = variantRoots_->Find(variant);
  return root && root->get();
}

void CustomizablePart::Init(CarBodyComponents& carBodyComponents, const std::string& path,
                            bool lazyLoading) {
  carBodyComponents_ = &carBodyComponents;
  path_ = path;
  variantRoots_ = New<Map<CustomizationVariant, Ref<SceneObject>>>();
  for (CustomizationVariant v : variants_) {
    Ptr<SceneObject> root = lazyLoading ? nullptr : LoadVariant(v);
    // The key is stored even when the root is null; a missing key means "not offered", a null
    // value "offered but not loaded".
    variantRoots_->Set(v, root.get());
  }
  // Runs with lazy loading too, so one model is loaded here anyway: S, or the fallback SetVariant
  // settles on. After an eager load, its HideAll also switches off the variants just created.
  SetVariant(CustomizationVariant::S);
}

Ptr<SceneObject> CustomizablePart::LoadVariant(CustomizationVariant variant) {
  std::string name = ResourceName(variant);
  Ptr<Template> model = Resources::LoadTemplate(name);
  SceneObject* node = transform_.get();
  if (!model || !node) {
    Log::Error(Format("CustomizablePart. Asset {0} not found!", name));
    return nullptr;
  }
  Ptr<SceneObject> instance = model->Instantiate(node);
  // Keeps the part after the last slash; without a slash, npos + 1 wraps to 0 and the whole name
  // is used.
  instance->SetName(name.substr(name.rfind('/') + 1));
  if (CarBodyComponents* body = carBodyComponents_.get()) {
    // Wheels register the part's node, other parts the new instance. This happens once per load,
    // not each time a variant is shown.
    if (part_ == wire::CarPart::REAR_WHEELS) {
      body->AddRearWheels(node);
    } else if (part_ == wire::CarPart::FRONT_WHEELS) {
      body->AddFrontWheels(node);
    } else {
      body->AddComponents(instance.get());
    }
  }
  return instance;
}

void CustomizablePart::LoadVariantAsync(CustomizationVariant variant,
                                        Callback<Ptr<SceneObject>> onComplete) {
  // Variant models are data templates read at once; the answer comes before this returns.
  onComplete.Fire(LoadVariant(variant));
}

// Works on all children of the node, including any that are not variants.
void CustomizablePart::HideAll() {
  if (SceneObject* node = transform_.get()) {
    for (const Ptr<SceneObject>& child : node->Children()) {
      if (child.get()) child->SetActive(false);
    }
  }
}

// Hides nothing itself: callers must have run HideAll, or two variants would be visible together.
void CustomizablePart::Show(SceneObject* root, CustomizationVariant variant) {
  root->SetActive(true);
  currentVariant_ = variant;
}

// On false `currentVariant_` is unchanged. A failed load leaves the slot null, so the next call
// tries to load again.
bool CustomizablePart::TrySetVariant(CustomizationVariant variant) {
  Ref<SceneObject>* slot = variantRoots_->Find(variant);
  if (!slot) return false;
  if (!slot->get()) *slot = LoadVariant(variant).get();
  SceneObject* root = slot->get();
  if (!root) return false;
  Show(root, variant);
  return true;
}

// With only R and B offered, a request for S finds no slot and ends on R. If every attempt fails,
// the part stays hidden while CurrentVariant still reports the last one shown.
void CustomizablePart::SetVariant(std::optional<CustomizationVariant> variant) {
  HideAll();
  if (variant && TrySetVariant(*variant)) return;
  if (TrySetVariant(CustomizationVariant::S) || TrySetVariant(CustomizationVariant::R)) return;
  if (!variants_.empty() && TrySetVariant(variants_.front())) return;
  Log::Error("CustomizablePart. Can't find any customization variant");
}

void CustomizablePart::TrySetVariantAsync(CustomizationVariant variant, Callback<bool> onComplete) {
  Ref<SceneObject>* slot = variantRoots_->Find(variant);
  if (!slot) {
    onComplete.Fire(false);
    return;
  }
  if (SceneObject* root = slot->get()) {
    Show(root, variant);
    onComplete.Fire(true);
    return;
  }
  // The callback finds the slot again by key, so it does not depend on a map pointer taken before
  // the load.
  LoadVariantAsync(variant, {{Keep{this}, [this, variant, onComplete](Ptr<SceneObject> root) {
                                if (Ref<SceneObject>* s = variantRoots_->Find(variant)) {
                                  *s = root.get();
                                }
                                if (root) Show(root.get(), variant);
                                onComplete.Fire(root != nullptr);
                              }}});
}

void CustomizablePart::SetVariantAsync(std::optional<CustomizationVariant> variant,
                                       Callback<bool> onComplete) {
  HideAll();
  // The attempts in order: the given variant (or S), S, R, the first offered one.
  std::vector<CustomizationVariant> order{variant.value_or(CustomizationVariant::S),
                                          CustomizationVariant::S, CustomizationVariant::R};
  if (!variants_.empty()) order.push_back(variants_.front());
  TryInOrder(std::move(order), 0, std::move(onComplete));
}

void CustomizablePart::TryInOrder(std::vector<CustomizationVariant> order, size_t i,
                                  Callback<bool> onComplete) {
  if (i >= order.size()) {
    Log::Error("CustomizablePart. Can't find any customization variant");
    onComplete.Fire(false);
    return;
  }
  CustomizationVariant variant = order[i];
  TrySetVariantAsync(variant, {{Keep{this}, [this, order, i, onComplete](bool ok) {
                                  if (ok) {
                                    onComplete.Fire(true);
                                  } else {
                                    // Each failure moves one step on, and the list has at most
                                    // four entries, so the recursion stays shallow even though the
                                    // callbacks fire at once.
                                    TryInOrder(order, i + 1, onComplete);
                                  }
                                }}});
}

namespace CarCustomizationLoader {

const CarCustomizationVariants* GetCustomizationVariantsForCar(const std::string&) {
  return nullptr;
}

std::vector<CarCustomizationVariants> LoadCustomizations() {
  // The development project's spreadsheet is never part of the game.
  return {};
}

}  // namespace CarCustomizationLoader
