"""The team tournament of the test game server and its races.

The control command "tournament open [SECONDS]" opens the registration of a tournament that
starts SECONDS from now (default 7200): TEAM_EVENT_REGISTER then lists the TEAM_EVENTS, each with
its players and teams registered and, for the player's team, its own members and whether it is
registered there. A member registers the whole team for one event by naming its id (the team
moves when it stood in another) and TEAM_EVENT_UNREGISTER takes the team out again. Asked
without an id, the answer names the events and the start, as a live server does before the
first day.

As a live server's, the tournament's first day begins by itself at the start its registration
announced: a game that counts down to that start and then loads its events again finds the day
running, with no restart. "tournament start [DAY [SECONDS]]" runs the tournament's day DAY (1 to
3, default 1) at once, the next one SECONDS later (default a day), which a game learns only when
it next loads its events: open the tournament a short while ahead to see a day begin as a
player would. The registration answers then name the day, no events, and the next day's start.
Every member of a registered team holds the team tournament on each car that suits the event
(the car sync's events), with TEAM_RACES races a day against the rivals of TEAM_RIVALS, racers
of other teams (RIVAL_TEAMS): a race
prepare (RACE_PREPARE) offers them with the races already run and what each race pays (a win's
prize and team points, in its signed race cache), a race start (RACE_START) the
next rival's recorded run of the time "tournament time MILLIS" set (default
TEAM_OPPONENT_MILLIS), and a race end (RACE_END) judges the player's time against it: a win
brings TEAM_RACE_FUNDS (and the team level's passive bonus on them, `team_money`) and
TEAM_POINTS_WIN team points, a loss TEAM_POINTS_LOSS and no money, the points counted in the
team's standing of the event (TEAM_EVENTS_LEADERBOARD). After the last race of the day the event is
completed. "tournament register TEAM EVENT" registers another team as its members would,
for one of TEAM_EVENTS only; "tournament raced USER RESULTS" runs the player's races of the day on another device, each W of
RESULTS a win and each L a loss.
"tournament intermediate on|off" holds the tournament in the state between two days,
which the event and the registration answer report. "tournament off" ends it.
"""

import os
import time

import race_signing
import weekly_event_operations
from operation_steps import player_operation

OP_TEAM_EVENT_REGISTER = 57
OP_TEAM_EVENT_UNREGISTER = 62
OP_RACE_PREPARE = 63
OP_RACE_START = 64
OP_RACE_END = 65

OPERATIONS = {OP_TEAM_EVENT_REGISTER: "TeamEventRegister",
              OP_TEAM_EVENT_UNREGISTER: "TeamEventUnregister", OP_RACE_PREPARE: "RacePrepare",
              OP_RACE_START: "RaceStart", OP_RACE_END: "RaceEnd"}
RECORD_NAMES = {}

TECHNICAL_ERROR = 1
INVALID_EVENT_STATE = 10
TEAM_NOT_FOUND = 32

TEAM_TOURNAMENT = 31
EVENT_STARTED = 2
EVENT_COMPLETED = 3
DISTANCE_1_4 = 2
# The events a team may register for: id, the car class and tier it admits (CarClass, Tier) and
# its distance. The new players' cars are street compact sports cars: the first event's.
TEAM_EVENTS = [(101, (1, 0), DISTANCE_1_4), (102, (2, 0), DISTANCE_1_4)]
# A tournament event raced on a car takes the registered event's id above this.
TEAM_EVENT_ID_BASE = 3000
TEAM_RACES = 10
# The wins of a day a player needs beyond this many to go on to the next day (the configuration's
# teamTournamentWinsCountThreshold).
TEAM_WINS_THRESHOLD = 4
TEAM_POINTS_WIN = 25
TEAM_POINTS_LOSS = 5
# The prize of a won race, before the team's passive bonus.
TEAM_RACE_FUNDS = 150
TEAM_OPPONENT_MILLIS = 13500
# The rivals of a day, in race order: name and catalogue car.
# The day's rivals: each a racer of another team, in a catalogue car.
RIVAL_TEAMS = ("Night Shift", "Dock Kings", "Iron Lane")
TEAM_RIVALS = [("Rival %d" % (i + 1), 1 + i % 3, RIVAL_TEAMS[i % len(RIVAL_TEAMS)])
               for i in range(TEAM_RACES)]
