// A tuning run with no earlier run to race meets the offline world's stand-in opponent.
#pragma once

#include "race/drivers/stand_in_opponent_source.h"

class OfflineStandInOpponent : public StandInOpponentSource {
  REFLECTED;

 public:
  Ptr<wire::OpponentGame> StandInOpponent() override;
};
