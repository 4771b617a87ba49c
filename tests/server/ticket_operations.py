"""The event tickets of the test game server, once the control command "tickets on [HELD]" asked
for them.

The configuration then says that the races of the drag season (event type SEASON) cost a ticket
each: TICKET_PRICE premium funds for one (a pack of PACK_SIZE for PACK_PRICE), and at most
FREE_LIMIT free tickets, which all come back at once RESTORE_SECONDS after the player ran out.
Every profile holds its SEASON ticket record: HELD tickets (default 0) the first time it is made,
its next restore RESTORE_SECONDS later. Once that time has passed the record holds FREE_LIMIT
tickets again (never fewer than it held). A race of the running drag stage (SEASON_RACE_START)
takes one ticket and is refused with the technical error when the player holds none; the last
ticket taken sets the next restore. Buying (PURCHASE_EVENT_TICKET) takes the configured price in
premium funds and adds one ticket, or PACK_SIZE for the pack; it is refused with the technical
error while tickets are off, for another event type, for a price other than the configured one
or for too few premium funds. "tickets off" takes the tickets out of the configuration and the
profiles; the records the players held stay for the next "tickets on".
"""

import time

OP_PURCHASE_EVENT_TICKET = 145

OPERATIONS = {OP_PURCHASE_EVENT_TICKET: "PurchaseEventTicket"}
RECORD_NAMES = {}

TICKET_PRICE = 15
PACK_PRICE = 60
PACK_SIZE = 5
FREE_LIMIT = 3
RESTORE_SECONDS = 3600


class TicketOperations:
    """Mixed into the server's handler: the tickets' configuration, profile records and sales."""

    def season_type(self):
        return self.server_.records.enums["EventType"]["SEASON"]

    def ticket_config_fields(self):
        """The tickets of the drag season, for the sync's configuration."""
        if self.state.tickets is None:
            return {}
        r = self.server_.records
        season = self.season_type()
        config = r.make("EventTicketConfig", eventType=season, active=True,
                        ticketPrice=r.make("Price", premiumAmount=TICKET_PRICE),
                        packPrice=r.make("Price", premiumAmount=PACK_PRICE), packSize=PACK_SIZE,
                        freeTicketsLimit=FREE_LIMIT,
                        freeTicketsRestorePeriodInSeconds=RESTORE_SECONDS,
                        restoreFreeTicketsLikeEnergy=False, restoreOnEventStart=False)
        return {"eventTicketsConfig": r.make("EventTicketsConfig",
                                             ticketConfigs={season: config})}

    def tickets_of(self, user):
        """The player's ticket record, {"held", "next"}, made on first use and restored once
        its restore time has passed."""
        now = int(time.time())
        tickets = user.setdefault("tickets", {"held": self.state.tickets["held"],
                                              "next": now + RESTORE_SECONDS})
        if now >= tickets["next"] and tickets["held"] < FREE_LIMIT:
            tickets["held"] = FREE_LIMIT
            tickets["next"] = now + RESTORE_SECONDS
            self.changed(user)
        return tickets

    def ticket_profile_fields(self, user):
        if self.state.tickets is None or user is None:
            return {}
        r = self.server_.records
        tickets = self.tickets_of(user)
        season = self.season_type()
        record = r.make("EventTicket", eventType=season, quantity=tickets["held"],
                        nextRestoreTime=tickets["next"])
        return {"eventTickets": {season: record}}

    def take_season_ticket(self, user):
        """A drag season race's ticket: False when tickets are on and the player holds none."""
        if self.state.tickets is None:
            return True
        tickets = self.tickets_of(user)
        if tickets["held"] < 1:
            return False
        tickets["held"] -= 1
        if tickets["held"] == 0:
            tickets["next"] = int(time.time()) + RESTORE_SECONDS
        # The game's next sync brings the record with one ticket fewer.
        self.changed(user)
        return True

    def on_PurchaseEventTicket(self, req):
        def buy(user_id, user):
            pack = bool(req.purchasePack)
            due = PACK_PRICE if pack else TICKET_PRICE
            price = req.price
            if (self.state.tickets is None or req.eventType != self.season_type() or
                    price is None or (price.premiumAmount or 0) != due or price.amount or
                    not self.pay(user, due)):
                return None
            self.tickets_of(user)["held"] += PACK_SIZE if pack else 1
            return {}
        return self.change_player("PurchaseEventTicket", buy)

