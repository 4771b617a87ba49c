#pragma once
// Team logos: a TeamLogo record is a list of decal layers, each naming a logo picture by its
// decal id ("TeamLogo/Team_Logo_05" for -5 or 5, zero-padded to two digits) and placing it with
// an offset, an angle, a whole-number scale and a mirror flag. The library pairs each layer
// with its picture, lists the logos a new team may choose (those of the large folder that the
// team configuration does not reserve) and makes the default logo. A missing picture falls back
// to "TeamLogoSmall/Default_Logo" for both sizes; when that is missing too the layer has none.
//
//   TeamLogoTextured logo = library->LoadTeamLogo(team->Logo(), false);
//   for (const TeamLogoTexturedLayer& layer : logo.layers) ...;
//
// Stateless: pictures are looked up on every call. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class Settings;

// A logo picture as the UI draws it: its picture name and its size in pixels. An empty name is
// no picture.
struct TeamLogoImage {
  std::string name;
  glm::ivec2 size{0, 0};
  explicit operator bool() const { return !name.empty(); }
};

// One logo a new team may choose.
struct TeamLogoTextureInfo {
  int32_t id = 0;  // the decal id: minus the logo's number
  TeamLogoImage image;
  // A one-layer logo of this picture, unplaced, white: what a created team sends.
  Ptr<wire::TeamLogo> ToTeamLogo() const;
};

struct TeamLogoTexturedLayer {
  Ptr<wire::DecalLayer> decalLayer;
  TeamLogoImage texture;  // the layer's picture or the fallback; empty when neither exists
};

// A logo ready to draw: one entry per layer of the record, in its order.
struct TeamLogoTextured {
  std::vector<TeamLogoTexturedLayer> layers;
  Ptr<wire::TeamLogo> teamLogo;
};

class TeamLogoLibrary : public Object {
  REFLECTED;

 public:
  static constexpr const char* LOGO_DIR = "TeamLogo";
  static constexpr const char* SMALL_LOGO_DIR = "TeamLogoSmall";
  static constexpr const char* LOGO_PREFIX = "Team_Logo_";
  static constexpr const char* DEFAULT_LOGO_NAME = "Default_Logo";

  // Empty layers for a missing record or one without a layer list.
  TeamLogoTextured LoadTeamLogo(const Ptr<wire::TeamLogo>& teamLogo, bool bigTexture) const;
  // The logos of the large folder in name order, less the configuration's reserved ids.
  std::vector<TeamLogoTextureInfo> LoadAll(const Settings* settings) const;
  // One white, unplaced layer of decal id 0; a new record on every call.
  static Ptr<wire::TeamLogo> GetDefaultTeamLogo();

  // The picture name of a decal id in the folder of a size (no extension).
  static std::string AssetName(int32_t id, bool bigTexture);

 private:
  TeamLogoTextureInfo Load(int32_t id, bool bigTexture) const;
};

// The picture of a name ("TeamLogo/Team_Logo_05") with its size, or an empty one when the
// assets have no such picture.
TeamLogoImage FindTeamLogoImage(const std::string& name);
