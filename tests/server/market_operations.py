"""The parts market of the test game server: the lots on offer, buying one and refreshing the
offer for premium funds.

The list is composed for the catalogue car that the request names, the car the player drives:
LOTS lots, blueprints of that car, one for each engine unit, at LOT_PRICE premium funds each,
sold by other players (a request that names no catalogue car is answered with no lots). Each
car's lots have ids of their own (`car_lot_ids`), so a part bought stays a part of its car
whatever the player drives later. A lot bought leaves the player's offer and joins the player's
storage under a new inventory item id; a lot no longer offered (bought before) is refused with
MARKET_ITEM_SOLD, as a lot sold to someone else is. The configuration gives every player
STORAGE_SLOTS storage slots and AUCTION_SLOTS auction slots, room for CONSUMABLE_LIMIT of each
consumable and BOOSTER_LIMIT of each car booster, and the profile holds the market open.

A storage slot costs SLOT_PRICE premium funds (the price list's entry SLOT_PRICE_ID); each
one bought adds to the profile's purchased slots. A lot bought into a full storage comes with
one slot bought beside it, for the lot's price and the slot's together. A part won into a full
storage waits in the profile's pending items; a slot bought that names it moves it into the
storage. A refresh of the offer before its cooldown
costs REFRESH_PRICE premium funds (the entry REFRESH_PRICE_ID) and is counted; the offer it
answers with is the same. The server charges every copy it receives.

A stored part sold to the game leaves the storage for the funds its colour is worth
(`part_sale_funds`), which the sale must name; the catalogue cars' units list those prices.

Once the unlock control has opened the suspension tuning for a player, the storage also holds a
free lock kit of each car the player owns, unmarketable, as the suspension tutorial's gift.

The crew mechanic's blueprints (`mechanic_operations.py`) take storage slots, sell and install
as the lots' blueprints do, and wait as pending items while the storage is full.

The cards control gives a player upgrade cards, as the crew mechanic's work and other players'
sales would: the storage holds a reroll of each of its three kinds (MODIFY_1 to MODIFY_3, one
to three stars) and an improver of each of its two (UPGRADE_1 and UPGRADE_2) for the player's
current car, and one more reroll for another car; the market then offers a reroll and an
improver of the current car beside its blueprints, at the same price. Each card takes a storage
slot. The game buys a card back, stored or bought on the market, for the funds its basic kind is
worth (`card_sale_funds`), which every catalogue car's upgrade record names in its improver sale
price map. (The game shows them once the crew mechanic is open: `unlock USER CREW_MECHANIC`.)

What the player may not do (too few premium funds, a price that is not the lot's) is refused
with the technical error, as the other operations refuse it.
"""

from operation_steps import player_operation

OP_MARKET_ADS = 28
OP_MARKET_PURCHASE = 29
OP_INVENTORY_PURCHASE_SLOT = 25
OP_INVENTORY_SALE = 26

OPERATIONS = {
    OP_INVENTORY_PURCHASE_SLOT: "InventoryPurchaseSlot",
    OP_INVENTORY_SALE: "InventorySale",
    OP_MARKET_ADS: "MarketAds",
    OP_MARKET_PURCHASE: "MarketPurchase",
}

TECHNICAL_ERROR = 1
MARKET_ITEM_SOLD = 25

LOTS = 5
LOT_PRICE = 4
# The car whose lots every player holds from the start (the first new player's car); another
# car's are added to the player's offer once a list is asked for it.
LOT_CAR = 1
FIRST_LOT = 7001
# The ids of catalogue car C's lots start at FIRST_LOT + (C - 1) * LOT_CAR_STRIDE.
LOT_CAR_STRIDE = 1000
STORAGE_SLOTS = 20
AUCTION_SLOTS = 3
REFRESH_COOLDOWN = 3600
SLOT_PRICE_ID = 2200
SLOT_PRICE = 5
REFRESH_PRICE_ID = 2210
REFRESH_PRICE = 3
# A blueprint schema of one point on the first attribute: valid for every engine unit.
LOT_SCHEMA = 1
# The cards control's items: stored cards from FIRST_CARD on, market card lots from CARD_LOT on
# (a reroll, then an improver), each (improver type, the car it is for: None for the current car).
FIRST_CARD = 96000
STORED_CARDS = (("MODIFY_1", None), ("MODIFY_2", None), ("MODIFY_3", None), ("UPGRADE_1", None),
                ("UPGRADE_2", None), ("MODIFY_2", "other"))
