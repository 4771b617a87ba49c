// Hand-written members of wire::Price, inside its class: the arithmetic and shape tests that
// need nothing but the price itself. Coupons and team-wars points are never added, taken or
// scaled. Scaling rounds half to even.

// Adds the other price's funds, premium funds and consumable counts of 1 or more.
void Add(const Price& other);
// Subtracts where both sides have the part, never below 0; a consumable that reaches 0 goes.
// A null other changes nothing.
void Take(const ::Ptr<Price>& other);
// Scales funds, premium funds and consumables in place; a consumable below 1 goes.
Price& Multiply(double factor);
::Ptr<Price> GetMultiplied(double factor) const;

// Nothing to pay in funds, premium funds or consumables (a listed consumable counts even at 0).
bool IsZero() const;
bool HaveAmountAndNoPremium() const;
bool HavePremiumAndNoAmount() const;
bool HaveBothAmounts() const;
bool HaveConsumables() const;
// A copy that asks only for one currency (the other set to 0); Both gives the copy as it is.
::Ptr<Price> ToCurrency(::wire::PriceCurrency currency) const;
// The listed count of a consumable, 0 when it is not listed.
int32_t GetConsumable(::wire::Consumable consumable) const;
// Funds when set, else premium funds when set, else -1.
int32_t GetAmount() const;
std::string ToLogString() const;
// Plain decimal digits, no grouping.
static std::string Format(int32_t value) {
  return std::to_string(value);
}
