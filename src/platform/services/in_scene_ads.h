#pragma once
// The in-scene advertising SDK: ad images and videos on surfaces inside the 3D scenes, seen by
// a camera the game names, with revenue reported through a URI-scheme hook.
//
// The desktop has no such SDK: it starts nothing, sees no camera, reports nothing, and every
// placement it opens reports at once that its channel is empty.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/services/installed.h"

namespace platform {

// What the SDK is started with.
struct InSceneAdsSettings {
  std::string appKey;
  std::string appIdentifier;  // the application's package
  int32_t logLevel = 4;
  bool isDebug = false;
};

class InSceneAds {
 public:
  using Arguments = std::map<std::string, std::string>;

  // What a placement tells the game; called on the main thread, possibly from OpenPlacement.
  struct PlacementListener {
    std::function<void()> playbackStarted;  // an ad is playing on the surface
    std::function<void()> channelEmpty;     // the channel has nothing to show
  };

  // One ad surface showing the ads of a channel. Closed when destroyed.
  class Placement {
   public:
    virtual ~Placement() = default;
    // Whether the channel lets the player interact with its ads.
    virtual bool ChannelAllowsInteraction() = 0;
    // Draws the placement's ad on its surface, or stops drawing it.
    virtual void SetRendering(bool on) = 0;
    // The player tapped the surface.
    virtual void Interact() = 0;
  };

  virtual ~InSceneAds() = default;
  // Creates the SDK's own scene set-up.
  virtual void Start() = 0;
  // Starts serving ads; IsInitialized tells when that is done.
  virtual void Initialize(const InSceneAdsSettings& settings) = 0;
  virtual bool IsInitialized() = 0;
  // The camera that looks at the ad surfaces, by the name of its object; empty clears it.
  virtual void SetManualCamera(const std::string& cameraObjectName) = 0;
  virtual bool HasActiveCamera() = 0;
  // Calls `hook` with the arguments of every report under `scheme`; a report without data
  // passes null.
  virtual void RegisterUriSchemeHook(const std::string& scheme,
                                     std::function<void(const Arguments*)> hook) = 0;
  // Opens a placement on `channel`; never null.
  virtual std::unique_ptr<Placement> OpenPlacement(const std::string& channel,
                                                   PlacementListener listener) = 0;
};

template <>
std::unique_ptr<InSceneAds> MakeDesktopService<InSceneAds>();

}  // namespace platform
