#pragma once

// Offline customization: a purchase is applied to the profile and the car at once (funds,
// premium funds and customization coupons are taken without a funds test, as the screens test
// them before), and drafts are kept in memory by path until the service container is cleared.

#include <string>

#include "customization/customization_manager.h"
#include "engine/runtime/containers.h"
#include "wire/CarCustomizationDraftData.h"

class OfflineCustomizationManager : public CustomizationManager {
  REFLECTED;

 public:
  void Customize(const Ptr<PlayerCar>& playerCar, const Ptr<wire::Customization>& customization,
                 const Ptr<wire::Price>& price, Callback<> onSuccess,
                 Callback<Failure> onFailure) override;

  const Map<std::string, Ptr<wire::CarCustomizationDraftData>>& Drafts() const {
    return *carCustomizationDrafts_;
  }

 protected:
  void InternalSaveThriftDraft(const std::string& draftPath,
                               const wire::CarCustomizationDraftData& draft) override;
  Ptr<wire::CarCustomizationDraftData> InternalLoadThriftDraft(
      const std::string& draftFilePath) override;
  void InternalDeleteThriftDraft(const std::string& draftPath) override;

 private:
  Ptr<Map<std::string, Ptr<wire::CarCustomizationDraftData>>> carCustomizationDrafts_ =
      New<Map<std::string, Ptr<wire::CarCustomizationDraftData>>>();
};
