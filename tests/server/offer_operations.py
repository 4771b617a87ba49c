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
from the profile; an offer the player no longer holds, or too few premium funds, is refused with
the technical error. Goods sold for a store price are bought in the store, never here.
"""

import time

OP_SPECIAL_OFFER_PURCHASE = 72

OPERATIONS = {OP_SPECIAL_OFFER_PURCHASE: "SpecialOfferPurchase"}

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
# The invest offer is open to players who registered with this client version or a later one.
REGISTRATION_VERSION = "7.2.0"


def ends():
    """The end of the special offers: OFFER_DAYS days from now."""
    return int(time.time()) + OFFER_DAYS * 86400


class OfferOperations:
    """Operations of the game server's handler; it lends `server_`, `state`, `session`,
    `require_session`, `profile_of`, `pay` and `changed`."""

    def offer_goods(self, bought):
        """The goods the offers add to the lobby's catalogue, and their popup places."""
        if not self.state.offers:
            return [], None
        r = self.server_.records

        def good(good_id, screen, sku, dollars, prize, **fields):
            return r.make("PurchaseGood", id=good_id, specialViewPrefab=screen,
                          price=r.make("GoodPrice", sku=sku, priceInDollars=dollars),
                          prizes=[r.make("GoodPrize", prize=prize)], purchaseTimesLimit=1,
                          purchasedTimes=bought.get(good_id, 0), **fields)

        goods = [
            good(STARTER_PACK_GOOD, "StarterPackScreen", "stv.starter.pack", 4990,
                 r.make("Prize", funds=STARTER_PACK_FUNDS,
                        prizeCars=[r.make("PrizeCar", carId=STARTER_PACK_CAR)])),
            good(NO_ADS_GOOD, "PurchasingNoAdsOfferScreen", NO_ADS_SKU, 2990,
                 r.make("Prize", vipPoints=NO_ADS_VIP_POINTS)),
            good(INVEST_GOOD, "PurchasingInvestOfferScreen", "stv.invest.offer", 9990,
                 r.make("Prize", premiumFunds=sum(INVEST_STAGE_PREMIUM),
                        vipPoints=INVEST_VIP_POINTS)),
        ]
        conditions = r.make("GoodPopupConditions", active=True, showTimesTotal=SHOW_TIMES,
                            showTimesPause=0, minimalCareerStage=0)
        lobby = r.make("GoodPopPlaceConfig", popups=[
            r.make("GoodPopup", goodId=g.id, conditions=conditions) for g in goods])
        places = r.make("GoodPopPlacesConfig", lastModified=1,
                        places={r.enums["GoodPopupPlacement"]["LOBBY"]: lobby})
        return goods, places

    def offer_config_fields(self):
        """The invest offer's stages, for the sync's configuration."""
        if not self.state.offers:
            return {}
        r = self.server_.records
        prizes = [r.make("Prize", premiumFunds=p) for p in INVEST_STAGE_PREMIUM]
        # The last stage brings the offer's car too.
        prizes[-1].prizeCars = [r.make("PrizeCar", carId=INVEST_CAR)]
        return {"investOfferConfig": r.make("InvestOfferConfig", prizes=prizes)}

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
        cars = user.get("cars", [])
        if not cars:
            return None
        current = user.get("current", cars[-1]["id"])
        car = next((c for c in cars if c["id"] == current), cars[-1])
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

    def offer_profile_fields(self, user):
        """What the profile holds of the offers: the special offers and the real prize."""
        if not self.state.offers:
            return {}
        r = self.server_.records
        fields = {"RegistrationClientVersion": REGISTRATION_VERSION,
                  "realPrizes": [r.make("RealPrizeInfo", id=REAL_PRIZE_ID,
                                        realPrize=r.enums["RealPrize"]["PRIZE_1"])]}
        bought = user.get("offers_bought", [])
        offers = [o for o in (self.blueprint_offer(), self.drift_offer(user))
                  if o is not None and o.id not in bought]
        if offers:
            fields["specialOffers"] = offers
        return fields

    def on_SpecialOfferPurchase(self, req):
        refused = self.require_session("SpecialOfferPurchase")
        if refused:
            return refused
        r = self.server_.records
        with self.state.lock:
            user_id = self.session["user"]
            user = self.state.users[user_id]
            offer = req.specialOffer
            block = offer and (offer.blueprintOffer or offer.driftUpgradeOffer)
            price = block.discountPrice if block else None
            due = {BLUEPRINT_OFFER: BLUEPRINT_PRICE, DRIFT_OFFER: DRIFT_PRICE}
            bought = user.setdefault("offers_bought", [])
            if (not self.state.offers or offer.id not in due or offer.id in bought or
                    price is None or (price.premiumAmount or 0) != due[offer.id] or
                    price.amount or not self.pay(user, due[offer.id])):
                return r.make("SpecialOfferPurchaseResponse", error=TECHNICAL_ERROR)
            bought.append(offer.id)
            self.changed(user)
            return r.make("SpecialOfferPurchaseResponse", profile=self.profile_of(user_id))
