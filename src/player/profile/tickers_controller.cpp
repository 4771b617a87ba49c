/*
 * Holds tickers in a map under their own key, and that key alone decides whether one counts as
 * shown. Marking keeps the ticker first recorded for a key, while reading a saved list starts from
 * an empty map and skips null entries.
 */
#include "player/profile/tickers_controller.h"

#include "wire/Ticker.h"

Ptr<List<Ptr<wire::Ticker>>> TickersController::ShownTickers() const {
  auto list = New<List<Ptr<wire::Ticker>>>();
  for (const auto& [key, ticker] : tickers_) list->Add(ticker);
  return list;
}

bool TickersController::IsTickerShown(const wire::Ticker& ticker) const {
  return tickers_.Contains(ticker.Key());
}

bool TickersController::MarkTickerAsShown(const Ptr<wire::Ticker>& ticker) {
  // The null test comes first because the lookup after it dereferences the ticker.
  if (!ticker || IsTickerShown(*ticker)) return false;
  tickers_.Set(ticker->Key(), ticker);
  return true;
}

void TickersController::RemoveShownTickers(const List<Ptr<wire::Ticker>>& tickers) {
  for (const Ptr<wire::Ticker>& ticker : tickers)
    if (ticker) tickers_.Erase(ticker->Key());
}

void TickersController::Read(const Ptr<List<Ptr<wire::Ticker>>>& tickers) {
  tickers_.clear();
  if (!tickers) return;
  for (const Ptr<wire::Ticker>& ticker : *tickers)
    if (ticker) tickers_.Set(ticker->Key(), ticker);
}
