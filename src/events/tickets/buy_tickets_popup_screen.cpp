#include "events/tickets/buy_tickets_popup_screen.h"

#include <cstdio>
#include <string>
#include <utility>

#include "core/data/thrift_record_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/season_manager.h"
#include "events/tickets/event_tickets_controller.h"
#include "events/tickets/event_tickets_manager.h"
#include "player/settings.h"
#include "services/video_offers_manager.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/screen_type.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/timer.h"
#include "wire/EventTicketConfig.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/SeasonStageInfo.h"
#include "wire/UnixTimeInterval.h"
#include "wire/VideoOfferType.h"

class LobbyScreen;
// Its type comes from its own source, so that this one needs none of its header.
extern template const TypeInfo& ScreenType<LobbyScreen>();

REFLECT(BuyTicketsPopupScreen, PlanimatedScreen, FIELD(ticketsController), FIELD(background),
        FIELD(titleTxt), FIELD(restockCaptionTxt), FIELD(priceTxt), FIELD(countdown),
        FIELD(buyButton), FIELD(videoButton), FIELD(closeButton), METHOD(BuyTicketPressed),
        METHOD(WatchVideoPressed), METHOD(ClosePressed), METHOD(IsTicketsAndSeasonStateValid));
template const TypeInfo& ScreenType<BuyTicketsPopupScreen>();

namespace {
UiButton* ButtonOf(const Ref<SceneObject>& object) {
  return object.get() ? object->GetComponent<UiButton>() : nullptr;
}
}  // namespace

void BuyTicketsPopupScreen::OnShow() {
  // Back from a popup opened over this one (the not-enough-premium one): the countdown that a
  // press paused goes on.
  if (auto* t = countdown.get(); t && config_ && !leaving_) t->UnPause();
}

wire::VideoOfferType BuyTicketsPopupScreen::OfferType() const {
  return drift_ ? wire::VideoOfferType::TICKET_DRIFT_SEASON
                : wire::VideoOfferType::TICKET_DRAG_SEASON;
}

void BuyTicketsPopupScreen::Init(int32_t freeLimit, int64_t nextFreeTickets, wire::EventType type,
                                 Ptr<wire::EventTicketConfig> config,
                                 Callback<> onTicketsObtained) {
  type_ = type;
  drift_ = ThriftExtensions::IsDriftEvent(type);
  config_ = std::move(config);
  onTicketsObtained_ = std::move(onTicketsObtained);
  leaving_ = false;

  ticketsController->InitWithTickets(0, drift_, freeLimit);
  stage_ = seasonManager ? seasonManager->GetActiveStage(drift_) : nullptr;
  // Without a ticket record (or with a restore time gone by) the next free tickets are due
  // already: a countdown to them would stand ended and never close the popup, and the player
  // would be asked to pay for tickets he has coming. He gets them, and the caller goes on.
  const int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
  if (nextFreeTickets > 0 && nextFreeTickets <= now) {
    countdown->StopAndClear();
    StartRoutine(Wait(0, {{this, &BuyTicketsPopupScreen::TakeFreeTickets}}));
  } else if (auto* t = countdown.get()) {
    t->Init(static_cast<int32_t>(nextFreeTickets),
            {{this, &BuyTicketsPopupScreen::OnCountdownEnded}}, "", "");
  }

  if (auto* b = videoButton.get()) {
    const bool on = videoOffersManager && videoOffersManager->IsTurnOn(OfferType());
    b->SetActive(on);
    if (auto* button = ButtonOf(videoButton))
      button->SetInteractable(on && videoOffersManager->IsActive(OfferType()));
  }
  // A ticket the server priced at nothing or below is not for sale; a press says why. The price
  // stands on the buy button, so it keeps the template's ink rather than the currency's colour,
  // which is the button's own fill; the currency mark is a picture, which only a colour span
  // tints.
  if (auto* t = priceTxt.get()) {
    const wire::Price* price = config_ ? config_->TicketPrice().get() : nullptr;
    if (!priceColor_) priceColor_ = t->Color();
    if (price && !PriceChecks::IsForSale(price)) {
      t->SetText(PriceLabels::NotForSale());
    } else if (price) {
      UIExtensions::ShowSingleCurrency(*t, price, std::nullopt, true);
      char ink[9];
      std::snprintf(ink, sizeof ink, "%08X", static_cast<unsigned>(priceColor_->rgba));
      t->SetText(Format(UiFormat::GOLD_COLOR_SDF_TEMPLATE, std::string(ink), t->Text()));
    }
    t->SetColor(*priceColor_);
  }

  if (auto* picture = background.get()) {
    auto assets = DependencyInjector::Resolve<UIAssetManager>();
    auto sprite =
        assets->LoadSprite(drift_ ? "EventTiles/DriftSeason_Big" : "EventTiles/Season_Big", true);
    // The tiles' own pictures when there is no big one.
    if (!sprite)
      sprite = assets->LoadSprite(drift_ ? "EventTiles/DRIFTSEASON" : "EventTiles/SEASON");
    if (sprite) sprite->ApplyTo(picture);
  }
  if (auto* t = titleTxt.get())
    t->SetText(Localize(drift_ ? "labelOutOfDriftTicketsTitle" : "labelOutOfDragTicketsTitle"));
  if (auto* t = restockCaptionTxt.get()) {
    const bool energy = config_ && config_->RestoreFreeTicketsLikeEnergy();
    t->SetText(Localize(energy ? "labelNextTicket" : "labelTicketsCooldown"));
  }
}

