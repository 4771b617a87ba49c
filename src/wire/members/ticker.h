// Hand-written members of wire::Ticker, inside its class.

// The id as upper-case hexadecimal pairs (01AB); "null" when the ticker has no id.
std::string Key() const;
// The parameter at that position, or a new empty Variant (every flag unset) when the index is
// negative, past the end or the ticker has no parameters: readers never meet a null.
::Ptr<::wire::Variant> GetTickerParameter(int index) const;
::Ptr<::wire::Variant> operator[](int index) const;
