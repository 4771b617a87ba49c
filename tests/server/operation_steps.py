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


TECHNICAL_ERROR = 1


def event_races(prefix, claims):
    """A base for the operations of one event's races: a RACE_PREPARE, RACE_START or RACE_END
    that the class claims goes to its own `PREFIX_prepare`, `PREFIX_start` or `PREFIX_end`; any
    other request goes on to the next class of the handler. `claims` is the event's id, or a
    test `claims(self, req)`.

    The base also gives `PREFIX_race(req, name, user_id)`, the guard each race step opens with:
    the player's car that the request names and the player's run of the event (the class's own
    `PREFIX_open(user)` and `PREFIX_run(user)`), or, for no such car or while the event is shut,
    a refusal: the record `name` with a technical error."""
    if not callable(claims):
        event_id = claims

        def claims(_, req):
            return req.eventId == event_id

    class EventRaces:
        pass

    def dispatcher(operation, step):
        def on_race(self, req):
            if claims(self, req):
                return getattr(self, f"{prefix}_{step}")(req)
            return getattr(super(EventRaces, self), operation)(req)
        on_race.__name__ = operation
        return on_race

    for operation, step in (("on_RacePrepare", "prepare"), ("on_RaceStart", "start"),
                            ("on_RaceEnd", "end")):
        setattr(EventRaces, operation, dispatcher(operation, step))

    def race(self, req, name, user_id):
        user = self.state.users[user_id]
        car = self.player_car(user_id, req.playerCarId)
        if car is None or not getattr(self, f"{prefix}_open")(user):
            return None, None, self.server_.records.make(name, error=TECHNICAL_ERROR)
        return car, getattr(self, f"{prefix}_run")(user), None
    # Named after the event: a handler mixes in several of these bases.
    setattr(EventRaces, f"{prefix}_race", race)
    return EventRaces


def current_car(user):
    """The player car record the player races: the one last selected, or the newest while none
    is or the selected one has left the garage; None without cars."""
    cars = user.get("cars", [])
    return next((c for c in cars if c["id"] == user.get("current")), cars[-1] if cars else None)
