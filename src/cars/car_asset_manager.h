#pragma once

// Car assets by their naming rules: car models and physics, logos, car thumbnails (built-in
// pictures or pictures rendered on the device and kept in the cache folder), shader and paint
// materials, and rim models. A missing asset gives null, or for a car the default car and for
// a thumbnail the unknown-car picture, so that a missing asset never stops a screen.
//
//   Inject<CarAssetManager> carAssets{this};
//   Ptr<Texture2D> picture = carAssets->GetCarThumbnail(playerCar);
//   Ptr<Material> paint = carAssets->CreateMaterial(wire::PaintFinishType::MATTE, red);
//   Ptr<Template> rims = carAssets->LoadRimPrefab("alurad4");
//
// Cached pictures are raw RGBA bytes, width x height x 4 with no header; a file of another size
// is read as missing. Main thread only.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "core/injector.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/template.h"
#include "player/catalogue/cars.h"
#include "wire/CustomizationVariant.h"
#include "wire/PaintFinishType.h"
#include "wire/SpecialAppearance.h"
#include "wire/TuningAtelier.h"
#include "wire/wire_fwd.h"

class CarCustomizationData;
class CarModel;
class CarPaintMaterialLibrary;
class CarPhysicsTemplate;
class OpponentGameWrapper;
class PlayerCar;
class Settings;
class UiPicture;
class UiSprite;

class CarAssetManager : public Object {
  REFLECTED;

 public:
  static constexpr int WIDTH = 1024;
  static constexpr int HEIGHT = 512;
  static constexpr int GARAGE_BUTTON_SIZE = 512;
  // A picture drawn from a car's model: the size of a dealer tile's picture on a large screen.
  static constexpr int MODEL_WIDTH = 480;
  static constexpr int MODEL_HEIGHT = 240;
  static constexpr const char* kDefaultCar = "alfa_gt_v6";

  CarAssetManager();
  ~CarAssetManager() override;

  // The cache folders of rendered thumbnails and garage button backgrounds.
  static std::string AppThumbhailsPath();
  static std::string AppPortretsPath();
  // folder + "/" + the name without any "/" + ".png" or ".bytes", with every "//" made "/".
  static std::string ThumbnailFilePath(const std::string& folder, const std::string& fileName,
                                       bool png);
  // The file name of a garage button background: "garageButton" + profile id + car id.
  static std::string GarageButtonFileName(int64_t profileId, int64_t playerCarId);
  // A raw cache file as a texture of that size; null when missing, empty or of another size.
  static Ptr<Texture2D> ReadRawTexture(const std::string& path, int width, int height);
  // The asset name of the car's default paint variant: the bare name for S, else name + "_" +
  // the variant letter in lower case.
  static std::string AdditionalAssetName(const Cars::Car& car);
  static std::string VariantAssetName(const std::string& assetName,
                                      wire::CustomizationVariant variant);

  // The model "Cars/NAME/NAME" (or its cheaper "Cars/NAME/NAME_lod"); a name this client does
  // not carry logs a warning and loads the default car instead. Null when the model is missing.
  Ptr<CarModel> LoadCarPrefab(const std::string& name, bool lowDetail = false);
  // The same, handed to `onLoaded`; the scene builds the car once it is there. Models are made
  // on the main thread, so it is there before this returns.
  void LoadCarPrefabAsync(const std::string& name, Callback<Ptr<CarModel>> onLoaded,
                          bool lowDetail = false);
  // "Physics/" + the additional asset name, else + the asset name, else the default car's.
  Ptr<CarPhysicsTemplate> LoadPhysicsPrefab(const Cars::Car& car);
  // The variants A to Y (never Z) whose physics asset exists, in that order.
  std::vector<wire::CustomizationVariant> GetPhysicsVariants(const std::string& carAssetName);

  // Sprites of the atlases: the class-and-tier icon in "Main", the brand (its name without
  // blanks) and the tuning atelier (its enumeration name) in "Brands". Null when missing.
  Ptr<UiSprite> GetClassTierLogo(const wire::CarClassTier& carClassTier);
  Ptr<UiSprite> GetBrandLogoFromAtlas(const std::string& brandName);
  Ptr<UiSprite> GetTuningAtelierLogoFromAtlas(wire::TuningAtelier tuningAtelier);
  // The logo of the brand named by the localized "brand_" + the atelier's number.
  std::string GetTuningAtelierLogo(int32_t tuningAtelier);

