/*
 * Dresses a car model to match its customization data: part variants first, then paint and decals,
 * window tint, rims and underglow. The steps share `copies_`, pairs of a model's original material
 * and the private copy its renderers wear, so that no original is ever painted. The parts step
 * rebuilds those pairs, and paint and tint find their copy by the original, so neither may run
 * before it. The asynchronous path keeps the same order by starting each stage from the callback
 * of the one before. The concrete applier at the end adds the paint map texture, drawn on the GPU
 * and read back, and its release on destruction.
 */
#include "customization/car_customization_applier.h"

#include <memory>

#include <algorithm>
#include <cctype>

#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/wheel.h"
#include "core/extensions/base_types_extensions.h"
#include "customization/car_paint_material_library.h"
#include "customization/car_underglow.h"
#include "customization/customizable_part.h"
#include "customization/decal_map_builder.h"
#include "customization/paint_map_builder.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "render/quality_settings.h"
#include "wire/CustomizationAsset.h"

REFLECT(AbstractCarCustomizationApplier, Component);
REFLECT(CarCustomizationApplier, AbstractCarCustomizationApplier);

using wire::CarPart;
using wire::CustomizationVariant;

namespace {
constexpr const char* kPaintMap = "_PaintMap";
// A float switch written together with the map: 1 while a texture is set, 0 when it is taken off.
constexpr const char* kPaintMapOn = "_PaintMapOn";
constexpr const char* kColor = "_Color";

// Stock paint materials are found by this lower-case name, so S becomes "s". The cast to unsigned
// char is needed because tolower is undefined for negative char values.
std::string VariantLetter(CustomizationVariant variant) {
  std::string name(wire::EnumName(variant));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// A missing list lists nothing, which sends the part to the whole-car variant in `PartsToChange`.
bool Listed(const Ptr<List<CustomizationVariant>>& list, CustomizationVariant v) {
  return list && list->Contains(v);
}

// Appends depth first, a parent's renderers before its children's, and does not clear `out`. A
// null root adds nothing, so callers may pass a rim parent that a wheel lacks.
void CollectRenderers(SceneObject* root, std::vector<MeshRenderer*>& out) {
  if (!root) return;
  for (MeshRenderer* r : root->GetComponents<MeshRenderer>()) out.push_back(r);
  for (const Ptr<SceneObject>& child : root->Children()) {
    if (child.get()) CollectRenderers(child.get(), out);
  }
}
}  // namespace

// The geometry must sit on the same object, since the other methods use it without a null check.
// The garage environment may be absent; `ApplyUnderglow` tests for it.
void AbstractCarCustomizationApplier::Awake() {
  Geometry = GameObject()->GetComponent<CarGeometry>();
  GarageEnvironment = environmentManager->GetAbstractGarageEnvironment();
}

// The parts come first because they rebuild the copies that paint and tint look up. Tint follows
// paint because painting hands the paint map to the copies, the window's among them, and
// `ApplyTint` takes it off the glass again.
void AbstractCarCustomizationApplier::ApplyAll(const CarCustomizationData& data) {
  ApplyCustomParts(data);
  Geometry->InitWheelCurrentVariants();
  ApplyPaintWithDecals(data);
  ApplyTint(data);
  ApplyRims(data);
  ApplyUnderglow(data);
}

// Paint and tint run in one go between the two loads. The callbacks hold `data` by pointer, so it
// lives until the last stage has used it. `onComplete` fires before this returns when neither
// parts nor rims have anything to load.
void AbstractCarCustomizationApplier::ApplyAllAsync(Ptr<CarCustomizationData> data,
                                                    Callback<> onComplete) {
  ApplyCustomPartsAsync(data, {{this, [this, data, onComplete] {
                                  Geometry->InitWheelCurrentVariants();
                                  ApplyPaintWithDecals(*data);
                                  ApplyTint(*data);
                                  ApplyRimsAsync(data, {{this, [this, data, onComplete] {
                                                           ApplyUnderglow(*data);
                                                           onComplete.Fire();
                                                         }}});
                                }}});
}

// Pairs each part with the variant it should show and returns only those that show another. An
// installed variant counts only if the catalogue lists it for that part: if TRUNK lists just S and
// the data asks for something else, TRUNK takes the whole-car variant instead. Without a catalogue
// every part takes that one.
std::vector<std::pair<CustomizablePart*, CustomizationVariant>>
AbstractCarCustomizationApplier::PartsToChange(const CarCustomizationData& data) const {
  std::vector<std::pair<CustomizablePart*, CustomizationVariant>> out;
  const auto& catalogue = data.CarCustomizations();
  Ptr<Map<CarPart, Ptr<List<CustomizationVariant>>>> parts =
      catalogue ? catalogue->CustomParts() : nullptr;
  std::optional<CustomizationVariant> whole = data.GetInstalledCarPartVariant(CarPart::ALL);
  // Falls back to the first variant listed for ALL, then to S, so `whole` holds a value from here
  // on and can stand in for any part below.
  if (!whole) {
    Ptr<List<CustomizationVariant>> all = parts ? parts->Get(CarPart::ALL) : nullptr;
    whole = all && all->Count() > 0 ? (*all)[0] : CustomizationVariant::S;
  }
  for (int i = 0; i < CarCustomizationData::CarPartCount; ++i) {
    auto part = static_cast<CarPart>(i);
    std::optional<CustomizationVariant> wanted = data.GetInstalledCarPartVariant(part);
    if (!wanted || !Listed(parts ? parts->Get(part) : nullptr, *wanted)) wanted = whole;
    // The model may lack this part. One that already shows the wanted variant is skipped, so
    // applying the same data twice changes no part.
    if (CustomizablePart* customizable = Geometry->GetPart(part);
        customizable && customizable->CurrentVariant() != *wanted) {
      out.emplace_back(customizable, *wanted);
    }
  }
  return out;
}

// Runs even when no part changed, so each application starts again from fresh copies of the
// original materials and nothing is left of the previous paint.
void AbstractCarCustomizationApplier::FinishApplyCustomParts() {
  decalMapBuilder->InitDecalDisplayEntries(Geometry->MeshRenderers());
  CreateMaterialCopies();
}

void AbstractCarCustomizationApplier::ApplyCustomParts(const CarCustomizationData& data) {
  for (const auto& [part, variant] : PartsToChange(data)) part->SetVariant(variant);
  FinishApplyCustomParts();
}

void AbstractCarCustomizationApplier::ApplyCustomPartsAsync(Ptr<CarCustomizationData> data,
                                                            Callback<> onComplete) {
  auto changes = PartsToChange(*data);
  // With no change there is no answer to count down, so `onComplete` would never fire without this
  // branch.
  if (changes.empty()) {
    FinishApplyCustomParts();
    onComplete.Fire();
    return;
  }
  // Each part answers once, loaded or not; the last answer finishes.
  auto pending = std::make_shared<size_t>(changes.size());
  for (const auto& [part, variant] : changes) {
    // The count holds the full number before the first request, so a part that answers at once
    // cannot end the wait early. With three changes it goes 3, 2, 1, 0 and only the third answer
    // continues. The flag passed in is ignored: a failed load counts as an answer too.
    part->SetVariantAsync(variant, {{this, [this, pending, onComplete](bool) {
                                       if (--*pending != 0) return;
                                       FinishApplyCustomParts();
                                       onComplete.Fire();
                                     }}});
  }
}

// Makes one copy for each distinct original, however many renderers wear it, so a change to that
// copy shows on all of them.
void AbstractCarCustomizationApplier::CreateMaterialCopies() {
  // Renderers dressed before draw with the last copies: those stand for their originals.
  MaterialPairs previous = std::move(copies_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  copies_.clear();
  // Leads a copy from the last round back to its original and returns other materials as they are.
  // Without this a copy would be copied in turn and filed under itself, and lookups by the part's
  // or window's original would miss it.
  auto original = [&previous](Ptr<Material> m) {
    for (const auto& [model, copy] : previous) {
      if (copy.get() == m.get()) return model;
    }
    return m;
  };
  for (const auto& cache : Geometry->MeshRenderers()) {
    MeshRenderer* renderer = cache.meshRenderer.get();
    if (!renderer) continue;
    std::vector<Ptr<Material>> materials = renderer->Materials();
    // The first slot keeps the material the renderer had when it was registered.
    if (!materials.empty() && cache.sharedMaterial) materials[0] = cache.sharedMaterial;
    for (Ptr<Material>& m : materials) {
      if (!m) continue;
      m = original(m);
      Material* copy = CopyOf(m.get());
      if (!copy) {
        copies_.emplace_back(m, Material::CopyOf(*m));
        copy = copies_.back().second.get();
      }
      m = Ptr<Material>(copy);
    }
    renderer->SetMaterials(materials);
  }
}

// Matches by identity, not by name. Null means that no renderer wore this material when the copies
// were made. `TakeProperties` replaces the copy, so a pointer obtained before that call must be
// fetched again.
Material* AbstractCarCustomizationApplier::CopyOf(const Material* original) const {
  for (const auto& [model, copy] : copies_) {
    if (model.get() == original) return copy.get();
  }
  return nullptr;
}

// A snapshot of raw pointers owned by `copies_`. Take it after painting, since painting swaps
// copies for new ones.
std::vector<Material*> AbstractCarCustomizationApplier::Copies() const {
  std::vector<Material*> out;
  for (const auto& pair : copies_) out.push_back(pair.second.get());
  return out;
}

// Does not write into the present copy but puts a new copy of `source` in its place, under the old
// copy's name, in each renderer slot that wore it. Passing the original as its own source restores
// the model's look. Everything set on the old copy, such as its paint map, is lost.
void AbstractCarCustomizationApplier::TakeProperties(const Material* original,
                                                     const Material& source) {
  for (auto& [model, copy] : copies_) {
    if (model.get() != original) continue;
    Ptr<Material> replaced = Material::CopyOf(source);
    replaced->name = copy->name;
    for (const auto& cache : Geometry->MeshRenderers()) {
      MeshRenderer* renderer = cache.meshRenderer.get();
      if (!renderer) continue;
      std::vector<Ptr<Material>> materials = renderer->Materials();
      bool changed = false;
      for (Ptr<Material>& m : materials) {
        if (m.get() == copy.get()) m = replaced, changed = true;
      }
      if (changed) renderer->SetMaterials(materials);
    }
    // Only now may the pair change: the loop above recognises the slots to replace by the old
    // copy.
    copy = replaced;
    return;
  }
}

// Materials go first for two reasons: the drawing step looks at their shaders and stock liveries
// to decide whether a map is needed, and the swap of copies would drop a map set earlier.
void AbstractCarCustomizationApplier::ApplyPaintWithDecals(const CarCustomizationData& data) {
  ApplyAllPaintMaterials(data);
  Ptr<Texture> paintMap = DrawPaintMapTexture(data);
  UpdateMaterialParameters(Copies(), paintMap, std::nullopt);
}

// Builds the paint in layers where the later one wins: stock look, then the colour for ALL, then
// the single parts. With ALL red and TRUNK blue, the trunk passes from stock through red to blue
// and the other parts stay red.
void AbstractCarCustomizationApplier::ApplyAllPaintMaterials(const CarCustomizationData& data) {
  if (!Geometry->stockPaintMaterials.empty()) {
    ApplyStockMaterials(data.ShownStockPaintVariant());
  } else {
    // A model without factory paints wears its own materials as its stock look: a part whose
    // custom paint was cleared shows them again instead of the colour it wore last.
    MaterialPairs pairs = copies_;
    for (const auto& [model, copy] : pairs)
      if (Geometry->ContainsPartMaterial(model.get())) TakeProperties(model.get(), *model);
  }
  if (Ptr<CarCustomizationData::CarPartInfo> all = data.Parts->Get(CarPart::ALL);
      all && all->Color()) {
    // Relies on the enum order: a part numbered after TRUNK is not reached by the ALL colour.
    for (int i = 0; i <= static_cast<int>(CarPart::TRUNK); ++i) {
      ApplyPaintMaterial(static_cast<CarPart>(i), *all);
    }
  }
  for (const auto& [part, info] : *data.Parts) {
    if (part != CarPart::ALL && info) ApplyPaintMaterial(part, *info);
  }
}

// Looks for the general paint of a variant, named by the bare letter, such as "s". Null when the
// model has none.
Material* AbstractCarCustomizationApplier::FindPaintStockMaterial(
    CustomizationVariant variant) const {
  std::string letter = VariantLetter(variant);
  for (const Ptr<Material>& m : Geometry->stockPaintMaterials) {
    if (m && m->name == letter) return m.get();
  }
  return nullptr;
}

// Looks for a paint made for one particular material: variant S and an original named "door" give
// "s_door". If there is none, `replacement` comes back as it was passed, null included.
Material* AbstractCarCustomizationApplier::FindStockMaterial(CustomizationVariant variant,
                                                             const std::string& originalName,
                                                             Material* replacement) const {
  std::string name = VariantLetter(variant) + "_" + originalName;
  for (const Ptr<Material>& m : Geometry->stockPaintMaterials) {
    if (m && m->name == name) return m.get();
  }
  return replacement;
}

void AbstractCarCustomizationApplier::ApplyStockMaterials(CustomizationVariant variant) {
  Material* replacement = FindPaintStockMaterial(variant);
  // The variant itself changes along with the paint, so the per-material names below are searched
  // with "s_" too. If S has no general paint either, `replacement` stays null and part materials
  // without a paint of their own keep their present copy.
  if (!replacement) {
    variant = CustomizationVariant::S;
    replacement = FindPaintStockMaterial(variant);
  }
  MaterialPairs pairs = copies_;
  for (const auto& [model, copy] : pairs) {
    Material* source = nullptr;
    // A part material without its own stock paint takes the general one, while any other material
    // falls back to its original look. The window is left out here, as its colour belongs to
    // `ApplyTint`.
    if (Geometry->ContainsPartMaterial(model.get())) {
      source = FindStockMaterial(variant, model->name, replacement);
    } else if (model.get() != Geometry->WindowMaterial()) {
      source = FindStockMaterial(variant, model->name, model.get());
    }
    if (source) TakeProperties(model.get(), *source);
  }
}

// Does nothing for a part whose material is missing from the model or worn by no renderer.
void AbstractCarCustomizationApplier::ApplyPaintMaterial(
    CarPart part, CarCustomizationData::CarPartInfo& paintInfo) {
  Material* partMaterial = Geometry->GetPartMaterial(part);
  if (!partMaterial || !CopyOf(partMaterial)) return;
  if (std::optional<glm::vec4> color = paintInfo.Color()) {
    // A colour without a finish has no paint material: the part keeps what it shows.
    if (Ptr<Material> paint = CarAssets->CreateMaterial(paintInfo.FinishType(), *color)) {
      TakeProperties(partMaterial, *paint);
    }
  }
  // Outside MAIN the stock livery stays only with variant S; an unset variant counts as another
  // one. During the ALL pass `paintInfo` is the ALL entry, so its variant decides for each part in
  // turn.
  if (part != CarPart::MAIN) {
    std::optional<CustomizationVariant> variant = paintInfo.CarPartVariant();
    if (!variant || *variant != CustomizationVariant::S) {
      // Looked up again because `TakeProperties` above may have replaced the copy.
      Material* copy = CopyOf(partMaterial);
      copy->SetTexture("_StaticDecalMap", nullptr);
      copy->SetColor("_StaticDecalColor", glm::vec4(0));
    }
  }
}

// A null `paintMap` removes the map and turns its switch off; an empty `color` leaves the colours
// alone. Car paint shaders get the map even when the material does not report the property.
void AbstractCarCustomizationApplier::UpdateMaterialParameters(
    const std::vector<Material*>& materials, const Ptr<Texture>& paintMap,
    std::optional<glm::vec4> color) {
  for (Material* m : materials) {
    if (!m) continue;
    if (m->HasProperty(kPaintMap) || CarGeometry::IsCarPaint(m->GetShader().get())) {
      m->SetTexture(kPaintMap, paintMap);
      m->SetFloat(kPaintMapOn, paintMap ? 1.f : 0.f);
    }
    if (color && m->HasProperty(kColor)) m->SetColor(kColor, *color);
  }
}

void AbstractCarCustomizationApplier::ClearMaterialParameters() {
  for (Material* m : Copies()) {
    if (m && (m->HasProperty(kPaintMap) || CarGeometry::IsCarPaint(m->GetShader().get()))) {
      m->SetTexture(kPaintMap, nullptr);
      m->SetFloat(kPaintMapOn, 0.f);
    }
  }
}

// Starts from the original window material, not from its copy, so repeated tints do not add up and
// clearing the tint brings the model's colour back.
void AbstractCarCustomizationApplier::ApplyTint(const CarCustomizationData& data) {
  Material* window = Geometry->WindowMaterial();
  if (!window) return;
  Material* copy = CopyOf(window);
  if (!copy) return;
  glm::vec4 modelColor = window->GetColor(kColor);
  glm::vec4 color = modelColor;
  if (data.Tint) {
    color = BaseTypesExtensions::IntToColor(data.Tint->Color());
    // The tint sets only the hue and the glass keeps its own transparency: a model alpha of 0.4
    // stays 0.4 under any tint.
    color.a = modelColor.a;
  }
  copy->SetColor(kColor, color);
  UpdateMaterialParameters({copy}, nullptr, std::nullopt);
}

// Reads the colour now worn, from the copy. All zeros means there is no window material or no copy
// of it.
glm::vec4 AbstractCarCustomizationApplier::GetTintColor() const {
  Material* window = Geometry->WindowMaterial();
  Material* copy = window ? CopyOf(window) : nullptr;
  return copy ? copy->GetColor(kColor) : glm::vec4(0);
}

glm::vec4 AbstractCarCustomizationApplier::GetMainPaintColor() const {
  Material* main = Geometry->GetPartMaterial(CarPart::MAIN);
  Material* copy = main ? CopyOf(main) : nullptr;
  return copy ? CarPaintMaterialLibrary::GetOriginalColor(*copy) : glm::vec4(0);
}

// Returns the asset name of the custom rims, empty when the car keeps its own, and whether at
// least one wheel is a race wheel, which needs the "race" model as well. An asset with an id of 0
// or less counts as no custom rims.
std::pair<std::optional<std::string>, bool> AbstractCarCustomizationApplier::RimsToLoad(
    const CarCustomizationData& data) {
  std::optional<std::string> custom;
  // The configuration is only asked when the car has custom rims.
  Ptr<wire::CustomizationAsset> asset =
      data.Rims ? data.GetRimsAsset(*DependencyInjector::Resolve<Settings>()) : nullptr;
  if (asset && asset->Id() > 0) custom = customizationManager->GetRimsAssetName(asset.get());
  bool race = false;
  for (Wheel* wheel : Geometry->Wheels()) race = race || (wheel && wheel->IsRaceWheel());
  return {custom, race};
}

void AbstractCarCustomizationApplier::ApplyRims(const CarCustomizationData& data) {
  auto [custom, race] = RimsToLoad(data);
  Ptr<Template> rims = custom ? CarAssets->LoadRimPrefab(*custom) : nullptr;
  Ptr<Template> raceRims = race ? CarAssets->LoadRimPrefab("race") : nullptr;
  FinishApplyRims(rims, raceRims, data);
}

void AbstractCarCustomizationApplier::ApplyRimsAsync(Ptr<CarCustomizationData> data,
                                                     Callback<> onComplete) {
  auto [custom, race] = RimsToLoad(*data);
  struct Loading {
    int pending = 0;
    Ptr<Template> rims, raceRims;
  };
  auto loading = std::make_shared<Loading>();
  // Set before either request, so a load that answers at once cannot finish alone. With custom
  // rims on a car with race wheels it is 2, and the rims are fitted on the second answer,
  // whichever load that is.
  loading->pending = (custom ? 1 : 0) + (race ? 1 : 0);
  if (loading->pending == 0) {
    FinishApplyRims(nullptr, nullptr, *data);
    onComplete.Fire();
    return;
  }
  auto arrived = [this, loading, data, onComplete] {
    if (--loading->pending != 0) return;
    FinishApplyRims(loading->rims, loading->raceRims, *data);
    onComplete.Fire();
  };
  if (custom) {
    CarAssets->LoadRimPrefabAsync(*custom, {{this, [loading, arrived](Ptr<Template> t) {
                                               loading->rims = t;
                                               arrived();
                                             }}});
  }
  if (race) {
    CarAssets->LoadRimPrefabAsync("race", {{this, [loading, arrived](Ptr<Template> t) {
                                              loading->raceRims = t;
                                              arrived();
                                            }}});
  }
}

// Collects one pair per distinct material under `root`. Materials with "_Lab" or "aniso" in their
// name get no pair, so they stay shared and never take the rim colour. These pairs go to the
// caller and are not part of `copies_`.
AbstractCarCustomizationApplier::MaterialPairs AbstractCarCustomizationApplier::CopyMaterials(
    SceneObject* root) {
  MaterialPairs out;
  std::vector<MeshRenderer*> renderers;
  CollectRenderers(root, renderers);
  for (MeshRenderer* r : renderers) {
    for (const Ptr<Material>& m : r->Materials()) {
      if (!m || m->name.find("_Lab") != std::string::npos ||
          m->name.find("aniso") != std::string::npos)
        continue;
      bool known = std::any_of(out.begin(), out.end(),
                               [&](const auto& pair) { return pair.first.get() == m.get(); });
      if (!known) out.emplace_back(m, Material::CopyOf(*m));
    }
  }
  return out;
}

// Puts the copies in the slots that wear their originals. Slots without a pair keep their
// material, and an untouched renderer is not written to.
void AbstractCarCustomizationApplier::ApplyMaterials(const MaterialPairs& copies,
                                                     SceneObject* rim) {
  std::vector<MeshRenderer*> renderers;
  CollectRenderers(rim, renderers);
  for (MeshRenderer* r : renderers) {
    std::vector<Ptr<Material>> materials = r->Materials();
    bool changed = false;
    for (Ptr<Material>& m : materials) {
      for (const auto& [original, copy] : copies) {
        if (m.get() == original.get()) m = copy, changed = true;
      }
    }
    if (changed) r->SetMaterials(materials);
  }
}

// Fits the loaded models to the wheels; a null template means there is none of that kind to fit.
// All wheels share one set of material copies, so one colour change reaches every rim.
void AbstractCarCustomizationApplier::FinishApplyRims(const Ptr<Template>& rims,
                                                      const Ptr<Template>& raceRims,
                                                      const CarCustomizationData& data) {
  MaterialPairs copies;
  // Rim models are instantiated once to read their materials, then kept under no parent.
  Ptr<SceneObject> rimsSample = rims ? rims->Instantiate() : nullptr;
  Ptr<SceneObject> raceSample = raceRims ? raceRims->Instantiate() : nullptr;
  if (rimsSample) copies = CopyMaterials(rimsSample.get());
  if (raceSample) {
    // The race model supplies the materials only when the custom rims gave none. The stock rim of
    // the first race wheel then adds those not yet known, because race wheels keep that rim
    // visible and it must take the colour too.
    if (copies.empty()) copies = CopyMaterials(raceSample.get());
    for (Wheel* wheel : Geometry->Wheels()) {
      if (!wheel || !wheel->IsRaceWheel()) continue;
      for (auto& pair : CopyMaterials(wheel->StockRimParent())) {
        bool known = std::any_of(copies.begin(), copies.end(),
                                 [&](const auto& p) { return p.first.get() == pair.first.get(); });
        if (!known) copies.push_back(pair);
      }
      break;
    }
  }
  // Without a chosen colour, race wheels get their stock rim material back instead of a coloured
  // copy.
  bool remove = !data.Rims || !data.Rims->HasColor();
  for (Wheel* wheel : Geometry->Wheels()) {
    if (!wheel) continue;
    if (wheel->HasCustomizableRim()) {
      // A destroyed child leaves the list at once: walk a copy.
      const std::vector<Ptr<SceneObject>> fitted = wheel->RimParent()->Children();
      for (const Ptr<SceneObject>& child : fitted) {
        if (child.get()) Destroy(child.get());
      }
      // Shows the stock rim first. `InstantiateRim` hides it again on ordinary wheels, so a wheel
      // that gets no new model ends up with its stock rim.
      wheel->StockRimParent()->SetActive(true);
    }
    // Custom rims win on a wheel that accepts them. The race model goes to race wheels that did
    // not get custom rims.
    if (rims && wheel->HasCustomizableRim()) {
      InstantiateRim(*rims, *wheel, copies, false, remove);
    } else if (raceRims && wheel->IsRaceWheel()) {
      InstantiateRim(*raceRims, *wheel, copies, !data.Rims, remove);
    }
  }
  if (rimsSample) Destroy(rimsSample.get());
  if (raceSample) Destroy(raceSample.get());
  if (!copies.empty()) {
    std::vector<Material*> materials;
    for (const auto& pair : copies) materials.push_back(pair.second.get());
    std::optional<glm::vec4> color;
    if (data.Rims && data.Rims->HasColor()) {
      color = BaseTypesExtensions::IntToColor(data.Rims->Color());
    }
    // Colouring after the fitting works because the wheels wear these very copies. With no colour
    // chosen they keep the one from the model.
    UpdateMaterialParameters(materials, nullptr, color);
    // The first copy speaks for the whole set; with no copies the remembered colour stays as it
    // was.
    rimsColor_ = copies.front().second->GetColor(kColor);
  }
  ApplyTyreProfile(data);
}

// The stock rim stays visible beside the new model on race wheels and is hidden on the others.
// `defaultRims` is true when the data has no rims, and the wheel's support is then left as it is.
void AbstractCarCustomizationApplier::InstantiateRim(const Template& rims, Wheel& wheel,
                                                     const MaterialPairs& copies, bool defaultRims,
                                                     bool remove) {
  if (SceneObject* support = wheel.Support(); support && !defaultRims) support->SetActive(true);
  SceneObject* stock = wheel.StockRimParent();
  if (stock) stock->SetActive(wheel.IsRaceWheel());
  if (wheel.IsRaceWheel() && stock) {
    if (remove) {
      if (auto* r = stock->GetComponentInChildren<MeshRenderer>(true); r && wheel.StockMaterial()) {
        r->material = Ptr<Material>(wheel.StockMaterial());
      }
    } else {
      ApplyMaterials(copies, stock);
    }
  }
  if (SceneObject* parent = wheel.RimParent()) {
    Ptr<SceneObject> instance = rims.Instantiate(parent);
    ApplyMaterials(copies, instance.get());
  }
}

// The front left wheel answers for the whole car, so all wheels must be switched together, as both
// loops do. Data without rims asks for the default profile, and nothing happens when the profile
// already fits.
void AbstractCarCustomizationApplier::ApplyTyreProfile(const CarCustomizationData& data) {
  Wheel* frontLeft = Geometry->WheelFrontLeft();
  if (!frontLeft || !frontLeft->LowProfileLocator()) return;
  bool installed = frontLeft->IsLowProfileInstalled();
  bool wanted = data.Rims && data.Rims->LowProfile();
  if (wanted && !installed) {
    for (Wheel* w : Geometry->Wheels())
      if (w) w->InstallLowProfile();
  } else if (installed && !wanted) {
    for (Wheel* w : Geometry->Wheels())
      if (w) w->InstallDefaultProfile();
  }
}

void AbstractCarCustomizationApplier::ApplyUnderglow(const CarCustomizationData& data) {
  if (data.Underglow) {
    glm::vec4 color = BaseTypesExtensions::IntToColor(data.Underglow->Color());
    // The glow is always opaque, whatever alpha the stored colour carries.
    color.a = 1;
    if (AbstractGarageEnvironment* garage = GarageEnvironment.get())
      garage->ApplyUnderglowLightprobes(color);
    CarUnderglow* underglow = Geometry->Underglow();
    if (!underglow) underglow = Geometry->AddUnderglow();
    if (underglow) underglow->SetColor(color);
  } else {
    if (AbstractGarageEnvironment* garage = GarageEnvironment.get())
      garage->RestoreOriginalLightprobes();
    Geometry->RemoveUnderglow();
  }
}

// Leaves no render target active afterwards, rather than the one that was active before.
void AbstractCarCustomizationApplier::Clear(RenderTexture* renderTexture) {
  RenderTexture::SetActive(renderTexture);
  Graphics::Clear(true, false, glm::vec4(0));
  RenderTexture::SetActive(nullptr);
}

// The outline material is created at the first use and kept for later drawings. The old contents
// of `paintMap` can be discarded because the blit writes over them.
void AbstractCarCustomizationApplier::OutlineInto(RenderTexture* drawn, RenderTexture* paintMap) {
  if (!drawn || !paintMap) return;
  if (!outlineMaterial) outlineMaterial = CarAssets->CreateMaterial("PaintMap/OutlinePaintMap");
  paintMap->DiscardContents();
  Graphics::Blit(drawn, paintMap, outlineMaterial.get());
}

Ptr<Texture2D> AbstractCarCustomizationApplier::CreateTexture2D() {
  int size = gpuQualitySettings->PaintMapSize;
  auto texture = New<Texture2D>(size, size, TextureFormat::RGBA8, false);
  texture->name = "PaintMap_" + GameObject()->Name();
  return texture;
}

// Lets go of this one reference only; a material that still holds the texture keeps it alive.
void AbstractCarCustomizationApplier::DestroyTexture2D(Ptr<Texture2D>& texture) {
  texture = nullptr;
}

// Each texture taken here must go back through `ReleaseTemporary`, as `DrawPaintMapTexture` does.
Ptr<RenderTexture> AbstractCarCustomizationApplier::GetTemporaryRenderTexture() {
  int size = gpuQualitySettings->PaintMapSize;
  return RenderTexture::GetTemporary({.width = size, .height = size});
}

// A temporary texture may still hold an earlier drawing, hence the clear. Decals come last so that
// they lie over the paint.
void AbstractCarCustomizationApplier::DrawPaintAndDecals(RenderTexture* target,
                                                         const CarCustomizationData& data) {
  Clear(target);
  paintMapBuilder->DrawPaintMap(target, Geometry->MeshRenderers());
  decalMapBuilder->DrawDecals(target, data);
}

// ---- CarCustomizationApplier

namespace {
// Whether anything would be drawn into the paint map: a decal layer, or a stock livery on one
// of the car-paint materials. An empty map shows the same as none.
bool HasPaintMapContent(const CarCustomizationData& data, const std::vector<Material*>& copies) {
  for (const auto& view : data.Decals) {
    if (view && view->Layers->Count() > 0) return true;
  }
  // A livery with zero alpha does not count, which is the state `ApplyPaintMaterial` leaves on a
  // part whose livery it removes.
  return std::ranges::any_of(copies, [](Material* m) {
    return m && CarGeometry::IsCarPaint(m->GetShader().get()) &&
           m->HasProperty("_StaticDecalMap") && m->GetTexture("_StaticDecalMap") &&
           m->GetColor("_StaticDecalColor").a > 0;
  });
}
}  // namespace

// Returns null when there is nothing to draw, and the caller then turns the map off in the
// materials. Otherwise two temporary textures are used: the second is taken while the first is
// still held, so the outline pass never reads and writes the same one.
Ptr<Texture> CarCustomizationApplier::DrawPaintMapTexture(const CarCustomizationData& data) {
  if (!HasPaintMapContent(data, Copies())) {
    DestroyTexture2D(paintMap_);
    return nullptr;
  }
  Ptr<RenderTexture> drawn = GetTemporaryRenderTexture();
  DrawPaintAndDecals(drawn.get(), data);
  // Outlined into a second texture, which is read back.
  Ptr<RenderTexture> target = GetTemporaryRenderTexture();
  OutlineInto(drawn.get(), target.get());
  RenderTexture::ReleaseTemporary(drawn);
  // The texture drops its CPU copy once uploaded, so each drawing reads into a new one.
  paintMap_ = CreateTexture2D();
  // The size is taken from the target itself, so the area read below matches the texture it is
  // copied into.
  if (paintMap_->Width() != target->Width() || paintMap_->Height() != target->Height()) {
    paintMap_->Reinitialize(target->Width(), target->Height(), TextureFormat::RGBA8);
  }
  // `ReadPixels` copies from the active render target, so the target must be active during the
  // read and may be released only afterwards.
  RenderTexture::SetActive(target.get());
  paintMap_->ReadPixels({0, 0, target->Width(), target->Height()}, 0, 0);
  RenderTexture::SetActive(nullptr);
  paintMap_->Apply(false, true);
  RenderTexture::ReleaseTemporary(target);
  return paintMap_;
}

// The order matters: the materials let go of the map first, then the applier does, and only then
// can the memory cleaning find the texture unused.
void CarCustomizationApplier::OnDestroy() {
  ClearMaterialParameters();
  DestroyTexture2D(paintMap_);
  MemoryCleanerService->CleanMemory();
}
