/*
 * Answers the desktop's request for ad mediation with a stateless object whose commands do nothing
 * and whose queries report no ad and no country.
 */
#include "platform/services/ad_mediation.h"

namespace platform {
namespace {

class NoAdMediation : public AdMediation {
 public:
  // The handlers are dropped, not stored, so no callback ever follows `Initialize`, `Load` or
  // `Show`; code that waits for one would wait forever.
  void SetHandlers(Handlers) override {}
  void Initialize() override {}  // never initialized: there is no ad network here
  void SetUserId(const std::string&) override {}
  void SetExtraParameter(const std::string&, const std::string&) override {}
  void Load(int, const std::string&) override {}
  // Stays false even after `Load` for the same arguments.
  bool IsReady(int, const std::string&) override { return false; }
  void Show(int, const std::string&, const std::string&) override {}
  void DestroyBanner(const std::string&) override {}
  void SetBannerExtraParameter(const std::string&, const std::string&,
                               const std::string&) override {}
  void CreateBanner(const std::string&, MediationBannerPosition, bool) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  void SetBannerBackgroundColor(const std::string&, float, float, float, float) override {}
  std::string CountryCode() override { return {}; }
};

}  // namespace

template <>
std::unique_ptr<AdMediation> MakeDesktopService<AdMediation>() {
  // Each call makes a separate object, owned by the caller.
  return std::make_unique<NoAdMediation>();
}

}  // namespace platform