  // Car thumbnails; never null (the unknown-car picture when nothing else exists).
  // A player car: its rendered picture, else its catalogue car's.
  Ptr<Texture2D> GetCarThumbnail(const Ptr<PlayerCar>& playerCar);
  // A styled player car drawn from its model in its own looks: from the thumbnail cache
  // (`StyledThumbnailName`), or where a window shows the game a picture drawn in a later frame,
  // as GetModelThumbnail's. Null for a car without a customization, or when it cannot be drawn.
  Ptr<Texture2D> GetStyledThumbnail(const Ptr<PlayerCar>& playerCar);
  static std::string StyledThumbnailName(int64_t playerCarId);
  // The same picture without the placeholder: null when neither the car nor its catalogue car
  // has a picture of its own (a headless run that has drawn nothing).
  Ptr<Texture2D> FindCarThumbnail(const Ptr<PlayerCar>& playerCar);
  // The picture of the active profile's current car that the lobby's garage and career tiles
  // show: the garage button picture once the garage has drawn it, else the car's thumbnail;
  // null without a current car or a picture of it. A garage picture that cannot be read
  // clears the stale ones, so that the garage draws it again.
  Ptr<Texture2D> GetCurrentCarPicture(bool garageButton);
  // A catalogue car: "CarThumbnails/" + additional asset name, else + asset name, else the
  // picture drawn from its model.
  Ptr<Texture2D> GetCarThumbnail(const Ptr<Cars::Car>& car);
  // The picture of a car this client carries drawn from its model: from the thumbnail cache
  // ("model_" + asset name), or, where a window shows the game, a picture that shows the
  // unknown car until the car is drawn in a later frame (`CarThumbnailQueue`). Null otherwise.
  Ptr<Texture2D> GetModelThumbnail(const Cars::Car& car);
  // The cache name of a car's picture drawn from its model: one per car and default look
  // ("model_" + asset name with variant, and the look's hash when it has one).
  static std::string ModelThumbnailName(const Cars::Car& car);
  // A dealer car: the rendered picture of its custom build when it has one, else the car's.
  Ptr<Texture2D> GetCarThumbnail(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build);
  // An opponent: its special-appearance picture when it has one, else its catalogue car's.
  Ptr<Texture2D> GetCarThumbnail(const OpponentGameWrapper& opponentGame);
  Ptr<Texture2D> GetUnknownThumbnail();
  Ptr<Texture2D> GetSpecialAppearanceThumbnail(wire::SpecialAppearance specialAppearance);
  // A whole rendered picture under that name is cached, or a built-in one exists.
  bool IsCarThumbnailsExists(const std::string& name);
  Ptr<Texture2D> GetRandomCloakedCarThumbnail();
  // Shows a thumbnail (or any picture of this manager) on a canvas picture, under the
  // texture's name, so that a picture rendered again replaces the old one wherever it shows.
  // Null or a null thumbnail does nothing.
  static void ShowThumbnail(UiPicture* picture, const Ptr<Texture2D>& thumbnail);
  // Shows a dealer car's thumbnail (GetCarThumbnail of the car and build) on a canvas picture.
  // A picture handed to the interface once is shown again under its key without reading or
  // drawing it anew, so that a list of many cars costs each car's picture once.
  void ShowCarThumbnail(UiPicture* picture, const Ptr<Cars::Car>& car,
                        const Ptr<wire::CarCustomBuild>& build);
  // The rent-offer picture "CarRentOffer/" + the additional asset name; null without a car.
  Ptr<UiSprite> GetRentCarSprite(const Ptr<Cars::Car>& car);

  // The active profile's current car's garage button picture, or null.
  Ptr<Texture2D> GetGarageButtonBackground();
  // Deletes a player car's rendered thumbnail, then every garage button background.
  void ClearThumbnail(int64_t playerCarId);
  // Deletes the rendered and styled thumbnails of every player car whose id is at most
  // `playerCarId`, then every garage button background.
  void ClearThumbnailsUpTo(int64_t playerCarId);
  void ClearGarageBackground();

  // A material of the shader "ShaderLibrary/" + name, or of the name itself; null when
  // neither exists.
  Ptr<Material> CreateMaterial(std::string_view shaderName);
  // A new paint material; null without a finish.
  Ptr<Material> CreateMaterial(std::optional<wire::PaintFinishType> finish, const glm::vec4& color);

  // Picture names for the toolkit's texture widgets: the brand's logo "Brands/" + the name
  // without blanks, a rim's thumbnail "RimThumbnails/" + its id; empty when there is none.
  virtual std::string GetBrandLogo(const std::string& brandName);
  virtual std::string GetRimThumbnail(const std::string& rimId);

  // The model "Rims/" + name, or null.
  virtual Ptr<Template> LoadRimPrefab(const std::string& name);
  virtual void LoadRimPrefabAsync(const std::string& name, Callback<Ptr<Template>> onLoaded);

  // The customization last edited per catalogue car, kept for the paint screens.
  Ptr<Map<int32_t, Ptr<CarCustomizationData>>> CarToCustomizationData;

 private:
  // The picture cached under `fileName`, drawn in a later frame; the unknown car until then.
  Ptr<Texture2D> DrawLater(const std::string& fileName, const Ptr<Cars::Car>& car,
                           const Ptr<PlayerCar>& playerCar);
  // A built-in picture at a resource path without extension, or null.
  static Ptr<Texture2D> LoadPicture(const std::string& path);

  // The key a thumbnail of the car would be shown under, found without reading it; empty when
  // that takes the picture itself.
  std::string ThumbnailKey(const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& build);

  Ptr<CarPaintMaterialLibrary> carPaintMaterialLibrary_;
  // Keys handed to the interface's pictures, and the picture store they went to.
  std::set<std::string, std::less<>> shownThumbnails_;
  const void* shownIn_ = nullptr;
};
