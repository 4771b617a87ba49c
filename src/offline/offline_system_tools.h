// The platform tools of offline mode: pages are not opened, everything else is the desktop's.
#pragma once

#include <string>

#include "core/device/system_tools.h"

class OfflineSystemTools : public SystemTools {
  REFLECTED;

 public:
  // Opens nothing; reports that nothing was opened.
  bool OpenUrl(const std::string& url) override;
  // A desktop has no share sheet, so nothing offers to share.
  bool IsFacebookSharingEnabled() override { return false; }
  // The build's own version, as the desktop tells it (the settings page and support mails
  // show it).
  std::string GetVersionName() override;
  int32_t GetVersionCode() override;
};
