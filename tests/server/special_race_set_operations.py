"""The special race set of the test game server.

Once the player's progress opened it (the control "unlock USER EVENT_GROUP_SPECIAL"), every car
of the player holds the special race set (SPECIAL_RACE_SET) in the car sync's events: SET_RACES
races in a row, one against each racer of SET_RIVALS, each quicker than the one before. A race
prepare (RACE_PREPARE) offers the rivals, those already beaten marked, with what each race pays
(SET_WIN_FUNDS funds for a win) in its signed race cache; a race start (RACE_START) the next
rival's recorded run; a race end (RACE_END) judges the player's time against it. A win pays the
funds (and to a member of a team its level's passive bonus on them, `team_money`) and moves the
set on to the next rival; a loss leaves it where it was. Once the last rival
is beaten the set is completed. What the player won stays with the player across restarts.
"""

import os
import time

import race_signing
from operation_steps import event_races, player_operation

SPECIAL_RACE_SET = 34
EVENT_STARTED = 2
EVENT_COMPLETED = 3
DISTANCE_1_4 = 2
TECHNICAL_ERROR = 1
SPECIAL_SET_EVENT_ID = 5001
SET_WIN_FUNDS = 300
# The rivals in the order they are met: name, catalogue car and the time of their recorded run.
SET_RIVALS = [("Mira Quell", 1, 14200), ("Tavo Renn", 2, 13900), ("Ilse Varga", 3, 13600)]
SET_RACES = len(SET_RIVALS)
RACE_SECRET = os.urandom(16)  # signs the race caches of the set


class SpecialRaceSetOperations(event_races("special_set", SPECIAL_SET_EVENT_ID)):
    """Mixed into the server's handler before the car introduction's operations: the set's event
    and its races; a race of any other event goes on to them. It lends the tournament's
    recorded rival runs (`rival_run`)."""

    @staticmethod
    def special_set_open(user):
        return "EVENT_GROUP_SPECIAL" in user.get("unlocked", [])

    def special_set_run(self, user):
        """The player's set: the rivals beaten and when its offer was made."""
        return user.setdefault("special_set", {"won": 0, "created": int(time.time() * 1000)})

    def special_set_events(self, user_id):
        """The set on a car of the player, as the car sync sends it, or none while it is shut."""
        user = self.state.users.get(user_id, {})
        if not self.special_set_open(user):
            return []
        won = self.special_set_run(user)["won"]
        return [self.server_.records.make(
            "Event", id=SPECIAL_SET_EVENT_ID, type=SPECIAL_RACE_SET,
            state=EVENT_COMPLETED if won >= SET_RACES else EVENT_STARTED, distance=DISTANCE_1_4,
            race=min(won, SET_RACES - 1), raceCount=SET_RACES, raceWinsCount=won)]

    def special_set_cache(self, **fields):
        return race_signing.signed_cache(self.server_.records, RACE_SECRET, **fields)

    @player_operation
    def special_set_prepare(self, req, user_id):
        """Offers the set's rivals, those already beaten marked, and what a win pays."""
        r = self.server_.records
        car, run, refusal = self.special_set_race(req, "RacePrepareResponse", user_id)
        if refusal is not None:
            return refusal
        games = []
        for i, (name, car_id, _) in enumerate(SET_RIVALS):
            game = r.make("ShortOpponentGame", opponent=r.make("Opponent", name=name),
                          opponentCar=r.make("ShortOpponentCar", carId=car_id),
                          distance=DISTANCE_1_4, withTrafficLight=False)
            if i < run["won"]:
                game.raceCompletedWithWin = True
            games.append(game)
        awards = [r.make("RaceCacheCostAndAward", fundsAward=SET_WIN_FUNDS, totalRaceCost=0,
                         blueprint=False) for _ in SET_RIVALS]
        return r.make("RacePrepareResponse",
                      shortOpponentGames=r.make("ShortOpponentGames", games=games,
                                                timeCreated=run["created"]),
                      raceCacheSigned=self.special_set_cache(raceAwards=awards))

    @player_operation
    def special_set_start(self, req, user_id):
        """Starts the race against the next rival of the set: her recorded run."""
        r = self.server_.records
        car, run, refusal = self.special_set_race(req, "RaceStartResponse", user_id)
        if refusal is not None:
            return refusal
        index = run["won"]
        selection = req.opponentSelection
        if (index >= SET_RACES or selection is None or selection.opponentIndex != index or
                selection.opponentCreationTime != run["created"]):
            return r.make("RaceStartResponse", error=TECHNICAL_ERROR)
        name, car_id, millis = SET_RIVALS[index]
        rival = self.rival_run(millis)
        opponent = r.make("OpponentGame", opponent=r.make("Opponent", name=name),
                          opponentCar=r.make("OpponentCar", carId=car_id,
                                             details=self.catalogue_car(car_id, 1).details),
                          eventType=SPECIAL_RACE_SET, raceDetails=rival, withTrafficLight=False)
        details = self.race_details(car) or self.catalogue_car(car["carId"], 1).details
        signed = self.special_set_cache(
            playerCarDetails=details,
            opponentSelection=r.make("OpponentSelection", opponentIndex=index))
        run["started"] = signed.signature.hex()
        return r.make("RaceStartResponse", raceCacheSigned=signed, opponentGame=opponent,
                      repairCost=0, maintenanceCost=0)

    @player_operation
    def special_set_end(self, req, user_id):
        """Ends the race the signed cache started, once: a run ahead of the rival's wins her
        race's funds and moves the set on."""
        r = self.server_.records
        car, run, refusal = self.special_set_race(req, "RaceEndResponse", user_id)
        if refusal is not None:
            return refusal
        signed = req.raceCacheSigned
        if not race_signing.is_started_cache(signed, run.get("started"), RACE_SECRET):
            return r.make("RaceEndResponse", error=TECHNICAL_ERROR)
        del run["started"]
        details = req.raceDetails
        millis = (details.raceTime or 0) if details is not None and not details.dnf else 0
        rival_millis = SET_RIVALS[run["won"]][2]
        win = bool(req.cheatWin) or (0 < millis < rival_millis and not req.disqualified)
        user = self.state.users[user_id]
        self.count_race(user, car["id"], win)
        funds = SET_WIN_FUNDS if win else 0
        team_fields, team_money = self.team_money(user_id, funds) if win else ({}, 0)
        if win:
            run["won"] += 1
            wallet = user.setdefault("wallet", {})
            wallet["funds"] = wallet.get("funds", 0) + SET_WIN_FUNDS + team_money
            user["edits"] = user.get("edits", 0) + 1
        # The answer's events carry the set's next race; the version stays, so that the game
        # keeps them.
        return r.make("RaceEndResponse", win=win, verifiedRaceTime=millis,
                      awards=r.make("RaceAwards", originalFunds=funds,
                                    totalFunds=funds + team_money, **team_fields),
                      profile=self.profile_of(user_id),
                      syncDetails=r.make("ChallengeEventSyncDetails",
                                         version=self.challenge_events_version(),
                                         updatedEvents=self.special_set_events(user_id)),
                      resetRacePrepareCacheForEventTypes=[SPECIAL_RACE_SET])
