// Hand-written members of wire::ShortOpponentGame, inside its class.

// Raced already: the server's raceCompletedWithWin is set (whatever its value), or there is a
// local mark.
bool Used() const {
  return HasRaceCompletedWithWin() || isWin_.has_value();
}
// Won: the server says so; otherwise the local mark; otherwise false. A server flag of false
// yields to a local mark of true.
bool Win() const {
  if (HasRaceCompletedWithWin() && RaceCompletedWithWin()) return true;
  return isWin_.value_or(false);
}
// Sets or (with no value) clears the local mark.
void SetWin(std::optional<bool> win) {
  isWin_ = win;
}

private:
// The local win mark: no wire field, so never read, written, compared or printed.
std::optional<bool> isWin_;

public:
