/*
 * Provides in-scene ads that never play: starting does nothing, initialization never completes,
 * and each placement opened is an inert object whose channel is reported empty.
 */
#include "platform/services/in_scene_ads.h"

namespace platform {
namespace {

// Lets callers use a placement without null checks; drawing and tapping have no effect.
class EmptyPlacement : public InSceneAds::Placement {
 public:
  bool ChannelAllowsInteraction() override { return false; }
  void SetRendering(bool) override {}
  void Interact() override {}
};

class NoInSceneAds : public InSceneAds {
 public:
  void Start() override {}
  void Initialize(const InSceneAdsSettings&) override {}
  bool IsInitialized() override { return false; }
  void SetManualCamera(const std::string&) override {}
  bool HasActiveCamera() override { return false; }
  void RegisterUriSchemeHook(const std::string&, std::function<void(const Arguments*)>) override {}
  std::unique_ptr<Placement> OpenPlacement(const std::string&,
                                           PlacementListener listener) override {
    // Runs before the placement is returned, so the listener must not rely on the caller already
    // holding it. The listener is not kept, and `playbackStarted` is never called.
    if (listener.channelEmpty) listener.channelEmpty();
    return std::make_unique<EmptyPlacement>();
  }
};

}  // namespace

template <>
std::unique_ptr<InSceneAds> MakeDesktopService<InSceneAds>() {
  return std::make_unique<NoInSceneAds>();
}

}  // namespace platform
