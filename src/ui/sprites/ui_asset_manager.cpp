/*
 * Finds pictures and builds scene objects from templates, by name. A UiSprite holds only names,
 * not pixels: the lookups check that a file exists, and ApplyTo later hands the name to the widget
 * that shows it. Atlas lookups go through GetAtlas, which lists a folder on first use and caches
 * the resulting set of names, while pictures by path are checked on disk each time. Both
 * InstantiatePrefab overloads end in Finish, which switches the copy on and adjusts its texts for
 * right-to-left languages.
 */
#include "ui/sprites/ui_asset_manager.h"

#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/badge_color_config.h"
#include "ui/text/localization.h"

REFLECT(UIAssetManager, Object);
SERVICE(UIAssetManager)

namespace {
constexpr std::string_view kFolder = "ui/sprites/";

// The path carries no extension; either format is enough for the picture to count as present.
bool PictureExists(std::string_view path) {
  const std::string base = std::string(kFolder) + std::string(path);
  return Resources::Exists(base + ".svg") || Resources::Exists(base + ".png");
}
}  // namespace

void UiSprite::ApplyTo(TkSprite* sprite) const {
  if (!sprite) return;
  sprite->SetAtlas(atlas_);
  sprite->SetSpriteName(name_);
}

// A canvas picture takes one joined name, while a toolkit sprite takes atlas and name apart.
void UiSprite::ApplyTo(UiPicture* picture) const {
  if (picture) picture->SetPicture(PictureName());
}

Ptr<UiSprite> SpriteAtlas::GetSprite(std::string_view name) const {
  // Each hit makes a new UiSprite with its own copies of the names, so a sprite stays usable after
  // ClearAtlases has dropped its atlas.
  if (!sprites_.contains(name)) return nullptr;
  return New<UiSprite>(folder_, std::string(name));
}

Ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view name) {
  if (name.empty() || !Resources::IsSafePath(name)) return nullptr;
  const std::string folder = std::string(kFolder) + std::string(name);
  std::set<std::string, std::less<>> sprites;
  for (const char* ext : {".svg", ".png"}) {
    for (const std::string& path : Resources::List(folder, ext)) {
      const size_t slash = path.find_last_of('/');
      std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
      // Cuts the extension by length: "Reward-Gold.svg" has 15 characters and keeps 11,
      // "Reward-Gold".
      file.resize(file.size() - std::string_view(ext).size());
      // A picture stored both as SVG and as PNG gives a single entry, since the set ignores the
      // second insert.
      sprites.insert(std::move(file));
    }
  }
  if (sprites.empty()) return nullptr;
  // Picture names start at "sprites/", whereas the file lookups above start at "ui/sprites/"; the
  // two prefixes must not be swapped.
  return New<SpriteAtlas>(std::string(name), "sprites/" + std::string(name), std::move(sprites));
}

Ptr<UiSprite> UIAssetManager::LoadSprite(std::string_view name, bool suppress_warning) {
  if (name.empty()) {
    if (!suppress_warning) Log::Warning("Sprite " + std::string(name) + " not found!");
    return nullptr;
  }
  // The order matters: a name that IsSafePath rejects never reaches the file lookup.
  if (!Resources::IsSafePath(name) || !PictureExists(name)) {
    if (!suppress_warning) Log::Warning("Sprite " + std::string(name) + " not found!");
    return nullptr;
  }
  // The atlas part stays empty, so PictureName returns the whole path without a joining slash.
  return New<UiSprite>(std::string(), "sprites/" + std::string(name));
}

Ptr<UiSprite> UIAssetManager::LoadTexture2D(std::string_view name) {
  if (name.empty() || !Resources::IsSafePath(name) || !PictureExists(name)) {
    Log::Warning("Texture2D " + std::string(name) + " not found!");
    return nullptr;
  }
  return New<UiSprite>(std::string(), "sprites/" + std::string(name));
}

Ptr<BadgeColorConfig> UIAssetManager::GetBadgeConfig() {
  return Resources::Load<BadgeColorConfig>("Config/BadgeColorConfig");
}

