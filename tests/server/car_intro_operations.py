"""The car introduction of the test game server.

"car_intro CAR on" introduces catalogue car CAR, as a live server brings a new car (the
catalogue grows to hold CAR when it does not yet, as "bump cars" grows it): every car
of every player carries the car-introduction event (CAR_INTRODUCTION) for INTRO_SECONDS, five
stages of two races that only CAR may race (a car of another model gets the event with the
failed model restriction naming CAR), its group opened to everyone; and the configuration holds
the presentation notification (CAR_INTRO_POPUP) naming CAR, started a minute ago and ending with
the event, which the game shows once when the player opens the event. "car_intro CAR off" (or
"car_intro off") ends the introduction: neither the event nor the notification is sent any more.
Each switch is a new configuration and a new version of the cars' event lists, so the game's
next sync brings it.

A car-introduction race is prepared against the rivals (INTRO_RIVALS, one recorded opponent
per race) with the signed race cache of `team_event_operations.py`, started in CAR only against
the rival of the player's next race (a recorded run of INTRO_RIVAL_MILLIS) and ended once: a
run faster than the rival's wins and moves the player on to the next race, the event's list
naming the race and its stage, and the last race's win completes the event for the player.
"""

import time

import race_signing

CAR_INTRODUCTION = 33
CAR_INTRO_EVENT_ID = 4301
CAR_INTRO_POPUP = 5
EVENT_STARTED = 2
EVENT_COMPLETED = 3
TECHNICAL_ERROR = 1
DISTANCE_1_4 = 2
# RestrictionErrorCode.INVALID_CAR_MODEL: the car is not the model the event admits.
INVALID_CAR_MODEL = 3
INTRO_SECONDS = 3 * 24 * 3600
# The 0-based index of each stage's last race: five stages of two races.
STAGE_LAST_RACES = [1, 3, 5, 7, 9]
# The rival of each race: a name and the catalogue car they drive.
INTRO_RIVALS = [("Intro Racer %d" % (i + 1), 1 + i % 3) for i in range(10)]
INTRO_RIVAL_MILLIS = 13500


