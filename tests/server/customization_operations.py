"""The styling of the test game server: what the catalogue offers and prices of a car's custom
paint, underglow, decals and body kit, and the purchase of a car's new look (and a car's new
name) with PLAYER_CAR_CUSTOMIZE.

Every catalogue car's customizations price the custom paint of each car part in each finish
under PAINT_PRICE_ID and offer the underglow under UNDERGLOW_PRICE_ID; the sync's car price
list holds PAINT_PRICE funds under the first and UNDERGLOW_PRICE funds and UNDERGLOW_PREMIUM
gold under the second, as a live server may price one item in both currencies. Every car offers the decals of the
game's decal table (assets/Decals/Decals.txt: decal id and pack/decal asset name), each an
asset of the sync's customization asset dictionary under DECAL_KEY_BASE plus its id, placed or
edited for DECAL_PRICE funds (DECAL_PRICE_ID) and DECAL_PAINT_PRICE more when the layer has a
colour (DECAL_PAINT_PRICE_ID). Every car offers the body kit that every car model carries
(BODY_KIT: the stock variant S first, then the others), at BODY_KIT_PRICE funds for all the part
changes of one purchase, under the shared price id of the customizable parts in the price list.
Every car offers the rims of the game's rim table (assets/Rims.txt: rim id and the rim model's
asset name), each an asset of the dictionary under RIM_KEY_BASE plus its id, fitted for
RIM_PRICE funds (RIM_PRICE_ID) and coloured for RIM_PAINT_PRICE (RIM_PAINT_PRICE_ID).

A customization request restyles the player's current car (the request names no car): the
server works out what the change costs, PAINT_PRICE for each part whose paint (colour or
finish) the new look changes, UNDERGLOW_PRICE and UNDERGLOW_PREMIUM gold when it changes the
underglow's colour, the
decal prices of each layer the new look adds or edits (a layer is the stored layer of the same
view with the same layer id and decal id; one equal to it in every value costs nothing, a
removed layer costs nothing, a decal the table lacks costs nothing), the rims' prices (RIM_PRICE
when the look fits another rim of the table than the car wore, RIM_PAINT_PRICE when that rim's
colour is another than the car's rims had; back to the stock rim, or to a rim the table lacks,
costs nothing, and so does the tyre profile alone) and BODY_KIT_PRICE when some
part's variant differs from what the car wore (the catalogue's first variant where it wore
none), and takes the price the request names only when it is exactly that, in funds and gold,
without coupons, and the player holds both; else the request is refused with the technical error and
nothing changes. A taken purchase gives every layer the game added (no layer id) an id of its
own on the car and keeps the new look on the car (player cars carry it from then on, and it
outlives a restart with --state); it is answered with the profile and the player cars. A
request with a name and no look renames the car named by playerCarId, for nothing. "player
USER" counts the styling purchases and the funds they took ("customized", "customizeSpent");
the gold they took is gone from its "premiumFunds".
"""

import os

from operation_steps import current_car

OP_PLAYER_CAR_CUSTOMIZE = 6

OPERATIONS = {OP_PLAYER_CAR_CUSTOMIZE: "Customize"}
RECORD_NAMES = {}

TECHNICAL_ERROR = 1

PAINT_PRICE_ID = 9101
PAINT_PRICE = 40
UNDERGLOW_PRICE_ID = 9102
UNDERGLOW_PRICE = 60
UNDERGLOW_PREMIUM = 5
DECAL_PRICE_ID = 9103
DECAL_PRICE = 30
DECAL_PAINT_PRICE_ID = 9104
DECAL_PAINT_PRICE = 15
DECAL_KEY_BASE = 500
RIM_PRICE_ID = 9105
RIM_PRICE = 50
RIM_PAINT_PRICE_ID = 9106
RIM_PAINT_PRICE = 20
RIM_KEY_BASE = 1000
# CUSTOMIZABLE_PARTS_PRICE_ID of the common constants, in the server's price list.
BODY_KIT_PRICE_ID = 2215
BODY_KIT_PRICE = 80
BODY_KIT = {"FRONT_BUMPER": "SAB", "MAIN": "SAB", "REAR_BUMPER": "SAB", "HOOD": "SAB",
            "SPOILER": "SABC"}

DECAL_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                           "Decals", "Decals.txt")
RIM_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                         "Rims.txt")


def table_ids(path):
    """The ids of one of the game's asset tables, in its order (two header lines, then
    "id,name" lines); none when the table cannot be read."""
    try:
        with open(path) as table:
            lines = table.read().splitlines()[2:]
    except OSError:
        return []
    return [int(line.split(",")[0]) for line in lines if line.strip()]


