// Records that the reader found invalid: a number in one of their fields (a 16- or 32-bit one,
// or inside a container of such numbers) that does not fit it. No other number stands in for
// it: the field is left unset, the record is marked invalid and the records around it read on.
// Clone and CopyFields carry the mark, and writing in the compact protocol puts the number back
// as it came, so that a stored record reads invalid again.
#pragma once

#include "wire/record.h"

namespace wire {

bool IsInvalid(const Record& record);
inline bool IsInvalid(const Record* record) {
  return record && IsInvalid(*record);
}

}  // namespace wire
