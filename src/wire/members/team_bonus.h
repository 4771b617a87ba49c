// Hand-written members of wire::TeamBonus, inside its class.

// The bonus type that is no booster: left out of every booster list.
static constexpr ::wire::TeamBonusType NOT_BOOSTER_BONUS_TYPE =
    ::wire::TeamBonusType::RANDOM_CONSUMABLE_NON_SPONSORED_EVENT;

// The team's rating is below what the booster needs. Not a wire field: never read, written,
// compared or printed.
bool Locked() const {
  return locked_;
}
void SetLocked(bool v) {
  locked_ = v;
}

private:
bool locked_ = false;

public:
