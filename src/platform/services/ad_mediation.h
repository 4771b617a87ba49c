#pragma once
// The ad-mediation SDK: it loads and shows interstitials, rewarded videos and banners by ad-unit
// id and reports back through the handlers the caller sets, on the main thread.
//
// The desktop has no ad network: its SDK never reports itself initialized, so nothing is ever
// loaded or shown.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/services/installed.h"

namespace platform {

struct MediationAd {
  std::string networkName;
  std::string creativeIdentifier;
  std::string adUnitIdentifier;
  double revenue = 0;
  std::string revenuePrecision;
  std::string placement;
  std::string format;  // the SDK's own name of the format ("INTER", "REWARDED", "BANNER")
};

struct MediationError {
  int32_t code = 0;
  std::string message;
  static constexpr int32_t NoFill = 204;
  static constexpr int32_t NoNetwork = -1009;
  static constexpr int32_t NetworkTimeout = -1001;
  static constexpr int32_t NetworkError = -1000;
  bool IsInternetError() const {
    return code == NoNetwork || code == NetworkTimeout || code == NetworkError;
  }
};

// What a rewarded ad reports as earned; the SDK marks it valid or not.
struct MediationReward {
  std::string label;
  int32_t amount = 0;
  bool valid = false;
};

enum class MediationBannerPosition {
  TopCenter,
  BottomCenter,
  TopRight,
  TopLeft,
  BottomRight,
  BottomLeft
};

class AdMediation {
 public:
  struct Handlers {
    std::function<void()> sdkInitialized;
    // Per full-screen format (0 interstitial, 1 rewarded).
    std::function<void(int format, const std::string& unit, const MediationAd&)> displayed;
    std::function<void(int format, const std::string& unit, const MediationAd&)> hidden;
    std::function<void(int format, const std::string& unit, const MediationError&,
                       const MediationAd&)>
        displayFailed;
    std::function<void(int format, const std::string& unit, const MediationAd&)> loaded;
    std::function<void(int format, const std::string& unit, const MediationError&)> loadFailed;
    std::function<void(int format, const std::string& unit, const MediationAd&)> revenuePaid;
    std::function<void(int format, const std::string& unit, const MediationAd&)> clicked;
    std::function<void(const std::string& unit, const MediationReward&, const MediationAd&)>
        rewardReceived;
    std::function<void(const std::string& unit, const MediationAd&)> bannerLoaded;
    std::function<void(const std::string& unit, const MediationError&)> bannerLoadFailed;
    std::function<void(const std::string& unit, const MediationAd&)> bannerRevenuePaid;
  };
  static constexpr int Interstitial = 0;
  static constexpr int Rewarded = 1;

  virtual ~AdMediation() = default;
  virtual void SetHandlers(Handlers handlers) = 0;
  virtual void Initialize() = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetExtraParameter(const std::string& name, const std::string& value) = 0;
  virtual void Load(int format, const std::string& unit) = 0;
  virtual bool IsReady(int format, const std::string& unit) = 0;
  virtual void Show(int format, const std::string& unit, const std::string& placement) = 0;
  virtual void DestroyBanner(const std::string& unit) = 0;
  virtual void SetBannerExtraParameter(const std::string& unit, const std::string& name,
                                       const std::string& value) = 0;
  virtual void CreateBanner(const std::string& unit, MediationBannerPosition position,
                            bool adaptive) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, float r, float g, float b,
                                        float a) = 0;
  virtual std::string CountryCode() = 0;
  // Whether the SDK has reported itself initialized; never on the desktop.
  virtual bool IsInitialized() { return false; }
  // Screen pixels per banner point; the desktop draws one pixel per point.
  virtual float ScreenDensity() { return 1; }
  virtual void SetHasUserConsent(bool) {}
  virtual void SetVerboseLogging(bool) {}
  virtual void ShowMediationDebugger() {}
};

template <>
std::unique_ptr<AdMediation> MakeDesktopService<AdMediation>();

}  // namespace platform
