"""Rewards of the test game server: the fortune wheel's premium spin, VIP time bought for
premium funds, the race pass's tier prizes and tier skip, prize boxes bought and opened, and the
free prize-box gift.

Each player starts with the same wheel, VIP offers, race pass season and prize box offer, which
the sync hands out with their versions:

- the wheel has WHEEL_SLOTS slots of funds on each side; a premium spin costs WHEEL_COST and
  lands on the slots in turn, first slot first, so a test knows what each spin pays;
- VIP is on, with VIP_LEVELS levels and two offers of paid time; the player starts at level 1,
  which every player holds from the start and which brings no prize, with no points and no
  paid time; every level frames a VIP racer's portrait, and from VIP_ANALYSIS_LEVEL on the
  crew mechanic analyses blueprints too, while the paid time runs (`analysis_active`); the control command "vip_points USER N" gives the player VIP points, and every
  level they climb to pays its prize of VIP_LEVEL_FUNDS funds into the wallet at once, as
  the level is reached; a purchase must name an offer at its list price (no level here gives a
  discount) and adds its days to the paid interval;
- the race pass season has RACE_PASS_TIERS tiers, each with funds on the free track and
  premium funds on the premium one (locked: the player has no premium pass); the player stands
  at tier RACE_PASS_START_TIER, so the tiers before it hold prizes to claim; a skip costs
  RACE_PASS_SKIP_PRICE and raises the tier by one;
- the prize box offer BOX_OFFER sells a box for BOX_PRICE premium funds; an opened box pays
  BOX_FUNDS and is gone. The product catalogue lists the offer once the control command
  "prize_boxes on" has switched the shop from crates to prize boxes;
- a player given the basic box's gift (the control command "gift USER", which makes it ready
  now) claims it for a box of that kind, and the next gift opens GIFT_COOLDOWN seconds later;
- a box given by the control command "special_box USER [roulette]" waits for the pick of one of
  its three special cards: the pick pays SPECIAL_PRIZE_PREMIUM premium funds (with "roulette",
  the answer also names the roulette sector ROULETTE_SECTOR as won; with "part", it pays the
  blueprint of market lot SPECIAL_PRIZE_LOT instead, stored when the storage has room and
  otherwise held as a pending item, which a storage slot bought for it moves into the storage)
  and the box is gone;
- a box given by the control command "box USER KIND..." pays, once opened, one prize of each
  KIND of BOX_PRIZE_KINDS, as a live server's boxes hold them: funds and premium funds into
  the wallet, coupons into the profile's coupons, and the rest (kits, car boosters, improvers,
  suspension upgrades, wild cards, blueprints) into the storage as items of their own, kits and
  boosters of one kind adding up in one item; the improver, suspension upgrade and blueprint are
  for the player's current car;
- the control command "pass_end USER [completed]" ends the player's race pass season: the
  profile says so, with SEASON_END_FUNDS funds received for the prizes left unclaimed, which
  the player's wallet holds from then on.

Every change of these raises the profile's version, as the other operations' changes do. What
the player may not do (too few premium funds, a prize not reached or already taken, a box the
player does not hold) is refused with the technical error, as the dealer refuses missing funds.
"""

import time

import offer_operations
from operation_steps import current_car

OP_PRIZE_BOX_OPEN = 89
OP_PRIZE_BOX_PURCHASE = 90
OP_PURCHASE_VIP_STATUS = 115
OP_FORTUNE_WHEEL_SPIN = 147
OP_CLAIM_RACE_PASS_TIER_REWARD = 152
OP_SKIP_RACE_PASS_TIER = 154
OP_CLAIM_GIFT = 96

OPERATIONS = {
    OP_PRIZE_BOX_OPEN: "PrizeBoxOpen",
    OP_PRIZE_BOX_PURCHASE: "PurchasePrizeBox",
    OP_PURCHASE_VIP_STATUS: "PurchaseVipStatus",
    OP_FORTUNE_WHEEL_SPIN: "FortuneWheelSpin",
    OP_CLAIM_RACE_PASS_TIER_REWARD: "ClaimRacePassTierReward",
    OP_SKIP_RACE_PASS_TIER: "SkipRacePassTier",
    OP_CLAIM_GIFT: "ClaimGift",
}
RECORD_NAMES = {"PrizeBoxOpen": ("PrizeBoxRequest", "PrizeBoxResponse")}

TECHNICAL_ERROR = 1
CONFIG_VERSION = 1

