"""The crew mechanic of the test game server: new blueprints, improved blueprints, cars taken in
trade, and the rest that each work leaves the mechanic in.

Once the unlock control has opened CREW_MECHANIC for a player, the profile's crew holds the
mechanic. Each work the mechanic does (a new blueprint, an upgrade, a kept redraw, a trade)
sends the mechanic to rest for the state's mechanic rest (REST_SECONDS unless the control
"mechanic_rest SECONDS" set another; 0: no rest), and while the mechanic rests every work is
refused with the technical error. The rest ends early for REST_HOUR_PRICE premium funds for
each hour or part of an hour left (the price list's entry REST_HOUR_PRICE_ID), which the
request must name exactly.

A new blueprint (CREATE_BLUEPRINT) is drawn at random for the current car: one to three plus
points (or the colour that the control "mechanic_colour N" fixed, as a live server's luck may
fall), a category and a unit that the car's upgrades have; it joins the storage, or waits as
a pending item while the storage is full. The configuration offers the random blueprint and
charges no funds for the mechanic's improvements.

An upgrade (MODIFY_UPGRADE_BLUEPRINT) spends an upgrade card of the blueprint's colour (UPGRADE_1
for one plus point, UPGRADE_2 for two; of the blueprint's car, or its universal twin) and gives
the blueprint one plus point more, under a new item id. A redraw asks first
(GET_POSSIBLE_MODIFY_BLUEPRINT, with a redraw card of the blueprint's colour): the server
proposes another category and unit of the same car and colour and remembers the proposal; only
keeping it (SET_POSSIBLE_MODIFY_BLUEPRINT, naming the proposal as it was answered) spends the
card and swaps the blueprint for the proposal.

A trade (QUERY_CAR_DISASSEMBLE names what it gives, CAR_DISASSEMBLE takes it) needs a car the
player owns beside at least one other: the car leaves the garage for TRADE_FUNDS funds, a
blueprint of TRADE_PLUS_POINTS for the car the request names (one the player still owns) and
TRADE_KITS nitrous kits, and the player's cars name it as removed from then on. "player USER"
counts the mechanic's works ("mechanicWorks") and the cars traded ("carsTraded"), and tells the
rest left ("mechanicRestLeft") and the stored blueprints the mechanic made ("madeBlueprints").

The profile's mechanic names the last work (its kind, car and the blueprint before and after
it). A work on a blueprint (a new one, an upgrade, a kept redraw) may be redone once, for
REWORK_PRICE premium funds, the details' rework price: the redo (REWORK_BLUEPRINT, naming the
work's blueprint, that price exactly and the version of the car's own record) draws the
blueprint again for the same car and colour in another category and unit, under a new item id
in its place, and the rest the work began runs on. A trade offers no redo. Analysis
(ANALYZE_BLUEPRINT) is a VIP bonus (`reward_operations.analysis_active`: an active VIP status
at a level that grants it) and costs nothing: it finds the best blueprint a redraw of a stored
blueprint could make, the same car and colour at the car's first place (ANALYSIS_PLACE: the
engine's first unit), or nothing for a blueprint already there; it changes nothing, so the
mechanic does not rest for it. "player USER" counts the redos ("mechanicRedos") and the
analyses ("mechanicAnalyses").
"""

import math
import random
import time

import reward_operations
from operation_steps import player_operation

OP_RESET_COOLDOWN = 109
OP_QUERY_CAR_DISASSEMBLE = 110
OP_CAR_DISASSEMBLE = 111
OP_CREATE_BLUEPRINT = 112
OP_MODIFY_UPGRADE_BLUEPRINT = 113
OP_REWORK_BLUEPRINT = 116
OP_ANALYZE_BLUEPRINT = 117
OP_GET_POSSIBLE_MODIFY_BLUEPRINT = 166
OP_SET_POSSIBLE_MODIFY_BLUEPRINT = 167

