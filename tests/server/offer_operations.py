"""The offers of the test game server, sent once the control command "offers on" asked for them.

With offers on, the lobby's goods hold three goods that open their own screens when the lobby
shows its popups (the catalogue's popup places name them for the lobby, each due at every
visit up to SHOW_TIMES times): the starter pack (a car and funds for a store price), the
ad-free offer (VIP points for a store price) and the invest offer (premium funds at each career
stage and a car at the last, its stages in the configuration). The profile then holds a blueprint special offer of
the first new player's car, at BLUEPRINT_PRICE premium funds instead of BLUEPRINT_FULL_PRICE,
shown by the lobby's blueprint banner, a suspension upgrade of the player's current car at
DRIFT_PRICE premium funds instead of DRIFT_FULL_PRICE, shown by the lobby's suspension banner,
and one real prize, shown once by the lobby. The special offers end OFFER_DAYS days after the
profile that carries them was made.

Buying a special offer (SPECIAL_OFFER_PURCHASE) takes its discount price and removes the offer
from the profile; the blueprint offer's blueprint then lies in the player's storage, as a live
server puts it there. An offer the player no longer holds, or too few premium funds, is refused
with the technical error. Goods sold for a store price are bought in the store, never here.

With offers on, a car bought at the dealer (not a new player's first car) comes with the car
upgrade offer: a rating of CAR_OFFER_RANK for CAR_OFFER_PRICE premium funds instead of
CAR_OFFER_FULL_PRICE, bought once per car (PURCHASE_CAR_OFFER); the server books it and takes the
price, but installs no parts. The sync's product catalogue then also holds the all-licences
product and the invest offer's product (both sold in the store). The control command
"invest USER [STAGES]" gives the player the invest offer as if bought on another device, with
STAGES career stages completed, and books its good as bought; its stage prizes are then claimed here (INVEST_OFFER): a
completed stage's prize once, premium funds into the wallet, anything else refused with the
technical error. The lobby sync then also holds one car series set of one series, and the lobby's
popups the new-car offer of that series: the series' car (NEW_CAR_CAR) for NEW_CAR_PRICE
premium funds, bought once (PurchaseV2). "info_popup on" puts into the configuration one information popup whose page
button leads to the licence offer. "drag_season on" runs a drag season: the lobby sync and the
season status (SEASON_STATUS) answer it with its bronze group and a drag stage running now, the
configuration holds its leagues, and the lobby's goods its cogs offer (SEASON_COGS cogs for the
compact sports class for SEASON_COGS_PRICE premium funds, bought once with PurchaseV2). Of the
season's three drag stages the first has ended with SEASON_STAGE_POINTS season points collected,
the second runs now for the new players' class only (and, after "drag_season restrict CAR...",
only for those catalogue car models: a race in another is refused), and the third comes after it. Its
leaderboards (SEASON_LEADERBOARD) rank the player among the SEASON_RIVALS of its group, by the
season's points for the season's standing and by the best time of the running stage for the
stage's group, where a player who has not raced it yet comes last. A race of the running stage
(SEASON_RACE_START, SEASON_RACE_END) is against the group's leader on her recorded run, and is
won by finishing ahead of her time. "drift_season on" runs a drift season in the same season: three
drift stages on DockDay like the drag ones (the first ended with DRIFT_STAGE_POINTS season points,
the second runs now for any car with a race of DRIFT_RACE_SECONDS, the third comes after it), the
configuration's drift leagues of five, and the drift group's leaderboard among the
DRIFT_SEASON_RIVALS, ranked by their best drift points. The player stands in the bronze league
without a group until their first run of the running stage, whose end names the group the run
put them in. A season race's end puts its run on the stage's leaderboard when it is the player's
best; a league asked for gives a group of that league, of other players. A drift season run pays
DRIFT_RUN_FUNDS and one more for every DRIFT_POINTS_PER_FUND points it scored, as the race's
awards; the points are the run's as `verified_drift_run` takes them against the track's rings and
the run's tracking points (a run that they cannot give scores 0). A run whose track checksum is
not the game's figure for its track (`drift_checksums.json`), or whose total is more than its
tracking points can score at most, is refused with RACE_VERIFICATION_FAILED.
"career_offer on" gives every profile the career offer: a car (CAREER_OFFER_CAR) with funds,
premium funds and VIP points, sold in the store as the sync's product CAREER_OFFER_PRODUCT at
CAREER_OFFER_DOLLARS, a discount of CAREER_OFFER_DISCOUNT (x 1000) percent, until it ends
OFFER_DAYS days after the profile that carries it was made.
"""

import json
import os
import time

from operation_steps import current_car, player_operation

OP_SPECIAL_OFFER_PURCHASE = 72

OP_PURCHASE_CAR_OFFER = 75
OP_INVEST_OFFER = 151

OP_SEASON_STATUS = 134
OP_SEASON_LEADERBOARD = 133
OP_SEASON_RACE_START = 131
OP_SEASON_RACE_END = 132

OPERATIONS = {OP_SPECIAL_OFFER_PURCHASE: "SpecialOfferPurchase", OP_INVEST_OFFER: "InvestOffer",
              OP_SEASON_STATUS: "SeasonStatus", OP_SEASON_LEADERBOARD: "SeasonLeaderboard",
              OP_SEASON_RACE_START: "SeasonRaceStart", OP_SEASON_RACE_END: "SeasonRaceEnd",
              OP_PURCHASE_CAR_OFFER: "PurchaseCarUpgradeOffer"}
RECORD_NAMES = {"PurchaseCarUpgradeOffer": ("PurchaseCarUpgradeOfferRequest",
                                            "PurchaseCarUpgradeOfferResponse")}

TECHNICAL_ERROR = 1

