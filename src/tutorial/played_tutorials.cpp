/*
 * Keeps a set of completed tutorials as a byte array combined by OR, and stores it as hex text
 * under one preference key. Remember merges a given set into the stored one, and ApplyTo merges
 * the stored one into a profile. Both read through Stored and combine through Merged, and both
 * write nothing when the merge changes nothing. Bits are added here and none is cleared.
 */
#include "tutorial/played_tutorials.h"

#include <cstdio>
#include <string>

#include "core/settings/player_prefs.h"
#include "platform/preference_store.h"
#include "player/profile.h"
#include "player/profile/completed_tutorials_validator.h"
#include "wire/Profile.h"

namespace PlayedTutorials {

namespace {

constexpr const char* kKey = "OfflinePlayedTutorials";

// The bytes as two hex digits each.
std::string ToHex(const wire::Bytes& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// Lowercase only, as ToHex writes it; -1 for another character makes Stored drop the whole value.
int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The shorter array counts as padded with zeros: {0x01} and {0x02, 0x80} give {0x03, 0x80}.
wire::Bytes Merged(wire::Bytes into, const wire::Bytes& more) {
  if (into.size() < more.size()) into.resize(more.size(), 0);
  for (size_t i = 0; i < more.size(); ++i) into[i] = static_cast<uint8_t>(into[i] | more[i]);
  return into;
}

}  // namespace

wire::Bytes Stored() {
  const std::string text = PlayerPrefs::Store().GetString(kKey);
  wire::Bytes bytes;
  // A value that is not ours reads as nothing played.
  if (text.size() % 2 != 0) return {};
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = Digit(text[i]), low = Digit(text[i + 1]);
    if (high < 0 || low < 0) return {};
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return bytes;
}

void Remember(const wire::Bytes& completed) {
  const wire::Bytes stored = Stored();
  const wire::Bytes merged = Merged(stored, completed);
  if (merged == stored) return;
  PlayerPrefs::Store().SetString(kKey, ToHex(merged));
  PlayerPrefs::Save();
}

bool ApplyTo(Profile& profile) {
  const wire::Bytes stored = Stored();
  if (stored.empty() || !profile.Thrift()) return false;
  const wire::Bytes own = profile.Thrift()->CompletedTutorials();
  const wire::Bytes merged = Merged(own, stored);
  if (merged == own) return false;
  profile.Thrift()->SetCompletedTutorials(merged);
  if (!profile.CompletedTutorialsValidator)
    profile.CompletedTutorialsValidator = New<CompletedTutorialsValidator>();
  // The validator gets the same merged set as the record, so the two agree.
  profile.CompletedTutorialsValidator->InitPassedTutorialsSet(merged);
  return true;
}

}  // namespace PlayedTutorials