OPERATIONS = {
    OP_RESET_COOLDOWN: "CrewMechanicResetCooldown",
    OP_QUERY_CAR_DISASSEMBLE: "CrewMechanicQueryCarDisassemble",
    OP_CAR_DISASSEMBLE: "CrewMechanicCarDisassemble",
    OP_CREATE_BLUEPRINT: "CrewMechanicCreateBlueprint",
    OP_MODIFY_UPGRADE_BLUEPRINT: "CrewMechanicModifyOrUpgradeBlueprint",
    OP_REWORK_BLUEPRINT: "CrewMechanicReworkBlueprint",
    OP_ANALYZE_BLUEPRINT: "CrewMechanicAnalyzeBlueprint",
    OP_GET_POSSIBLE_MODIFY_BLUEPRINT: "CrewMechanicGetPossibleModifyBlueprint",
    OP_SET_POSSIBLE_MODIFY_BLUEPRINT: "CrewMechanicSetPossibleModifyBlueprint",
}
RECORD_NAMES = {}

TECHNICAL_ERROR = 1

REST_SECONDS = 7200
REST_HOUR_PRICE_ID = 2103
REST_HOUR_PRICE = 5
TRADE_FUNDS = 250
TRADE_PLUS_POINTS = 1
TRADE_KITS = 2
REWORK_PRICE = 10  # premium funds
ANALYSIS_PLACE = (0, 0)  # (ENGINE, UNIT_1)
# CrewMechanicWorkType of each work.
WORK_TYPES = {"trade": 0, "create": 1, "redraw": 2, "upgrade": 3}
# The upgrade cards that raise a blueprint of one and of two plus points, and the redraw cards
# of one to three, with their universal twins (any car's).
UPGRADE_CARDS = {1: ("UPGRADE_1", "UNIVERSAL_UPGRADE_1"), 2: ("UPGRADE_2", "UNIVERSAL_UPGRADE_2")}
REDRAW_CARDS = {1: ("MODIFY_1", "UNIVERSAL_MODIFY_1"), 2: ("MODIFY_2", "UNIVERSAL_MODIFY_2"),
                3: ("MODIFY_3", "UNIVERSAL_MODIFY_3")}


# The catalogue cars' upgrades, as the game server's performance model names them (`use_upgrades`).
UPGRADES = {}


def use_upgrades(record, categories, units, attributes):
    """Takes the upgrade record that every catalogue car has: its categories' units, and each
    category's default schema (one a blueprint of that category is made with)."""
    UPGRADES["places"] = [(c, u) for c, name in enumerate(categories)
                          for u, unit in enumerate(units) if unit in record[name]]
    UPGRADES["schema"] = lambda c: attributes(categories[c])["defaultSchema"]


def config_fields(r):
    """The mechanic's part of the configuration: the random blueprint offered, no funds
    charged for an upgrade or a redraw."""
    return {"mechanicConfig": r.make("CrewMechanicConfig", isRandomBlueprintAvailable=True,
                                     blueprintUpgradeCashEnabled=False,
                                     blueprintModifyCashEnabled=False)}


def rest_left(user, now=None):
    """The seconds the mechanic still rests."""
    rest = user.get("mechanic_rest")
    if not rest:
        return 0
    return max(0, rest[0] + rest[1] - int(now if now is not None else time.time()))


