// Hand-written members of wire::TuningTestRacesData (a player car's tuning test runs), inside
// its class.

static constexpr int kMaxRunsPerKey = 10;

// Puts the run first in the list of its distance and surface; the oldest run beyond ten drops
// out.
void AddRaceData(::wire::Distance distance, ::wire::Surface surface,
                 ::Ptr<::wire::TuningTestRaceData> run);
// The runs of a key, newest first; null when there are none for it.
::Ptr<::List<::Ptr<::wire::TuningTestRaceData>>> GetRacesList(
    const ::Ptr<::wire::TuningTestdriveKey>& key) const;
// The run with the shortest time over the distance; the newer run wins a tie. Null when the
// key has no runs.
::Ptr<::wire::TuningTestRaceData> GetBest(::wire::Distance distance, ::wire::Surface surface) const;
// Moves the runs of the four retired per-distance lists (asphalt) into the keyed map, leaving
// the retired lists present and empty.
void ConvertObsoleteContainersToNew();
