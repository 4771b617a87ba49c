/*
 * Rebuilds the set of finished tutorials from the record's bytes.
 */
#include "player/profile/completed_tutorials_validator.h"

void CompletedTutorialsValidator::InitPassedTutorialsSet(const wire::Bytes& completed) {
  completed_.clear();
  // Byte 1 holding 0x05 adds 8 and 10.
  for (size_t byte = 0; byte < completed.size(); ++byte)
    for (int bit = 0; bit < 8; ++bit)
      if ((static_cast<uint8_t>(completed[byte]) >> bit) & 1)
        completed_.insert(static_cast<int32_t>(byte * 8 + bit));
}
