/*
 * Finds pictures in the UI templates that no sprite atlas holds, and reports them in the log. It
 * works in two passes joined by a text file: the first writes the path of each template found
 * under the UI folder, the second reads those paths back, loads each template and walks its nodes.
 * OnEnable runs them in that order, so the second pass reads a list just written. Unpacked sprites
 * and templates that fail to load are only logged, while a list file that cannot be opened throws.
 */
#include "automation/sprite_checker.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "core/log.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_picture.h"
#include "platform/data_folders.h"
#include "ui/sprites/ui_asset_manager.h"

REFLECT(SpriteChecker, Component, FIELD(listFile));

namespace {

constexpr std::string_view kTemplateExtension = ".yaml";
constexpr std::string_view kAtlasPrefix = "sprites/";

// Templates are the YAML maps with a tree (components, children or a used template) and no
// `type`; the other YAML files are settings assets and data tables. A file that does not parse
// is listed, so that loading it reports the fault.
bool IsTemplateFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first argument keep the line from being read as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    DataNode doc = ParseYaml(text, file.filename().string());
    return doc.IsMap() && !doc.Find("type") &&
           (doc.Find("components") || doc.Find("children") || doc.Find("use"));
  } catch (const DataError&) {
    return true;
  }
}

}  // namespace

// The path comes by value and grows by this node's name, so siblings do not affect each other: a
// child "Icon" of the root "Shop" is reported as "Shop/Icon".
void SpriteChecker::CheckNode(const Template::Node& node, std::string path) {
  path = path.empty() ? node.name : path + "/" + node.name;
  for (const Template::ComponentSpec& spec : node.components) {
    // Types derived from UiPicture are checked too; a component whose type is unknown is passed
    // over.
    if (!spec.type || !spec.type->IsA(UiPicture::StaticType())) continue;
    for (const Template::Assignment& a : spec.assignments) {
      if (!a.field || a.field->name != "picture" || !a.value.IsScalar()) continue;
      const std::string& picture = a.value.scalar;
      // A name without a folder is an icon glyph or a theme shape, not a sprite.
      if (picture.find('/') == std::string::npos) continue;
      if (!CheckSpriteIsPacked(picture))
        Log::Warning("Sprite \"" + picture + "\" is not packed: " + path);
    }
  }
  // The children get the path that now includes this node.
  for (const Template::Node& child : node.children) CheckNode(child, path);
}

void SpriteChecker::OnEnable() {
  SaveUIPrefabsPathes();
  CheckSpritesAreInAtlases();
}

std::filesystem::path SpriteChecker::ListFile() const {
  return listFile.empty() ? platform::CurrentFolders().data / "UIPrefabsList.txt"
                          : std::filesystem::path(listFile);
}

// Returns paths relative to the resource root, a folder's own files before those of its
// subfolders. A folder "ui" with "a.yaml" and "lobby/b.yaml" gives "ui/a.yaml", then
// "ui/lobby/b.yaml".
std::vector<std::string> SpriteChecker::GetFilesFromDir(const std::string& folder) {
  const std::filesystem::path dir = Resources::Root() / folder;
  std::vector<std::filesystem::path> files, folders;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_directory())
      folders.push_back(entry.path());
    else if (entry.is_regular_file() && entry.path().extension() == kTemplateExtension)
      files.push_back(entry.path());
  }
  // Directory iteration has no set order; sorting keeps the list the same from run to run.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  auto below = [&folder](const std::filesystem::path& p) {
    return folder.empty() ? p.filename().string() : folder + "/" + p.filename().string();
  };
  std::vector<std::string> found;
  for (const auto& file : files)
    if (IsTemplateFile(file)) found.push_back(below(file));
  for (const auto& sub : folders) {
    std::vector<std::string> deeper = GetFilesFromDir(below(sub));
    found.insert(found.end(), deeper.begin(), deeper.end());
  }
  return found;
}

void SpriteChecker::SaveUIPrefabsPathes() {
  std::ofstream out(ListFile(), std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("Cannot write " + ListFile().string());
  for (std::string path : GetFilesFromDir(UI_PREFABS_PATH)) {
    // Cuts the extension, which every path found is known to have: "ui/a.yaml" becomes "ui/a", the
    // form that is later passed to LoadTemplate.
    path.resize(path.size() - kTemplateExtension.size());
    out << path << '\n';
  }
}

void SpriteChecker::CheckSpritesAreInAtlases() {
  std::ifstream in(ListFile(), std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + ListFile().string());
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    Ptr<Template> t;
    try {
      t = Resources::LoadTemplate(line);
    } catch (const DataError&) {
      // A template that does not parse ends up with the same message as a missing one, and the
      // pass goes on to the next line.
      t = nullptr;
    }
    if (!t) {
      Log::Error("Prefab not found: " + line);
      continue;
    }
    CheckNode(t->RootNode(), "");
  }
}

// The first folder after the prefix names the atlas and the rest names the sprite:
// "sprites/shop/icons/coin" looks for "icons/coin" in "shop". A path outside the prefix, or one
// like "sprites/coin" without an atlas folder, counts as not packed.
bool SpriteChecker::CheckSpriteIsPacked(const std::string& picture) {
  if (!picture.starts_with(kAtlasPrefix)) return false;
  const std::string rest = picture.substr(kAtlasPrefix.size());
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return false;
  Ptr<SpriteAtlas> atlas = SpriteAtlas::Load(rest.substr(0, slash));
  return atlas && atlas->GetSprite(rest.substr(slash + 1)) != nullptr;
}
