// Hand-written members of wire::TeamEventFullInfo, inside its class.

bool IsEventGroup() const {
  return HasRestrictions();
}
