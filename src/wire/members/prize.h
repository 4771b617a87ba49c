// Hand-written members of wire::Prize, inside its class.

// Funds of at least 1, or a non-empty list of cards, wild cards, coupons, consumables,
// blueprints, improvers or prize cars. Premium funds and the later kinds do not count.
bool WonSomething() const;
