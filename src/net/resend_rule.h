// Whether a request may be sent to the server a second time when its answer was lost.
//
// A request whose answer never came may have been applied: the server could have taken it and
// the link dropped on the way back. Sending a copy then repeats what it does, and the server
// applies every copy it receives. So each operation has a rule:
//
//   Free       it only reads, or a copy leaves the same state and charges nothing: the pump
//              retries it after a drop, and the network alert's try again sends it again.
//   AfterSync  it spends, grants or changes the player's state: after a drop once the
//              request had left, nothing is sent again until a sync has told whether it
//              applied, by the holdings it names when it spends or grants
//              (net/lost_answer_probe.h), else by the profile's and the player cars' versions.
//   Never      a copy would count twice and nothing the client can read tells whether the
//              first one arrived: after such a drop it is not sent again, and the player is
//              told that it may have gone through.
//
// A request that failed before it left (no connection, a refused handshake, a write that did
// not go out, a session the server no longer knows) was not applied and is always retried.
// An operation the table does not name counts as AfterSync.
#pragma once

#include <cstdint>

enum class ResendRule { Free, AfterSync, Never };

namespace ResendRules {
ResendRule Of(int32_t operation);
}  // namespace ResendRules
