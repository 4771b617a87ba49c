/*
 * Turns resource paths into file contents, compiled templates and settings objects, and keeps the
 * last two in caches by path. Paths given to the file readers pass `IsSafePath` before they are
 * joined to the root folder, which is searched for on first use. `LoadTemplate` and `Load` look in
 * their cache, then try a file and the registered providers, and store what they made. One mutex
 * guards the caches and provider lists, and it stays locked while a provider, the parser or the
 * compiler runs.
 */
#include "engine/runtime/resources.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/runtime/log_sink.h"
#include "engine/runtime/resource_unloading.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"

namespace {

struct State {
  std::filesystem::path root;
  std::unordered_map<std::string, Ptr<Template>> templates;
  std::unordered_map<std::string, Ptr<Object>> assets;
  // Searched in order of registration, and the first matching prefix decides: with "cars/"
  // registered before "cars/old/", the second is never asked. A provider must not register another
  // one while it runs, since the loop that called it is still walking this list.
  std::vector<std::pair<std::string, Resources::Provider>> providers;
  std::vector<std::pair<std::string, Resources::TemplateProvider>> templateProviders;
  std::recursive_mutex mutex;  // templates load templates they use
};

State& S() {
  static State state;
  return state;
}

// For a program at /opt/game/build/release/app the folders tried are
// /opt/game/build/release/assets, /opt/game/build/assets, /opt/game/assets and so on upwards. If
// the link cannot be read, `exe` is empty, the loop is skipped and "assets" in the working
// directory is used.
std::filesystem::path FindDefaultRoot() {
  if (const char* env = std::getenv("STREVO_ASSETS")) return env;
  // Next to the program (installed), or up from build/<preset>/ to the source tree.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  for (std::filesystem::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "assets", ec)) return dir / "assets";
    // The parent of "/" is "/" itself, so without this the loop would never end.
    if (dir == dir.parent_path()) break;
  }
  return "assets";
}

const std::filesystem::path& RootPath() {
  auto& s = S();
  if (s.root.empty()) s.root = FindDefaultRoot();
  return s.root;
}

std::optional<std::filesystem::path> FileOf(std::string_view path) {
  if (!Resources::IsSafePath(path)) {
    LogSink::Write(LogLevel::Error, "Refused resource path '" + std::string(path) + "'");
    return std::nullopt;
  }
  return RootPath() / std::filesystem::path(std::string(path));
}

}  // namespace

namespace Resources {

// Cached templates and assets stay as they are; call `ClearCache` as well to have them read from
// the new folder. An empty root brings back the default search at the next use.
void SetRoot(std::filesystem::path root) {
  std::lock_guard lock(S().mutex);
  S().root = std::move(root);
}

const std::filesystem::path& Root() {
  return RootPath();
}

bool IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  // `<=` lets the part after a trailing slash be seen: for "ui/" the second round starts at 2, the
  // path's size, finds an empty part and refuses the path.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == ".." || part == ".") return false;
    start = end + 1;
  }
  return true;
}

