// Rumbles: timed group races with an entry fee, raced in a car the server hands out. The
// offered rumbles and the one entered live in the profile's session; this service sends the
// enter, status, leave and race-end requests. Offline mode overrides the requests. A service;
// main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "net/client.h"
#include "player/profile/rumble_info.h"
#include "wire/wire_fwd.h"

class Settings;

class RumbleEventManager : public Object {
  REFLECTED;

 public:
  using RumbleInfo = ::RumbleInfo;

  RumbleEventManager();
  ~RumbleEventManager() override;

  bool IsActive() const;
  // Only the first offered set counts.
  Ptr<wire::RumbleSet> CurrentRumbleSet() const;
  Ptr<::RumbleInfo> CurrentRumbleInfo() const;
  Ptr<wire::RumbleConfig> RumbleConfig() const;

  virtual void SendEnterRumbleRequest(const Ptr<wire::Rumble>& rumble,
                                      Callback<Ptr<wire::RumbleEnterResponse>> onSuccess,
                                      Callback<> onFailure);
  virtual void SendRumbleStatusRequest(int32_t emoticonId,
                                       Callback<Ptr<wire::RumbleStatusResponse>> onSuccess,
                                       Callback<std::exception_ptr> onFailure);
  virtual void SendRumbleStatusRequest(int32_t emoticonId,
                                       Callback<Ptr<wire::RumbleStatusResponse>> onSuccess,
                                       Client::FailureHandler failureHandler);
  // An error answer that still carries the leave answer reaches onSuccess; no alert is shown.
  virtual void SendRumbleLeaveRequest(Callback<Ptr<wire::RumbleLeaveResponse>> onSuccess,
                                      Callback<> onFailure);
  virtual void SendRaceEndRequest(const Ptr<wire::RaceDetails>& details,
                                  Callback<Ptr<wire::RumbleRaceEndResponse>> onSuccess,
                                  Callback<std::exception_ptr> onFailure);

  // The prize of the first place range reaching down to `place` (1 for the winner).
  static Ptr<wire::PlacePrize> GetRumblePlacePrize(const Ptr<wire::Rumble>& rumble, int32_t place);

  Inject<::Settings> settings{this};
  Inject<::Client> client{this};

 private:
  int32_t ProfileVersion() const;
};