CARD_LOT = 7101
CARD_LOTS = (("MODIFY_2", None), ("UPGRADE_1", None))
# How many of each consumable and of each car booster the storage holds.
CONSUMABLE_LIMIT = 50
BOOSTER_LIMIT = 5
# The inventory ids of the suspension tuning's free lock kits: this and the catalogue car id.
SUSPENSION_GIFT_BASE = 95000


def config_fields(r, storage_slots=STORAGE_SLOTS):
    """The market's part of the sync's configuration, with how many of each consumable and car
    booster the storage holds (the storage's panels count the player's against them)."""
    return {"inventorySlots": storage_slots, "marketSlots": AUCTION_SLOTS,
            "market": r.make("MarketConfig", refreshCooldownInSeconds=REFRESH_COOLDOWN),
            "consumableV2Limits": {v: CONSUMABLE_LIMIT for v in r.enums["Consumable"].values()},
            "carBoosterLimits": {v: BOOSTER_LIMIT for v in r.enums["CarBooster"].values()}}


# What the game pays for a part, in funds, by its colour (a blueprint's plus points, WHITE 0 to
# BLACK 3): an installed upgrade or a white blueprint SALE_FUNDS, listed in the cars' price list
# under SALE_PRICE_ID plus the colour; a blueprint of a colour BLUEPRINT_SALE_FUNDS, under
# BLUEPRINT_SALE_PRICE_ID plus the colour. Every unit of the catalogue cars names them.
SALE_PRICE_ID = 9010
BLUEPRINT_SALE_PRICE_ID = 9020
SALE_FUNDS = (20, 30, 45, 70)
BLUEPRINT_SALE_FUNDS = (20, 35, 60, 100)


# What a part costs to install, in funds, by its colour (a blueprint's plus points): a new part
# or a white blueprint the game server's new part price (its own price id), a blueprint of a
# colour INSTALL_FUNDS, listed in the cars' price list under INSTALL_PRICE_ID plus the colour.
# Every unit of the catalogue cars names them in its install price map.
INSTALL_PRICE_ID = 9040
INSTALL_FUNDS = {1: 60, 2: 90, 3: 140}


def install_price_map(white_price_id):
    """A unit's install price map: the white part's price id, then each colour's."""
    return {0: white_price_id, **{c: INSTALL_PRICE_ID + c for c in INSTALL_FUNDS}}


def install_funds(plus_points, white_funds):
    """What the install of a part of PLUS_POINTS costs, in funds, or None when no colour's
    price names it."""
    return white_funds if plus_points < 1 else INSTALL_FUNDS.get(plus_points)


def sale_price_maps():
    """A unit's sale price maps: each colour's price id in the cars' price list."""
    return {"salePriceMap": {c: SALE_PRICE_ID + c for c in range(len(SALE_FUNDS))},
            "blueprintSalePriceMap": {c: BLUEPRINT_SALE_PRICE_ID + c
                                      for c in range(len(BLUEPRINT_SALE_FUNDS))}}


# What the game pays for an upgrade card, in funds, by its basic kind (a universal card sells as
# its basic twin), listed in the cars' price list under IMPROVER_SALE_PRICE_ID plus the kind's
# value; every catalogue car's upgrade record names them in its improver sale price map.
IMPROVER_SALE_PRICE_ID = 9030
CARD_SALE_FUNDS = {"UPGRADE_1": 40, "UPGRADE_2": 80, "MODIFY_1": 15, "MODIFY_2": 30,
                   "MODIFY_3": 50}


def improver_sale_price_map(r):
    """A catalogue car's improver sale price map: each basic card kind's price id."""
    kinds = r.enums["UpgradeBlueprintImproverType"]
    return {kinds[kind]: IMPROVER_SALE_PRICE_ID + kinds[kind] for kind in CARD_SALE_FUNDS}


def sale_prices(r):
    """The cars' price list's entries of the sale and colour install prices: price id to
    funds."""
    kinds = r.enums["UpgradeBlueprintImproverType"]
    return {**{SALE_PRICE_ID + c: f for c, f in enumerate(SALE_FUNDS)},
            **{BLUEPRINT_SALE_PRICE_ID + c: f for c, f in enumerate(BLUEPRINT_SALE_FUNDS)},
            **{IMPROVER_SALE_PRICE_ID + kinds[kind]: f for kind, f in CARD_SALE_FUNDS.items()},
            **{INSTALL_PRICE_ID + c: f for c, f in INSTALL_FUNDS.items()}}


