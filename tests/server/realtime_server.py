"""The real-time side of the test game server: matchmaking, bets, starts, results and leagues of
drag and drift matches, and the hole-punch master server that introduces the two players.

Two players who search in the same mode are paired under a fresh match token; the first to
search hosts. A player who stopped asking (their search gave up) leaves the queue, and one who
searches again after having had a match gives that match up and waits for a new one. Each answer names the other player, a car of the catalogue for the opponent, the
track and, for drift, the start points of `drift_points.json` (the game's own track content,
which a client test holds them to) and the race's rings: every bonus point of the track's scene
(`drift_scenes.json`), each worth `DRIFT_RING_SCORE` points, as the game's offline races give them. The bet exchange is one round: the host acts first; a call
of an equal stake, or of a raise, starts the race; a fold ends the match. The stakes are
cash: a status names a call only while one is due, and offers raises in cash alone, each while
both wallets hold the stake it makes and fewer than `RAISE_LIMIT` were made (past them the rival
"has no money" to go higher, as a game words a rival who cannot answer a raise). A turn left
unanswered past its end is decided for its player (their game gone or left), as a game decides
a turn that runs out: a fold when a call is due, else a call. A match's result is
given once both runs are in, at once when the sender says the link was lost, or when the other
run is `RESULT_WAIT` seconds late (a run that comes after that gets the mirror of the result);
the faster drag run (the higher drift score) wins, an equal one is a draw. A drift run is taken
as `offer_operations.verified_drift_run` checks it against the race's rings and its tracking
points: one that the rings and the run cannot give scores 0, and the result's details carry the
score so taken. A run with another track's checksum or more points than its tracking points can
score is refused with RACE_VERIFICATION_FAILED, and the other player's result counts it as none.

The stakes: both calls take each player's stake into the bank. A result's awards say what the
race did with the player's stake (`bet`): the other's stake won, one's own returned in a dead
heat, one's own lost (negative); a winner's `betBankFee` is the bank's tenth, negative, as it
comes off the winnings, and `totalFunds` is the sum, what the wallet moved by. A race that one
player never started (their game left before it began, so it sent no race start) was never
run: it is void, and every stake goes back, once, when the other's result is given or when a
player of it searches again. That result is a dead heat that counts in no league, and it does
not wait for the run of a player who never started.

Each mode runs one personal league of LEAGUE_SECONDS, as a live server's: a result adds the
run's points to the player's league score (`LEAGUE_POINTS`), and the league completes when its
time is up. A test that needs a finished league sooner cuts the leagues short with the control
"league_races N" (`set_league_races`): a league then completes with each player's Nth race in
it, and its time ends with that race, so that no card counts down a finished league's hours; the
result of that race says it completed the league. The control "league_race USER MODE OUTCOME"
counts a race of the player's that was run on another device (`count_league_race`). The status answer carries the league as
active, or as completed once it is; its prize (the division the score reached) is paid once:
by the next lobby sync, among its events awards, or to a claim of that league's id, whichever
comes first. A claim of another
league, of one not yet completed or of one already paid is refused. Once paid, the league
renews, as a live server's next league follows the last: the player's next status answer
carries a new active league (the next number in its id, running from the payment on) with a
score of 0.

The live drift event (its id, version, entry bet and league) reaches the game in the lobby sync
once the player's progress opened the live races, and again in every drift status answer; the
game sends no drift status or search without it.

The master server speaks the datagrams of the game's master protocol: "STVM", type 1 and a token
asks for an introduction for a direct connection; a bare token asks for the relay; the answer
"STVM", type 2 says who connects and whom to reach. The relay can lose, repeat and delay
datagrams ("relay" control commands), and can refuse direct introductions so that the players
fall back to it.
"""

import heapq
import json
import os
import select
import socket
import struct
import threading
import time

import offer_operations
from operation_steps import current_car

OP_REALTIME_SEARCH = 81
OP_REALTIME_START = 82
OP_REALTIME_END = 83
OP_REALTIME_STATUS = 84
OP_REALTIME_BET = 95
OP_REALTIME_LEAGUE_PRIZE = 108
OP_DRIFT_SEARCH = 136
OP_DRIFT_START = 137
OP_DRIFT_END = 138
OP_DRIFT_STATUS = 139
OP_DRIFT_BET = 140
OP_DRIFT_LEAGUE_PRIZE = 141

OPERATIONS = {
    OP_REALTIME_SEARCH: "SimpleRealtimeSearchOpponent", OP_REALTIME_START: "SimpleRealtimeRaceStart",
    OP_REALTIME_END: "SimpleRealtimeRaceEnd", OP_REALTIME_STATUS: "SimpleRealtimeStatus",
    OP_REALTIME_BET: "SimpleRealtimeBet", OP_REALTIME_LEAGUE_PRIZE: "RealtimeLeagueIWantMyPrize",
    OP_DRIFT_SEARCH: "DriftRealtimeSearchOpponent", OP_DRIFT_START: "DriftRealtimeRaceStart",
    OP_DRIFT_END: "DriftRealtimeRaceEnd", OP_DRIFT_STATUS: "DriftRealtimeStatus",
    OP_DRIFT_BET: "DriftRealtimeBet", OP_DRIFT_LEAGUE_PRIZE: "DriftRealtimeLeagueIWantMyPrize",
}
RECORD_NAMES = {
    "DriftRealtimeBet": ("SimpleRealtimeBetRequest", "SimpleRealtimeBetResponse"),
    "DriftRealtimeLeagueIWantMyPrize": ("RealtimeLeagueIWantMyPrizeRequest",
                                        "RealtimeLeagueIWantMyPrizeResponse"),
}

