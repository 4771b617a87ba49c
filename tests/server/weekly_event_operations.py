"""The weekly short-term leaderboard event of the test game server.

"short_term on [RACERS]" runs the event on every car of every player: the car sync lists it,
started, over a quarter mile, with its place prizes (PLACE_PRIZES) and the time its week ends,
WEEK_SECONDS after it was switched on. Its board (SHORT_TERM_LEADERBOARD) ranks RACERS rivals
(default 12, each racing for a country) and the players who hold a time on it by time, fastest
first, the place counted from 1; an answer names the entries from the offset asked for, the player's own entry and how
many stand on the board. A race of the event (RACE_PREPARE, RACE_START, RACE_END of
`team_event_operations.py`), and of the running league event the same way, is against the
recorded run of the racer just ahead of the player's best time on that event's board; its end
keeps the player's time on that board when it is their best there and has the client prepare
both weekly events again. Each racer on a board names the car of that time: the rivals' cars
in turn, and for a player the catalogue car of the race that set their best time there.
"short_term time USER MILLIS [league]" gives the player a time on the short-term (league)
board, as a race on another device would, in the player's current car. "short_term league [completed]"
runs the league leaderboard event beside it on every car (running, or completed), in the silver
league's group LEAGUE_GROUP, whose board (LEAGUE_LEADERBOARD) ranks the same rivals with the
league's transfer threshold, and the players by the times they raced in the league: each event
keeps its own. Once the league event is completed, every car's event sync brings a player who
raced in it the league's final standing (`leagueLeaderboardStats`): the place on its board, the
prize of that place's range, and the league of the next week: the first PROMOTION_PLACES rise to
the league above, a place below TRANSFER_THRESHOLD drops to the one below, the others stay. The
first such sync pays the prize into the player's funds, once.
"short_term completed" ends the short-term week early for everyone: the event
stands COMPLETED with its board as it is, and takes no more races. "short_term restrict CAR..."
lets only those catalogue cars race the weekly events (the short-term one and the league one
beside it): each names them as its car model restriction, and a car of another model gets the
event with the failed model restriction and its standing, but may not start a race;
"short_term restrict off" lifts it. "short_term off" ends both.
"""

import time

from operation_steps import current_car, player_operation

OP_SHORT_TERM_LEADERBOARD = 80
OP_LEAGUE_LEADERBOARD = 91

OPERATIONS = {OP_SHORT_TERM_LEADERBOARD: "ShortTermLeaderboard",
              OP_LEAGUE_LEADERBOARD: "LeagueLeaderboard"}
RECORD_NAMES = {}

SHORT_TERM_LEADERBOARD = 39
SHORT_TERM_EVENT_ID = 4001
LEAGUE_LEADERBOARD = 40
LEAGUE_EVENT_ID = 4002
WEEKLY_EVENT_IDS = (SHORT_TERM_EVENT_ID, LEAGUE_EVENT_ID)
# Where the week keeps the players' times of each event, and the catalogue car of each time.
WEEKLY_TIMES = {SHORT_TERM_EVENT_ID: "times", LEAGUE_EVENT_ID: "league_times"}
WEEKLY_CARS = {SHORT_TERM_EVENT_ID: "cars", LEAGUE_EVENT_ID: "league_cars"}
EVENT_COMPLETED = 3
# The league event's group: the silver league (LeaderboardEventLeague), country group A, group 3;
# a place below TRANSFER_THRESHOLD drops to the league below.
LEAGUE = 2
LEAGUE_GROUP = 3
TRANSFER_THRESHOLD = 10
PROMOTION_PLACES = 3
# The leagues next to the group's: the one above (GOLD) and the one below (BRONZE).
LEAGUE_ABOVE, LEAGUE_BELOW = 3, 1
EVENT_STARTED = 2
# RestrictionErrorCode.INVALID_CAR_MODEL: the car is not one of the models the event admits.
INVALID_CAR_MODEL = 3
DISTANCE_1_4 = 2
WEEK_SECONDS = 7 * 24 * 3600
# The rivals' times: the fastest, and how much slower each next one is.
RIVAL_FIRST_MILLIS = 12480
RIVAL_STEP_MILLIS = 173
# The rivals race for the first countries of the country list, in turn.
RIVAL_COUNTRIES = 5
# The place prizes: up to which place, its colour (0xBBGGRR) and the funds it pays.
PLACE_PRIZES = [(1, 0x00B5F8, 5000), (3, 0xDEDEDE, 2500), (10, 0x447FD1, 1000)]


