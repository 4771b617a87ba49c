#pragma once
// Dresses a screen or a scene in the running holiday's look: while a holiday runs, each skin
// entry of that holiday hides the objects the skin replaces and puts its template under its
// anchor. Without a running holiday, or for the entries of other holidays, nothing changes.
//
//   HolidaySkin:
//     deactivateSceneObjects: [Background]
//     eventSkins:
//       - {SpecialAppearance: CHRISTMAS_2020, Anchor: Decor, PrefabPath: Holiday/Skin-Lobby}
//
// Applied once, when the component starts. Main thread only.

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "wire/SpecialAppearance.h"

class HolidayManager;
class UIAssetManager;

class HolidaySkin : public Component {
  REFLECTED;

 public:
  // One holiday's look: the template at `PrefabPath` goes under the object at `Anchor` (a path
  // below the skin's object; empty for the object itself). The holiday is given by its name.
  struct EventSkin {
    wire::SpecialAppearance SpecialAppearance{};
    std::string Anchor;
    std::string PrefabPath;
    static bool ParseData(const DataNode& node, EventSkin& out, ParseContext& ctx);
  };

  Inject<HolidayManager> holidayManager{this};
  Inject<UIAssetManager> assetManager{this};

  // Paths below the skin's object of what a skin replaces.
  std::vector<std::string> deactivateSceneObjects;
  std::vector<EventSkin> eventSkins;

  // The objects made by the applied skins.
  const std::vector<Ref<SceneObject>>& Applied() const { return applied_; }

  void Start() override;

 private:
  std::vector<Ref<SceneObject>> applied_;
};
