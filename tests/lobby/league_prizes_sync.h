// A lobby sync answer that pays league prizes: one league for each prize, named by its funds,
// whose full and collected prize are the same.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "wire/EventsAwards.h"
#include "wire/LobbySyncResponse.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/RealtimeLeague.h"

struct LeaguePrize {
  int funds = 0, gold = 0;
};

inline Ptr<wire::LobbySyncResponse> LeaguePrizesSync(const std::vector<LeaguePrize>& paid) {
  auto prizes = New<Map<Ptr<wire::RealtimeLeague>, Ptr<wire::PrizeAwardResult>>>();
  for (const LeaguePrize& l : paid) {
    auto league = New<wire::RealtimeLeague>();
    league->SetId(std::to_string(l.funds));
    auto prize = New<wire::Prize>();
    prize->SetFunds(l.funds);
    if (l.gold) prize->SetPremiumFunds(l.gold);
    auto award = New<wire::PrizeAwardResult>();
    award->SetFullPrize(prize);
    award->SetCollectedPrize(prize);
    prizes->Set(league, award);
  }
  auto awards = New<wire::EventsAwards>();
  awards->SetLeaguesPrizes(prizes);
  auto answer = New<wire::LobbySyncResponse>();
  answer->SetEventsAwards(awards);
  return answer;
}