void BuyTicketsPopupScreen::TakeFreeTickets() {
  if (leaving_ || !eventTicketsManager) return;
  eventTicketsManager->AddFreeTickets(type_);
  if (eventTicketsManager->GetAvaliableTickets(type_) < 1) return;
  OnTicketsObtained();
}

void BuyTicketsPopupScreen::OnCountdownEnded() {
  if (!leaving_) CloseScreen();
}

void BuyTicketsPopupScreen::ClosePressed() {
  if (!leaving_) CloseScreen();
}

void BuyTicketsPopupScreen::BuyTicketPressed() {
  if (leaving_ || !config_) return;
  countdown->Pause();
  if (!IsTicketsAndSeasonStateValid()) return;
  eventTicketsManager->PurchaseTickets(type_, config_->TicketPrice(), false,
                                       {{this, &BuyTicketsPopupScreen::OnTicketsObtained}},
                                       {{this, &BuyTicketsPopupScreen::OnPurchaseFailed}});
}

void BuyTicketsPopupScreen::WatchVideoPressed() {
  if (leaving_ || !config_) return;
  if (!IsTicketsAndSeasonStateValid()) return;
  if (!videoOffersManager->IsActive(OfferType())) {
    tickersManager->ShowMessage("labelAdNoVideoTicker");
    return;
  }
  countdown->Pause();
  videoOffersManager->Activate(
      OfferType(),
      {{this, [this](const Ptr<wire::VideoOfferOrderConfirmResponse>&) { OnTicketsObtained(); }}},
      {}, {{this, &BuyTicketsPopupScreen::OnPurchaseFailed}});
}

void BuyTicketsPopupScreen::OnTicketsObtained() {
  if (leaving_ || !IsSeasonStateValid()) return;
  onTicketsObtained_.Fire();
}

void BuyTicketsPopupScreen::OnPurchaseFailed() {
  ReturnToLobby("SYNCHRONIZATION_LOST");
}

bool BuyTicketsPopupScreen::IsTicketsAndSeasonStateValid() {
  return IsSeasonStateValid() && IsTicketsStateValid();
}

bool BuyTicketsPopupScreen::IsSeasonStateValid() {
  const bool active = seasonManager->SeasonIsActive();
  const int64_t now = settings->CurrentServerTimestamp();
  const auto& interval = stage_ ? stage_->ActiveInterval() : nullptr;
  if (active && interval && interval->Starts() < now && now < interval->Ends()) return true;
  ReturnToLobby(active ? "INVALID_EVENT_STATE" : "lblDailyLockInfo2");
  return false;
}

bool BuyTicketsPopupScreen::IsTicketsStateValid() {
  if (eventTicketsManager->IsTicketsEnabledForEvent(type_) &&
      eventTicketsManager->GetAvaliableTickets(type_) < 1)
    return true;
  ReturnToLobby("");
  return false;
}

void BuyTicketsPopupScreen::ReturnToLobby(const std::string& tickerKey) {
  if (leaving_) return;
  leaving_ = true;
  countdown->Pause();
  Ptr<TickersManager> tickers = tickersManager.ptr();
  uiManager->LoadScene(SceneName::Lobby, &ScreenType<LobbyScreen>(),
                       {{Keep{tickers},
                         [tickers, tickerKey] {
                           if (!tickerKey.empty()) tickers->ShowMessage(tickerKey);
                         }}},
                       false, {});
}
