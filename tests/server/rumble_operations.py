"""The rumble of the test game server, once the control command "rumble on" asked for it.

The lobby sync then offers one set of two rumbles (RUMBLES): one for PREMIUM_FEE premium funds,
one for FUNDS_FEE funds, each for MAX_PARTICIPANTS racers, started START_AGO seconds before the
"rumble on", whose first three places share the bank of the fees less COMMISSION percent
(PLACE_PERCENTS). Entering one (RUMBLE_ENTER) takes its fee and seats the player with RIVALS
made-up racers: the answer carries the rumble's token, the field, the car all of them race (the
stock form of the player's current car, or the first catalogue car for a player who has none;
none at all after "rumble carless"), a quarter of a mile on a night track and the rumble
quest (QUEST_MAX wins for QUEST_KITS engine kits); a player without the fee is refused with the
technical error; the made-up racers' times are drawn from RIVAL_MILLIS or the range the control
gave. The status (RUMBLE_STATUS) is PREPARATION for WAIT_SECONDS after the entry, then
STARTED; the race's end (RUMBLE_RACE_END) records the player's time, and WAIT_SECONDS later the
rumble is COMPLETED: the standings ranked by time, the first places with their bank shares, the
player's share paid into the wallet once, and the quest one win further when the player won.
Leaving (RUMBLE_LEAVE) before the race gives the fee back. The made-up racers' short profiles
(GET_SHORT_PROFILE) name them with their country. "rumble off" takes the rumbles out of
the lobby sync.
"""

import math
import random
import time

from operation_steps import current_car

OP_RUMBLE_ENTER = 119
OP_RUMBLE_LEAVE = 120
OP_RUMBLE_STATUS = 121
OP_RUMBLE_RACE_END = 123

OPERATIONS = {OP_RUMBLE_ENTER: "RumbleEnter", OP_RUMBLE_LEAVE: "RumbleLeave",
              OP_RUMBLE_STATUS: "RumbleStatus", OP_RUMBLE_RACE_END: "RumbleRaceEnd"}
RECORD_NAMES = {}

RUMBLE_SET_ID = 1
PREMIUM_FEE = 50
FUNDS_FEE = 999
# id -> (name as a server text, fee in funds, fee in premium funds)
RUMBLES = {1: ("rumble1,rumbleDockRun,Dock Run,Доки", 0, PREMIUM_FEE),
           2: ("rumble2,rumbleCityLights,City Lights,Огни города", FUNDS_FEE, 0)}
MAX_PARTICIPANTS = 10
RIVALS = ("Mara Quell", "Dex Harlow", "Juno Vale", "Rook Ashby", "Tamsin Kore", "Ivo Brandt",
          "Kit Navarre", "Sol Demir", "Nadia Frost")
# The made-up racers' times in milliseconds, unless "rumble on FROM TO" asked for others.
RIVAL_MILLIS = (8200, 11400)
# The made-up racers' user ids start here; their short profiles name them.
RIVAL_IDS = 900000
COMMISSION = 5
PLACE_PERCENTS = ((1, 50), (2, 30), (3, 20))
START_AGO = 600
WAIT_SECONDS = 8
COMPETITION_SECONDS = 120
QUEST_MAX = 10
QUEST_KITS = 6
# The car handed out to a player who owns none: the test server's first catalogue car.
FIRST_CATALOGUE_CAR = 1
# A race that reports no time stands at the did-not-finish mark.
DID_NOT_FINISH = 2147483646


def rival_country(index):
    return 1 + index % 5


def rival_card(user_id):
    """The name and country a made-up rumble racer's short profile shows, or None (also for a
    request that names no user)."""
    if not isinstance(user_id, int):
        return None
    index = user_id - RIVAL_IDS
    if 0 <= index < len(RIVALS):
        return RIVALS[index], rival_country(index)
    return None


