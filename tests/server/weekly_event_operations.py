"""The weekly short-term leaderboard event of the test game server.

"short_term on [RACERS]" runs the event on every car of every player: the car sync lists it,
started, over a quarter mile, with its place prizes (PLACE_PRIZES) and the time its week ends,
WEEK_SECONDS after it was switched on. Its board (SHORT_TERM_LEADERBOARD) ranks RACERS rivals
(default 12) and the players who hold a time on it by time, fastest first, the place counted
from 1; an answer names the entries from the offset asked for, the player's own entry and how
many stand on the board. "short_term time USER MILLIS" gives the player a time on it, as a race
on another device would; the event's races are not run here. "short_term off" ends it.
"""

import time

OP_SHORT_TERM_LEADERBOARD = 80

OPERATIONS = {OP_SHORT_TERM_LEADERBOARD: "ShortTermLeaderboard"}
RECORD_NAMES = {}

SHORT_TERM_LEADERBOARD = 39
SHORT_TERM_EVENT_ID = 4001
EVENT_STARTED = 2
DISTANCE_1_4 = 2
WEEK_SECONDS = 7 * 24 * 3600
# The rivals' times: the fastest, and how much slower each next one is.
RIVAL_FIRST_MILLIS = 12480
RIVAL_STEP_MILLIS = 173
# The place prizes: up to which place, its colour (0xBBGGRR) and the funds it pays.
PLACE_PRIZES = [(1, 0x00B5F8, 5000), (3, 0xDEDEDE, 2500), (10, 0x447FD1, 1000)]


class WeeklyEventOperations:
    """Operations of the game server's handler; it lends `server_`, `state`, `session` and
    `require_session`."""

    def short_term_board(self):
        """Everyone on the board, fastest first: (user id, name, catalogue car, millis)."""
        week = self.state.short_term
        rivals = [(-1 - i, "Weekly Racer %d" % (i + 1), 1 + i % 3,
                   RIVAL_FIRST_MILLIS + i * RIVAL_STEP_MILLIS) for i in range(week["racers"])]
        players = [(user_id, self.state.users.get(user_id, {}).get("account", {}).get(
            "username", "player%d" % user_id), 1, millis)
            for user_id, millis in week["times"].items()]
        return sorted(rivals + players, key=lambda entry: (entry[3], entry[0]))

    def short_term_entry(self, place, entry):
        user_id, name, car_id, millis = entry
        return self.server_.records.make("LeaderboardEntry", rank=place, name=name, carId=car_id,
                                         timeInMillis=millis, userId=user_id, countryId=0,
                                         hiddenProfile=False)

    def short_term_events(self):
        """The weekly event on a car, as the car sync sends it, or none when it does not run."""
        week = self.state.short_term
        if week is None:
            return []
        r = self.server_.records
        prizes = [r.make("PlacePrize", place=place, color=color,
                         prize=r.make("Prize", funds=funds))
                  for place, color, funds in PLACE_PRIZES]
        name = r.make("Variant", value_string="SHORT_TERM_LEADERBOARD")
        return [r.make("Event", id=SHORT_TERM_EVENT_ID, type=SHORT_TERM_LEADERBOARD,
                       state=EVENT_STARTED, distance=DISTANCE_1_4, race=0,
                       resyncEventTimestamp=week["ends"], placePrizes=prizes,
                       localizedName=name)]

    def on_ShortTermLeaderboard(self, req):
        """The entries of the board from the offset asked for, with the player's own."""
        refused = self.require_session("ShortTermLeaderboard")
        if refused:
            return refused
        r = self.server_.records
        with self.state.lock:
            week = self.state.short_term
            if week is None or req.eventId != SHORT_TERM_EVENT_ID:
                return r.make("ShortTermLeaderboardResponse", error=1)
            board = self.short_term_board()
            offset = max(0, req.offset or 0)
            size = max(0, req.size or 0)
            entries = [self.short_term_entry(offset + i + 1, entry)
                       for i, entry in enumerate(board[offset:offset + size])]
            mine = next((self.short_term_entry(place, entry)
                         for place, entry in enumerate(board, 1)
                         if entry[0] == self.session["user"]), None)
            return r.make("ShortTermLeaderboardResponse", entries=entries, player=mine,
                          totalEntries=len(board))

    @staticmethod
    def short_term_control(state, words):
        """"short_term on [RACERS] | time USER MILLIS | off", documented above."""
        cmd, args = words[0], words[1:]
        if cmd == "on":
            state.short_term = {"racers": int(args[0]) if args else 12, "times": {},
                                "ends": int(time.time()) + WEEK_SECONDS}
        elif cmd == "time":
            state.short_term["times"][int(args[0])] = int(args[1])
        elif cmd == "off":
            state.short_term = None
        else:
            raise KeyError(cmd)
        state.short_term_version = getattr(state, "short_term_version", 0) + 1
        return {}
