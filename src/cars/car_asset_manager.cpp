/*
 * Turns names, ids and cars into loaded assets, mostly by trying a list of resource paths in a
 * fixed order and falling back to the next. Car pictures have more sources: raw files in the cache
 * folder, built-in pictures, and a picture queued to be drawn from the model where a window shows
 * the game. The cache paths tie these together, since a path says where a picture is stored, names
 * the texture read from it and serves as its key in the interface. The clearing methods rebuild
 * the same file names to delete stale pictures, so a naming rule must change in the methods that
 * read, draw and clear alike.
 */
#include "cars/car_asset_manager.h"

#include <charconv>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "car_scene/looks/car_model.h"
#include "car_scene/physics/car_physics_template.h"
#include "cars/car_class_level_extensions.h"
#include "cars/car_thumbnail_queue.h"
#include "content/cars/car_generator.h"
#include "core/data/assets_config.h"
#include "core/injector.h"
#include "core/log.h"
#include "customization/car_customization_data.h"
#include "customization/car_paint_material_library.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_resources.h"
#include "net/opponent_game_wrapper.h"
#include "platform/data_folders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization_extensions.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarPart.h"
#include "wire/Customization.h"
#include "wire/CustomizationVariant.h"
#include "wire/Customizations.h"
#include "wire/OpponentCar.h"
#include "wire/PlayerCar.h"
#include "wire/record.h"

REFLECT(CarAssetManager, Object);
SERVICE(CarAssetManager)

namespace {
// A styled player car's picture: this and the car's id.
constexpr std::string_view kStyledThumbnailPrefix = "model_player_";

// The result ends in "/", as the folder strings of the two cache path methods do;
// `ThumbnailFilePath` adds its own "/" and then folds the pair into one.
std::string CacheFolder(const char* sub) {
  return (platform::CurrentFolders().cache / sub).string() + "/";
}

// The cast to unsigned char is needed because `std::tolower` is undefined for negative values,
// which a plain char can hold for bytes above 127.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Drops the space character only; tabs and other white space stay. "Alfa Romeo" becomes
// "AlfaRomeo", and a name of spaces alone becomes empty, which the callers test for.
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}
}  // namespace

// The map is there from the start, empty, so screens can look a car up before anything has been
// edited.
CarAssetManager::CarAssetManager()
    : CarToCustomizationData(New<Map<int32_t, Ptr<CarCustomizationData>>>()) {}
// Defaulted here, where `CarPaintMaterialLibrary` is a complete type; the header only declares it.
CarAssetManager::~CarAssetManager() = default;

// Tries the "ShaderLibrary/" name first, so it wins when both files exist. A shader file that
// exists but that `Shader::Find` cannot supply does not end the search: the plain name is still
// tried. Each successful call makes a new material, so callers can change theirs without touching
// another's.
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
  // The paint library is made on the first paint request and kept for the later ones, so a run
  // that paints nothing never creates it.
  if (!carPaintMaterialLibrary_) {
    carPaintMaterialLibrary_ = New<CarPaintMaterialLibrary>("CarMaterials/");
  }
  return carPaintMaterialLibrary_->createMaterial(finish, color);
}

// A ".yaml" file takes precedence over a generated rim of the same name. Once the file exists its
// load result is final, and the rim table is not asked even if that result is null.
Ptr<Template> CarAssetManager::LoadRimPrefab(const std::string& name) {
  std::string path = "Rims/" + name;
  if (Resources::Exists(path + ".yaml")) return Resources::LoadTemplate(path);
  // The rims of the rim table are generated.
  return CarContent::RimTemplate(name);
}

// The callback runs before this returns and also receives a null template, so the caller must have
// its own state ready before calling and must check what it gets.
void CarAssetManager::LoadRimPrefabAsync(const std::string& name,
                                         Callback<Ptr<Template>> onLoaded) {
  onLoaded.Fire(LoadRimPrefab(name));
}

