/*
 * Stands in for the consent SDK with fixed answers: each request finishes inside the call without
 * an error, and no state is kept between calls.
 */
#include "platform/services/consent_sdk.h"

namespace platform {
namespace {

class NoConsentSdk : public ConsentSdk {
 public:
  void RequestInfoUpdate(bool, Done done) override {
    // An empty optional means no error, so a caller's consent flow goes on to its next step
    // instead of its failure path.
    if (done) done(std::nullopt);
  }
  void LoadAndShowFormIfRequired(Done done) override {
    if (done) done(std::nullopt);
  }
  void ShowPrivacyOptionsForm(Done done) override {
    if (done) done(std::nullopt);
  }
  // Stays false although `Status` says NotRequired, so code that asks for ads must test this and
  // not infer it from the status.
  bool CanRequestAds() override { return false; }
  bool IsFormAvailable() override { return false; }
  ConsentStatus Status() override { return ConsentStatus::NotRequired; }
  PrivacyOptionsRequirementStatus PrivacyOptionsRequirement() override {
    return PrivacyOptionsRequirementStatus::NotRequired;
  }
  void Reset() override {}
};

}  // namespace

template <>
std::unique_ptr<ConsentSdk> MakeDesktopService<ConsentSdk>() {
  return std::make_unique<NoConsentSdk>();
}

}  // namespace platform
