"""The opening that the test game server's operations of a signed-in player share."""

import functools


def player_operation(handler):
    """Makes `on_Name(self, req, user_id)` the handler of operation Name: without a valid
    session the operation is refused with an authentication error; otherwise the handler runs
    under the state's lock with the signed-in player's id, and what it changed is written to
    the state file (a race's start and end, a weekly time, a registration), so that it outlives
    a restart as the player's purchases do."""
    name = handler.__name__[len("on_"):]

    @functools.wraps(handler)
    def run(self, req):
        refused = self.require_session(name)
        if refused:
            return refused
        with self.state.lock:
            answer = handler(self, req, self.session["user"])
            self.state.save()
            return answer
    return run
