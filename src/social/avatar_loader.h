#pragma once
// Fetches the small portrait shown for a player: from the player's linked accounts in a fixed
// order (the social network, the photo service, the e-mail avatar service), kept in a file
// cache for 48 hours, refused when it is one of the services' placeholder pictures, else the
// built-in default. Bots with a special appearance get a built-in picture instead.
//
// Other players' ids and names come from the server and are treated as outside input: ids are
// percent-encoded into the services' addresses, only http and https are fetched (redirects
// too), downloads and pictures are capped in bytes and pixels, and a name that would leave the
// avatars' folder is refused. Downloads run on a worker; the routine that waits for them runs on
// the event dispatcher, and callbacks come on the main thread. A load that cannot produce a
// picture for a hidden profile never calls back.

#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/render/image_codec.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class FullStatistics;
class OpponentGameWrapper;
class Profile;
class Settings;
class Texture2D;
class TkTexture;

class AvatarLoader : public Object {
  REFLECTED;

 public:
  using Loaded = Callback<Ptr<Texture2D>>;

  static constexpr const char* DEFAULT_AVATAR = "Avatars/icon-avatar";
  static constexpr const char* SPECIAL_AVATAR_PREFIX = "Avatars/icon-avatar-";
  static constexpr int CACHE_HOURS = 48;
  // Bounds on what a service may send.
  static constexpr size_t MAX_JSON_BYTES = 64 * 1024;
  static constexpr size_t MAX_PICTURE_BYTES = 2u << 20;
  static constexpr int MAX_PICTURE_SIDE = 1024;

  Inject<Settings> settings{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  // Each starts a load and answers whether one was started; one that was not never calls back.
  bool LoadAsync(const Ptr<wire::OpponentGame>& game, Loaded onLoaded);
  bool LoadAsync(const Ptr<wire::Opponent>& opponent, Loaded onLoaded);
  bool LoadAsync(const Ptr<OpponentGameWrapper>& opponent, Loaded onLoaded);
  bool LoadAsync(const ::Profile* profile, Loaded onLoaded);
  bool LoadAsync(const FullStatistics* statistics, Loaded onLoaded);
  bool LoadAsync(const Ptr<wire::ShortProfile>& shortProfile, Loaded onLoaded);
  bool LoadAsync(std::string facebookId, std::string googleId, std::string gravatarId,
                 Loaded onLoaded);

  // Shows `texture` on `widget`, fitted into its current box.
  Loaded Apply(TkTexture* widget);
  static void Apply(TkTexture* widget, const Ptr<Texture2D>& texture, float width, float height);

  // The texture's size fitted into a box of `width` x `height`, keeping its aspect.
  static glm::vec2 Fit(int textureWidth, int textureHeight, float width, float height);

  // The first cached picture of a visible profile, in the order of the sources.
  std::optional<std::filesystem::path> GetProfileAvatarFullPath(const ::Profile& profile) const;

  // The cache folder, and a source's file for an account id.
  std::filesystem::path Root() const;
  std::filesystem::path CacheFile(const char* prefix, const std::string& id) const;

  // The e-mail avatar service's id of a profile: the MD5 of its confirmed address.
  static std::string GravatarIdOf(const wire::Profile& profile);
  // Characters outside the unreserved set as %XX.
  static std::string PercentEncode(const std::string& text);

  // Whether downloaded bytes are a real portrait and not a service's placeholder.
  bool IsValidPicture(const std::string& bytes) const;

 private:
  struct Load;
  enum class Source { SocialNetwork, PhotoService, EmailAvatar };

  bool Start(std::string facebookId, std::string googleId, std::string gravatarId, Loaded onLoaded);
  bool LoadSpecial(const std::string& name, const Loaded& onLoaded) const;
  [[nodiscard]] Routine OrderedLoad(std::string facebookId, std::string googleId,
                                    std::string gravatarId, Ptr<Load> load);
  [[nodiscard]] Routine LoadSource(Source source, std::string id, Ptr<Load> load);
  bool TryCache(const std::filesystem::path& file, const Ptr<Load>& load) const;
  void WriteCache(const std::filesystem::path& file, const std::string& bytes) const;
  Ptr<Texture2D> Decode(const std::string& bytes) const;
  std::string ServiceUrl(const char* service) const;
};
