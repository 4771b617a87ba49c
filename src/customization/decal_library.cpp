/*
 * Turns decal ids into names, pictures and packs. At construction one table is read into two maps,
 * id to name and name to id, and the lookups go through them. A picture is found by building a
 * resource path from the asset name and trying file extensions on it; when none fits, null goes
 * back to the caller. The pack listing joins the car's catalogue, the player's purchases and the
 * VIP level with the same names. Both maps start empty, so PostConstruct has to run before lookups
 * can succeed.
 */
#include "customization/decal_library.h"

#include <algorithm>

#include "core/log.h"
#include "customization/customization_manager.h"
#include "engine/runtime/resources.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "wire/Car.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/Profile.h"

REFLECT(DecalLibrary, Object);
SERVICE(DecalLibrary)

float Decal::getFieldDelta(float scale) {
  // Smaller shapes get a wider band: a scale of 0.1 gives about 0.063, while 0.01 gives about
  // 0.63, which is cut to 0.5.
  return std::clamp(0.0063095726f / scale, 0.f, 0.5f);
}

std::vector<std::string> DecalPackDesc::getDecalAssetNameArray() const {
  std::vector<std::string> out;
  out.reserve(info.size());
  for (const DecalInfo& d : info) out.push_back(name + "/" + d.name);
  return out;
}

const DecalPackDesc::DecalInfo* DecalPackDesc::getDecalInfo(std::string_view decalName) const {
  for (const DecalInfo& d : info) {
    if (d.name == decalName) return &d;
  }
  // A found pointer leads into info, so adding to or clearing that vector may leave it dangling.
  return nullptr;
}

void DecalLibrary::PostConstruct() {
  decalsById_ = CustomizationManager::ReadCustomizationAssets(kTable, 2);
  decalsByAssetName_ = New<Map<std::string, int32_t>>();
  // A name leads to a single id here, so two ids sharing a name can't both be reached through
  // GetDecalId.
  for (const auto& [id, name] : *decalsById_) decalsByAssetName_->Set(name, id);
}

int32_t DecalLibrary::GetDecalId(std::string_view packName, std::string_view decalName) const {
  std::string name = std::string(packName) + "/" + std::string(decalName);
  const int32_t* id = decalsByAssetName_->Find(name);
  // 0 stands for an unknown decal; the map builder skips layers that carry it.
  return id ? *id : 0;
}

std::optional<std::string> DecalLibrary::GetDecalAssetName(int32_t decalId) const {
  if (const std::string* name = decalsById_->Find(decalId)) return *name;
  return std::nullopt;
}

std::optional<std::string> DecalLibrary::GetDecalAssetName(
    const wire::CustomizationAsset* decalAsset) const {
  if (!decalAsset) return std::nullopt;
  return GetDecalAssetName(decalAsset->Id());
}

Ptr<Decal> DecalLibrary::GetDecal(const wire::CustomizationAsset* decalAsset) {
  if (!decalAsset) return nullptr;
  std::optional<std::string> name = GetDecalAssetName(decalAsset);
  return name ? GetDecal(*name) : nullptr;
}

Ptr<Decal> DecalLibrary::GetDecal(std::string_view assetName) {
  if (assetName.empty()) return nullptr;
  // Repeated requests share one object, so a change made to it is seen by the other holders.
  if (lastDecal_ && lastDecal_->assetName == assetName) return lastDecal_;
  Ptr<Texture2D> texture = GetDecalTexture(assetName);
  if (!texture) {
    // A failure is not remembered: the next request for this name searches and logs again.
    Log::Warning("Can't find texture for decal: " + std::string(assetName));
    return nullptr;
  }
  auto decal = New<Decal>();
  decal->assetName = std::string(assetName);
  decal->bitmap = texture;
  // The search is case-sensitive and covers the pack's name too, so a pack with Shape in its name
  // makes all its decals shapes.
  decal->decalType = assetName.find("Shape") != std::string_view::npos ? Decal::DecalType::Shape
                                                                       : Decal::DecalType::Image;
  decal->width = texture->Width();
  decal->height = texture->Height();
  lastDecal_ = decal;
  return decal;
}

