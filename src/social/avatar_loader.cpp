/*
 * Finds a player's portrait and hands it to a callback as a texture. The LoadAsync overloads
 * reduce each kind of player record to three ids, or to the name of a built-in special portrait
 * that is delivered at once. OrderedLoad tries the ids in turn, social network, photo service,
 * then email avatar, and stops at the first that yields a picture; if none does, it delivers the
 * default portrait. LoadSource serves one id from the disk cache or downloads it on a worker
 * thread, and Load::done carries success back to OrderedLoad. Downloaded bytes must pass the type,
 * placeholder and size checks before they are cached and shown.
 */
#include "social/avatar_loader.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/task.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "net/opponent_game_wrapper.h"
#include "platform/crypto.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "platform/http_client.h"
#include "platform/json.h"
#include "platform/thread_pool.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/results/race_statistics.h"
#include "wire/Config.h"
#include "wire/Opponent.h"
#include "wire/OpponentGame.h"
#include "wire/Profile.h"
#include "wire/ShortProfile.h"
#include "wire/SpecialAppearance.h"
#include "wire/record.h"

REFLECT(AvatarLoader, Object);
SERVICE(AvatarLoader)

namespace fs = std::filesystem;

// One ordered load: the caller's callback, and whether it has been called.
struct AvatarLoader::Load : Object {
  Loaded onLoaded;
  // LoadSource has no result of its own: OrderedLoad reads this flag to decide whether the next
  // source is still needed.
  bool done = false;
  void Finish(const Ptr<Texture2D>& texture) {
    // Set before the callback runs, so the load already counts as finished while the caller's code
    // executes.
    done = true;
    onLoaded.Fire(texture);
  }
};

namespace {

// The photo service's two placeholder portraits.
constexpr const char* kPlaceholderMd5[] = {"72e46dc7f800ba945c7e288e09b013a7",
                                           "05fa7d56733f20668efd97a82e41896d"};

std::string Lower(std::string text) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char holds for bytes above 127 where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Two digits for each byte, high half first: 0xAF gives 10 and 15, so "AF" or "af". The case
// matters to callers, as cache file names use upper case and the placeholder list is compared in
// lower case.
std::string Hex(const std::string& bytes, bool upper) {
  static constexpr char kLower[] = "0123456789abcdef", kUpper[] = "0123456789ABCDEF";
  const char* digits = upper ? kUpper : kLower;
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

bool IsWebAddress(const std::string& url) {
  const std::string lower = Lower(url.substr(0, 8));
  return lower.starts_with("https://") || lower.starts_with("http://");
}

// What a worker brings back from one request.
struct Fetched {
  std::string error;  // empty on success
  std::string contentType;
  std::string body;
  std::string headers;
};

// Runs the request on a pool thread and returns a task that the coroutine awaits. The worker uses
// only its own copies of the arguments and reports trouble through Fetched::error, so no exception
// reaches the awaiting code.
Ptr<Task<Fetched>> Fetch(std::string url, size_t maxBytes) {
  return Task<Fetched>::FromFuture(platform::ThreadPool::Shared().Submit([url, maxBytes] {
    Fetched out;
    // Picture addresses come out of a service's JSON answer, so the scheme is checked here, for
    // every request, rather than where the addresses are built.
    if (!IsWebAddress(url)) {
      out.error = "only http and https addresses are fetched";
      return out;
    }
    try {
      platform::HttpRequest request;
      request.url = url;
      request.timeout = std::chrono::milliseconds(15000);
      request.maxResponseBytes = maxBytes;
      platform::HttpResponse response = platform::SendHttp(request);
      for (const auto& [name, value] : response.headers) {
        out.headers += name + ": " + value + "\n";
      }
      if (auto it = response.headers.find("content-type"); it != response.headers.end()) {
        out.contentType = it->second;
      }
      // The body and headers are kept even for an error status, because the caller's warning logs
      // them.
      if (response.status < 200 || response.status >= 300) {
        out.error = "HTTP " + std::to_string(response.status);
      }
      out.body = std::move(response.body);
    } catch (const std::exception& e) {
      out.error = e.what();
    }
    return out;
  }));
}

// Matching by prefix lets parameters pass: "application/json; charset=utf-8" matches
// "application/json", and "text/javascript" matches "text/j".
bool ContentTypeIs(const std::string& contentType, std::initializer_list<const char*> prefixes) {
  const std::string lower = Lower(contentType);
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](const char* p) { return lower.starts_with(p); });
}

