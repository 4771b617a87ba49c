/*
 * Switches one widget between two exclusive displays, a held/limit count and a countdown. Each
 * Init method hides the other display's object before filling its own, so the same widget can be
 * initialised again in either mode, and both finish by choosing the ticket picture.
 */
#include "events/tickets/event_tickets_controller.h"

#include <string>
#include <utility>

#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/widgets/timer.h"

REFLECT(EventTicketsController, Component, FIELD(countWidget), FIELD(heldText), FIELD(limitText),
        FIELD(timerWidget), FIELD(timer), FIELD(ticketIcon));

void EventTicketsController::SetIcon(bool drift) {
  auto sprite = DependencyInjector::Resolve<SpriteManager>()->GetTicketIcon(drift);
  // Without a sprite or an icon object the picture simply stays as it was.
  if (sprite && ticketIcon.get()) sprite->ApplyTo(ticketIcon.get());
}

void EventTicketsController::InitWithTickets(int32_t held, bool drift, int32_t limit) {
  // A countdown left by an earlier InitWithTimer is cleared before its object is hidden.
  timer->StopAndClear();
  timerWidget->SetActive(false);
  countWidget->SetActive(true);
  heldText->SetText(std::to_string(held));
  limitText->SetText(std::to_string(limit));
  SetIcon(drift);
}

void EventTicketsController::InitWithTimer(int32_t endTime, bool drift, Callback<> onEnded) {
  countWidget->SetActive(false);
  timerWidget->SetActive(true);
  timer->Init(endTime, std::move(onEnded), "", "");
  SetIcon(drift);
}