WHEEL_SLOTS = 8
WHEEL_COST = 10


def wheel_prize(slot):
    """The funds of a premium slot; the video slots pay half."""
    return 100 * (slot + 1)


VIP_OFFERS = ((5, 1), (12, 3))  # (premium funds, days)
VIP_LEVEL_POINTS = 100
VIP_LEVELS = 3
VIP_LEVEL_FUNDS = 100  # the prize of every level above the first
VIP_AVATAR_FRAME = 6  # VipBonusType
# What the bonus gives, in the server's localized form: two empty columns, then one text per
# language in the order of the Language enumeration (English first, which stands for all).
VIP_AVATAR_FRAME_TEXT = ',,"Gold frame on your race portrait"'
VIP_ANALYZE_BLUEPRINT = 16  # VipBonusType
VIP_ANALYSIS_LEVEL = 2
VIP_ANALYZE_BLUEPRINT_TEXT = ',,"The mechanic analyses your blueprints"'


def analysis_active(user, now=None):
    """Whether the player's VIP bonuses hold blueprint analysis: a level that grants it, and
    paid time that has not run out."""
    now = time.time() if now is None else now
    return user.get("vip_level", 1) >= VIP_ANALYSIS_LEVEL and user.get("vip_ends", 0) > now


def vip_level_prize(level):
    """The funds a player is paid on reaching a VIP level (the first is where everyone starts)."""
    return VIP_LEVEL_FUNDS if 1 < level <= VIP_LEVELS else 0


def add_vip_points(user, points):
    """Gives the player VIP points: each level's points climb to it, and its prize is paid."""
    level = user.get("vip_level", 1)
    have = user.get("vip_points", 0) + points
    while level < VIP_LEVELS and have >= VIP_LEVEL_POINTS:
        have -= VIP_LEVEL_POINTS
        level += 1
        wallet = user.setdefault("wallet", {})
        wallet["funds"] = wallet.get("funds", 0) + vip_level_prize(level)
    user["vip_level"], user["vip_points"] = level, have
    user["edits"] = user.get("edits", 0) + 1

RACE_PASS_TIERS = 12
RACE_PASS_START_TIER = 6
RACE_PASS_SKIP_PRICE = 5
RACE_PASS_SEASON = 1


def tier_funds(tier):
    return 50 * (tier + 1)


TIER_PREMIUM_FUNDS = 2

BOX_OFFER = "online_box"
BOX_TYPE = 1
BOX_PRICE = 6
BOX_FUNDS = 300
BOX_NEW = 1  # not opened yet
BOX_SPECIAL = 2  # opened, its special card still to be picked
SPECIAL_PRIZE_PREMIUM = 12
ROULETTE_SECTOR = 2  # BIG_CASH
SPECIAL_PRIZE_LOT = 7003  # the market lot whose blueprint a "part" box's pick pays
SEASON_END_FUNDS = 750
# What the "box" control's boxes can hold, and how much of each.
BOX_PRIZE_KINDS = ("funds", "gold", "kit", "booster", "improver", "suspension", "wildcard",
                   "coupon", "part")
BOX_PRIZE_GOLD = 5
BOX_PRIZE_KITS = 3  # nitrous kits
BOX_PRIZE_BOOSTERS = 2  # grip boosters
BOX_PRIZE_COUPONS = 2  # customization coupons
FIRST_BOX_ITEM = 95001
# The kinds that take a storage slot each.
SLOT_KINDS = ("improver", "suspension", "wildcard", "part")
PRODUCTS_VERSION = 1

GIFT_BASIC_PRIZE_BOX = 1  # the GiftType of the basic box
GIFT_COOLDOWN = 86400


