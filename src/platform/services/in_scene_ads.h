#pragma once
// The in-scene advertising SDK: ad images and videos on surfaces inside the 3D scenes, seen by
// a camera the game names, with revenue reported through a URI-scheme hook.
//
// The desktop has no such SDK: it starts nothing, sees no camera and reports nothing.

#include <functional>
#include <map>
#include <string>

#include "platform/services/installed.h"

namespace platform {

class InSceneAds {
 public:
  using Arguments = std::map<std::string, std::string>;
  virtual ~InSceneAds() = default;
  // Creates the SDK's own scene set-up.
  virtual void Start() = 0;
  // The camera that looks at the ad surfaces, by the name of its object; empty clears it.
  virtual void SetManualCamera(const std::string& cameraObjectName) = 0;
  virtual bool HasActiveCamera() = 0;
  // Calls `hook` with the arguments of every report under `scheme`; a report without data
  // passes null.
  virtual void RegisterUriSchemeHook(const std::string& scheme,
                                     std::function<void(const Arguments*)> hook) = 0;
};

template <>
std::unique_ptr<InSceneAds> MakeDesktopService<InSceneAds>();

}  // namespace platform
