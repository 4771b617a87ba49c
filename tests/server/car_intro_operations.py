"""The car introduction of the test game server.

"car_intro CAR on" introduces catalogue car CAR, as a live server brings a new car (the
catalogue grows to hold CAR when it does not yet, as "bump cars" grows it): every car
of every player carries the car-introduction event (CAR_INTRODUCTION) for INTRO_SECONDS (or the
SECONDS of "car_intro CAR on SECONDS"), after which it is on no car any more, five
stages of two races that only CAR may race (a car of another model gets the event with the
failed model restriction naming CAR), its group opened to everyone; and the configuration holds
the presentation notification (CAR_INTRO_POPUP) naming CAR, started a minute ago and ending with
the event, which the game shows once when the player opens the event. "car_intro CAR off" (or
"car_intro off") ends the introduction: neither the event nor the notification is sent any more.
"car_intro CAR on SECONDS PAINT" (PAINT one of a to d) has the catalogue name CAR by that
factory paint, as a catalogue whose first stock paint is a factory one does.
"car_intro race USER RACE" moves the player to that race (0-based; the race count finishes the
event for them), as their races on another device would.
Each switch is a new configuration and a new version of the cars' event lists, so the game's
next sync brings it.

Its first three stages name a stage reward each (STAGE_REWARDS), shown but not paid. The
event's world board (CarIntroLeaderboard) holds INTRO_BOARD_RACERS made-up racers of CAR
and every player who has finished a race of it, by their best time; the event's rank and
participants count are the player's place on it (0 before a finished race) and its size.

A car-introduction race is prepared against the rivals (INTRO_RIVALS, one recorded opponent
per race) with a signed race cache naming what each race pays (INTRO_WIN_FUNDS of its stage),
started in CAR only against the rival of the player's next race (a recorded run a little
slower than CAR's best stock run) and ended once: a run faster than the rival's wins, pays the
race's funds and moves the player on to the next race, the event's list naming the race and its
stage, and the last race's win completes the event for the player.
"""

import time

import race_signing
from operation_steps import event_races, player_operation

CAR_INTRODUCTION = 33
CAR_INTRO_EVENT_ID = 4301
CAR_INTRO_POPUP = 5
# OperationType.CAR_INTRO_LEADERBOARD, run by `CarIntroOperations.on_CarIntroLeaderboard`.
OP_CAR_INTRO_LEADERBOARD = 76
OPERATIONS = {OP_CAR_INTRO_LEADERBOARD: "CarIntroLeaderboard"}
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
# The rivals' recorded runs: INTRO_RIVAL_MARGIN_MILLIS slower than CAR's best stock quarter mile
# (the catalogue's figure), so that a well driven stock car beats them, or INTRO_RIVAL_MILLIS
# for a car the catalogue gives no figure.
INTRO_RIVAL_MILLIS = 13500
INTRO_RIVAL_MARGIN_MILLIS = 600
# The funds a won race pays, by stage: each stage's races pay more than the last's.
INTRO_WIN_FUNDS = [200, 300, 400, 500, 600]
# The factory paints a catalogue may name a car by ("car_intro CAR on SECONDS PAINT"), as their
# CustomizationVariant values: the catalogue then lists CAR's stock paints with that one first,
# so that the game names the car by that variant (its additional asset name, "<asset>_<paint>").
FACTORY_PAINTS = {"a": 0, "b": 1, "c": 2, "d": 3}
STOCK_PAINT = 18
# The stage rewards the event names (0-based stages): a blue wild card for the first stage, five
# customization coupons for the second and an engine blueprint of CAR for the third; the fourth
# and fifth name none. The event shows them; winning a stage's last race does not pay them here.
STAGE_REWARDS = (0, (1, 5), 2)
WILD_CARD_BLUE = 1
COUPON_CUSTOMIZATION = 1
# The introduction's world board: made-up racers of the introduced car and their best times,
# the first INTRO_BOARD_LEAD_MILLIS ahead of the rivals' runs, among whom a player stands by
# their own best finished race in it.
INTRO_BOARD_RACERS = 8
INTRO_BOARD_LEAD_MILLIS = 700
INTRO_BOARD_STEP_MILLIS = 140


