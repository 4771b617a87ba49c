// Hand-written members of the finished-event standings (wire::ShortTermLeaderboardStats,
// wire::LeagueLeaderboardStats), inside their classes.

// The player finished within the prized places: some place prize reaches down to the rank.
bool IsInTop() const;
// The special prize holds something won.
bool WonSomething() const;
// The place prizes in ascending place order, sorted once and then kept: later changes to
// placePrizes do not reach it.
const ::Ptr<::List<::Ptr<::wire::PlacePrize>>>& SortedPlacePrizes();

private:
// Not a wire field: never read, written, compared or printed.
::Ptr<::List<::Ptr<::wire::PlacePrize>>> sortedPlacePrizes_;  // made on first use

public:
