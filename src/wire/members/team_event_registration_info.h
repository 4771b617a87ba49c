// Hand-written members of wire::TeamEventRegistrationInfo, inside its class.

// An event line without a real id: its join and leave buttons do nothing.
bool IsLocked() const {
  return Id() < 1;
}