// The address of a JSON answer's picture; empty for none.
std::string PictureAddress(const nlohmann::json& json, bool photoService) {
  // The at() calls throw when a key is missing; LoadSource catches that and treats it as an answer
  // without a picture.
  if (photoService) {
    const auto& entry = json.at("entry").at("gphoto$thumbnail").at("$t");
    return entry.is_string() ? entry.get<std::string>() : std::string();
  }
  const auto& data = json.at("data");
  if (data.contains("is_silhouette") && data["is_silhouette"].is_boolean() &&
      data["is_silhouette"].get<bool>()) {
    return {};
  }
  return data.contains("url") && data["url"].is_string() ? data["url"].get<std::string>()
                                                         : std::string();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

Ptr<Texture2D> Builtin(const std::string& path) {
  // The vector version wins when both exist; null when neither does.
  for (const char* extension : {".svg", ".png"}) {
    if (Resources::Exists(path + extension)) return Texture2D::Load(path + extension);
  }
  return nullptr;
}

}  // namespace

// ---- entry points ----

bool AvatarLoader::LoadAsync(const Ptr<wire::OpponentGame>& game, Loaded onLoaded) {
  if (!game) return false;
  // A special appearance goes before the opponent's own ids, and its lowered enum name is the name
  // of the portrait's file.
  if (OpponentNames::HasSpecialAppearance(*game)) {
    return LoadSpecial(Lower(std::string(wire::EnumName(game->SpecialAppearance()))), onLoaded);
  }
  return LoadAsync(game->Opponent(), std::move(onLoaded));
}

bool AvatarLoader::LoadAsync(const Ptr<wire::Opponent>& opponent, Loaded onLoaded) {
  // A hidden profile answers false and the callback is not called, so the caller has to supply its
  // own picture.
  if (!opponent || opponent->HiddenProfile()) return false;
  return Start(opponent->FacebookId(), opponent->GoogleId(), opponent->GravatarId(),
               std::move(onLoaded));
}

bool AvatarLoader::LoadAsync(const Ptr<OpponentGameWrapper>& opponent, Loaded onLoaded) {
  if (!opponent) return false;
  if (opponent->HasSpecialAppearance) return LoadSpecial(Lower(opponent->OpponentName), onLoaded);
  return LoadAsync(opponent->Opponent, std::move(onLoaded));
}

bool AvatarLoader::LoadAsync(const ::Profile* profile, Loaded onLoaded) {
  if (!profile || !profile->Thrift() || profile->Thrift()->HiddenProfile()) return false;
  const auto& record = *profile->Thrift();
  // A profile record has no ready email hash, so it is computed here; it is empty for an
  // unconfirmed address, which makes OrderedLoad skip that source.
  return Start(record.FacebookId(), record.GoogleId(), GravatarIdOf(record), std::move(onLoaded));
}

bool AvatarLoader::LoadAsync(const FullStatistics* statistics, Loaded onLoaded) {
  if (!statistics) return false;
  if (statistics->HasSpecialAppearance()) {
    return LoadSpecial(Lower(statistics->PlayerName), onLoaded);
  }
  // Tested after the special appearance, so a hidden player with a special appearance still gets
  // that portrait.
  if (statistics->HiddenProfile) return false;
  return Start(statistics->FacebookId, statistics->GoogleId, statistics->GravatarId,
               std::move(onLoaded));
}

bool AvatarLoader::LoadAsync(const Ptr<wire::ShortProfile>& shortProfile, Loaded onLoaded) {
  if (!shortProfile) return false;
  return Start(shortProfile->FacebookId(), shortProfile->GoogleId(), shortProfile->GravatarId(),
               std::move(onLoaded));
}

bool AvatarLoader::LoadAsync(std::string facebookId, std::string googleId, std::string gravatarId,
                             Loaded onLoaded) {
  return Start(std::move(facebookId), std::move(googleId), std::move(gravatarId),
               std::move(onLoaded));
}

bool AvatarLoader::Start(std::string facebookId, std::string googleId, std::string gravatarId,
                         Loaded onLoaded) {
  auto load = New<Load>();
  load->onLoaded = std::move(onLoaded);
  // The result tells whether the coroutine was started, not whether a portrait was found; that
  // arrives through the callback.
  return eventDispatcher->StartCoroutine(
      OrderedLoad(std::move(facebookId), std::move(googleId), std::move(gravatarId), load));
}

