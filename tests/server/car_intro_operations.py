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

A car-introduction race is prepared against the stage's rival (INTRO_RIVALS, one recorded
opponent per race) with the signed race cache of `team_event_operations.py`.
"""

import time

CAR_INTRODUCTION = 33
CAR_INTRO_EVENT_ID = 4301
CAR_INTRO_POPUP = 5
EVENT_STARTED = 2
DISTANCE_1_4 = 2
# RestrictionErrorCode.INVALID_CAR_MODEL: the car is not the model the event admits.
INVALID_CAR_MODEL = 3
INTRO_SECONDS = 3 * 24 * 3600
# The 0-based index of each stage's last race: five stages of two races.
STAGE_LAST_RACES = [1, 3, 5, 7, 9]
# The rival of each race: a name and the catalogue car they drive.
INTRO_RIVALS = [("Intro Racer %d" % (i + 1), 1 + i % 3) for i in range(10)]


class CarIntroOperations:
    """Operations of the game server's handler; it lends `server_`, `state` and `player_car`."""

    def car_intro_events(self, car):
        """The car introduction on a player's car, as the car sync sends it, or none."""
        intro = self.state.car_intro
        if intro is None or car is None:
            return []
        r = self.server_.records
        info = r.make("CarIntroEventInfo", rank=0, participiantsCount=0,
                      playersFinishedStageCount=0, currentEventStage=0)
        event = r.make("Event", id=CAR_INTRO_EVENT_ID, type=CAR_INTRODUCTION, state=EVENT_STARTED,
                       distance=DISTANCE_1_4, race=0, raceCount=len(INTRO_RIVALS),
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
