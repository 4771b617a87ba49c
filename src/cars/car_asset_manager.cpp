#include "cars/car_asset_manager.h"

#include "core/injector.h"
#include "customization/car_customization_data.h"
#include "customization/car_paint_material_library.h"
#include "engine/render/shader.h"
#include "engine/runtime/resources.h"
#include "ui/sprites/ui_asset_manager.h"

REFLECT(CarAssetManager, Object);
SERVICE(CarAssetManager)

CarAssetManager::CarAssetManager() = default;
CarAssetManager::~CarAssetManager() = default;

Ptr<Material> CarAssetManager::CreateMaterial(std::string_view shaderName) {
  std::string library = "ShaderLibrary/" + std::string(shaderName);
  for (const std::string& name : {library, std::string(shaderName)}) {
    if (!Resources::Exists("shaders/" + name + ".shader")) continue;
    if (Ptr<Shader> shader = Shader::Find(name)) return New<Material>(shader);
  }
  return nullptr;
}

Ptr<Material> CarAssetManager::CreateMaterial(std::optional<wire::PaintFinishType> finish,
                                              const glm::vec4& color) {
  if (!carPaintMaterialLibrary_) {
    carPaintMaterialLibrary_ = New<CarPaintMaterialLibrary>("CarMaterials/");
  }
  return carPaintMaterialLibrary_->createMaterial(finish, color);
}

Ptr<Template> CarAssetManager::LoadRimPrefab(const std::string& name) {
  std::string path = "Rims/" + name;
  if (!Resources::Exists(path + ".yaml")) return nullptr;
  return Resources::LoadTemplate(path);
}

void CarAssetManager::LoadRimPrefabAsync(const std::string& name,
                                         Callback<Ptr<Template>> onLoaded) {
  onLoaded.Fire(LoadRimPrefab(name));
}

namespace {
std::string PictureOf(const std::string& path) {
  Ptr<UiSprite> sprite = DependencyInjector::Resolve<UIAssetManager>()->LoadSprite(path, true);
  return sprite ? sprite->PictureName() : std::string();
}
}  // namespace

std::string CarAssetManager::GetBrandLogo(const std::string& brandName) {
  std::string name;
  for (char c : brandName)
    if (c != ' ') name += c;
  return name.empty() ? std::string() : PictureOf("Brands/" + name);
}

std::string CarAssetManager::GetRimThumbnail(const std::string& rimId) {
  return rimId.empty() ? std::string() : PictureOf("RimThumbnails/" + rimId);
}
