// The out-of-tickets popup of a ticket-requiring event: the ticket widget at zero of the free
// limit, a countdown to the next free tickets (the popup closes when it ends; free tickets that
// are due already are restored at once and the caller goes on), a button that
// buys one ticket for premium currency and one that watches a rewarded video for a ticket.
// Either way, once tickets are obtained the caller's callback runs again while the season
// still allows it; a season or stage that stopped meanwhile sends the player to the lobby.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/ui/ui_color.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class EventTicketsController;
class EventTicketsManager;
class SeasonManager;
class Settings;
class TickersManager;
class Timer;
class UIManager;
class UiPicture;
class UiText;
class VideoOffersManager;

class BuyTicketsPopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // Set from the template.
  Ref<EventTicketsController> ticketsController;
  Ref<UiPicture> background;
  Ref<UiText> titleTxt, restockCaptionTxt, priceTxt;
  Ref<Timer> countdown;
  Ref<SceneObject> buyButton, videoButton, closeButton;

  Inject<EventTicketsManager> eventTicketsManager{this};
  Inject<SeasonManager> seasonManager{this};
  Inject<VideoOffersManager> videoOffersManager{this};
  Inject<UIManager> uiManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<::Settings> settings{this};

  void Init(int32_t freeLimit, int64_t nextFreeTickets, wire::EventType type,
            Ptr<wire::EventTicketConfig> config, Callback<> onTicketsObtained);

  void BuyTicketPressed();
  void WatchVideoPressed();
  void ClosePressed();
  // The season test and, when it passes, the ticket test; a failing one runs its error step.
  bool IsTicketsAndSeasonStateValid();

  bool IsDrift() const { return drift_; }
  wire::VideoOfferType OfferType() const;

 protected:
  void OnShow() override;

 private:
  bool IsSeasonStateValid();
  bool IsTicketsStateValid();
  void OnTicketsObtained();
  void OnPurchaseFailed();
  // Back to the lobby; once its screen is up, the ticker of `tickerKey` when there is one.
  void ReturnToLobby(const std::string& tickerKey);
  void OnCountdownEnded();
  // The free tickets that are due already: restored, then the tickets-obtained step.
  void TakeFreeTickets();

  wire::EventType type_{};
  bool drift_ = false;
  Ptr<wire::EventTicketConfig> config_;
  Ptr<wire::SeasonStageInfo> stage_;
  Callback<> onTicketsObtained_;
  bool leaving_ = false;
  // The price label's colour from its template, which a shown price would otherwise tint.
  std::optional<UiColor> priceColor_;
};
