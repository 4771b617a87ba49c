/*
 * Decodes the race cache lazily and keeps the result.
 */
#include "wire/RaceCacheSigned.h"

#include "wire/RaceCache.h"
#include "wire/codec.h"

namespace wire {

Ptr<RaceCache> RaceCacheSigned::RaceCacheObject() {
  // A kept object is returned without looking at the flag or the bytes again.
  if (decodedRaceCache_) return decodedRaceCache_;
  if (!HasRaceCache()) return nullptr;
  decodedRaceCache_ = Decode<wire::RaceCache>(RaceCache());
  return decodedRaceCache_;
}

}  // namespace wire
