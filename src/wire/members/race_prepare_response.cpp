/*
 * Reads the opponents and the race cache out of nested records, giving null where a link is
 * missing.
 */
#include "wire/RacePrepareResponse.h"

#include "wire/RaceCache.h"
#include "wire/RaceCacheSigned.h"
#include "wire/ShortOpponentGames.h"

namespace wire {

Ptr<List<Ptr<ShortOpponentGame>>> RacePrepareResponse::ShortOpponentGamesList() const {
  if (!HasShortOpponentGames() || !ShortOpponentGames()) return nullptr;
  if (!ShortOpponentGames()->HasGames()) return nullptr;
  return ShortOpponentGames()->Games();
}

Ptr<RaceCache> RacePrepareResponse::RaceCacheObject() {
  // Once an object is kept, the signed cache is not asked again; a null result is not remembered.
  if (!decodedRaceCache_ && HasRaceCacheSigned() && RaceCacheSigned()) {
    decodedRaceCache_ = RaceCacheSigned()->RaceCacheObject();
  }
  return decodedRaceCache_;
}

}  // namespace wire
