"""The styling of the test game server: what the catalogue prices of a car's custom paint and
underglow, and the purchase of a car's new look (and a car's new name) with
PLAYER_CAR_CUSTOMIZE.

Every catalogue car's customizations price the custom paint of each car part in each finish
under PAINT_PRICE_ID and offer the underglow under UNDERGLOW_PRICE_ID; the sync's car price
list holds PAINT_PRICE and UNDERGLOW_PRICE funds under them. The catalogue names no decals and
no body-kit parts, so those stay locked online here.

A customization request restyles the player's current car (the request names no car): the
server works out what the change costs, PAINT_PRICE for each part whose paint (colour or
finish) the new look changes and UNDERGLOW_PRICE when it changes the underglow's colour, and
takes the price the request names only when it is exactly that, in funds, without coupons,
and the player holds it; else the request is refused with the technical error and nothing
changes. A taken purchase keeps the new look on the car (player cars carry it from then on,
and it outlives a restart with --state) and is answered with the profile and the player cars.
A request with a name and no look renames the car named by playerCarId, for nothing. "player
USER" counts the styling purchases and the funds they took ("customized", "customizeSpent").
"""

OP_PLAYER_CAR_CUSTOMIZE = 6

OPERATIONS = {OP_PLAYER_CAR_CUSTOMIZE: "Customize"}
RECORD_NAMES = {}

TECHNICAL_ERROR = 1

PAINT_PRICE_ID = 9101
PAINT_PRICE = 40
UNDERGLOW_PRICE_ID = 9102
UNDERGLOW_PRICE = 60


class CustomizationOperations:
    """Operations of the game server's handler; it lends `server_`, `state`, `session`,
    `require_session`, `wallet_of`, `profile_of`, `player_cars_of` and `changed`."""

    @staticmethod
    def styling_prices(r):
        """The car price list's entries of the styling."""
        return {PAINT_PRICE_ID: r.make("Price", amount=PAINT_PRICE),
                UNDERGLOW_PRICE_ID: r.make("Price", amount=UNDERGLOW_PRICE)}

    @staticmethod
    def styling_customizations(r, base=None):
        """A catalogue car's customizations: `base` (or a new record) with the custom paint's
        and the underglow's price ids."""
        record = base if base is not None else r.make("Customizations")
        finishes = r.enums["PaintFinishType"].values()
        record.customPaintPriceMap = {part: {finish: PAINT_PRICE_ID for finish in finishes}
                                      for part in r.enums["CarPart"].values()}
        record.underglowAssetPriceId = UNDERGLOW_PRICE_ID
        return record

    def stored_look(self, car):
        """The look the player's car wears on the server, or None."""
        data = car.get("customization")
        return self.server_.records.decode("Customization", bytes.fromhex(data)) if data else None

    @staticmethod
    def styling_cost(before, after):
        """The funds the change from look `before` (or None) to `after` costs."""
        old_parts = (before.parts or {}) if before is not None else {}
        cost = 0
        for part, info in (after.parts or {}).items():
            if info is None or (info.color is None and info.finishType is None):
                continue
            old = old_parts.get(part)
            if old is None or (old.color, old.finishType) != (info.color, info.finishType):
                cost += PAINT_PRICE
        old_glow = before.underglow if before is not None else None
        new_glow = after.underglow
        if new_glow is not None and new_glow.color is not None and (
                old_glow is None or old_glow.color != new_glow.color):
            cost += UNDERGLOW_PRICE
        return cost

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
                current = user.get("current", cars[-1]["id"] if cars else None)
                car = next((c for c in cars if c["id"] == current), None)
                price = req.customizationPrice
                if car is None or price is None:
                    return r.make("CustomizeResponse", error=TECHNICAL_ERROR)
                cost = self.styling_cost(self.stored_look(car), req.customization)
                funds = price.amount or 0
                if (funds != cost or (price.premiumAmount or 0) != 0 or price.coupons or
                        price.consumables or self.wallet_of(user)[0] < cost):
                    return r.make("CustomizeResponse", error=TECHNICAL_ERROR)
                user["spent"] = user.get("spent", 0) + cost
                user["customized"] = user.get("customized", 0) + 1
                user["customize_spent"] = user.get("customize_spent", 0) + cost
                car["customization"] = r.encode(req.customization).hex()
            car["changes"] = car.get("changes", 0) + 1
            self.changed(user)
            return r.make("CustomizeResponse", profile=self.profile_of(self.session["user"]),
                          playerCars=self.player_cars_of(self.session["user"]))
