// Whether the ticker tells a message: it shows it now or holds it in its queue.
#pragma once

#include <string>

#include "core/injector.h"
#include "social/tickers/tickers_manager.h"

inline bool TickerTold(const std::string& message) {
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  if (!tickers) return false;
  if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message) return true;
  for (const auto& t : tickers->Queue())
    if (t.Message == message) return true;
  return false;
}
