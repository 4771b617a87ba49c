#pragma once
// The base of the offer popups that sell one good: remembers the good and where it is
// offered, reports the popup as shown (a personal offer as such), and closes itself. A
// subclass may refuse a popup whose good no longer fits; its opener then closes it again.

#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/wire_fwd.h"

class DataScienceAnalytics;

class ICustomInAppPopup {
 public:
  virtual ~ICustomInAppPopup() = default;
  virtual void Init(const Ptr<wire::PurchaseGood>& good, wire::GoodPopupPlacement placement,
                    const std::string& screenOpenedFrom, Callback<> closedAction, bool isPopup) = 0;
  virtual void CloseCustomInAppScreen() = 0;
  virtual bool IsInAppAvailable(const Ptr<wire::GoodEventLinks>& goodEventLinks) = 0;
};

class CustomInAppPopup : public PlanimatedScreen, public ICustomInAppPopup {
  REFLECTED;

 public:
  Inject<DataScienceAnalytics> _analytics{this};

  void CloseCustomInAppScreen() override;
  // Without an opener's name the placement's name is reported.
  void Init(const Ptr<wire::PurchaseGood>& good, wire::GoodPopupPlacement placement,
            const std::string& screenOpenedFrom, Callback<> closedAction, bool isPopup) override;
  bool IsInAppAvailable(const Ptr<wire::GoodEventLinks>&) override { return true; }

  Ptr<wire::PurchaseGood> Good;

 protected:
  wire::GoodPopupPlacement _placement = wire::GoodPopupPlacement::LOBBY;
  bool _isPopup = false;
};

// A goods popup shown only once: after it has been hidden (a screen opened over it, or the
// player closed it), a later show closes it at once instead.
class OnceShownInAppPopup : public CustomInAppPopup {
  REFLECTED;

 public:
  // Closes at once, whatever the state.
  void CloseForce();
  bool IsClosing() const { return isClosing; }

 protected:
  bool MayShow() const override;
  void OnHide() override;
  void AnimateHide(Callback<> done) override;

  bool isClosing = false;
};