STARTER_PACK_GOOD = "online_starter_pack"
NO_ADS_GOOD = "online_no_ads"
INVEST_GOOD = "online_invest_offer"
NO_ADS_SKU = "stv.noads.offer"
SHOW_TIMES = 5
STARTER_PACK_CAR = 2
STARTER_PACK_FUNDS = 5000
NO_ADS_VIP_POINTS = 300
INVEST_STAGE_PREMIUM = [50, 100, 150]
INVEST_CAR = 3
INVEST_VIP_POINTS = 500
BLUEPRINT_OFFER = "online_blueprint_offer"
BLUEPRINT_CAR = 1
BLUEPRINT_PRICE = 10
BLUEPRINT_FULL_PRICE = 16
DRIFT_OFFER = "online_drift_upgrade_offer"
DRIFT_PRICE = 30
DRIFT_FULL_PRICE = 40
OFFER_DAYS = 3
REAL_PRIZE_ID = 1
ALL_LICENSES_PRODUCT = "online_all_licenses"
ALL_LICENSES_SKU = "stv.all.licenses"
PRODUCTS_VERSION = 11
INFO_POPUP_ID = b"\x07\x02"
INFO_POPUP_TIMES = 3
NEW_CAR_GOOD = "online_new_car_offer"
NEW_CAR_CAR = 3
NEW_CAR_PRICE = 60
CAR_SERIES_SET = 1
CAREER_OFFER_ID = "online_career_offer"
CAREER_OFFER_CODE = "career_offer_2"
CAREER_OFFER_PRODUCT = "online_career_offer_product"
CAREER_OFFER_SKU = "stv.career.offer"
CAREER_OFFER_CAR = 2
CAREER_OFFER_DOLLARS = 5990
CAREER_OFFER_DISCOUNT = 40000
CAREER_OFFER_FUNDS = 3000
CAREER_OFFER_PREMIUM = 50
CAREER_OFFER_VIP_POINTS = 200
CAR_SERIES = 1
CAR_SERIES_RACES = 3
CAR_SERIES_PREMIUM = 200
CAR_SERIES_STAMP = 1
CAR_OFFER_RANK = 520
CAR_OFFER_PRICE = 150
CAR_OFFER_FULL_PRICE = 200
# The drag season of the control command "drag_season on", and its cogs offer.
SEASON_ID = 7
SEASON_STAMP = 70
# The id by which the game knows the season's cogs good (its shop tile and its celebration).
SEASON_COGS_GOOD = "auto.liveops.cogs"
SEASON_COGS = 25
SEASON_COGS_PRICE = 40
SEASON_STAGE_POINTS = 120
# The other players of the season's group: name, country, season points, and the catalogue car
# and best time in ms they drove in the running stage.
SEASON_RIVALS = [("Mara Voss", 3, 410, 1, 22122), ("Tomas Reyn", 7, 260, 2, 22668),
                 ("Ines Kalda", 12, 150, 3, 23033), ("Jun Okabe", 18, 90, 1, 23560)]
SEASON_PLACE_PRIZES = [(1, 3000), (2, 2000), (3, 1000)]
# The running stage's opponent: the group's leader in her car, on her recorded run (the throttle
# held from the given tick, and her shifts). Her best time is the one that run reaches in her car,
# which a client test holds it to.
SEASON_OPPONENT = 0
SEASON_OPPONENT_PREPARATION = {215: 225}
SEASON_OPPONENT_GEARS = [280, 362, 446, 530, 614]
# The drift season of the control command "drift_season on": the season points of its finished
# stage, the running stage's race time in seconds, and the rivals of its bronze group (name,
# country, catalogue car, best drift points in the running stage). Their points are what the
# recorded drift drive scores over the stage's 30 s on DockDay, on tyres of several grips (the
# shipped car's 180 among them), so that a player who drifts well can lead the group.
DRIFT_STAGE_POINTS = 85
DRIFT_RACE_SECONDS = 30
DRIFT_TRACK = 8  # DockDay
# What a drift season run pays: a fixed prize and a share of its points.
DRIFT_RUN_FUNDS = 250
DRIFT_POINTS_PER_FUND = 100
DRIFT_SEASON_RIVALS = [("Kira Holm", 3, 2, 426), ("Dario Fenn", 7, 3, 297),
                       ("Lea Brandt", 12, 1, 180), ("Sami Orav", 18, 2, 103)]
# The groups of the league above the player's: the same rows, each a little ahead.
UPPER_LEAGUE_RIVALS = [("Noor Haddad", 12), ("Pavel Lind", 3), ("Yuki Sato", 18),
                       ("Enzo Ricci", 7), ("Mila Rowe", 3)]
# The drift race's start point on DockDay: the game's own track content.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "drift_points.json")) as f:
    DRIFT_START = json.load(f)["DockDay"]["host"]
# DockDay's whole drift scene as the game builds it for the track (its rings, start and respawn
# points, roads, barriers and out-of-bounds volumes): a compact-protocol DriftScene record in hex
# (a client test keeps it the game's own).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "drift_scenes.json")) as f:
    DRIFT_SCENES = {track: bytes.fromhex(text) for track, text in json.load(f).items()}


def scene_ring_ids(records, track="DockDay"):
    """The ids of every ring of a track's drift scene."""
    scene = records.decode("DriftScene", DRIFT_SCENES[track])
    return [p.id for p in scene.bonusPoints or []]


# Each drift track's verifiable checksum: the figure the game reports for the track it loaded
# (a client test keeps it the game's own). A run that names another figure was not driven on
# the track the server knows.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "drift_checksums.json")) as f:
    DRIFT_CHECKSUMS = json.load(f)
RACE_VERIFICATION_FAILED = 19
# What one tracking point can add to a drift score at most: the drift terms at their largest
# slip and proximity times the largest multiplier, or the flight term, and its rings' bonus;
# the tracking interval of 0.2 s gives the speed from the points' positions.
TRACKING_SECONDS = 0.2
FIXED_ONE = 65536


def drift_run_refused(records, run, ring_scores=None):
    """Whether the server refuses a reported drift run: its track's checksum is not the game's
    figure for the track it names, or its total is more than its tracking points can give
    (`drift_score_bound`). No run reported is no refusal: it counts as none; nor is a run
    without a point past its start, which scores 0."""
    if run is None:
        return False
    names = {v: k for k, v in records.enums["RaceTrack"].items()}
    track = names.get(run.raceTrack)
    if track not in DRIFT_CHECKSUMS or run.verifiableTrackChecksum != DRIFT_CHECKSUMS[track]:
        return True
    points = run.trackingPoints or []
    if len(points) <= 2:
        return False  # never driven: `verified_drift_run` scores it 0
    return (run.totalScore or 0) > drift_score_bound(points, ring_scores or {})


def drift_score_bound(points, ring_scores):
    """The most a run's tracking points can score under DRIFT_RULES, from their positions (the
    first absolute, the others deltas, fixed point), penalty and wheel flags, proximity and
    rings. A point with a penalty scores only its rings; the drift terms need the minimum speed
    and at most the allowed wheels off the road, the flight term all four. Slack of a point
    and a hundredth covers the fixed-point rounding."""
    rules = DRIFT_RULES
    penalty = (1 << 0) | (1 << 5)  # SCORE_PENALTY_COLLISION (1), CAR_CRASH (6)
    wheels = [1 << w for w in range(1, 5)]  # the four wheels above the road (2 to 5)
    position = [0, 0, 0]
    bound = 0.0
    for i, point in enumerate(points):
        delta = point.carPosition
        step = [0, 0, 0]
        if delta is not None:
            for k, name in enumerate(("x", "y", "z")):
                value = getattr(delta, name)
                if value is None:
                    continue
                if i == 0:
                    position[k] = value
                else:
                    step[k] = value
                    position[k] += value
        if i == 0:
            continue
        speed = sum((v / FIXED_ONE) ** 2 for v in step) ** 0.5 / TRACKING_SECONDS
        types = point.trackingTypes or 0
        for ring, score in ring_scores.items():
            if (point.bonusPointIds or 0) & (1 << (int(ring) - 1)):
                bound += score
        if types & penalty:
            continue
        off_road = sum(1 for w in wheels if types & w)
        if off_road <= rules["driftMaxCarWheelsAboveRoad"] and \
                speed * 1000 >= rules["driftMinCarSpeed"] * 0.99:
            proximity = min(max((point.carProximityToHardObstacles or 0) / FIXED_ONE, 0), 1)
            terms = (rules["driftScoreAngleMultiplier"] +
                     speed * speed * rules["driftScoreCarSpeedMultiplier"] +
                     proximity * rules["driftScoreProximityMultiplier"]) / 1000
            bound += terms * 10 * rules["driftMaxScoreMultiplier"] / 1000
        if off_road == 4 and speed * 1000 >= rules["flightMinCarSpeed"] * 0.99:
            bound += speed * 10 * rules["flightScoreMultiplier"] / 1000
    return int(bound * 1.01) + 1


def verified_drift_run(records, run, ring_ids):
    """The drift run as the server takes it: the run reported, its total kept only when the rings
    and the tracking points can give it. A run through a ring its race does not have, one whose
    scoring was interrupted (a total of -1) or below zero, and one that claims points without a
    tracking point past its start, score 0. A run that `drift_run_refused` refuses is answered
    with RACE_VERIFICATION_FAILED before this. None when no run was reported."""
    if run is None:
        return None
    points = run.trackingPoints or []
    allowed = 0
    for ring in ring_ids:
        allowed |= 1 << (int(ring) - 1)
    collected = 0
    for point in points:
        collected |= point.bonusPointIds or 0
    total = run.totalScore or 0
    if total < 0 or collected & ~allowed or (total > 0 and len(points) <= 2):
        total = 0
    return records.make("DriftRaceDetails", trackingPoints=run.trackingPoints, totalScore=total,
                        raceTrack=run.raceTrack, verifiableTrackChecksum=run.verifiableTrackChecksum)


# The drift races' scoring rules: times in ms, speeds in m/s and factors in thousandths.
DRIFT_CONFIG_VERSION = 3
DRIFT_RULES = dict(scorePenaltyCollisionCooldown=1000, totalScoreAccumulationCooldown=2000,
                   driftMaxCarWheelsAboveRoad=1, driftMinCarSpeed=15000, driftMinAngle=15,
                   driftScoreCarSpeedMultiplier=3, driftScoreAngleMultiplier=5000,
                   driftScoreProximityMultiplier=30000, driftMinScoreMultiplierTime=500,
                   driftDeltaScoreMultiplierCooldown=2000, driftDeltaScoreMultiplier=100,
                   driftMaxScoreMultiplier=2000, driftHighSpeed=38889, driftSlipAngle=89,
                   driftProximityClippingPoint=10, flightMinTime=500, flightMinCarSpeed=10000,
                   flightScoreMultiplier=800)


class Pairs(list):
    """A map whose keys are records, which Python cannot hash: its (key, value) pairs."""

    def items(self):
        return iter(self)


# The invest offer is open to players who registered with this client version or a later one.
REGISTRATION_VERSION = "7.2.0"


# When set (unix seconds), the end of the special offers in place of OFFER_DAYS from now: the
# control "offers_end" sets it, so that an offer's countdown runs out while the game runs.
offers_end = None


def ends():
    """The end of the special offers: OFFER_DAYS days from now, or the end the control set."""
    return offers_end if offers_end is not None else int(time.time()) + OFFER_DAYS * 86400