bool AvatarLoader::LoadSpecial(const std::string& name, const Loaded& onLoaded) const {
  // The name comes from the server: it must stay a file name inside the avatars' folder.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
      name.find("..") != std::string::npos) {
    Log::Warning("Refused special avatar name '" + name + "'");
    return false;
  }
  Ptr<Texture2D> texture = Builtin(SPECIAL_AVATAR_PREFIX + name);
  if (!texture) return false;
  onLoaded.Fire(texture);
  return true;
}

// ---- the ordered load ----

Routine AvatarLoader::OrderedLoad(std::string facebookId, std::string googleId,
                                  std::string gravatarId, Ptr<Load> load) {
  // The parameters are taken by value because the coroutine outlives the call that started it, and
  // references would dangle after its first suspension.
  if (!facebookId.empty()) co_await LoadSource(Source::SocialNetwork, facebookId, load);
  if (!load->done && !googleId.empty()) co_await LoadSource(Source::PhotoService, googleId, load);
  if (!load->done && !gravatarId.empty()) {
    co_await LoadSource(Source::EmailAvatar, gravatarId, load);
  }
  // Reached with done still false when every id was empty or every source failed, so the callback
  // also gets an answer then.
  if (!load->done) load->Finish(Builtin(DEFAULT_AVATAR));
}

// Success is shown only by load->Finish; each early co_return leaves done false and so passes the
// turn to the next source. The email avatar has a direct picture address, while the other two
// sources first need a JSON request to learn it.
Routine AvatarLoader::LoadSource(Source source, std::string id, Ptr<Load> load) {
  // The prefix keeps equal ids of different services apart: "fb123" and "g+123" hash to different
  // files. GetProfileAvatarFullPath uses the same three prefixes, and the two must change
  // together.
  const char* prefix = source == Source::SocialNetwork  ? "fb"
                       : source == Source::PhotoService ? "g+"
                                                        : "gr";
  const fs::path file = CacheFile(prefix, id);
  if (TryCache(file, load)) co_return;

  std::string pictureUrl;
  if (source == Source::EmailAvatar) {
    const std::string base = ServiceUrl("email");
    if (base.empty()) co_return;
    // d=404 asks for an error instead of a stock image when the address has no portrait, so a
    // missing one fails the request like any other error.
    pictureUrl = base + "/avatar/" + PercentEncode(id) + "?s=200&d=404&r=pg";
  } else {
    const bool photos = source == Source::PhotoService;
    Log::Info(std::string(photos ? "Google id " : "Facebook id ") + id);
    const std::string base = ServiceUrl(photos ? "photos" : "social");
    // No address is configured for this service, so the source is passed over and the cache is
    // left untouched.
    if (base.empty()) co_return;
    const std::string url =
        photos ? base + "/data/entry/api/user/" + PercentEncode(id) + "?alt=json"
               : base + "/v2.6/" + PercentEncode(id) + "/picture?redirect=false&type=large";
    Log::Info("Downloading avatar JSON: " + url);
    Fetched json = co_await Await(Fetch(url, MAX_JSON_BYTES));
    if (!json.error.empty() || !ContentTypeIs(json.contentType, {"application/json", "text/j"})) {
      Log::Warning(Format("Unable to download avatar JSON for url '{0}': {1}\n{2}\n{3}", url,
                          json.error, json.body.substr(0, 512), json.headers));
      // The body in the warning is cut to 512 bytes, which keeps a large error page out of the
      // log.
      WriteCache(file, {});
      co_return;
    }
    try {
      auto parsed = platform::ParseJson(json.body);
      if (!parsed) throw std::runtime_error("not JSON");
      pictureUrl = PictureAddress(*parsed, photos);
    } catch (const std::exception& e) {
      Log::Warning(std::string("Unable to parse avatar JSON to get thumbnail url ") + e.what());
      pictureUrl.clear();
    }
    // The thumbnail's size is part of its path: ".../s64-c/photo.jpg" becomes
    // ".../s200-c/photo.jpg", which asks for 200 pixels, as the email avatar does, instead of 64.
    if (photos) ReplaceAll(pictureUrl, "/s64-c/", "/s200-c/");
    if (pictureUrl.empty()) {
      WriteCache(file, {});
      co_return;
    }
  }

  Log::Info("Downloading avatar: " + pictureUrl);
  Fetched picture = co_await Await(Fetch(pictureUrl, MAX_PICTURE_BYTES));
  Ptr<Texture2D> texture;
  // The placeholder check works on the raw bytes, so it comes before the costlier decoding.
  if (picture.error.empty() && ContentTypeIs(picture.contentType, {"image/"}) &&
      IsValidPicture(picture.body)) {
    texture = Decode(picture.body);
  }
  if (!texture) {
    Log::Warning(Format("Unable to download image using url '{0}': {1}\n{2}\n{3}", pictureUrl,
                        picture.error.empty() ? "not a usable picture" : picture.error,
                        picture.contentType, picture.headers));
    WriteCache(file, {});
    co_return;
  }
  // The downloaded bytes are stored as they came, so a later TryCache decodes them under the same
  // limits. Writing before Finish means the file is in place when the callback runs.
  WriteCache(file, picture.body);
  load->Finish(texture);
}

