/*
 * Turns decal ids into picture names, and names into pictures with a pixel size read from the SVG
 * text. Team records and the list of choosable logos both end in FindTeamLogoImage, but only the
 * path through Load replaces a missing picture with the default one; LoadAll leaves it out
 * instead. Nothing is kept between calls except the compiled size patterns.
 */
#include "teams/screens/team_logo_library.h"

#include <cstdlib>
#include <regex>

#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "player/config.h"
#include "player/settings.h"
#include "wire/DecalLayer.h"
#include "wire/TeamConfig.h"
#include "wire/TeamLogo.h"

REFLECT(TeamLogoLibrary, Object);
SERVICE(TeamLogoLibrary)

namespace {

constexpr int32_t kWhite = 0xFFFFFF;  // red | green << 8 | blue << 16, alpha dropped

Ptr<wire::TeamLogo> OneLayerLogo(int32_t decalId) {
  auto layer = New<wire::DecalLayer>();
  layer->SetDecalId(decalId);
  layer->SetAngle(0);
  layer->SetScale(1);
  layer->SetX(0);
  layer->SetY(0);
  layer->SetFlipped(false);
  layer->SetColor(kWhite);
  auto logo = New<wire::TeamLogo>();
  auto layers = New<List<Ptr<wire::DecalLayer>>>();
  layers->Add(layer);
  logo->SetLayers(layers);
  return logo;
}

// The pixel size an SVG declares in its width and height attributes (its view box otherwise).
glm::ivec2 SvgSize(const std::string& svg) {
  // The whitespace required before the attribute name keeps stroke-width from passing for width.
  static const std::regex width(R"re(<svg[^>]*\swidth\s*=\s*"([0-9.]+))re");
  static const std::regex height(R"re(<svg[^>]*\sheight\s*=\s*"([0-9.]+))re");
  static const std::regex box(
      R"re(<svg[^>]*viewBox\s*=\s*"[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+))re");
  std::smatch w, h, b;
  // Only the first 1024 bytes are searched, so a size declared later in the text is not found.
  const std::string head = svg.substr(0, 1024);
  // Both attributes must be found; with only one, the view box decides. Fractions are cut: 63.9
  // becomes 63, and 0.5 becomes 0, which FindTeamLogoImage takes for no picture.
  if (std::regex_search(head, w, width) && std::regex_search(head, h, height))
    return {static_cast<int>(std::atof(w[1].str().c_str())),
            static_cast<int>(std::atof(h[1].str().c_str()))};
  if (std::regex_search(head, b, box))
    return {static_cast<int>(std::atof(b[1].str().c_str())),
            static_cast<int>(std::atof(b[2].str().c_str()))};
  return {0, 0};
}

}  // namespace

TeamLogoImage FindTeamLogoImage(const std::string& name) {
  // Picture names are resolved under the UI folder, as the picture atlas reads them.
  std::optional<std::string> svg = Resources::LoadText("ui/" + name + ".svg");
  if (!svg) return {};
  glm::ivec2 size = SvgSize(*svg);
  if (size.x <= 0 || size.y <= 0) return {};
  return {name, size};
}

Ptr<wire::TeamLogo> TeamLogoTextureInfo::ToTeamLogo() const {
  return OneLayerLogo(id);
}

std::string TeamLogoLibrary::AssetName(int32_t id, bool bigTexture) {
  // Widened before taking the absolute value, since the smallest int32_t has no positive
  // counterpart in 32 bits.
  const int64_t number = std::llabs(static_cast<int64_t>(id));
  return Format("{0}/{1}{2:D2}", bigTexture ? LOGO_DIR : SMALL_LOGO_DIR, LOGO_PREFIX, number);
}

TeamLogoTextureInfo TeamLogoLibrary::Load(int32_t id, bool bigTexture) const {
  TeamLogoImage image = FindTeamLogoImage(AssetName(id, bigTexture));
  if (!image) image = FindTeamLogoImage(std::string(SMALL_LOGO_DIR) + "/" + DEFAULT_LOGO_NAME);
  // The id stays the requested one even when the image is the fallback.
  return {id, image};
}

TeamLogoTextured TeamLogoLibrary::LoadTeamLogo(const Ptr<wire::TeamLogo>& teamLogo,
                                               bool bigTexture) const {
  TeamLogoTextured textured;
  textured.teamLogo = teamLogo;
  if (!teamLogo || !teamLogo->Layers()) return textured;
  for (const Ptr<wire::DecalLayer>& layer : *teamLogo->Layers()) {
    // Null entries are dropped here, so the views can dereference decalLayer unchecked; a layer
    // without a picture stays, with an empty texture.
    if (!layer) continue;
    textured.layers.push_back({layer, Load(layer->DecalId(), bigTexture).image});
  }
  return textured;
}

std::vector<TeamLogoTextureInfo> TeamLogoLibrary::LoadAll(const Settings* settings) const {
  Ptr<List<int32_t>> excluded;
  if (settings && settings->Config()) {
    if (Ptr<wire::TeamConfig> team = settings->Config()->TeamConfig();
        team && team->HasExclusiveTeamLogoDecalIds())
      excluded = team->ExclusiveTeamLogoDecalIds();
  }
  std::vector<TeamLogoTextureInfo> logos;
  const std::string folder = std::string("ui/") + LOGO_DIR;
  const size_t prefix = std::string(LOGO_PREFIX).size();
  for (const std::string& path : Resources::List(folder, ".svg")) {
    // ".../TeamLogo/Team_Logo_05.svg": the picture "TeamLogo/Team_Logo_05", logo -5.
    std::string file = path.substr(path.rfind('/') + 1);
    file = file.substr(0, file.size() - 4);
    if (file.rfind(LOGO_PREFIX, 0) != 0) continue;
    const std::string name = std::string(LOGO_DIR) + "/" + file;
    // The digits after the prefix give a negative id: Team_Logo_12 becomes -12. Reserved ids are
    // compared in this signed form, so a reserved 12 would not exclude it.
    const int32_t id = -std::atoi(file.c_str() + prefix);
    if (excluded && std::find(excluded->begin(), excluded->end(), id) != excluded->end()) continue;
    TeamLogoImage image = FindTeamLogoImage(name);
    if (image) logos.push_back({id, image});
  }
  return logos;
}

Ptr<wire::TeamLogo> TeamLogoLibrary::GetDefaultTeamLogo() {
  return OneLayerLogo(0);
}