namespace {
// Turns a missing sprite into an empty name, which lets the texture widgets' methods report "no
// picture" without a null.
std::string PictureOf(const std::string& path) {
  Ptr<UiSprite> sprite = DependencyInjector::Resolve<UIAssetManager>()->LoadSprite(path, true);
  return sprite ? sprite->PictureName() : std::string();
}
}  // namespace

// The emptiness test comes after the spaces are removed, so a name of spaces only does not look up
// the bare "Brands/" path.
std::string CarAssetManager::GetBrandLogo(const std::string& brandName) {
  std::string name = WithoutBlanks(brandName);
  return name.empty() ? std::string() : PictureOf("Brands/" + name);
}

// Unlike a brand name, the id goes into the path unchanged, spaces included.
std::string CarAssetManager::GetRimThumbnail(const std::string& rimId) {
  return rimId.empty() ? std::string() : PictureOf("RimThumbnails/" + rimId);
}

// --- cache files ---

std::string CarAssetManager::AppThumbhailsPath() {
  return CacheFolder("CarThumbnails");
}

std::string CarAssetManager::AppPortretsPath() {
  return CacheFolder("CarPortrets");
}

// Slashes are taken out of the file name, so it cannot add a subfolder: folder
// "cache/CarThumbnails/" and name "a/b" give "cache/CarThumbnails/ab.bytes". The path also becomes
// the texture's name and display key, and these are compared as text, so one file must have one
// spelling.
std::string CarAssetManager::ThumbnailFilePath(const std::string& folder,
                                               const std::string& fileName, bool png) {
  std::string name;
  for (char c : fileName)
    if (c != '/') name += c;
  std::string path = folder + "/" + name + (png ? ".png" : ".bytes");
  std::string out;
  for (char c : path) {
    // Skips a slash that follows one already written, so a run of any length shrinks to a single
    // slash.
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return out;
}

std::string CarAssetManager::GarageButtonFileName(int64_t profileId, int64_t playerCarId) {
  return "garageButton" + std::to_string(profileId) + std::to_string(playerCarId);
}

// The file has no header, so its length is the only check of its dimensions: 1024 x 512 needs
// 2,097,152 bytes, 480 x 240 needs 460,800, and 512 x 512 needs 1,048,576. Passing the wrong pair
// of size constants therefore makes a good file read as missing. The calls with an error code
// report trouble without throwing, and each failure returns null.
Ptr<Texture2D> CarAssetManager::ReadRawTexture(const std::string& path, int width, int height) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  // Both factors are widened before they are multiplied, so the product is not computed in int.
  const auto expected =
      static_cast<std::uintmax_t>(width) * static_cast<std::uintmax_t>(height) * 4;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // An empty, truncated or foreign file is never read past its end: it counts as missing.
  if (error || size == 0 || size != expected) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto texture = New<Texture2D>(width, height, TextureFormat::RGBA8, false);
  std::span<std::uint8_t> pixels = texture->RawData();
  // The read below writes straight into the texture's own buffer, so that buffer must hold exactly
  // the expected number of bytes.
  if (pixels.size() != expected) return nullptr;
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(expected));
  // The file may have shrunk since its size was taken; a short read drops the half-filled texture.
  if (in.gcount() != static_cast<std::streamsize>(expected)) return nullptr;
  // The path as name is what `ShowThumbnail` uses as key and what `ShowCarThumbnail` compares with
  // the key it predicted.
  texture->name = path;
  texture->Apply(false, false);
  return texture;
}

std::string CarAssetManager::VariantAssetName(const std::string& assetName,
                                              wire::CustomizationVariant variant) {
  return Cars::Car::ToAdditionalAssetName(assetName, variant);
}

std::string CarAssetManager::AdditionalAssetName(const Cars::Car& car) {
  return car.AdditionalAssetName();
}

// --- models and physics ---

