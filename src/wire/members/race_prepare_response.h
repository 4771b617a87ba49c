// Hand-written members of wire::RacePrepareResponse, inside its class.

// The offered opponents: the games of shortOpponentGames when both are set; null (an offer
// without opponents) otherwise.
::Ptr<::List<::Ptr<::wire::ShortOpponentGame>>> ShortOpponentGamesList() const;
// The decoded race cache of raceCacheSigned, kept once found; null without a signed cache.
::Ptr<::wire::RaceCache> RaceCacheObject();

private:
::Ptr<::wire::RaceCache> decodedRaceCache_;

public:
