#pragma once

// Decals: pictures the player lays on a car's body. Each is a customization asset of the
// server's configuration (id, hidden, premium, vip) and a picture among the game's resources,
// named "pack/decal" in the table "Decals/Decals". The library maps ids to names and back,
// loads decal pictures and icons, and groups the decals a car may carry into packs.
//
//   Inject<DecalLibrary> decals{this};
//   Ptr<Decal> d = decals->GetDecal("Flames/Shape_flame");  // Decals/Flames/Decals/Shape_flame
//   auto packs = decals->GetDecalPacks(*profile, *playerCar);
//
// A decal whose name contains "Shape" is a shape: tinted by its layer's colour, with a soft
// edge. The last decal made is kept, so asking twice in a row loads its picture once.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/injector.h"
#include "engine/render/texture.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class PlayerCar;
class Profile;
class Settings;
class VipManager;
namespace wire {
class CustomizationAsset;
}

class Decal : public Object {
 public:
  enum class DecalType { Unknown = 0, Image = 1, Shape = 2 };

  // The edge band of a shape decal of `scale` metres: 0.0063095726 / scale within 0 .. 0.5.
  static float getFieldDelta(float scale);

  std::string assetName;
  Ptr<Texture2D> bitmap;
  DecalType decalType = DecalType::Unknown;
  int width = 128;
  int height = 128;
};

class DecalPackDesc : public Object {
 public:
  struct DecalInfo {
    std::string name;  // the decal's name within the pack
    int32_t id = 0;
    int32_t sizeInMemory = 0;
  };

  std::vector<std::string> getDecalAssetNameArray() const;
  // The first decal of that name, or null.
  const DecalInfo* getDecalInfo(std::string_view decalName) const;

  std::string name;
  Ptr<Texture2D> icon;
  std::vector<DecalInfo> info;
};

class DecalLibrary : public Object {
  REFLECTED;

 public:
  static constexpr const char* kTable = "Decals/Decals";

  Inject<Settings> settings{this};
  Inject<VipManager> vipManager{this};

  int32_t GetDecalId(std::string_view packName, std::string_view decalName) const;
  std::optional<std::string> GetDecalAssetName(int32_t decalId) const;
  std::optional<std::string> GetDecalAssetName(const wire::CustomizationAsset* decalAsset) const;

  Ptr<Decal> GetDecal(const wire::CustomizationAsset* decalAsset);
  Ptr<Decal> GetDecal(std::string_view assetName);

  // The pictures; null where the resource is missing.
  virtual Ptr<Texture2D> GetDecalTexture(std::string_view assetName);
  virtual Ptr<Texture2D> GetPackIcon(std::string_view packName);
  virtual std::vector<Ptr<Texture2D>> GetIcons(const std::vector<std::string>& decalAssetNames);

  static bool IsPurchasedPremiumDecals(const Profile& profile, int32_t id);
  // The packs of the decals the player may lay on the car, in the order of its catalogue.
  std::vector<Ptr<DecalPackDesc>> GetDecalPacks(const Profile& profile, const PlayerCar& playerCar);

  // Resource paths of an asset name "P/D": "Decals/P/Decals/D", its icon, a pack's icon.
  static std::string TexturePath(std::string_view assetName);
  static std::string IconPath(std::string_view assetName) {
    return TexturePath(assetName) + "_icon";
  }
  static std::string PackIconPath(std::string_view packName);

  const Map<int32_t, std::string>& DecalsById() const { return *decalsById_; }

 protected:
  void PostConstruct();

 private:
  // A picture file for a resource path without extension (SVG, then PNG); null when none.
  static Ptr<Texture2D> LoadPicture(const std::string& path);

  Ptr<Map<int32_t, std::string>> decalsById_ = New<Map<int32_t, std::string>>();
  Ptr<Map<std::string, int32_t>> decalsByAssetName_ = New<Map<std::string, int32_t>>();
  Ptr<Decal> lastDecal_;
};