Ptr<CarModel> CarAssetManager::LoadCarPrefab(const std::string& name, bool lowDetail) {
  // A copy, because the default car's name may replace it while the warning still needs the
  // requested one.
  std::string asset = name;
  if (!AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, asset)) {
    Log::Warning("Car " + name + " does not exists on client!");
    asset = kDefaultCar;
  }
  // The name fills both places of the pattern: "alfa_gt_v6" in low detail gives
  // "Cars/alfa_gt_v6/alfa_gt_v6_lod". The whitelist checks the name only, so the load itself can
  // still give null.
  return Resources::Load<CarModel>(Format(lowDetail ? "Cars/{0}/{0}_lod" : "Cars/{0}/{0}", asset));
}

// Loads at once and fires before returning, with null when the model is missing; code after the
// call runs when the callback is already done.
void CarAssetManager::LoadCarPrefabAsync(const std::string& name, Callback<Ptr<CarModel>> onLoaded,
                                         bool lowDetail) {
  Ptr<CarModel> model = LoadCarPrefab(name, lowDetail);
  onLoaded.Fire(model);
}

// Goes from the most specific asset to the default car's. Empty names are skipped, so the bare
// "Physics/" path is not requested.
Ptr<CarPhysicsTemplate> CarAssetManager::LoadPhysicsPrefab(const Cars::Car& car) {
  for (const std::string& name :
       {AdditionalAssetName(car), car.AssetName(), std::string(kDefaultCar)}) {
    if (name.empty()) continue;
    if (Ptr<CarPhysicsTemplate> p = Resources::Load<CarPhysicsTemplate>("Physics/" + name)) {
      return p;
    }
  }
  return nullptr;
}

// Walks the enumeration by number, so it relies on A to Y being consecutive values. Existence is
// tested by really loading each asset, which makes a call cost up to one load per variant.
std::vector<wire::CustomizationVariant> CarAssetManager::GetPhysicsVariants(
    const std::string& carAssetName) {
  std::vector<wire::CustomizationVariant> variants;
  for (int i = static_cast<int>(wire::CustomizationVariant::A);
       i <= static_cast<int>(wire::CustomizationVariant::Y); ++i) {
    auto variant = static_cast<wire::CustomizationVariant>(i);
    if (Resources::Load<CarPhysicsTemplate>("Physics/" + VariantAssetName(carAssetName, variant)))
      variants.push_back(variant);
  }
  return variants;
}

// --- logos ---

Ptr<UiSprite> CarAssetManager::GetClassTierLogo(const wire::CarClassTier& carClassTier) {
  return DependencyInjector::Resolve<UIAssetManager>()->LoadSpriteFromAtlas(
      CarClassLevelExtensions::GetIconName(carClassTier), "Main");
}

// The sprite counterpart of `GetBrandLogo`: the same removal of spaces, but the name is looked up
// inside the "Brands" atlas and a missing logo is null, not an empty string.
Ptr<UiSprite> CarAssetManager::GetBrandLogoFromAtlas(const std::string& brandName) {
  std::string name = WithoutBlanks(brandName);
  if (name.empty()) return nullptr;
  return DependencyInjector::Resolve<UIAssetManager>()->LoadSpriteFromAtlas(name, "Brands");
}

// A value without an enumeration name gives null before the atlas is asked.
Ptr<UiSprite> CarAssetManager::GetTuningAtelierLogoFromAtlas(wire::TuningAtelier tuningAtelier) {
  std::string name(wire::EnumName(tuningAtelier));
  if (name.empty()) return nullptr;
  return DependencyInjector::Resolve<UIAssetManager>()->LoadSpriteFromAtlas(name, "Brands");
}

// The localized text is itself the brand name, so number 7 looks up "brand_7" and passes its text
// on. The call goes through the virtual `GetBrandLogo`, so an override there changes this result
// too.
std::string CarAssetManager::GetTuningAtelierLogo(int32_t tuningAtelier) {
  return GetBrandLogo(
      LocalizationExtensions::LocalizeArgs("brand_" + std::to_string(tuningAtelier), nullptr, 0));
}

// --- thumbnails ---

