// Completes every outgoing request with the client's state versions, by field name, so that
// features never fill them by hand. Values the caller set are never overwritten.
#pragma once

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "wire/record.h"

class Settings;

class RequestFiller : public Object {
  REFLECTED;

 public:
  static constexpr const char* PlayerCarIdField = "PlayerCarId";

  RequestFiller();
  ~RequestFiller() override;

  // Throws (after reporting) when a version cannot be read, as without an active profile.
  void Fill(const Ptr<wire::Record>& request);

  Inject<Settings> settings{this};
};
