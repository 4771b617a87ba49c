// The steps that both underground flows (the screens and the list-style views) take to enter
// the challenge and start its race: the fee check, the prepare answer, and what the player is
// told when the race cannot start. Main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "events/restrictions/underground_challenge_rules.h"

class Alert;
class GameEvent;
class GameEventManager;
class InputLock;
class Profile;
class ScreenController;
class Settings;
class TickersManager;

namespace UndergroundEntry {

// The current car's underground challenge, or null.
Ptr<::GameEvent> CurrentChallenge(const Settings* settings);

// Fixes the fee that the prepare request sends (only its funds part is paid); the funds that
// are missing when the player cannot pay it.
std::optional<int32_t> MissingFee(::GameEvent& event, const ::Profile& profile);

// The fee check of a confirmation screen: true when the player can pay. Without an event or a
// profile it is false; when funds are missing `screen` closes for the not-enough-funds popup.
bool MayPay(ScreenController& screen, ::GameEvent* event, const Settings* settings);

// The prepare answer read into the event: what the screen does next. When no rival was found
// at the chosen distance the ticker says so.
UndergroundChallengeRules::PrepareOutcome ReadPrepare(::GameEvent& event, TickersManager* tickers);

// The end of a confirmation's prepare request: the input lock goes, then as the answer says
// `screen` backs out, stays, or closes and `openNext` opens what follows it.
void AfterPrepare(ScreenController& screen, Ptr<InputLock>& lock, ::GameEvent& event,
                  TickersManager* tickers, void (*openNext)());
// A failed prepare request: the input lock goes and `screen` backs out, unless the network
// failed; the request layer offers that one again and the screen waits meanwhile.
void AfterPrepareFailed(ScreenController& screen, Ptr<InputLock>& lock, std::exception_ptr error);

// The lost sync's message; once it is closed the car's events are reloaded and `then` runs
// (skipped when `owner` is gone).
void ReportSyncLost(Alert& alert, Object* owner, const Ptr<GameEventManager>& events,
                    Callback<> then);

// True for Race; for every other refusal the player is told why (a blown engine is offered the
// garage, `toGarage`; a lost sync leaves through `leave` after the reload) and it is false.
bool MayStart(UndergroundChallengeRules::StartRefusal refusal, ::GameEvent& event, Alert* alert,
              Object* owner, const Ptr<GameEventManager>& events, Callback<> toGarage,
              Callback<> leave);

}  // namespace UndergroundEntry