Ptr<Texture2D> CarAssetManager::LoadPicture(const std::string& path) {
  // The order decides when several files share a name: ".png" wins over ".jpg", and that over
  // ".svg". The first file that exists is returned as loaded, without trying the others.
  for (const char* extension : {".png", ".jpg", ".svg"}) {
    std::string file = path + extension;
    if (Resources::Exists(file)) return Texture2D::Load(file);
  }
  return nullptr;
}

// The grey texture stands in when even the placeholder file is missing. `DrawLater` dereferences
// this result, so it must not become null.
Ptr<Texture2D> CarAssetManager::GetUnknownThumbnail() {
  Ptr<Texture2D> picture = LoadPicture("CarThumbnails/UnknownCarThumbnail");
  return picture ? picture : Texture2D::Grey();
}

// Built-in pictures come first, variant before plain name, and only then the model is drawn. A
// null car goes straight to the placeholder.
Ptr<Texture2D> CarAssetManager::GetCarThumbnail(const Ptr<Cars::Car>& car) {
  if (car) {
    for (const std::string& name : {AdditionalAssetName(*car), car->AssetName()}) {
      if (name.empty()) continue;
      if (Ptr<Texture2D> picture = LoadPicture("CarThumbnails/" + name)) return picture;
    }
    if (Ptr<Texture2D> drawn = GetModelThumbnail(*car)) return drawn;
  }
  return GetUnknownThumbnail();
}

// The look's hash is part of the name, so a changed default look leads to a new file and never
// shows the picture drawn for the old one.
std::string CarAssetManager::ModelThumbnailName(const Cars::Car& car) {
  std::string name = "model_" + AdditionalAssetName(car);
  if (const Ptr<wire::Customization>& look = car.Thrift()->DefaultCustomization()) {
    // Holds "_", 16 hexadecimal digits and the closing zero: 18 characters, within the 20.
    char hash[20];
    std::snprintf(hash, sizeof hash, "_%016zx", look->Hash());
    name += hash;
  }
  return name;
}

// The cache is read before the window check, so a headless run can still show a picture drawn
// earlier; it just cannot order a new one.
Ptr<Texture2D> CarAssetManager::GetModelThumbnail(const Cars::Car& car) {
  const std::string& asset = car.AssetName();
  if (asset.empty() || !AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, asset))
    return nullptr;
  // Its own name, apart from the dealer's pictures of tuning-atelier cars and custom builds.
  const std::string fileName = ModelThumbnailName(car);
  if (Ptr<Texture2D> cached = ReadRawTexture(
          ThumbnailFilePath(AppThumbhailsPath(), fileName, false), MODEL_WIDTH, MODEL_HEIGHT))
    return cached;
  // Drawn only where a window shows the game: headless runs keep the stand-in.
  if (Renderer::CurrentMode() != Renderer::Mode::Window) return nullptr;
  // No player car goes along, since this is the catalogue car's picture and not one player's.
  return DrawLater(fileName, Ptr<Cars::Car>(const_cast<Cars::Car*>(&car)), nullptr);
}

// The size given here must stay the one `GetModelThumbnail` and `GetStyledThumbnail` read with, or
// the drawn file would count as missing on the next lookup.
Ptr<Texture2D> CarAssetManager::DrawLater(const std::string& fileName, const Ptr<Cars::Car>& car,
                                          const Ptr<PlayerCar>& playerCar) {
  // A frame draws one car at most: the others show the unknown-car picture until their turn.
  return DependencyInjector::Resolve<CarThumbnailQueue>()->Enqueue(
      fileName, ThumbnailFilePath(AppThumbhailsPath(), fileName, false), car, playerCar,
      *GetUnknownThumbnail(), MODEL_WIDTH, MODEL_HEIGHT);
}

// Car 42 gives "model_player_42". `ClearThumbnailsUpTo` cuts off the same prefix to get the id
// back.
std::string CarAssetManager::StyledThumbnailName(int64_t playerCarId) {
  return std::string(kStyledThumbnailPrefix) + std::to_string(playerCarId);
}

