// How many of the player's mails a save keeps. The server holds every mail and sends them with
// the profile; a save of tens of thousands would be megabytes written and flushed at every
// save. A save keeps the newest `Max` mails (by date, in the profile's order), and a profile
// saved without some of its mails is saved at version 0, so that the next start's sync asks
// the server for the whole profile again (a stale version would keep the mails left out
// away until the profile next changes). Main thread only.
#pragma once

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

namespace SavedMails {

// Enough for every mail a player reads: the mailbox lists them newest first.
constexpr int Max = 200;

// What a save holds of `profile`: the record itself while it has at most `Max` mails, else a
// copy with the newest `Max` and version 0. `profile` is unchanged.
Ptr<wire::Profile> ForSave(const Ptr<wire::Profile>& profile);

}  // namespace SavedMails
