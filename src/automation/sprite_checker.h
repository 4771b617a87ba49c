// A developer's check of the UI templates' pictures: once enabled, it writes the list of every
// template under the assets folder, then reads the list back and warns about each picture a
// template names by file that is not a sprite of one of the UI's atlases (a folder under
// ui/sprites/). Icon glyphs and theme shapes are not files and are not looked at. It reads the
// templates' data only: nothing is built and no state of the game changes. Nothing in the game
// starts it. Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/template.h"

class SpriteChecker : public Component {
  REFLECTED;

 public:
  // The templates' folder below the assets root ("" for the whole of it).
  static constexpr const char* UI_PREFABS_PATH = "";
  // Where the list of templates goes: by default beside the player's data.
  std::string listFile;

  // Writes the list of templates, one resource name (its path below the assets root without
  // ".yaml") a line, replacing the file.
  void SaveUIPrefabsPathes();
  // Every template file of the folder, then of each sub-folder in name order (depth first), as
  // "<folder>/<file>" below the assets root.
  static std::vector<std::string> GetFilesFromDir(const std::string& folder);
  // Reads the list and checks each template: an error for one that cannot be loaded, a warning
  // for each picture that is not packed. A missing list file throws.
  void CheckSpritesAreInAtlases();
  // True when the picture is a sprite of an atlas ("sprites/<atlas>/<name>" and the atlas holds
  // it).
  static bool CheckSpriteIsPacked(const std::string& picture);

 protected:
  void OnEnable() override;

 private:
  std::filesystem::path ListFile() const;
  // Warns of the node's pictures that are not packed, then of its children's; `path` is the
  // names from the template's root down.
  static void CheckNode(const Template::Node& node, std::string path);
};