// The file name holds the car's id but not its looks, unlike a catalogue car's name with its hash.
// After a change of looks the cached picture keeps coming back until `ClearThumbnail` deletes it.
// The cache is asked before the stock car is checked, so a finished picture needs no stock car.
Ptr<Texture2D> CarAssetManager::GetStyledThumbnail(const Ptr<PlayerCar>& playerCar) {
  if (!playerCar || !playerCar->Thrift()->Customization()) return nullptr;
  const std::string fileName = StyledThumbnailName(playerCar->Id());
  if (Ptr<Texture2D> cached = ReadRawTexture(
          ThumbnailFilePath(AppThumbhailsPath(), fileName, false), MODEL_WIDTH, MODEL_HEIGHT))
    return cached;
  const Ptr<Cars::Car>& car = playerCar->StockCar();
  if (!car || car->AssetName().empty() ||
      !AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, car->AssetName()))
    return nullptr;
  if (Renderer::CurrentMode() != Renderer::Mode::Window) return nullptr;
  return DrawLater(fileName, car, playerCar);
}

// Two cached files can exist for one car: the full render under the bare id at `WIDTH` x `HEIGHT`,
// and the smaller styled one under its prefixed name. The full render is preferred, and the
// catalogue picture is the last resort.
Ptr<Texture2D> CarAssetManager::GetCarThumbnail(const Ptr<PlayerCar>& playerCar) {
  if (!playerCar) return GetUnknownThumbnail();
  std::string path = ThumbnailFilePath(AppThumbhailsPath(), std::to_string(playerCar->Id()), false);
  if (Ptr<Texture2D> rendered = ReadRawTexture(path, WIDTH, HEIGHT)) return rendered;
  if (Ptr<Texture2D> styled = GetStyledThumbnail(playerCar)) return styled;
  return GetCarThumbnail(playerCar->StockCar());
}

// Follows the same order as `GetCarThumbnail` for a player car, but returns null where that one
// would fall back to the placeholder. A change to the order belongs in both.
Ptr<Texture2D> CarAssetManager::FindCarThumbnail(const Ptr<PlayerCar>& playerCar) {
  if (!playerCar) return nullptr;
  std::string path = ThumbnailFilePath(AppThumbhailsPath(), std::to_string(playerCar->Id()), false);
  if (Ptr<Texture2D> rendered = ReadRawTexture(path, WIDTH, HEIGHT)) return rendered;
  // A styled car is not its catalogue picture: until the garage pictures it, it is drawn in
  // its own looks.
  if (Ptr<Texture2D> styled = GetStyledThumbnail(playerCar)) return styled;
  const Ptr<Cars::Car>& car = playerCar->StockCar();
  if (!car) return nullptr;
  for (const std::string& name : {AdditionalAssetName(*car), car->AssetName()}) {
    if (name.empty()) continue;
    if (Ptr<Texture2D> picture = LoadPicture("CarThumbnails/" + name)) return picture;
  }
  return GetModelThumbnail(*car);
}

Ptr<Texture2D> CarAssetManager::GetCurrentCarPicture(bool garageButton) {
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!car) return nullptr;
  if (garageButton) {
    if (Ptr<Texture2D> picture = GetGarageButtonBackground()) return picture;
    // Also reached when no file has been drawn yet. It empties the whole folder, not just this
    // car's file, and the car's ordinary thumbnail is used meanwhile.
    ClearGarageBackground();
  }
  return FindCarThumbnail(car);
}

// A build's picture is cached under the build's own id at the full render size. A null build, an
// empty id or an unreadable file falls through to the plain car.
Ptr<Texture2D> CarAssetManager::GetCarThumbnail(const Ptr<Cars::Car>& car,
                                                const Ptr<wire::CarCustomBuild>& build) {
  if (build && !build->Id().empty()) {
    std::string path = ThumbnailFilePath(AppThumbhailsPath(), build->Id(), false);
    if (Ptr<Texture2D> rendered = ReadRawTexture(path, WIDTH, HEIGHT)) return rendered;
  }
  return GetCarThumbnail(car);
}

