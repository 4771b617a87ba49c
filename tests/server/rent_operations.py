"""The car rent of the test game server: before a career race, cars to race once in place of
the player's own, and after it the goods that sell them.

RENT_CARS answers with no cars unless the control command "rent_cars on" asked for them; then
it offers up to RENT_OFFERED cars of the current catalogue that the player does not own (the
quickest first), each under the rent id RENT_ID_BASE + its catalogue id, at RENT_RANK, and
remembers the offer. A career race start that names a rent id races that car's stock details once, when the player's
last offer held it (any other id is refused with the technical error); its end carries the
same id. With rent cars on, the lobby's goods also hold one good for each car that can be
offered (RENT_GOOD_PREFIX and its catalogue id), a car for RENT_CAR_PRICE premium funds, bought
once with PurchaseV2; "player USER" counts the races run in a rented car and the rent goods
bought.
"""

OP_RENT_CARS = 148

OPERATIONS = {OP_RENT_CARS: "RentCars"}
RECORD_NAMES = {}

TECHNICAL_ERROR = 1

RENT_OFFERED = 3
RENT_ID_BASE = 700
RENT_RANK = 260
RENT_GOOD_PREFIX = "online_rent_car_"
RENT_CAR_PRICE = 45


class RentOperations:
    """Operations of the game server's handler; it lends `server_`, `state`, `session`,
    `catalogue`, `catalogue_car`, `profile_of`, `player_cars_of`, `goods_of`, `pay` and
    `changed`."""

    def rentable_cars(self, user):
        """The catalogue ids the player may rent: the current catalogue's cars not owned that
        have physics details, the quickest over the quarter mile first."""
        owned = {c["carId"] for c in user.get("cars", [])}
        stock = [(self.catalogue_car(car_id, version), car_id)
                 for car_id, version in self.catalogue() if car_id not in owned]
        # Only a car with physics details can race.
        return [car_id for car, car_id in sorted(
            ((car, car_id) for car, car_id in stock if car.details is not None),
            key=lambda entry: (entry[0].time14mileInMillis or 0, entry[1]))]

    def rent_car_record(self, car_id, version):
        r = self.server_.records
        stock = self.catalogue_car(car_id, version)
        opponent = r.make("OpponentCar", carId=car_id, details=stock.details,
                          potentialRank=RENT_RANK)
        return r.make("RentCar", rentCarId=RENT_ID_BASE + car_id,
                      goodId=RENT_GOOD_PREFIX + str(car_id), opponentCar=opponent)

    def on_RentCars(self, req):
        """The cars offered for this race: none unless rent cars are on. The answer has no error
        field, so a player without a session is offered none."""
        r = self.server_.records
        if self.session is None or self.session["replaced"] or not self.state.rent_cars:
            return r.make("RentCarsResponse", rentCars=[])
        with self.state.lock:
            user = self.state.users[self.session["user"]]
            versions = dict(self.catalogue())
            offered = self.rentable_cars(user)[:RENT_OFFERED]
            user["rent_offer"] = [RENT_ID_BASE + car_id for car_id in offered]
            self.state.save()
            return r.make("RentCarsResponse",
                          rentCars=[self.rent_car_record(c, versions[c]) for c in offered])

    def rented_details(self, user, rent_car_id):
        """The stock details of the rent car a race start names, or None when the player's
        last offer did not hold it."""
        if rent_car_id not in user.get("rent_offer", []):
            return None
        car_id = rent_car_id - RENT_ID_BASE
        versions = dict(self.catalogue())
        if car_id not in versions:
            return None
        return self.catalogue_car(car_id, versions[car_id]).details

    def rent_goods(self, bought):
        """The goods that sell the cars a rent may offer, while rent cars are on."""
        if not self.state.rent_cars:
            return []
        r = self.server_.records
        return [r.make("PurchaseGood", id=RENT_GOOD_PREFIX + str(car_id),
                       price=r.make("GoodPrice", price=r.make("Price",
                                                              premiumAmount=RENT_CAR_PRICE)),
                       prizes=[r.make("GoodPrize", prize=r.make(
                           "Prize", prizeCars=[r.make("PrizeCar", carId=car_id,
                                                      potentialRank=RENT_RANK)]))],
                       purchaseTimesLimit=1,
                       purchasedTimes=bought.get(RENT_GOOD_PREFIX + str(car_id), 0))
                for car_id, _ in self.catalogue()]

    def buy_rent_good(self, user_id, good_id):
        """A rent car's good bought with premium funds: the price comes off and the car joins
        the garage, once; None for a good that is not a rent car's."""
        if not self.state.rent_cars or not (good_id or "").startswith(RENT_GOOD_PREFIX):
            return None
        r = self.server_.records
        user = self.state.users[user_id]
        try:
            car_id = int(good_id[len(RENT_GOOD_PREFIX):])
        except ValueError:
            return r.make("PurchaseResponseV2", error=TECHNICAL_ERROR)
        purchases = user.setdefault("purchases", {})
        if (car_id not in dict(self.catalogue()) or purchases.get(good_id, 0) >= 1 or
                not self.pay(user, RENT_CAR_PRICE)):
            return r.make("PurchaseResponseV2", error=TECHNICAL_ERROR)
        purchases[good_id] = 1
        user["rent_goods_bought"] = user.get("rent_goods_bought", 0) + 1
        new_id = self.state.next_car
        self.state.next_car += 1
        user["cars"].append({"id": new_id, "carId": car_id, "name": ""})
        self.changed(user)
        return r.make("PurchaseResponseV2", profile=self.profile_of(user_id),
                      playerCars=self.player_cars_of(user_id),
                      purchaseGoods=self.goods_of(user_id))
