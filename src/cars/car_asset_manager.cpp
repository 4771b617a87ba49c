#include "cars/car_asset_manager.h"

#include "customization/car_customization_data.h"
#include "customization/car_paint_material_library.h"
#include "engine/render/shader.h"
#include "engine/runtime/resources.h"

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