Ptr<Texture2D> CarAssetManager::GetCarThumbnail(const OpponentGameWrapper& opponentGame) {
  if (opponentGame.HasSpecialAppearance) {
    if (Ptr<Texture2D> special = GetSpecialAppearanceThumbnail(opponentGame.SpecialAppearance))
      return special;
  }
  // Stays null when there is no opponent car or no catalogue, and a null car ends in the
  // placeholder.
  Ptr<Cars::Car> car;
  if (opponentGame.OpponentCar) {
    if (const Ptr<Cars>& cars = DependencyInjector::Resolve<Settings>()->Cars())
      car = cars->Item(opponentGame.OpponentCar->CarId());
  }
  return GetCarThumbnail(car);
}

Ptr<Texture2D> CarAssetManager::GetSpecialAppearanceThumbnail(
    wire::SpecialAppearance specialAppearance) {
  std::string name = Lower(wire::EnumName(specialAppearance));
  if (name.empty()) return nullptr;
  return LoadPicture("CarThumbnails/Special/" + name + "-car");
}

// A cached file is judged by its length without being read: 2,097,152 bytes. A 480 x 240 picture
// drawn from a model therefore does not count as present, while a built-in picture is tested by
// loading it.
bool CarAssetManager::IsCarThumbnailsExists(const std::string& name) {
  // A truncated or foreign file counts as missing, so that the picture is drawn anew.
  std::error_code error;
  const auto size =
      std::filesystem::file_size(ThumbnailFilePath(AppThumbhailsPath(), name, false), error);
  if (!error && size == static_cast<std::uintmax_t>(WIDTH) * HEIGHT * 4) return true;
  return static_cast<bool>(LoadPicture("CarThumbnails/" + name));
}

Ptr<Texture2D> CarAssetManager::GetRandomCloakedCarThumbnail() {
  return LoadPicture("EventTiles/CarRandom");
}

void CarAssetManager::ShowThumbnail(UiPicture* picture, const Ptr<Texture2D>& thumbnail) {
  if (!picture || !thumbnail) return;
  // A texture without a name gets its address as key, so two unnamed textures alive at the same
  // time do not replace each other on screen.
  const std::string key =
      thumbnail->name.empty()
          ? "texture/" + std::to_string(reinterpret_cast<uintptr_t>(thumbnail.get()))
          : thumbnail->name;
  picture->SetTexture(key, thumbnail.get());
}

// Walks the same sources in the same order as `GetCarThumbnail` for a car and build, testing only
// for existence. The key can be told in advance only for a picture drawn from the model, so
// finding a build's file or a built-in picture returns an empty key. If the order there changes,
// this must follow.
std::string CarAssetManager::ThumbnailKey(const Ptr<Cars::Car>& car,
                                          const Ptr<wire::CarCustomBuild>& build) {
  if (!car) return {};
  std::error_code error;
  if (build && !build->Id().empty()) {
    std::string path = ThumbnailFilePath(AppThumbhailsPath(), build->Id(), false);
    // Only presence counts here, not size: a build file of the wrong length gives an empty key,
    // which merely sends the caller down the full lookup.
    if (std::filesystem::is_regular_file(path, error)) return {};
  }
  for (const std::string& name : {AdditionalAssetName(*car), car->AssetName()}) {
    if (name.empty()) continue;
    for (const char* extension : {".png", ".jpg", ".svg"}) {
      if (Resources::Exists("CarThumbnails/" + name + extension)) return {};
    }
  }
  return ThumbnailFilePath(AppThumbhailsPath(), ModelThumbnailName(*car), false);
}

