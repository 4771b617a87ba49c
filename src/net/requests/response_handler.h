// Applies every incoming answer to the client's state: for each field the answer carries that
// has a handler of the same name (regardless of case), the handler runs. A present `error`
// becomes a ClientServerException for the caller; the other fields are still applied.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/record.h"

class ApplicationEventDispatcher;
class Settings;
namespace wire {
class PurchaseGoods;
class Season;
}  // namespace wire

class ResponseHandler : public Object {
  REFLECTED;

 public:
  ResponseHandler();
  ~ResponseHandler() override;

  // False when a handler reported a failure or threw (the failure callback then has it, and the
  // caller's success step must not run); true otherwise.
  bool Handle(const Ptr<wire::Record>& request, const Ptr<wire::Record>& response,
              const Callback<Failure>& onFailure);

  Inject<Settings> settings{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  struct Call {
    const Ptr<wire::Record>& request;
    const Ptr<wire::Record>& response;
    const Callback<Failure>& onFailure;
    // The value of the named field of the answer, or else of the request.
    Value Argument(std::string_view name) const;
  };

 private:
  // True when an answer to anything but a login carries a profile whose id is not the active
  // player's, the session's user.
  bool CarriesAnotherPlayersProfile(const Ptr<wire::Record>& request,
                                    const wire::Record& response) const;
  using HandlerFn = std::function<bool(ResponseHandler&, const Call&)>;
  const HandlerFn* Find(std::string_view field) const;
};
