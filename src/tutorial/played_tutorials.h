// The tutorials an offline player has played, kept in the preference store: the offline game
// has no server to hold its profile's completed set, so a tutorial played once stays played
// when the game starts again. Everything else of an offline run is gone once it closes.
//
// Main thread only.
#pragma once

#include "wire/record.h"

class Profile;

namespace PlayedTutorials {

// Adds a completed set (the profile's byte array) to the stored one and saves the store.
void Remember(const wire::Bytes& completed);

// The stored set, empty when none is stored.
wire::Bytes Stored();

// Adds the stored set to an offline profile's completed set (and its validator) where it lacks
// any of it. True when the profile changed.
bool ApplyTo(Profile& profile);

}  // namespace PlayedTutorials