class RumbleOperations:
    """Mixed into the server's handler: the offered rumbles, an entry, its status and its end."""

    def rumble_fields(self):
        """The rumble sets of the lobby sync, while the rumble is on."""
        if not self.state.rumble:
            return {}
        r = self.server_.records
        started = int(self.state.rumble["since"]) - START_AGO
        rumbles = []
        for rumble_id, (name, funds, premium) in RUMBLES.items():
            places = [r.make("PlacePrize", place=place, bankDistributionPercent=percent)
                      for place, percent in PLACE_PERCENTS]
            rumbles.append(r.make(
                "Rumble", id=rumble_id, localizedName=r.make("Variant", value_string=name),
                participationCost=self.rumble_fee(funds, premium), placePrizes=places,
                commissionPercent=COMMISSION, minParticipants=1,
                maxParticipants=MAX_PARTICIPANTS, startTime=started))
        sets = [r.make("RumbleSet", rumbleSetId=RUMBLE_SET_ID, rumbles=rumbles)]
        return {"rumbleSets": r.make("RumbleSets", sets=sets, lastModified=started)}

    def rumble_fee(self, funds, premium):
        r = self.server_.records
        return r.make("Price", amount=funds) if funds else r.make("Price", premiumAmount=premium)

    def rumble_car(self, user):
        """The car everyone in the rumble races: the stock form of the player's current car, or
        the catalogue's first car for a player who has none (the server hands out the car)."""
        r = self.server_.records
        if self.state.rumble.get("carless"):
            return None  # "rumble carless": an answer a client must survive
        car = current_car(user)
        car_id = car["carId"] if car else FIRST_CATALOGUE_CAR
        return r.make("OpponentCar", carId=car_id, details=self.catalogue_car(car_id, 1).details)

    def rumble_quest(self, user):
        r = self.server_.records
        consumable = r.enums["Consumable"]["ENGINE_UPGRADE_KIT"]
        prize = r.make("Prize", consumables=[r.make("PrizeConsumable", consumable=consumable,
                                                    amount=QUEST_KITS)])
        wins = user.get("rumble_wins", 0)
        return r.make("RumbleQuest", prize=prize, startProgress=0, currentProgress=wins,
                      maxProgress=QUEST_MAX)

    def rumble_standings(self, user_id, user, entered):
        """The field of the player's rumble: by time once it is over, the player first before."""
        r = self.server_.records
        account = user.get("account", {})
        rows = [{"user": user_id, "name": account.get("username", "player%d" % user_id),
                 "country": account.get("countryId", 0), "millis": entered.get("millis", 0)}]
        rows += [{"user": RIVAL_IDS + i, "name": name, "country": rival_country(i),
                  "millis": millis}
                 for i, (name, millis) in enumerate(zip(RIVALS, entered["rivals"]))]
        completed = entered.get("completed", False)
        if completed:
            rows.sort(key=lambda row: row["millis"] if row["millis"] > 0 else DID_NOT_FINISH)
        _, funds, premium = RUMBLES[entered["id"]]
        # As the game counts the pool it shows: the bank rounded up, then each share.
        bank = math.ceil(len(rows) * (funds or premium) * (100 - COMMISSION) / 100)
        entries = []
        player = None
        for place, row in enumerate(rows, 1):
            fields = {}
            if completed:
                percent = dict(PLACE_PERCENTS).get(place)
                if percent:
                    share = math.ceil(bank * percent / 100)
                    fields["bankShare"] = self.rumble_fee(share if funds else 0,
                                                          share if premium else 0)
            entry = r.make("LeaderboardEntry", userId=row["user"], name=row["name"],
                           countryId=row["country"], timeInMillis=row["millis"],
                           **({"rank": place} if completed else {}))
            record = r.make("RumbleLeaderboardEntry", entry=entry, emoticonId=0, **fields)
            entries.append(record)
            if row["user"] == user_id:
                player = record
        return r.make("RumbleLeaderboard", player=player, entries=entries,
                      totalEntries=len(entries))

    def rumble_status(self, user_id, user):
        """The player's rumble as it stands now; completing it pays the player's share once."""
        r = self.server_.records
        states = r.enums["RumbleState"]
        entered = user["rumble"]
        now = time.time()
        since = entered["ended"] or entered["entered"]
        left = max(0, int(since + WAIT_SECONDS - now))
        if entered["ended"] and left == 0:
            entered["completed"] = True
            state = states["COMPLETED"]
        elif entered["ended"] or left == 0:
            state = states["STARTED"]
        else:
            state = states["PREPARATION"]
        board = self.rumble_standings(user_id, user, entered)
        fields = {}
        if entered.get("completed") and not entered.get("paid"):
            entered["paid"] = True
            share = board.player.bankShare if board.player else None
            if share is not None:
                wallet = user.setdefault("wallet", {})
                wallet["funds"] = wallet.get("funds", 0) + (share.amount or 0)
                wallet["premium"] = wallet.get("premium", 0) + (share.premiumAmount or 0)
            if board.player is not None and board.player.entry.rank == 1:
                user["rumble_wins"] = min(QUEST_MAX, user.get("rumble_wins", 0) + 1)
            fields["quest"] = self.rumble_quest(user)
        status = r.make("RumbleStatus", state=state, countdownInSeconds=left, leaderboard=board)
        return status, fields

    def on_RumbleEnter(self, req):
        def enter(user_id, user):
            rumble = RUMBLES.get(req.rumbleId)
            if not self.state.rumble or rumble is None or req.rumbleSetId != RUMBLE_SET_ID:
                return None
            _, funds, premium = rumble
            have_funds, have_premium = self.wallet_of(user)
            if have_funds < funds or have_premium < premium:
                return None
            wallet = user.setdefault("wallet", {})
            wallet["funds"] = wallet.get("funds", 0) - funds
            wallet["premium"] = wallet.get("premium", 0) - premium
            low, high = self.state.rumble.get("rivals", RIVAL_MILLIS)
            rivals = [random.randint(low, high) for _ in RIVALS]
            user["rumble"] = {"id": req.rumbleId, "token": "rumble-%d-%d" % (user_id, time.time()),
                              "entered": time.time(), "ended": 0, "rivals": rivals}
            r = self.server_.records
            status, _ = self.rumble_status(user_id, user)
            return {"token": user["rumble"]["token"], "status": status,
                    "car": self.rumble_car(user),
                    "preparationTimeInSeconds": WAIT_SECONDS,
                    "competitionTimeInSeconds": COMPETITION_SECONDS,
                    "distance": r.enums["Distance"]["DISTANCE_1_4"],
                    "raceTrack": r.enums["RaceTrack"]["AmsterdamNight"],
                    "quest": self.rumble_quest(user)}
        return self.change_player("RumbleEnter", enter)

    def on_RumbleStatus(self, req):
        def status(user_id, user):
            entered = user.get("rumble")
            if not entered or entered["token"] != req.token:
                return None
            record, fields = self.rumble_status(user_id, user)
            return {"status": record, **fields}
        return self.change_player("RumbleStatus", status)

    def on_RumbleRaceEnd(self, req):
        def end(user_id, user):
            entered = user.get("rumble")
            if not entered or entered["token"] != req.token or entered["ended"]:
                return None
            details = req.raceDetails
            entered["millis"] = (details.raceTime or 0) if details is not None else 0
            entered["ended"] = time.time()
            return {"state": self.server_.records.enums["RumbleState"]["STARTED"]}
        return self.change_player("RumbleRaceEnd", end)

    def on_RumbleLeave(self, req):
        def leave(user_id, user):
            entered = user.get("rumble")
            if not entered or entered["token"] != req.token:
                return None
            if not entered["ended"]:
                _, funds, premium = RUMBLES[entered["id"]]
                wallet = user.setdefault("wallet", {})
                wallet["funds"] = wallet.get("funds", 0) + funds
                wallet["premium"] = wallet.get("premium", 0) + premium
            status, _ = self.rumble_status(user_id, user)
            del user["rumble"]
            return {"status": status}
        return self.change_player("RumbleLeave", leave)