class RewardOperations:
    """Operations of the game server's handler; it lends `server_`, `state`, `session`,
    `require_session`, `change_player`, `profile_of` and `wallet_of`."""

    # Configurations ------------------------------------------------------------------------

    def fortune_wheel_config(self):
        """The fortune wheel: its spin cost and the prizes of its premium and video spins. A
        configuration the sync sends holds it too, as a live server's does, so that a new
        configuration never takes the wheel away from a game whose wheel is up to date."""
        r = self.server_.records
        slot = lambda funds: r.make("FortuneWheelSlotPrize", prize=r.make("Prize", funds=funds),
                                    probability=1)
        # A withdrawn wheel (the wheel control) names no prizes.
        slots = 0 if getattr(self.state, "wheel_off", False) else WHEEL_SLOTS
        return r.make(
            "FortuneWheelConfig", version=CONFIG_VERSION + self.state.amount_edits,
            spinCostInPremium=self.state.amounts.get("wheel", WHEEL_COST),
            spinSpeedTimeForAds=1000, spinSpeedTimeForGold=1000,
            prizesForPremium=[slot(wheel_prize(i)) for i in range(slots)],
            prizesForVideoAd=[slot(wheel_prize(i) // 2) for i in range(slots)])

    def reward_configs(self, req):
        """The sync's reward configurations that the client does not hold yet."""
        r = self.server_.records
        fields = {}
        amounts = self.state.amounts
        version = CONFIG_VERSION + self.state.amount_edits
        if (req.fortuneWheelConfigVersion or 0) != version:
            fields["fortuneWheelConfig"] = self.fortune_wheel_config()
        if (req.vipConfigLastModified or 0) != version:
            offers = [r.make("VipStatusPurchase", gold=gold, days=days)
                      for gold, days in VIP_OFFERS]
            offers[0].gold = amounts.get("vip", offers[0].gold)
            # Each level's first bonus frames a VIP racer's portrait on the race results; a level
            # names a prize only where the server pays it (on reaching it).
            levels = []
            for number in range(1, VIP_LEVELS + 1):
                bonuses = [r.make("VipBonus", type=VIP_AVATAR_FRAME, description=r.make(
                    "Variant", value_string=VIP_AVATAR_FRAME_TEXT))]
                if number >= VIP_ANALYSIS_LEVEL:
                    bonuses.append(r.make("VipBonus", type=VIP_ANALYZE_BLUEPRINT,
                                          description=r.make(
                                              "Variant",
                                              value_string=VIP_ANALYZE_BLUEPRINT_TEXT)))
                level = r.make("VipLevelConfig", level=number, vipPoints=VIP_LEVEL_POINTS,
                               bonuses=bonuses)
                if vip_level_prize(number):
                    level.prize = r.make("Prize", funds=vip_level_prize(number))
                levels.append(level)
            fields["vipConfig"] = r.make(
                "VipConfig", active=True, statusFree=False, levels=levels,
                vipStatusPurchase=r.make("VipStatusPurchaseConfig", purchases=offers, active=True),
                lastModified=version)
        if ((req.racePassVersion or 0) != version or
                (req.racePassId or 0) != RACE_PASS_SEASON):
            now = int(time.time())
            tiers = [r.make("RacePassTierInfo", tierXP=100,
                            singlePrize=r.make("Prize", funds=tier_funds(i)),
                            premiumPrize=r.make("Prize", premiumFunds=TIER_PREMIUM_FUNDS))
                     for i in range(RACE_PASS_TIERS)]
            fields["racePassConfig"] = r.make(
                "RacePassConfig", seasonId=RACE_PASS_SEASON, version=version,
                startTime=now - 86400, endTime=now + 30 * 86400,
                tierSkipPrice=amounts.get("pass", RACE_PASS_SKIP_PRICE), racePassTasks=[],
                tiersInfo=tiers,
                active=True)
        return fields

    def products_of(self, req, prize_boxes):
        """The sync's product catalogue when the client's is older: the prize box offer while the
        shop sells prize boxes (none before)."""
        products = self.offer_products()
        # The offers' products make a catalogue of another version.
        version = (PRODUCTS_VERSION + (offer_operations.PRODUCTS_VERSION if products else 0) +
                   (1 if self.state.career_offer else 0))
        if not (prize_boxes or products) or (req.purchaseProductVersion or 0) == version:
            return {}
        r = self.server_.records
        boxes = [r.make("PurchasePrizeBox", id=BOX_OFFER, type=BOX_TYPE,
                        price=r.make("Price", premiumAmount=BOX_PRICE))] if prize_boxes else []
        return {"purchaseProducts": r.make("PurchaseProducts", version=version,
                                           prizeBoxes=boxes, products=products)}

    def reward_profile_fields(self, user):
        """What the profile holds of the player's rewards."""
        r = self.server_.records
        fields = {}
        vip = r.make("Vip", level=user.get("vip_level", 1), points=user.get("vip_points", 0))
        if user.get("vip_ends"):
            vip.status = r.make("VipStatus", activeInterval=r.make(
                "UnixTimeInterval", starts=user["vip_starts"], ends=user["vip_ends"]))
        fields["vip"] = vip
        race_pass = self.race_pass_of(user)
        fields["racePassInfo"] = r.make(
            "RacePassInfo", premium=False, available=True, currentXp=0,
            currentTierIndex=race_pass["tier"], receivedRewards=set(race_pass["free"]),
            receivedPremiumRewards=set(race_pass["premium"]), taskProgress={})
        special = user.get("special_boxes", {})
        fields["prizeboxes"] = [r.make("PrizeBox", id=box, type=BOX_TYPE,
                                       state=BOX_SPECIAL if box in special else BOX_NEW,
                                       specialPrizeSlotsCount=3 if box in special else None)
                                for box in user.get("boxes", [])]
        if user.get("coupons"):
            fields["coupons"] = {r.enums["Coupon"]["CUSTOMIZATION"]: user["coupons"]}
        if "pass_end" in user:
            fields["racePassCompletedSeasonData"] = r.make(
                "RacePassCompletedSeasonData", seasonId=RACE_PASS_SEASON,
                completed=user["pass_end"],
                autoReceivedRewards=[r.make("Prize", funds=SEASON_END_FUNDS)])
        if "gift_open" in user:
            fields["gifts"] = {GIFT_BASIC_PRIZE_BOX: r.make(
                "Gift", type=GIFT_BASIC_PRIZE_BOX, openTime=user["gift_open"],
                expirationTime=user["gift_open"] + 7 * 86400)}
        return fields

    def box_item_record(self, item_id, kind, car_id, amount):
        """A storage item that a "box" control's box paid, or None for a kind held elsewhere."""
        r = self.server_.records
        e = r.enums
        fields = {
            "kit": {"consumable": e["Consumable"]["NITROUS_KIT"]},
            "booster": {"carBooster": e["CarBooster"]["GRIP_BOOST"]},
            "improver": {"upgradeBlueprintImprover": r.make(
                "UpgradeBlueprintImprover", carId=car_id,
                type=e["UpgradeBlueprintImproverType"]["UPGRADE_1"])},
            "suspension": {"suspensionTuningUpgrade": r.make(
                "SuspensionTuningUpgrade", type=e["SuspensionTuningType"]["FRONT_COILOVERS"],
                level=e["SuspensionTuningLevel"]["MEDIUM"], carId=car_id)},
            "wildcard": {"wildCard": r.make("WildCard",
                                            type=e["WildCardType"]["BLUEPRINT_YELLOW"])},
            "part": {"upgradeBlueprint": r.make(
                "UpgradeBlueprint", carId=car_id, category=e["UpgradeCategory"]["ENGINE"],
                unit=e["UpgradeUnit"]["UNIT_2"], schema=4096, plusPoints=2)},
        }.get(kind)
        if fields is None:
            return None
        return r.make("InventoryItem", id=item_id, amount=amount, **fields)

    def box_inventory_items(self, user):
        return [self.box_item_record(*entry) for entry in user.get("box_items", [])]

    @staticmethod
    def box_slots_taken(user):
        return sum(1 for entry in user.get("box_items", []) if entry[1] in SLOT_KINDS)

    def pay_box_prizes(self, user, kinds):
        """Pays a "box" control's box: one prize of each kind, into the wallet, the coupons or
        the storage. Answers the prize and the storage items it collected."""
        r = self.server_.records
        e = r.enums
        car_id = self.current_catalogue_car(user)
        prize = {}
        collected = []
        held = user.setdefault("box_items", [])
        next_item = self.state.__dict__.setdefault("next_box_item", [FIRST_BOX_ITEM])
        for kind in kinds:
            if kind == "funds":
                self.give(user, funds=BOX_FUNDS)
                prize["funds"] = prize.get("funds", 0) + BOX_FUNDS
                continue
            if kind == "gold":
                self.give(user, premium=BOX_PRIZE_GOLD)
                prize["premiumFunds"] = prize.get("premiumFunds", 0) + BOX_PRIZE_GOLD
                continue
            if kind == "coupon":
                user["coupons"] = user.get("coupons", 0) + BOX_PRIZE_COUPONS
                prize.setdefault("coupons", []).append(r.make(
                    "PrizeCoupon", coupon=e["Coupon"]["CUSTOMIZATION"], amount=BOX_PRIZE_COUPONS))
                continue
            amount = {"kit": BOX_PRIZE_KITS, "booster": BOX_PRIZE_BOOSTERS}.get(kind, 1)
            entry = next((h for h in held if h[1] == kind and kind in ("kit", "booster")), None)
            if entry:
                entry[3] += amount
            else:
                entry = [next_item[0], kind, car_id, amount]
                next_item[0] += 1
                held.append(entry)
            item = self.box_item_record(*entry)
            collected.append(item)
            if kind == "kit":
                prize.setdefault("consumables", []).append(
                    r.make("PrizeConsumable", consumable=item.consumable, amount=amount))
            elif kind == "booster":
                prize.setdefault("carBoosters", []).append(
                    r.make("PrizeCarBooster", carBooster=item.carBooster, amount=amount))
            elif kind == "improver":
                prize.setdefault("blueprintImprovers", []).append(item.upgradeBlueprintImprover)
            elif kind == "suspension":
                prize.setdefault("suspensionUpgrades", []).append(item.suspensionTuningUpgrade)
            elif kind == "wildcard":
                prize.setdefault("wildCards", []).append(item.wildCard)
            elif kind == "part":
                prize.setdefault("blueprints", []).append(item.upgradeBlueprint)
        won = r.make("Prize", **prize)
        return r.make("PrizeAwardResult", fullPrize=won, collectedPrize=won,
                      collectedInventoryItems=collected or None)

    @staticmethod
    def current_catalogue_car(user):
        car = current_car(user)
        return car["carId"] if car else None

    @staticmethod
    def race_pass_of(user):
        return user.setdefault("race_pass", {"tier": RACE_PASS_START_TIER, "free": [],
                                             "premium": []})

    # Helpers -------------------------------------------------------------------------------

    def reward_user(self):
        user_id = self.session["user"]
        return user_id, self.state.users[user_id]

    def pay(self, user, premium):
        """Takes `premium` premium funds; False when the player holds fewer."""
        if self.wallet_of(user)[1] < premium:
            return False
        wallet = user.setdefault("wallet", {})
        wallet["premium"] = wallet.get("premium", 0) - premium
        return True

    @staticmethod
    def give(user, funds=0, premium=0):
        wallet = user.setdefault("wallet", {})
        wallet["funds"] = wallet.get("funds", 0) + funds
        wallet["premium"] = wallet.get("premium", 0) + premium

    def changed(self, user):
        user["edits"] = user.get("edits", 0) + 1
        self.state.save()

    def award(self, prize):
        return self.server_.records.make("PrizeAwardResult", fullPrize=prize,
                                         collectedPrize=prize)

    # Operations ----------------------------------------------------------------------------

    def on_FortuneWheelSpin(self, req):
        r = self.server_.records

        def spin(user_id, user):
            if not self.pay(user, WHEEL_COST):
                return None
            slot = user.get("spins", 0) % WHEEL_SLOTS
            user["spins"] = user.get("spins", 0) + 1
            self.give(user, funds=wheel_prize(slot))
            return {"prizeIndex": slot,
                    "awardResult": self.award(r.make("Prize", funds=wheel_prize(slot)))}
        return self.change_player("FortuneWheelSpin", spin)

    def on_PurchaseVipStatus(self, req):
        offer = req.vipStatusPurchase

        def buy(user_id, user):
            if offer is None or (offer.gold, offer.days) not in VIP_OFFERS or \
                    not self.pay(user, offer.gold):
                return None
            now = int(time.time())
            if user.get("vip_ends", 0) <= now:
                user["vip_starts"], user["vip_ends"] = now, now
            user["vip_ends"] += offer.days * 86400
            user["vip_bought"] = user.get("vip_bought", 0) + 1
            return {}
        return self.change_player("PurchaseVipStatus", buy)

    def on_ClaimRacePassTierReward(self, req):
        r = self.server_.records

        def claim(user_id, user):
            race_pass = self.race_pass_of(user)
            tier = req.tierIndex
            track = race_pass["premium" if req.premium else "free"]
            # The premium track is locked for every player here.
            if tier is None or req.premium or not 0 <= tier < race_pass["tier"] or tier in track:
                return None
            track.append(tier)
            self.give(user, funds=tier_funds(tier))
            return {"award": self.award(r.make("Prize", funds=tier_funds(tier)))}
        return self.change_player("ClaimRacePassTierReward", claim)

    def on_SkipRacePassTier(self, req):
        def skip(user_id, user):
            race_pass = self.race_pass_of(user)
            if race_pass["tier"] >= RACE_PASS_TIERS or not self.pay(user, RACE_PASS_SKIP_PRICE):
                return None
            race_pass["tier"] += 1
            return {}
        return self.change_player("SkipRacePassTier", skip)

    def on_PurchasePrizeBox(self, req):
        def buy(user_id, user):
            box = req.prizeBox
            if box is None or box.id != BOX_OFFER or not self.pay(user, BOX_PRICE):
                return None
            box_id = self.state.__dict__.setdefault("next_box", [1])
            user.setdefault("boxes", []).append(box_id[0])
            user["boxes_bought"] = user.get("boxes_bought", 0) + 1
            box_id[0] += 1
            return {"purchasedPrizeBoxId": user["boxes"][-1]}
        return self.change_player("PurchasePrizeBox", buy)

    def on_PrizeBoxOpen(self, req):
        refused = self.require_session("PrizeBoxOpen")
        if refused:
            return refused
        r = self.server_.records
        with self.state.lock:
            user_id, user = self.reward_user()
            if req.id not in user.get("boxes", []):
                return r.make("PrizeBoxResponse", error=TECHNICAL_ERROR)
            special = user.get("special_boxes", {})
            if req.id in special:
                if req.specialPrizeSlotIndex is None:
                    return r.make("PrizeBoxResponse", error=TECHNICAL_ERROR)
                won = special.pop(req.id)
                user["boxes"].remove(req.id)
                if won == "part":
                    return self.pay_special_part(user_id, user)
                self.give(user, premium=SPECIAL_PRIZE_PREMIUM)
                self.changed(user)
                return r.make("PrizeBoxResponse", profile=self.profile_of(user_id),
                              awardResult=self.award(r.make(
                                  "Prize", premiumFunds=SPECIAL_PRIZE_PREMIUM)),
                              wonRouletteSector=ROULETTE_SECTOR if won else None)
            user["boxes"].remove(req.id)
            kinds = next((k for box, k in user.get("box_prizes", []) if box == req.id), None)
            if kinds is not None:
                user["box_prizes"] = [e for e in user["box_prizes"] if e[0] != req.id]
                award = self.pay_box_prizes(user, kinds)
                self.changed(user)
                return r.make("PrizeBoxResponse", profile=self.profile_of(user_id),
                              awardResult=award)
            self.give(user, funds=BOX_FUNDS)
            self.changed(user)
            return r.make("PrizeBoxResponse", profile=self.profile_of(user_id),
                          awardResult=self.award(r.make("Prize", funds=BOX_FUNDS)))

    def pay_special_part(self, user_id, user):
        """The pick's blueprint: into the storage while a slot is free, else pending."""
        r = self.server_.records
        next_item = self.state.__dict__.setdefault("next_item", [90001])
        item_id = next_item[0]
        next_item[0] += 1
        item = self.lot_record(SPECIAL_PRIZE_LOT).inventoryItem
        item.id = item_id
        prize = r.make("Prize", blueprints=[item.upgradeBlueprint])
        if self.storage_free(user) > 0:
            user.setdefault("stored", []).append((item_id, SPECIAL_PRIZE_LOT))
            award = r.make("PrizeAwardResult", fullPrize=prize, collectedPrize=prize,
                           collectedInventoryItems=[item])
        else:
            user.setdefault("pending", []).append((item_id, SPECIAL_PRIZE_LOT))
            award = r.make("PrizeAwardResult", fullPrize=prize, pendingInventoryItems=[item])
        self.changed(user)
        return r.make("PrizeBoxResponse", profile=self.profile_of(user_id), awardResult=award)

    def on_ClaimGift(self, req):
        """A ready gift gives a new basic box to open; a gift the player lacks or that is not
        ready yet is refused."""
        r = self.server_.records

        def claim(user_id, user):
            now = int(time.time())
            if (req.giftType != GIFT_BASIC_PRIZE_BOX or "gift_open" not in user or
                    user["gift_open"] > now):
                return None
            box_id = self.state.__dict__.setdefault("next_box", [1])
            user.setdefault("boxes", []).append(box_id[0])
            box_id[0] += 1
            user["gifts_claimed"] = user.get("gifts_claimed", 0) + 1
            user["gift_open"] = now + GIFT_COOLDOWN
            box = r.make("PrizePrizeBox", type=BOX_TYPE)
            return {"awardResult": self.award(r.make("Prize", prizeBoxes=[box]))}
        return self.change_player("ClaimGift", claim)
