// Hand-written members of wire::PrizeConsumable, inside its class.

// The entry stands for several consumable entries, possibly of different kinds. Not a wire
// field: never read, written, compared or printed.
bool IsGrouped() const {
  return isGrouped_;
}
void SetIsGrouped(bool v) {
  isGrouped_ = v;
}

private:
bool isGrouped_ = false;

public:
