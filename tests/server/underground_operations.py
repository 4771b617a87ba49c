"""The underground challenge of the test game server.

Once the player's progress opened it (the control "unlock USER EVENT_GROUP_UNDERGROUND_REACTION"),
every car of the player holds the underground challenge (UNDERGROUND_CHALLENGE) in the car
sync's events: STAGES stages, each with its cash and a prize card of its colour
(STAGE_PRIZES), LOSSES lost races allowed, for an entry fee of FEE funds.

- A race prepare (RACE_PREPARE) of a challenge not yet entered carries the fee the player agreed
  to (`eventParticipationCost`): a fee other than FEE, or one the wallet does not cover, is
  refused and nothing is charged; otherwise the fee leaves the wallet and the run starts. Every
  prepare of a running challenge offers the stage's four rivals, in a signed race cache.
- A race start (RACE_START) names one of the four (`opponentSelection`, with the time the four
  were offered) and may buy car boosters for premium funds at the price list's booster prices;
  it is answered with that rival's recorded run.
- A race end (RACE_END) judges the player's time against the rival's. A win pays the stage's
  cash, wins its prize card and moves the run on; the last stage's win completes the challenge,
  and its awards carry the run's whole cash as the underground prize. A loss counts against the
  allowed losses; the last one ends the run, which may be entered again for a new fee. The
  cards a run won reach the profile when it ends, either way: a card waiting in the profile
  counts the challenge as completed, so none may wait while it runs, and a run its losses
  ended is completed too while its cards wait: no prepare enters it until they are opened. Four new rivals are offered
  after every race.
- A prize card opened (PRIZE_CARD_OPEN) becomes an upgrade blueprint of its colour (blue +1,
  yellow +2, black +3, white +0) for the car it was won with; once every card of a completed run
  is opened, the challenge may be entered again.

What the player won stays with the player across restarts.
"""

import os
import time

import race_signing
from operation_steps import event_races, player_operation

UNDERGROUND_CHALLENGE = 32
EVENT_ASSIGNED, EVENT_STARTED, EVENT_COMPLETED = 1, 2, 3
DISTANCE_1_2, DISTANCE_1_4 = 1, 2
TECHNICAL_ERROR = 1
INVALID_EVENT_STATE = 10
OPPONENT_NOT_EXISTS = 37
OP_PRIZE_CARD_OPEN = 66
UNDERGROUND_EVENT_ID = 5101
FEE = 5000
LOSSES = 3
WHITE_CARD, BLUE_CARD, YELLOW_CARD, BLACK_CARD = 0, 1, 2, 3
# Each stage's cash and the colour of its prize card.
STAGE_PRIZES = [(1000, BLUE_CARD), (1500, BLUE_CARD), (2000, BLUE_CARD), (2500, YELLOW_CARD),
                (3000, BLACK_CARD)]
STAGES = len(STAGE_PRIZES)
CARD_PLUS_POINTS = {WHITE_CARD: 0, BLUE_CARD: 1, YELLOW_CARD: 2, BLACK_CARD: 3}
# The rivals a stage may offer: name, catalogue car and what the car is rated.
RIVALS = [("Nightline", 1, 410), ("Ghost Shift", 2, 455), ("Rook Vance", 3, 470),
          ("Kilo Mara", 1, 430), ("Vex Duran", 2, 480), ("Lowrider Sol", 3, 445)]
# A rival's quarter-mile time at the first stage, by the place it is offered in (the second
# place the quickest), and how much quicker every later stage's rivals are: a new player's car,
# shifted by hand, beats the slower ones.
RIVAL_MILLIS = [18400, 17600, 19200, 18000]
STAGE_QUICKER = 150
# The half mile takes this much longer.
HALF_MILE_FACTOR = 1.6
# The car boosters' premium prices, under their price list ids.
BOOSTER_PRICES = {3101: 5, 3102: 5, 3103: 8, 3104: 10}
BOOSTER_PRICE_IDS = {1: 3101, 2: 3102, 3: 3103, 4: 3104}
# Ids of the prize cards and of the blueprints they turn into.
CARD_ID_BASE = 9100
ITEM_ID_BASE = 7100000
RACE_SECRET = os.urandom(16)  # signs the race caches of the challenge
RIVAL_PREPARATION = {215: 225}
RIVAL_GEARS = [285, 370, 455, 540, 625]