class CarIntroOperations:
    """Operations of the game server's handler; it lends `server_`, `state`, `catalogue_car`,
    `profile_of`, `challenge_events_version` and the races' `race_cache`, `rival_run` and
    `prepare_cache` of `team_event_operations.py`."""

    def car_intro_progress(self, user_id):
        """The player's place in the introduction: {"race": next race, "started": signature}."""
        return self.state.car_intro.setdefault("races", {}).setdefault(str(user_id), {"race": 0})

    def car_intro_events(self, car, user_id):
        """The car introduction on a player's car, as the car sync sends it, or none."""
        intro = self.state.car_intro
        if intro is None or car is None:
            return []
        r = self.server_.records
        race = self.car_intro_progress(user_id)["race"]
        done = race >= len(INTRO_RIVALS)
        stage = next((i for i, last in enumerate(STAGE_LAST_RACES) if race <= last),
                     len(STAGE_LAST_RACES) - 1)
        info = r.make("CarIntroEventInfo", rank=0, participiantsCount=0,
                      playersFinishedStageCount=0, currentEventStage=stage)
        event = r.make("Event", id=CAR_INTRO_EVENT_ID, type=CAR_INTRODUCTION,
                       state=EVENT_COMPLETED if done else EVENT_STARTED, distance=DISTANCE_1_4,
                       race=min(race, len(INTRO_RIVALS) - 1), raceCount=len(INTRO_RIVALS),
                       resyncEventTimestamp=intro["ends"], eventStagesNumbers=STAGE_LAST_RACES,
                       carIntroInfo=info,
                       restrictions=r.make("EventRestrictions", carModels={intro["car"]}),
                       localizedName=r.make("Variant", value_string="CAR_INTRODUCTION"))
        if car["carId"] != intro["car"]:
            event.restrictionErrors = [r.make("RestrictionError", errorCode=INVALID_CAR_MODEL,
                                              restrictions=[intro["car"]])]
        return [event]

    def car_intro_notifications(self):
        """The configuration's presentation of the introduced car, or None."""
        intro = self.state.car_intro
        if intro is None:
            return None
        r = self.server_.records
        notice = r.make("ServerNotification", id=intro["id"].encode(), type=CAR_INTRO_POPUP,
                        startTime=intro["started"] - 60, expirationTime=intro["ends"],
                        parameters=[r.make("Variant", value_i32=intro["car"])])
        return r.make("NotificationConfig", serverNotifications=[notice])

    def car_intro_prepare(self, req, car):
        """The rivals of the introduction's races and the signed race cache, or None when the
        request does not name the introduction. Like the weekly events' prepare it takes any
        car of the player (the event's screen asks it before it knows the car cannot race), and
        names the failed model restriction for a car of another model."""
        intro = self.state.car_intro
        if intro is None or req.eventId != CAR_INTRO_EVENT_ID:
            return None
        r = self.server_.records
        if car is None:
            return r.make("RacePrepareResponse", error=1)
        games = [r.make("ShortOpponentGame", opponent=r.make("Opponent", name=name),
                        opponentCar=r.make("ShortOpponentCar", carId=car_id),
                        distance=DISTANCE_1_4, withTrafficLight=False)
                 for name, car_id in INTRO_RIVALS]
        offered = r.make("ShortOpponentGames", games=games, timeCreated=intro["started"] * 1000)
        answer = r.make("RacePrepareResponse", shortOpponentGames=offered,
                        raceCacheSigned=self.prepare_cache())
        # A car of another model learns why it may not race, as the event's list told it.
        if car["carId"] != intro["car"]:
            answer.eventRestrictionCheckError = r.make(
                "RestrictionError", errorCode=INVALID_CAR_MODEL, restrictions=[intro["car"]])
        return answer

    def car_intro_start(self, req, car, user_id):
        """The rival's recorded run and the signed race cache of the player's next race, or None
        when the request does not name the introduction."""
        intro = self.state.car_intro
        if intro is None or req.eventId != CAR_INTRO_EVENT_ID:
            return None
        r = self.server_.records
        progress = self.car_intro_progress(user_id)
        race = progress["race"]
        if car is None or car["carId"] != intro["car"] or race >= len(INTRO_RIVALS):
            return r.make("RaceStartResponse", error=TECHNICAL_ERROR)
        name, car_id = INTRO_RIVALS[race]
        opponent = r.make("OpponentGame", opponent=r.make("Opponent", name=name),
                          opponentCar=r.make("OpponentCar", carId=car_id,
                                             details=self.catalogue_car(car_id, 1).details),
                          eventType=CAR_INTRODUCTION,
                          raceDetails=self.rival_run(INTRO_RIVAL_MILLIS), withTrafficLight=False)
        signed = self.race_cache(car, race)
        progress["started"] = signed.signature.hex()
        return r.make("RaceStartResponse", raceCacheSigned=signed, opponentGame=opponent,
                      repairCost=0, maintenanceCost=0)

    def car_intro_end(self, req, car, user_id, secret):
        """Ends the race its start signed (`secret` is the signing key), once: a win moves the
        player on to the next race. None when the request does not name the introduction."""
        intro = self.state.car_intro
        if intro is None or req.eventId != CAR_INTRO_EVENT_ID:
            return None
        r = self.server_.records
        progress = self.car_intro_progress(user_id)
        if car is None or not race_signing.is_started_cache(req.raceCacheSigned,
                                                            progress.get("started"), secret):
            return r.make("RaceEndResponse", error=TECHNICAL_ERROR)
        del progress["started"]
        details = req.raceDetails
        millis = (details.raceTime or 0) if details is not None and not details.dnf else 0
        win = bool(req.cheatWin) or (0 < millis < INTRO_RIVAL_MILLIS and not req.disqualified)
        if win:
            progress["race"] += 1
            self.state.car_intro_version += 1
        return r.make("RaceEndResponse", win=win, verifiedRaceTime=millis,
                      awards=r.make("RaceAwards"), profile=self.profile_of(user_id),
                      syncDetails=r.make("ChallengeEventSyncDetails",
                                         version=self.challenge_events_version(),
                                         updatedEvents=self.car_intro_events(car, user_id)),
                      resetRacePrepareCacheForEventTypes=[CAR_INTRODUCTION])

    @staticmethod
    def car_intro_control(state, words):
        """"car_intro CAR on|off | off", documented above."""
        if words == ["off"] or words[1:] == ["off"]:
            state.car_intro = None
        elif len(words) == 2 and words[1] == "on":
            now = int(time.time())
            state.car_intro_version = getattr(state, "car_intro_version", 0) + 1
            state.car_intro = {"car": int(words[0]), "started": now, "ends": now + INTRO_SECONDS,
                               "id": "car-intro-%d-%d" % (int(words[0]), state.car_intro_version)}
        else:
            raise KeyError(" ".join(words))
        state.car_intro_version = getattr(state, "car_intro_version", 0) + 1
        state.versions["config"] += 1
        return {}