def current_catalogue_car(state, user_id):
    """The catalogue car of the player's current car (the last one bought while none was chosen)."""
    car = current_car(state.users.get(user_id, {}))
    return car["carId"] if car else 1


def keep_weekly_time(state, event_id, user_id, millis, car_id):
    """The player's time on the event's board, and the catalogue car that raced it."""
    state.short_term.setdefault(WEEKLY_TIMES[event_id], {})[user_id] = millis
    state.short_term.setdefault(WEEKLY_CARS[event_id], {})[user_id] = car_id


class WeeklyEventOperations:
    """Operations of the game server's handler, each opened by the shared step of a signed-in
    player's operation; it lends `server_`, `state` and `catalogue_car`."""

    def short_term_board(self, event_id=SHORT_TERM_EVENT_ID):
        """Everyone on the event's board, fastest first: (user id, name, catalogue car, millis)."""
        week = self.state.short_term
        rivals = [(-1 - i, "Weekly Racer %d" % (i + 1), 1 + i % 3,
                   RIVAL_FIRST_MILLIS + i * RIVAL_STEP_MILLIS) for i in range(week["racers"])]
        cars = self.state.short_term.get(WEEKLY_CARS[event_id], {})
        players = [(user_id, self.state.users.get(user_id, {}).get("account", {}).get(
            "username", "player%d" % user_id),
            cars.get(user_id) or current_catalogue_car(self.state, user_id), millis)
            for user_id, millis in self.weekly_times(event_id).items()]
        return sorted(rivals + players, key=lambda entry: (entry[3], entry[0]))

    def weekly_times(self, event_id):
        """The players' best times on the event's board, by user id."""
        return self.state.short_term.setdefault(WEEKLY_TIMES[event_id], {})

    def weekly_country(self, user_id):
        """The country a racer of the weekly boards races for: a player's own, and one of the
        first countries in turn for the made-up rivals (ids -1, -2 ...)."""
        if user_id < 0:
            return 1 + (-1 - user_id) % RIVAL_COUNTRIES
        return self.state.users.get(user_id, {}).get("account", {}).get("countryId", 0)

    def short_term_entry(self, place, entry):
        user_id, name, car_id, millis = entry
        return self.server_.records.make("LeaderboardEntry", rank=place, name=name, carId=car_id,
                                         timeInMillis=millis, userId=user_id,
                                         countryId=self.weekly_country(user_id),
                                         hiddenProfile=False)

    def short_term_refusals(self, car):
        """What keeps the car out of the weekly events: the failed model restriction, or
        nothing."""
        models = (self.state.short_term or {}).get("models")
        if not models or car["carId"] in models:
            return []
        return [self.server_.records.make("RestrictionError", errorCode=INVALID_CAR_MODEL,
                                          restrictions=list(models))]

    def short_term_events(self, car):
        """The weekly event on a car, as the car sync sends it, or none when it does not run."""
        week = self.state.short_term
        if week is None:
            return []
        r = self.server_.records
        prizes = [r.make("PlacePrize", place=place, color=color,
                         prize=r.make("Prize", funds=funds))
                  for place, color, funds in PLACE_PRIZES]
        name = r.make("Variant", value_string="SHORT_TERM_LEADERBOARD")
        short = r.make("Event", id=SHORT_TERM_EVENT_ID, type=SHORT_TERM_LEADERBOARD,
                       state=EVENT_COMPLETED if week.get("completed") else EVENT_STARTED,
                       distance=DISTANCE_1_4, race=0, resyncEventTimestamp=week["ends"],
                       placePrizes=prizes, localizedName=name)
        if week.get("models"):
            short.restrictions = r.make("EventRestrictions", carModels=set(week["models"]))
            short.restrictionErrors = self.short_term_refusals(car)
        events = [short]
        if week.get("league"):
            group = r.make("LeaderboardEventGroup", league=LEAGUE, countryGroup=1,
                           groupNumber=LEAGUE_GROUP)
            events.append(r.make(
                "Event", id=LEAGUE_EVENT_ID, type=LEAGUE_LEADERBOARD,
                state=EVENT_COMPLETED if week["league"] == "completed" else EVENT_STARTED,
                distance=DISTANCE_1_4, race=0, resyncEventTimestamp=week["ends"],
                placePrizes=prizes, leaderboardEventGroup=group,
                localizedName=r.make("Variant", value_string="LEAGUE_LEADERBOARD")))
            if week.get("models"):
                events[-1].restrictions = r.make("EventRestrictions",
                                                 carModels=set(week["models"]))
                events[-1].restrictionErrors = self.short_term_refusals(car)
        return events

    @player_operation
    def on_ShortTermLeaderboard(self, req, user_id):
        """The entries of the board from the offset asked for, with the player's own."""
        r = self.server_.records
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
                     if entry[0] == user_id), None)
        return r.make("ShortTermLeaderboardResponse", entries=entries, player=mine,
                      totalEntries=len(board))

    @player_operation
    def on_LeagueLeaderboard(self, req, user_id):
        """The league event's group board, ranked as the short-term board is."""
        r = self.server_.records
        week = self.state.short_term
        if week is None or not week.get("league") or req.eventId != LEAGUE_EVENT_ID:
            return r.make("LeagueLeaderboardResponse", error=1)
        board = self.short_term_board(LEAGUE_EVENT_ID)
        offset = max(0, req.offset or 0)
        size = max(0, req.size or 0)
        entries = [self.short_term_entry(offset + i + 1, entry)
                   for i, entry in enumerate(board[offset:offset + size])]
        mine = next((self.short_term_entry(place, entry)
                     for place, entry in enumerate(board, 1)
                     if entry[0] == user_id), None)
        group = r.make("LeaderboardEventGroup", league=LEAGUE, countryGroup=1,
                       groupNumber=LEAGUE_GROUP)
        return r.make("LeagueLeaderboardResponse", entries=entries, player=mine,
                      totalEntries=len(board), totalEventEntries=len(board) * 4,
                      transferThreshold=TRANSFER_THRESHOLD, eventGroup=group)

    # --- its races: against the recorded run of the racer just ahead on the board ------------

    def short_term_rival(self, user_id, event_id):
        """The racer the player meets next on the event's board: the one just ahead of the
        player's time, or the slowest on the board for a player who holds none."""
        board = [entry for entry in self.short_term_board(event_id) if entry[0] != user_id]
        mine = self.weekly_times(event_id).get(user_id)
        ahead = [entry for entry in board if mine is None or entry[3] < mine]
        return ahead[-1] if ahead else board[0]

    def weekly_event_races(self, event_id, car, prepare=False):
        """Whether a race of the event may run in the car: the short-term event while the week
        runs, the league event while it runs and has not been completed; either's start only in
        a car the restriction admits (the prepare, which names the player's standing, takes any
        car)."""
        week = self.state.short_term
        if week is None:
            return False
        admitted = prepare or not self.short_term_refusals(car)
        if event_id == SHORT_TERM_EVENT_ID:
            return not week.get("completed") and admitted
        return week.get("league") not in (None, "completed") and admitted

    def weekly_event_over(self, event_id):
        """Whether the running week's event has ended: the short-term event once the week is
        completed, the league event once its league is."""
        week = self.state.short_term
        if week is None:
            return False
        if event_id == SHORT_TERM_EVENT_ID:
            return bool(week.get("completed"))
        return week.get("league") == "completed"

    def short_term_prepare(self, req, user_id):
        r = self.server_.records
        _, name, car_id, _ = self.short_term_rival(user_id, req.eventId)
        game = r.make("ShortOpponentGame", opponent=r.make("Opponent", name=name),
                      opponentCar=r.make("ShortOpponentCar", carId=car_id),
                      distance=DISTANCE_1_4, withTrafficLight=False)
        week = self.state.short_term
        week.setdefault("created", {})[user_id] = int(time.time() * 1000)
        offered = r.make("ShortOpponentGames", games=[game],
                         timeCreated=week["created"][user_id])
        board = self.short_term_board(req.eventId)
        rival = self.short_term_rival(user_id, req.eventId)
        mine = next((self.short_term_entry(place, entry) for place, entry in enumerate(board, 1)
                     if entry[0] == user_id), None)
        return r.make("RacePrepareResponse", shortOpponentGames=offered,
                      playerLeaderboardEntry=mine,
                      opponentLeaderboardEntry=self.short_term_entry(board.index(rival) + 1,
                                                                     rival))

    def short_term_start(self, req, car, run_of, user_id):
        """The rival's recorded run (`run_of(millis)` makes one) and the signed race cache."""
        r = self.server_.records
        _, name, car_id, millis = self.short_term_rival(user_id, req.eventId)
        opponent = r.make("OpponentGame", opponent=r.make("Opponent", name=name),
                          opponentCar=r.make("OpponentCar", carId=car_id,
                                             details=self.catalogue_car(car_id, 1).details),
                          eventType=(LEAGUE_LEADERBOARD if req.eventId == LEAGUE_EVENT_ID
                                     else SHORT_TERM_LEADERBOARD),
                          raceDetails=run_of(millis),
                          withTrafficLight=False)
        return opponent, millis

    def short_term_end(self, event_id, user_id, millis, rival_millis, car_id):
        """Keeps the player's best time on the event's board with the catalogue car CAR_ID that
        raced it; whether the run beat the rival's."""
        times = self.weekly_times(event_id)
        if millis > 0 and (user_id not in times or millis < times[user_id]):
            keep_weekly_time(self.state, event_id, user_id, millis, car_id)
            self.state.short_term_version += 1
        return 0 < millis < rival_millis

    def league_final_stats(self, user_id):
        """The completed league event's final standing of a player who raced in it, as its
        event sync brings it; None while the league runs or for a player with no time in it."""
        week = self.state.short_term
        if (week is None or week.get("league") != "completed" or
                user_id not in self.weekly_times(LEAGUE_EVENT_ID)):
            return None
        r = self.server_.records
        rank = next(place for place, entry in enumerate(self.short_term_board(LEAGUE_EVENT_ID), 1)
                    if entry[0] == user_id)
        prizes = [r.make("PlacePrize", place=place, color=color,
                         prize=r.make("Prize", funds=funds))
                  for place, color, funds in PLACE_PRIZES]
        won = next((funds for place, _, funds in PLACE_PRIZES if rank <= place), 0)
        special = r.make("Prize", funds=won) if won else r.make("Prize")
        paid = week.setdefault("league_paid", [])
        if user_id not in paid:
            paid.append(user_id)
            record = self.state.users.setdefault(user_id, {})
            wallet = record.setdefault("wallet", {})
            wallet["funds"] = wallet.get("funds", 0) + won
            record["edits"] = record.get("edits", 0) + 1
            self.state.save()
        league = (LEAGUE_ABOVE if rank <= PROMOTION_PLACES else
                  LEAGUE_BELOW if rank > TRANSFER_THRESHOLD else LEAGUE)
        group = r.make("LeaderboardEventGroup", league=LEAGUE, countryGroup=1,
                       groupNumber=LEAGUE_GROUP)
        return r.make("LeagueLeaderboardStats", eventId=LEAGUE_EVENT_ID, rank=rank,
                      specialPrize=special, placePrizes=prizes,
                      eventLocalizedName=r.make("Variant", value_string="LEAGUE_LEADERBOARD"),
                      leaderboardEventGroup=group, nextEventLeague=league)

    @staticmethod
    def short_term_control(state, words):
        """"short_term on [RACERS] | time USER MILLIS [league] | league [completed|off] |
        completed | restrict CAR...|off | off", documented above."""
        cmd, args = words[0], words[1:]
        if cmd == "on":
            state.short_term = {"racers": int(args[0]) if args else 12, "times": {},
                                "ends": int(time.time()) + WEEK_SECONDS}
        elif cmd == "time":
            event_id = LEAGUE_EVENT_ID if args[2:] == ["league"] else SHORT_TERM_EVENT_ID
            user_id = int(args[0])
            keep_weekly_time(state, event_id, user_id, int(args[1]),
                             current_catalogue_car(state, user_id))
        elif cmd == "league":
            state.short_term["league"] = args[0] if args and args[0] != "off" else "on"
            if args and args[0] == "off":
                state.short_term["league"] = None
        elif cmd == "completed":
            state.short_term["completed"] = True
        elif cmd == "restrict":
            state.short_term["models"] = [] if args == ["off"] else [int(a) for a in args]
        elif cmd == "off":
            state.short_term = None
        else:
            raise KeyError(cmd)
        state.short_term_version = getattr(state, "short_term_version", 0) + 1
        return {}