def card_sale_funds(kind):
    """What the game pays for an upgrade card of KIND (a name such as MODIFY_2)."""
    return CARD_SALE_FUNDS[kind.replace("UNIVERSAL_", "")]


def part_sale_funds(plus_points):
    """What the game pays for a stored blueprint: a white one as an installed upgrade."""
    return SALE_FUNDS[0] if plus_points < 1 else BLUEPRINT_SALE_FUNDS[plus_points]


class MarketOperations:
    """Operations of the game server's handler; it lends `server_`, `state`, `session`,
    `require_session`, `change_player`, `profile_of`, `wallet_of`, `pay`, `give` and
    `changed`."""

    @staticmethod
    def car_lot_ids(car_id):
        """The ids of catalogue car CAR_ID's blueprint lots, one for each engine unit."""
        first = FIRST_LOT + (car_id - 1) * LOT_CAR_STRIDE
        return list(range(first, first + LOTS))

    @staticmethod
    def offered_lots(user, car_id=None):
        """The ids of the lots still offered to the player, of every car; with CAR_ID, that
        car's lots join the offer the first time a list is asked for it."""
        lots = user.setdefault("lots", MarketOperations.car_lot_ids(LOT_CAR))
        cars = user.setdefault("lot_cars", [LOT_CAR])
        if car_id is not None and car_id not in cars:
            cars.append(car_id)
            lots.extend(MarketOperations.car_lot_ids(car_id))
        return lots

    @staticmethod
    def lot_car(lot_id, user=None):
        """The catalogue car of a lot's part."""
        card = next((lot for lot in (user or {}).get("card_lots", []) if lot[0] == lot_id), None)
        return card[2] if card else (lot_id - FIRST_LOT) // LOT_CAR_STRIDE + 1

    def card_record(self, item_id, kind, car_id):
        """A stored upgrade card: a reroll or an improver of KIND for catalogue car CAR_ID."""
        r = self.server_.records
        card = r.make("UpgradeBlueprintImprover", carId=car_id,
                      type=r.enums["UpgradeBlueprintImproverType"][kind])
        return r.make("InventoryItem", id=item_id, upgradeBlueprintImprover=card, amount=1)

    @staticmethod
    def give_cards(user, current_car, other_car):
        """The cards control: cards into the storage and card lots onto the player's market."""
        user["cards"] = [(FIRST_CARD + i, kind, other_car if whose else current_car)
                         for i, (kind, whose) in enumerate(STORED_CARDS)]
        # Lists, not maps, so that they keep their form through the state file.
        user["card_lots"] = [[CARD_LOT + i, kind, current_car]
                             for i, (kind, _) in enumerate(CARD_LOTS)]
        lots = MarketOperations.offered_lots(user)
        lots.extend(lot[0] for lot in user["card_lots"] if lot[0] not in lots)

    def lot_record(self, lot_id, user=None):
        r = self.server_.records
        card = next((lot[1:] for lot in (user or {}).get("card_lots", []) if lot[0] == lot_id),
                    None)
        if card:
            item = self.card_record(lot_id, *card)
        else:
            blueprint = r.make("UpgradeBlueprint", carId=self.lot_car(lot_id), category=0,
                               unit=(lot_id - FIRST_LOT) % 5, schema=LOT_SCHEMA, plusPoints=0)
            item = r.make("InventoryItem", id=lot_id, upgradeBlueprint=blueprint, amount=1)
        return r.make("MarketItem",
                      inventoryItem=item,
                      userId=lot_id, username="seller%d" % lot_id, bidTimeInHours=24,
                      price=r.make("Price",
                                   premiumAmount=self.state.amounts.get("lot", LOT_PRICE)))

    @staticmethod
    def suspension_gift_cars(user):
        """The catalogue cars whose free lock kit the player holds: every car owned, once the
        suspension tuning is open. The game hands the kit over as the suspension tutorial's
        gift; each takes a storage slot until it is installed on its car."""
        if "SUSPENSION_TUNING" not in user.get("unlocked", []):
            return []
        installed = set(user.get("kits_installed", []))
        return sorted({c["carId"] for c in user.get("cars", [])} - installed)

    def storage_free(self, user):
        """The storage's free slots: the configured and bought ones less the parts held."""
        return (self.state.storage_slots + user.get("slots_bought", 0) -
                len(user.get("stored", [])) - len(self.suspension_gift_cars(user)) -
                len(user.get("cards", [])) - self.box_slots_taken(user) -
                len(user.get("offer_blueprints", [])) - self.made_blueprints_stored(user))

    def market_profile_fields(self, user):
        """What the profile holds of the market: the bought blueprints and the open market."""
        r = self.server_.records
        items = []
        for item_id, lot_id in user.get("stored", []):
            stored = self.lot_record(lot_id, user).inventoryItem
            stored.id = item_id
            items.append(stored)
        for item_id, kind, car_id in user.get("cards", []):
            items.append(self.card_record(item_id, kind, car_id))
        for car_id in self.suspension_gift_cars(user):
            kit = r.make("SuspensionTuningUpgrade",
                         type=r.enums["SuspensionTuningType"]["LOCK_KIT"],
                         level=r.enums["SuspensionTuningLevel"]["BASIC"], carId=car_id, free=True)
            items.append(r.make("InventoryItem", id=SUSPENSION_GIFT_BASE + car_id, amount=1,
                                unmarketable=True, suspensionTuningUpgrade=kit))
        items.extend(self.box_inventory_items(user))
        items.extend(self.offer_blueprint_items(user))
        made, pending = self.made_blueprint_items(user)
        items.extend(made)
        fields = {"inventoryItems": items}
        for item_id, lot_id in user.get("pending", []):
            waiting = self.lot_record(lot_id, user).inventoryItem
            waiting.id = item_id
            pending.append(waiting)
        if pending:
            fields["pendingInventoryItems"] = pending
        if user.get("slots_bought"):
            fields["inventoryPurchasedSlots"] = user["slots_bought"]
        return fields

    def stored_blueprint(self, user, item_id):
        """The blueprint the player's storage holds under ITEM_ID, or None."""
        items = self.market_profile_fields(user)["inventoryItems"]
        return next((item.upgradeBlueprint for item in items if item.id == item_id), None)

    @staticmethod
    def take_stored_blueprint(user, item_id):
        """Takes the stored blueprint ITEM_ID out of the storage, whichever way it came in."""
        user["stored"] = [entry for entry in user.get("stored", []) if entry[0] != item_id]
        user["offer_blueprints"] = [i for i in user.get("offer_blueprints", []) if i != item_id]
        user["made_blueprints"] = [e for e in user.get("made_blueprints", []) if e[0] != item_id]
        MarketOperations.take_one_box_item(user, item_id)

    @staticmethod
    def take_one_box_item(user, item_id):
        """Takes one of the box items held under ITEM_ID; the entry goes with its last one."""
        boxed = []
        for entry in user.get("box_items", []):
            if entry[0] != item_id:
                boxed.append(entry)
            elif entry[3] > 1:
                boxed.append([entry[0], entry[1], entry[2], entry[3] - 1])
        user["box_items"] = boxed

    @player_operation
    def on_MarketAds(self, req, user_id):
        r = self.server_.records
        user = self.state.users[user_id]
        car = req.carId if req.carId in dict(self.catalogue()) else None
        lots = [] if car is None else [
            self.lot_record(i, user) for i in self.offered_lots(user, car)
            if self.lot_car(i, user) == car]
        price = req.refreshPrice
        if price is None:
            return r.make("MarketAdsResponse", marketItems=lots)
        if ((price.premiumAmount or 0) != REFRESH_PRICE or price.amount or
                not self.pay(user, REFRESH_PRICE)):
            return r.make("MarketAdsResponse", error=TECHNICAL_ERROR)
        user["refreshes"] = user.get("refreshes", 0) + 1
        self.changed(user)
        return r.make("MarketAdsResponse", marketItems=lots, profile=self.profile_of(user_id))

    @player_operation
    def on_MarketPurchase(self, req, user_id):
        r = self.server_.records
        lot = req.marketItem
        user = self.state.users[user_id]
        item = lot.inventoryItem if lot else None
        if item is None or item.id not in self.offered_lots(user):
            return r.make("MarketPurchaseResponse", error=MARKET_ITEM_SOLD)
        price = lot.price
        slot = req.inventorySlotPurchasePrice
        # A slot is bought with the lot exactly when the storage is full.
        slots_free = self.storage_free(user)
        slot_ok = (slot is None) == (slots_free > 0) and (
            slot is None or ((slot.premiumAmount or 0) == SLOT_PRICE and not slot.amount))
        cost = LOT_PRICE + (SLOT_PRICE if slot is not None else 0)
        if (price is None or (price.premiumAmount or 0) != LOT_PRICE or price.amount or
                not slot_ok or not self.pay(user, cost)):
            return r.make("MarketPurchaseResponse", error=TECHNICAL_ERROR)
        if slot is not None:
            user["slots_bought"] = user.get("slots_bought", 0) + 1
        self.offered_lots(user).remove(item.id)
        next_item = self.state.__dict__.setdefault("next_item", [90001])
        user.setdefault("stored", []).append((next_item[0], item.id))
        user["lots_bought"] = user.get("lots_bought", 0) + 1
        next_item[0] += 1
        self.changed(user)
        return r.make("MarketPurchaseResponse", profile=self.profile_of(user_id))

    @player_operation
    def on_InventorySale(self, req, user_id):
        """Sells stored parts and upgrade cards to the game. Each must be held in the storage,
        once, and the price must be what the game pays for them together (`part_sale_funds` for
        a blueprint, `card_sale_funds` for a card), in funds alone; the items leave the storage
        and the funds come in."""
        r = self.server_.records
        user = self.state.users[user_id]
        stored = {item_id: lot_id for item_id, lot_id in user.get("stored", [])}
        cards = {item_id: kind for item_id, kind, _ in user.get("cards", [])}
        made = {entry[0]: entry[4] for entry in user.get("made_blueprints", []) if not entry[5]}
        ids = [item.id for item in req.items or [] if item is not None]
        price = req.salePrice
        if (not ids or len(set(ids)) != len(ids) or
                any(i not in stored and i not in cards and i not in made for i in ids)):
            return r.make("InventorySaleResponse", error=TECHNICAL_ERROR)

        def worth(item_id):
            if item_id in cards:
                return card_sale_funds(cards[item_id])
            if item_id in made:
                return part_sale_funds(made[item_id])
            lot = next((l for l in user.get("card_lots", []) if l[0] == stored[item_id]), None)
            if lot:
                return card_sale_funds(lot[1])
            blueprint = self.lot_record(stored[item_id], user).inventoryItem.upgradeBlueprint
            return None if blueprint is None else part_sale_funds(blueprint.plusPoints or 0)

        values = [worth(i) for i in ids]
        if any(v is None for v in values):
            return r.make("InventorySaleResponse", error=TECHNICAL_ERROR)
        funds = sum(values)
        if (price is None or (price.amount or 0) != funds or price.premiumAmount or
                price.consumables):
            return r.make("InventorySaleResponse", error=TECHNICAL_ERROR)
        user["stored"] = [entry for entry in user.get("stored", []) if entry[0] not in ids]
        user["cards"] = [entry for entry in user.get("cards", []) if entry[0] not in ids]
        user["made_blueprints"] = [e for e in user.get("made_blueprints", []) if e[0] not in ids]
        self.give(user, funds=funds)
        user["parts_sold"] = user.get("parts_sold", 0) + len(ids)
        self.changed(user)
        return r.make("InventorySaleResponse", profile=self.profile_of(user_id))

    def on_InventoryPurchaseSlot(self, req):
        def buy(user_id, user):
            quantity = req.slotsQuantity or 0
            price = req.purchasePrice
            if (quantity <= 0 or price is None or (price.premiumAmount or 0) != SLOT_PRICE or
                    price.amount or not self.pay(user, SLOT_PRICE * quantity)):
                return None
            user["slots_bought"] = user.get("slots_bought", 0) + quantity
            # The pending items named come into the new room, as many as it holds.
            wanted = set(req.pendingItems or [])
            for entry in list(user.get("pending", [])):
                if entry[0] in wanted and self.storage_free(user) > 0:
                    user["pending"].remove(entry)
                    user.setdefault("stored", []).append(entry)
            self.store_made_pending(user, wanted, self.storage_free(user))
            return {}
        return self.change_player("InventoryPurchaseSlot", buy)
