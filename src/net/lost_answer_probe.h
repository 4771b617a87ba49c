// What a request that spends or grants names of the player's holdings, so that once its answer
// was lost the client can tell, from a sync, whether the server applied it.
//
// The profile's and the cars' versions cannot tell: a gift or a payout that reaches the profile
// meanwhile raises them though the purchase was dropped, and a server may apply a purchase
// without raising them. So each operation that spends or grants is judged by the holdings it
// names, read when the request left and again after the sync:
//
//   a good, an exchange of funds   the premium funds and funds its price and prizes name, each
//                                  judged apart (a payout of funds meanwhile leaves the premium
//                                  price to tell)
//   a car                          the player's cars of the catalogue car it names
//   a part                         the named car's installed and bought parts of the category
//   a crate                        the count of opened crates and the free crate's date
//   an engine repair               whether the named car's engine is blown
//   a market lot bought            the funds of its price and of the slot it may need
//   an item put on the market,     whether the item is in the inventory and among the
//   a lot recalled                 player's own lots, which the two move the opposite way
//   market or inventory slots      the slots bought
//   a prize box bought             the boxes of its type, and the funds of its price
//   a prize box opened             the box's state (gone, or waiting for its special prize)
//   VIP time                       the premium funds of its price
//   a race pass tier's prize       whether the tier's prize of its track was received
//   a race pass tier skip          the current tier
//   a prize card opened            whether the card is still the player's
//   a gift claimed                 the open time of the gift of its kind
//   a mail's rewards claimed       whether the mail is claimed (or gone)
//   the profile hidden or shown    whether the profile is hidden
//   a premium spin of the wheel    the premium funds and funds, against what each slot of the
//                                  wheel's configuration does to them (its request names
//                                  nothing, so the configuration is read when it leaves)
//   anything else priced           the funds of its price (a market list refreshed before
//                                  its cooldown: its refresh price; a car's styling: its
//                                  customization price)
//
// Any other request is judged by the versions, which can only tell that it was not applied:
// unchanged, nothing happened; raised, another change may have raised them while the request
// was dropped. So where the request makes something the profile shows, it is judged by that,
// the state now against the state when it left and what it asked for:
//
//   a team founded, joined, left   the team the profile names (founded: any team at all)
//   a gearbox saved                the named car's active gearbox, ratio by ratio
//   a profile update               each field it sets that the profile shows (a password alone
//                                  shows nowhere)
//
// and otherwise raised versions leave the outcome unknown.
//
// The sync that follows asks for the profile and the player cars whole, so that a change the
// server made without a new version arrives as well. Where nothing the client can read tells,
// the outcome is unknown and the player is told that it may have gone through.
//
// Plain functions over records; no state.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class Config;
class Profile;
namespace wire {
class Record;
}

enum class LostAnswerOutcome { Applied, NotApplied, Unknown };

namespace LostAnswerProbe {

// True for an operation that spends or grants: its outcome is judged by what it names, and
// never by the versions alone. Every other operation keeps the versions' rule. The market's
// list is a read, unless `request` pays for it before its cooldown (a refresh price); so is a
// wild card's question that does not apply it (no forceCreate).
bool JudgesByHoldings(int32_t operation, const wire::Record* request = nullptr);

// True for a request that changes the player's state without spending or granting, and makes
// something the profile shows (the table above): it is judged by that, and the versions only
// tell where that reading cannot be had.
bool JudgesByWhatItMakes(const wire::Record& request);

// The holdings the request names, as `profile` holds them; none when nothing the client reads
// names them (no probe for the request's kind, no profile, or a request without what it
// needs). Each operation that spends or grants has a request record of its own, so the record
// tells which probe applies. `config` (may be null) is the game's configuration, which names
// what a request that names nothing itself spends and grants (the fortune wheel's spin).
std::optional<std::vector<int64_t>> Read(const wire::Record& request, const Profile* profile,
                                         const Config* config = nullptr);

// What the two readings tell. Unknown when either is missing or the named holdings moved in a
// way the operation does not explain.
LostAnswerOutcome Judge(const wire::Record& request,
                        const std::optional<std::vector<int64_t>>& before,
                        const std::optional<std::vector<int64_t>>& after);

}  // namespace LostAnswerProbe