void CarAssetManager::ShowCarThumbnail(UiPicture* picture, const Ptr<Cars::Car>& car,
                                       const Ptr<wire::CarCustomBuild>& build) {
  if (!picture) return;
  UiResources* pictures = UiResources::Current();
  // The remembered keys are valid only for the picture store they were handed to, so a different
  // store starts with an empty set. The stored pointer is compared and never dereferenced.
  if (pictures != shownIn_) {
    shownThumbnails_.clear();
    shownIn_ = pictures;
  }
  // Computed before the thumbnail is fetched, since avoiding that fetch is the point of the key.
  const std::string key = ThumbnailKey(car, build);
  // A picture let go by a clean since it was last shown is made again from its file.
  if (!key.empty() && shownThumbnails_.count(key) && pictures &&
      pictures->Pictures().HasRuntimePicture(key)) {
    picture->SetPicture(UiPictureAtlas::RuntimeName(key));
    return;
  }
  Ptr<Texture2D> thumbnail = GetCarThumbnail(car, build);
  ShowThumbnail(picture, thumbnail);
  // Remembers the key only if the texture really carries it as its name, as `ReadRawTexture`
  // arranges for a cached file. A thumbnail under another name is looked up in full again next
  // time.
  if (!key.empty() && thumbnail && thumbnail->name == key) shownThumbnails_.insert(key);
}

Ptr<UiSprite> CarAssetManager::GetRentCarSprite(const Ptr<Cars::Car>& car) {
  if (!car) return nullptr;
  return DependencyInjector::Resolve<UIAssetManager>()->LoadSprite(
      "CarRentOffer/" + AdditionalAssetName(*car), true);
}

// --- garage button backgrounds ---

Ptr<Texture2D> CarAssetManager::GetGarageButtonBackground() {
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  if (!profile || !profile->PlayerCars) return nullptr;
  Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar();
  if (!car) return nullptr;
  std::string path =
      ThumbnailFilePath(AppPortretsPath(), GarageButtonFileName(profile->Id(), car->Id()), false);
  // Read with the square garage size, so a file holding a thumbnail's dimensions is refused.
  return ReadRawTexture(path, GARAGE_BUTTON_SIZE, GARAGE_BUTTON_SIZE);
}

// Removes both the full render and the styled picture, since either alone would still be found and
// shown. A file that is not there is no error.
void CarAssetManager::ClearThumbnail(int64_t playerCarId) {
  std::error_code error;
  std::filesystem::remove(
      ThumbnailFilePath(AppThumbhailsPath(), std::to_string(playerCarId), false), error);
  std::filesystem::remove(
      ThumbnailFilePath(AppThumbhailsPath(), StyledThumbnailName(playerCarId), false), error);
  ClearGarageBackground();
}

void CarAssetManager::ClearThumbnailsUpTo(int64_t playerCarId) {
  std::error_code error;
  const std::filesystem::path folder = AppThumbhailsPath();
  // Paths are collected first and deleted after the loop, because the standard leaves open whether
  // a directory iterator still reports entries removed during the walk.
  std::vector<std::filesystem::path> doomed;
  if (std::filesystem::is_directory(folder, error)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().extension() != ".bytes") continue;
      std::string id = entry.path().stem().string();
      // Brings both kinds of file to a bare id: "model_player_42" and "42" each become "42".
      if (id.starts_with(kStyledThumbnailPrefix)) id.erase(0, kStyledThumbnailPrefix.size());
      int64_t value = 0;
      // The whole name must be a number that fits 64 bits. With a limit of 50, "42" is deleted,
      // "51" stays, "12ab" stays because parsing stops at "a", and a number too large for the type
      // fails and stays.
      const auto [end, failure] = std::from_chars(id.data(), id.data() + id.size(), value);
      // A catalogue car's picture is named by its model, not by a number.
      if (failure == std::errc{} && end == id.data() + id.size() && !id.empty() &&
          value <= playerCarId)
        doomed.push_back(entry.path());
    }
  }
  for (const auto& path : doomed) std::filesystem::remove(path, error);
  ClearGarageBackground();
}

// Empties the folder, subfolders included, for every profile and car, but keeps the folder itself.
// A missing folder is nothing to do.
void CarAssetManager::ClearGarageBackground() {
  std::error_code error;
  const std::filesystem::path folder = AppPortretsPath();
  if (!std::filesystem::is_directory(folder, error)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // Each removal gets its own error code, so an entry that cannot be deleted does not stop the
    // rest.
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}
