// The season of every answer reaches the season manager.
#pragma once

#include "net/requests/season_keeper.h"

class EventsSeasonKeeper : public SeasonKeeper {
  REFLECTED;

 public:
  void SeasonArrived(const Ptr<wire::Season>& season) override;
};
