#pragma once
// The server tickers a profile has already shown, by key, until the server acknowledges them.
// Saved with the profile's local record, so a restart neither shows them again nor forgets to
// acknowledge them. Main thread only.

#include <string>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class TickersController : public Object {
 public:
  // A new list of the recorded tickers, in the order they were recorded.
  Ptr<List<Ptr<wire::Ticker>>> ShownTickers() const;
  bool IsTickerShown(const wire::Ticker& ticker) const;
  // Records the ticker and returns true, unless its key is recorded already.
  bool MarkTickerAsShown(const Ptr<wire::Ticker>& ticker);
  void RemoveShownTickers(const List<Ptr<wire::Ticker>>& tickers);
  // Replaces what is recorded with the list; a later duplicate key replaces an earlier one.
  void Read(const Ptr<List<Ptr<wire::Ticker>>>& tickers);
  Ptr<List<Ptr<wire::Ticker>>> GetThriftData() const { return ShownTickers(); }

 private:
  Map<std::string, Ptr<wire::Ticker>> tickers_;
};