def running_intro_race(self, req):
    return self.state.car_intro is not None and req.eventId == CAR_INTRO_EVENT_ID


class CarIntroOperations(event_races("car_intro", running_intro_race)):
    """Operations of the game server's handler, mixed in before the team tournament's, whose
    races' `race_cache`, `rival_run` and the key they are signed with (`race_secret`) it
    lends, with `server_`, `state`, `player_car`, `catalogue_car`, `profile_of` and
    `challenge_events_version`; a race of any other event goes on to the tournament's."""

    def car_intro_progress(self, user_id):
        """The player's place in the introduction: {"race": next race, "started": signature}."""
        return self.state.car_intro.setdefault("races", {}).setdefault(str(user_id), {"race": 0})

    def car_intro_customizations(self, car_id):
        """The catalogue's customizations of CAR when the introduction names it by a factory
        paint, else None."""
        intro = self.state.car_intro
        paint = intro.get("paint") if intro is not None and intro["car"] == car_id else None
        if paint is None:
            return None
        return self.server_.records.make("Customizations",
                                         stockPaintVariants=[FACTORY_PAINTS[paint], STOCK_PAINT])

    def car_intro_rival_millis(self):
        """The time of every rival's recorded run (see INTRO_RIVAL_MARGIN_MILLIS)."""
        best = self.catalogue_car(self.state.car_intro["car"], 1).time14mileInMillis
        return best + INTRO_RIVAL_MARGIN_MILLIS if best else INTRO_RIVAL_MILLIS

    def car_intro_board(self):
        """Everyone on the introduction's board, fastest first: (user id, name, car, millis)."""
        intro = self.state.car_intro
        first = self.car_intro_rival_millis() - INTRO_BOARD_LEAD_MILLIS
        racers = [(-1 - i, "Intro Driver %d" % (i + 1), intro["car"],
                   first + i * INTRO_BOARD_STEP_MILLIS) for i in range(INTRO_BOARD_RACERS)]
        players = []
        for key, progress in intro.get("races", {}).items():
            if progress.get("best"):
                user = self.state.users.get(key) or self.state.users.get(int(key)) or {}
                name = user.get("account", {}).get("username", "player%s" % key)
                players.append((int(key), name, intro["car"], progress["best"]))
        return sorted(racers + players, key=lambda entry: (entry[3], entry[0]))

    def car_intro_place(self, user_id):
        """The player's place on the board (from 1), or 0 without a finished race."""
        return next((place for place, entry in enumerate(self.car_intro_board(), 1)
                     if entry[0] == int(user_id)), 0)

    @player_operation
    def on_CarIntroLeaderboard(self, req, user_id):
        """The board's entries from the offset asked for, with the player's own."""
        r = self.server_.records
        intro = self.state.car_intro
        if intro is None or req.eventId != CAR_INTRO_EVENT_ID:
            return r.make("CarIntroLeaderboardResponse", error=1)

        def entry(place, racer):
            racer_id, name, car_id, millis = racer
            return r.make("LeaderboardEntry", rank=place, name=name, carId=car_id,
                          timeInMillis=millis, userId=racer_id, countryId=0, hiddenProfile=False)
        board = self.car_intro_board()
        offset = max(0, req.offset or 0)
        size = max(0, req.size or 0)
        entries = [entry(offset + i + 1, racer)
                   for i, racer in enumerate(board[offset:offset + size])]
        mine = next((entry(place, racer) for place, racer in enumerate(board, 1)
                     if racer[0] == user_id), None)
        return r.make("CarIntroLeaderboardResponse", leaderboard=entries, playerEntry=mine)

    def car_intro_stage_rewards(self, car_id):
        """The event's stage rewards, each on the last race of its stage (see STAGE_REWARDS)."""
        r = self.server_.records
        wild, coupons, blueprint = STAGE_REWARDS
        return {"raceWildcardAwards": {STAGE_LAST_RACES[wild]: r.make("WildCard",
                                                                      type=WILD_CARD_BLUE)},
                "couponAwards": {STAGE_LAST_RACES[coupons[0]]: {COUPON_CUSTOMIZATION: coupons[1]}},
                "raceUpgradeBlueprintAwards": {STAGE_LAST_RACES[blueprint]: r.make(
                    "UpgradeBlueprint", carId=car_id, category=0, unit=0, plusPoints=10)}}

    def car_intro_events(self, car, user_id):
        """The car introduction on a player's car, as the car sync sends it, or none."""
        intro = self.state.car_intro
        # An introduction whose time is over is no longer on any car.
        if intro is None or car is None or time.time() >= intro["ends"]:
            return []
        r = self.server_.records
        race = self.car_intro_progress(user_id)["race"]
        done = race >= len(INTRO_RIVALS)
        stage = next((i for i, last in enumerate(STAGE_LAST_RACES) if race <= last),
                     len(STAGE_LAST_RACES) - 1)
        info = r.make("CarIntroEventInfo", rank=self.car_intro_place(user_id),
                      participiantsCount=len(self.car_intro_board()),
                      playersFinishedStageCount=0, currentEventStage=stage)
        event = r.make("Event", id=CAR_INTRO_EVENT_ID, type=CAR_INTRODUCTION,
                       state=EVENT_COMPLETED if done else EVENT_STARTED, distance=DISTANCE_1_4,
                       race=min(race, len(INTRO_RIVALS) - 1), raceCount=len(INTRO_RIVALS),
                       resyncEventTimestamp=intro["ends"], eventStagesNumbers=STAGE_LAST_RACES,
                       carIntroInfo=info, **self.car_intro_stage_rewards(intro["car"]),
                       restrictions=r.make("EventRestrictions", carModels={intro["car"]}),
                       localizedName=r.make("Variant", value_string="CAR_INTRODUCTION"))
        if car["carId"] != intro["car"]:
            event.restrictionErrors = [r.make("RestrictionError", errorCode=INVALID_CAR_MODEL,
                                              restrictions=[intro["car"]])]
        return [event]

    def car_intro_notifications(self):
        """The configuration's presentation of the introduced car, or None."""
        intro = self.state.car_intro
        if intro is None or time.time() >= intro["ends"]:
            return None
        r = self.server_.records
        notice = r.make("ServerNotification", id=intro["id"].encode(), type=CAR_INTRO_POPUP,
                        startTime=intro["started"] - 60, expirationTime=intro["ends"],
                        parameters=[r.make("Variant", value_i32=intro["car"])])
        return r.make("NotificationConfig", serverNotifications=[notice])

    @player_operation
    def car_intro_prepare(self, req, user_id):
        """The rivals of the introduction's races and the signed race cache. Like the weekly
        events' prepare it takes any car of the player (the event's screen asks it before it
        knows the car cannot race), and names the failed model restriction for a car of another
        model."""
        intro = self.state.car_intro
        car = self.player_car(user_id, req.playerCarId)
        r = self.server_.records
        if car is None:
            return r.make("RacePrepareResponse", error=1)
        games = [r.make("ShortOpponentGame", opponent=r.make("Opponent", name=name),
                        opponentCar=r.make("ShortOpponentCar", carId=car_id),
                        distance=DISTANCE_1_4, withTrafficLight=False)
                 for name, car_id in INTRO_RIVALS]
        offered = r.make("ShortOpponentGames", games=games, timeCreated=intro["started"] * 1000)
        answer = r.make("RacePrepareResponse", shortOpponentGames=offered,
                        raceCacheSigned=self.car_intro_prepare_cache())
        # A car of another model learns why it may not race, as the event's list told it.
        if car["carId"] != intro["car"]:
            answer.eventRestrictionCheckError = r.make(
                "RestrictionError", errorCode=INVALID_CAR_MODEL, restrictions=[intro["car"]])
        return answer

    @staticmethod
    def car_intro_win_funds(race):
        """What winning the race of that index pays: its stage's funds."""
        stage = next((i for i, last in enumerate(STAGE_LAST_RACES) if race <= last),
                     len(STAGE_LAST_RACES) - 1)
        return INTRO_WIN_FUNDS[stage]

    def car_intro_prepare_cache(self):
        """The signed race cache of a prepare: what each race of the event pays, as the rival
        card shows it."""
        r = self.server_.records
        awards = [r.make("RaceCacheCostAndAward", fundsAward=self.car_intro_win_funds(race),
                         totalRaceCost=0, blueprint=False)
                  for race in range(len(INTRO_RIVALS))]
        cache = r.make("RaceCache", timestamp=int(time.time()), raceAwards=awards)
        data = r.encode(cache)
        return r.make("RaceCacheSigned", raceCache=data,
                      signature=race_signing.signature(self.race_secret, data))

    @player_operation
    def car_intro_start(self, req, user_id):
        """The rival's recorded run and the signed race cache of the player's next race."""
        intro = self.state.car_intro
        car = self.player_car(user_id, req.playerCarId)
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
                          raceDetails=self.rival_run(self.car_intro_rival_millis()),
                          withTrafficLight=False)
        signed = self.race_cache(car, race)
        progress["started"] = signed.signature.hex()
        return r.make("RaceStartResponse", raceCacheSigned=signed, opponentGame=opponent,
                      repairCost=0, maintenanceCost=0)

    @player_operation
    def car_intro_end(self, req, user_id):
        """Ends the race its start signed, once: a win moves the player on to the next race."""
        car = self.player_car(user_id, req.playerCarId)
        r = self.server_.records
        progress = self.car_intro_progress(user_id)
        if car is None or not race_signing.is_started_cache(req.raceCacheSigned,
                                                            progress.get("started"),
                                                            self.race_secret):
            return r.make("RaceEndResponse", error=TECHNICAL_ERROR)
        del progress["started"]
        details = req.raceDetails
        millis = (details.raceTime or 0) if details is not None and not details.dnf else 0
        rival = self.car_intro_rival_millis()
        win = bool(req.cheatWin) or (0 < millis < rival and not req.disqualified)
        # A finished race puts the player on the board by their best time.
        if millis > 0 and not req.disqualified:
            progress["best"] = min(progress.get("best") or millis, millis)
        self.count_race(self.state.users[user_id], car["id"], win)
        funds = self.car_intro_win_funds(progress["race"]) if win else 0
        if win:
            progress["race"] += 1
            self.state.car_intro_version += 1
            user = self.state.users[user_id]
            wallet = user.setdefault("wallet", {})
            wallet["funds"] = wallet.get("funds", 0) + funds
            user["edits"] = user.get("edits", 0) + 1
        return r.make("RaceEndResponse", win=win, verifiedRaceTime=millis,
                      awards=r.make("RaceAwards", originalFunds=funds, totalFunds=funds),
                      profile=self.profile_of(user_id),
                      syncDetails=r.make("ChallengeEventSyncDetails",
                                         version=self.challenge_events_version(),
                                         updatedEvents=self.car_intro_events(car, user_id)),
                      resetRacePrepareCacheForEventTypes=[CAR_INTRODUCTION])

    @staticmethod
    def car_intro_control(state, words):
        """"car_intro CAR on [SECONDS] | CAR off | off | race USER RACE", documented above."""
        if words == ["off"] or words[1:] == ["off"]:
            state.car_intro = None
        elif len(words) == 3 and words[0] == "race" and state.car_intro is not None:
            race = int(words[2])
            if not 0 <= race <= len(INTRO_RIVALS):
                raise KeyError(" ".join(words))
            races = state.car_intro.setdefault("races", {})
            races.setdefault(str(int(words[1])), {"race": 0})["race"] = race
        elif len(words) in (2, 3, 4) and words[1] == "on":
            now = int(time.time())
            seconds = int(words[2]) if len(words) >= 3 else INTRO_SECONDS
            paint = words[3] if len(words) == 4 else None
            if seconds <= 0 or (paint is not None and paint not in FACTORY_PAINTS):
                raise KeyError(" ".join(words))
            state.car_intro_version = getattr(state, "car_intro_version", 0) + 1
            state.car_intro = {"car": int(words[0]), "started": now, "ends": now + seconds,
                               "id": "car-intro-%d-%d" % (int(words[0]), state.car_intro_version),
                               "paint": paint}
        else:
            raise KeyError(" ".join(words))
        state.car_intro_version = getattr(state, "car_intro_version", 0) + 1
        state.versions["config"] += 1
        return {}
