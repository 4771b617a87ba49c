"""The club tournament of the test game server.

Once the player's progress opened the daily events (EVENT_GROUP_DAILY), every car of the player
holds the club tournament (CLAN_TOURNAMENT) in the car sync's events: CLUB_RACES races against
the racers of CLUB_RIVALS in turn, round after round. A race prepare (RACE_PREPARE) offers the
round's rivals, the next at the event's race index, with what a win pays (CLUB_WIN_FUNDS funds
and, to a club member, the club points of `clan_race_points`) in its signed race cache; a race
start (RACE_START) naming that index her recorded run; a race end (RACE_END) judges the
player's time against it. A won race pays the funds, adds the points to the player's club in the
standings (GET_CURRENT_CLAN_STATS) and to what the player earned this week, which the answer's
event sync carries (`earnedClanPoints`), and moves the tournament on to the next rival; a loss
leaves it where it was.

The control `clan_rest` puts the player's tournament to rest, as a finished round does on a live
server: it is sent completed, with the time it runs again (`resyncEventTimestamp`), and refuses
its races until then, or until the crew's promoter makes it raceable again (`clan_event_wake`).
"""

import os
import time

import race_signing
from operation_steps import event_races, player_operation

CLAN_TOURNAMENT = 30
EVENT_STARTED = 2
EVENT_COMPLETED = 3
DISTANCE_1_4 = 2
TECHNICAL_ERROR = 1
CLAN_EVENT_ID = 5201
CLUB_WIN_FUNDS = 120
# The rivals in the order they are met: name, catalogue car and the time of their recorded run.
# A new player's car, shifted by hand, beats the first and can beat the others.
CLUB_RIVALS = [("Rook Adair", 2, 18400), ("Selma Brandt", 1, 18000), ("Juno Castell", 3, 17600)]
CLUB_RACES = len(CLUB_RIVALS)
RACE_SECRET = os.urandom(16)  # signs the race caches of the tournament