TEAM_OPPONENT_PREPARATION = {215: 225}
TEAM_OPPONENT_GEARS = [285, 370, 455, 540, 625]
DAY_SECONDS = 24 * 3600
# Signs the race caches this server hands out.
RACE_SECRET = os.urandom(16)


def new_tournament(start):
    return {"phase": "registration", "start": start, "day": 1, "next_day": 0,
            "intermediate": False, "millis": TEAM_OPPONENT_MILLIS,
            "registered": {},   # team id -> event id
            "events_version": 0}


def begin_due_day(tour, now):
    """Runs the first day of a tournament whose announced start has come, as a live server
    does; the events' version moves on, so that a game's next sync brings the day."""
    if tour is None or tour["phase"] != "registration" or now < tour["start"]:
        return
    tour["phase"] = "running"
    tour["day"] = 1
    tour["next_day"] = tour["start"] + DAY_SECONDS
    tour["events_version"] += 1


class TeamEventOperations:
    """Operations of the game server's handler, each opened by the shared step of a signed-in
    player's operation; it lends `server_`, `state`, `team_of`, `profile_of`, `player_car`,
    `race_details`, `catalogue_car` and `challenge_events_version`."""

    race_secret = RACE_SECRET  # signs the race caches of the tournament's races

    # --- registration ---------------------------------------------------------------------

    def registration_infos(self, team_id):
        r = self.server_.records
        tour = self.state.tournament
        infos = []
        for event_id, (car_class, tier), distance in TEAM_EVENTS:
            teams = [t for t, e in tour["registered"].items() if e == event_id]
            users = sum(len(self.state.teams[t]["members"]) for t in teams
                        if t in self.state.teams)
            mine = team_id in teams
            members = len(self.state.teams[team_id]["members"]) if mine else 0
            restrictions = r.make("TeamEventRestrictions", carClassTiers=[
                r.make("CarClassTier", carClass=car_class, tier=tier)])
            infos.append(r.make("TeamEventRegistrationInfo", id=event_id, users=users,
                                teamMembers=members, restrictions=restrictions, registered=mine,
                                distance=distance, teams=len(teams)))
        return infos

    def registration_answer(self, name, team_id, **fields):
        """The tournament's state for the player's team: its events while registration is open,
        its day once it runs."""
        r = self.server_.records
        tour = self.state.tournament
        if tour is None:
            return r.make(name, **fields)
        if tour["phase"] == "registration":
            fields.update(teamEventsRegistrationInfo=self.registration_infos(team_id),
                          startTime=tour["start"])
        else:
            # While a day runs the answer counts down to the next day's start, as it does before
            # the tournament to its first.
            fields.update(teamEventStage=tour["day"], startTime=tour["next_day"])
            if name == "TeamEventRegisterResponse" and tour["intermediate"]:
                fields["teamTournamentInIntermediateState"] = True
        return r.make(name, **fields)

    @player_operation
    def on_TeamEventRegister(self, req, user_id):
        """Lists the tournament's events for the player's team, or registers the team for the
        one named while registration is open."""
        r = self.server_.records
        team_id = self.team_of(user_id)
        if team_id is None:
            return r.make("TeamEventRegisterResponse", error=TEAM_NOT_FOUND)
        tour = self.state.tournament
        if req.eventId is None:
            return self.registration_answer("TeamEventRegisterResponse", team_id)
        if (tour is None or tour["phase"] != "registration" or
                req.eventId not in [e[0] for e in TEAM_EVENTS]):
            return r.make("TeamEventRegisterResponse", error=TECHNICAL_ERROR)
        tour["registered"][team_id] = req.eventId
        return self.registration_answer("TeamEventRegisterResponse", team_id,
                                        registered=True)

    @player_operation
    def on_TeamEventUnregister(self, req, user_id):
        r = self.server_.records
        team_id = self.team_of(user_id)
        tour = self.state.tournament
        if team_id is None or tour is None or tour["phase"] != "registration":
            return r.make("TeamEventUnregisterResponse", error=TECHNICAL_ERROR)
        tour["registered"].pop(team_id, None)
        return self.registration_answer("TeamEventUnregisterResponse", team_id)

    def team_event_members(self, team_id, members):
        """The team's members grouped by the tournament's event: under the event the team is
        registered for, with each member's points, wins and losses of the day, or under none."""
        r = self.server_.records
        tour = self.state.tournament
        event_id = tour["registered"].get(team_id) if tour is not None else None
        infos = []
        for member in members:
            run = self.state.users.get(member.userId, {}).get("tournament")
            results = run["results"] if run and run["event"] == event_id else []
            wins = sum(1 for w in results if w)
            infos.append(r.make("TeamEventMemberFullInfo", member=member,
                                points=run["points"] if results else 0, win=wins,
                                loss=len(results) - wins))
        if event_id is None:
            return [r.make("TeamEventFullInfo", members=infos)]
        _, (car_class, tier), _ = self.team_event_of(event_id)
        restrictions = r.make("TeamEventRestrictions", carClassTiers=[
            r.make("CarClassTier", carClass=car_class, tier=tier)])
        fields = {"teamEventStage": tour["day"]} if tour["phase"] == "running" else {}
        return [r.make("TeamEventFullInfo", restrictions=restrictions, members=infos, groupId=1,
                       **fields)]

    # --- the day's event on the player's cars ---------------------------------------------

    def tournament_run(self, user_id):
        """The player's day: the registered event and the races run, or None when the player
        races no tournament."""
        tour = self.state.tournament
        if tour is None or tour["phase"] != "running":
            return None
        team_id = self.team_of(user_id)
        event_id = tour["registered"].get(team_id)
        if event_id is None:
            return None
        user = self.state.users[user_id]
        run = user.get("tournament")
        if run is None or run["event"] != event_id or run["day"] != tour["day"]:
            run = {"event": event_id, "day": tour["day"], "results": [], "points": 0,
                   "created": int(time.time() * 1000)}
            user["tournament"] = run
        return run

    @staticmethod
    def team_event_of(event_id):
        for entry in TEAM_EVENTS:
            if entry[0] == event_id:
                return entry
        return None

    def car_suits(self, car, event_id):
        _, (car_class, tier), _ = self.team_event_of(event_id)
        stock = self.catalogue_car(car["carId"], 1)
        return stock.cls == car_class and (stock.tier or 0) == tier

    def tournament_events(self, user_id, car):
        """The team tournament's event on this car of the player, as the car sync sends it."""
        run = self.tournament_run(user_id)
        if run is None or not self.car_suits(car, run["event"]):
            return []
        r = self.server_.records
        tour = self.state.tournament
        team_id = self.team_of(user_id)
        event_id, (car_class, tier), distance = self.team_event_of(run["event"])
        teams = [t for t, e in tour["registered"].items() if e == event_id]
        users = sum(len(self.state.teams[t]["members"]) for t in teams if t in self.state.teams)
        info = r.make("TeamEventInfo", users=users,
                      teamMembers=len(self.state.teams[team_id]["members"]),
                      nextDayStartTime=tour["next_day"], teamEventStage=tour["day"],
                      restrictions=r.make("TeamEventRestrictions", carClassTiers=[
                          r.make("CarClassTier", carClass=car_class, tier=tier)]),
                      teamPoints=run["points"], teams=len(teams),
                      teamTournamentInIntermediateState=tour["intermediate"])
        results = run["results"]
        done = len(results) >= TEAM_RACES
        wins = sum(1 for w in results if w)
        return [r.make("Event", id=TEAM_EVENT_ID_BASE + event_id, type=TEAM_TOURNAMENT,
                       state=EVENT_COMPLETED if done else EVENT_STARTED, distance=distance,
                       race=min(len(results), TEAM_RACES - 1), raceCount=TEAM_RACES,
                       raceWinsCount=wins, loss=len(results) - wins, lossCount=TEAM_RACES,
                       teamEventInfo=info)]

    def tournament_events_version(self):
        """How often the tournament's events changed: a part of the car sync's version."""
        tour = self.state.tournament
        return 0 if tour is None else 1 + tour["events_version"]

    def events_changed(self):
        if self.state.tournament is not None:
            self.state.tournament["events_version"] += 1

    # --- the races --------------------------------------------------------------------------

    def tournament_race(self, req, name, user_id):
        """The player's car and day for a race request naming the tournament's event, or an
        answer that refuses it."""
        r = self.server_.records
        car = self.player_car(user_id, req.playerCarId)
        if req.eventId in weekly_event_operations.WEEKLY_EVENT_IDS:
            if car is not None and self.weekly_event_over(req.eventId):
                # As a live server answers a client that has not seen the week end: the
                # event is no longer in a state to race, and the sync brings its new state.
                sync = r.make("ChallengeEventSyncDetails",
                              version=self.challenge_events_version(),
                              updatedEvents=self.short_term_events(car))
                return None, None, r.make(name, error=INVALID_EVENT_STATE, syncDetails=sync)
            if car is None or not self.weekly_event_races(req.eventId, car,
                                                         name == "RacePrepareResponse"):
                return None, None, r.make(name, error=TECHNICAL_ERROR)
            run = self.state.short_term.setdefault("runs", {}).setdefault(user_id, {})
            return car, run, None
        run = self.tournament_run(user_id)
        if (car is None or run is None or req.eventId != TEAM_EVENT_ID_BASE + run["event"] or
                not self.car_suits(car, run["event"])):
            return None, None, r.make(name, error=TECHNICAL_ERROR)
        return car, run, None

    def sync_details(self, user_id, car):
        r = self.server_.records
        return r.make("ChallengeEventSyncDetails", version=self.challenge_events_version(),
                      updatedEvents=self.tournament_events(user_id, car))

    @player_operation
    def on_RacePrepare(self, req, user_id):
        """Offers the day's rivals, those already raced marked with the outcome."""
        r = self.server_.records
        car, run, refusal = self.tournament_race(req, "RacePrepareResponse", user_id)
        if refusal is not None:
            return refusal
        if req.eventId in weekly_event_operations.WEEKLY_EVENT_IDS:
            return self.short_term_prepare(req, user_id)
        distance = self.team_event_of(run["event"])[2]
        games = []
        for i, (name, car_id, team) in enumerate(TEAM_RIVALS):
            game = r.make("ShortOpponentGame",
                          opponent=r.make("Opponent", name=name, teamName=team),
                          opponentCar=r.make("ShortOpponentCar", carId=car_id),
                          distance=distance, withTrafficLight=False)
            if i < len(run["results"]):
                game.raceCompletedWithWin = run["results"][i]
            games.append(game)
        offered = r.make("ShortOpponentGames", games=games, timeCreated=run["created"])
        return r.make("RacePrepareResponse", shortOpponentGames=offered,
                      raceCacheSigned=self.prepare_cache())

    def prepare_cache(self):
        """The signed race cache of a prepare: what each race of the day pays, as the rival
        cards show it. A race pays team points only (a win's; RACE_END pays a loss less)."""
        r = self.server_.records
        awards = [r.make("RaceCacheCostAndAward", fundsAward=0, totalRaceCost=0,
                         teamPoints=TEAM_POINTS_WIN, blueprint=False)
                  for _ in range(TEAM_RACES)]
        cache = r.make("RaceCache", timestamp=int(time.time()), raceAwards=awards)
        data = r.encode(cache)
        return r.make("RaceCacheSigned", raceCache=data,
                      signature=race_signing.signature(RACE_SECRET, data))

    def race_cache(self, car, index):
        """The signed race cache of a race start: the car's details as it races them and the
        rival chosen; the signature binds it to this server."""
        r = self.server_.records
        details = self.race_details(car) or self.catalogue_car(car["carId"], 1).details
        cache = r.make("RaceCache", timestamp=int(time.time()), teamPoints=TEAM_POINTS_WIN,
                       playerCarDetails=details,
                       opponentSelection=r.make("OpponentSelection", opponentIndex=index))
        data = r.encode(cache)
        signature = race_signing.signature(RACE_SECRET, data)
        return r.make("RaceCacheSigned", raceCache=data, signature=signature)

    def rival_run(self, millis):
        """A rival's recorded run over the quarter mile that names MILLIS as its time."""
        return self.server_.records.make("RaceDetails", raceTime=millis,
                                         preparationFrames=TEAM_OPPONENT_PREPARATION,
                                         gearFrames=TEAM_OPPONENT_GEARS, distance=DISTANCE_1_4)

    @player_operation
    def on_RaceStart(self, req, user_id):
        """Starts the race against the next rival of the day: her recorded run."""
        r = self.server_.records
        car, run, refusal = self.tournament_race(req, "RaceStartResponse", user_id)
        if refusal is not None:
            return refusal
        if req.eventId in weekly_event_operations.WEEKLY_EVENT_IDS:
            opponent, run["rival"] = self.short_term_start(req, car, self.rival_run, user_id)
            signed = self.race_cache(car, 0)
            run["started"] = signed.signature.hex()
            return r.make("RaceStartResponse", raceCacheSigned=signed, opponentGame=opponent,
                          repairCost=0, maintenanceCost=0)
        index = len(run["results"])
        selection = req.opponentSelection
        if (index >= TEAM_RACES or selection is None or selection.opponentIndex != index or
                selection.opponentCreationTime != run["created"]):
            return r.make("RaceStartResponse", error=TECHNICAL_ERROR)
        name, car_id, team = TEAM_RIVALS[index]
        rival = self.rival_run(self.state.tournament["millis"])
        opponent = r.make("OpponentGame", opponent=r.make("Opponent", name=name, teamName=team),
                          opponentCar=r.make("OpponentCar", carId=car_id,
                                             details=self.catalogue_car(car_id, 1).details),
                          eventType=TEAM_TOURNAMENT, raceDetails=rival,
                          withTrafficLight=False)
        signed = self.race_cache(car, index)
        run["started"] = signed.signature.hex()
        return r.make("RaceStartResponse", raceCacheSigned=signed, opponentGame=opponent,
                      repairCost=0, maintenanceCost=0)

    @player_operation
    def on_RaceEnd(self, req, user_id):
        """Ends the race the signed cache started, once: the player wins by finishing ahead of
        the rival's run, and the team's standing takes the points."""
        r = self.server_.records
        car, run, refusal = self.tournament_race(req, "RaceEndResponse", user_id)
        if refusal is not None:
            return refusal
        signed = req.raceCacheSigned
        if not race_signing.is_started_cache(signed, run.get("started"), RACE_SECRET):
            return r.make("RaceEndResponse", error=TECHNICAL_ERROR)
        del run["started"]
        details = req.raceDetails
        millis = (details.raceTime or 0) if details is not None and not details.dnf else 0
        if req.eventId in weekly_event_operations.WEEKLY_EVENT_IDS:
            win = self.short_term_end(req.eventId, user_id,
                                      0 if req.disqualified else millis, run["rival"],
                                      car["carId"])
            self.count_race(self.state.users[user_id], car["id"], win)
            # The board moved: the next prepare names the player's new place and rival.
            return r.make("RaceEndResponse", win=win, verifiedRaceTime=millis,
                          awards=r.make("RaceAwards"), profile=self.profile_of(user_id),
                          syncDetails=r.make("ChallengeEventSyncDetails",
                                             version=self.challenge_events_version()),
                          resetRacePrepareCacheForEventTypes=[
                              weekly_event_operations.SHORT_TERM_LEADERBOARD,
                              weekly_event_operations.LEAGUE_LEADERBOARD])
        win = bool(req.cheatWin) or (0 < millis < self.state.tournament["millis"] and
                                     not req.disqualified)
        points = TEAM_POINTS_WIN if win else TEAM_POINTS_LOSS
        self.count_race(self.state.users[user_id], car["id"], win)
        run["results"].append(win)
        run["points"] += points
        team_id = self.team_of(user_id)
        _, key, _ = self.team_event_of(run["event"])
        standing = self.state.team_events.setdefault(key, {})
        standing[team_id] = standing.get(team_id, 0) + points
        funds = TEAM_RACE_FUNDS if win else 0
        team_fields, team_money = self.team_money(user_id, funds) if win else ({}, 0)
        if win:
            user = self.state.users[user_id]
            self.give(user, funds=funds + team_money)
            self.changed(user)
        self.events_changed()
        self.state.save()
        return r.make("RaceEndResponse", win=win, verifiedRaceTime=millis,
                      awards=r.make("RaceAwards", teamPoints=points, originalFunds=funds,
                                    totalFunds=funds + team_money, **team_fields),
                      profile=self.profile_of(user_id),
                      syncDetails=self.sync_details(user_id, car))

    # --- the control ----------------------------------------------------------------------

    @staticmethod
    def tournament_control(state, words):
        """"tournament open|start|register|raced|time|intermediate|off ...", documented above."""
        cmd, args = words[0], words[1:]
        if cmd == "open":
            state.tournament = new_tournament(int(time.time()) + int(args[0] if args else 7200))
        elif cmd == "start":
            tour = state.tournament or new_tournament(int(time.time()))
            tour["phase"] = "running"
            tour["day"] = int(args[0]) if args else 1
            tour["next_day"] = int(time.time()) + int(args[1] if len(args) > 1 else DAY_SECONDS)
            tour["events_version"] += 1
            state.tournament = tour
        elif cmd == "register":
            # Only a team that exists, for one of TEAM_EVENTS, while a tournament is held: the
            # events' answers look the registered event up there. Both are named by number.
            if len(args) != 2 or not all(a.isdigit() for a in args):
                return {"ok": False, "error": "register takes a team's id and an event's id"}
            if int(args[0]) not in state.teams:
                return {"ok": False, "error": "no team " + args[0]}
            if TeamEventOperations.team_event_of(int(args[1])) is None:
                return {"ok": False, "error": "no team event %s (the events are %s)" % (
                    args[1], ", ".join(str(e[0]) for e in TEAM_EVENTS))}
            if state.tournament is None:
                return {"ok": False, "error": "no tournament is held"}
            state.tournament["registered"][int(args[0])] = int(args[1])
        elif cmd == "raced":
            # "raced USER RESULTS": the player's day goes on as if they had raced, each W a win
            # and each L a loss, on another device.
            user = state.users[int(args[0])]
            tour = state.tournament
            event_id = next((e for t, e in tour["registered"].items()
                             if int(args[0]) in state.teams.get(t, {}).get("members", [])), None)
            if event_id is None or tour["phase"] != "running":
                raise KeyError(args[0])
            run = user.get("tournament")
            if run is None or run["event"] != event_id or run["day"] != tour["day"]:
                run = {"event": event_id, "day": tour["day"], "results": [], "points": 0,
                       "created": int(time.time() * 1000)}
                user["tournament"] = run
            for mark in args[1].upper()[:TEAM_RACES - len(run["results"])]:
                run["results"].append(mark == "W")
                run["points"] += TEAM_POINTS_WIN if mark == "W" else TEAM_POINTS_LOSS
            tour["events_version"] += 1
        elif cmd == "time":
            state.tournament["millis"] = int(args[0])
        elif cmd == "intermediate":
            state.tournament["intermediate"] = args[0] == "on"
            state.tournament["events_version"] += 1
        elif cmd == "off":
            state.tournament = None
        else:
            raise KeyError(cmd)
        return {}