def decal_ids():
    """The decal ids of the game's decal table ("id,pack/decal" lines), in its order."""
    return table_ids(DECAL_TABLE)


def rim_ids():
    """The rim ids of the game's rim table ("id,asset" lines), in its order."""
    return table_ids(RIM_TABLE)


def layer_values(layer):
    """The eight values two decal layers are compared by, an unset one as 0."""
    return (layer.id or 0, layer.decalId or 0, layer.angle or 0, layer.scale or 0, layer.x or 0,
            layer.y or 0, bool(layer.flipped), layer.color or 0)


class CustomizationOperations:
    """Operations of the game server's handler; it lends `server_`, `state`, `session`,
    `require_session`, `wallet_of`, `profile_of`, `player_cars_of` and `changed`."""

    @staticmethod
    def styling_prices(r):
        """The car price list's entries of the styling."""
        return {PAINT_PRICE_ID: r.make("Price", amount=PAINT_PRICE),
                UNDERGLOW_PRICE_ID: r.make("Price", amount=UNDERGLOW_PRICE,
                                           premiumAmount=UNDERGLOW_PREMIUM),
                DECAL_PRICE_ID: r.make("Price", amount=DECAL_PRICE),
                DECAL_PAINT_PRICE_ID: r.make("Price", amount=DECAL_PAINT_PRICE),
                RIM_PRICE_ID: r.make("Price", amount=RIM_PRICE),
                RIM_PAINT_PRICE_ID: r.make("Price", amount=RIM_PAINT_PRICE)}

    @staticmethod
    def styling_pricelist(r):
        """The server price list's entry of the styling: the body kit's."""
        return {BODY_KIT_PRICE_ID: r.make("Price", amount=BODY_KIT_PRICE)}

    @staticmethod
    def styling_assets(r):
        """The sync's customization asset dictionary: every decal and every rim of the tables,
        by its key."""
        assets = {DECAL_KEY_BASE + i: r.make("CustomizationAsset", id=i, priceId=DECAL_PRICE_ID,
                                             paintPriceId=DECAL_PAINT_PRICE_ID)
                  for i in decal_ids()}
        assets.update({RIM_KEY_BASE + i: r.make("CustomizationAsset", id=i, priceId=RIM_PRICE_ID,
                                                paintPriceId=RIM_PAINT_PRICE_ID)
                       for i in rim_ids()})
        return assets

    @staticmethod
    def body_kit(r):
        """The catalogue's custom parts: each body kit part's variants, the stock one first."""
        parts, variants = r.enums["CarPart"], r.enums["CustomizationVariant"]
        return {parts[part]: [variants[v] for v in letters] for part, letters in BODY_KIT.items()}

    @classmethod
    def styling_customizations(cls, r, base=None):
        """A catalogue car's customizations: `base` (or a new record) with the custom paint's
        and the underglow's price ids, the decals' keys and the body kit."""
        record = base if base is not None else r.make("Customizations")
        finishes = r.enums["PaintFinishType"].values()
        record.customPaintPriceMap = {part: {finish: PAINT_PRICE_ID for finish in finishes}
                                      for part in r.enums["CarPart"].values()}
        record.underglowAssetPriceId = UNDERGLOW_PRICE_ID
        record.decalIds = [DECAL_KEY_BASE + i for i in decal_ids()]
        record.rimIds = [RIM_KEY_BASE + i for i in rim_ids()]
        record.customParts = cls.body_kit(r)
        return record

    def stored_look(self, car):
        """The look the player's car wears on the server, or None."""
        data = car.get("customization")
        return self.server_.records.decode("Customization", bytes.fromhex(data)) if data else None

    @staticmethod
    def paint_cost(before, after):
        """The funds the paint and underglow of look `after` cost over look `before` (or None)."""
        old_parts = (before.parts or {}) if before is not None else {}
        cost = 0
        for part, info in (after.parts or {}).items():
            if info is None or (info.color is None and info.finishType is None):
                continue
            old = old_parts.get(part)
            if old is None or (old.color, old.finishType) != (info.color, info.finishType):
                cost += PAINT_PRICE
        if CustomizationOperations.underglow_changed(before, after):
            cost += UNDERGLOW_PRICE
        return cost

    @staticmethod
    def underglow_changed(before, after):
        """Whether look `after` gives the underglow another colour than look `before` (or None)."""
        old_glow = before.underglow if before is not None else None
        new_glow = after.underglow
        return new_glow is not None and new_glow.color is not None and (
            old_glow is None or old_glow.color != new_glow.color)

    @staticmethod
    def decals_cost(before, after):
        """The funds the decal layers of look `after` cost over look `before` (or None): each
        added layer, and each edited one again, its decal's price and its colour's."""
        offered = set(decal_ids())
        old_views = (before.decals or {}) if before is not None else {}
        cost = 0
        for view, layers in (after.decals or {}).items():
            old_layers = old_views.get(view) or []
            for layer in layers or []:
                same = next((o for o in old_layers if (o.id or 0, o.decalId or 0) ==
                             (layer.id or 0, layer.decalId or 0)), None)
                if same is not None and layer_values(same) == layer_values(layer):
                    continue
                if (layer.decalId or 0) in offered:
                    cost += DECAL_PRICE + (DECAL_PAINT_PRICE if layer.color is not None else 0)
        return cost

    @staticmethod
    def rims_cost(before, after):
        """The funds the rims of look `after` cost over look `before` (or None): the rim when it
        is another than the car wore, its colour when that is another; nothing for the stock
        rim or a rim the table lacks."""
        rims = after.rims
        if rims is None or rims.rimsId is None or rims.rimsId not in set(rim_ids()):
            return 0
        old = before.rims if before is not None else None
        cost = RIM_PRICE if old is None or old.rimsId != rims.rimsId else 0
        if (old.color if old is not None else None) != rims.color:
            cost += RIM_PAINT_PRICE
        return cost

    @staticmethod
    def body_kit_cost(r, before, after):
        """BODY_KIT_PRICE when look `after` fits some part another variant than the car wore
        under look `before` (or None), the catalogue's first where it wore none; else 0."""
        old_parts = (before.parts or {}) if before is not None else {}
        kit = CustomizationOperations.body_kit(r)
        for part, info in (after.parts or {}).items():
            if info is None or info.carPartVariant is None:
                continue
            old = old_parts.get(part)
            worn = old.carPartVariant if old is not None else None
            if worn is None:
                worn = kit[part][0] if kit.get(part) else None
            if worn != info.carPartVariant:
                return BODY_KIT_PRICE
        return 0

    def styling_cost(self, before, after):
        """The funds the change from look `before` (or None) to `after` costs."""
        return (self.paint_cost(before, after) + self.decals_cost(before, after) +
                self.rims_cost(before, after) +
                self.body_kit_cost(self.server_.records, before, after))

    @staticmethod
    def name_new_layers(look):
        """Gives every layer of `look` without a layer id the next id of the car's look."""
        views = [layers or [] for layers in (look.decals or {}).values()]
        next_id = max([layer.id or 0 for layers in views for layer in layers] + [0]) + 1
        for layers in views:
            for layer in layers:
                if not layer.id:
                    layer.id = next_id
                    next_id += 1

    def on_Customize(self, req):
        refused = self.require_session("Customize")
        if refused:
            return refused
        r = self.server_.records
        with self.state.lock:
            user = self.state.users[self.session["user"]]
            cars = user.get("cars", [])
            if req.customization is None:
                car = next((c for c in cars if c["id"] == req.playerCarId), None)
                if car is None or not req.name:
                    return r.make("CustomizeResponse", error=TECHNICAL_ERROR)
                car["name"] = req.name
            else:
                car = current_car(user)
                price = req.customizationPrice
                if car is None or price is None:
                    return r.make("CustomizeResponse", error=TECHNICAL_ERROR)
                before = self.stored_look(car)
                cost = self.styling_cost(before, req.customization)
                gold = (UNDERGLOW_PREMIUM
                        if self.underglow_changed(before, req.customization) else 0)
                funds, premium = self.wallet_of(user)
                if ((price.amount or 0) != cost or (price.premiumAmount or 0) != gold or
                        price.coupons or price.consumables or funds < cost or premium < gold):
                    return r.make("CustomizeResponse", error=TECHNICAL_ERROR)
                user["spent"] = user.get("spent", 0) + cost
                wallet = user.setdefault("wallet", {})
                wallet["premium"] = wallet.get("premium", 0) - gold
                user["customized"] = user.get("customized", 0) + 1
                user["customize_spent"] = user.get("customize_spent", 0) + cost
                self.name_new_layers(req.customization)
                car["customization"] = r.encode(req.customization).hex()
            car["changes"] = car.get("changes", 0) + 1
            self.changed(user)
            return r.make("CustomizeResponse", profile=self.profile_of(self.session["user"]),
                          playerCars=self.player_cars_of(self.session["user"]))
