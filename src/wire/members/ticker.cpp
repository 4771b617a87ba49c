/*
 * Builds a text key from the binary id and gives access to parameters by position.
 */
#include "wire/Ticker.h"

#include "wire/Variant.h"

namespace wire {

std::string Ticker::Key() const {
  if (!HasId()) return "null";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(Id().size() * 2);
  for (uint8_t b : Id()) {
    // The high half goes first, so byte 0x1A becomes "1A".
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

Ptr<Variant> Ticker::GetTickerParameter(int index) const {
  if (index >= 0 && HasParameters() && Parameters() && index < Parameters()->Count()) {
    // A null entry within range also falls through to the new empty Variant.
    if (const Ptr<Variant>& v = (*Parameters())[index]) return v;
  }
  return New<Variant>();
}

Ptr<Variant> Ticker::operator[](int index) const {
  return GetTickerParameter(index);
}

}  // namespace wire
