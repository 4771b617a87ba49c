// Pictures and UI templates by name. Sprite atlases are folders of SVG (or PNG) pictures under
// assets/ui/sprites/<atlas>/; pictures by path live under assets/ui/sprites/<path>. A missing
// picture is never an error for the caller: a warning is logged and nothing is returned, and
// the caller's widget stays empty.
//
//   Ptr<UiSprite> gold = assets->LoadSpriteFromAtlas("Reward-Gold", "Main");
//   if (gold) gold->ApplyTo(icon);                        // a TkSprite shows it
//   auto* card = assets->InstantiatePrefab<ItemCard>("ui/kit/item_card", row);
//
// Atlases are kept once loaded; ClearAtlases (memory clean-up) drops all but those whose name
// begins with "Main". Main thread only.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/scene_object.h"

class SceneObject;
class TkSprite;
class UiPicture;
class UIManager;

// One picture: the atlas folder (empty for a picture by path) and its name, as the UI's
// picture names write them ("sprites/Main/Reward-Gold").
class UiSprite : public Object {
 public:
  UiSprite(std::string atlas, std::string name)
      : atlas_(std::move(atlas)), name_(std::move(name)) {}
  const std::string& Atlas() const { return atlas_; }
  const std::string& Name() const { return name_; }
  std::string PictureName() const { return atlas_.empty() ? name_ : atlas_ + "/" + name_; }
  // Shows the picture on a toolkit sprite or a canvas picture.
  void ApplyTo(TkSprite* sprite) const;
  void ApplyTo(UiPicture* picture) const;

 private:
  std::string atlas_, name_;
};

// A loaded atlas: the names of its pictures.
class SpriteAtlas : public Object {
 public:
  SpriteAtlas(std::string name, std::string folder, std::set<std::string, std::less<>> sprites)
      : name_(std::move(name)), folder_(std::move(folder)), sprites_(std::move(sprites)) {}
  const std::string& Name() const { return name_; }
  // Null when the atlas has no such picture.
  Ptr<UiSprite> GetSprite(std::string_view name) const;
  size_t Count() const { return sprites_.size(); }
  // The atlas under assets/ui/sprites/<name>/, or null when there is no such folder.
  static Ptr<SpriteAtlas> Load(std::string_view name);

 private:
  std::string name_, folder_;
  std::set<std::string, std::less<>> sprites_;
};

class BadgeColorConfig;

class UIAssetManager : public Object {
  REFLECTED;

 public:
  // A picture by path below the sprites folder; the warning unless suppressed.
  Ptr<UiSprite> LoadSprite(std::string_view name, bool suppress_warning = false);
  Ptr<UiSprite> LoadTexture2D(std::string_view name);
  Ptr<UiSprite> LoadSpriteFromAtlas(std::string_view sprite_name, std::string_view atlas_name);
  SpriteAtlas* GetAtlas(std::string_view atlas_name);
  void ClearAtlases();
  // The dealer's badge colours (the resource cache keeps them); null when the asset is
  // missing.
  Ptr<BadgeColorConfig> GetBadgeConfig();
  size_t CachedAtlasCount() const { return atlases_->size(); }
  bool IsAtlasCached(const std::string& name) const { return atlases_->Contains(name); }

  // A copy of the template under `root`, switched on; right-to-left texts are fixed. With
  // `set_prefab_size_to_root` the root takes the template's size first.
  Ptr<SceneObject> InstantiatePrefab(const SceneObject& prefab, SceneObject* root,
                                     bool set_prefab_size_to_root = false);
  Ptr<SceneObject> InstantiatePrefab(std::string_view prefab_path, SceneObject* root,
                                     bool set_prefab_size_to_root = false);
  template <class T>
  T* InstantiatePrefab(std::string_view prefab_path, SceneObject* root,
                       bool set_prefab_size_to_root = false) {
    Ptr<SceneObject> o = InstantiatePrefab(prefab_path, root, set_prefab_size_to_root);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  Ptr<SceneObject> Finish(Ptr<SceneObject> instance);
  // The root takes the prefab's size: a toolkit widget's dimensions, else a canvas rectangle's.
  static void SetNewSizeToPrefabRoot(const SceneObject& prefab, SceneObject& root);
  Ptr<Map<std::string, Ptr<SpriteAtlas>>> atlases_ = New<Map<std::string, Ptr<SpriteAtlas>>>();
};
