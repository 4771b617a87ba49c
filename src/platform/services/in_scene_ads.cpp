#include "platform/services/in_scene_ads.h"

namespace platform {
namespace {

class NoInSceneAds : public InSceneAds {
 public:
  void Start() override {}
  void SetManualCamera(const std::string&) override {}
  bool HasActiveCamera() override { return false; }
  void RegisterUriSchemeHook(const std::string&, std::function<void(const Arguments*)>) override {}
};

}  // namespace

template <>
std::unique_ptr<InSceneAds> MakeDesktopService<InSceneAds>() {
  return std::make_unique<NoInSceneAds>();
}

}  // namespace platform