// ---- cache ----

fs::path AvatarLoader::Root() const {
  return platform::CurrentFolders().cache / "Avatars";
}

fs::path AvatarLoader::CacheFile(const char* prefix, const std::string& id) const {
  // Hashing makes any id a valid file name of fixed length, whatever characters it contains. A
  // change to the prefix, hash or letter case would orphan the files already cached.
  return Root() / Hex(platform::crypto::Sha1(std::string(prefix) + id), true);
}

bool AvatarLoader::TryCache(const fs::path& file, const Ptr<Load>& load) const {
  std::error_code error;
  if (!fs::exists(file, error)) return false;
  const auto written = fs::last_write_time(file, error);
  if (error) return false;
  const auto age = fs::file_time_type::clock::now() - written;
  // The absolute value also expires a file dated far in the future, as after the clock was set
  // back; otherwise its negative age would keep it fresh.
  if (std::chrono::abs(age) > std::chrono::hours(CACHE_HOURS)) return false;
  Log::Info("Loading avatar from " + file.string());
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    Log::Warning("Unable to read avatar " + file.string());
    return false;
  }
  if (bytes.empty()) return false;
  // Bytes that no longer decode count as a miss, so a damaged file leads to a new download.
  Ptr<Texture2D> texture = Decode(bytes);
  if (!texture) return false;
  load->Finish(texture);
  return true;
}

void AvatarLoader::WriteCache(const fs::path& file, const std::string& bytes) const {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  Log::Info("Saving avatar to " + file.string());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed write is only logged; the portrait is still delivered, and the next load downloads it
  // again.
  if (!out) Log::Warning("Unable to save avatar " + file.string());
}

Ptr<Texture2D> AvatarLoader::Decode(const std::string& bytes) const {
  ImageLimits limits;
  limits.maxBytes = MAX_PICTURE_BYTES;
  limits.maxWidth = MAX_PICTURE_SIDE;
  limits.maxHeight = MAX_PICTURE_SIDE;
  // The cast comes before the multiplication, so the product is computed in 64 bits.
  limits.maxPixels = int64_t{MAX_PICTURE_SIDE} * MAX_PICTURE_SIDE;
  const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // The kind is determined from the bytes themselves, not from the content type the server
  // claimed. Only PNG and JPEG go on.
  const ImageKind kind = DetectImageKind(span);
  if (kind != ImageKind::Png && kind != ImageKind::Jpeg) return nullptr;
  int width = 0, height = 0;
  // The size is checked before LoadImage is called, so an oversized picture is refused without
  // being decoded.
  if (!ReadImageSize(span, &width, &height) || width <= 0 || height <= 0 ||
      width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) {
    return nullptr;
  }
  auto texture = New<Texture2D>(1, 1);
  texture->name = "avatar";
  if (!texture->LoadImage(span, limits)) return nullptr;
  return texture;
}

bool AvatarLoader::IsValidPicture(const std::string& bytes) const {
  // The digest is needed in two forms: as lower-case hex for the built-in list, and as raw bytes
  // for the list in the server's config.
  const std::string md5 = platform::crypto::Md5(bytes);
  const std::string hex = Hex(md5, false);
  for (const char* placeholder : kPlaceholderMd5) {
    if (hex == placeholder) return false;
  }
  if (settings && settings->Config() && settings->Config()->GetThriftData()) {
    if (const auto& list = settings->Config()->GetThriftData()->AvatarNonValidMD5Hashes()) {
      for (const wire::Bytes& digest : *list) {
        if (std::string(digest.begin(), digest.end()) == md5) return false;
      }
    }
  }
  return true;
}