class OfferOperations:
    """Operations of the game server's handler; it lends `server_`, `state`, `session`,
    `require_session`, `change_player`, `profile_of`, `pay` and `changed`."""

    def offer_goods(self, bought):
        """The goods the offers add to the lobby's catalogue, and their popup places."""
        goods = self.lobby_offer_goods(bought) + self.season_goods(bought)
        if not goods:
            return [], None
        r = self.server_.records
        conditions = r.make("GoodPopupConditions", active=True, showTimesTotal=SHOW_TIMES,
                            showTimesPause=0, minimalCareerStage=0)
        lobby = r.make("GoodPopPlaceConfig", popups=[
            r.make("GoodPopup", goodId=g.id, conditions=conditions) for g in goods])
        places = r.make("GoodPopPlacesConfig", lastModified=1,
                        places={r.enums["GoodPopupPlacement"]["LOBBY"]: lobby})
        return goods, places

    def lobby_offer_goods(self, bought):
        if not self.state.offers:
            return []
        r = self.server_.records

        def good(good_id, screen, sku, dollars, prize, **fields):
            return r.make("PurchaseGood", id=good_id, specialViewPrefab=screen,
                          price=r.make("GoodPrice", sku=sku, priceInDollars=dollars),
                          prizes=[r.make("GoodPrize", prize=prize)], purchaseTimesLimit=1,
                          purchasedTimes=bought.get(good_id, 0), **fields)

        new_car = r.make("PurchaseGood", id=NEW_CAR_GOOD, specialViewPrefab="OfferNewCarScreen",
                         price=r.make("GoodPrice", price=r.make("Price",
                                                                premiumAmount=NEW_CAR_PRICE)),
                         prizes=[r.make("GoodPrize", prize=r.make(
                             "Prize", prizeCars=[r.make("PrizeCar", carId=NEW_CAR_CAR)]))],
                         goodEventLinks=r.make("GoodEventLinks", active=True,
                                               carSeriesSetId=CAR_SERIES_SET,
                                               carSeriesStageId=CAR_SERIES),
                         purchaseTimesLimit=1, purchasedTimes=bought.get(NEW_CAR_GOOD, 0))
        goods = [
            new_car,
            good(STARTER_PACK_GOOD, "StarterPackScreen", "stv.starter.pack", 4990,
                 r.make("Prize", funds=STARTER_PACK_FUNDS,
                        prizeCars=[r.make("PrizeCar", carId=STARTER_PACK_CAR)])),
            good(NO_ADS_GOOD, "PurchasingNoAdsOfferScreen", NO_ADS_SKU, 2990,
                 r.make("Prize", vipPoints=NO_ADS_VIP_POINTS)),
            good(INVEST_GOOD, "PurchasingInvestOfferScreen", "stv.invest.offer", 9990,
                 r.make("Prize", premiumFunds=sum(INVEST_STAGE_PREMIUM),
                        vipPoints=INVEST_VIP_POINTS)),
        ]
        return goods

    def season_goods(self, bought):
        """The drag season's cogs offer while a drag season runs: cogs for the new players'
        class, for premium funds, bought once."""
        if not self.state.drag_season:
            return []
        r = self.server_.records
        cogs = r.make("CarsCogsImprovers", cls=r.enums["CarClass"]["COMPACT_SPORTS"],
                      cogs=SEASON_COGS)
        return [r.make("PurchaseGood", id=SEASON_COGS_GOOD,
                       specialViewPrefab="CogsSeasonOfferScreen",
                       price=r.make("GoodPrice", price=r.make(
                           "Price", premiumAmount=SEASON_COGS_PRICE)),
                       prizes=[r.make("GoodPrize", prize=r.make(
                           "Prize", carsCogsImprovers=[cogs]))],
                       purchaseTimesLimit=1, purchasedTimes=bought.get(SEASON_COGS_GOOD, 0))]

    def season_of(self, user_id):
        """What the server holds of the player's season: the best run of each running stage
        ("drag" in ms, "drift" in points), whether the player has a drift group yet, and how
        often their season changed (which raises its version stamp)."""
        return self.state.users[user_id].setdefault("season", {})

    def season_stamp(self, user_id):
        """The version of the player's season: it moves with the modes that run and with
        every change of the player's own part."""
        return (SEASON_STAMP + (1 if self.state.drag_season else 0) +
                (2 if self.state.drift_season else 0) +
                4 * self.season_of(user_id).get("changes", 0) +
                1000 * getattr(self.state, "season_restricts", 0))

    def season_record(self, user_id):
        """The running season: one season of a week. In the drag season the player races in
        its bronze league's first group, with one drag stage running now and the next one
        after it; in the drift season likewise, but the player has a group of its own only once
        they have raced the running drift stage."""
        r = self.server_.records
        now = int(time.time())
        start = now - now % 86400
        held = self.season_of(user_id)

        def interval(starts, ends):
            return r.make("UnixTimeInterval", starts=starts, ends=ends)

        def name(text):
            return r.make("Variant", value_string=",".join(
                ['"%s"' % text.lower().replace(" ", "")] +
                ['"%s"' % text] * len(r.enums["Language"])))

        def stage(number, starts, ends, points=0, **fields):
            return r.make("SeasonStageInfo", id=number, activeInterval=interval(starts, ends),
                          collectedSeasonPoints=points,
                          distance=r.enums["Distance"]["DISTANCE_1_4"],
                          localizedName=name("Stage %d" % number), **fields)

        def drift_stage(number, starts, ends, points=0):
            drift = r.make("DriftSeasonStageInfo", raceTimeInSeconds=DRIFT_RACE_SECONDS,
                           startPointId=r.enums["DriftRacePointId"]["POINT_1"])
            return r.make("SeasonStageInfo", id=10 + number,
                          activeInterval=interval(starts, ends), collectedSeasonPoints=points,
                          distance=r.enums["Distance"]["DISTANCE_1_4"], raceTrack=DRIFT_TRACK,
                          localizedName=name("Drift Stage %d" % number), drift=drift)
        bronze = r.enums["SeasonLeague"]["BRONZE"]
        fields = {}
        stages = []
        points = 0
        if self.state.drag_season:
            # The running stage races the new players' cars: street compact sports cars.
            d_class = r.make("EventRestrictions", carClassTiers=[r.make(
                "CarClassTier", carClass=r.enums["CarClass"]["COMPACT_SPORTS"],
                tier=r.enums["Tier"]["STREET"])])
            # "drag_season restrict CAR...": only these models besides the class.
            if getattr(self.state, "season_models", []):
                d_class.carModels = set(self.state.season_models)
            fields["group"] = r.make("SeasonGroup", league=bronze, groupNumber=1)
            stages += [stage(1, start - 3 * 86400, start - 86400, SEASON_STAGE_POINTS),
                       stage(2, start - 86400, start + 2 * 86400, restrictions=d_class),
                       stage(3, start + 2 * 86400, start + 6 * 86400)]
            points += SEASON_STAGE_POINTS
        if self.state.drift_season:
            # Until the player's first run of the running stage puts them in a group, they
            # stand in the league without one, so the stage has no leaderboard for them yet.
            fields["driftGroup"] = (r.make("SeasonGroup", league=bronze, groupNumber=1)
                                    if held.get("drift_group") else
                                    r.make("SeasonGroup", league=bronze))
            stages += [drift_stage(1, start - 3 * 86400, start - 86400, DRIFT_STAGE_POINTS),
                       drift_stage(2, start - 86400, start + 2 * 86400),
                       drift_stage(3, start + 2 * 86400, start + 6 * 86400)]
            points += DRIFT_STAGE_POINTS
        return r.make("Season", seasonId=SEASON_ID, seasonNumber=SEASON_ID,
                      lastModified=self.season_stamp(user_id),
                      activeInterval=interval(start - 3 * 86400, start + 6 * 86400),
                      totalSeasonPoints=points, stages=stages, **fields)

    def season_running(self):
        return self.state.drag_season or self.state.drift_season

    def season_fields(self, versions):
        """The season for a lobby sync whose season version is not the server's."""
        if not self.season_running():
            return {}
        user_id = self.session["user"]
        with self.state.lock:
            if versions is not None and (
                    versions.seasonLastModified or 0) == self.season_stamp(user_id):
                return {}
            return {"season": self.season_record(user_id)}

    def on_SeasonStatus(self, req):
        refused = self.require_session("SeasonStatus")
        if refused:
            return refused
        r = self.server_.records
        if not self.season_running():
            return r.make("SeasonStatusResponse")
        with self.state.lock:
            return r.make("SeasonStatusResponse", season=self.season_record(self.session["user"]))

    def stage_rows(self, user_id, name, drift, league):
        """The rows of a running stage's group: the player's own group (league None), ranked
        by the best run, where a player who has not raced the stage yet comes last; or a group
        of the league above, without the player."""
        if league is not None:
            return [dict(name=n, countryId=country, userId=91001 + k, carId=1 + k % 3,
                         **({"driftPoints": 71350 - 3900 * k} if drift else
                            {"timeInMillis": 11240 + 235 * k}))
                    for k, (n, country) in enumerate(UPPER_LEAGUE_RIVALS)]
        best = self.season_of(user_id).get("drift" if drift else "drag")
        if drift:
            rows = [dict(name=n, countryId=country, userId=90101 + k, carId=car, driftPoints=p)
                    for k, (n, country, car, p) in enumerate(DRIFT_SEASON_RIVALS)]
            me = dict(name=name, userId=user_id,
                      **({"driftPoints": best} if best is not None else {}))
            rows.append(me)
            rows.sort(key=lambda row: -row.get("driftPoints", -1))
        else:
            rows = [dict(name=n, countryId=country, userId=90001 + k, carId=car,
                         timeInMillis=millis)
                    for k, (n, country, season, car, millis) in enumerate(SEASON_RIVALS)]
            me = dict(name=name, userId=user_id, **({"timeInMillis": best} if best else {}))
            rows.append(me)
            rows.sort(key=lambda row: row.get("timeInMillis", 1 << 30))
        if best is not None and (drift or best):
            me["carId"] = self.season_of(user_id)["drift_car" if drift else "drag_car"]
        return rows

    def on_SeasonLeaderboard(self, req):
        """The season's standing (a season id asked for) or the running stage's group: the
        player among the season's rivals, ranked by season points or by best run, the player's
        row naming their team; a league asked for gives one of that league's groups."""
        refused = self.require_session("SeasonLeaderboard")
        if refused:
            return refused
        r = self.server_.records
        standing = bool(req.seasonId)
        drift = bool(req.drift) and not standing
        if (not self.season_running() or (req.seasonId and req.seasonId != SEASON_ID) or
                (not standing and not (self.state.drift_season if drift
                                       else self.state.drag_season))):
            return r.make("SeasonLeaderboardResponse", error=TECHNICAL_ERROR)
        with self.state.lock:
            user_id = self.session["user"]
            name = self.state.users.get(user_id, {}).get("account", {}).get(
                "username", "player%d" % user_id)
            league = req.seasonLeague
            if league == r.enums["SeasonLeague"]["BRONZE"]:
                league = None
            if standing:
                mine = ((SEASON_STAGE_POINTS if self.state.drag_season else 0) +
                        (DRIFT_STAGE_POINTS if self.state.drift_season else 0))
                rows = [dict(name=n, countryId=country, userId=90001 + k, seasonPoints=season)
                        for k, (n, country, season, car, millis) in enumerate(SEASON_RIVALS)]
                rows.append(dict(name=name, userId=user_id, seasonPoints=mine))
                rows.sort(key=lambda row: -row["seasonPoints"])
            else:
                rows = self.stage_rows(user_id, name, drift, league)
            season = self.season_record(user_id)
            # The player's row names their team, as every member's row does.
            team_id = self.team_of(user_id)
            if team_id is not None:
                team = self.state.teams[team_id]
                for row in rows:
                    if row["userId"] == user_id:
                        row.update(teamId=team_id, teamName=team["name"],
                                   **({"teamLogo": team["logo"]} if team.get("logo") else {}))
        entries = [r.make("LeaderboardEntry", rank=rank, **row)
                   for rank, row in enumerate(rows, 1)]
        mine = next((e for e in entries if e.userId == user_id), None)
        prizes = [r.make("PlacePrize", place=place, prize=r.make("Prize", funds=funds))
                  for place, funds in SEASON_PLACE_PRIZES]
        return r.make("SeasonLeaderboardResponse", seasonNumber=SEASON_ID,
                      activeInterval=season.activeInterval, placePrizes=prizes,
                      leaderboard=r.make("SeasonLeaderboard", player=mine, leaderboard=entries,
                                         totalEntries=len(entries), drift=drift))

    @player_operation
    def on_SeasonRaceStart(self, req, user_id):
        """Starts a race of the running stage of the mode asked for. A drag race is against
        the group's leader: the answer's state carries a token, the player car's details as it
        races them and her recorded run. A drift race is the player's run alone, from the
        stage's start point on its track."""
        r = self.server_.records
        drift = bool(req.drift)
        car = self.player_car(user_id, req.playerCarId)
        if not (self.state.drift_season if drift else self.state.drag_season) or car is None:
            return r.make("SeasonRaceStartResponse", error=TECHNICAL_ERROR)
        models = getattr(self.state, "season_models", [])
        if not drift and models and car["carId"] not in models:
            return r.make("SeasonRaceStartResponse", error=TECHNICAL_ERROR)
        # A drag race costs a ticket while tickets are on (ticket_operations.py).
        if not drift and not self.take_season_ticket(self.state.users[user_id]):
            return r.make("SeasonRaceStartResponse", error=TECHNICAL_ERROR)
        details = self.race_details(car) or self.catalogue_car(car["carId"], 1).details
        token = os.urandom(8).hex()
        self.state.users[user_id]["seasonToken"] = (token, drift, car["carId"])
        created = int(time.time() * 1000)
        if drift:
            def q(v):
                return r.make("Tuple4Q", **{k: v[i] for i, k in enumerate("xyzw")
                                           if v[i] is not None})
            point = r.make("DriftRaceCarPoint", id=DRIFT_START["id"],
                           position=q(DRIFT_START["position"]),
                           eulerAngles=q(DRIFT_START["euler"]))
            state = r.make("SeasonRaceState", token=token, playerCarDetails=details,
                           timeCreatedInMillis=created, seasonId=SEASON_ID, stageId=12,
                           driftStartPoint=point)
            return r.make("SeasonRaceStartResponse", state=state, repairCost=0,
                          maintenanceCost=0)
        name, _, _, car_id, millis = SEASON_RIVALS[SEASON_OPPONENT]
        run = r.make("RaceDetails", raceTime=millis,
                     preparationFrames=SEASON_OPPONENT_PREPARATION,
                     gearFrames=SEASON_OPPONENT_GEARS,
                     distance=r.enums["Distance"]["DISTANCE_1_4"])
        opponent = r.make("OpponentGame", opponent=r.make("Opponent", name=name),
                          opponentCar=r.make("OpponentCar", carId=car_id,
                                             details=self.catalogue_car(car_id, 1).details),
                          eventType=r.enums["EventType"]["SEASON"], raceDetails=run)
        state = r.make("SeasonRaceState", token=token, playerCarDetails=details,
                       opponentGame=opponent, timeCreatedInMillis=created,
                       seasonId=SEASON_ID, stageId=2)
        return r.make("SeasonRaceStartResponse", state=state, repairCost=0,
                      maintenanceCost=0)

    @player_operation
    def on_SeasonRaceEnd(self, req, user_id):
        """Ends the season race the token started, once. The run goes on the stage's
        leaderboard when it beats the player's best. A drag run wins when it finished ahead of
        the leader's recorded run, a drift run when it scored more than the group's leader;
        the first drift run of the stage puts the player in the stage's group, which the answer
        names as their new drift group, and a drift run pays its awards."""
        r = self.server_.records
        user = self.state.users[user_id]
        started = user.get("seasonToken")
        if not req.token or started is None or req.token != started[0]:
            return r.make("SeasonRaceEndResponse", error=TECHNICAL_ERROR)
        del user["seasonToken"]
        held = self.season_of(user_id)
        fields = {}
        if started[1]:
            if drift_run_refused(r, req.driftRaceDetails):
                return r.make("SeasonRaceEndResponse", error=RACE_VERIFICATION_FAILED)
            # A season run goes through every ring of the stage's track.
            run = verified_drift_run(r, req.driftRaceDetails, scene_ring_ids(r))
            points = run.totalScore if run is not None else 0
            win = points > DRIFT_SEASON_RIVALS[0][3]
            result = r.make("RaceResult", win=win, verifiedDriftPoints=points)
            funds = DRIFT_RUN_FUNDS + points // DRIFT_POINTS_PER_FUND
            team_fields, team_money = self.team_money(user_id, funds) if win else ({}, 0)
            self.give(user, funds=funds + team_money)
            self.changed(user)
            result.awards = r.make("RaceAwards", originalFunds=funds,
                                   totalFunds=funds + team_money, **team_fields)
            # The first run counts even at no points: the player has raced the stage.
            if "drift" not in held or points > held["drift"]:
                held.update(drift=points, drift_car=started[2])
                held["changes"] = held.get("changes", 0) + 1
            if not held.get("drift_group"):
                held["drift_group"] = True
                held["changes"] = held.get("changes", 0) + 1
                fields["driftSeasonGroup"] = r.make(
                    "SeasonGroup", league=r.enums["SeasonLeague"]["BRONZE"], groupNumber=1)
        else:
            run = req.raceDetails
            millis = (run.raceTime or 0) if run is not None and not run.dnf else 0
            leader = SEASON_RIVALS[SEASON_OPPONENT][4]
            win = bool(req.cheatWin) or 0 < millis < leader
            result = r.make("RaceResult", win=win, verifiedRaceTime=millis)
            if millis and (not held.get("drag") or millis < held["drag"]):
                held.update(drag=millis, drag_car=started[2])
                held["changes"] = held.get("changes", 0) + 1
        return r.make("SeasonRaceEndResponse", profile=self.profile_of(user_id),
                      raceResult=result, **fields)

    def drift_config_fields(self, req):
        """The drift races' configuration for a sync that holds another version of it: the
        scoring rules, and DockDay's scene as the game builds it, rings and start points
        included. Every player is sent it, since the drift school races with it long before a
        season or the live races open."""
        if (req.driftConfigVersion or 0) == DRIFT_CONFIG_VERSION:
            return {}
        r = self.server_.records
        scene = r.decode("DriftScene", DRIFT_SCENES["DockDay"])
        config = r.make("DriftConfig", version=DRIFT_CONFIG_VERSION,
                        driftRaceConfig=r.make("DriftRaceConfig", **DRIFT_RULES),
                        scenes=Pairs([(r.make("DriftSceneKey", raceTrack=DRIFT_TRACK), scene)]))
        return {"driftConfig": config}

    def offer_config_fields(self):
        """The invest offer's stages and the information popup, for the sync's configuration."""
        fields = self.info_popup_config()
        if self.state.drag_season:
            r = self.server_.records
            league = r.make("SeasonLeagueConfig", groupSize=50, topPercent=20, tailPercent=20)
            fields["seasonConfig"] = r.make("SeasonConfig", qualification=league, leagueConfig={
                r.enums["SeasonLeague"][name]: league for name in ("BRONZE", "SILVER", "GOLD")})
        if self.state.drift_season:
            # Drift groups of five: the leader moves up a league, the last moves down.
            r = self.server_.records
            league = r.make("SeasonLeagueConfig", groupSize=5, topPercent=20, tailPercent=20)
            fields["driftSeasonConfig"] = r.make(
                "SeasonConfig", qualification=league, leagueConfig={
                    r.enums["SeasonLeague"][name]: league for name in ("BRONZE", "SILVER",
                                                                        "GOLD")})
        if not self.state.offers:
            return fields
        r = self.server_.records
        prizes = [r.make("Prize", premiumFunds=p) for p in INVEST_STAGE_PREMIUM]
        # The last stage brings the offer's car too.
        prizes[-1].prizeCars = [r.make("PrizeCar", carId=INVEST_CAR)]
        fields["investOfferConfig"] = r.make("InvestOfferConfig", prizes=prizes)
        return fields

    def invest_prizes(self):
        r = self.server_.records
        return [r.make("Prize", premiumFunds=p) for p in INVEST_STAGE_PREMIUM]

    def offer_products(self):
        """The store products the offers add to the sync's catalogue: the licence offer and the
        invest offer (its catalogue id is the invest good's)."""
        r = self.server_.records
        career = [r.make("PurchaseProduct", id=CAREER_OFFER_PRODUCT, sku=CAREER_OFFER_SKU,
                         priceInDollars=CAREER_OFFER_DOLLARS, title="Career offer",
                         prizeDiscountPercent=CAREER_OFFER_DISCOUNT,
                         vipPoints=CAREER_OFFER_VIP_POINTS,
                         prize=r.make("Prize", funds=CAREER_OFFER_FUNDS,
                                      premiumFunds=CAREER_OFFER_PREMIUM,
                                      vipPoints=CAREER_OFFER_VIP_POINTS,
                                      prizeCars=[r.make("PrizeCar", carId=CAREER_OFFER_CAR)]))
                  ] if self.state.career_offer else []
        if not self.state.offers:
            return career
        unique = r.enums["UniqueGoodType"]
        return career + [r.make("PurchaseProduct", id=ALL_LICENSES_PRODUCT, sku=ALL_LICENSES_SKU,
                       priceInDollars=19990, title="All licences",
                       uniqueGoodType=unique["ACCESS_ALL_LICENSES"]),
                r.make("PurchaseProduct", id=INVEST_GOOD, sku="stv.invest.offer",
                       priceInDollars=9990, uniqueGoodType=unique["INVEST_OFFER"])]

    def info_popup_config(self):
        """The configuration's notifications: one information popup of one page whose button
        leads to the licence offer, shown up to INFO_POPUP_TIMES times; none while it is off."""
        if not self.state.info_popup:
            return {}
        r = self.server_.records
        languages = len(r.enums["Language"])

        def text(english):
            return ",".join(['"popup"'] + ['"%s"' % english] * languages)

        xml = ("<InfoPopupConfiguration><Pages><Page>"
               "<CenterTitle>%s</CenterTitle>"
               "<CenterBottomLabels><CenterBottomLabel>%s</CenterBottomLabel>"
               "</CenterBottomLabels>"
               "<Button><ButtonType>PREMIUM_STORE_UNLOCK</ButtonType></Button>"
               "</Page></Pages></InfoPopupConfiguration>"
               % (text("Every class open"), text("One licence for every car class")))
        notice = r.make("ServerNotification", id=INFO_POPUP_ID,
                        type=r.enums["ServerNotificationType"]["INFO_POPUP"],
                        repeatCounter=INFO_POPUP_TIMES,
                        parameters=[r.make("Variant", value_string=xml)])
        return {"notification": r.make("NotificationConfig", serverNotifications=[notice])}

    def blueprint_offer(self):
        r = self.server_.records
        blueprint = r.make("UpgradeBlueprint", carId=BLUEPRINT_CAR, category=0, unit=0, schema=1,
                           plusPoints=2)
        offer = r.make("BlueprintOffer", discountInPercent=round(
            100 * (BLUEPRINT_FULL_PRICE - BLUEPRINT_PRICE) / BLUEPRINT_FULL_PRICE),
            fullPrice=r.make("Price", premiumAmount=BLUEPRINT_FULL_PRICE),
            discountPrice=r.make("Price", premiumAmount=BLUEPRINT_PRICE),
            upgradeBlueprint=blueprint)
        return r.make("SpecialOffer", id=BLUEPRINT_OFFER, codeName=BLUEPRINT_OFFER,
                      type=r.enums["OfferType"]["BLUEPRINT"], blueprintOffer=offer,
                      creationTime=1, activationTime=1, expirationTime=ends(), oneTime=True)

    def drift_offer(self, user):
        """The suspension upgrade offer of the player's current car; none before a first car."""
        r = self.server_.records
        car = current_car(user)
        if car is None:
            return None
        upgrade = r.make("SuspensionTuningUpgrade", carId=car["carId"],
                         type=r.enums["SuspensionTuningType"]["FRONT_COILOVERS"],
                         level=r.enums["SuspensionTuningLevel"]["MEDIUM"])
        offer = r.make("DriftUpgradeOffer", discountInPercent=25, suspensionUpgrade=upgrade,
                       fullPrice=r.make("Price", premiumAmount=DRIFT_FULL_PRICE),
                       discountPrice=r.make("Price", premiumAmount=DRIFT_PRICE),
                       playerCarId=car["id"])
        return r.make("SpecialOffer", id=DRIFT_OFFER, codeName=DRIFT_OFFER,
                      type=r.enums["OfferType"]["DRIFT_UPGRADE"], driftUpgradeOffer=offer,
                      creationTime=1, activationTime=1, expirationTime=ends(), oneTime=True)

    def career_offer(self):
        r = self.server_.records
        return r.make("SpecialOffer", id=CAREER_OFFER_ID, codeName=CAREER_OFFER_CODE,
                      type=r.enums["OfferType"]["CAREER"],
                      inAppPurchaseOffer=r.make("InAppPurchaseOffer",
                                                productIds=[CAREER_OFFER_PRODUCT]),
                      creationTime=1, activationTime=1, expirationTime=ends(), oneTime=True)

    def offer_profile_fields(self, user):
        """What the profile holds of the offers: the special offers and the real prize."""
        r = self.server_.records
        if not self.state.offers:
            return {"specialOffers": [self.career_offer()]} if self.state.career_offer else {}
        fields = {"RegistrationClientVersion": REGISTRATION_VERSION,
                  "realPrizes": [r.make("RealPrizeInfo", id=REAL_PRIZE_ID,
                                        realPrize=r.enums["RealPrize"]["PRIZE_1"])]}
        if "invest" in user:
            fields["investOfferInfo"] = r.make("InvestOfferInfo", Unlocked=True,
                                               ReceivedReward=set(user["invest"]["received"]))
        bought = user.get("offers_bought", [])
        career = self.career_offer() if self.state.career_offer else None
        offers = [o for o in (self.blueprint_offer(), self.drift_offer(user), career)
                  if o is not None and o.id not in bought]
        if offers:
            fields["specialOffers"] = offers
        return fields

    def on_SpecialOfferPurchase(self, req):
        def buy(user_id, user):
            offer = req.specialOffer
            block = offer and (offer.blueprintOffer or offer.driftUpgradeOffer)
            price = block.discountPrice if block else None
            due = {BLUEPRINT_OFFER: BLUEPRINT_PRICE, DRIFT_OFFER: DRIFT_PRICE}
            bought = user.setdefault("offers_bought", [])
            if (not self.state.offers or offer.id not in due or offer.id in bought or
                    price is None or (price.premiumAmount or 0) != due[offer.id] or
                    price.amount or not self.pay(user, due[offer.id])):
                return None
            bought.append(offer.id)
            if offer.id == BLUEPRINT_OFFER:
                # The blueprint the offer sold goes into the storage, under a new item number.
                next_item = self.state.__dict__.setdefault("next_item", [90001])
                user.setdefault("offer_blueprints", []).append(next_item[0])
                next_item[0] += 1
            return {}
        return self.change_player("SpecialOfferPurchase", buy)

    def offer_blueprint_items(self, user):
        """The storage's items of the blueprint offers the player bought."""
        r = self.server_.records
        blueprint = self.blueprint_offer().blueprintOffer.upgradeBlueprint
        return [r.make("InventoryItem", id=item_id, amount=1, upgradeBlueprint=blueprint)
                for item_id in user.get("offer_blueprints", [])]

    def on_InvestOffer(self, req):
        """Pays a completed career stage's invest prize once to a player holding the offer."""
        def pay_out(user_id, user):
            invest = user.get("invest")
            index = req.prizeIndex
            prizes = self.invest_prizes()
            if (invest is None or index is None or not 0 <= index < len(prizes) or
                    index >= invest["stages"] or index in invest["received"]):
                return None
            invest["received"].append(index)
            self.give(user, premium=INVEST_STAGE_PREMIUM[index])
            return {"award": self.award(prizes[index])}
        return self.change_player("InvestOffer", pay_out)

    def car_upgrade_offer(self):
        """The offer that comes with a car bought at the dealer while the offers are on."""
        if not self.state.offers:
            return None
        r = self.server_.records
        return r.make("CarUpgradeOffer", potentialRank=CAR_OFFER_RANK,
                      fullPrice=r.make("Price", premiumAmount=CAR_OFFER_FULL_PRICE),
                      purchasePrice=r.make("Price", premiumAmount=CAR_OFFER_PRICE),
                      expirationTime=ends())

    def on_PurchaseCarUpgradeOffer(self, req):
        """Books the car upgrade offer of a car the player holds, once, for its price."""
        def buy(user_id, user):
            offer = req.carUpgradeOffer
            price = offer.purchasePrice if offer else None
            car = next((c for c in user.get("cars", []) if c["id"] == req.playerCarId), None)
            bought = user.setdefault("car_offers_bought", [])
            if (not self.state.offers or car is None or car["id"] in bought or price is None or
                    (price.premiumAmount or 0) != CAR_OFFER_PRICE or price.amount or
                    not self.pay(user, CAR_OFFER_PRICE)):
                return None
            bought.append(car["id"])
            return {"playerCars": self.player_cars_of(user_id)}
        return self.change_player("PurchaseCarUpgradeOffer", buy)

    def car_series_sets(self):
        """The lobby sync's car series: one set of one series of CAR_SERIES_RACES races, not yet
        begun, whose award is CAR_SERIES_PREMIUM premium funds; none while the offers are off."""
        if not self.state.offers:
            return None
        r = self.server_.records

        def race(number):
            opponent = r.make("ShortOpponentGame", opponent=r.make("Opponent"),
                              opponentCar=r.make("ShortOpponentCar", carId=NEW_CAR_CAR,
                                                 potentialRank=120 + 10 * number),
                              distance=2, opponentComplexity=0)
            return r.make("CarSeriesRace", award=r.make("Prize", funds=200), opponent=opponent,
                          raceTrack=9)

        series = r.make("CarSeries", id=CAR_SERIES, currentRaceNr=0,
                        restrictions=r.make("EventRestrictions"),
                        award=r.make("Prize", premiumFunds=CAR_SERIES_PREMIUM),
                        races=[race(i) for i in range(CAR_SERIES_RACES)])
        return r.make("CarSeriesSets", lastModified=CAR_SERIES_STAMP, sets=[
            r.make("CarSeriesSet", carSeriesSetId=CAR_SERIES_SET, series=[series])])

    def buy_season_cogs(self, user_id):
        """The drag season's cogs offer bought: its price comes off and the cogs are booked."""
        r = self.server_.records
        user = self.state.users[user_id]
        purchases = user.setdefault("purchases", {})
        if purchases.get(SEASON_COGS_GOOD, 0) >= 1 or not self.pay(user, SEASON_COGS_PRICE):
            return r.make("PurchaseResponseV2", error=TECHNICAL_ERROR)
        purchases[SEASON_COGS_GOOD] = 1
        user["cogs"] = user.get("cogs", 0) + SEASON_COGS
        self.changed(user)
        return r.make("PurchaseResponseV2", profile=self.profile_of(user_id),
                      purchaseGoods=self.goods_of(user_id))

    def buy_offer_good(self, user_id, good_id):
        """The new-car offer bought with premium funds: the price comes off and the car joins the
        garage, once; None for a good that is not the offers'."""
        if good_id == SEASON_COGS_GOOD and self.state.drag_season:
            return self.buy_season_cogs(user_id)
        if good_id != NEW_CAR_GOOD or not self.state.offers:
            return None
        r = self.server_.records
        user = self.state.users[user_id]
        purchases = user.setdefault("purchases", {})
        if purchases.get(good_id, 0) >= 1 or not self.pay(user, NEW_CAR_PRICE):
            return r.make("PurchaseResponseV2", error=TECHNICAL_ERROR)
        purchases[good_id] = 1
        car_id = self.state.next_car
        self.state.next_car += 1
        user["cars"].append({"id": car_id, "carId": NEW_CAR_CAR, "name": ""})
        self.changed(user)
        return r.make("PurchaseResponseV2", profile=self.profile_of(user_id),
                      playerCars=self.player_cars_of(user_id),
                      purchaseGoods=self.goods_of(user_id))
