/*
 * Accepts attribution calls and discards them: events, purchases, ad revenue and user properties
 * are neither stored nor sent, and `Start` reports false before it returns.
 */
#include "platform/services/install_attribution.h"

namespace platform {
namespace {

class NoInstallAttribution : public InstallAttribution {
 public:
  void Start(std::function<void(bool)> done) override {
    if (done) done(false);
  }
  // Does not change after `Start`, so code that polls for true would wait forever; the false given
  // to `done` is the signal to go on.
  bool IsInitialized() override { return false; }
  void LogEvent(const std::string&, const nlohmann::json&) override {}
  void LogPurchase(const std::string&, const std::string&, const std::string&,
                   const nlohmann::json&, bool) override {}
  void LogAdRevenue(const AttributionAdRevenue&) override {}
  void SetCustomUserId(const std::string&) override {}
  void SetGlobalProperty(const std::string&, const std::string&) override {}
  // The callback is dropped and never called, so nothing in the game may depend on attribution
  // data arriving.
  void SetDeviceAttributionCallback(std::function<void(const nlohmann::ordered_json&)>) override {}
};

}  // namespace

template <>
std::unique_ptr<InstallAttribution> MakeDesktopService<InstallAttribution>() {
  return std::make_unique<NoInstallAttribution>();
}

}  // namespace platform