// The returned pointer is borrowed from the cache and must not be kept across ClearAtlases. Only
// atlases that loaded are cached, so a missing one is searched for, and warned about, on every
// call.
SpriteAtlas* UIAssetManager::GetAtlas(std::string_view atlas_name) {
  const std::string name(atlas_name);
  if (Ptr<SpriteAtlas>* found = atlases_->Find(name)) return found->get();
  Ptr<SpriteAtlas> atlas = SpriteAtlas::Load(name);
  if (!atlas) {
    Log::Warning("UI Asset Manager. atlas not found - " + name);
    return nullptr;
  }
  atlases_->Set(name, atlas);
  return atlas.get();
}

Ptr<UiSprite> UIAssetManager::LoadSpriteFromAtlas(std::string_view sprite_name,
                                                  std::string_view atlas_name) {
  SpriteAtlas* atlas = GetAtlas(atlas_name);
  if (!atlas) return nullptr;
  Ptr<UiSprite> sprite;
  // An exception from the lookup is logged and becomes null, so callers have one failure case to
  // handle.
  try {
    sprite = atlas->GetSprite(sprite_name);
  } catch (const std::exception& e) {
    Log::Warning(std::string("atlas.GetSprite exception: ") + e.what());
    return nullptr;
  }
  if (!sprite) {
    Log::Warning("Sprite : " + std::string(sprite_name) +
                 ", not found in atlas: " + std::string(atlas_name));
  }
  return sprite;
}

void UIAssetManager::ClearAtlases() {
  // Names are gathered first and erased afterwards, because erasing inside the loop would change
  // the map while it is being walked.
  std::vector<std::string> drop;
  for (const auto& [name, atlas] : *atlases_) {
    // Tests for a prefix, not equality: "Main" and "MainMenu" stay, "Flags" goes.
    if (name.rfind("Main", 0) != 0) drop.push_back(name);
  }
  for (const auto& name : drop) atlases_->Erase(name);
}

Ptr<SceneObject> UIAssetManager::Finish(Ptr<SceneObject> instance) {
  if (!instance) return nullptr;
  instance->SetActive(true);
  // The text engine orders and joins right-to-left letters itself; what a right-to-left
  // language changes is each text's direction and, for Persian, its font.
  if (IsRightToLeft(Options::GetLanguage()))
    DependencyInjector::Resolve<UIManager>()->FixPersianTexts(instance.get(), true, true);
  return instance;
}

Ptr<SceneObject> UIAssetManager::InstantiatePrefab(const SceneObject& prefab, SceneObject* root,
                                                   bool set_prefab_size_to_root) {
  // The root is resized before the copy is made, so the copy is created under a root that already
  // has its new size.
  if (set_prefab_size_to_root && root) SetNewSizeToPrefabRoot(prefab, *root);
  return Finish(Instantiate(prefab, root));
}

void UIAssetManager::SetNewSizeToPrefabRoot(const SceneObject& prefab, SceneObject& root) {
  // The prefab's component decides: if it has a TkWidget but the root has none, nothing is resized
  // and the UiRect branch is not tried.
  if (auto* from = prefab.GetComponent<TkWidget>()) {
    if (auto* to = root.GetComponent<TkWidget>()) to->SetDimensions(from->Width(), from->Height());
  } else if (auto* fromRect = prefab.GetComponent<UiRect>()) {
    if (auto* toRect = root.GetComponent<UiRect>()) toRect->SetSize(fromRect->Size());
  }
}

Ptr<SceneObject> UIAssetManager::InstantiatePrefab(std::string_view prefab_path, SceneObject* root,
                                                   bool set_prefab_size_to_root) {
  Ptr<Template> t = Resources::LoadTemplate(prefab_path);
  // Unlike a missing picture, a missing template is an exception, so callers of the path overloads
  // must expect std::runtime_error.
  if (!t) throw std::runtime_error("no template to instantiate: " + std::string(prefab_path));
  Ptr<SceneObject> instance = t->Instantiate(root);
  // The size is read from the new copy's own TkWidget, so this step has to follow Instantiate.
  if (set_prefab_size_to_root && root && instance) {
    if (auto* from = instance->GetComponent<TkWidget>()) {
      if (auto* to = root->GetComponent<TkWidget>())
        to->SetDimensions(from->Width(), from->Height());
    }
  }
  return Finish(std::move(instance));
}
