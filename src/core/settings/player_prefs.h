// The process's preference store: the ints, floats and texts that survive restarts, kept in
// the data folder. Opened on first use; main thread only.
#pragma once

#include <chrono>
#include <memory>

namespace platform {
class PreferenceStore;
}

namespace PlayerPrefs {

// The store, opened in the data folder on first use. A stored file that could not be read is
// logged as an error and set aside; the store then starts empty.
platform::PreferenceStore& Store();

// Puts `store` in place of the current one (tests, another data folder).
void Use(std::unique_ptr<platform::PreferenceStore> store);

// Writes the store to disk. The store that `Store` opens writes on a thread of its own, so
// this returns at once; a failed write is logged (by the save after it, for a background
// write), the values stay and the next save tries again.
void Save();

// Waits, at most `bound`, until the saves made so far are on disk: before the process ends.
// True when none is left.
bool Flush(std::chrono::milliseconds bound);

// How many saves reached `Save` since start (what batching is measured by).
int SaveCount();

}  // namespace PlayerPrefs