std::string DecalLibrary::TexturePath(std::string_view assetName) {
  std::string path = "Decals/";
  for (char c : assetName) {
    if (c == '/') {
      path += "/Decals/";
    } else {
      path += c;
    }
  }
  return path;
}

std::string DecalLibrary::PackIconPath(std::string_view packName) {
  return "Decals/" + std::string(packName) + "/icon";
}

Ptr<Texture2D> DecalLibrary::LoadPicture(const std::string& path) {
  for (const char* extension : {".svg", ".png"}) {
    std::string file = path + extension;
    // The first existing file decides: with an SVG present the PNG is not tried, whatever the load
    // returns.
    if (Resources::Exists(file)) return Texture2D::Load(file);
  }
  return nullptr;
}

Ptr<Texture2D> DecalLibrary::GetDecalTexture(std::string_view assetName) {
  return LoadPicture(TexturePath(assetName));
}

Ptr<Texture2D> DecalLibrary::GetPackIcon(std::string_view packName) {
  return LoadPicture(PackIconPath(packName));
}

std::vector<Ptr<Texture2D>> DecalLibrary::GetIcons(
    const std::vector<std::string>& decalAssetNames) {
  std::vector<Ptr<Texture2D>> out;
  out.reserve(decalAssetNames.size());
  // A missing icon is stored as null, so results keep the positions of the names asked for.
  for (const std::string& name : decalAssetNames) out.push_back(LoadPicture(IconPath(name)));
  return out;
}

bool DecalLibrary::IsPurchasedPremiumDecals(const Profile& profile, int32_t id) {
  const Ptr<wire::Profile>& record = profile.Thrift();
  return record && record->PremiumDecals() && record->PremiumDecals()->Contains(id);
}

std::vector<Ptr<DecalPackDesc>> DecalLibrary::GetDecalPacks(const Profile& profile,
                                                            const PlayerCar& playerCar) {
  std::vector<Ptr<DecalPackDesc>> packs;
  Ptr<Cars::Car> stock = playerCar.StockCar();
  const Ptr<wire::Customizations>& catalogue =
      stock && stock->Thrift() ? stock->Thrift()->Customizations() : nullptr;
  if (!catalogue || !catalogue->DecalIds()) return packs;
  for (int32_t key : *catalogue->DecalIds()) {
    Ptr<wire::CustomizationAsset> asset = settings->GetCarCustomizationAssetByKey(key);
    if (!asset) continue;
    // Hidden and premium decals appear only once bought. The VIP test below still applies to a
    // bought decal.
    if ((asset->Hidden() || asset->Premium()) && !IsPurchasedPremiumDecals(profile, asset->Id())) {
      continue;
    }
    if (asset->Vip() &&
        (!vipManager->IsVipConfigActive() || vipManager->GetCustomizationActiveLevel() == -1)) {
      continue;
    }
    std::optional<std::string> name = GetDecalAssetName(asset->Id());
    if (!name || name->empty()) continue;
    size_t slash = name->find('/');
    // Exactly one slash is accepted: "A/B" is decal B of pack A, while "A" and "A/B/C" are left
    // out.
    if (slash == std::string::npos || name->find('/', slash + 1) != std::string::npos) continue;
    std::string packName = name->substr(0, slash);
    auto pack = std::find_if(packs.begin(), packs.end(),
                             [&](const Ptr<DecalPackDesc>& p) { return p->name == packName; });
    if (pack == packs.end()) {
      auto made = New<DecalPackDesc>();
      made->name = packName;
      made->icon = GetPackIcon(packName);
      packs.push_back(made);
      // push_back may move the storage and invalidate the iterator, so it is taken anew.
      pack = packs.end() - 1;
    }
    (*pack)->info.push_back({name->substr(slash + 1), asset->Id(), 0});
  }
  return packs;
}
