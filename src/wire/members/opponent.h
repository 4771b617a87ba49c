// Hand-written members of wire::Opponent, inside its class.

// The flag sprite's name: "country_" and the country id (0 when unset).
std::string CountryIcon() const {
  return "country_" + std::to_string(CountryId());
}
