"""The opening that the test game server's operations of a signed-in player share."""

import functools


def player_operation(handler):
    """Makes `on_Name(self, req, user_id)` the handler of operation Name: without a valid
    session the operation is refused with an authentication error; otherwise the handler runs
    under the state's lock with the signed-in player's id."""
    name = handler.__name__[len("on_"):]

    @functools.wraps(handler)
    def run(self, req):
        refused = self.require_session(name)
        if refused:
            return refused
        with self.state.lock:
            return handler(self, req, self.session["user"])
    return run