OPERATIONS = {OP_PRIZE_CARD_OPEN: "PrizeCardOpen"}


def booster_pricelist(r):
    """The price list's car booster entries, in premium funds."""
    return {price_id: r.make("Price", premiumAmount=premium)
            for price_id, premium in BOOSTER_PRICES.items()}


def player_fields(user):
    """What the control's "player" tells of the challenge."""
    run = user.get("underground", {})
    return {"underground": {"state": run.get("state", EVENT_ASSIGNED), "race": run.get("race", 0),
                            "loss": run.get("loss", 0), "feesPaid": run.get("fees", 0),
                            "cards": [c[:2] for c in run.get("cards", [])],
                            "cardsWinning": [c[:2] for c in run.get("winning", [])],
                            "blueprints": [b[:5] for b in run.get("blueprints", [])]}}


class UndergroundOperations(event_races("underground", UNDERGROUND_EVENT_ID)):
    """Mixed into the server's handler before the special race set's operations: the
    challenge's event and its races; a race of any other event goes on to them."""

    @staticmethod
    def underground_open(user):
        return "EVENT_GROUP_UNDERGROUND_REACTION" in user.get("unlocked", [])

    @staticmethod
    def underground_run(user):
        run = user.setdefault("underground", {})
        for key, value in (("state", EVENT_ASSIGNED), ("race", 0), ("loss", 0), ("fees", 0),
                           ("cards", []), ("blueprints", []), ("won", 0), ("next", 0)):
            run.setdefault(key, value)
        return run

    def underground_events(self, user_id):
        """The challenge on a car of the player, as the car sync sends it, or none while it is
        shut."""
        user = self.state.users.get(user_id, {})
        if not self.underground_open(user):
            return []
        r = self.server_.records
        run = self.underground_run(user)
        prizes = [r.make("Prize", funds=funds, cards=[card]) for funds, card in STAGE_PRIZES]
        return [r.make("Event", id=UNDERGROUND_EVENT_ID, type=UNDERGROUND_CHALLENGE,
                       state=run["state"], distance=run.get("distance", DISTANCE_1_4),
                       race=min(run["race"], STAGES - 1), raceCount=STAGES, loss=run["loss"],
                       lossCount=LOSSES, racePrizes=prizes,
                       participationCost=r.make("Price", amount=FEE))]

    def underground_profile_fields(self, user, fields):
        """Adds to a profile record the prize cards waiting and the blueprints opened ones
        became."""
        run = user.get("underground")
        if not run:
            return
        r = self.server_.records
        fields["prizeCards"] = [
            r.make("PrizeCard", id=card_id, type=kind, timeCreated=created, carId=car_id)
            for card_id, kind, created, car_id in run.get("cards", [])]
        items = fields.setdefault("inventoryItems", [])
        for item_id, car_id, category, unit, plus_points in run.get("blueprints", []):
            blueprint = r.make("UpgradeBlueprint", carId=car_id, category=category, unit=unit,
                               schema=self.blueprint_schema(category), plusPoints=plus_points)
            items.append(r.make("InventoryItem", id=item_id, upgradeBlueprint=blueprint, amount=1))

    def underground_rivals(self, run):
        """The four rivals the stage offers now: (name, catalogue car, rating, millis)."""
        seed = run["race"] + run.get("offers", 0)
        quicker = STAGE_QUICKER * run["race"]
        factor = HALF_MILE_FACTOR if run.get("distance") == DISTANCE_1_2 else 1
        return [(*RIVALS[(seed + i) % len(RIVALS)],
                 int((RIVAL_MILLIS[i] - quicker) * factor)) for i in range(4)]

    def underground_cache(self, **fields):
        return race_signing.signed_cache(self.server_.records, RACE_SECRET, **fields)

    def underground_sync(self, user_id):
        return self.server_.records.make(
            "ChallengeEventSyncDetails", version=self.challenge_events_version(),
            updatedEvents=self.underground_events(user_id))

    @player_operation
    def underground_prepare(self, req, user_id):
        """Enters the challenge for its fee when it is not yet running, then offers the stage's
        four rivals."""
        r = self.server_.records
        car, run, refusal = self.underground_race(req, "RacePrepareResponse", user_id)
        if refusal is not None:
            return refusal
        user = self.state.users[user_id]
        if run["state"] == EVENT_COMPLETED or run["cards"]:
            # Completed, or won cards still wait to be opened: nothing to race or enter.
            return r.make("RacePrepareResponse", error=INVALID_EVENT_STATE)
        if req.opponentDistance in (DISTANCE_1_2, DISTANCE_1_4) and run["state"] == EVENT_ASSIGNED:
            run["distance"] = req.opponentDistance
        fields = {}
        if run["state"] == EVENT_ASSIGNED:
            cost = req.eventParticipationCost
            if cost is None:
                # Looked at before entering: the rivals, nothing charged.
                pass
            elif cost.amount != FEE or cost.premiumAmount:
                return r.make("RacePrepareResponse", error=TECHNICAL_ERROR)
            elif self.profile_of(user_id).funds < FEE:
                return r.make("RacePrepareResponse", error=TECHNICAL_ERROR)
            else:
                wallet = user.setdefault("wallet", {})
                wallet["funds"] = wallet.get("funds", 0) - FEE
                user["edits"] = user.get("edits", 0) + 1
                run.update(state=EVENT_STARTED, race=0, loss=0, won=0, fees=run["fees"] + 1,
                           offers=run.get("offers", 0) + 1, created=int(time.time() * 1000))
                fields = {"profile": self.profile_of(user_id),
                          "syncDetails": self.underground_sync(user_id)}
        run.setdefault("created", int(time.time() * 1000))
        distance = run.get("distance", DISTANCE_1_4)
        games = [r.make("ShortOpponentGame", opponent=r.make("Opponent", name=name),
                        opponentCar=r.make("ShortOpponentCar", carId=car_id, name=name,
                                           potentialRank=rank),
                        distance=distance, withTrafficLight=False, underground=True)
                 for name, car_id, rank, _ in self.underground_rivals(run)]
        stage_funds = STAGE_PRIZES[min(run["race"], STAGES - 1)][0]
        awards = [r.make("RaceCacheCostAndAward", fundsAward=stage_funds, totalRaceCost=0,
                         blueprint=False) for _ in games]
        return r.make("RacePrepareResponse",
                      shortOpponentGames=r.make("ShortOpponentGames", games=games,
                                                timeCreated=run["created"]),
                      raceCacheSigned=self.underground_cache(raceAwards=awards), **fields)

    @player_operation
    def underground_start(self, req, user_id):
        """Starts the race against the rival picked, with the boosters used and bought."""
        r = self.server_.records
        car, run, refusal = self.underground_race(req, "RaceStartResponse", user_id)
        if refusal is not None:
            return refusal
        if run["state"] != EVENT_STARTED:
            return r.make("RaceStartResponse", error=INVALID_EVENT_STATE)
        selection = req.opponentSelection
        if (selection is None or selection.opponentIndex not in range(4) or
                selection.opponentCreationTime != run.get("created")):
            return r.make("RaceStartResponse", error=OPPONENT_NOT_EXISTS)
        user = self.state.users[user_id]
        bought = sorted(req.purchaseCarBoosters or [])
        price = sum(BOOSTER_PRICES.get(BOOSTER_PRICE_IDS.get(b), 0) for b in bought)
        if any(b not in BOOSTER_PRICE_IDS for b in bought):
            return r.make("RaceStartResponse", error=TECHNICAL_ERROR)
        wallet = user.setdefault("wallet", {})
        if price:
            if self.profile_of(user_id).premiumFunds < price:
                return r.make("RaceStartResponse", error=TECHNICAL_ERROR)
            wallet["premium"] = wallet.get("premium", 0) - price
            user["edits"] = user.get("edits", 0) + 1
        name, car_id, _, millis = self.underground_rivals(run)[selection.opponentIndex]
        distance = run.get("distance", DISTANCE_1_4)
        rival = r.make("RaceDetails", raceTime=millis, preparationFrames=RIVAL_PREPARATION,
                       gearFrames=RIVAL_GEARS, distance=distance)
        opponent = r.make("OpponentGame", opponent=r.make("Opponent", name=name),
                          opponentCar=r.make("OpponentCar", carId=car_id,
                                             details=self.catalogue_car(car_id, 1).details),
                          eventType=UNDERGROUND_CHALLENGE, raceDetails=rival,
                          withTrafficLight=False, underground=True)
        details = self.race_details(car) or self.catalogue_car(car["carId"], 1).details
        signed = self.underground_cache(
            playerCarDetails=details, useCarBoosters=set(req.useCarBoosters or []),
            opponentSelection=r.make("OpponentSelection", opponentIndex=selection.opponentIndex))
        run["started"] = signed.signature.hex()
        run["rival"] = millis
        fields = {"profile": self.profile_of(user_id)} if price else {}
        return r.make("RaceStartResponse", raceCacheSigned=signed, opponentGame=opponent,
                      repairCost=0, maintenanceCost=0, **fields)

    @player_operation
    def underground_end(self, req, user_id):
        """Ends the race the signed cache started, once: a run ahead of the rival's wins the
        stage's prize and moves the run on, a slower one counts as a loss."""
        r = self.server_.records
        car, run, refusal = self.underground_race(req, "RaceEndResponse", user_id)
        if refusal is not None:
            return refusal
        if not race_signing.is_started_cache(req.raceCacheSigned, run.get("started"),
                                             RACE_SECRET):
            return r.make("RaceEndResponse", error=TECHNICAL_ERROR)
        del run["started"]
        details = req.raceDetails
        millis = (details.raceTime or 0) if details is not None and not details.dnf else 0
        win = bool(req.cheatWin) or (0 < millis < run.pop("rival") and not req.disqualified)
        user = self.state.users[user_id]
        self.count_race(user, car["id"], win)
        user["edits"] = user.get("edits", 0) + 1
        funds = 0
        awards = {}
        if win:
            funds, card = STAGE_PRIZES[run["race"]]
            wallet = user.setdefault("wallet", {})
            wallet["funds"] = wallet.get("funds", 0) + funds
            run["won"] += funds
            run.setdefault("winning", []).append(
                [CARD_ID_BASE + run["next"], card, int(time.time()), car["carId"]])
            run["next"] += 1
            run["race"] += 1
            if run["race"] >= STAGES:
                run.update(state=EVENT_COMPLETED, race=STAGES - 1)
                awards["undergroundChallengePrize"] = r.make("Prize", funds=run["won"])
        else:
            run["loss"] += 1
            if run["loss"] >= LOSSES:
                # The run is over; the challenge may be entered again for a new fee once the
                # cards it won are opened: while one waits, the challenge counts as completed.
                run.update(state=EVENT_COMPLETED if run.get("winning") else EVENT_ASSIGNED,
                           race=0, loss=0)
        if run["state"] != EVENT_STARTED:
            run["cards"].extend(run.pop("winning", []))
        run["offers"] = run.get("offers", 0) + 1
        run["created"] = int(time.time() * 1000)
        return r.make("RaceEndResponse", win=win, verifiedRaceTime=millis,
                      awards=r.make("RaceAwards", originalFunds=funds, totalFunds=funds, **awards),
                      profile=self.profile_of(user_id),
                      syncDetails=self.underground_sync(user_id),
                      resetRacePrepareCacheForEventTypes=[UNDERGROUND_CHALLENGE])

    @player_operation
    def on_PrizeCardOpen(self, req, user_id):
        """Turns a waiting prize card into a blueprint of its colour for the car it was won
        with; an unknown card is refused."""
        r = self.server_.records
        user = self.state.users[user_id]
        run = self.underground_run(user)
        card = next((c for c in run["cards"] if c[0] == req.prizeCardId), None)
        if card is None:
            return r.make("PrizeCardOpenResponse", error=TECHNICAL_ERROR)
        run["cards"].remove(card)
        places = self.car_places()
        category, unit = places[card[0] % len(places)]
        item_id = ITEM_ID_BASE + card[0]
        run["blueprints"].append([item_id, card[3], category, unit, CARD_PLUS_POINTS[card[1]]])
        if run["state"] == EVENT_COMPLETED and not run["cards"]:
            # Every prize claimed: the challenge may be entered again.
            run.update(state=EVENT_ASSIGNED, race=0, loss=0, won=0)
            self.state.unlocks_version += 1
        user["edits"] = user.get("edits", 0) + 1
        return r.make("PrizeCardOpenResponse", profile=self.profile_of(user_id),
                      inventoryItemId=item_id)