// An empty file gives an empty string, while a missing one gives nullopt. Binary mode keeps the
// bytes unchanged, which `LoadBytes` relies on.
std::optional<std::string> LoadText(std::string_view path) {
  auto file = FileOf(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) {
  auto text = LoadText(path);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

bool Exists(std::string_view path) {
  auto file = FileOf(path);
  std::error_code ec;
  return file && std::filesystem::is_regular_file(*file, ec);
}

// `extension` needs its dot: ".yaml" finds ui/button.yaml, "yaml" finds nothing. Results are
// relative to the root, not to `folder`, so they can be passed to `LoadText` as they are. Sorting
// is needed because directory iteration has no fixed order.
std::vector<std::string> List(std::string_view folder, std::string_view extension) {
  std::vector<std::string> out;
  std::filesystem::path base = RootPath();
  std::filesystem::path dir = folder.empty() ? base : base / std::string(folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  for (auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
    out.push_back(std::filesystem::relative(entry.path(), base).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A file wins over a provider here, the reverse of `Load`. Null results are not cached, so a path
// that failed is looked up again at the next call.
Ptr<Template> LoadTemplate(std::string_view path) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  std::string key(path);
  if (auto it = s.templates.find(key); it != s.templates.end()) return it->second;
  std::string file = key + ".yaml";
  auto text = LoadText(file);
  if (!text) {
    for (auto& [prefix, provider] : s.templateProviders) {
      if (!key.starts_with(prefix)) continue;
      Ptr<Template> made = provider(key);
      if (made) s.templates[key] = made;
      return made;
    }
    return nullptr;
  }
  DataNode doc = ParseYaml(*text, file);
  Ptr<Template> t = Template::Compile(doc, key);
  s.templates[key] = t;
  return t;
}

// Providers come first, and once a prefix matches, the file is not tried even if the provider
// returns null. A cached asset is returned without comparing it to `type`; the typed overload in
// the header does that with its cast.
Ptr<Object> Load(std::string_view path, const TypeInfo& type) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  std::string key(path);
  if (auto it = s.assets.find(key); it != s.assets.end()) return it->second;
  for (auto& [prefix, provider] : s.providers) {
    if (key.starts_with(prefix)) {
      Ptr<Object> made = provider(key, type);
      if (made) s.assets[key] = made;
      return made;
    }
  }
  auto text = LoadText(key + ".yaml");
  if (!text) return nullptr;
  DataNode doc = ParseYaml(*text, key + ".yaml");
  // Without a `type` key the requested class itself is created. With one, the named class must be
  // the requested class or derived from it.
  const TypeInfo* actual = &type;
  if (const DataNode* t = doc.Find("type")) {
    actual = TypeInfo::Find(t->scalar);
    if (!actual || !actual->IsA(type)) {
      throw DataError(t->Where() + ": '" + t->scalar + "' is not a " + std::string(type.Name()));
    }
  }
  Ptr<Object> asset = actual->Create();
  if (!asset) throw DataError(doc.Where() + ": " + std::string(actual->Name()) + " cannot be made");
  // Turns a field's parse error into an exception, so the first bad value ends the load.
  struct Ctx : ParseContext {
    void Error(const DataNode& at, std::string message) override {
      throw DataError(at.Where() + ": " + message);
    }
  } ctx;
  for (const auto& [field, value] : doc.entries) {
    if (field == "type") continue;
    const FieldInfo* f = actual->FindField(field);
    if (!f || f->kind != FieldInfo::Kind::Value) {
      ctx.Error(value, "'" + std::string(actual->Name()) + "' has no field '" + field + "'");
    }
    f->parse(*asset, value, ctx);
  }
  // Stored only after all fields were parsed, so a faulty file leaves nothing in the cache.
  s.assets[key] = asset;
  return asset;
}

void RegisterProvider(std::string prefix, Provider provider) {
  std::lock_guard lock(S().mutex);
  S().providers.emplace_back(std::move(prefix), std::move(provider));
}

void RegisterTemplateProvider(std::string prefix, TemplateProvider provider) {
  std::lock_guard lock(S().mutex);
  S().templateProviders.emplace_back(std::move(prefix), std::move(provider));
}

void ClearCache() {
  std::lock_guard lock(S().mutex);
  S().templates.clear();
  S().assets.clear();
}

// A count of 1 is the cache's own reference. The test and the erasing happen under the lock, so no
// `Load` can hand out an asset in between.
void UnloadUnused() {
  std::lock_guard lock(S().mutex);
  // An asset held by someone besides the cache is in use: forgetting it would only make a
  // second copy at the next load. Templates are kept: they hold the text of the files and of
  // the generators' descriptions, not meshes or sounds, and the next scene or race would read
  // and compile them all again.
  std::erase_if(S().assets,
                [](const auto& entry) { return !entry.second || entry.second->RefCount() <= 1; });
}

void InstallSceneBuilder(Runtime& runtime) {
  runtime.SetSceneBuilder([](const std::string& name) -> Ptr<Scene> {
    // Checked before "scenes/" is added, so an unsafe name gives null without reaching the
    // template providers.
    if (!IsSafePath(name)) return nullptr;
    Ptr<Template> t = LoadTemplate("scenes/" + name);
    if (!t) return nullptr;
    return t->InstantiateScene(name);
  });
}

}  // namespace Resources