class MechanicOperations:
    """Operations of the game server's handler; it lends `server_`, `state`, `session`,
    `profile_of`, `player_cars_of`, `give`, `pay`, `changed`, `storage_free`,
    `stored_blueprint` and `take_stored_blueprint`."""

    # What the profile and the storage hold ----------------------------------------------------

    def mechanic_profile_fields(self, user):
        """The profile's crew: the mechanic, once the player has it, resting or not."""
        if "CREW_MECHANIC" not in user.get("unlocked", []):
            return {}
        r = self.server_.records
        used, seconds = user.get("mechanic_rest") or (0, 0)
        member = r.make("CrewMember", speciality=r.enums["CrewSpeciality"]["MECHANIC"],
                        lastUseTime=used, cooldownInSeconds=seconds)
        details = self.mechanic_details(user)
        if details is not None:
            member.mechanicDetails = details
        return {"crew": {r.enums["CrewSpeciality"]["MECHANIC"]: member}}

    def mechanic_details(self, user):
        """The mechanic's last work as the profile names it, with the rework price while a redo
        of it is offered; None before any work."""
        work = user.get("mechanic_work")
        if not work:
            return None
        r = self.server_.records
        details = r.make("CrewMechanicDetails", workType=WORK_TYPES[work["kind"]],
                         carId=work["car"], playerCarId=work["player_car"])
        if work["kind"] == "trade":
            kit = r.enums["Consumable"]["NITROUS_KIT"]
            details.disassembleFunds = TRADE_FUNDS
            details.disassembleBlueprintPlusPoints = TRADE_PLUS_POINTS
            details.disassembleConsumablesCount = TRADE_KITS
            details.disassembleConsumables = {kit: TRADE_KITS}
            return details
        if work.get("original"):
            details.inventoryItemOriginal = self.blueprint_item(*work["original"])
        made = self.made_blueprint(user, work["new"])
        if made is not None:
            details.inventoryItemNew = made
            details.reworkBlueprint = made.upgradeBlueprint
            if work.get("redo"):
                details.reworkPrice = r.make("Price", premiumAmount=REWORK_PRICE)
        return details

    def blueprint_item(self, item_id, car_id, category, unit, plus_points):
        r = self.server_.records
        blueprint = r.make("UpgradeBlueprint", carId=car_id, category=category, unit=unit,
                           schema=self.blueprint_schema(category), plusPoints=plus_points)
        return r.make("InventoryItem", id=item_id, upgradeBlueprint=blueprint, amount=1)

    def made_blueprint(self, user, item_id):
        """The stored or pending blueprint the mechanic made under ITEM_ID, or None."""
        stored, pending = self.made_blueprint_items(user)
        return next((i for i in stored + pending if i.id == item_id), None)

    @staticmethod
    def record_work(user, kind, car_id, player_car_id, new_id=None, original=None):
        """The mechanic's last work; one on a blueprint may be redone once."""
        user["mechanic_work"] = {"kind": kind, "car": car_id, "player_car": player_car_id,
                                 "new": new_id, "original": original,
                                 "redo": kind != "trade"}

    def made_blueprint_items(self, user):
        """The blueprints the mechanic made: those in the storage, and those pending."""
        stored, pending = [], []
        for item_id, car_id, category, unit, plus_points, waits in user.get("made_blueprints", []):
            item = self.blueprint_item(item_id, car_id, category, unit, plus_points)
            (pending if waits else stored).append(item)
        return stored, pending

    @staticmethod
    def made_blueprints_stored(user):
        return sum(1 for entry in user.get("made_blueprints", []) if not entry[5])

    @staticmethod
    def store_made_pending(user, wanted, room):
        """Moves the pending blueprints named in WANTED into the storage, ROOM of them at most."""
        for entry in user.get("made_blueprints", []):
            if room <= 0:
                break
            if entry[5] and entry[0] in wanted:
                entry[5] = False
                room -= 1

    @staticmethod
    def blueprint_schema(category):
        return UPGRADES["schema"](category)

    @staticmethod
    def car_places():
        """Every (category, unit) that a catalogue car's upgrades have."""
        return UPGRADES["places"]

    def new_item_id(self):
        next_item = self.state.__dict__.setdefault("next_item", [90001])
        next_item[0] += 1
        return next_item[0] - 1

    def add_made_blueprint(self, user, car_id, category, unit, plus_points, in_place=False,
                           item_id=None):
        """A new blueprint into the storage, or pending while it is full (never when it takes
        the slot of the one it replaces, IN_PLACE); its item and whether it waits."""
        item_id = item_id or self.new_item_id()
        waits = not in_place and self.storage_free(user) <= 0
        user.setdefault("made_blueprints", []).append(
            [item_id, car_id, category, unit, plus_points, waits])
        stored, pending = self.made_blueprint_items(user)
        return next(i for i in stored + pending if i.id == item_id), waits

    # The mechanic's rest ------------------------------------------------------------------------

    def mechanic_ready(self, user):
        return "CREW_MECHANIC" in user.get("unlocked", []) and rest_left(user) == 0

    def send_to_rest(self, user):
        user["mechanic_rest"] = [int(time.time()), self.state.__dict__.get("mechanic_rest",
                                                                            REST_SECONDS)]
        user["mechanic_works"] = user.get("mechanic_works", 0) + 1
        self.changed(user)

    # Cards --------------------------------------------------------------------------------------

    def held_card(self, user, item_id):
        """The upgrade card the storage holds under ITEM_ID: (kind, catalogue car), or None."""
        for entry_id, kind, car_id in user.get("cards", []):
            if entry_id == item_id:
                return kind, car_id
        for entry in user.get("box_items", []):
            if entry[0] == item_id and entry[1] == "improver":
                return "UPGRADE_1", entry[2]
        return None

    def spend_card(self, user, item_id):
        user["cards"] = [entry for entry in user.get("cards", []) if entry[0] != item_id]
        self.take_one_box_item(user, item_id)

    def card_fits(self, user, card_id, blueprint, kinds):
        """Whether the card ITEM_ID is one of KINDS (the card, its universal twin) for the
        blueprint's car."""
        card = self.held_card(user, card_id)
        if card is None or not kinds:
            return False
        kind, car_id = card
        return kind == kinds[1] or (kind == kinds[0] and car_id == blueprint.carId)

    # Operations --------------------------------------------------------------------------------

    @player_operation
    def on_CrewMechanicResetCooldown(self, req, user_id):
        r = self.server_.records
        user = self.state.users[user_id]
        left = rest_left(user)
        due = REST_HOUR_PRICE * math.ceil(left / 3600)
        price = req.price
        if ("CREW_MECHANIC" not in user.get("unlocked", []) or left == 0 or price is None or
                (price.premiumAmount or 0) != due or price.amount or price.consumables or
                not self.pay(user, due)):
            return r.make("CrewMechanicResetCooldownResponse", error=TECHNICAL_ERROR)
        user["mechanic_rest"] = None
        user["rests_ended"] = user.get("rests_ended", 0) + 1
        self.changed(user)
        return r.make("CrewMechanicResetCooldownResponse", profile=self.profile_of(user_id))

    @player_operation
    def on_CrewMechanicCreateBlueprint(self, req, user_id):
        r = self.server_.records
        user = self.state.users[user_id]
        car = next((c for c in user.get("cars", []) if c["id"] == req.playerCarId), None)
        if car is None or not self.mechanic_ready(user):
            return r.make("CrewMechanicCreateBlueprintResponse", error=TECHNICAL_ERROR)
        category, unit = random.choice(self.car_places())
        colour = self.state.__dict__.get("mechanic_colour") or random.randint(1, 3)
        item, waits = self.add_made_blueprint(user, car["carId"], category, unit, colour)
        self.record_work(user, "create", car["carId"], car["id"], item.id)
        self.send_to_rest(user)
        lists = {"pendingInventoryItems" if waits else "inventoryItems": [item]}
        return r.make("CrewMechanicCreateBlueprintResponse", profile=self.profile_of(user_id),
                      **lists)

    def improvable(self, user, req, cards):
        """The stored blueprint a modify or upgrade request names, on a car the player owns,
        while the mechanic may work, the request names no price (none is charged) and its card
        is of CARDS (by the blueprint's plus points)."""
        owned = any(c["id"] == req.playerCarId for c in user.get("cars", []))
        blueprint = self.stored_blueprint(user, req.blueprintId)
        if (not owned or blueprint is None or not self.mechanic_ready(user) or req.price or
                not self.card_fits(user, req.blueprintImproverId, blueprint,
                                   cards.get(blueprint.plusPoints or 0))):
            return None
        return blueprint

    @player_operation
    def on_CrewMechanicModifyOrUpgradeBlueprint(self, req, user_id):
        r = self.server_.records
        user = self.state.users[user_id]
        blueprint = self.improvable(user, req, UPGRADE_CARDS)
        if blueprint is None:
            return r.make("CrewMechanicModifyOrUpgradeBlueprintResponse", error=TECHNICAL_ERROR)
        self.spend_card(user, req.blueprintImproverId)
        self.take_stored_blueprint(user, req.blueprintId)
        item, _ = self.add_made_blueprint(user, blueprint.carId, blueprint.category,
                                          blueprint.unit, blueprint.plusPoints + 1, in_place=True)
        self.record_work(user, "upgrade", blueprint.carId, req.playerCarId, item.id,
                         self.as_entry(req.blueprintId, blueprint))
        self.send_to_rest(user)
        return r.make("CrewMechanicModifyOrUpgradeBlueprintResponse",
                      profile=self.profile_of(user_id), inventoryItem=item)

    @player_operation
    def on_CrewMechanicGetPossibleModifyBlueprint(self, req, user_id):
        r = self.server_.records
        user = self.state.users[user_id]
        blueprint = self.improvable(user, req, REDRAW_CARDS)
        if blueprint is None:
            return r.make("CrewMechanicGetPossibleModifyBlueprintResponse",
                          error=TECHNICAL_ERROR)
        places = [p for p in self.car_places() if p != (blueprint.category, blueprint.unit)]
        category, unit = random.choice(places)
        proposal_id = self.new_item_id()
        user["redraw_proposal"] = [proposal_id, req.blueprintId, req.blueprintImproverId,
                                   blueprint.carId, category, unit, blueprint.plusPoints]
        self.changed(user)
        proposed = r.make("UpgradeBlueprint", carId=blueprint.carId, category=category,
                          unit=unit, schema=self.blueprint_schema(category),
                          plusPoints=blueprint.plusPoints)
        return r.make("CrewMechanicGetPossibleModifyBlueprintResponse", inventoryItem=r.make(
            "InventoryItem", id=proposal_id, upgradeBlueprint=proposed, amount=1))

    @player_operation
    def on_CrewMechanicSetPossibleModifyBlueprint(self, req, user_id):
        r = self.server_.records
        user = self.state.users[user_id]
        proposal = user.get("redraw_proposal")
        new = req.newBlueprint
        if (not proposal or proposal[0] != req.blueprintId or
                proposal[2] != req.blueprintImproverId or new is None or
                (new.carId, new.category, new.unit, new.plusPoints) != tuple(proposal[3:7])):
            return r.make("CrewMechanicSetPossibleModifyBlueprintResponse", error=TECHNICAL_ERROR)
        old_id = proposal[1]
        blueprint = self.stored_blueprint(user, old_id)
        if (blueprint is None or not self.mechanic_ready(user) or req.price or
                not self.card_fits(user, req.blueprintImproverId, blueprint,
                                   REDRAW_CARDS.get(blueprint.plusPoints or 0))):
            return r.make("CrewMechanicSetPossibleModifyBlueprintResponse", error=TECHNICAL_ERROR)
        self.spend_card(user, req.blueprintImproverId)
        self.take_stored_blueprint(user, old_id)
        item, _ = self.add_made_blueprint(user, blueprint.carId, *proposal[4:7], in_place=True,
                                          item_id=proposal[0])
        user["redraw_proposal"] = None
        self.record_work(user, "redraw", blueprint.carId, req.playerCarId, item.id,
                         self.as_entry(old_id, blueprint))
        self.send_to_rest(user)
        return r.make("CrewMechanicSetPossibleModifyBlueprintResponse",
                      profile=self.profile_of(user_id), inventoryItem=item)

    @staticmethod
    def as_entry(item_id, blueprint):
        return [item_id, blueprint.carId, blueprint.category, blueprint.unit, blueprint.plusPoints]

    @player_operation
    def on_CrewMechanicReworkBlueprint(self, req, user_id):
        """Redoes the last work on a blueprint, once, at the rework price."""
        r = self.server_.records
        user = self.state.users[user_id]
        work = user.get("mechanic_work") or {}
        car = next((c for c in user.get("cars", []) if c["id"] == req.playerCarId), None)
        made = self.made_blueprint(user, req.blueprintId)
        price = req.price
        if (not work.get("redo") or work.get("new") != req.blueprintId or made is None or
                car is None or req.playerCarVersion != 1 + car.get("changes", 0) or
                price is None or (price.premiumAmount or 0) != REWORK_PRICE or price.amount or
                price.consumables or not self.pay(user, REWORK_PRICE)):
            return r.make("CrewMechanicReworkBlueprintResponse", error=TECHNICAL_ERROR)
        blueprint = made.upgradeBlueprint
        places = [p for p in self.car_places() if p != (blueprint.category, blueprint.unit)]
        category, unit = random.choice(places)
        waits = next(e[5] for e in user["made_blueprints"] if e[0] == req.blueprintId)
        self.take_stored_blueprint(user, req.blueprintId)
        item, _ = self.add_made_blueprint(user, blueprint.carId, category, unit,
                                          blueprint.plusPoints, in_place=not waits)
        work["new"], work["redo"] = item.id, False
        user["mechanic_redos"] = user.get("mechanic_redos", 0) + 1
        self.changed(user)
        return r.make("CrewMechanicReworkBlueprintResponse", profile=self.profile_of(user_id),
                      inventoryItem=item)

    @player_operation
    def on_CrewMechanicAnalyzeBlueprint(self, req, user_id):
        """The best blueprint a redraw of the stored one could make, or nothing when it is it."""
        r = self.server_.records
        user = self.state.users[user_id]
        owned = any(c["id"] == req.playerCarId for c in user.get("cars", []))
        blueprint = self.stored_blueprint(user, req.blueprintId)
        if (not owned or blueprint is None or not self.mechanic_ready(user) or
                not reward_operations.analysis_active(user)):
            return r.make("CrewMechanicAnalyzeBlueprintResponse", error=TECHNICAL_ERROR)
        user["mechanic_analyses"] = user.get("mechanic_analyses", 0) + 1
        if (blueprint.category, blueprint.unit) == ANALYSIS_PLACE:
            return r.make("CrewMechanicAnalyzeBlueprintResponse")
        category, unit = ANALYSIS_PLACE
        found = r.make("UpgradeBlueprint", carId=blueprint.carId, category=category, unit=unit,
                       schema=self.blueprint_schema(category), plusPoints=blueprint.plusPoints)
        return r.make("CrewMechanicAnalyzeBlueprintResponse", blueprint=found)

    def tradable(self, user, player_car_id):
        cars = user.get("cars", [])
        return len(cars) > 1 and any(c["id"] == player_car_id for c in cars)

    @player_operation
    def on_CrewMechanicQueryCarDisassemble(self, req, user_id):
        r = self.server_.records
        user = self.state.users[user_id]
        if not self.tradable(user, req.playerCarId):
            return r.make("CrewMechanicQueryCarDisassembleResponse", error=TECHNICAL_ERROR)
        kit = r.enums["Consumable"]["NITROUS_KIT"]
        return r.make("CrewMechanicQueryCarDisassembleResponse", disassembleFunds=TRADE_FUNDS,
                      disassembleBlueprintPlusPoints=TRADE_PLUS_POINTS,
                      disassembleConsumablesCount=TRADE_KITS,
                      disassembleConsumables={kit: TRADE_KITS})

    @player_operation
    def on_CrewMechanicCarDisassemble(self, req, user_id):
        r = self.server_.records
        user = self.state.users[user_id]
        cars = user.get("cars", [])
        kept = [c for c in cars if c["id"] != req.playerCarId]
        if (not self.tradable(user, req.playerCarId) or not self.mechanic_ready(user) or
                req.carIdForBlueprint not in {c["carId"] for c in kept}):
            return r.make("CrewMechanicCarDisassembleResponse", error=TECHNICAL_ERROR)
        user["cars"] = kept
        if user.get("current") == req.playerCarId:
            user["current"] = kept[0]["id"]
        user.setdefault("traded_car_ids", []).append(req.playerCarId)
        self.give(user, funds=TRADE_FUNDS)
        category, unit = random.choice(self.car_places())
        item, waits = self.add_made_blueprint(user, req.carIdForBlueprint, category, unit,
                                              TRADE_PLUS_POINTS)
        kit = r.enums["Consumable"]["NITROUS_KIT"]
        held = user.setdefault("box_items", [])
        entry = next((h for h in held if h[1] == "kit"), None)
        if entry:
            entry[3] += TRADE_KITS
        else:
            next_box = self.state.__dict__.setdefault("next_box_item", [self.first_box_item()])
            held.append([next_box[0], "kit", req.carIdForBlueprint, TRADE_KITS])
            next_box[0] += 1
        self.record_work(user, "trade", req.carIdForBlueprint, req.playerCarId)
        self.send_to_rest(user)
        lists = {"pendingInventoryItems" if waits else "inventoryItems": [item]}
        return r.make("CrewMechanicCarDisassembleResponse", profile=self.profile_of(user_id),
                      playerCars=self.player_cars_of(user_id), consumables={kit: TRADE_KITS},
                      **lists)

    @staticmethod
    def first_box_item():
        return reward_operations.FIRST_BOX_ITEM