TECHNICAL_ERROR = 1
INVALID_EVENT_STATE = 10
OPPONENT_NOT_EXISTS = 37
# Bet request types and states, as the interface files number them.
BET_STATUS, BET_CALL, BET_RAISE_CASH, BET_FOLD, BET_RAISE_GOLD = range(5)
BET_ANSWERS = {"call": BET_CALL, "raise": BET_RAISE_CASH, "fold": BET_FOLD}
PLAYER_TURN, PLAYER_TURN_OPPONENT_RAISED, OPPONENT_TURN, PLAYER_FOLDED, OPPONENT_FOLDED, \
    START_RACE = range(6)
RAISE_POSSIBLE, PLAYER_HAS_NO_MONEY, OPPONENT_HAS_NO_MONEY = 1, 2, 3
EVENT_REALTIME_BET = 41
EVENT_DRIFT_REALTIME = 47
# The live events every car carries once the player's progress opens the live races, as the car
# sync sends them: their ids, and the event state they run in (EventState STARTED).
REALTIME_EVENT_IDS = {EVENT_REALTIME_BET: 4101, EVENT_DRIFT_REALTIME: 4701}
EVENT_STARTED = 2
DISTANCE_1_4 = 2
DRAG_TRACK = 9  # AmsterdamNight
DRIFT_TRACK = 8  # DockDay
DRIFT_RACE_SECONDS = 20
ENTRY_FEE = 100
RAISE = 100
RAISE_LIMIT = 2
BET_TURN_SECONDS = 15
# Seconds past a turn's end before the server acts for the player: their own game acts at the
# end itself, so this only decides a turn whose game is gone.
TURN_GRACE_SECONDS = 3
# Seconds the result waits for the other run once one is in, within the 30 s that a client
# asks for it.
RESULT_WAIT = {"drag": 20, "drift": 20}
OPPONENT_CAR = 1  # the catalogue car of an opponent who has no car yet
# The league of each mode: its id, its name as a server-localized text, and its divisions as
# (lowest score, name, funds prize), lowest first.
LEAGUE_IDS = {"drag": "league-drag-{}", "drift": "league-drift-{}"}  # by the league's number
LEAGUE_NAMES = {"drag": "leagueDrag,,Sprint League", "drift": "leagueDrift,,Slide League"}
LEAGUE_PLACES = [(0, "divisionRookie,,Rookie", 300), (20, "divisionPro,,Pro", 1000)]
LEAGUE_POINTS = {"win": 30, "draw": 20, "lose": 10}
# The rating a player car earns in live drag races: points for a win, taken for a loss (never
# below 0), as the offline game's live race raises the starting rating by 10. Each league level
# spans RATING_LEVEL_POINTS points, from bronze level one at 0 up through the five leagues'
# three levels each; the last level has no next.
RATING_POINTS = {"win": 10, "draw": 0, "lose": -5}
RATING_LEVEL_POINTS = 100
RATING_LEVELS = 15
LEAGUE_SECONDS = 86400
TOKEN_BYTES = 12
# Seconds a searching player stays in the queue after their last search request.
WAITING_SECONDS = 2

# The score a live drift race's ring adds when the car drives through it.
DRIFT_RING_SCORE = 1

MAGIC = b"STVM"
INTRODUCTION_REQUEST = 1
INTRODUCTION = 2
MAX_TOKEN = 256

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "drift_points.json")) as f:
    DRIFT_POINTS = json.load(f)


def connection_config(records):
    """The peer link's settings in the synced configuration: two direct attempts, then the
    relay."""
    return records.make("RealtimeConnectionConfig", connectionTimeoutInMillis=7000,
                        ingameConnectionTimeoutInMillis=3000, connectAttempts=2,
                        enableTunnel=True, betStatusRefreshIntervalInMillis=1000)


class RecordPairs:
    """A map whose keys are records, which Python cannot hash: the key and value pairs in
    order, as the protocol writes a map."""

    def __init__(self, pairs):
        self.pairs = list(pairs)

    def items(self):
        return list(self.pairs)

    def __len__(self):
        return len(self.pairs)


class Match:
    def __init__(self, kind, token, host, guest, turn_seconds=BET_TURN_SECONDS):
        self.kind = kind
        self.turn_seconds = turn_seconds  # the length of each turn of its bet exchange
        self.token = token
        self.players = [host, guest]
        self.fetched = set()          # players whose search has had the match
        self.started = set()
        self.ends = {}                # player -> (race details record, connection lost, time)
        self.decided = {}             # player -> (win, draw, given without the other's run)
        self.refused = set()          # players whose drift run the server could not verify
        self.league = {}              # player -> the league fields of the player's result
        self.stake = {host: ENTRY_FEE, guest: ENTRY_FEE}
        self.turn = host
        self.acted = set()
        self.raises = 0
        self.folded = None
        self.turn_ends = time.time() + turn_seconds
        self.charged = False          # the stakes went into the bank (or a fold paid them)
        self.paid = set()             # players whose race result paid their share of the bank
        self.void = False             # a player never started the race: every stake went back

    def other(self, user):
        return self.players[1 - self.players.index(user)]


def matches_of(st):
    """The real-time side of the server's state: the queue of each mode, the matches, each
    player's current match and their league standings."""
    if not hasattr(st, "realtime"):
        st.realtime = {"waiting": {}, "matches": {}, "current": {}, "leagues": {}, "plans": {},
                       "league_start": int(time.time()) - 3600, "league_races": None}
    return st.realtime


def set_league_races(st, races):
    """The live leagues complete with each player's `races`th race in them (None: only when
    their time is up)."""
    matches_of(st)["league_races"] = races


def count_league_race(st, kind, user, outcome):
    """`user`'s league of `kind` counts a race of `outcome` (win, draw or lose) that the player
    ran on another device, as its result would (the caller holds the state's lock): its points,
    and the league completed when it was the last that "league_races N" allows."""
    ledger = RealtimeOperations()
    ledger.state = st
    ledger.league_result(kind, user, outcome == "win", outcome == "draw")


def set_bet_turn(st, seconds):
    """Each turn of the bet exchanges of the matches made from now on lasts `seconds`."""
    matches_of(st)["bet_turn"] = seconds


def plan_bets(st, user, answers):
    """`user`'s game answers its next bet turns with `answers` (`BET_CALL`, `BET_RAISE_CASH`,
    `BET_FOLD`), one a turn: the server plays each once that turn has come and the other
    player asks (the caller holds the state's lock)."""
    matches_of(st)["plans"][user] = list(answers)


def wait_as_rival(st, kind, user):
    """`user` waits in the queue of `kind` as their game does while it searches (the caller
    holds the state's lock): the next other player who searches there is paired with them."""
    matches_of(st)["waiting"][kind] = (user, time.monotonic())


class RealtimeOperations:
    """Mixed into the server's request handler: one method per operation."""

    def matches(self):
        return matches_of(self.state)

    def standing(self, kind, user):
        """The player's place in the league of `kind`: its number and start, score, races run,
        whether it was paid. A paid league gives way to the next, which starts now."""
        leagues = self.matches()["leagues"]
        start = self.matches()["league_start"]
        st = leagues.setdefault((kind, user), {"number": 1, "start": start,
                                               "ends": start + LEAGUE_SECONDS, "score": 0,
                                               "races": 0, "paid": False})
        # A league paid, or over without a race of the player's, gives way to the next.
        if st["paid"] or (not st["races"] and st["ends"] <= time.time()):
            now = int(time.time())
            st = leagues[(kind, user)] = {"number": st["number"] + 1, "start": now,
                                          "ends": now + LEAGUE_SECONDS, "score": 0, "races": 0,
                                          "paid": False}
        return st

    def completed(self, kind, user):
        """Whether the player's league of `kind` is over: its time is up."""
        return self.standing(kind, user)["ends"] <= time.time()

    def league_id(self, kind, user):
        return LEAGUE_IDS[kind].format(self.standing(kind, user)["number"])

    @staticmethod
    def division(score):
        """The index of the highest division whose lowest score `score` reaches."""
        return max(i for i, place in enumerate(LEAGUE_PLACES) if score >= place[0])

    def league_record(self, kind, user):
        """The league of `kind` as `user` stands in it; score and place only once raced."""
        r = self.server_.records
        st = self.standing(kind, user)
        starts = st["start"]

        def text(value):
            return r.make("Variant", value_string=value)
        places = [r.make("RealtimeLeaguePlace", score=low, localizedName=text(name),
                         prize=r.make("Prize", funds=funds), members=1)
                  for low, name, funds in LEAGUE_PLACES]
        fields = dict(id=LEAGUE_IDS[kind].format(st["number"]),
                      localizedName=text(LEAGUE_NAMES[kind]), places=places, participants=2,
                      activeInterval=r.make("UnixTimeInterval", starts=starts, ends=st["ends"]))
        if st["races"]:
            fields.update(score=st["score"], place=self.division(st["score"]))
        return r.make("RealtimeLeague", **fields)

    def league_result(self, kind, user, win, draw):
        """The league fields of a result: the score before and after the run, and whether the
        run completed the league. Counted once per match, when the result is first given."""
        st = self.standing(kind, user)
        before = st["score"]
        fields = {}
        if not self.completed(kind, user):
            st["score"] += LEAGUE_POINTS["draw" if draw else "win" if win else "lose"]
            st["races"] += 1
            if st["races"] == self.matches()["league_races"]:
                st["ends"] = int(time.time())
                fields["leagueCompleted"] = True
        fields.update(leagueScoreBefore=before, leagueScoreNow=st["score"])
        return fields

    def league_level_rating(self, rating):
        """The league rating record of RATING points: its league, level and next level's points."""
        r = self.server_.records
        level = min(rating // RATING_LEVEL_POINTS, RATING_LEVELS - 1)
        last = level == RATING_LEVELS - 1
        return r.make("LeagueLevelRating", rating=rating,
                      nextLevelRating=0 if last else (level + 1) * RATING_LEVEL_POINTS,
                      playerLeague=level // 3 + 1, playerLeagueLevel=level % 3 + 1)

    def rate_race(self, user, car, win, draw):
        """Moves the rating of the player car CAR by a live drag race's outcome, and the best
        rating of its class level and of all; the result's rating fields before and after."""
        record = self.state.users[user]
        ratings = record.setdefault("car_ratings", {})
        before = ratings.get(str(car["id"]), 0)
        now = max(0, before + RATING_POINTS["draw" if draw else "win" if win else "lose"])
        ratings[str(car["id"])] = now
        best = record.setdefault("best_ratings", {})
        level = str(self.car_class_level(car["carId"]))
        best[level] = max(best.get(level, 0), now)
        return dict(playerRatingBefore=self.league_level_rating(before),
                    playerRatingNow=self.league_level_rating(now))

    def opponent_rating(self, m, other, win, draw):
        """The other player's rating fields of a live drag result: those their own result gave,
        or, before it is given, what this race's outcome makes of their car's rating."""
        given = m.league.get(other, {})
        if "playerRatingNow" in given:
            return dict(opponentRatingBefore=given["playerRatingBefore"],
                        opponentRatingNow=given["playerRatingNow"])
        car = self.racing_car(other)
        if car is None:
            return {}
        before = self.state.users[other].get("car_ratings", {}).get(str(car["id"]), 0)
        now = max(0, before + RATING_POINTS["draw" if draw else "lose" if win else "win"])
        return dict(opponentRatingBefore=self.league_level_rating(before),
                    opponentRatingNow=self.league_level_rating(now))

    def rating_profile_fields(self, user):
        """The profile's ratings: each player car's, the best of each car class level the
        player raced, and the best of all (none before a first live race)."""
        ratings = user.get("car_ratings", {})
        if not ratings:
            return {}
        best = user.get("best_ratings", {})
        return dict(playerCarRatings={int(car): self.league_level_rating(rating)
                                      for car, rating in ratings.items()},
                    bestRatings={int(level): self.league_level_rating(rating)
                                 for level, rating in best.items()},
                    bestLeagueLevelRating=self.league_level_rating(max(best.values())))

    def match_of(self, kind, token):
        """The match `token` of the session's player in mode `kind`, or None."""
        m = self.matches()["matches"].get(token or "")
        user = self.session["user"]
        return m if m and m.kind == kind and user in m.players else None

    def realtime_events(self, opened):
        """The live drag and drift events of a car, as the car sync sends them: none until the
        live races' event group is among the player's `opened` content."""
        if "EVENT_GROUP_REALTIME" not in opened:
            return []
        r = self.server_.records
        return [r.make("Event", id=event_id, type=event_type, state=EVENT_STARTED,
                       distance=DISTANCE_1_4, race=0,
                       localizedName=r.make("Variant", value_string=name))
                for (event_type, event_id), name in zip(REALTIME_EVENT_IDS.items(),
                                                        ("REALTIME_BET", "DRIFT_REALTIME"))]

    def drift_event(self, user, online):
        """The live drift event as the server publishes it to `user` (the caller holds the
        state's lock): its id, its version, the entry bet, the player's personal league
        (active, or completed once raced through) and the players online. The version changes
        whenever the league's state does."""
        r = self.server_.records
        standing = self.standing("drift", user)
        done = self.completed("drift", user)
        league = self.league_record("drift", user)
        leagues = {"completedLeague" if done else "activeLeague": league}
        stamp = self.matches()["league_start"] * 1000 + 2 * standing["races"] + done + 1
        return r.make("DriftRealtime", eventId=REALTIME_EVENT_IDS[EVENT_DRIFT_REALTIME],
                      lastModified=stamp, entryFee=r.make("RealtimeBet", cash=ENTRY_FEE, gold=0),
                      playersOnline=online, **leagues)

    def drift_event_fields(self, user, opened, versions):
        """The lobby sync's drift event: sent once the player's progress opened the live races
        (or live drift alone) and only when the version the game holds is not the server's."""
        if not {"EVENT_GROUP_REALTIME", "DRIFT_REALTIME"} & opened:
            return {}
        with self.state.lock:
            online = sum(1 for s in self.state.sessions.values() if not s["replaced"])
            event = self.drift_event(user, online)
        held = (versions.driftRealtimeLastModified or 0) if versions is not None else 0
        return {} if held == event.lastModified else {"driftRealtime": event}

    def racing_car(self, user):
        """The player car a player races live: the current car of their garage, or None while
        they have no car."""
        return current_car(self.state.users.get(user, {}))

    def opponent_game(self, kind, user):
        """The other player as the search shows them: their name, their team and the car they
        race, the current car of their garage with its installed upgrades and gearbox (a player
        without a car yet shows the catalogue's first car)."""
        r = self.server_.records
        owner = self.state.users.get(user, {})
        own = self.racing_car(user)
        car = self.catalogue_car(own["carId"] if own else OPPONENT_CAR, 1)
        details = (self.race_details(own) if own else None) or car.details
        name = owner.get("account", {}).get("username", "player%d" % user)
        # A member of a team races under its name, as the result's card shows it.
        team_id = self.team_of(user)
        team = self.state.teams[team_id] if team_id is not None else None
        in_team = {"teamId": team_id, "teamName": team["name"],
                   **({"teamLogo": team["logo"]} if team.get("logo") else {})} if team else {}
        opponent = r.make("Opponent", id=user, name=name, racerRating=1000, **in_team)
        opponent_car = r.make("OpponentCar", carId=car.id, name=car.model, details=details,
                              playerCarId=own["id"] if own else 0)
        if kind == "drag":
            return r.make("OpponentGame", opponent=opponent, opponentCar=opponent_car,
                          eventType=EVENT_REALTIME_BET)
        return r.make("DriftOpponentGame", opponent=opponent, opponentCar=opponent_car,
                      driftPoints=0)

    def drift_point(self, name):
        r = self.server_.records
        p = DRIFT_POINTS["DockDay"][name]
        def q(v):
            return r.make("Tuple4Q", **{k: v[i] for i, k in enumerate("xyzw") if v[i] is not None})
        return r.make("DriftRaceCarPoint", id=p["id"], position=q(p["position"]),
                      eulerAngles=q(p["euler"]))

    def drift_rings(self):
        """The live drift race's bonus points: the id of every ring of DockDay's scene, scored
        with a fixed bonus, and no bounds (the game takes those from its scene)."""
        r = self.server_.records
        scene = r.decode("DriftScene", offer_operations.DRIFT_SCENES["DockDay"])
        score = r.enums["DriftRaceBonusPointType"]["SCORE"]
        return [r.make("DriftRaceBonusPoint", id=p.id, bonusType=score, bonusScore=DRIFT_RING_SCORE)
                for p in scene.bonusPoints or []]

    def race_record(self, m, user):
        r = self.server_.records
        host = m.players[0] == user
        opponent = self.opponent_game(m.kind, m.other(user))
        if m.kind == "drag":
            return r.make("RealtimeRace", token=m.token, host=host, distance=DISTANCE_1_4,
                          raceTrack=DRAG_TRACK, opponent=opponent)
        own, theirs = ("host", "guest") if host else ("guest", "host")
        return r.make("DriftRealtimeRace", token=m.token, host=host, raceTrack=DRIFT_TRACK,
                      raceTime=DRIFT_RACE_SECONDS, opponent=opponent,
                      startPoint=self.drift_point(own), opponentStartPoint=self.drift_point(theirs),
                      bonusPoints=self.drift_rings())

    def search(self, kind, name):
        refused = self.require_session(name)
        if refused:
            return refused
        r = self.server_.records
        user = self.session["user"]
        with self.state.lock:
            rt = self.matches()
            m = rt["matches"].get(rt["current"].get((kind, user), ""))
            # A match the player has had is over for them once they search again: their game
            # gave it up (its link failed, or they left it), so they wait for a new one. One
            # that a player never started gives the stakes back.
            if m is None or m.ends or m.folded is not None or user in m.fetched:
                if m is not None:
                    self.void_if_unraced(m)
                m = None
                now = time.monotonic()
                waiting, asked = rt["waiting"].get(kind, (None, 0))
                # A game asks every half second while it searches; one silent for longer has
                # given up its search and is nobody's opponent any more.
                if waiting is not None and waiting != user and now - asked <= WAITING_SECONDS:
                    token = os.urandom(TOKEN_BYTES).hex()
                    m = Match(kind, token, waiting, user, rt.get("bet_turn", BET_TURN_SECONDS))
                    rt["matches"][token] = m
                    rt["current"][(kind, waiting)] = token
                    rt["current"][(kind, user)] = token
                    del rt["waiting"][kind]
                else:
                    rt["waiting"][kind] = (user, now)
            if m is None:
                return r.make(name + "Response")
            m.fetched.add(user)
            return r.make(name + "Response", race=self.race_record(m, user))

    def start(self, kind, name, req):
        refused = self.require_session(name)
        if refused:
            return refused
        r = self.server_.records
        with self.state.lock:
            m = self.match_of(kind, req.token)
            if m is None:
                return r.make(name + "Response", error=OPPONENT_NOT_EXISTS)
            m.started.add(self.session["user"])
        return r.make(name + "Response", repairCost=0, maintenanceCost=0)

    def status(self, kind, name, req=None):
        refused = self.require_session(name)
        if refused:
            return refused
        r = self.server_.records
        with self.state.lock:
            online = sum(1 for s in self.state.sessions.values() if not s["replaced"])
        fee = r.make("RealtimeBet", cash=ENTRY_FEE, gold=0)
        with self.state.lock:
            user = self.session["user"]
            league = self.league_record(kind, user)
            done = self.completed(kind, user)
        leagues = {"completedLeague" if done else "activeLeague": league}
        if kind == "drag":
            # The distance of the hour: the quarter mile every hour, the next from the next
            # full hour on.
            next_hour = (int(time.time()) // 3600 + 1) * 3600
            if self.state.distance_time is not None:
                next_hour = int(time.time()) + self.state.distance_time
            return r.make(name + "Response", playersOnline=online, distance=DISTANCE_1_4,
                          distances=[DISTANCE_1_4], nextDistance=DISTANCE_1_4,
                          nextDistanceTime=next_hour, fundsAward=2 * ENTRY_FEE, betEntryFee=fee,
                          betBankCashFeePercent=10, betBankGoldFeePercent=10, **leagues)
        # The drift answer carries its leagues in the drift event's record, and the track of
        # the hour with the milliseconds until the rotation's next one (the same track again).
        with self.state.lock:
            event = self.drift_event(user, online)
        now = time.time()
        next_track = (int(now) // 3600 + 1) * 3600
        return r.make(name + "Response", playersOnline=online, fundsAward=2 * ENTRY_FEE,
                      betEntryFee=fee, betBankCashFeePercent=10, betBankGoldFeePercent=10,
                      raceTrack=DRIFT_TRACK, raceTime=DRIFT_RACE_SECONDS,
                      nextTime=int((next_track - now) * 1000),
                      startPoint=DRIFT_POINTS["DockDay"]["host"]["id"], driftRealtime=event)

    def bet_status(self, m, user):
        r = self.server_.records
        other = m.other(user)

        def cash(n):
            return r.make("RealtimeBet", cash=n, gold=0)
        if m.folded is not None:
            state = PLAYER_FOLDED if m.folded == user else OPPONENT_FOLDED
        elif len(m.acted) == 2 and m.stake[user] == m.stake[other]:
            state = START_RACE
        elif m.turn == user:
            state = PLAYER_TURN_OPPONENT_RAISED if m.stake[other] > m.stake[user] else PLAYER_TURN
        else:
            state = OPPONENT_TURN
        bank = m.stake[user] + m.stake[other]
        # A call is named only while one is due; the stakes are cash alone, so no raise in
        # gold is offered (its state left out).
        due = m.stake[other] - m.stake[user]
        calls = {"betCall": cash(due)} if due > 0 else {}
        return r.make("RealtimeBetStatus", state=state, timeout=int(m.turn_ends),
                      timeoutDuration=m.turn_seconds, bank=cash(bank),
                      bankFee=cash(bank // 10), playerTotalBet=cash(m.stake[user]),
                      playerLastBet=cash(m.stake[user]), opponentTotalBet=cash(m.stake[other]),
                      opponentLastBet=cash(m.stake[other]), betRaise=cash(RAISE),
                      prize=cash(bank - bank // 10), playerEntryFee=cash(ENTRY_FEE),
                      betRaiseStateCash=self.raise_state(m, user), **calls)

    def raise_state(self, m, user):
        """Whether `user` may raise in cash now. A raise makes the player's stake the other's
        and one more raise, which both wallets must hold, the other's to answer it. The
        exchange allows `RAISE_LIMIT` raises in all: past them the rival can go no higher,
        which the game words as it words a rival who cannot pay one."""
        if m.raises >= RAISE_LIMIT:
            return OPPONENT_HAS_NO_MONEY
        needed = m.stake[m.other(user)] + RAISE
        if self.wallet_of(self.state.users.get(user, {}))[0] < needed:
            return PLAYER_HAS_NO_MONEY
        if self.wallet_of(self.state.users.get(m.other(user), {}))[0] < needed:
            return OPPONENT_HAS_NO_MONEY
        return RAISE_POSSIBLE

    def bet(self, kind, name, req):
        refused = self.require_session("SimpleRealtimeBet")
        if refused:
            return refused
        r = self.server_.records
        user = self.session["user"]
        with self.state.lock:
            m = self.match_of(kind, req.token)
            if m is None:
                return r.make("SimpleRealtimeBetResponse", error=OPPONENT_NOT_EXISTS)
            kind_of = req.type or BET_STATUS
            self.expire_turn(m)
            self.play_plans(m)
            other = m.other(user)
            settled = m.folded is not None or (len(m.acted) == 2 and m.stake[user] == m.stake[other])
            if kind_of != BET_STATUS:
                if settled or m.turn != user:
                    return r.make("SimpleRealtimeBetResponse", error=TECHNICAL_ERROR,
                                  betStatus=self.bet_status(m, user))
                elif not self.act(m, user, kind_of):
                    return r.make("SimpleRealtimeBetResponse", error=TECHNICAL_ERROR,
                                  betStatus=self.bet_status(m, user))
            return r.make("SimpleRealtimeBetResponse", betStatus=self.bet_status(m, user),
                          profile=self.profile_of(user))

    def act(self, m, user, kind_of):
        """`user` answers their turn of `m` with a call, a raise or a fold; False when the
        answer is not one the status offered (a raise that was not possible)."""
        other = m.other(user)
        if kind_of == BET_FOLD:
            m.folded = user
        elif kind_of == BET_CALL:
            m.stake[user] = m.stake[other]
        elif kind_of == BET_RAISE_CASH and self.raise_state(m, user) == RAISE_POSSIBLE:
            m.stake[user] = m.stake[other] + RAISE
            m.raises += 1
            m.acted.discard(other)  # the other must answer the raise
        else:
            return False
        m.acted.add(user)
        m.turn = other
        m.turn_ends = time.time() + m.turn_seconds
        self.settle_stakes(m)
        return True

    def play_plans(self, m):
        """Plays the planned answers (`plan_bets`) of the player whose turn it is."""
        plans = self.matches()["plans"]
        while (m.folded is None and plans.get(m.turn) and
               not (len(m.acted) == 2 and len(set(m.stake.values())) == 1)):
            if not self.act(m, m.turn, plans[m.turn].pop(0)):
                plans[m.turn].clear()

    def expire_turn(self, m):
        """The server keeps the turns' time: a turn left unanswered for TURN_GRACE_SECONDS past
        its end (its player's game gone, or left the exchange) gets the default a game gives
        a turn that runs out, a fold when a call is due, else a call."""
        if m.folded is not None or m.charged or time.time() < m.turn_ends + TURN_GRACE_SECONDS:
            return
        late, other = m.turn, m.other(m.turn)
        if m.stake[other] > m.stake[late]:
            m.folded = late
        else:
            m.stake[late] = m.stake[other]
            m.acted.add(late)
            m.turn = other
            m.turn_ends = time.time() + m.turn_seconds
        self.settle_stakes(m)

    def pay_funds(self, user, funds):
        """Moves `funds` (negative: takes them) into the player's wallet."""
        record = self.state.users.setdefault(user, {})
        wallet = record.setdefault("wallet", {})
        wallet["funds"] = wallet.get("funds", 0) + funds
        record["edits"] = record.get("edits", 0) + 1
        self.state.save()

    @staticmethod
    def bank_fee(m):
        return sum(m.stake.values()) // 10

    def settle_stakes(self, m):
        """Once the exchange is over: both calls take each player's stake into the bank for
        the race; a fold loses the folder's stake and pays the other the bank less its fee."""
        if m.charged:
            return
        host, guest = m.players
        if m.folded is not None:
            m.charged = True
            winner = m.other(m.folded)
            self.pay_funds(m.folded, -m.stake[m.folded])
            self.pay_funds(winner, m.stake[m.folded] - self.bank_fee(m))
        elif len(m.acted) == 2 and m.stake[host] == m.stake[guest]:
            m.charged = True
            for player in m.players:
                self.pay_funds(player, -m.stake[player])

    def void_if_unraced(self, m):
        """Voids a match whose stakes are in the bank and that a player never started: each
        stake not yet paid out goes back to its player. True when the match is void."""
        if m.void:
            return True
        if not m.charged or m.folded is not None or set(m.players) <= m.started:
            return False
        m.void = True
        for player in m.players:
            if player not in m.paid:
                m.paid.add(player)
                self.pay_funds(player, m.stake[player])
        return True

    def race_awards(self, m, user, win, draw):
        """What the race did with the player's stake, paid once: a winner has the bank less its
        fee (the other's stake won, the fee off it), a dead heat the stake back, a loser nothing
        (the stake lost). The total is what that changed in the wallet since before the
        exchange."""
        r = self.server_.records

        def cash(n):
            return r.make("RealtimeBet", cash=n, gold=0)
        stake, fee = m.stake[user], self.bank_fee(m)
        if win:
            back, bet, total = sum(m.stake.values()) - fee, m.stake[m.other(user)], \
                m.stake[m.other(user)] - fee
        elif draw:
            back, bet, total = stake, stake, 0
        else:
            back, bet, total = 0, -stake, -stake
        if user not in m.paid and m.charged:
            m.paid.add(user)
            self.pay_funds(user, back)
        fields = dict(bet=cash(bet), originalFunds=0, totalFunds=total)
        if win:
            fields["betBankFee"] = cash(-fee)
        return r.make("RaceAwards", **fields)

    def end(self, kind, name, req):
        refused = self.require_session(name)
        if refused:
            return refused
        r = self.server_.records
        user = self.session["user"]
        now = time.time()
        with self.state.lock:
            m = self.match_of(kind, req.token)
            if m is None:
                return r.make(name + "Response", error=OPPONENT_NOT_EXISTS)
            lost = bool(getattr(req, "connectionLost", False))
            if user not in m.ends:
                run = req.raceDetails
                if kind == "drift":
                    rings = self.drift_rings()
                    if offer_operations.drift_run_refused(
                            r, run, {ring.id: ring.bonusScore for ring in rings}):
                        # Refused: the other player's result counts it as no run.
                        m.refused.add(user)
                        run = None
                    else:
                        run = offer_operations.verified_drift_run(
                            r, run, [ring.id for ring in rings])
                m.ends[user] = (run, lost, now)
            if user in m.refused:
                return r.make(name + "Response", error=offer_operations.RACE_VERIFICATION_FAILED)
            own, own_lost, own_at = m.ends[user]
            other = m.other(user)
            void = self.void_if_unraced(m)
            if (other not in m.ends and not own_lost and not void and
                    now - own_at < RESULT_WAIT[kind]):
                return r.make(name + "Response")  # asked again until the other run is in
            theirs = m.ends[other][0] if other in m.ends else None
            if void:
                win, draw, opponent_lost = False, True, theirs is None
                if user not in m.league:
                    score = self.standing(kind, user)["score"]
                    m.league[user] = dict(leagueScoreBefore=score, leagueScoreNow=score)
            elif other in m.decided and m.decided[other][2]:
                # The other's result was given without this run, as lost: this one mirrors it.
                other_win, draw, _ = m.decided[other]
                win, opponent_lost = not other_win and not draw, False
            else:
                win, draw = self.decide(kind, own, theirs)
                opponent_lost = theirs is None
            if user not in m.league:
                m.league[user] = self.league_result(kind, user, win, draw)
                # A race run counts in the tally of the car's races once, as every race in the
                # player's own car does; a void one was never run.
                car = self.racing_car(user)
                if car is not None and not void:
                    self.count_race(self.state.users[user], car["id"], win)
                    if kind == "drag":
                        m.league[user].update(self.rate_race(user, car, win, draw))
            m.decided[user] = (win, draw, opponent_lost)
            fields = dict(win=win, draw=draw, raceDetails=own, opponentRaceDetails=theirs,
                          opponentLost=opponent_lost,
                          eventType=EVENT_REALTIME_BET if kind == "drag" else EVENT_DRIFT_REALTIME,
                          awards=self.race_awards(m, user, win, draw), **m.league[user])
            if kind == "drag" and not void:
                fields.update(self.opponent_rating(m, other, win, draw))
            result = r.make("SimpleRealtimeResult" if kind == "drag" else "DriftRealtimeResult",
                            **fields)
            return r.make(name + "Response", result=result, profile=self.profile_of(user))

    @staticmethod
    def decide(kind, own, theirs):
        """(win, draw) of `own` against `theirs`; a missing or unfinished run loses."""
        def score(d):
            if d is None:
                return None
            if kind == "drag":
                return None if d.dnf or not d.raceTime else -d.raceTime
            return d.totalScore or 0
        a, b = score(own), score(theirs)
        if a is None:
            return False, b is None
        if b is None:
            return True, False
        return a > b, a == b

    def pay_league(self, kind, user):
        """Pays the prize of the completed league of `kind` once; its funds, or None when there
        is nothing to pay."""
        st = self.standing(kind, user)
        if not self.completed(kind, user) or st["paid"]:
            return None
        st["paid"] = True
        funds = LEAGUE_PLACES[self.division(st["score"])][2]
        record = self.state.users.setdefault(user, {})
        wallet = record.setdefault("wallet", {})
        wallet["funds"] = wallet.get("funds", 0) + funds
        record["edits"] = record.get("edits", 0) + 1
        self.state.save()
        return funds

    def league_award(self, funds):
        r = self.server_.records
        return r.make("PrizeAwardResult", fullPrize=r.make("Prize", funds=funds),
                      collectedPrize=r.make("Prize", funds=funds))

    def league_awards(self, user):
        """The events awards of a lobby sync: each completed league not yet paid, with its
        prize, now paid; None when there is none. Call with the state's lock held."""
        pairs = []
        for kind in LEAGUE_IDS:
            league = self.league_record(kind, user)
            funds = self.pay_league(kind, user)
            if funds is not None:
                pairs.append((league, self.league_award(funds)))
        if not pairs:
            return None
        return self.server_.records.make("EventsAwards", leaguesPrizes=RecordPairs(pairs))

    def league_prize(self, name, req):
        """The prize of the completed league `req.leagueId`, once: funds into the wallet. The
        league is named by its id, whichever of the two operations asks."""
        refused = self.require_session(name)
        if refused:
            return refused
        r = self.server_.records
        user = self.session["user"]
        with self.state.lock:
            kind = next((k for k in LEAGUE_IDS if self.league_id(k, user) == req.leagueId), None)
            funds = self.pay_league(kind, user) if kind else None
            if funds is None:
                return r.make("RealtimeLeagueIWantMyPrizeResponse", error=INVALID_EVENT_STATE)
            return r.make("RealtimeLeagueIWantMyPrizeResponse", profile=self.profile_of(user),
                          prize=self.league_award(funds))

    def on_SimpleRealtimeSearchOpponent(self, req):
        return self.search("drag", "SimpleRealtimeSearchOpponent")

    def on_DriftRealtimeSearchOpponent(self, req):
        return self.search("drift", "DriftRealtimeSearchOpponent")

    def on_SimpleRealtimeRaceStart(self, req):
        return self.start("drag", "SimpleRealtimeRaceStart", req)

    def on_DriftRealtimeRaceStart(self, req):
        return self.start("drift", "DriftRealtimeRaceStart", req)

    def on_SimpleRealtimeRaceEnd(self, req):
        return self.end("drag", "SimpleRealtimeRaceEnd", req)

    def on_DriftRealtimeRaceEnd(self, req):
        return self.end("drift", "DriftRealtimeRaceEnd", req)

    def on_SimpleRealtimeStatus(self, req):
        return self.status("drag", "SimpleRealtimeStatus")

    def on_DriftRealtimeStatus(self, req):
        return self.status("drift", "DriftRealtimeStatus", req)

    def on_SimpleRealtimeBet(self, req):
        return self.bet("drag", "SimpleRealtimeBet", req)

    def on_DriftRealtimeBet(self, req):
        return self.bet("drift", "DriftRealtimeBet", req)

    def on_RealtimeLeagueIWantMyPrize(self, req):
        return self.league_prize("RealtimeLeagueIWantMyPrize", req)

    def on_DriftRealtimeLeagueIWantMyPrize(self, req):
        return self.league_prize("RealtimeLeagueIWantMyPrize", req)


# ---------------------------------------------------------------------------------------------
# The master server.


def read_token(data, at):
    if len(data) - at < 4:
        return None, at
    n = struct.unpack_from("<I", data, at)[0]
    at += 4
    if n == 0 or n > MAX_TOKEN or len(data) - at < n:
        return None, at
    return data[at:at + n], at + n


def introduction_request(data):
    if len(data) < 5 or data[:4] != MAGIC or data[4] != INTRODUCTION_REQUEST:
        return None
    token, at = read_token(data, 5)
    return token if token is not None and at == len(data) else None


def tunnel_request(data):
    token, at = read_token(data, 0)
    return token if token is not None and at == len(data) else None


def introduction(initiator, host, port, token):
    return (MAGIC + bytes([INTRODUCTION, 1 if initiator else 0]) +
            struct.pack("<IH", host, port) + struct.pack("<I", len(token)) + token)


class MasterServer:
    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.lock = threading.Lock()
        self.punch = {}    # token -> [address]
        self.tunnel = {}   # token -> [address]
        self.pairs = {}    # address -> the other member's address, through the relay
        self.direct = True
        self.drop_every = self.repeat_every = self.delay_every = 0
        self.delay_ms = 0
        self.counts = {"introductions": 0, "tunnels": 0, "relayed": 0, "dropped": 0,
                       "repeated": 0, "delayed": 0}
        self.sent = {}     # address -> datagrams relayed from it
        self.delayed = []  # (due, n, bytes, address)
        self.serial = 0

    def port(self):
        return self.sock.getsockname()[1]

    def control(self, words):
        """relay direct on|off; relay drop N; relay repeat N; relay delay N MS; relay clear;
        relay stats."""
        with self.lock:
            if words[0] == "direct":
                self.direct = words[1] == "on"
            elif words[0] == "drop":
                self.drop_every = int(words[1])
            elif words[0] == "repeat":
                self.repeat_every = int(words[1])
            elif words[0] == "delay":
                self.delay_every, self.delay_ms = int(words[1]), int(words[2])
            elif words[0] == "clear":
                self.drop_every = self.repeat_every = self.delay_every = 0
                self.direct = True
            return dict(self.counts)

    def introduce(self, table, token, asker, tunnel):
        members = table.setdefault(token, [])
        if asker not in members:
            if len(members) >= 2:
                return
            members.append(asker)
        if len(members) < 2:
            return
        if tunnel:
            self.pairs[members[0]] = members[1]
            self.pairs[members[1]] = members[0]
        me = self.port()
        for i in range(2):
            host, port = (0x7F000001, me) if tunnel else (
                struct.unpack(">I", socket.inet_aton(members[1 - i][0]))[0], members[1 - i][1])
            self.sock.sendto(introduction(i == 0, host, port, token), members[i])

    def relay(self, data, sender):
        to = self.pairs.get(sender)
        if to is None:
            return
        n = self.sent[sender] = self.sent.get(sender, 0) + 1

        def every(k):
            return k > 0 and n % k == 0
        if every(self.drop_every):
            self.counts["dropped"] += 1
            return
        self.counts["relayed"] += 1
        if every(self.delay_every):
            self.counts["delayed"] += 1
            self.serial += 1
            heapq.heappush(self.delayed, (time.monotonic() + self.delay_ms / 1000.0,
                                          self.serial, data, to))
            return
        self.sock.sendto(data, to)
        if every(self.repeat_every):
            self.counts["repeated"] += 1
            self.sock.sendto(data, to)

    def run(self):
        while True:
            with self.lock:
                wait = max(0.0, self.delayed[0][0] - time.monotonic()) if self.delayed else 0.05
            try:
                ready, _, _ = select.select([self.sock], [], [], min(wait, 0.05))
            except (OSError, ValueError):
                return
            with self.lock:
                while self.delayed and self.delayed[0][0] <= time.monotonic():
                    _, _, data, to = heapq.heappop(self.delayed)
                    self.sock.sendto(data, to)
                if not ready:
                    continue
                try:
                    data, sender = self.sock.recvfrom(65536)
                except OSError:
                    continue
                token = introduction_request(data)
                if token is not None:
                    self.counts["introductions"] += 1
                    if self.direct:
                        self.introduce(self.punch, token, sender, False)
                    continue
                # A member of a relayed pair sends only peer datagrams from now on.
                if sender in self.pairs:
                    self.relay(data, sender)
                    continue
                token = tunnel_request(data)
                if token is not None:
                    self.counts["tunnels"] += 1
                    self.introduce(self.tunnel, token, sender, True)