std::string AvatarLoader::ServiceUrl(const char* service) const {
  const auto& deployment = platform::CurrentDeployment();
  if (!deployment) return {};
  auto it = deployment->avatarServices.find(service);
  return it == deployment->avatarServices.end() ? std::string() : it->second;
}

// Looks only at the disk and downloads nothing. The sources are tried in the order of OrderedLoad,
// and a file's age is not considered, unlike in TryCache.
std::optional<fs::path> AvatarLoader::GetProfileAvatarFullPath(const ::Profile& profile) const {
  if (!profile.Thrift() || profile.Thrift()->HiddenProfile()) return std::nullopt;
  const auto& record = *profile.Thrift();
  const std::pair<const char*, std::string> sources[] = {
      {"fb", record.FacebookId()}, {"g+", record.GoogleId()}, {"gr", GravatarIdOf(record)}};
  for (const auto& [prefix, id] : sources) {
    if (id.empty()) continue;
    const fs::path file = CacheFile(prefix, id);
    if (std::string(prefix) == "g+") Log::Info("Google id " + id + " path " + file.string());
    std::error_code error;
    if (fs::exists(file, error)) return file;
  }
  return std::nullopt;
}

// ---- helpers ----

std::string AvatarLoader::GravatarIdOf(const wire::Profile& profile) {
  // Only a confirmed address is used; the empty result means "no email avatar" to the callers.
  if (!profile.EmailConfirmed() || profile.Email().empty()) return {};
  std::string email = profile.Email();
  email.erase(0, email.find_first_not_of(" \t"));
  // For an address of blanks only, the line above has erased everything; find_last_not_of then
  // returns npos, and adding 1 wraps to 0, so the erase is still valid.
  email.erase(email.find_last_not_of(" \t") + 1);
  return Hex(platform::crypto::Md5(Lower(email)), true);
}

std::string AvatarLoader::PercentEncode(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // Other bytes become "%" and two hex digits, so an id cannot add a path segment or a query to
    // the service's address: "a/b?" gives "a%2Fb%3F".
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 15]);
    }
  }
  return out;
}

// Scales the texture to the largest size that fits the box with its proportions kept. A 100 by 200
// texture in a 50 by 50 box has aspect 0.5 against 1, so the height limits it: 25 by 50. A 200 by
// 100 texture gives 50 by 25.
glm::vec2 AvatarLoader::Fit(int textureWidth, int textureHeight, float width, float height) {
  const float boxAspect =
      std::fabs(height) < std::numeric_limits<float>::min() ? 1.0f : width / height;
  const float textureAspect =
      textureHeight == 0 ? 1.0f : static_cast<float>(textureWidth) / textureHeight;
  if (boxAspect > textureAspect) {
    return {textureHeight == 0 ? 0.0f : textureWidth * height / textureHeight, height};
  }
  return {width, textureWidth == 0 ? 0.0f : textureHeight * width / textureWidth};
}

AvatarLoader::Loaded AvatarLoader::Apply(TkTexture* widget) {
  Ref<TkTexture> target(widget);
  return {{this, [target](Ptr<Texture2D> texture) {
             // The widget may be gone when the portrait arrives, so it is looked up again at that
             // moment. Its size is read then too, and serves as the box to fit.
             if (TkTexture* w = target.get()) Apply(w, texture, w->Width(), w->Height());
           }}};
}

void AvatarLoader::Apply(TkTexture* widget, const Ptr<Texture2D>& texture, float width,
                         float height) {
  if (!widget || !texture) return;
  const glm::vec2 size = Fit(texture->Width(), texture->Height(), width, height);
  // The cast drops the fraction, so the widget never grows beyond the fitted size.
  widget->SetWidth(static_cast<int>(size.x));
  widget->SetHeight(static_cast<int>(size.y));
  // The portrait becomes a picture made at run time, one per widget: a widget that shows
  // another portrait later replaces its own in place, and lets it go when it goes.
  widget->SetOwnPicture("avatar", *texture);
}