class ClanTournamentOperations(event_races("clan_event", CLAN_EVENT_ID)):
    """Mixed into the server's handler before the special race set's operations: the
    tournament's event and its races; a race of any other event goes on to them. It needs the
    club points a won race earns (`clan_race_points`) and the tournament's recorded rival runs
    (`rival_run`)."""

    @staticmethod
    def clan_event_open(user):
        return "EVENT_GROUP_DAILY" in user.get("unlocked", [])

    @staticmethod
    def clan_event_rest(user):
        """Until when (Unix seconds) the player's tournament rests, or None while it runs."""
        until = user.get("clan_event", {}).get("rests_until")
        return until if until is not None and time.time() < until else None

    def clan_events_version(self):
        """What the cars' event lists owe to the tournament's rests: each rest that began or
        ended moves it, one that ran out on its own as soon as it is asked for."""
        with self.state.lock:
            for user in self.state.users.values():
                run = user.get("clan_event", {})
                if run.get("rests_until") is not None and self.clan_event_rest(user) is None:
                    del run["rests_until"]
                    self.state.clan_rests += 1
            return self.state.clan_rests

    @classmethod
    def clan_event_sleep(cls, state, user, seconds):
        """The control's rest: the player's tournament rests for `seconds` from now (none: it
        runs again)."""
        run = cls.clan_event_run(user)
        if seconds > 0:
            run["rests_until"] = int(time.time()) + seconds
        else:
            run.pop("rests_until", None)
        state.clan_rests += 1
        state.save()

    def clan_event_wake(self, user):
        """The promoter's "make an event raceable" for the club tournament: whether the player's
        tournament was resting, and now runs again."""
        if not self.clan_event_open(user) or self.clan_event_rest(user) is None:
            return False
        self.clan_event_sleep(self.state, user, 0)
        return True

    @staticmethod
    def clan_event_run(user):
        """The player's tournament: the races won and when its offer was made."""
        return user.setdefault("clan_event", {"won": 0, "created": int(time.time() * 1000)})

    def clan_events(self, user_id):
        """The tournament on a car of the player, as the car sync sends it, or none while it is
        shut."""
        user = self.state.users.get(user_id, {})
        if not self.clan_event_open(user):
            return []
        won = self.clan_event_run(user)["won"]
        rest = self.clan_event_rest(user)
        fields = ({"state": EVENT_STARTED} if rest is None else
                  {"state": EVENT_COMPLETED, "resyncEventTimestamp": rest})
        return [self.server_.records.make(
            "Event", id=CLAN_EVENT_ID, type=CLAN_TOURNAMENT, distance=DISTANCE_1_4,
            race=won % CLUB_RACES, raceCount=CLUB_RACES, raceWinsCount=won, **fields)]

    def clan_event_sync(self, user_id):
        """The tournament's event and the club points the player earned in it."""
        user = self.state.users.get(user_id, {})
        return self.server_.records.make(
            "ChallengeEventSyncDetails", version=self.challenge_events_version(),
            updatedEvents=self.clan_events(user_id),
            earnedClanPoints=user.get("clanRacePoints", 0))

    def clan_event_rival(self, run):
        return CLUB_RIVALS[run["won"] % CLUB_RACES]

    @player_operation
    def clan_event_prepare(self, req, user_id):
        """Offers the next rival and what a win over her pays."""
        r = self.server_.records
        car, run, refusal = self.clan_event_race(req, "RacePrepareResponse", user_id)
        if refusal is not None:
            return refusal
        if self.clan_event_rest(self.state.users[user_id]) is not None:
            return r.make("RacePrepareResponse", error=TECHNICAL_ERROR)
        # The round's rivals in the order they are met: the client takes the one at the
        # event's race index, and names that index in the start.
        games = [r.make("ShortOpponentGame", opponent=r.make("Opponent", name=name),
                        opponentCar=r.make("ShortOpponentCar", carId=car_id),
                        distance=DISTANCE_1_4, withTrafficLight=False)
                 for name, car_id, _ in CLUB_RIVALS]
        points = self.clan_race_points(self.state.users[user_id])
        award = r.make("RaceCacheCostAndAward", fundsAward=CLUB_WIN_FUNDS, totalRaceCost=0,
                       teamPoints=points, blueprint=False)
        return r.make("RacePrepareResponse",
                      shortOpponentGames=r.make("ShortOpponentGames", games=games,
                                                timeCreated=run["created"]),
                      raceCacheSigned=self.clan_event_cache(
                          raceAwards=[award] * CLUB_RACES))

    def clan_event_cache(self, **fields):
        return race_signing.signed_cache(self.server_.records, RACE_SECRET, **fields)

    @player_operation
    def clan_event_start(self, req, user_id):
        """Starts the race against the rival offered: her recorded run."""
        r = self.server_.records
        car, run, refusal = self.clan_event_race(req, "RaceStartResponse", user_id)
        if refusal is not None:
            return refusal
        if self.clan_event_rest(self.state.users[user_id]) is not None:
            return r.make("RaceStartResponse", error=TECHNICAL_ERROR)
        selection = req.opponentSelection
        if (selection is None or selection.opponentIndex != run["won"] % CLUB_RACES or
                selection.opponentCreationTime != run["created"]):
            return r.make("RaceStartResponse", error=TECHNICAL_ERROR)
        name, car_id, millis = self.clan_event_rival(run)
        opponent = r.make("OpponentGame", opponent=r.make("Opponent", name=name),
                          opponentCar=r.make("OpponentCar", carId=car_id,
                                             details=self.catalogue_car(car_id, 1).details),
                          eventType=CLAN_TOURNAMENT, raceDetails=self.rival_run(millis),
                          withTrafficLight=False)
        details = self.race_details(car) or self.catalogue_car(car["carId"], 1).details
        signed = self.clan_event_cache(
            playerCarDetails=details,
            opponentSelection=r.make("OpponentSelection", opponentIndex=selection.opponentIndex))
        run["started"] = signed.signature.hex()
        return r.make("RaceStartResponse", raceCacheSigned=signed, opponentGame=opponent,
                      repairCost=0, maintenanceCost=0)

    @player_operation
    def clan_event_end(self, req, user_id):
        """Ends the race the signed cache started, once: a run ahead of the rival's wins the
        funds and the club points and moves the tournament on to the next rival."""
        r = self.server_.records
        car, run, refusal = self.clan_event_race(req, "RaceEndResponse", user_id)
        if refusal is not None:
            return refusal
        if not race_signing.is_started_cache(req.raceCacheSigned, run.get("started"),
                                             RACE_SECRET):
            return r.make("RaceEndResponse", error=TECHNICAL_ERROR)
        del run["started"]
        details = req.raceDetails
        millis = (details.raceTime or 0) if details is not None and not details.dnf else 0
        win = bool(req.cheatWin) or (0 < millis < self.clan_event_rival(run)[2] and
                                     not req.disqualified)
        user = self.state.users[user_id]
        self.count_race(user, car["id"], win)
        funds = CLUB_WIN_FUNDS if win else 0
        awards = {}
        if win:
            run["won"] += 1
            run["created"] = int(time.time() * 1000)
            wallet = user.setdefault("wallet", {})
            wallet["funds"] = wallet.get("funds", 0) + funds
            user["edits"] = user.get("edits", 0) + 1
            points = self.clan_race_points(user)
            if points:
                user["clanRacePoints"] = user.get("clanRacePoints", 0) + points
                awards["clanPoints"] = points
        return r.make("RaceEndResponse", win=win, verifiedRaceTime=millis,
                      awards=r.make("RaceAwards", originalFunds=funds, totalFunds=funds,
                                    **awards),
                      profile=self.profile_of(user_id), syncDetails=self.clan_event_sync(user_id),
                      resetRacePrepareCacheForEventTypes=[CLAN_TOURNAMENT])
