// Hand-written members of wire::RaceCacheSigned, inside its class.

// The race cache decoded from raceCache on first use and kept; null while raceCache is unset
// or empty (then nothing is kept and the next call tries again). Bad bytes throw
// wire::ProtocolError. Not a wire field: not read, written, compared or printed.
::Ptr<::wire::RaceCache> RaceCacheObject();

private:
::Ptr<::wire::RaceCache> decodedRaceCache_;

public:
