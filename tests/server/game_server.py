#!/usr/bin/python3
"""A small game server for the client's tests: a real peer on loopback.

It speaks the framed secure transport (RSA handshake, resume, RC4 variant with HMAC-MD5,
LZ4-packed payloads) and answers registration, login, sync, lobby sync (with a new player's
career, and the live drift event once the player's progress opened the live races), game
events (none, and the event types still locked for the player), a new player's free first car and later cars at the dealer's price (the sync's car price list), upgrade installs for the price the same list gives each new
part and gearbox saves (answered with the car's details as the performance model makes them),
the repair of a blown engine for its cost, career race starts (the opponent with a recorded
run; in a car rented through `rent_operations.py` when one was offered, or in a car of the
class that the due stage admits: stage N the cars of class level N, as the career's licences
climb the class ladder) and ends (judged on the two times), the cars' ranks (0 in stock form,
raised by their installed parts against the most the catalogue names for the car), the free crate and crates bought, the configuration of the videos of the lobby's free gifts, the parts
market of `market_operations.py` (its lots and buying one),
the offers of `offer_operations.py` once asked for (the lobby's offer popups, special offers bought
with premium funds, a real prize), the rewards of
`reward_operations.py` (the fortune wheel's premium spin, VIP time,
the race pass's tier prizes and skip, prize boxes bought and opened, the free prize-box gift),
the team tournament of `team_event_operations.py` (registering a team, its day's races), the
special race set of `special_race_set_operations.py` (its rivals raced one after another), the
underground challenge of `underground_operations.py` (its fee, five stages and prize cards), the
weekly leaderboard event of `weekly_event_operations.py` and its board, the car introduction
of `car_intro_operations.py` (its event and its presentation), the styling of
`customization_operations.py` (custom paint, underglow, decals and body kit priced, a car's new
look bought and kept, a car renamed), the crew mechanic of `mechanic_operations.py` (new
blueprints, improved blueprints, cars taken in trade, its rest and the end of it), the players'
achievements and their levels (`achievement_operations.py`), completed tutorials and the club
tournament's standings with the club each player joined
from records that it generates at start with `thrift --gen py` from the interface files, the
network time over SNTP, the terms of use and privacy policy pages over HTTP, and the real-time
matches of drag and drift races with their hole-punch master server (`realtime_server.py`,
named in the deployment's "realtime" section). It shares no
code with the client: everything below is written from the protocol's description.

    game_server.py --idl DIR --deployment FILE [--port N] [--state FILE]

With --state, what it holds outlives a restart: every player with all that their operations
and the controls gave them (cars, parts, the market's lots and stored items, crates, prize
boxes, spins, rents, mails, VIP time, the race pass), the teams, the team tournament, the
weekly event (its board, the players' times and its league's stage), the general leaderboard,
what the other controls set up (seasons, offers, amounts, the configuration's settings) and the
sessions; the faults and the counters start afresh. The file is written after every change.

At start it makes an RSA key pair, writes the deployment file that points the client at it,
and prints one line "READY <port> <control port>". The control port takes one command per
line and answers one JSON line; tests use it to inject faults and to read what arrived:

    fault NAME [ARG] [COUNT]   next COUNT exchanges (default 1) meet the fault
    clear                      no more faults
    amount WHAT VALUE          the server sends VALUE (any integer, even one too wide for its
                               field) as the wheel's spin cost, the first VIP offer's gold, a
                               race pass tier skip's price, the cash pack's price, every market
                               lot's price or every dealer car's funds, which a purchase then
                               takes (WHAT: wheel, vip, pass, good, lot, car; the car's reaches
                               the game with the next configuration, "bump config");
                               "amount goods N" adds N more goods to the shop's tab
    wheel on|off               off: the fortune wheel's configuration names no prizes, as a server
                               that has withdrawn the wheel sends it (a new version of it, which
                               the game's next sync brings); on, the default: its prizes again
    bump SET                   raise the server's version of profile, cars, config, playercars
                               (profile: a payout of one fund to every player; cars: one more
                               car in the catalogue, which starts with the three cars a new
                               player chooses from)
    privacy TIMESTAMP          logins must report agreement to this policy (0: none needed)
    tutorials_played on|off    on: a player registered from now on has played every tutorial,
                               as the game's --tutorials-played makes its offline player (the
                               screen tests' default); off, the default: a new player meets the
                               tutorials that the client version they registered with is given.
                               Either way a new install still races the first tutorial race
                               (the game starts loading it before it registers the player),
                               unless the game too was started with --tutorials-played
    takeover USER              the player logs in on another device: every session of the
                               player is taken over
    network SECONDS            the configuration's connect, read and write time-outs (a new
                               configuration; default 10)
    mechanic_rest SECONDS      how long each later work of the crew mechanic rests it
                               (`mechanic_operations.py`; default REST_SECONDS, 0: no rest)
    mechanic_colour N          the mechanic's later random blueprints have N plus points (1 to
                               3; 0, the default: drawn at random)
    storage_slots N            every player's free storage slots (a new configuration; default
                               20): with as many parts stored, a lot comes with a slot bought
    ml_discount CAR PERCENT [SECONDS]
                               a limited-time personal discount of PERCENT on catalogue car CAR
                               for SECONDS (default 3600): the catalogue flags the car as one of
                               the personal offer (give it before the player loads the catalogue,
                               or bump cars after), every personal discounts sync answers the
                               running set with the car's lowered price in funds, and the car is
                               bought at that price until it ends; "ml_discount off" ends it
    refusable OP               whether an error_op fault can reach the client for OP (the
                               answer of OP has an error field, or OP is not run here)
    answer_unknown on|off      an operation the server does not run is answered with no fields
                               (or an error_op fault's error) rather than dropped (default off)
    relay direct on|off        the master server answers direct introductions (default on)
    relay drop|repeat N        the relay loses (sends twice) every Nth datagram of each sender
    relay delay N MS           the relay holds every Nth datagram of each sender MS ms
    relay clear | relay stats  no more relay faults; the relay's counters
    rival USER [drag|drift]    the player waits in the live races' queue of that mode (default
                               drag) as their game does while it searches: the next other
                               player who searches there is paired with them, and is shown
                               their name and their current car; a player whose game stops
                               asking leaves the queue within WAITING_SECONDS
    bet_turn SECONDS           each turn of a live bet exchange matched from now on lasts
                               SECONDS (1 to 600; default BET_TURN_SECONDS)
    rival_bets USER ANSWER...  the player's game answers its next live bet turns with these
                               (call, raise or fold), one a turn, as soon as each turn comes
    league_races N|time        the live drag and drift leagues complete with each player's Nth
                               race in them (1 to 100), their time ending with it; time, the
                               default: only when their LEAGUE_SECONDS are up
    league_race USER MODE OUTCOME
                               the player's live league of MODE (drag or drift) counts a race
                               of OUTCOME (win, draw or lose) run on another device: its points,
                               and its end when it was the league's last race (league_races N),
                               whose prize the player's next lobby sync then pays
    stats                      counters and the requests received, as JSON (each with the
                               server's monotonic clock when it arrived and was answered)
    player USER                what the server holds of the player: funds, premium funds, cars,
                               parts bought, goods bought, invest prizes claimed, car upgrade
                               offers bought, wheel spins, VIP time bought and its end, the race
                               pass (tier, free and premium prizes taken), prize boxes held
                               (those whose special card waits for its pick) and bought, the
                               storage items and coupons the "box" control's boxes paid,
                               mails, market lots bought and market refreshes paid, whether the
                               profile is hidden and how often its visibility changed, storage
                               slots bought, the storage's parts and those pending, the
                               cards control's cards still stored, parts and cards sold to the
                               game, engines repaired, gifts claimed, races run in a
                               rented car and rent cars bought, styling purchases and the
                               funds they took, stored blueprints installed, the crew
                               mechanic's works, its rest left, the cars traded, the
                               stored blueprints it made, its redos and its analyses
    grant USER PREMIUM [FUNDS] gives the player premium funds (and funds)
    funds USER FUNDS           the player holds exactly FUNDS funds (0 or more), as spending on
                               another device would leave them: with fewer than a part's price,
                               the install's shortfall is paid in premium funds, FUNDS_PER_PREMIUM
                               funds (or any part of them) to one, as every car class and tier's
                               conversion rate in the configuration says; a running game has
                               them with its next lobby sync
    cards USER                 gives the player upgrade cards of their current car, rerolls of
                               one to three stars and improvers of one and two, and a reroll of
                               another car, into the storage, and a reroll and an improver lot on
                               their market (`market_operations.py`; the game shows them once
                               `unlock USER CREW_MECHANIC` opened the crew mechanic)
    blow USER                  blows the engine of the player's current car (REPAIR_COST to mend)
    gift USER [SECONDS]        gives the player the basic prize box's gift, ready now (or
                               SECONDS from now, as the next day's gift comes while the game runs)
    crate USER [SECONDS]       the player's free crate is ready now (or SECONDS from now, as the
                               next day's free crate comes while the game runs)
    special_box USER [roulette|part]
                               gives the player a box whose special card is still to be picked
                               (with "roulette", the pick wins the roulette; with "part", the
                               pick pays a blueprint, which waits as a pending item while the
                               storage is full until a storage slot is bought for it)
    box USER KIND...           gives the player a box that, once opened, pays one prize of
                               each KIND as a live server's boxes hold them (funds, gold, kit,
                               booster, improver, suspension, wildcard, coupon, part; the last
                               three of the current car) into the wallet, coupons and storage
                               (`reward_operations.py`)
    pass_end USER [completed]  the player's race pass season has ended (completed or not)
    vip_points USER N          gives the player N VIP points; each VIP level they climb to pays
                               its prize into the wallet (`reward_operations.py`)
    prize_boxes on|off         the shop sells prize boxes instead of crates (a new configuration)
    offers on|off              the lobby's goods, the configuration and the profiles hold the
                               offers of `offer_operations.py` (the popups of the lobby, a
                               blueprint offer, a real prize)
    offers_end SECONDS         the special offers end SECONDS from now (a new profile)
    info_popup on|off          the configuration holds one information popup whose page button
                               leads to the licence offer (`offer_operations.py`)
    career_offer on|off        every profile holds the career offer, its product in the sync's
                               catalogue (`offer_operations.py`)
    rent_cars on|off           career races come with cars to rent and the lobby's goods sell
                               them (`rent_operations.py`; off: no car is offered)
    part_kits N                the engine's first part costs N engine upgrade kits beside its
                               funds (default 0: every part is priced in funds only); the
                               server holds no kits, so the part is bought with the kits paid
                               in premium funds (KIT_PREMIUM each). Give it before the player first loads the
                               catalogue, whose cars carry their parts' price entries
    career_car CAR             every career stage's award holds catalogue car CAR (0: none, the
                               default): winning a stage's last race parks the car in the
                               player's garage, as the career road gives a car on a live server
                               (here whatever slots the garage has free, so a full garage shows
                               more cars than slots)
    career USER STAGE RACE     the player's career stands at race RACE of stage STAGE (both
                               0-based), as their races on another device would have left it;
                               STAGE 3 with RACE 0 is the finished career, which the win of the
                               last stage's boss race leaves (its current stage the number of
                               stages, the last stage still its record, none ahead of it)
    career_any_car on|off      the configuration lets every car race every career stage
                               (skipCarClassTierCheckInCareer; a new configuration), and career
                               race starts admit a car of any class (default off: a stage takes
                               the cars of its class level only)
    career_rank RANK           the career opponents' cars are ranked RANK (default: the stock
                               car's rank, 0), as a live server's rivals race cars with parts;
                               a lost first-stage race then advises an upgrade once RANK is 50
                               or more above the player's car (the race still runs the stock car)
    out_of_stock CAR...|off    the configuration's out-of-stock list names these catalogue cars (a
                               new configuration), as a live server lists the cars its dealer
                               no longer sells: the dealer shows them after its "Show cars out
                               of stock" tile, dimmed and badged OUT OF STOCK; off: none
    career_time MILLIS         the time the career opponent's run names, in place of the time
                               its car's own run takes (by default about 15000, which each new
                               player's car beats when launched and shifted in the green): the
                               opponent's card shows it and the race's end is judged on it, as
                               a live server hands out recorded runs of many speeds
    distance_time SECONDS|hour the drag status answers its next distance SECONDS from the
                               server's clock (below 0: already past, as a server whose clock is
                               behind the player's names it) instead of at the next full hour
    drag_season on|off | restrict CAR...|off
                               a drag season runs: the lobby sync and the season status carry
                               it, with a drag stage running now, and the lobby's goods its cogs
                               offer (`offer_operations.py`); its running stage also asks for
                               these catalogue car models (a car of another model fails it), or
                               for its class alone again
    tickets on [HELD] | off    the drag season's races cost a ticket each, as the configuration
                               and every profile's ticket record say (`ticket_operations.py`):
                               a new record holds HELD tickets (default 0), free ones come back
                               an hour after the last was used, and tickets are sold for premium
                               funds (PURCHASE_EVENT_TICKET); off: no tickets
    drift_season on|off        a drift season runs in the same season: a drift stage running
                               now, its leaderboards and races (`offer_operations.py`); the
                               player's first run of the stage puts them in its group
    invest USER [STAGES]       the player holds the invest offer, bought on another device, with
                               STAGES career stages completed (default 0): its good counts as
                               bought once, and its stage prizes are claimed with INVEST_OFFER
    team_points TEAM POINTS    gives the team bonus points to spend on boosters
    achievement USER TYPE [VALUE] PROGRESS
                               the player's progress on that achievement (a name of the
                               AchievementType enumeration) of `achievement_operations.py`,
                               whose achievements, points and level table every profile and
                               sync carry
    unlock USER CONTENT...     unlocks content for the player as their progress would on a live
                               server: each CONTENT is a name of the UnlockableContent
                               enumeration (EVENT_GROUP_LEAGUE_LEADERBOARD opens the season,
                               EVENT_GROUP_SPECIAL the special race set on every car,
                               EVENT_GROUP_UNDERGROUND_REACTION the underground challenge,
                               SUSPENSION_TUNING the suspension tuning, EVENT_GROUP_REALTIME
                               the live drag and drift events on every car); the profile's
                               and the cars' event lists' versions rise, so the game's next
                               sync, or a running game's next lobby sync, brings it
    clan_rest USER [SECONDS]   the player's club tournament rests that long (6000 s; 0 ends
                               the rest), as after a finished round: it is sent completed with
                               the time it runs again, refuses its races, and the crew's
                               promoter ("make an event raceable") runs it again
    tutorials USER [TYPE...]   the player has completed those tutorials (names of the
                               TutorialType enumeration; none named: every one), as another
                               device of theirs would have; the profile's version rises
    mail USER FUNDS [COUNT]    puts a mail (COUNT mails) in the player's mailbox whose reward is
                               that many funds
    team NAME [TYPE]           a team of that name (open unless TYPE, the team type's number,
                               says otherwise), led by a player of its own who is no device
    petition TEAM AGE NAME     a new player NAME asked AGE seconds ago to join team TEAM; the
                               team's leader sees the request with the team, and accepts it
                               (TEAM_JOIN_MEMBER) or declines it (TEAM_ABANDON_MEMBER), which
                               also expels a member
    (TEAM_ABANDON lets the player leave; the join's time then runs TEAM_JOIN_COOLDOWN before
    the next join, which within it is refused unless it carries the price list's price for
    skipping the wait and the player pays it)
    team_rating TEAM RATING    the team's rating: its rank in the team leagues' table, the
                               passive bonus in percent that its level pays each member on the
                               funds of a race won (TEAM_LEVELS: the special race set and drift
                               season runs pay it, as the award's team bonus), and its
                               place on the team leaderboard (TEAM_LEADERBOARD), which ranks
                               every team by rating, narrowed by name, league rank and the
                               lowest car class it asks for
    board_time NAME CAR MILLIS [DISTANCE]
                               a racer of that name (no device) holds a best time of MILLIS in
                               catalogue car CAR at DISTANCE (the Distance enum's number;
                               default 0, the mile): the general leaderboard (LEADERBOARD) lists
                               the best times at the distance asked, fastest first, narrowed to
                               car asked for and to the catalogue cars of the classes asked for
    team_event TEAM POINTS [CLASS [TIER]]
                               the team stands in the team tournament's event of that car class
                               and tier (their enum numbers; default 1 and 0, the street's
                               lowest class) with POINTS, its members sharing them: the
                               standings that TEAM_EVENTS_LEADERBOARD answers, one event per
                               class and tier, its teams by points (while a day runs, every
                               team registered for it too)
    tournament open [SECONDS] | start [DAY [SECONDS]] | register TEAM EVENT |
               raced USER RESULTS | time MILLIS | intermediate on|off | off
                               the team tournament of `team_event_operations.py`: its
                               registration open, the tournament's first day beginning by
                               itself SECONDS from now (default 7200); its day DAY running at
                               once (default 1), the next SECONDS
                               later (default a day), raced by the registered teams' members
                               against rivals of MILLIS (default 13500); another team registered
                               for an event (one of TEAM_EVENTS, 101 or 102: any other is
                               refused, as is a registration with no tournament held); the player's races of the day run elsewhere (W won,
                               L lost); the state between two days; no tournament
    short_term on [RACERS] | time USER MILLIS [league] | league [completed|off] | completed |
               restrict CAR...|off | off
                               the weekly short-term leaderboard event of
                               `weekly_event_operations.py` on every car, its board of RACERS
                               rivals (default 12); the player's time on it (on the league's
                               board); the league leaderboard event beside it (running or
                               completed), whose board keeps its own times; the week ended
                               early (COMPLETED, no more races); only these catalogue cars
                               admitted to both weekly events (a model restriction, failed by
                               other cars), or any;
                               no event
    car_intro CAR on [SECONDS [PAINT]] | CAR off
                               introduces catalogue car CAR (`car_intro_operations.py`; the
                               catalogue grows to hold it, as bump cars grows it): every
                               car carries its car-introduction event for SECONDS (default
                               three days; then it is over; PAINT, a to d: the catalogue
                               names CAR by that factory paint), five stages of two races
                               that only CAR may race, each against a recorded rival whose time a
                               faster run beats, the first three stages naming a stage
                               reward each (shown, not paid), a world board of made-up racers of CAR
                               and the players who finished a race of it, by best time, and
                               the configuration its presentation
                               notification (CAR_INTRO_POPUP), which the game shows once when
                               the event is opened; off (or "car_intro off"): neither;
                               "car_intro race USER RACE": the player's next race of it is
                               RACE (0-based; the race count finishes the event for them)
    rumble on [FROM TO] | off  the lobby sync offers the two rumbles of `rumble_operations.py`
                               (entered for their fee, raced, completed with the first places'
                               bank shares and the quest one win on for a winner), its made-up
                               racers' times drawn from FROM to TO milliseconds (default 8200
                               11400; slow ones let a player win), or none; "rumble carless"
                               offers them too, but entering hands out no car to race
    quit                       stop the server

Faults: drop_on_handshake, silent_on_handshake (the handshake goes unanswered), drop_after_nonce,
drop_before_response, drop_mid_response, silent,
tamper, oversize, short_frame (20 unsealed bytes), tiny_frame (8 bytes, no room for a seal),
bare_seal (a sealed frame of its MAC and IV alone), error CODE, error_op OP:CODE (only that operation's next
answers carry the error), nonce_length N, resume_status N, delay SECONDS; drop_after_apply
(the request is applied, as every copy that arrives is, and the connection closes unanswered),
drop_after_apply_op OP (the same for that operation's next requests only);
drop_before_apply_op OP (that operation's next requests are dropped unapplied); unversioned_op OP
(that operation's next requests are applied without raising the profile's or the player cars'
versions, as a server may do; pair it with drop_after_apply_op, since an answer carries the
versions it had while it was made); foreign_profile_op OP (the profile of that operation's next
answer that carries one names another player's id);
empty (an answer with no fields), split (the answer in two sealed frames), garbage (a sealed answer that is no record), bad_pack
(a sealed answer whose packing is broken), time_silent (a time request goes unanswered).
"""

import argparse
import base64
import functools
import glob
import hashlib
import hmac
import http.server
import importlib
import json
import math
import os
import pkgutil
import shutil
import signal
import socket
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time

import lz4.block
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding, rsa
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import realtime_server  # noqa: E402
import market_operations  # noqa: E402
import ticket_operations  # noqa: E402
import offer_operations  # noqa: E402
import rent_operations  # noqa: E402
import customization_operations  # noqa: E402
import special_race_set_operations  # noqa: E402
import clan_tournament_operations  # noqa: E402
import underground_operations  # noqa: E402
import team_event_operations  # noqa: E402
import weekly_event_operations  # noqa: E402
import car_intro_operations  # noqa: E402
import achievement_operations  # noqa: E402
import reward_operations  # noqa: E402
import mechanic_operations  # noqa: E402
import rumble_operations  # noqa: E402
from operation_steps import current_car, player_operation  # noqa: E402

# The share in percent that each suspension upgrade level gives (the configuration's
# suspension tuning levels).
SUSPENSION_LEVEL_SHARES = {"BASIC": 10, "MEDIUM": 20, "FULL": 30}

OP_LOGIN = 0
OP_SYNC = 1
OP_SYNC_CHALLENGE_EVENT = 2
OP_PURCHASE_CAR = 4
OP_UPDATE_PROFILE = 3
OP_PASSWORD_RECOVERY = 21
OP_LOBBY_SYNC = 92
OP_PURCHASE_V2 = 142
OP_PURCHASE_NOTIFY_V2 = 143
OP_PLAYER_CAR_SELECT = 144
OP_PLAYER_CAR_GEARBOX_TUNING = 14
OP_PLAYER_CAR_UPGRADE = 23
OP_PLAYER_CAR_UPGRADE_SALE = 24
OP_ENGINE_REPAIR = 22
OP_CAREER_RACE_START = 99
OP_CAREER_RACE_END = 100
OP_SYNC_ML_OFFERS = 150
OP_TUTORIAL_COMPLETE = 156
OP_CRATE_BUY = 161
OP_CREW_PROMOTER_REQUEST = 17
OP_CREW_MANAGER_BUY_POINTS = 18
OP_CRATE_OPEN_FREE = 162
OP_CLAIM_MAIL_REWARD = 157
OP_SEEN_MAIL = 158
OP_TEAM_CREATE = 45
OP_TEAM_EDIT = 46
OP_TEAM_GET = 47
OP_TEAM_FIND = 48
OP_TEAM_JOIN = 49
OP_TEAM_CHAT = 53
OP_TEAM_BONUS = 54
OP_TEAM_ABANDON = 50
OP_TEAM_JOIN_MEMBER = 51
OP_TEAM_ABANDON_MEMBER = 52
OP_TEAM_LEADERBOARD = 55
OP_HIDE_PROFILE = 56
OP_GET_SHORT_PROFILE = 32
OP_TEAM_GET_ACTIVE_BONUSES = 94
OP_TEAM_EVENTS_LEADERBOARD = 69
OP_LEADERBOARD = 13
OP_GET_CURRENT_CLAN_STATS = 20
# Transport checks without records: 255 answers its payload reversed; 254 opens a session
# for the connection and answers its id.
OP_ECHO = 255
OP_OPEN_SESSION = 254
AUTHENTICATION_ERROR = 8
USERNAME_UNKNOWN = 15
TECHNICAL_ERROR = 1
PRIVACY_POLICY_NOT_AGREED = 45
TEAM_IS_FULL = 31
TEAM_NOT_FOUND = 32
TEAM_NAME_IN_USE = 44
TEAM_POSITION_MEMBER = 1
TEAM_POSITION_LEADER = 2
# Teams of the test server: open ones only, joined at once, with a chat that keeps its last lines.
TEAM_SIZE_LIMIT = 20
# A player who joined a team waits this long before joining another, or pays the price list's
# entry TEAM_JOIN_COOLDOWN_PRICE_ID in premium funds to join at once.
TEAM_JOIN_COOLDOWN = 6 * 3600
TEAM_JOIN_COOLDOWN_PRICE_ID = 2209
TEAM_JOIN_COOLDOWN_PRICE = 50
TEAM_CHAT_KEPT = 200
TICKER_TEAM_PLAYER_JOIN = 2
MAIL_TYPE_REWARD = 1
# The one booster on offer: a blueprint drop of +20 % for an hour, 30 of the team's points.
# The team leagues' levels by league and level (their enum numbers, BRONZE 1, ONE 1): the rating
# a team reaches the level at, the members it takes and the passive bonus in percent of race
# money that the level pays each member on every race won (`team_money`).
TEAM_LEVELS = {1: {1: (0, 20, 0), 2: (1000, 25, 2), 3: (2000, 30, 4)}, 2: {1: (3500, 35, 6)}}
TEAM_BOOSTER = {"id": 1, "type": 0, "bonusPointsPrice": 30, "requiredRating": 0, "percent": 20,
                "active": True, "effectiveTimeInSeconds": 3600}
# The error of an update that names a social id another player has bound, by its field.
ID_IN_USE = {"facebookId": 5, "googleId": 28, "appleId": 48}
# The error of an update to a name or an e-mail another player has (in any letter case).
NAME_IN_USE = {"username": 2, "email": 22}
# The clubs of the club tournament, numbered 1 to 4 as the game's screens know them, and the
# points each holds before its members' races: the tournament's standings (GET_CURRENT_CLAN_STATS)
# add CLAN_MEMBER_POINTS for every player in the club, and the CLAN_RACE_POINTS that each race a
# member wins earns it (the race's awards carry them). Its week ends on Monday, 00:00 UTC.
CLAN_POINTS = {1: 234, 2: 100, 3: 300, 4: 666}
# Each club's bonus in percent on the points its members' races earn: the clubs further behind
# catch up faster.
CLAN_COEFFICIENTS = {1: 50, 2: 100, 3: 25, 4: 0}
CLAN_MEMBER_POINTS = 10
CLAN_RACE_POINTS = 5
ACCOUNT_FIELDS = ("facebookId", "googleId", "appleId", "clan", "username", "email")
SESSION_ID_LENGTH = 16
# The catalogue: car id -> what the dealer shows of it (asset, model, short model, engine name
# and type, class, tier, 0-60 mph and quarter-mile times in ms (those of `car_figures.json`
# below take their place)), with the physics details of its asset.
# The game draws and simulates these assets. The first three are the new players' choice and
# stand in the first version of the catalogue, beside the car an achievement level unlocks;
# `bump cars` raises its version and adds the next.
# The new players' cars are street compact sports cars, class D, the class of the career's first
# stage, which they race first.
CATALOGUE = {
    1: ("golf_gti", "Lumen Hatch 2.0T", "Lumen 2.0T", "2.0 I4 Turbo", 1, 1, 0, 6400, 14700),
    2: ("subaru_brz", "Kaze Coupe 86", "Kaze 86", "2.0 Boxer", 10, 1, 0, 6900, 15100),
    3: ("alfa_gt_v6", "Vento GT V6", "Vento GT", "3.2 V6", 5, 1, 0, 6700, 14900),
    4: ("bmw_m4", "Ostwerk M Coupe", "Ostwerk M", "3.0 I6 Biturbo", 3, 3, 1, 4100, 12300),
    5: ("subaru_sti_2011", "Kaze Rally STi", "Kaze STi", "2.5 Boxer Turbo", 10, 2, 1, 4900, 13300),
}
# The maker of each car: brand id and the brand's name, whose logo the game carries.
BRANDS = {1: (6, "Lumo"), 2: (8, "Sentai"), 3: (19, "Pavona"), 4: (12, "Dressler"),
          5: (8, "Sentai")}
CAR_BRANDS = {car_id: brand for car_id, (brand, _) in BRANDS.items()}
# The physics details of each car's asset: compact-protocol CarDetails records in hex, as the
# game's own car content describes those cars (a client test keeps the two the same).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "car_details.json")) as f:
    CAR_DETAILS = {asset: bytes.fromhex(text) for asset, text in json.load(f).items()}
# The dealer's figures of each asset: the 0-60 mph and quarter-mile times in ms that its details
# run in the game's own standing start, as the race gives them, and the power (kW), weight (kg)
# and grip of the details' stock result in fixed point (x 1000), as the player's own cars show
# them (a client test keeps them so), so that the dealer, the garage and an upgraded car's run
# give one measure of one car.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "car_figures.json")) as f:
    CAR_FIGURES = json.load(f)
CATALOGUE = {car_id: entry[:7] + tuple(CAR_FIGURES.get(entry[0], entry[7:9])[:2])
             for car_id, entry in CATALOGUE.items()}
NEW_PLAYER_CARS = [1, 2, 3]


def opened_content(user):
    """The names of the content open to the player: what every player holds (the street licence
    of the compact sports class, the market and the engine's upgrades) and what the unlock
    control has opened for them."""
    return {"CAR_CLASS_S_COMPACT_SPORTS", "MARKET", "UPGRADE_ENGINE"} | set(user.get("unlocked", []))


def open_content(state, records, user, names):
    """Opens the content NAMES for the player, as their progress does on a live server; the
    cars' event lists follow. Opening the nitro upgrade while its tutorial is still to come
    readies the free crate, which the tutorial leads to and which holds the nitro kit
    (`on_OpenFreeCrate`), so the tutorial never sends the player to a crate they pay for."""
    opened = user.setdefault("unlocked", [])
    new = [name for name in names if name not in opened]
    if not new:
        return
    opened.extend(new)
    state.unlocks_version += 1
    nitro_tutorial = 1 << records.enums["TutorialType"]["UPGRADE_NITRO"]
    if "UPGRADE_NITRO" in new and not user.get("tutorials", 0) & nitro_tutorial and \
            user.get("crates"):
        user["crates"]["free"] = 0
    user["edits"] = user.get("edits", 0) + 1


def crew_profile_fields(r, user, fields):
    """Beside the mechanic, the crew members the unlock control opened, awake: the manager, the
    promoter and the racer, whose two works wait for a car. The lobby's crew buttons open only
    for a member the profile holds."""
    specialities = r.enums["CrewSpeciality"]
    crew = dict(fields.get("crew", {}))
    opened = user.get("unlocked", [])
    for name in ("MANAGER", "PROMOTER", "RACER"):
        if "CREW_" + name not in opened:
            continue
        member = r.make("CrewMember", speciality=specialities[name], lastUseTime=0,
                        cooldownInSeconds=0)
        if name == "RACER":
            works = r.enums["CrewRacerWorkType"]
            member.racerDetails = r.make("CrewRacer", works={
                works[w]: r.make("CrewRacerWork", favoriteClass=r.enums["CarClassTierCode"]["sB1"])
                for w in ("RACE_ONE", "RACE_TWO")})
        crew[specialities[name]] = member
    if crew:
        fields["crew"] = crew
    fields["managerRacesCount"] = user.get("manager_races", 0)
    fields["promoterRacesCount"] = user.get("promoter_races", 0)


def car_win_ratios(r, user):
    """Each player car's races, run and won, as the profile and the public card hold them."""
    return {int(car_id): r.make("WinRatio", totalRaces=total, wonRaces=won)
            for car_id, (total, won) in user.get("tally", {}).items()}


def power_rating(entry):
    """The power rating the dealer and the first-car panel show: the stock car's kilowatts per
    tonne, from its shop power and weight (both in fixed point), as the offline dealer rates."""
    power, weight = CAR_FIGURES[entry[0]][2:4]
    return int(round(power * 1000 / weight))


def displacement_of(entry):
    """The engine's displacement in cm3 (litres x 1000), from its name ("2.0 I4 Turbo")."""
    return int(round(float(entry[3].split()[0]) * 1000))


# What the dealer charges, in funds, for every car after a player's free first one.
DEALER_CAR_PRICE = 500
# A new part of any unit costs UPGRADE_PRICE funds, listed under UPGRADE_PRICE_ID beside the cars'
# prices; a blown engine is mended for REPAIR_COST funds.
UPGRADE_PRICE = 40
UPGRADE_PRICE_ID = 9001
# The part the part_kits control prices in kits too: the engine's first unit, at UPGRADE_PRICE
# funds and that many engine upgrade kits (consumable 1), listed under UPGRADE_KITS_PRICE_ID. The
# server holds no kits for a player, so the kits are paid in premium funds, KIT_PREMIUM each (the
# price list's entry for the kit, KIT_PRICE_ID).
KITS_PART = ("engine", "unit_1")
UPGRADE_KITS_PRICE_ID = 9002
# Fitting a suspension upgrade of any type costs SUSPENSION_INSTALL_FUNDS funds for each of its
# levels (1 to 3), listed under SUSPENSION_INSTALL_PRICE_ID plus the level.
SUSPENSION_INSTALL_PRICE_ID = 9050
SUSPENSION_INSTALL_FUNDS = 150
ENGINE_UPGRADE_KIT = 1
KIT_PRICE_ID = 3021
KIT_PREMIUM = 2
REPAIR_COST = 60
# The configuration's conversion of missing funds into premium funds, the same for every car
# class and tier: FUNDS_PER_PREMIUM funds to one, and a shortfall of fewer still costs one.
FUNDS_PER_PREMIUM = 10
# The price list's entries: hiding the profile from other players and showing it again, in
# premium funds, under the shared price ids. The server charges every request it applies.
HIDE_PROFILE_PRICE_ID = 2207
UNHIDE_PROFILE_PRICE_ID = 2208
PROFILE_VISIBILITY_PRICES = {HIDE_PROFILE_PRICE_ID: 7, UNHIDE_PROFILE_PRICE_ID: 3}
# The crew manager's and promoter's packages of 10, 50 and 200 races, in premium funds under
# their price ids; the free package doubles prizes only while the player's races of it stay
# below the configuration's limit.
CREW_PACKAGE_PRICES = {2100: 6, 2101: 40, 2102: 150, 2104: 6, 2105: 40, 2106: 150}
CREW_PACKAGE_RACES = {2100: 10, 2101: 50, 2102: 200, 2104: 10, 2105: 50, 2106: 200}
FREE_CREW_RACES_LIMIT = 10
# The races of each member's free package, and the price ids of its paid ones.
CREW_PACKAGES = {"manager": (5, (2100, 2101, 2102)), "promoter": (3, (2104, 2105, 2106))}
PRICELIST_VERSION = 5
# A new player's career: stages of ten races, the tenth the boss; opponents drive the new
# players' cars over a quarter mile at night (race track 0).
CAREER_STAGES = 3
FUN_CLASS = 9  # CarClass.FUN, which the career's class ladder leaves out
CAREER_RACES = 10
# What the career opens as it goes on, by the (stage, race) the player's career comes to, both
# 0-based: the first race won opens the upgrades with the nitro (and its tutorial), the second
# the club tournament and the clubs, the third the crew mechanic, the fifth the other upgrade
# categories, the second stage the gearbox tuning and the third the race pass, whose season
# runs from the start (`unlock USER RACE_PASS` opens it at once). The sync carries the table,
# which the game's lock texts read.
CAREER_UNLOCKS = {(0, 1): ["UPGRADE", "UPGRADE_NITRO"], (0, 2): ["EVENT_GROUP_DAILY", "CLANS"],
                  (0, 3): ["CREW_MECHANIC"],
                  (0, 5): ["UPGRADE_FORCED_INDUCTION", "UPGRADE_DRIVETRAIN", "UPGRADE_INTAKE",
                           "UPGRADE_TIRES", "UPGRADE_WEIGHT"],
                  (1, 0): ["GEARBOX_TUNING"], (2, 0): ["RACE_PASS"]}
CAREER_STAMP = 1
# The run a career opponent drives in its stock car: the throttle held for the last ticks of
# the countdown (the race starts at tick 225 of the 50 a second), then an upshift at the first
# tick and every so many after it, as a driver who shifts late in each gear; and the time that
# run takes when the client replays it in that car over the quarter mile, which the client
# shows on the opponent's card (a client test replays each run and holds it to its time). A
# career race's end is judged on the player's time against it. A live server gives a new
# player's first races rivals that the car they chose beats; these cars' own runs in the green
# take 13.8 to 14.2 s over the quarter mile (`car_figures.json`), so the rivals take 15 s.
CAREER_OPPONENT_PREPARATION = {215: 225}
CAREER_OPPONENT_UPSHIFTS = 5  # the new players' cars have six gears
# The car's asset -> (the first upshift's tick, the ticks between upshifts, the run's time in ms).
CAREER_OPPONENT_RUNS = {"golf_gti": (330, 105, 15003), "subaru_brz": (345, 115, 15007),
                        "alfa_gt_v6": (325, 135, 15007)}
# The run of a car without one of its own: that of the first new player's car.
CAREER_OPPONENT_DEFAULT_RUN = CAREER_OPPONENT_RUNS["golf_gti"]
MAX_FRAME = 0x200000
# The shop's goods: id -> (premium price, funds given). A new player holds STARTING_FUNDS and
# STARTING_PREMIUM.
GOODS = {"online_cash_pack": (10, 500), "online_cash_crate": (60, 4000)}
# An emoji pack for premium funds: in the catalogue as the unique emojis good (the profile's
# emojis page offers it), though on no shop tab.
EMOJI_PACK_GOOD, EMOJI_PACK_PRICE, EMOJI_PACK_1 = "online_emoji_pack", 20, 0
# The goods' names as a live server sends them with each good: an id, a key, then one text per
# language in the client's order (English, Russian, ...).
GOOD_NAMES = {"online_cash_pack": "online_cash_pack,shopGoodCashPack,Pocket of cash,Пачка денег",
              "online_cash_crate": "online_cash_crate,shopGoodCashCrate,Crate of cash,Ящик денег",
              EMOJI_PACK_GOOD: "online_emoji_pack,shopGoodEmojiPack,Emoji pack,Набор эмодзи"}
STARTING_FUNDS, STARTING_PREMIUM = 1000, 25
# The free crate: its funds, and the seconds before the next one.
FREE_CRATE_FUNDS = 100
FREE_CRATE_COOLDOWN = 86400
# The lobby's free gifts: a video's gold, cash and kit, and the wait before the next view.
FREE_GIFT_GOLD = 5
FREE_GIFT_CASH = 2000
FREE_GIFT_COOLDOWN = 4 * 3600
# Crates bought: the premium price of one and of ten, and the funds each holds.
CRATE_PRICE = 3
TEN_CRATES_PRICE = 20
CRATE_FUNDS = 50
# The crates' three milestone tracks: blueprints, a car and a featured car every so many crates.
CRATE_MILESTONES = {"cratesBeforeBlueprintsAward": 10, "cratesBeforeCarAward": 25,
                    "cratesBeforeFeatureCarAward": 50}
# What a crate may hold, as the crate information screen lists it: (weight, kind, amount); and
# the cars of the car and featured-car tracks.
CRATE_DROPS = [(50, "funds", CRATE_FUNDS), (25, "kits", 2), (15, "blueprint", 1),
               (8, "car", 2), (2, "premium", 10)]
CRATE_TRACK_CARS = [1, 2, 3]
CRATE_FEATURED_CARS = [2, 3]
# Operations whose records do not follow "<name>Request" and "<name>Response".
RECORD_NAMES = {"PurchaseV2": ("PurchaseRequestV2", "PurchaseResponseV2"),
                "PurchaseNotifyV2": ("PurchaseNotifyRequestV2", "PurchaseNotifyResponseV2"),
                **realtime_server.RECORD_NAMES, **reward_operations.RECORD_NAMES,
                **offer_operations.RECORD_NAMES, **rent_operations.RECORD_NAMES,
                **team_event_operations.RECORD_NAMES, **weekly_event_operations.RECORD_NAMES}


# ---------------------------------------------------------------------------------------------
# Records: generated Python code of the interface files, found by record name.


class Records:
    def __init__(self, idl_dir):
        self.out = tempfile.mkdtemp(prefix="game-server-gen-")
        files = sorted(glob.glob(os.path.join(idl_dir, "*.thrift"))) if idl_dir else []
        for f in files:
            self.generate(idl_dir, f)
        sys.path.insert(0, self.out)
        self.types = {}
        self.enums = {}
        self.constants = {}
        for mod in pkgutil.walk_packages([self.out]):
            if mod.name.endswith(".constants"):
                m = importlib.import_module(mod.name)
                for name in dir(m):
                    if name.isupper():
                        self.constants.setdefault(name, getattr(m, name))
            if mod.name.endswith(".ttypes"):
                m = importlib.import_module(mod.name)
                for name in dir(m):
                    value = getattr(m, name)
                    if isinstance(value, type) and hasattr(value, "thrift_spec"):
                        self.types.setdefault(name, value)
                    elif isinstance(value, type) and hasattr(value, "_NAMES_TO_VALUES"):
                        self.enums.setdefault(name, value._NAMES_TO_VALUES)

    # Tries of one interface file: the compiler has been seen to die by a signal on a loaded
    # machine and to do the same file at once when run again. A file it refuses, or a death
    # every time, stops the server with what the compiler said.
    COMPILER_TRIES = 3

    def generate(self, idl_dir, f):
        for _ in range(self.COMPILER_TRIES):
            run = subprocess.run(["thrift", "--gen", "py", "-I", idl_dir, "-out", self.out, f],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if run.returncode == 0:
                return
            said = run.stderr.decode(errors="replace").strip()
            print(f"thrift on {f} ended with {run.returncode}: {said}", file=sys.stderr)
            if run.returncode > 0:
                break
        raise subprocess.CalledProcessError(run.returncode, run.args, stderr=run.stderr)

    def close(self):
        shutil.rmtree(self.out, ignore_errors=True)

    def make(self, record_name, /, **fields):
        record = self.types[record_name]()
        for key, value in fields.items():
            if hasattr(record, key):
                setattr(record, key, value)
        return record

    def has(self, name):
        return name in self.types

    def error(self, name):
        """The value of a ResponseError code, as the interface files give it."""
        return self.enums["ResponseError"][name]

    @staticmethod
    def encode(record):
        from thrift.protocol import TCompactProtocol
        from thrift.transport import TTransport
        # A server that counts in 64 bits: a number too wide for its field goes out whole, as a
        # zigzag varint of all its bits, where the library would refuse to write it.
        TCompactProtocol.makeZigZag = lambda n, bits: (n << 1) ^ (n >> 63)
        buf = TTransport.TMemoryBuffer()
        record.write(TCompactProtocol.TCompactProtocol(buf))
        return buf.getvalue()

    def decode(self, name, data):
        from thrift.protocol import TCompactProtocol
        from thrift.transport import TTransport
        record = self.types[name]()
        record.read(TCompactProtocol.TCompactProtocol(TTransport.TMemoryBuffer(data)))
        return record


def to_json(record):
    if record is None or isinstance(record, (int, float, str, bool)):
        return record
    if isinstance(record, bytes):
        return {"bytes": len(record)}
    if isinstance(record, (list, tuple, set, frozenset)):
        return [to_json(r) for r in record]
    if isinstance(record, dict):
        return {str(k): to_json(v) for k, v in record.items()}
    return {k: to_json(v) for k, v in vars(record).items() if v is not None}


# ---------------------------------------------------------------------------------------------
# The performance model: what installed upgrades make of a car's physics details. The client
# shows the same figures; the numbers must agree to the last rounding, so each step keeps the
# model's own rounding and number type (f32 where the model works in single precision).

CATEGORIES = ("engine", "forcedInduction", "drivetrain", "intake", "tires", "weight", "nitro")
UNITS = ("unit_1", "unit_2", "unit_3", "unit_4", "unit_5")
ATTRIBUTES = ("power", "torque", "weight", "durability", "grip", "nitroTorque", "nitroDuration",
              "shiftTime")
SCHEMA_A, SCHEMA_B, SCHEMA_C, SCHEMA_D = 0x1000, 0x2000, 0x3000, 0x4000
POWER_GROW_POINT, TORQUE_GROW_POINT = 0.9, 0.6        # of the stock rev limiter
POWER_RPM_RANGE, TORQUE_RPM_RANGE = 1000, 2000        # rpm


# The attributes that a live server's cars share out whole to one category, a fifth to each of
# its units, with the percent of the car's figure that all of them together change: as far as
# the car's potential (`max_potential`) goes.
SHARED_OUT = {"weight": ("weight", 40), "tires": ("grip", 60), "drivetrain": ("shiftTime", 40)}
# The torque, which the forced induction raises first and the engine beside its power: each
# category's share of the car's TORQUE_QUOTA percent, a fifth of it to each unit.
TORQUE_SHARES = {"forcedInduction": 60, "engine": 40}
TORQUE_QUOTA = 25.5


def upgrade_attributes(category, share=False):
    """One unit's percentages (with SHARE, the category's share of the car's quota): the
    standard upgrade record that the offline world gives every car, so that a car performs the
    same online and offline, but for the weight, the grip, the shift time and the torque, which
    a live server's cars share out as a whole (`SHARED_OUT`, `TORQUE_SHARES`; the offline
    record's one percent of a quota of a few thousandths changed none of them by a unit)."""
    values = {"engine": {"power": 10, "torque": 1}, "forcedInduction": {"power": 10, "torque": 1},
              "drivetrain": {"shiftTime": 1}, "intake": {"power": 10}, "tires": {"grip": 1},
              "weight": {"weight": 1},
              "nitro": {"nitroTorque": 50, "nitroDuration": 60}}[category]
    if category in SHARED_OUT:
        values = {SHARED_OUT[category][0]: 100 if share else 20}
    elif category in TORQUE_SHARES:
        values = dict(values, torque=TORQUE_SHARES[category] if share else 20)
    return dict(values, defaultSchema=SCHEMA_B if category == "nitro" else SCHEMA_A)


# quota: power, torque, weight, grip and shift time are fixed point (x 1000, percent); the nitro
# rating and duration (ms) are plain.
UPGRADE_QUOTA = {"power": 25500, "torque": int(TORQUE_QUOTA * 1000), "nitroTorqueRating": 20,
                 "nitroDurationInMillis": 20000,
                 **{attribute: percent * 1000 for attribute, percent in SHARED_OUT.values()}}


def upgrades_record():
    """Category -> {"share": attributes, unit name: attributes}; nitro and forced induction
    have four units, the others five."""
    record = {}
    for category in CATEGORIES:
        units = UNITS[:4] if category in ("nitro", "forcedInduction") else UNITS
        record[category] = {"share": upgrade_attributes(category, share=True),
                            **{u: upgrade_attributes(category) for u in units}}
    return record


mechanic_operations.use_upgrades(upgrades_record(), CATEGORIES, UNITS, upgrade_attributes)


class InvalidUpgrade(Exception):
    pass


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def round_at(v, power):
    """Halves away from zero: the product's integer part and fraction keep its sign."""
    if not abs(v) < 1e16:
        return v
    product = v * power
    whole = float(int(product))
    fraction = product - whole
    if abs(fraction) >= 0.5:
        whole += -1.0 if fraction < 0 else 1.0
    return whole / power


def r2(v):
    return round_at(v, 100.0)


def r3(v):
    return round_at(v, 1000.0)


def r4(v):
    return round_at(v, 10000.0)


def round_to_int(v):
    r = round_at(v, 1.0)
    if r != r:
        return 0
    if r == float("inf"):
        return -2**31
    return int(max(-2**31, min(2**31 - 1, r)))


def percent(v):
    return r3(v / 100.0)


def from_fixed(v):
    return f32(v / 1000.0)


def to_fixed(v):
    return round_to_int(1000.0 * v)


def check(condition):
    if not condition:
        raise InvalidUpgrade("invalid upgrade unit or points")


def attributes_count(unit):
    count = sum(1 for a in ATTRIBUTES if unit.get(a, 0) > 0)
    check(unit.get("durability", 0) > 0 or count < 3)
    check(1 <= count <= 3)
    return count


def convert_schema(schema, count):
    if schema & 0xF000 == 0:
        return schema
    table = {3: {SCHEMA_A: 40, SCHEMA_B: 1090, SCHEMA_C: 70, SCHEMA_D: 1030},
             2: {SCHEMA_A: 8, SCHEMA_B: 68}, 1: {SCHEMA_A: 8}}
    converted = table.get(count, {}).get(schema)
    if converted is None:
        raise InvalidUpgrade("Invalid upgrade schema %d for this number of attributes (%d)" %
                             (schema, count))
    return converted


def points_of(schema):
    return (schema & 0xF, (schema >> 4) & 0xF, (schema >> 8) & 0xF)


def effect(value, points, full_mark, per_point):
    if points == 0 or abs(value) < 1e-4:
        return 0.0
    if points == full_mark:
        return value
    check(points < 17)
    return r3(((value * per_point) * points) / 100.0)


def primary(value, points):
    return effect(value, points, 8, 12.5)


def secondary(value, points):
    return effect(value, points, 4, 25.0)


def max_of(quota, share, unit):
    return r3((percent(share) * quota) * percent(unit))


def add_influence(influence, record, category, unit_name, schema):
    """Adds one slot's schema to the influence (power, torque, weight, durability, grip,
    nitroTorqueRating, nitroDuration, shiftTime); a slot the car lacks adds nothing."""
    assembly = record.get(category)
    unit = assembly.get(unit_name) if assembly else None
    if not unit:
        return
    count = attributes_count(unit)
    schema = struct.unpack("<h", struct.pack("<H", schema & 0xFFFF))[0]
    p = points_of(convert_schema(schema, count))
    share, q = assembly.get("share", {}), UPGRADE_QUOTA

    def top(attribute, quota_name=None):
        quota = q.get(quota_name or attribute, 0)
        quota = quota if quota_name else from_fixed(quota)
        return max_of(quota, share.get(attribute, 0), unit.get(attribute, 0))

    r = dict(influence)

    def gain(field, amount):
        r[field] = r3(r[field] + amount)

    slot = None
    if category == "engine":
        gain("power", primary(top("power"), p[0]))
        gain("torque", secondary(top("torque"), p[1]))
        slot = 2
    elif category == "forcedInduction":
        gain("torque", primary(top("torque"), p[0]))
        gain("power", secondary(top("power"), p[1]))
        slot = 2
    elif category == "drivetrain":
        gain("shiftTime", primary(top("shiftTime"), p[0]))
        slot = 1
    elif category == "intake":
        gain("power", primary(top("power"), p[0]))
        slot = 1
    elif category == "tires":
        gain("grip", primary(top("grip"), p[0]))
        slot = 1
    elif category == "weight":
        check(count == 1)
        gain("weight", primary(top("weight"), p[0]))
    elif category == "nitro":
        gain("nitroTorqueRating", primary(top("nitroTorque", "nitroTorqueRating"), p[0]))
        gain("nitroDuration", secondary(top("nitroDuration", "nitroDurationInMillis"), p[1]))
        slot = 2
    if slot is not None:
        d = top("durability") if unit.get("durability", 0) >= 1 else 0.0
        r["durability"] = r3(r["durability"] + r3(d - secondary(d, p[slot])))
    influence.update(r)


def empty_influence():
    return {k: 0.0 for k in ("power", "torque", "weight", "durability", "grip",
                             "nitroTorqueRating", "nitroDuration", "shiftTime")}


def curve_point(relative, rev_limiter, rpms):
    product = rev_limiter * relative
    target = int(product) if abs(product) < 2**31 else 0
    target = struct.unpack("<h", struct.pack("<H", target & 0xFFFF))[0]
    index = 1 if len(rpms) <= 1 else len(rpms)
    for i in range(1, len(rpms)):
        if rpms[i] >= target:
            index = i
            break
    return target, index


def coefficients(factor, rpm_range, point, rpms):
    p, index = point
    out = [0.0] * len(rpms)
    i = 0
    while i < len(rpms) and i < max(index, 0):
        out[i] = r4(r3(rpms[i] / p) * factor)
        i += 1
    while i < len(rpms) and rpms[i] <= p + rpm_range:
        out[i] = r4(factor)
        i += 1
    before = rpms[i - 1] if i > 0 else 0
    while i < len(rpms):
        out[i] = r4(r3((before + p - rpms[i]) / p) * factor)
        i += 1
    return out


def raise_curve(samples, rev_limiter, influence):
    """[(rpm, torque)] raised by the influence's power (top of the rev range) and torque
    (middle) percentages."""
    if not influence["torque"] > 0 and not influence["power"] > 0:
        return samples
    rpms = [s[0] for s in samples]
    power = coefficients(percent(influence["power"]), POWER_RPM_RANGE,
                         curve_point(POWER_GROW_POINT, rev_limiter, rpms), rpms)
    torque = coefficients(percent(influence["torque"]), TORQUE_RPM_RANGE,
                          curve_point(TORQUE_GROW_POINT, rev_limiter, rpms), rpms)
    raised = []
    for i, (rpm, old) in enumerate(samples):
        value = math.ceil(r3(r3(power[i] + 1 + torque[i]) * old))
        raised.append((rpm, struct.unpack("<h", struct.pack("<H", value & 0xFFFF))[0]))
    return raised


def default_curve(details):
    t = float(details.maxTorque or 0)
    return [(1000, int(t * 0.35)), (2000, int(t * 0.6)), (details.maxTorqueRPM or 0, int(t)),
            (8000, int(t * 0.7)), (12000, 1)]


TYRE_TYPE_COEF = {0: 1.0, 1: f32(1.045), 2: 0.0, 3: f32(1.085), 4: 0.0}   # sport .. snow
# By the wire's GearType: RWD 0, FWD 1, 4WD 2, AWD 4 (a car without driven wheels has none).
GEAR_TYPE_COEF = {0: f32(0.8), 1: f32(0.6), 2: 1.0, 4: 1.0}


def wheel_diam(width, profile, diam):
    d = f32(f32(diam * f32(0.0254)) +
            f32(f32(width * f32(0.001)) * f32(f32(profile + profile) * f32(0.01))))
    return f32(r4(d))


def absolute_grip(width, profile, diam, tyre):
    return f32(r3(f32(f32(wheel_diam(width, profile, diam) * width) *
                      TYRE_TYPE_COEF.get(tyre, 0.0))))


MIN_GRIP = absolute_grip(195, 30, 16, 0)
MAX_GRIP = absolute_grip(425, 80, 36, 3)


def grip_rating(width, profile, diam, tyre, gear, friction):
    a = absolute_grip(width, profile, diam, tyre)
    relative = f32(f32(a - MIN_GRIP) / f32(MAX_GRIP - MIN_GRIP))
    c = math.ceil(relative * 100.0)
    v = (c + 12) * 13 * GEAR_TYPE_COEF.get(gear, 0.0) * friction
    if not math.isfinite(v):
        return 1
    return max(1, int(v))


def car_grip(d):
    if d.grip is not None:
        return from_fixed(d.grip)
    front = d.gearType == 1
    side = "Front" if front else "Rear"
    return float(grip_rating(getattr(d, "tyres%sWidth" % side) or 0,
                             getattr(d, "tyres%sProfile" % side) or 0,
                             getattr(d, "tyres%sDiam" % side) or 0,
                             getattr(d, "tyres%sType" % side) or 0, 1 if front else d.gearType or 0,
                             from_fixed(getattr(d, "tyres%sFrictionMultiplier" % side) or 0)))


def upgraded_details(details, influence, displacement_litres, car_nitro_ms, sample):
    """The physics details a car races with under the influence, changed in place: the raised
    curve, the lighter body, the shorter shifts, the grip gain as friction, the durability left,
    and the nitro kit's torque bonus (N m, on every curve sample while it burns) and burn time."""
    stock_rev_limiter = details.revLimiter or 0
    samples = [(s.rpm, s.torque) for s in details.torqueCurveSamples or []]
    if influence["torque"] > 0 or influence["power"] > 0:
        curve = raise_curve(samples if len(samples) >= 2 else default_curve(details),
                            stock_rev_limiter, influence)
        details.torqueCurveSamples = [sample(rpm, t) for rpm, t in curve]
    w = float(details.mass or 0)
    details.mass = round_to_int(f32(r2(w - percent(influence["weight"]) * w)))
    delay = float(details.gearShiftingDelay or 0)
    details.gearShiftingDelay = round_to_int(f32(r2(delay - percent(influence["shiftTime"]) *
                                                    delay)))
    durability = f32(from_fixed(details.durability or 0) - influence["durability"])
    details.durability = to_fixed(min(100.0, max(0.0, durability)))
    original = car_grip(details)
    grip = f32(r2(percent(influence["grip"]) * original + original))
    gain = grip / original if original > 0 else 1.0
    details.tyresFrontFrictionMultiplier = round_to_int(
        (details.tyresFrontFrictionMultiplier or 0) * gain)
    details.tyresRearFrictionMultiplier = round_to_int(
        (details.tyresRearFrictionMultiplier or 0) * gain)
    if details.grip is not None:
        details.grip = to_fixed(grip)
    bonus = math.ceil(f32(f32(f32(displacement_litres / f32(6.0)) + f32(1.4)) *
                          f32(influence["nitroTorqueRating"])))
    if bonus >= 1:
        # Without a kit the car keeps the nitro its maker gave it, if any.
        details.nitroTorqueBonus = bonus
        details.nitroDurationInMillis = round_to_int(f32(influence["nitroDuration"] +
                                                         car_nitro_ms))
    return details


def upgrade_potential(details, grip, stock_rev_limiter):
    """A car's potential in the five measures of its rank, from the physics details it races
    with and its grip: the sum of its curve's sample powers in kW up to the stock rev limiter,
    nitro burn time by torque bonus, grip, weight and shift delay (the dyno read at the curve's
    own points, as its samples give it)."""
    samples = [(s.rpm, s.torque) for s in details.torqueCurveSamples or []]
    if len(samples) < 2:
        samples = default_curve(details)
    power = 0.0
    for rpm, torque in samples:
        if rpm > stock_rev_limiter:
            break
        power = r3(power + r3(rpm * math.ceil(r4(torque)) / 9549.0))
    nitro = f32(f32(details.nitroDurationInMillis or 0) * f32(details.nitroTorqueBonus or 0))
    return {"power": round_to_int(power), "nitro": round_to_int(nitro),
            "grip": round_to_int(grip), "weight": int(details.mass or 0),
            "shiftTime": int(details.gearShiftingDelay or 0)}


def max_potential(base):
    """The most a car's parts can bring it to, from its stock potential: half as much power
    again, a nitro kit's worth, 1.6 times the grip, 0.6 times the weight and the shift delay."""
    return {"power": int(base["power"] * 1.5), "nitro": int(base["power"] * 0.04 * 4000),
            "grip": int(base["grip"] * 1.6), "weight": int(base["weight"] * 0.6),
            "shiftTime": int(base["shiftTime"] * 0.6)}


RANK_WEIGHTS = {"power": 450, "nitro": 200, "grip": 150, "weight": 150, "shiftTime": 50}


def potential_rank(base, best, potential):
    """The car's rank, 0 for the stock car to 1000 for one at its maximum in every measure:
    each measure's share of the way from stock to maximum, weighted, none below 0."""
    rank = 0
    for field, weight in RANK_WEIGHTS.items():
        span = best[field] - base[field]
        if span:
            rank += max(0, round_to_int((potential[field] - base[field]) / span * weight))
    return rank


# ---------------------------------------------------------------------------------------------
# Channel cryptography.


def rc4_variant(key, data, drop=512):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    i = j = 0
    for _ in range(drop):
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
    i = j = 0
    out = bytearray(len(data))
    for k, byte in enumerate(data):
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out[k] = byte ^ s[(s[i] + s[j]) & 0xFF]
    return bytes(out)


def key_hash(secret_half, iv):
    return hashlib.md5(b"\0" + secret_half + b"\0" + iv + b"\0").digest()


def pack(payload):
    if len(payload) < 128:
        return b"\0" + payload
    return varint(len(payload)) + lz4.block.compress(payload, store_size=False)


def unpack(data):
    length, shift, pos = 0, 0, 0
    while True:
        if pos >= len(data) or pos >= 5:
            raise ValueError("bad packed length")
        b = data[pos]
        pos += 1
        length |= (b & 0x7F) << shift
        shift += 7
        if b < 0x80:
            break
    if length == 0:
        return data[pos:]
    return lz4.block.decompress(data[pos:], uncompressed_size=length)


def varint(n):
    out = bytearray()
    while n >= 0x80:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    out.append(n)
    return bytes(out)


def crypto_api_blob(public_key):
    numbers = public_key.public_numbers()
    modulus = numbers.n.to_bytes(128, "big")[::-1]
    header = bytes([0x06, 0x02, 0, 0]) + struct.pack("<I", 0xA400)
    return header + b"RSA1" + struct.pack("<II", 1024, numbers.e) + modulus


def rehash(password, user_id):
    return hashlib.sha1(password + b"\0" + struct.pack(">q", user_id) + b"\0").digest()


# ---------------------------------------------------------------------------------------------
# Server state.


class State:
    # The records a team holds, kept in the state file in their wire form.
    TEAM_RECORDS = {"restriction": "TeamMemberRestriction", "logo": "TeamLogo"}
    # What the controls set up of the world that every player shares, which a live server keeps
    # across its restarts as it keeps its players: the running weekly event with its board and
    # league, the general leaderboard, the seasons and offers, the configuration's amounts and
    # the versions the game's syncs compare. The faults, the requests seen and the counters
    # belong to the test and start afresh.
    WORLD = ("short_term", "short_term_version", "unlocks_version", "board_times", "privacy",
             "prize_boxes", "offers", "info_popup", "drag_season", "season_models",
             "season_restricts", "drift_season",
             "career_offer", "rent_cars", "career_millis", "career_rank", "career_car",
             "career_any_car",
             "out_of_stock", "distance_time",
             "part_kits", "amounts", "amount_edits", "network_timeout", "storage_slots",
             "ml_discount", "tickets", "wheel_off", "rumble", "car_intro", "car_intro_version",
             "clan_rests")
    # The weekly event's entries of each player, by user id, whose keys the file holds as text.
    WEEKLY_BY_PLAYER = ("times", "league_times", "cars", "league_cars", "created", "runs")

    def __init__(self, path, records=None):
        self.path = path
        self.records = records
        self.lock = threading.RLock()
        self.users = {}      # user id -> {"hash": bytes, "cars": [player car], "tutorials": int}
        self.sessions = {}   # session id -> {"secret", "user", "replaced", "seq"}
        self.next_user = 1000
        self.next_car = 5000
        self.versions = {"profile": 1, "cars": 1, "config": 1, "playercars": 1}
        self.faults = []     # [name, arg, count]
        self.network_timeout = 10  # the configuration's time-outs, in seconds
        self.storage_slots = market_operations.STORAGE_SLOTS  # every player's free storage slots
        # The running personal car discount: {"id", "car", "percent", "ends"} or None.
        self.ml_discount = None
        self.teams = {}      # team id -> {"name", "description", "type", "style", "restriction",
        #                      "logo", "members": [user id], "leader", "created", "chat": [line],
        #                      "news": [(number, time, ticker type, user id, username)]}
        self.next_team = 1
        # The general leaderboard's best times: {"user", "name", "car", "millis", "distance"}.
        self.board_times = []
        # The team tournament's standings: (car class, tier) -> {team id: points}.
        self.team_events = {}
        # The team tournament that the control opened (team_event_operations.py), or None.
        self._tournament = None
        # The weekly short-term event (weekly_event_operations.py), or None, and how often it
        # was switched or changed.
        self.short_term = None
        self.short_term_version = 0
        # How often the unlock control opened content: the cars' event lists follow it.
        self.unlocks_version = 0
        # How often a player's club tournament began or ended a rest: the lists follow it too.
        self.clan_rests = 0
        self.next_chat = 1
        self.next_news = 1
        self.privacy = 0
        # Whether a player registered from now on has played every tutorial.
        self.tutorials_played = False
        self.answer_unknown = False
        self.prize_boxes = False
        # Whether the lobby and the profile hold the offers of offer_operations.py.
        self.offers = False
        # Whether the configuration holds the information popup of offer_operations.py.
        self.info_popup = False
        # Whether a drag season runs (offer_operations.py), and the catalogue car models its
        # running stage asks for besides its class (none: its class alone).
        self.drag_season = False
        self.season_models = []
        # How often the models changed: it moves the season's version.
        self.season_restricts = 0
        # The drag season's tickets (ticket_operations.py): {"held": tickets a new record holds}
        # while they are on, else None.
        self.tickets = None
        # The rumble that the control opened (rumble_operations.py): {"since": when} or None.
        self.rumble = None
        # The introduced car (car_intro_operations.py): {"car", "started", "ends", "id"} or
        # None, and how often the control switched it.
        self.car_intro = None
        self.car_intro_version = 0
        # Whether a drift season runs (offer_operations.py).
        self.drift_season = False
        # Whether the profiles hold the career offer (offer_operations.py).
        self.career_offer = False
        # Whether career races come with cars to rent (rent_operations.py).
        self.rent_cars = False
        self.career_millis = None  # the time the career opponent's run names; None: its own
        self.career_rank = None  # the rank of the career opponents' cars; None: the stock car's
        self.career_car = 0  # the catalogue car a career stage's award holds (0: none)
        # Whether the configuration lets every car race every career stage.
        self.career_any_car = False
        self.out_of_stock = []  # the catalogue cars the configuration lists as out of stock
        # The drag status answer's next distance, in seconds from the server's clock; None: the
        # next full hour.
        self.distance_time = None
        self.part_kits = 0  # the engine upgrade kits KITS_PART costs beside its funds
        # Amounts the control command "amount" set in place of the usual ones: "wheel" (a
        # premium spin's cost), "vip" (the first VIP offer's gold), "pass" (a race pass tier
        # skip's price), "good" (the cash pack's premium price), "lot" (every market lot's
        # premium price) and "car" (every dealer car's funds, sent with the next configuration:
        # "bump config" sends it); "goods" adds that many
        # more goods to the shop's tab. Each change is a new version of the configurations.
        self.amounts = {}
        self.amount_edits = 0
        self.wheel_off = False  # the wheel control: the wheel's configuration names no prizes
        self.requests = []
        self.counts = {"handshakes": 0, "resumes": 0, "resume_refused": 0, "bad_sequence": 0,
                       "connections": 0}
        self.load()

    def load(self):
        if not self.path or not os.path.exists(self.path):
            return
        with open(self.path) as f:
            data = json.load(f)
        self.next_user = data["next_user"]
        self.next_car = data.get("next_car", self.next_car)
        self.versions.update(data.get("versions", {}))
        self.users = {int(k): self.loaded_user(v) for k, v in data["users"].items()}
        tour = data.get("tournament")
        if tour is not None:
            tour["registered"] = {int(t): e for t, e in tour.get("registered", {}).items()}
        self.tournament = tour
        # The numbers of the next stored item and prize box (market_operations.py,
        # reward_operations.py), kept as one-element lists that those operations count up.
        for counter in ("next_item", "next_box", "next_box_item"):
            if counter in data:
                self.__dict__[counter] = [data[counter]]
        self.load_teams(data)
        self.load_world(data.get("world", {}))
        self.sessions = {bytes.fromhex(k): {"secret": bytes.fromhex(v["secret"]), "user": v["user"],
                                            "replaced": v["replaced"], "seq": None}
                         for k, v in data["sessions"].items()}

    @property
    def tournament(self):
        """The team tournament, its first day begun once its announced start has come."""
        team_event_operations.begin_due_day(self._tournament, time.time())
        return self._tournament

    @tournament.setter
    def tournament(self, tour):
        self._tournament = tour

    def save(self):
        if not self.path:
            return
        data = {"next_user": self.next_user, "next_car": self.next_car, "versions": self.versions,
                "users": {str(k): self.saved_user(v) for k, v in self.users.items()},
                "tournament": self.tournament,
                **{counter: self.__dict__[counter][0] for counter in ("next_item", "next_box",
                                                                      "next_box_item")
                   if counter in self.__dict__},
                **self.saved_teams(),
                "world": {field: getattr(self, field) for field in self.WORLD},
                "sessions": {k.hex(): {"secret": v["secret"].hex(), "user": v["user"],
                                       "replaced": v["replaced"]}
                             for k, v in self.sessions.items()}}
        tmp = self.path + ".tmp"
        with open(tmp, "w") as f:
            json.dump(data, f)
        os.replace(tmp, self.path)

    # What a player holds is kept whole, whatever operation added it. These fields change form
    # through the file: pairs of a stored or pending item and its lot become lists, and the
    # special prize boxes' numbers become text.
    ITEM_PAIRS = ("stored", "pending")

    @staticmethod
    def saved_user(user):
        kept = {f: v for f, v in user.items() if f != "hash"}
        kept["hash"] = user["hash"].hex()
        if "special_boxes" in user:
            kept["special_boxes"] = {str(box): kind for box, kind in user["special_boxes"].items()}
        return kept

    @classmethod
    def loaded_user(cls, kept):
        user = dict(kept)
        user["hash"] = bytes.fromhex(kept["hash"])
        user.setdefault("cars", [])
        user.setdefault("tutorials", 0)
        user.setdefault("account", {})
        user.setdefault("edits", 0)
        for field in cls.ITEM_PAIRS:
            if field in user:
                user[field] = [tuple(entry) for entry in user[field]]
        if "special_boxes" in user:
            user["special_boxes"] = {int(box): kind for box, kind in user["special_boxes"].items()}
        return user

    def saved_teams(self):
        """The teams, their standings in the team tournament and the numbers of their next
        chat line and news, as the state file keeps them."""
        def saved(team):
            kept = dict(team)
            for field in self.TEAM_RECORDS:
                record = team.get(field)
                kept[field] = None if record is None else Records.encode(record).hex()
            return kept
        return {"teams": {str(k): saved(t) for k, t in self.teams.items()},
                "next_team": self.next_team, "next_chat": self.next_chat,
                "next_news": self.next_news,
                "team_events": [[list(key), {str(t): p for t, p in standing.items()}]
                                for key, standing in self.team_events.items()]}

    def load_teams(self, data):
        def loaded(team):
            for field, name in self.TEAM_RECORDS.items():
                raw = team.get(field)
                team[field] = (self.records.decode(name, bytes.fromhex(raw))
                               if raw is not None and self.records else None)
            team["chat"] = [tuple(line) for line in team.get("chat", [])]
            team["news"] = [tuple(item) for item in team.get("news", [])]
            return team
        self.teams = {int(k): loaded(t) for k, t in data.get("teams", {}).items()}
        self.next_team = data.get("next_team", self.next_team)
        self.next_chat = data.get("next_chat", self.next_chat)
        self.next_news = data.get("next_news", self.next_news)
        self.team_events = {tuple(key): {int(t): p for t, p in standing.items()}
                            for key, standing in data.get("team_events", [])}

    def load_world(self, world):
        for field in self.WORLD:
            if field in world:
                setattr(self, field, world[field])
        week = self.short_term
        if week is not None:
            for field in self.WEEKLY_BY_PLAYER:
                if field in week:
                    week[field] = {int(user): entry for user, entry in week[field].items()}

    def owner_by_name(self, text, field=None):
        """The player whose name or e-mail (or only `field`) is `text`, in any letter case."""
        wanted = text.lower()
        for user_id, user in self.users.items():
            account = user.get("account", {})
            for f in (field,) if field else ("username", "email"):
                if str(account.get(f, "")).lower() == wanted:
                    return user_id
        return None

    def owner_of(self, field, value):
        for user_id, user in self.users.items():
            if user.get("account", {}).get(field) == value:
                return user_id
        return None

    def take_op_error(self, op):
        """The error code of an "error_op OP:CODE" fault for operation `op`, or None."""
        with self.lock:
            for fault in self.faults:
                if fault[0] == "error_op" and fault[2] > 0:
                    target, code = fault[1].split(":")
                    if int(target) == op:
                        fault[2] -= 1
                        return int(code)
        return None

    def take_op_fault(self, name, op):
        """Whether a "NAME OP" fault for operation `op` is left; it is used up when it is."""
        with self.lock:
            for fault in self.faults:
                if fault[0] == name and fault[2] > 0 and int(fault[1]) == op:
                    fault[2] -= 1
                    return True
        return False

    def take_fault(self, *names):
        with self.lock:
            for fault in self.faults:
                if fault[0] in names and fault[2] > 0:
                    fault[2] -= 1
                    return fault[0], fault[1]
        return None, None


def career_stamp(stage_nr, race_nr):
    """The career's last-modified stamp at race `race_nr` of stage `stage_nr`."""
    return CAREER_STAMP + stage_nr * CAREER_RACES + race_nr


def funds_of(state, user):
    """A player's funds and premium funds: what they started with, less what the server charged
    them, plus what it credited them."""
    wallet = user.get("wallet", {})
    return (STARTING_FUNDS - user.get("spent", 0) + wallet.get("funds", 0),
            STARTING_PREMIUM + wallet.get("premium", 0))


def open_career_content(state, records, user):
    """Opens the content of every place of CAREER_UNLOCKS that the player's career has come to."""
    position = Handler.career_position(user)
    open_content(state, records, user, [name for at, names in sorted(CAREER_UNLOCKS.items())
                                        if at <= position for name in names])


class Drop(Exception):
    """Ends the connection without a word."""


def team_operation(handler):
    """Makes `on_Name(self, req, user_id, team_id)` the handler of operation Name of a signed-in
    player on their own team (see `player_operation`): a player in no team is answered
    TEAM_NOT_FOUND."""
    name = handler.__name__[len("on_"):]

    @functools.wraps(handler)
    def in_team(self, req, user_id):
        team_id = self.team_of(user_id)
        if team_id is None:
            response_name = RECORD_NAMES.get(name, (None, name + "Response"))[1]
            return self.server_.records.make(response_name, error=TEAM_NOT_FOUND)
        return handler(self, req, user_id, team_id)
    return player_operation(in_team)


class Handler(realtime_server.RealtimeOperations, reward_operations.RewardOperations,
              market_operations.MarketOperations, offer_operations.OfferOperations,
              ticket_operations.TicketOperations, rent_operations.RentOperations,
              underground_operations.UndergroundOperations,
              clan_tournament_operations.ClanTournamentOperations,
              special_race_set_operations.SpecialRaceSetOperations,
              car_intro_operations.CarIntroOperations, team_event_operations.TeamEventOperations,
              weekly_event_operations.WeeklyEventOperations, rumble_operations.RumbleOperations,
              customization_operations.CustomizationOperations,
              mechanic_operations.MechanicOperations, socketserver.BaseRequestHandler):
    def setup(self):
        self.server_ = self.server.game
        self.state = self.server_.state
        self.secret = None
        self.session = None
        self.last_seq = None
        with self.state.lock:
            self.state.counts["connections"] += 1

    def handle(self):
        self.request.settimeout(120)
        self.server_.track(self.request)
        try:
            self.serve()
        except (Drop, ConnectionError, OSError, ValueError):
            pass
        finally:
            self.server_.untrack(self.request)

    # Frames --------------------------------------------------------------------------------

    def read_exact(self, n):
        out = bytearray()
        while len(out) < n:
            chunk = self.request.recv(n - len(out))
            if not chunk:
                raise Drop()
            out += chunk
        return bytes(out)

    def read_frame(self):
        n = int.from_bytes(self.read_exact(3), "big")
        if n == 0 or n > MAX_FRAME:
            raise Drop()
        return self.read_exact(n)

    def send_frame(self, body):
        self.request.sendall(len(body).to_bytes(3, "big") + body)

    # Conversation --------------------------------------------------------------------------

    def serve(self):
        first = self.read_frame()
        if first[0] == 0x20:
            self.handshake(first)
            body = self.read_frame()
        elif first[0] == 0x21:
            body = self.resume(first)
            if body is None:
                return
        else:
            raise Drop()
        while True:
            self.exchange(body)
            body = self.read_frame()

    def handshake(self, frame):
        with self.state.lock:
            self.state.counts["handshakes"] += 1
        fault, arg = self.state.take_fault("drop_on_handshake", "silent_on_handshake",
                                           "nonce_length")
        if fault == "drop_on_handshake":
            raise Drop()
        if fault == "silent_on_handshake":
            while self.request.recv(4096):
                pass
            raise Drop()
        client_random = self.server_.private_key.decrypt(frame[1:], padding.PKCS1v15())
        nonce = os.urandom(int(arg) if fault == "nonce_length" else 24)
        self.send_frame(nonce)
        if self.state.take_fault("drop_after_nonce")[0]:
            raise Drop()
        if len(nonce) < 8:
            raise Drop()
        kdf = PBKDF2HMAC(algorithm=hashes.SHA1(), length=32, salt=nonce, iterations=4)
        self.secret = kdf.derive(client_random)

    def resume(self, frame):
        sid = frame[1:1 + SESSION_ID_LENGTH]
        fault, arg = self.state.take_fault("resume_status")
        with self.state.lock:
            session = self.state.sessions.get(sid)
            if fault:
                status = int(arg)
            elif session is None:
                status = 2
            elif session["replaced"]:
                status = 3
            else:
                status = 1
            self.state.counts["resumes" if status == 1 else "resume_refused"] += 1
        self.send_frame(bytes([status]))
        if status != 1:
            return None
        self.session = session
        self.secret = session["secret"]
        self.server_.bind(sid, self.request)
        return frame[1 + SESSION_ID_LENGTH:]

    def open_sealed(self, body):
        mac, sealed = body[:16], body[16:]
        if not hmac.compare_digest(mac, hmac.new(self.secret[16:], sealed, "md5").digest()):
            raise Drop()
        iv, cipher = sealed[:16], sealed[16:]
        plain = rc4_variant(key_hash(self.secret[:16], iv), cipher)
        sequence = int.from_bytes(plain[:2], "big")
        with self.state.lock:
            expected = self.session.get("seq") if self.session is not None else self.last_seq
            if expected is not None and sequence != (expected + 1) & 0xFFFF:
                self.state.counts["bad_sequence"] += 1
            self.last_seq = sequence
            if self.session is not None:
                self.session["seq"] = sequence
        return unpack(plain[2:])

    def seal(self, payload, packed=None):
        iv = os.urandom(16)
        plain = pack(payload) if packed is None else packed
        sealed = iv + rc4_variant(key_hash(self.secret[16:], iv), plain)
        return hmac.new(self.secret[:16], sealed, "md5").digest() + sealed

    def exchange(self, body):
        payload = self.open_sealed(body)
        op, data = payload[0], payload[1:]
        if op in (OP_ECHO, OP_OPEN_SESSION):
            return self.raw_exchange(op, data)
        name = self.server_.OPERATIONS.get(op)
        if name is None:
            return self.unknown_exchange(op)
        records = self.server_.records
        request_name, response_name = RECORD_NAMES.get(name, (name + "Request", name + "Response"))
        request = records.decode(request_name, data)
        entry = {"op": op, "request": to_json(request), "at": time.monotonic()}
        with self.state.lock:
            self.state.requests.append(entry)

        if self.state.take_op_fault("drop_before_apply_op", op):
            raise Drop()
        op_error = self.state.take_op_error(op)
        fault, arg = (("error", op_error) if op_error is not None else
                      self.state.take_fault("drop_before_response", "silent", "delay", "error",
                                            "empty"))
        if fault == "drop_before_response":
            raise Drop()
        if fault == "silent":
            while self.request.recv(4096):
                pass
            raise Drop()
        if fault == "delay":
            time.sleep(float(arg))
        if fault == "error":
            response = records.make(response_name, error=int(arg))
        elif fault == "empty":
            response = records.make(response_name)
        else:
            user = self.session["user"] if self.session and not self.session["replaced"] else None
            unversioned = user is not None and self.state.take_op_fault("unversioned_op", op)
            if unversioned:
                with self.state.lock:
                    before = self.profile_version(user), self.player_cars_of(user).version
            response = getattr(self, "on_" + name)(request)
            if unversioned:
                with self.state.lock:
                    after = self.profile_version(user), self.player_cars_of(user).version
                    u = self.state.users[user]
                    u["hidden_profile"] = u.get("hidden_profile", 0) + after[0] - before[0]
                    u["hidden_cars"] = u.get("hidden_cars", 0) + after[1] - before[1]
            if (getattr(response, "profile", None) is not None and
                    getattr(response.profile, "id", None) is not None and
                    self.state.take_op_fault("foreign_profile_op", op)):
                # Another player's id on the profile of this answer, as a broken server sends.
                response.profile.id += 1000
            if (self.state.take_op_fault("drop_after_apply_op", op) or
                    self.state.take_fault("drop_after_apply")[0]):
                raise Drop()
        self.send_response(records.encode(response))
        with self.state.lock:
            entry["answered"] = time.monotonic()

    def unknown_exchange(self, op):
        """An operation the server does not run: dropped, unless "answer_unknown on" asked for
        an answer with no fields (or with the error of an error_op fault), applying nothing."""
        entry = {"op": op, "at": time.monotonic()}
        with self.state.lock:
            self.state.requests.append(entry)
            answer = self.state.answer_unknown
        op_error = self.state.take_op_error(op)
        lost = (self.state.take_op_fault("drop_before_apply_op", op) or
                self.state.take_op_fault("drop_after_apply_op", op))
        if not answer or lost:
            raise Drop()
        # A record of the compact protocol: field 1, an i32 in zigzag form, then its end.
        body = b"" if op_error is None else b"\x15" + varint((op_error << 1) ^ (op_error >> 31))
        self.send_response(body + b"\x00")
        with self.state.lock:
            entry["answered"] = time.monotonic()

    def raw_exchange(self, op, data):
        with self.state.lock:
            self.state.requests.append({"op": op, "bytes": len(data), "at": time.monotonic()})
        fault, arg = self.state.take_fault("drop_before_response", "silent", "delay")
        if fault == "drop_before_response":
            raise Drop()
        if fault == "silent":
            while self.request.recv(4096):
                pass
            raise Drop()
        if fault == "delay":
            time.sleep(float(arg))
        if op == OP_ECHO:
            self.send_response(data[::-1] + b"!")
            return
        with self.state.lock:
            sid = self.open_session(int.from_bytes(data[:8], "big") if data else 0)
        self.send_response(sid)

    def open_session(self, user_id):
        st = self.state
        # Another login of the same player takes every older session over.
        for old, session in st.sessions.items():
            if session["user"] == user_id and not session["replaced"]:
                session["replaced"] = True
                self.server_.close_session_connections(old, self.request)
        sid = os.urandom(SESSION_ID_LENGTH)
        self.session = {"secret": self.secret, "user": user_id, "replaced": False,
                        "seq": self.last_seq}
        st.sessions[sid] = self.session
        self.server_.bind(sid, self.request)
        st.save()
        return sid

    def send_response(self, payload):
        fault, arg = self.state.take_fault("tamper", "oversize", "short_frame", "tiny_frame",
                                           "bare_seal", "drop_mid_response", "split", "garbage",
                                           "bad_pack")
        if fault == "split":
            # The answer in two sealed frames, each payload packed on its own.
            half = max(1, len(payload) // 2)
            self.send_frame(self.seal(payload[:half]))
            self.send_frame(self.seal(payload[half:]))
            return
        if fault == "garbage":
            # Well sealed, but no record: a field header of an unknown wire type.
            self.send_frame(self.seal(b"\x1d" * 40))
            raise Drop()
        if fault == "bad_pack":
            # Well sealed, but its LZ4 block does not give the length it states.
            self.send_frame(self.seal(b"", packed=varint(4096) + b"\xff" * 40))
            raise Drop()
        if fault == "oversize":
            self.request.sendall((MAX_FRAME + 1).to_bytes(3, "big") + b"\0" * 64)
            raise Drop()
        if fault == "short_frame":
            self.send_frame(b"\1" * 20)
            raise Drop()
        if fault == "tiny_frame":
            self.send_frame(b"\1" * 8)
            raise Drop()
        if fault == "bare_seal":
            iv = os.urandom(16)
            self.send_frame(hmac.new(self.secret[:16], iv, "md5").digest() + iv)
            raise Drop()
        frame = bytearray(self.seal(payload))
        if fault == "tamper":
            frame[len(frame) // 2] ^= 0x04
        if fault == "drop_mid_response":
            whole = len(frame).to_bytes(3, "big") + bytes(frame)
            self.request.sendall(whole[:len(whole) // 2])
            raise Drop()
        self.send_frame(bytes(frame))

    # Operations ----------------------------------------------------------------------------

    def on_Login(self, req):
        r = self.server_.records
        st = self.state
        with st.lock:
            if st.privacy and (req.privacyPolicyTimestamp or 0) < st.privacy:
                policy = r.make("PrivacyPolicy", timestamp=st.privacy)
                return r.make("LoginResponse", error=PRIVACY_POLICY_NOT_AGREED,
                              privacyPolicy=policy)
            new_profile = False
            if req.userId is not None:
                user = st.users.get(req.userId)
                if user is None or req.password is None or \
                        not hmac.compare_digest(user["hash"], req.password):
                    return r.make("LoginResponse", error=AUTHENTICATION_ERROR)
                user_id = req.userId
            elif req.googleIdToken:
                # A store account's id token: "refused" is refused, any other names its own
                # account, made on its first login.
                if req.googleIdToken == "refused":
                    return r.make("LoginResponse", error=AUTHENTICATION_ERROR)
                accounts = st.__dict__.setdefault("google_accounts", {})
                user_id = accounts.get(req.googleIdToken)
                if user_id is None:
                    user_id = st.next_user
                    st.next_user += 1
                    accounts[req.googleIdToken] = user_id
                    st.users[user_id] = {"hash": os.urandom(20), "cars": [], "tutorials": 0,
                                         "created": int(time.time())}
                    new_profile = True
            elif req.usernameOrEmail:
                # A name or e-mail typed at sign-in, with the digest of the password typed: a
                # name no player has is unknown, a wrong password does not match.
                user_id = st.owner_by_name(req.usernameOrEmail)
                if user_id is None:
                    return r.make("LoginResponse", error=USERNAME_UNKNOWN)
                if req.password is None or not hmac.compare_digest(
                        st.users[user_id]["hash"], rehash(req.password, user_id)):
                    return r.make("LoginResponse", error=AUTHENTICATION_ERROR)
            elif req.password is not None:
                user_id = st.next_user
                st.next_user += 1
                st.users[user_id] = {"hash": rehash(req.password, user_id), "cars": [],
                                     "tutorials": 0, "created": int(time.time())}
                new_profile = True
            else:
                return r.make("LoginResponse", error=AUTHENTICATION_ERROR)
            if new_profile:
                self.registered(st.users[user_id], req.version)
            sid = self.open_session(user_id)
        fields = {"password": st.users[user_id]["hash"]} if req.googleIdToken else {}
        return r.make("LoginResponse", userId=user_id, sessionId=sid, newProfile=new_profile,
                      version="test-1", **fields)

    def wallet_of(self, user):
        return funds_of(self.state, user)

    def require_session(self, name):
        if self.session is None or self.session["replaced"]:
            response_name = RECORD_NAMES.get(name, (None, name + "Response"))[1]
            return self.server_.records.make(response_name, error=AUTHENTICATION_ERROR)
        return None

    def change_player(self, name, change):
        """Operation `name` of a signed-in player that changes the player: under the state's
        lock, `change(user_id, user)` checks the request and makes the change, returning the
        answer's fields beside the profile, or None to refuse it with a technical error before
        it changes anything."""
        refused = self.require_session(name)
        if refused:
            return refused
        response_name = RECORD_NAMES.get(name, (None, name + "Response"))[1]
        r = self.server_.records
        with self.state.lock:
            user_id = self.session["user"]
            user = self.state.users[user_id]
            fields = change(user_id, user)
            if fields is None:
                return r.make(response_name, error=TECHNICAL_ERROR)
            self.changed(user)
            return r.make(response_name, profile=self.profile_of(user_id), **fields)

    def registered(self, user, version):
        """A new player is known by the client version that registered them, as a live server
        keeps it: the client's tutorials for that version are theirs to play, where a profile
        without it counts every tutorial as played."""
        if version:
            user.setdefault("account", {})["RegistrationClientVersion"] = version
        if self.state.tutorials_played:
            user["tutorials"] = (1 << len(self.server_.records.enums["TutorialType"])) - 1

    def profile_of(self, user_id):
        """The player's profile record; its version grows with every change the player made."""
        r = self.server_.records
        user = self.state.users.get(user_id, {})
        cars = user.get("cars", [])
        fields = {}
        if cars:
            fields["lastUsedPlayerCarId"] = current_car(user)["id"]
        tutorials = user.get("tutorials", 0)
        if tutorials:
            fields["completedTutorials"] = tutorials.to_bytes((tutorials.bit_length() + 7) // 8,
                                                              "little")
        account = dict(user.get("account", {}))
        fields.update({k: v for k, v in account.items() if k != "username"})
        if "created" in user:
            fields["timeCreated"] = user["created"]
        if user.get("password_set"):
            fields["passwordSet"] = True
        if user.get("team"):
            team_id, position, joined = user["team"]
            fields.update(teamId=team_id, teamPosition=position, teamJoinTime=joined)
        elif user.get("team_joined"):
            # Out of a team, the last join still runs the cooldown before the next.
            fields["teamJoinTime"] = user["team_joined"]
        if user.get("emoji_packs"):
            fields["purchasedEmojiPacks"] = user["emoji_packs"]
        if user.get("tally"):
            fields["playerCarWinRatios"] = car_win_ratios(r, user)
        if user.get("hidden"):
            fields["hiddenProfile"] = True
        if user.get("mails"):
            fields["mails"] = [
                r.make("InternalMail", id=m["id"], type=MAIL_TYPE_REWARD, seen=m["seen"],
                       title="A gift", body="For the road", claimed=m["claimed"], date=m["date"],
                       rewards=[r.make("Prize", funds=m["funds"])])
                for m in user["mails"]]
        if user.get("crates"):
            fields["openCratesInfo"] = r.make("OpenCratesInfo", count=user["crates"]["count"],
                                              openFreeCrateDate=user["crates"]["free"])
        if user:
            fields.update(self.reward_profile_fields(user))
            fields.update(self.market_profile_fields(user))
            fields.update(self.mechanic_profile_fields(user))
            crew_profile_fields(r, user, fields)
            fields.update(self.offer_profile_fields(user))
            fields.update(self.ticket_profile_fields(user))
            fields.update(self.rating_profile_fields(user))
            self.underground_profile_fields(user, fields)
        # Every player holds the street licence of the compact sports class (that of the new
        # players' first cars), so the dealer sells them its cars, and the market is open with
        # the engine's blueprints that its lots are.
        # Beside them, what the unlock control has opened for this player.
        unlocked = sum(1 << r.enums["UnlockableContent"][name] for name in opened_content(user))
        fields["unlockedContent"] = unlocked.to_bytes((unlocked.bit_length() + 7) // 8, "little")
        if user:
            # Before the wallet is read: a level reached pays its premium funds into it.
            fields.update(achievement_operations.profile_fields(r, user, CAR_BRANDS))
        funds, premium = funds_of(self.state, user)
        return r.make("Profile", id=user_id, version=self.profile_version(user_id),
                      username=account.get("username", "player%d" % user_id),
                      funds=funds, premiumFunds=premium, **fields)

    @staticmethod
    def suspension_tuning_config(r):
        """What each suspension upgrade level gives, in percent: the storage's suspension cards
        show it."""
        levels = r.enums["SuspensionTuningLevel"]
        return r.make("SuspensionTuningConfig", levels={
            levels[name]: share for name, share in SUSPENSION_LEVEL_SHARES.items()})

    def profile_version(self, user_id):
        user = self.state.users.get(user_id, {})
        # A car traded away leaves the count of cars but still moves the version on.
        return (self.state.versions["profile"] + len(user.get("cars", [])) +
                2 * len(user.get("traded_car_ids", [])) +
                bin(user.get("tutorials", 0)).count("1") + user.get("edits", 0) +
                user.get("selections", 0) - user.get("hidden_profile", 0))

    def player_cars_of(self, user_id):
        r = self.server_.records
        cars = self.state.users.get(user_id, {}).get("cars", [])
        items = []
        for c in cars:
            item = r.make("PlayerCar", id=c["id"], carId=c["carId"],
                          version=1 + c.get("changes", 0))
            if c.get("name"):
                item.name = c["name"]
            if c.get("customization"):
                item.customization = self.stored_look(c)
            if c.get("blown"):
                item.engineBlown = True
                item.engineBlownRepairCost = REPAIR_COST
            self.put_upgrades(item, c)
            kit = c.get("suspension")
            if kit:
                e = r.enums
                item.suspensionActiveUpgrades = {1: r.make(
                    "SuspensionTuningUpgrade", type=e["SuspensionTuningType"][kit["type"]],
                    level=e["SuspensionTuningLevel"][kit["level"]], carId=c["carId"],
                    free=True)}
            if c.get("tuning") or c.get("upgrades"):
                item.details = self.race_details(c)
            rank = self.potential_rank_of(c)
            if rank is not None:
                item.potentialRank = rank
            items.append(item)
        changes = sum(c.get("changes", 0) for c in cars)
        hidden = self.state.users.get(user_id, {}).get("hidden_cars", 0)
        traded = self.state.users.get(user_id, {}).get("traded_car_ids", [])
        # The cars traded away are named as removed, so that a garage that still holds one
        # drops it.
        extra = {"removedItems": list(traded)} if traded else {}
        return r.make("PlayerCars",
                      version=(self.state.versions["playercars"] + len(cars) + changes - hidden +
                               2 * len(traded)), **extra,
                      items=items)

    def put_upgrades(self, item, car):
        """The car's saved gearbox and its bought and installed upgrades."""
        r = self.server_.records
        t = car.get("tuning")
        if t:
            item.activeTuning = r.make("GearboxTuning", finalDrive=t["finalDrive"],
                                       gears=t["gears"], overRevLimiter=t["overRevLimiter"])
            item.overRevLimiter = t["overRevLimiter"]
        ups = car.get("upgrades")
        if ups:
            item.activeUpgrades = {int(c): {int(u): i for u, i in units.items()}
                                   for c, units in ups["active"].items()}
            plus = ups.get("plus", {})
            item.purchasedUpgrades = {
                int(c): {int(u): {int(i): r.make("PlayerCarUpgrade", schema=schema,
                                                 plusPoints=plus.get(c, {}).get(u, {}).get(i))
                                  for i, schema in bought.items()}
                         for u, bought in units.items()}
                for c, units in ups["bought"].items()}

    def influence_of(self, car):
        """The sum of the installed upgrades' influences, category by category, unit by unit."""
        influence = empty_influence()
        ups = car.get("upgrades") or {"active": {}, "bought": {}}
        record = upgrades_record()
        for c, category in enumerate(CATEGORIES):
            for u, unit in enumerate(UNITS):
                installed = ups["active"].get(str(c), {}).get(str(u))
                if installed is None:
                    continue
                schema = ups["bought"][str(c)][str(u)][str(installed)]
                add_influence(influence, record, category, unit, schema)
        return influence

    def stock_potential(self, car_id):
        """The catalogue car's potential as it leaves the dealer, or None for a car without
        physics details."""
        entry = CATALOGUE.get(car_id)
        if entry is None or entry[0] not in CAR_DETAILS:
            return None
        details = self.server_.records.decode("CarDetails", CAR_DETAILS[entry[0]])
        return upgrade_potential(details, car_grip(details), details.revLimiter or 0)

    def potential_rank_of(self, car):
        """The player car's rank with its installed upgrades (0 in stock form), or None for a
        car without physics details."""
        base = self.stock_potential(car["carId"])
        if base is None:
            return None
        if not car.get("upgrades"):
            return 0
        r = self.server_.records
        entry = CATALOGUE[car["carId"]]
        stock = r.decode("CarDetails", CAR_DETAILS[entry[0]])
        influence = self.influence_of(car)
        original = car_grip(stock)
        grip = f32(r2(percent(influence["grip"]) * original + original))
        details = upgraded_details(r.decode("CarDetails", CAR_DETAILS[entry[0]]), influence,
                                   f32(displacement_of(entry) / 1000.0), 0,
                                   lambda rpm, t: r.make("TorqueCurveSample", rpm=rpm, torque=t))
        potential = upgrade_potential(details, grip, stock.revLimiter or 0)
        return potential_rank(base, max_potential(base), potential)

    def race_details(self, car):
        """The physics details the car races with: its catalogue car's, under its installed
        upgrades, with the rev limiter, final drive and gears of its saved gearbox."""
        r = self.server_.records
        entry = CATALOGUE.get(car["carId"])
        if entry is None or entry[0] not in CAR_DETAILS:
            return None
        details = r.decode("CarDetails", CAR_DETAILS[entry[0]])
        if car.get("upgrades"):
            upgraded_details(details, self.influence_of(car), f32(displacement_of(entry) / 1000.0),
                             0, lambda rpm, t: r.make("TorqueCurveSample", rpm=rpm, torque=t))
        t = car.get("tuning")
        if t:
            if t["overRevLimiter"]:
                details.revLimiter = t["overRevLimiter"]
            if t["finalDrive"]:
                details.finalDrive = t["finalDrive"]
            if t["gears"]:
                details.gears = list(t["gears"])
        return details

    def player_car(self, user_id, car_id):
        return next((c for c in self.state.users[user_id]["cars"] if c["id"] == car_id), None)

    @player_operation
    def on_GearboxTune(self, req, user_id):
        """Saves a car's active gearbox; the answer carries the changed car."""
        r = self.server_.records
        car = next((c for c in self.state.users[user_id]["cars"]
                    if c["id"] == req.playerCarId), None)
        if car is None:
            return r.make("GearboxTuneResponse", error=TECHNICAL_ERROR)
        if req.activeTuning is not None:
            t = req.activeTuning
            car["tuning"] = {"finalDrive": t.finalDrive or 0, "gears": list(t.gears or []),
                             "overRevLimiter": t.overRevLimiter or 0}
            car["changes"] = car.get("changes", 0) + 1
            self.state.save()
        return r.make("GearboxTuneResponse", playerCars=self.player_cars_of(user_id))

    @player_operation
    def on_Upgrade(self, req, user_id):
        """Installs a unit's part (a new one of the given schema, or one the car owns), takes
        one off (upgrade id 0) or empties the category (no unit); the answer carries the car
        with its upgrades and the details it now races with. A new part costs UPGRADE_PRICE
        funds, which the request must name as the list does; a part the car owns is free; a
        stored blueprint costs its colour's install price (`install_stored_blueprint`). A free
        lock kit of the storage (SUSPENSION_GIFT_BASE plus the car's catalogue id) is installed
        on its own car for nothing and leaves the storage. The test server keeps no other
        suspension kits."""
        r = self.server_.records
        car = self.player_car(user_id, req.playerCarId)
        if req.suspensionUpgradeInventoryId is not None and req.upgradeCategory is None:
            return self.install_gift_kit(req, user_id, car)
        c = req.upgradeCategory
        if (car is None or c is None or not 0 <= c < len(CATEGORIES) or
                req.suspensionUpgradeInventoryId is not None or
                req.suspensionUpgradeId is not None):
            return r.make("UpgradeResponse", error=TECHNICAL_ERROR)
        ups = car.get("upgrades") or {"active": {}, "bought": {}}
        active = ups["active"].setdefault(str(c), {})
        upgrade_id = None
        if req.upgradeUnit is None:
            active.clear()
        else:
            u = req.upgradeUnit
            if not 0 <= u < len(UNITS) or UNITS[u] not in upgrades_record()[CATEGORIES[c]]:
                return r.make("UpgradeResponse", error=TECHNICAL_ERROR)
            bought = ups["bought"].setdefault(str(c), {}).setdefault(str(u), {})
            if req.blueprintId is not None:
                upgrade_id = self.install_stored_blueprint(req, user_id, car, ups)
                if upgrade_id is None:
                    return r.make("UpgradeResponse", error=TECHNICAL_ERROR)
            elif req.upgradeSchema:
                try:
                    add_influence(empty_influence(), upgrades_record(), CATEGORIES[c],
                                  UNITS[u], req.upgradeSchema)
                except InvalidUpgrade:
                    return r.make("UpgradeResponse", error=TECHNICAL_ERROR)
                price = req.upgradePrice
                user = self.state.users[user_id]
                kits = (self.state.part_kits
                        if (CATEGORIES[c], UNITS[u]) == KITS_PART else 0)
                # A kits price is met only with the kits paid as premium funds, and funds the
                # player lacks are paid in premium funds at the configuration's rate.
                if not self.pay_install(user, price, UPGRADE_PRICE, kits * KIT_PREMIUM):
                    return r.make("UpgradeResponse", error=TECHNICAL_ERROR)
                upgrade_id = max([int(i) for i in bought] + [0]) + 1
                bought[str(upgrade_id)] = req.upgradeSchema
                active[str(u)] = upgrade_id
            elif req.upgradeId == 0:
                active.pop(str(u), None)
            elif req.upgradeId is not None and str(req.upgradeId) in bought:
                upgrade_id = req.upgradeId
                active[str(u)] = upgrade_id
            else:
                return r.make("UpgradeResponse", error=TECHNICAL_ERROR)
        car["upgrades"] = ups
        car["changes"] = car.get("changes", 0) + 1
        self.state.save()
        fields = {"upgradeId": upgrade_id} if upgrade_id is not None else {}
        return r.make("UpgradeResponse", profile=self.profile_of(user_id),
                      playerCars=self.player_cars_of(user_id), **fields)

    def pay_install(self, user, price, cost, premium_due):
        """Takes an install's price: COST funds, the part of them the player lacks paid in
        premium funds at the configuration's rate, and PREMIUM_DUE premium funds more; the
        request's PRICE must name exactly that. False, with nothing taken, when it does not
        or the player holds too little."""
        premium = (price.premiumAmount or 0) if price is not None else 0
        funds = (price.amount or 0) if price is not None else 0
        short = cost - funds
        converted = 0 if short < 1 else max(1, short // FUNDS_PER_PREMIUM)
        if (price is None or not 0 <= funds <= cost or premium != premium_due + converted or
                price.consumables or funds_of(self.state, user)[0] < funds or
                (premium and not self.pay(user, premium))):
            return False
        user["spent"] = user.get("spent", 0) + funds
        return True

    def install_stored_blueprint(self, req, user_id, car, ups):
        """Installs the stored blueprint the request names on the car it is for, in its own
        category and unit, for its colour's install price (`market_operations.install_funds`);
        the blueprint leaves the storage and the car owns the part, with its colour, from then
        on. The new upgrade id, or None when the blueprint, its place or the price is wrong."""
        user = self.state.users[user_id]
        c, u = req.upgradeCategory, req.upgradeUnit
        blueprint = self.stored_blueprint(user, req.blueprintId)
        if (blueprint is None or blueprint.carId != car["carId"] or blueprint.category != c or
                blueprint.unit != u or blueprint.schema is None):
            return None
        try:
            add_influence(empty_influence(), upgrades_record(), CATEGORIES[c], UNITS[u],
                          blueprint.schema)
        except InvalidUpgrade:
            return None
        plus_points = blueprint.plusPoints or 0
        cost = market_operations.install_funds(plus_points, UPGRADE_PRICE)
        if cost is None or not self.pay_install(user, req.upgradePrice, cost, 0):
            return None
        self.take_stored_blueprint(user, req.blueprintId)
        bought = ups["bought"].setdefault(str(c), {}).setdefault(str(u), {})
        upgrade_id = max([int(i) for i in bought] + [0]) + 1
        bought[str(upgrade_id)] = blueprint.schema
        ups.setdefault("plus", {}).setdefault(str(c), {}).setdefault(str(u), {})[
            str(upgrade_id)] = plus_points
        ups["active"].setdefault(str(c), {})[str(u)] = upgrade_id
        user["blueprints_installed"] = user.get("blueprints_installed", 0) + 1
        return upgrade_id

    def install_gift_kit(self, req, user_id, car):
        """The suspension tutorial's install of the car's free lock kit: the car holds it as
        its active lock kit from then on, and the storage no longer does."""
        r = self.server_.records
        user = self.state.users[user_id]
        price = req.upgradePrice
        kit_car = req.suspensionUpgradeInventoryId - market_operations.SUSPENSION_GIFT_BASE
        if (car is None or car["carId"] != kit_car or req.suspensionUpgradeId is not None or
                kit_car not in self.suspension_gift_cars(user) or
                (price is not None and (price.amount or price.premiumAmount or
                                        price.consumables))):
            return r.make("UpgradeResponse", error=TECHNICAL_ERROR)
        user.setdefault("kits_installed", []).append(kit_car)
        car["suspension"] = {"type": "LOCK_KIT", "level": "BASIC"}
        car["changes"] = car.get("changes", 0) + 1
        self.state.save()
        return r.make("UpgradeResponse", profile=self.profile_of(user_id),
                      playerCars=self.player_cars_of(user_id))

    @player_operation
    def on_UpgradeSale(self, req, user_id):
        """Sells a part the car owns to the game: it leaves the car, installed or not, for what
        the game pays for an installed upgrade (a part the test server keeps has no plus
        points), which the request must name in funds alone."""
        r = self.server_.records
        car = self.player_car(user_id, req.playerCarId)
        ups = (car or {}).get("upgrades") or {"active": {}, "bought": {}}
        c, u, upgrade_id = str(req.upgradeCategory), str(req.upgradeUnit), str(req.upgradeId)
        bought = ups["bought"].get(c, {}).get(u, {})
        price = req.salePrice
        funds = market_operations.SALE_FUNDS[0]
        if (upgrade_id not in bought or price is None or (price.amount or 0) != funds or
                price.premiumAmount or price.consumables):
            return r.make("UpgradeSaleResponse", error=TECHNICAL_ERROR)
        del bought[upgrade_id]
        active = ups["active"].get(c, {})
        if str(active.get(u)) == upgrade_id:
            del active[u]
        user = self.state.users[user_id]
        self.give(user, funds=funds)
        user["parts_sold"] = user.get("parts_sold", 0) + 1
        car["changes"] = car.get("changes", 0) + 1
        self.changed(user)
        return r.make("UpgradeSaleResponse", profile=self.profile_of(user_id),
                      playerCars=self.player_cars_of(user_id))

    @player_operation
    def on_EngineRepair(self, req, user_id):
        """Mends the blown engine of one of the player's cars for REPAIR_COST funds, which the
        request must name; an engine that runs, or too few funds, is refused."""
        r = self.server_.records
        user = self.state.users[user_id]
        car = self.player_car(user_id, req.playerCarId)
        price = req.price
        if (car is None or not car.get("blown") or price is None or
                (price.amount or 0) != REPAIR_COST or price.premiumAmount or
                funds_of(self.state, user)[0] < REPAIR_COST):
            return r.make("EngineRepairResponse", error=TECHNICAL_ERROR)
        user["spent"] = user.get("spent", 0) + REPAIR_COST
        car["blown"] = False
        car["changes"] = car.get("changes", 0) + 1
        user["repairs"] = user.get("repairs", 0) + 1
        self.state.save()
        return r.make("EngineRepairResponse", profile=self.profile_of(user_id),
                      playerCars=self.player_cars_of(user_id))

    @player_operation
    def on_CareerRaceStart(self, req, user_id):
        """Starts the career's due race: the answer's state carries a token, the player car's
        details as it races them (upgraded and tuned) and the opponent in its stock car."""
        r = self.server_.records
        car = self.player_car(user_id, req.playerCarId)
        if car is None:
            return r.make("CareerRaceStartResponse", error=TECHNICAL_ERROR)
        user = self.state.users[user_id]
        if req.rentCarId is not None:
            # A rented car races its stock details, once for each offer.
            details = self.rented_details(user, req.rentCarId)
            if details is None:
                return r.make("CareerRaceStartResponse", error=TECHNICAL_ERROR)
            user["rent_offer"] = []
            user["rented_races"] = user.get("rented_races", 0) + 1
        else:
            # The player's own car races only in a class that the stage admits.
            entry = CATALOGUE.get(car["carId"])
            stage_nr, _ = self.career_position(user)
            if (entry is not None and not self.state.career_any_car and
                    (entry[5], entry[6]) not in self.career_classes(stage_nr)):
                return r.make("CareerRaceStartResponse", error=TECHNICAL_ERROR)
            details = self.race_details(car)
        if details is None:
            stock = self.catalogue_car(car["carId"], 1)
            details = stock.details
        stage_nr, race_nr = self.career_position(user)
        if stage_nr >= CAREER_STAGES:
            # A finished career has no race left to start.
            return r.make("CareerRaceStartResponse", error=TECHNICAL_ERROR)
        race = self.career(stage_nr, race_nr).currentStage.races[race_nr]
        opponent_id = race.opponent.opponentCar.carId
        opponent_car = r.make("OpponentCar", carId=opponent_id,
                              details=self.catalogue_car(opponent_id, 1).details,
                              potentialRank=race.opponent.opponentCar.potentialRank)
        run = self.career_opponent_run(opponent_id)
        user["careerOpponentMillis"] = run.raceTime
        opponent = r.make("OpponentGame", opponent=r.make("Opponent"),
                          opponentCar=opponent_car, eventType=0, raceDetails=run)
        token = os.urandom(8).hex()
        self.state.users[user_id]["careerToken"] = token
        # The player car the race is counted for in the profile's tally of races run and won;
        # a race in a rented car counts for none of the player's cars.
        self.state.users[user_id].pop("careerCar", None)
        if req.rentCarId is None:
            self.state.users[user_id]["careerCar"] = car["id"]
        state = r.make("CareerState", token=token, playerCarDetails=details,
                       opponentGame=opponent, timeCreatedInMillis=int(time.time() * 1000))
        return r.make("CareerRaceStartResponse", state=state, repairCost=0,
                      maintenanceCost=0)

    @player_operation
    def on_CareerRaceEnd(self, req, user_id):
        """Ends the career race the token started, once: the player's run wins when it finished
        ahead of the opponent's recorded run, in the player's own car or a rented one. A win
        pays the race's award (and the stage's, after its last race) and moves the career on
        to the next race; the answer carries the career as it then stands."""
        r = self.server_.records
        user = self.state.users[user_id]
        if not req.token or req.token != user.get("careerToken"):
            return r.make("CareerRaceEndResponse", error=TECHNICAL_ERROR)
        del user["careerToken"]
        run = req.raceDetails
        millis = (run.raceTime or 0) if run is not None and not run.dnf else 0
        rival = user.pop("careerOpponentMillis", 0)
        win = bool(req.cheatWin) or (0 < millis < rival and not req.disqualified)
        result = r.make("RaceResult", win=win, verifiedRaceTime=millis)
        stage_nr, race_nr = self.career_position(user)
        won_cars = []
        car_id = user.pop("careerCar", None)
        if car_id is not None:
            self.count_race(user, car_id, win)
        if win:
            stage = self.career(stage_nr, race_nr).currentStage
            funds = stage.races[race_nr].award.funds or 0
            if race_nr + 1 < CAREER_RACES:
                race_nr += 1
            else:
                # The boss race closes its stage, the last one the career itself.
                funds += stage.stageAward.funds or 0
                for prize_car in stage.stageAward.prizeCars or []:
                    won_cars.append(self.park_car(user, prize_car.carId))
                stage_nr, race_nr = stage_nr + 1, 0
            user["career"] = {"stage": stage_nr, "race": race_nr}
            self.open_career_content(user)
            self.give(user, funds=funds)
            result.awards = r.make("RaceAwards", originalFunds=funds, totalFunds=funds)
            points = self.clan_race_points(user)
            if points:
                user["clanRacePoints"] = user.get("clanRacePoints", 0) + points
                result.awards.clanPoints = points
            self.changed(user)
        fields = {"playerCars": self.player_cars_of(user_id)} if won_cars else {}
        return r.make("CareerRaceEndResponse", profile=self.profile_of(user_id),
                      raceResult=result, career=self.career(stage_nr, race_nr), **fields)

    def open_career_content(self, user):
        """Opens what the career has come to (CAREER_UNLOCKS)."""
        open_career_content(self.state, self.server_.records, user)

    def count_race(self, user, car_id, win):
        """Counts a finished race of the player car `car_id` in the tally that the profile's
        RACES WON sums: every race the player ran in their own car, whatever its kind."""
        # Keys as text, as the state file keeps them.
        tally = user.setdefault("tally", {}).setdefault(str(car_id), [0, 0])
        tally[0] += 1
        tally[1] += 1 if win else 0
        self.changed(user)

    def park_car(self, user, car_id):
        """Puts a new car of catalogue car `car_id` in the player's garage; its player car id."""
        st = self.state
        player_car_id = st.next_car
        st.next_car += 1
        user["cars"].append({"id": player_car_id, "carId": car_id, "name": ""})
        st.save()
        return player_car_id

    def on_Sync(self, req):
        refused = self.require_session("Sync")
        if refused:
            return refused
        r = self.server_.records
        v = self.state.versions
        user = self.session["user"]
        fields = {}
        with self.state.lock:
            if (req.profileVersion or 0) != self.profile_version(user):
                fields["profile"] = self.profile_of(user)
            if (req.playerCarVersion or 0) != self.player_cars_of(user).version:
                fields["playerCars"] = self.player_cars_of(user)
        if (req.configVersion or 0) != v["config"]:
            timeout = self.state.network_timeout
            network = r.make("NetworkConfig", connectionTimeoutInSeconds=timeout,
                             readTimeoutInSeconds=timeout, writeTimeoutInSeconds=timeout,
                             keepAliveInSeconds=30) if r.has("NetworkConfig") else None
            fields["config"] = r.make("Config", version=v["config"], network=network,
                                      sessionMaxLifeTimeInSeconds=3600,
                                      sessionExpirationTimeInSeconds=1800,
                                      newPlayerSelectableCars=NEW_PLAYER_CARS,
                                      freeManagerRacesLimit=FREE_CREW_RACES_LIMIT,
                                      freePromoterRacesLimit=FREE_CREW_RACES_LIMIT,
                                      team=self.team_config(r),
                                      teamTournamentWinsCountThreshold=(
                                          team_event_operations.TEAM_WINS_THRESHOLD),
                                      realtimeConnectionConfig=realtime_server.connection_config(r),
                                      useCrateInsteadPrizeBox=not self.state.prize_boxes,
                                      skipCarClassTierCheckInCareer=self.state.career_any_car,
                                      outOfStockCars=list(self.state.out_of_stock) or None,
                                      crateConfig=r.make("CrateConfig",
                                                         freeCrateCoolDown=FREE_CRATE_COOLDOWN,
                                                         crateGoldPrice=CRATE_PRICE,
                                                         crate10GoldPrice=TEN_CRATES_PRICE,
                                                         contents=self.crate_contents(r),
                                                         rewardedCarsIds=set(CRATE_TRACK_CARS),
                                                         rewardedFeaturedCarsIds=set(
                                                             CRATE_FEATURED_CARS),
                                                         **CRATE_MILESTONES),
                                      videoOfferConfig=self.video_offer_config(r),
                                      fortuneWheelConfig=self.fortune_wheel_config(),
                                      achievementLevels=achievement_operations.level_records(r),
                                      **market_operations.config_fields(
                                          r, self.state.storage_slots),
                                      **mechanic_operations.config_fields(r),
                                      carClassTier=self.class_tier_config(r),
                                      notification=self.car_intro_notifications(),
                                      suspensionTuningConfig=self.suspension_tuning_config(r),
                                      **self.offer_config_fields(),
                                      **self.ticket_config_fields())
        with self.state.lock:
            fields.update(self.reward_configs(req))
            fields.update(self.products_of(req, self.state.prize_boxes))
        if (req.achievementConfigVersion or 0) != achievement_operations.CONFIG_VERSION:
            fields["achievementConfig"] = achievement_operations.config_record(r)
        if (req.carVersion or 0) < v["cars"]:
            fields["cars"] = r.make("Cars", items=[
                self.catalogue_car(i, version) for i, version in self.catalogue()
                if version > (req.carVersion or 0)])
        if "config" in fields or "cars" in fields:
            # Each catalogue car is priced under its own id (its priceId), at the dealer's price;
            # the new parts' price and what the game pays for parts stand beside them.
            with self.state.lock:
                car_price = self.dealer_car_price()
            fields["carPriceList"] = {car_id: r.make("Price", amount=car_price)
                                      for car_id, _ in self.catalogue()}
            fields["carPriceList"][UPGRADE_PRICE_ID] = r.make("Price", amount=UPGRADE_PRICE)
            for level in r.enums["SuspensionTuningLevel"].values():
                fields["carPriceList"][SUSPENSION_INSTALL_PRICE_ID + level] = r.make(
                    "Price", amount=SUSPENSION_INSTALL_FUNDS * level)
            fields["carPriceList"].update(self.styling_prices(r))
            fields["carCustomizationAssets"] = self.styling_assets(r)
            for price_id, funds in market_operations.sale_prices(r).items():
                fields["carPriceList"][price_id] = r.make("Price", amount=funds)
            if self.state.part_kits:
                fields["carPriceList"][UPGRADE_KITS_PRICE_ID] = r.make(
                    "Price", amount=UPGRADE_PRICE,
                    consumables={ENGINE_UPGRADE_KIT: self.state.part_kits})
        if (req.pricelistVersion or 0) != PRICELIST_VERSION:
            fields["pricelist"] = r.make("Pricelist", version=PRICELIST_VERSION, items={
                price_id: r.make("Price", premiumAmount=premium)
                for price_id, premium in {
                    **PROFILE_VISIBILITY_PRICES,
                    market_operations.SLOT_PRICE_ID: market_operations.SLOT_PRICE,
                    TEAM_JOIN_COOLDOWN_PRICE_ID: TEAM_JOIN_COOLDOWN_PRICE,
                    market_operations.REFRESH_PRICE_ID: market_operations.REFRESH_PRICE,
                    mechanic_operations.REST_HOUR_PRICE_ID: mechanic_operations.REST_HOUR_PRICE,
                    KIT_PRICE_ID: KIT_PREMIUM,
                    **CREW_PACKAGE_PRICES}.items()})
            fields["pricelist"].items.update(self.styling_pricelist(r))
            fields["pricelist"].items.update(underground_operations.booster_pricelist(r))
        fields.update(self.drift_config_fields(req))
        content = r.enums["UnlockableContent"]
        fields["careerUnlocksObsolette"] = [
            {race: [content[name] for name in names]
             for (at, race), names in sorted(CAREER_UNLOCKS.items()) if at == stage}
            for stage in range(CAREER_STAGES)]
        return r.make("SyncResponse", time=int(time.time()), **fields)

    @staticmethod
    def class_tier_config(r):
        """Every car class and tier's conversion of missing funds into premium funds."""
        key = r.types["CarClassTier"]
        if key.__hash__ is None:  # the generated record has no hash of its own
            key.__hash__ = lambda k: hash((k.carClass, k.tier))
        return {r.make("CarClassTier", carClass=c, tier=t):
                r.make("CarClassTierConfig", priceToPremiumDivisor=FUNDS_PER_PREMIUM)
                for c in r.enums["CarClass"].values() for t in r.enums["Tier"].values()}

    @staticmethod
    def video_offer_config(r):
        """The videos of the lobby's free gifts, each with what it pays and its wait between two
        views: gold, cash and a consumable."""
        types = r.enums["VideoOfferType"]
        pays = {"FREE_GOLD_LOBBY": {"goldCount": FREE_GIFT_GOLD},
                "FREE_CASH": {"cashCount": FREE_GIFT_CASH},
                "CONSUMABLE": {"consumablesCount": 1}}
        return r.make("VideoOfferConfig", typeConfigs={
            types[name]: r.make("VideoOfferTypeConfig", type=types[name], active=True,
                                cooldownInSeconds=FREE_GIFT_COOLDOWN, excludedEventTypes=[],
                                **amount)
            for name, amount in pays.items()})

    @staticmethod
    def team_config(r):
        """The team leagues' table: a team's rating gives its rank and how many members it
        takes (league and level as their enum numbers, BRONZE 1, ONE 1)."""
        if not r.has("TeamConfig"):
            return None
        level = lambda rating, size, bonus: r.make(
            "TeamLeagueLevelConfig", rating=rating, teamSizeLimit=size, passiveBonusInPercent=bonus)
        return r.make("TeamConfig", entries={
            league: {number: level(*figures) for number, figures in levels.items()}
            for league, levels in TEAM_LEVELS.items()},
            bonuses=[r.make("TeamBonus", **TEAM_BOOSTER)],
            teamJoinCooldownInSeconds=TEAM_JOIN_COOLDOWN)

    def team_money(self, user_id, funds):
        """What a won race's `funds` bring a member of a team besides: the passive bonus in
        percent of the level the team's rating reached (TEAM_LEVELS), as the award's fields
        (none for a player in no team) and the amount, which the wallet takes with the race's."""
        team_id = self.team_of(user_id)
        if team_id is None:
            return {}, 0
        rating = self.state.teams[team_id].get("rating", 0)
        percent = 0
        for levels in TEAM_LEVELS.values():
            for level_rating, _, bonus in levels.values():
                if rating >= level_rating:
                    percent = bonus
        money = funds * percent // 100
        return {"bonusFundsTeam": money, "bonusFundsTeamInPercent": percent}, money

    @staticmethod
    def crate_contents(r):
        """The crates' drop table, one option for each entry of CRATE_DROPS."""
        def prize(kind, amount):
            if kind == "funds":
                return r.make("Prize", funds=amount)
            if kind == "premium":
                return r.make("Prize", premiumFunds=amount)
            if kind == "kits":
                return r.make("Prize", consumables=[r.make("PrizeConsumable", consumable=1,
                                                             amount=amount)])
            if kind == "blueprint":
                return r.make("Prize", blueprints=[r.make("UpgradeBlueprint", carId=1, category=0,
                                                            unit=0, plusPoints=amount)])
            return r.make("Prize", prizeCars=[r.make("PrizeCar", carId=amount)])
        return [r.make("CrateContentOption", probability=weight, prize=prize(kind, amount))
                for weight, kind, amount in CRATE_DROPS]

    def catalogue(self):
        """(car id, version) of every car of the current catalogue version; the cars the
        achievement levels unlock stand in it from the first version."""
        v = self.state.versions["cars"]
        level_cars = achievement_operations.LEVEL_CARS
        cars = {i: 1 for i in NEW_PLAYER_CARS}
        cars.update((i, 1) for i in level_cars)
        # Each version past the first adds the next car the catalogue does not hold yet.
        i = len(NEW_PLAYER_CARS)
        for version in range(2, v + 1):
            i += 1
            while i in cars:
                i += 1
            cars[i] = version
        # The car being introduced comes again with the version its introduction raised, so
        # that a game holding it already takes its introduction's look.
        intro = self.state.car_intro
        if intro is not None and intro["car"] in cars:
            cars[intro["car"]] = max(cars[intro["car"]], v)
        return sorted(cars.items())

    def dealer_car_price(self):
        """The funds every dealer car costs: the "amount car" control's, else DEALER_CAR_PRICE.
        The price list shows it and a purchase takes it, so the two never disagree."""
        with self.state.lock:
            return self.state.amounts.get("car", DEALER_CAR_PRICE)

    def ml_discount_price(self, car_id):
        """The funds the car costs under a running personal discount, or None."""
        ml = self.state.ml_discount
        if ml is None or ml["car"] != car_id or time.time() >= ml["ends"]:
            return None
        return self.dealer_car_price() * (100 - ml["percent"]) // 100

    def catalogue_car(self, car_id, version):
        r = self.server_.records
        entry = CATALOGUE.get(car_id)
        ml = self.state.ml_discount
        flags = {"mlCar": True} if ml is not None and ml["car"] == car_id else {}
        if entry is None:
            return r.make("Car", id=car_id, version=version, model="Model %d" % car_id,
                          modelShort="Model %d" % car_id, assetName="car%02d" % car_id,
                          brandId=car_id, active=True, priceId=car_id, **flags)
        asset, model, short, engine, engine_type, cls, tier, t60, t14 = entry
        power, weight, grip = CAR_FIGURES[asset][2:5]
        stats = r.make("CarShopStats", power=power, weight=weight, grip=grip,
                       time60mphInMillis=t60, time14mileInMillis=t14)
        brand_id, brand = BRANDS[car_id]
        details = r.decode("CarDetails", CAR_DETAILS[asset]) if asset in CAR_DETAILS else None
        # The styling's prices (customization_operations.py), beside the factory paints an
        # introduction names.
        flags["customizations"] = self.styling_customizations(
            r, self.car_intro_customizations(car_id))
        return r.make("Car", id=car_id, version=version, model=model, modelShort=short,
                      assetName=asset, brandId=brand_id, brandName=brand, cls=cls, tier=tier,
                      engine=engine_type,
                      engineName=engine, time60mphInMillis=t60, time14mileInMillis=t14,
                      shopStats=stats, details=details, active=True,
                      powerRating=power_rating(entry), displacement=displacement_of(entry),
                      upgrades=self.upgrades_wire(car_id), priceId=car_id,
                      suspensionTunings=self.suspension_tunings_wire(r), **flags)

    @staticmethod
    def suspension_tunings_wire(r):
        """What fitting each suspension upgrade costs: the same for every type and car, by
        level."""
        levels = r.enums["SuspensionTuningLevel"]
        by_level = {level: r.make("SuspensionTuningAttribute", level=level,
                                  installPriceId=SUSPENSION_INSTALL_PRICE_ID + level)
                    for level in levels.values()}
        return r.make("SuspensionTuningAttributes", attributes={
            kind: by_level for kind in r.enums["SuspensionTuningType"].values()})

    def upgrades_wire(self, car_id=None):
        """The catalogue car's upgrade record: what each unit of each category may raise, and
        the most the car's potential may reach, against which the game ranks the car."""
        r = self.server_.records
        base = self.stock_potential(car_id) if car_id is not None else None
        potential = {"potential": r.make("UpgradePotential", **max_potential(base))} if base else {}

        def attributes(values, priced, price_id=UPGRADE_PRICE_ID):
            price = ({"installPriceMap": market_operations.install_price_map(price_id),
                      **market_operations.sale_price_maps()} if priced else {})
            return r.make("UpgradeAttributes", **values, **price)

        def price_id(category, unit):
            kits = self.state.part_kits and (category, unit) == KITS_PART
            return UPGRADE_KITS_PRICE_ID if kits else UPGRADE_PRICE_ID

        assemblies = {category: r.make("UpgradeAssembly", primary=0,
                                       **{k: attributes(v, k != "share", price_id(category, k))
                                          for k, v in units.items()})
                      for category, units in upgrades_record().items()}
        return r.make("Upgrades", quota=r.make("UpgradeQuota", **UPGRADE_QUOTA), **assemblies,
                      improverSalePriceMap=market_operations.improver_sale_price_map(r),
                      **potential)

    def challenge_events_version(self):
        """The version of every car's event list: it changes whenever the events do."""
        intro = self.state.car_intro
        over = 1 if intro is not None and time.time() >= intro["ends"] else 0
        return (1 + self.tournament_events_version() + self.state.short_term_version +
                self.state.unlocks_version + self.state.car_intro_version + over +
                self.clan_events_version())

    def on_ChallengeEventSync(self, req):
        """The car's game events: the team tournament's (`team_event_operations.py`) when the
        player races it in this car, the weekly short-term event
        (`weekly_event_operations.py`) while it runs, the special race set
        (`special_race_set_operations.py`) once the player's progress opened it, the club
        tournament (`clan_tournament_operations.py`) once the daily events are open, with the
        club points the player earned in it, and the live drag and drift events
        (`realtime_server.py`) once the player's progress opened them, none else. A car whose list the game does not hold yet (any
        version but the server's) is sent the complete list, and one that holds it only the
        version. Either way the answer names the event types that stay locked for the player,
        each with the event group that opens it, as a live server does."""
        refused = self.require_session("ChallengeEventSync")
        if refused:
            return refused
        r = self.server_.records
        user = self.state.users.get(self.session["user"], {})
        fields = {}
        with self.state.lock:
            version = self.challenge_events_version()
            if (req.challengeEventSyncVersion or 0) != version:
                car = self.player_car(self.session["user"], req.playerCarId)
                fields["allEvents"] = ([] if car is None else
                                       self.tournament_events(self.session["user"], car) +
                                       self.short_term_events(car) +
                                       self.car_intro_events(car, self.session["user"]) +
                                       self.special_set_events(self.session["user"]) +
                                       self.clan_events(self.session["user"]) +
                                       self.underground_events(self.session["user"]) +
                                       self.realtime_events(opened_content(user)))
                fields["earnedClanPoints"] = user.get("clanRacePoints", 0)
        names = {v: k for k, v in r.enums["UnlockableContent"].items()}
        opened = opened_content(user)
        if self.state.car_intro is not None:
            opened = opened | {"EVENT_GROUP_CAR_INTRO"}
        groups = importlib.import_module("network_event.constants").EVENT_GROUP_MAP
        fields["lockedEventTypes"] = [
            r.make("EventTypeInfo", unlockableContent=group, eventType=event_type)
            for group, types in groups.items() if names.get(group) not in opened
            for event_type in types]
        with self.state.lock:
            final = self.league_final_stats(self.session["user"])
        if final is not None:
            fields["leagueLeaderboardStats"] = final
        details = r.make("ChallengeEventSyncDetails", version=version, **fields)
        return r.make("ChallengeEventSyncResponse", syncDetails=details)

    def on_PurchaseCar(self, req):
        refused = self.require_session("PurchaseCar")
        if refused:
            return refused
        r = self.server_.records
        st = self.state
        with st.lock:
            if req.carId is None or req.carId not in dict(self.catalogue()):
                return r.make("PurchaseCarResponse", error=TECHNICAL_ERROR)
            user_id = self.session["user"]
            user = st.users[user_id]
            # A new player's first car is one of the new players' cars and free; every later car
            # costs the dealer's price in funds.
            if not user["cars"] and req.carId not in NEW_PLAYER_CARS:
                return r.make("PurchaseCarResponse", error=TECHNICAL_ERROR)
            # A car an achievement level unlocks is not for sale before that level.
            if req.carId in achievement_operations.locked_cars(user, CAR_BRANDS):
                return r.make("PurchaseCarResponse", error=TECHNICAL_ERROR)
            if user["cars"]:
                funds = funds_of(st, user)[0]
                # The price the player was shown must be the list's, or the personal discount's
                # while it runs.
                cost = self.ml_discount_price(req.carId)
                if cost is None:
                    cost = self.dealer_car_price()
                price = req.purchasePrice
                if (funds < cost or price is None or
                        (price.amount or 0) != cost or price.premiumAmount):
                    return r.make("PurchaseCarResponse", error=TECHNICAL_ERROR)
                user["spent"] = user.get("spent", 0) + cost
            car_id = st.next_car
            st.next_car += 1
            user["cars"].append({"id": car_id, "carId": req.carId, "name": req.name or ""})
            st.save()
            offer = self.car_upgrade_offer() if len(user["cars"]) > 1 else None
            return r.make("PurchaseCarResponse", profile=self.profile_of(user_id),
                          playerCarId=car_id, playerCars=self.player_cars_of(user_id),
                          carUpgradeOffer=offer)

    @player_operation
    def on_CompleteTutorial(self, req, user_id):
        st = self.state
        if req.type is not None and req.type >= 0:
            st.users[user_id]["tutorials"] = st.users[user_id].get("tutorials", 0) | (
                1 << req.type)
            st.save()
        return self.server_.records.make("CompleteTutorialResponse",
                                         profile=self.profile_of(user_id))

    def on_LobbySync(self, req):
        refused = self.require_session("LobbySync")
        if refused:
            return refused
        with self.state.lock:
            online = sum(1 for s in self.state.sessions.values() if not s["replaced"])
        fields = {}
        versions = req.eventsVersions
        with self.state.lock:
            user = self.session["user"]
            stage_nr, race_nr = self.career_position(self.state.users.get(user, {}))
        if (versions is None or
                (versions.careerLastModified or 0) != career_stamp(stage_nr, race_nr)):
            fields["career"] = self.career(stage_nr, race_nr)
        sets = self.car_series_sets()
        if sets is not None and (versions is None or
                                 (versions.carSeriesLastModified or 0) != sets.lastModified):
            fields["carSeriesSets"] = sets
        with self.state.lock:
            # What changed on the server meanwhile (another device, a control) reaches the game
            # with the lobby's next sync: a profile or garage the game holds an older version of
            # comes with the answer.
            if (req.profileVersion or 0) != self.profile_version(user):
                fields["profile"] = self.profile_of(user)
            cars = self.player_cars_of(user)
            if (req.playerCarsVersion or 0) != cars.version:
                fields["playerCars"] = cars
        fields.update(self.season_fields(versions))
        fields.update(self.rumble_fields())
        fields.update(self.drift_event_fields(
            user, opened_content(self.state.users.get(user, {})), versions))
        with self.state.lock:
            fields["purchaseGoods"] = self.goods_of(user)
            # The prizes of finished real-time leagues, paid as they are given.
            awards = self.league_awards(user)
            if awards is not None:
                fields.update(eventsAwards=awards, profile=self.profile_of(user))
        return self.server_.records.make("LobbySyncResponse", onlinePlayersCount=41 + online,
                                         **fields)

    def goods_of(self, user_id):
        """The shop's catalogue as this player sees it: one tab of the goods, with counts."""
        r = self.server_.records
        bought = self.state.users.get(user_id, {}).get("purchases", {})
        goods = []
        amounts = self.state.amounts
        for good_id, (premium, funds) in GOODS.items():
            if good_id == "online_cash_pack" and "good" in amounts:
                premium = amounts["good"]
            price = r.make("GoodPrice", price=r.make("Price", premiumAmount=premium))
            prize = r.make("GoodPrize", prize=r.make("Prize", funds=funds))
            goods.append(r.make("PurchaseGood", id=good_id, price=price, prizes=[prize],
                                purchasedTimes=bought.get(good_id, 0),
                                localizedName=r.make("Variant",
                                                     value_string=GOOD_NAMES[good_id])))
        pack = r.make("GoodPrize", prize=r.make("Prize", emojiPackType=EMOJI_PACK_1))
        goods.append(r.make("PurchaseGood", id=EMOJI_PACK_GOOD, prizes=[pack],
                            localizedName=r.make("Variant",
                                                 value_string=GOOD_NAMES[EMOJI_PACK_GOOD]),
                            uniqueGoodType=r.enums["UniqueGoodType"]["EMOJIS"],
                            price=r.make("GoodPrice", price=r.make(
                                "Price", premiumAmount=EMOJI_PACK_PRICE)),
                            purchasedTimes=bought.get(EMOJI_PACK_GOOD, 0)))
        extra = ["online_many_%d" % i for i in range(amounts.get("goods", 0))]
        for good_id in extra:
            goods.append(r.make("PurchaseGood", id=good_id, prizes=[
                r.make("GoodPrize", prize=r.make("Prize", funds=10))],
                localizedName=r.make("Variant", value_string="%s,shopGoodMany,Handful of cash,"
                                     "Горсть денег" % good_id),
                price=r.make("GoodPrice", price=r.make("Price", premiumAmount=1))))
        tiles = [r.make("GoodShopTile", goodId=good_id, active=True, span=1)
                 for good_id in list(GOODS) + extra]
        # A tab's title comes with it as a server text: an id, a key, then one text per
        # language in the client's order (English, Russian, ...).
        tab = r.make("GoodShopTabConfig", active=True, tiles=tiles, localizedName=r.make(
            "Variant", value_string="Goldpack,shopTabPacks,Cash packs,Наборы денег"))
        tab.name = "Goldpack"
        offers, places = self.offer_goods(bought)
        offers += self.rent_goods(bought)
        return r.make("PurchaseGoods", goods=goods + offers, popPlaces=places,
                      shop=r.make("GoodShopTabsConfig", tabs=[tab]))

    def on_PurchaseNotifyV2(self, req):
        refused = self.require_session("PurchaseNotifyV2")
        if refused:
            return refused
        with self.state.lock:
            return self.server_.records.make("PurchaseNotifyResponseV2",
                                             profile=self.profile_of(self.session["user"]))

    @player_operation
    def on_PurchaseV2(self, req, user_id):
        """A good bought with premium funds: the price comes off, the funds it gives arrive."""
        r = self.server_.records
        st = self.state
        user = st.users[user_id]
        good_id = req.good.id if req.good is not None else None
        offered = self.buy_offer_good(user_id, good_id)
        if offered is None:
            offered = self.buy_rent_good(user_id, good_id)
        if offered is not None:
            return offered
        if good_id not in GOODS and good_id != EMOJI_PACK_GOOD:
            return r.make("PurchaseResponseV2", error=TECHNICAL_ERROR)
        premium, funds = GOODS.get(good_id, (EMOJI_PACK_PRICE, 0))
        wallet = user.setdefault("wallet", {})
        if STARTING_PREMIUM + wallet.get("premium", 0) < premium:
            # The interface has no code of its own for missing premium funds: the server
            # refuses them as the dealer refuses missing funds.
            return r.make("PurchaseResponseV2", error=r.error("TECHNICAL_ERROR"))
        wallet["premium"] = wallet.get("premium", 0) - premium
        wallet["funds"] = wallet.get("funds", 0) + funds
        purchases = user.setdefault("purchases", {})
        purchases[good_id] = purchases.get(good_id, 0) + 1
        if good_id == EMOJI_PACK_GOOD:
            user["emoji_packs"] = [EMOJI_PACK_1]
        user["edits"] = user.get("edits", 0) + 1
        st.save()
        return r.make("PurchaseResponseV2", profile=self.profile_of(user_id),
                      purchaseGoods=self.goods_of(user_id))

    @staticmethod
    def career_position(user):
        """(stage, race) the player's career is at: where the career races won left it, or the
        first race of the stage after the stages the "invest" control completed, if further."""
        won = user.get("career", {"stage": 0, "race": 0})
        invested = min(user.get("invest", {}).get("stages", 0), CAREER_STAGES - 1)
        if invested > won["stage"]:
            return invested, 0
        return won["stage"], won["race"]

    def career_classes(self, stage_nr):
        """The (car class, tier) pairs that may race career stage `stage_nr`: those of the
        class level of the stage's number (D for the first, then C and B), the fun class left
        out, as the career's licences climb the class ladder one level a stage."""
        levels = self.server_.records.constants.get("CAR_CLASS_LEVELS", {})
        return sorted((c, t) for t, classes in levels.items() for c, level in classes.items()
                      if level == stage_nr and c != FUN_CLASS)

    def car_class_level(self, car_id):
        """The class level (CarClassLevel) of catalogue car `car_id`'s class and tier; 0 when the
        catalogue does not know it."""
        entry = CATALOGUE.get(car_id)
        levels = self.server_.records.constants.get("CAR_CLASS_LEVELS", {})
        if entry is None:
            return 0
        return levels.get(entry[6], {}).get(entry[5], 0)

    def career_opponent_run(self, car_id):
        """The recorded run a career opponent drives in catalogue car `car_id`: its car's own
        late-shifting run and the time it takes, or the time `career_time` names."""
        entry = CATALOGUE.get(car_id)
        first, step, millis = CAREER_OPPONENT_RUNS.get(entry[0] if entry else None,
                                                       CAREER_OPPONENT_DEFAULT_RUN)
        frames = [first + k * step for k in range(CAREER_OPPONENT_UPSHIFTS)]
        if self.state.career_millis is not None:
            millis = self.state.career_millis
        return self.server_.records.make(
            "RaceDetails", raceTime=millis, preparationFrames=CAREER_OPPONENT_PREPARATION,
            gearFrames=frames, distance=realtime_server.DISTANCE_1_4)

    def career(self, completed=0, race_nr=0):
        """A player's career: at race `race_nr` of the stage after `completed` stages (a new
        player's is at the first race of the first stage). With every stage completed the
        career is finished: its current stage number is the number of stages, its current
        stage record the last stage's, and no stage is ahead."""
        r = self.server_.records

        def race(stage, number):
            # The rival races its car in stock form (`on_CareerRaceStart`), so its rank is the
            # stock car's, as the player's own car ranks before its first part: a made-up
            # higher rank would have the game call an easy rival's car much stronger.
            car = NEW_PLAYER_CARS[(stage * CAREER_RACES + number) % len(NEW_PLAYER_CARS)]
            rank = self.potential_rank_of({"carId": car}) or 0
            if self.state.career_rank is not None:
                rank = self.state.career_rank
            opponent = r.make("ShortOpponentGame", opponent=r.make("Opponent"),
                              opponentCar=r.make("ShortOpponentCar", carId=car,
                                                 potentialRank=rank),
                              distance=2, opponentComplexity=0)
            return r.make("CareerRaceInfo", award=r.make("Prize", funds=100 + 50 * stage),
                          opponent=opponent, raceTrack=9)

        def stage(n):
            award = r.make("Prize", funds=1000 * (n + 1))
            if self.state.career_car:
                award.prizeCars = [r.make("PrizeCar", carId=self.state.career_car)]
            pairs = [r.make("CarClassTier", carClass=c, tier=t)
                     for c, t in self.career_classes(n)]
            restrictions = r.make("EventRestrictions", carClassTiers=pairs, playerLicense=n)
            return r.make("CareerStageInfo", restrictions=restrictions,
                          races=[race(n, i) for i in range(CAREER_RACES)], stageAward=award)

        completed = min(completed, CAREER_STAGES)
        return r.make("Career", currentStageNr=completed, currentRaceNr=race_nr,
                      stagesCount=CAREER_STAGES,
                      currentStage=stage(min(completed, CAREER_STAGES - 1)),
                      uncompletedStages=[stage(n) for n in range(completed + 1, CAREER_STAGES)],
                      lastModified=career_stamp(completed, race_nr))

    @player_operation
    def on_UpdateProfile(self, req, user_id):
        """Binds or unbinds social ids ("" unbinds), sets the clan, name and address, and
        changes the password (the old one, when sent, must be the current one)."""
        r = self.server_.records
        st = self.state
        for field, error in ID_IN_USE.items():
            value = getattr(req, field)
            if value and st.owner_of(field, value) not in (None, user_id):
                return r.make("UpdateProfileResponse", error=error)
        for field, error in NAME_IN_USE.items():
            value = getattr(req, field)
            if value and st.owner_by_name(value, field) not in (None, user_id):
                return r.make("UpdateProfileResponse", error=error)
        user = st.users[user_id]
        if req.newPasswordHash is not None:
            if req.oldPasswordHash is not None and not hmac.compare_digest(
                    user["hash"], rehash(req.oldPasswordHash, user_id)):
                return r.make("UpdateProfileResponse", error=AUTHENTICATION_ERROR)
            user["hash"] = rehash(req.newPasswordHash, user_id)
            user["password_set"] = True
        account = user.setdefault("account", {})
        for field in ACCOUNT_FIELDS:
            value = getattr(req, field)
            if value is None:
                continue
            if value == "":
                account.pop(field, None)
            else:
                account[field] = value
        st.users[user_id]["edits"] = st.users[user_id].get("edits", 0) + 1
        st.save()
        return r.make("UpdateProfileResponse", profile=self.profile_of(user_id))

    @player_operation
    def on_PlayerCarSelect(self, req, user_id):
        r = self.server_.records
        cars = self.state.users[user_id]["cars"]
        if not any(c["id"] == req.playerCarId for c in cars):
            return r.make("PlayerCarSelectResponse", error=TECHNICAL_ERROR)
        user = self.state.users[user_id]
        if user.get("current") != req.playerCarId:
            user["current"] = req.playerCarId
            user["selections"] = user.get("selections", 0) + 1
            self.state.save()
        return r.make("PlayerCarSelectResponse", profile=self.profile_of(user_id))

    def on_SyncML(self, req):
        """Personal car discounts: a new set unless the client holds the current one."""
        refused = self.require_session("SyncML")
        if refused:
            return refused
        r = self.server_.records
        with self.state.lock:
            ml = self.state.ml_discount
            if ml is not None and time.time() < ml["ends"]:
                # The client keeps what the answer holds, so a running set is sent every time.
                car = r.make("MLCarDiscounts", carId=ml["car"], active=True,
                             discount=ml["percent"],
                             priceFunds=self.ml_discount_price(ml["car"]), pricePremiumFunds=0)
                return r.make("SyncMLResponse", mlCarDiscounts=r.make(
                    "MLCarsDiscounts", id=ml["id"], carsDiscounts={ml["car"]: car},
                    receiveTime=int(time.time()), expiredAt=int(ml["ends"])))
        if req.mlOfferId == "ml-1":
            return r.make("SyncMLResponse")
        return r.make("SyncMLResponse", mlCarDiscounts=r.make("MLCarsDiscounts", id="ml-1"))

    @player_operation
    def on_OpenFreeCrate(self, req, user_id):
        """The free crate, once a day: it holds FREE_CRATE_FUNDS funds."""
        r = self.server_.records
        st = self.state
        user = st.users[user_id]
        crates = user.setdefault("crates", {"count": 0, "free": 0})
        now = int(time.time())
        if now - crates["free"] < FREE_CRATE_COOLDOWN:
            return r.make("OpenFreeCrateResponse", error=TECHNICAL_ERROR)
        crates["count"] += 1
        crates["free"] = now
        wallet = user.setdefault("wallet", {})
        wallet["funds"] = wallet.get("funds", 0) + FREE_CRATE_FUNDS
        user["edits"] = user.get("edits", 0) + 1
        kit = self.crate_nitro_kit(user)
        st.save()
        prize = r.make("Prize", funds=FREE_CRATE_FUNDS,
                       blueprints=[kit.upgradeBlueprint] if kit else None)
        return r.make("OpenFreeCrateResponse", profile=self.profile_of(user_id),
                      awardResult=r.make("PrizeAwardResult", fullPrize=prize,
                                         collectedPrize=prize,
                                         collectedInventoryItems=[kit] if kit else None))

    def crate_nitro_kit(self, user):
        """Once the nitro upgrade is open, the free crate holds a nitro kit for the current car
        while that car has none, installed or stored, as the nitro tutorial tells the player:
        the stored item, or None."""
        car = current_car(user)
        if car is None or "UPGRADE_NITRO" not in opened_content(user):
            return None
        nitro = CATEGORIES.index("nitro")
        if (car.get("upgrades") or {}).get("active", {}).get(str(nitro)):
            return None
        stored = self.market_profile_fields(user)["inventoryItems"]
        if any(item.upgradeBlueprint and item.upgradeBlueprint.carId == car["carId"] and
               item.upgradeBlueprint.category == nitro for item in stored):
            return None
        item, _ = self.add_made_blueprint(user, car["carId"], nitro, 0, 1)
        return item

    @player_operation
    def on_BuyCrate(self, req, user_id):
        """One crate for CRATE_PRICE premium funds or ten for TEN_CRATES_PRICE; each holds
        CRATE_FUNDS funds. Any other count, or too few premium funds, is refused."""
        r = self.server_.records
        st = self.state
        user = st.users[user_id]
        price = {1: CRATE_PRICE, 10: TEN_CRATES_PRICE}.get(req.count)
        if price is None or not self.pay(user, price):
            return r.make("BuyCrateResponse", error=TECHNICAL_ERROR)
        crates = user.setdefault("crates", {"count": 0, "free": 0})
        crates["count"] += req.count
        user["crates_bought"] = user.get("crates_bought", 0) + req.count
        self.give(user, funds=CRATE_FUNDS * req.count)
        self.changed(user)
        prize = r.make("Prize", funds=CRATE_FUNDS)
        return r.make("BuyCrateResponse", profile=self.profile_of(user_id),
                      awardResults=[self.award(prize) for _ in range(req.count)])

    # Mail ----------------------------------------------------------------------------------

    def mail_of(self, req, name):
        """The player's mail that the request names, or the refusal to answer."""
        refused = self.require_session(name)
        if refused:
            return None, refused
        user = self.state.users[self.session["user"]]
        for mail in user.get("mails", []):
            if mail["id"] == req.id:
                return mail, None
        return None, self.server_.records.make(name + "Response", error=TECHNICAL_ERROR)

    def on_SeenMail(self, req):
        with self.state.lock:
            mail, refused = self.mail_of(req, "SeenMail")
            if refused:
                return refused
            user_id = self.session["user"]
            if not mail["seen"]:
                mail["seen"] = True
                self.state.users[user_id]["edits"] = self.state.users[user_id].get("edits", 0) + 1
            return self.server_.records.make("SeenMailResponse", profile=self.profile_of(user_id))

    def on_ClaimMailReward(self, req):
        """Pays the mail's funds once; a second claim is refused."""
        with self.state.lock:
            mail, refused = self.mail_of(req, "ClaimMailReward")
            if refused:
                return refused
            user_id = self.session["user"]
            user = self.state.users[user_id]
            if mail["claimed"]:
                return self.server_.records.make("ClaimMailRewardResponse", error=TECHNICAL_ERROR)
            mail["claimed"] = True
            wallet = user.setdefault("wallet", {})
            wallet["funds"] = wallet.get("funds", 0) + mail["funds"]
            user["edits"] = user.get("edits", 0) + 1
            return self.server_.records.make("ClaimMailRewardResponse",
                                             profile=self.profile_of(user_id))

    def on_PasswordRecovery(self, req):
        return self.server_.records.make("PasswordRecoveryResponse", emailSent=True)

    # Teams ---------------------------------------------------------------------------------

    def team_of(self, user_id):
        for team_id, team in self.state.teams.items():
            if user_id in team["members"]:
                return team_id
        return None

    def team_record(self, team_id):
        r = self.server_.records
        team = self.state.teams[team_id]
        members = []
        for user_id in team["members"]:
            name = self.state.users.get(user_id, {}).get("account", {}).get(
                "username", "player%d" % user_id)
            position = TEAM_POSITION_LEADER if user_id == team["leader"] else TEAM_POSITION_MEMBER
            members.append(r.make("TeamMember", userId=user_id, teamId=team_id,
                                  teamPosition=position, username=name, level=0, bonusPoints=0,
                                  hiddenProfile=False))
        now = int(time.time())
        bonuses = [r.make("TeamBonus", **dict(TEAM_BOOSTER, active=ends > now,
                                              expirationTime=ends))
                   for ends in team.get("boosters", [])]
        return r.make("Team", id=team_id, type=team["type"], style=team["style"],
                      name=team["name"], description=team["description"],
                      memberRestriction=team["restriction"], members=members,
                      rating=team.get("rating", 0),
                      bonusPoints=team.get("points", 0), bonuses=bonuses,
                      joinPetitions=[r.make("TeamJoinPetition", userId=who, username=name,
                                            level=1, racerRating=0, petitionTime=at)
                                     for who, name, at in team.get("petitions", [])],
                      createTime=team["created"],
                      logo=team["logo"],
                      eventMembers=self.team_event_members(team_id, members))

    def short_team(self, team_id):
        team = self.team_record(team_id)
        return self.server_.records.make(
            "ShortTeam", id=team.id, name=team.name, rating=team.rating,
            membersQty=len(team.members),
            memberRestriction=team.memberRestriction, logo=team.logo, bonuses=[])

    def set_team(self, user_id, team_id, position):
        user = self.state.users[user_id]
        user["team"] = [team_id, position, int(time.time())]
        user["edits"] = user.get("edits", 0) + 1
        self.state.save()

    @player_operation
    def on_TeamCreate(self, req, user_id):
        r = self.server_.records
        st = self.state
        if self.team_of(user_id) is not None or not (req.name or "").strip():
            return r.make("TeamCreateResponse", error=TECHNICAL_ERROR)
        if any(t["name"].lower() == (req.name or "").lower() for t in st.teams.values()):
            return r.make("TeamCreateResponse", error=TEAM_NAME_IN_USE)
        team_id = st.next_team
        st.next_team += 1
        st.teams[team_id] = {"name": req.name or "", "description": req.description or "",
                             "type": req.type or 0, "style": req.style or 0,
                             "restriction": req.memberRestriction, "logo": req.logo,
                             "members": [user_id], "leader": user_id,
                             "created": int(time.time()), "chat": [], "news": []}
        self.set_team(user_id, team_id, TEAM_POSITION_LEADER)
        return r.make("TeamCreateResponse", profile=self.profile_of(user_id),
                      team=self.team_record(team_id))

    @player_operation
    def on_TeamEdit(self, req, user_id):
        """The leader changes the team's description, type, style and requirements; the name
        stays. Anyone else is refused."""
        r = self.server_.records
        st = self.state
        team = st.teams.get(req.teamId)
        if team is None:
            return r.make("TeamEditResponse", error=TEAM_NOT_FOUND)
        if team["leader"] != user_id:
            return r.make("TeamEditResponse", error=TECHNICAL_ERROR)
        team.update(description=req.description or "", type=req.type or 0,
                    style=req.style or 0, restriction=req.memberRestriction)
        st.save()
        return r.make("TeamEditResponse", profile=self.profile_of(user_id),
                      team=self.team_record(req.teamId))

    def on_TeamGet(self, req):
        refused = self.require_session("TeamGet")
        if refused:
            return refused
        with self.state.lock:
            if req.teamId not in self.state.teams:
                return self.server_.records.make("TeamGetResponse", error=TEAM_NOT_FOUND)
            return self.server_.records.make("TeamGetResponse", team=self.team_record(req.teamId))

    def crew_races(self, req, user_id, member, response):
        """The manager's or the promoter's package of races: the free one while the player's
        races of that member stay below FREE_CREW_RACES_LIMIT, a paid one for its premium price
        (the request's price must be that price: the members are always awake here)."""
        r = self.server_.records
        user = self.state.users[user_id]
        free, paid = CREW_PACKAGES[member]
        key = member + "_races"
        price_id = req.itemPricelistId
        premium = (req.price.premiumAmount or 0) if req.price is not None else 0
        if price_id is None:
            races, cost = free, 0
            if user.get(key, 0) >= FREE_CREW_RACES_LIMIT:
                return r.make(response, error=TECHNICAL_ERROR)
        elif price_id in paid:
            races, cost = CREW_PACKAGE_RACES[price_id], CREW_PACKAGE_PRICES[price_id]
        else:
            return r.make(response, error=TECHNICAL_ERROR)
        if "CREW_" + member.upper() not in user.get("unlocked", []) or premium != cost or (
                cost and not self.pay(user, cost)):
            return r.make(response, error=TECHNICAL_ERROR)
        user[key] = user.get(key, 0) + races
        self.changed(user)
        return r.make(response, profile=self.profile_of(user_id))

    @player_operation
    def on_CrewManager(self, req, user_id):
        return self.crew_races(req, user_id, "manager", "CrewManagerResponse")

    @player_operation
    def on_CrewPromoter(self, req, user_id):
        """The promoter's doubled prizes, or the event the request names made raceable again:
        the club tournament while it rests (`clan_tournament_operations.py`), for nothing, since
        the members are always awake here. The answer carries the tournament running again. A
        price asked of it, an event that runs already or any other event is refused."""
        if req.createEventType is None:
            return self.crew_races(req, user_id, "promoter", "CrewPromoterResponse")
        r = self.server_.records
        user = self.state.users[user_id]
        price = req.price
        asked = price is not None and bool(price.amount or price.premiumAmount)
        if (req.createEventType != clan_tournament_operations.CLAN_TOURNAMENT or asked or
                "CREW_PROMOTER" not in user.get("unlocked", []) or not self.clan_event_wake(user)):
            return r.make("CrewPromoterResponse", error=TECHNICAL_ERROR)
        return r.make("CrewPromoterResponse", profile=self.profile_of(user_id),
                      syncDetails=self.clan_event_sync(user_id))

    def on_TeamFind(self, req):
        refused = self.require_session("TeamFind")
        if refused:
            return refused
        with self.state.lock:
            name = (req.teamName or "").lower()
            found = [self.short_team(i) for i, t in self.state.teams.items()
                     if name in t["name"].lower() and self.team_passes_filter(t, req)]
        return self.server_.records.make("TeamFindResponse", teams=found[:req.size or 100])

    @staticmethod
    def team_passes_filter(team, req):
        """Whether a team is one the search's filter asks for: its type and style when given, a
        free place when asked, and requirements no higher than each one the filter sets (a
        requirement the filter leaves open takes any team)."""
        if req.teamType is not None and (team["type"] or 0) != req.teamType:
            return False
        if req.teamStyle is not None and (team["style"] or 0) != req.teamStyle:
            return False
        if req.withOpenPositions and len(team["members"]) >= TEAM_SIZE_LIMIT:
            return False
        given, own = req.memberRestriction, team["restriction"]
        if given is None:
            return True
        lowest = {"minLevel": 0, "minCarPotentialRank": 0, "minPlayerLeague": 1,
                  "minPlayerLeagueLevel": 1}
        needs = lambda field: getattr(own, field, None) if own is not None else None
        level = lambda field: lowest[field] if needs(field) is None else needs(field)
        if given.minLevel is not None and level("minLevel") > given.minLevel:
            return False
        if (given.minCarPotentialRank is not None and
                level("minCarPotentialRank") > given.minCarPotentialRank):
            return False
        if given.minPlayerLeague is not None:
            league = (level("minPlayerLeague"), level("minPlayerLeagueLevel"))
            asked = (given.minPlayerLeague, given.minPlayerLeagueLevel or 3)
            if league > asked:
                return False
        return True

    # The team leagues' lowest ratings, in the order of the table that team_config sends.
    TEAM_RANKS = [((1, 1), 0), ((1, 2), 1000), ((1, 3), 2000), ((2, 1), 3500)]

    @classmethod
    def team_rank(cls, rating):
        """The (league, level) that a rating reaches in the team leagues' table."""
        reached = cls.TEAM_RANKS[0][0]
        for rank, lowest in cls.TEAM_RANKS:
            if rating >= lowest:
                reached = rank
        return reached

    def on_TeamLeaderboard(self, req):
        """Every team ranked by rating (ties by age), then narrowed: by a part of the name, by
        the league ranks asked for and by the lowest car class each team asks of a member. The
        player's own team comes apart, with its place among all teams."""
        refused = self.require_session("TeamLeaderboard")
        if refused:
            return refused
        r = self.server_.records
        with self.state.lock:
            ranked = sorted(self.state.teams.items(),
                            key=lambda kv: (-kv[1].get("rating", 0), kv[1]["created"], kv[0]))
            place = {team_id: n + 1 for n, (team_id, _) in enumerate(ranked)}
            name = (req.teamName or "").strip().lower()
            ranks = {(k.league, k.level) for k in (req.teamLeagueRanks or [])}
            levels = set(req.carClassLevels or [])

            def listed(team):
                if name and name not in team["name"].lower():
                    return False
                if ranks and self.team_rank(team.get("rating", 0)) not in ranks:
                    return False
                restriction = team["restriction"]
                lowest = restriction.minLevel if restriction and restriction.minLevel else 0
                return not levels or lowest in levels

            entry = lambda team_id: r.make("TeamLeaderboardEntry", position=place[team_id],
                                           team=self.short_team(team_id))
            teams = [entry(i) for i, t in ranked if listed(t)]
            offset = req.offset or 0
            teams = teams[offset:offset + (req.size or 100)]
            own = self.team_of(self.session["user"])
            return r.make("TeamLeaderboardResponse", teams=teams,
                          team=entry(own) if own is not None else None)

    def on_TeamEventsLeaderboard(self, req):
        """The team tournament's standings: one event per car class and tier that has teams,
        its teams by points (ties by id), each member's share of the points beside it. Once a
        day runs, every team registered for an event stands in it, from 0 points."""
        refused = self.require_session("TeamEventsLeaderboard")
        if refused:
            return refused
        r = self.server_.records
        with self.state.lock:
            standings = {key: dict(standing) for key, standing in self.state.team_events.items()}
            tour = self.state.tournament
            if tour is not None and tour["phase"] == "running":
                for team_id, event_id in tour["registered"].items():
                    event = self.team_event_of(event_id)
                    if event is not None and team_id in self.state.teams:
                        standings.setdefault(event[1], {}).setdefault(team_id, 0)
            events = []
            for (car_class, tier), standing in sorted(standings.items()):
                lines = []
                for team_id, points in sorted(standing.items(), key=lambda kv: (-kv[1], kv[0])):
                    members = self.state.teams[team_id]["members"]
                    share = points // max(1, len(members))
                    lines.append(r.make("TeamEventLeaderboardEntry", team=self.short_team(team_id),
                                        points=points, usersWithPoints=[
                                            r.make("TeamEventLeaderboardUserEntry", userId=u,
                                                   points=share) for u in members]))
                restrictions = r.make("TeamEventRestrictions", carClassTiers=[
                    r.make("CarClassTier", carClass=car_class, tier=tier)])
                events.append(r.make("TeamEventLeaderboard", restrictions=restrictions,
                                     teams=lines, groupId=1))
        return r.make("TeamEventsLeaderboardResponse", events=events)

    def on_Leaderboard(self, req):
        """The best times at the distance asked for, fastest first, each racer once; the
        rank counts from 0."""
        refused = self.require_session("Leaderboard")
        if refused:
            return refused
        r = self.server_.records
        with self.state.lock:
            distance = req.distance or 0
            classes = {(c.carClass, c.tier or 0) for c in (req.carClassTiers or [])}
            in_class = lambda car: not classes or (
                car in CATALOGUE and (CATALOGUE[car][5], CATALOGUE[car][6]) in classes)
            times = sorted((t for t in self.state.board_times if t["distance"] == distance
                            and (not req.carId or t["car"] == req.carId) and in_class(t["car"])),
                           key=lambda t: (t["millis"], t["user"]))
            best, seen = [], set()
            for t in times:
                if t["user"] not in seen:
                    seen.add(t["user"])
                    best.append(t)
            board = [r.make("LeaderboardEntry", rank=n, name=t["name"], carId=t["car"],
                            timeInMillis=t["millis"], userId=t["user"])
                     for n, t in enumerate(best)]
            own = [e for e in board if e.userId == self.session["user"]]
        return r.make("LeaderboardResponse", leaderboard=board,
                      playerEntry=own[0] if own else None)

    @player_operation
    def on_TeamJoin(self, req, user_id):
        r = self.server_.records
        st = self.state
        team = st.teams.get(req.teamId)
        if team is None:
            return r.make("TeamJoinResponse", error=TEAM_NOT_FOUND)
        if self.team_of(user_id) is not None:
            return r.make("TeamJoinResponse", error=TECHNICAL_ERROR)
        if len(team["members"]) >= TEAM_SIZE_LIMIT:
            return r.make("TeamJoinResponse", error=TEAM_IS_FULL)
        user = st.users[user_id]
        if time.time() - user.get("team_joined", 0) < TEAM_JOIN_COOLDOWN:
            # Within the cooldown a join must carry the price and the player pay it.
            price = req.price
            if (price is None or (price.premiumAmount or 0) != TEAM_JOIN_COOLDOWN_PRICE
                    or price.amount or not self.pay(user, TEAM_JOIN_COOLDOWN_PRICE)):
                return r.make("TeamJoinResponse", error=TECHNICAL_ERROR)
        team["members"].append(user_id)
        self.set_team(user_id, req.teamId, TEAM_POSITION_MEMBER)
        name = st.users[user_id].get("account", {}).get("username", "player%d" % user_id)
        team["news"].append((st.next_news, int(time.time()), TICKER_TEAM_PLAYER_JOIN,
                             user_id, name))
        st.next_news += 1
        del team["news"][:-TEAM_CHAT_KEPT]
        st.save()
        return r.make("TeamJoinResponse", profile=self.profile_of(user_id),
                      team=self.team_record(req.teamId))

    @team_operation
    def on_TeamAbandon(self, req, user_id, team_id):
        """The player leaves their team; a leader hands the team to its longest member, and
        the last one out closes it. The join's time stays for the cooldown."""
        r = self.server_.records
        st = self.state
        if team_id != req.teamId:
            return r.make("TeamAbandonResponse", error=TEAM_NOT_FOUND)
        team = st.teams[team_id]
        team["members"].remove(user_id)
        user = st.users[user_id]
        user["team_joined"] = user["team"][2] if user.get("team") else 0
        user["team"] = None
        user["edits"] = user.get("edits", 0) + 1
        if not team["members"]:
            del st.teams[team_id]
            for standing in st.team_events.values():
                standing.pop(team_id, None)
        elif team["leader"] == user_id:
            team["leader"] = team["members"][0]
            heir = st.users[team["leader"]]
            if heir.get("team"):
                heir["team"][1] = TEAM_POSITION_LEADER
                heir["edits"] = heir.get("edits", 0) + 1
        st.save()
        return r.make("TeamAbandonResponse", profile=self.profile_of(user_id))

    def leader_answer(self, name, req, user_id, team_id):
        """The team and the join petition of the player that a leader's answer names (None
        when that player has none), or the refusal: another team, or a player who is not its
        leader."""
        r = self.server_.records
        team = self.state.teams[team_id]
        if team_id != req.teamId:
            return None, None, r.make(name, error=TEAM_NOT_FOUND)
        if team["leader"] != user_id or req.userId is None or req.userId == user_id:
            return None, None, r.make(name, error=TECHNICAL_ERROR)
        petitions = team.setdefault("petitions", [])
        return team, next((p for p in petitions if p[0] == req.userId), None), None

    @team_operation
    def on_TeamJoinMember(self, req, user_id, team_id):
        """The leader accepts a join petition: the petitioner becomes a member, unless the team
        is full or the petitioner joined another team meanwhile, which withdraws the petition."""
        r = self.server_.records
        st = self.state
        team, petition, refusal = self.leader_answer("TeamJoinMemberResponse", req, user_id,
                                                     team_id)
        if refusal is not None:
            return refusal
        if petition is None:
            return r.make("TeamJoinMemberResponse", error=TECHNICAL_ERROR)
        if len(team["members"]) >= TEAM_SIZE_LIMIT:
            return r.make("TeamJoinMemberResponse", error=TEAM_IS_FULL)
        team["petitions"].remove(petition)
        if self.team_of(req.userId) is not None:
            st.save()
            return r.make("TeamJoinMemberResponse", error=TECHNICAL_ERROR)
        team["members"].append(req.userId)
        self.set_team(req.userId, team_id, TEAM_POSITION_MEMBER)
        team["news"].append((st.next_news, int(time.time()), TICKER_TEAM_PLAYER_JOIN,
                             req.userId, petition[1]))
        st.next_news += 1
        del team["news"][:-TEAM_CHAT_KEPT]
        st.save()
        return r.make("TeamJoinMemberResponse", profile=self.profile_of(user_id),
                      team=self.team_record(team_id))

    @team_operation
    def on_TeamAbandonMember(self, req, user_id, team_id):
        """The leader declines a join petition, or expels a member, whose join's time then
        counts for the cooldown as when leaving."""
        r = self.server_.records
        st = self.state
        team, petition, refusal = self.leader_answer("TeamAbandonMemberResponse", req, user_id,
                                                     team_id)
        if refusal is not None:
            return refusal
        if petition is not None:
            team["petitions"].remove(petition)
        elif req.userId in team["members"]:
            team["members"].remove(req.userId)
            member = st.users[req.userId]
            member["team_joined"] = member["team"][2] if member.get("team") else 0
            member["team"] = None
            member["edits"] = member.get("edits", 0) + 1
        else:
            return r.make("TeamAbandonMemberResponse", error=TECHNICAL_ERROR)
        st.save()
        return r.make("TeamAbandonMemberResponse", profile=self.profile_of(user_id),
                      team=self.team_record(team_id))

    @team_operation
    def on_TeamBonus(self, req, user_id, team_id):
        """Activates the booster on offer for the leader's team, for the team's points."""
        r = self.server_.records
        st = self.state
        team = st.teams[team_id]
        price = TEAM_BOOSTER["bonusPointsPrice"]
        if (team["leader"] != user_id or list(req.bonusIds or []) != [TEAM_BOOSTER["id"]]
                or team.get("points", 0) < price):
            return r.make("TeamBonusResponse", error=TECHNICAL_ERROR)
        team["points"] = team.get("points", 0) - price
        team.setdefault("boosters", []).append(
            int(time.time()) + TEAM_BOOSTER["effectiveTimeInSeconds"])
        st.save()
        return r.make("TeamBonusResponse", team=self.team_record(team_id))

    @staticmethod
    def clan_race_points(user):
        """The club points a won race earns the player: CLAN_RACE_POINTS with the club's bonus
        in a club, none outside every club."""
        clan = user.get("account", {}).get("clan")
        if clan not in CLAN_POINTS:
            return 0
        return CLAN_RACE_POINTS * (100 + CLAN_COEFFICIENTS[clan]) // 100

    @player_operation
    def on_ClanStats(self, req, user_id):
        """The club tournament's standings: every club's points, its members counted in, and the
        minutes left in the tournament's week."""
        r = self.server_.records
        points = dict(CLAN_POINTS)
        for user in self.state.users.values():
            clan = user.get("account", {}).get("clan")
            if clan in points:
                points[clan] += CLAN_MEMBER_POINTS + user.get("clanRacePoints", 0)
        now = int(time.time())
        week_end = (now // 86400 - (now // 86400 + 3) % 7 + 7) * 86400
        return r.make("ClanStatsResponse", stats=r.make(
            "ClanRaceStats", timeLeftMinutes=(week_end - now + 59) // 60,
            clanStats=[r.make("ClanStats", clanId=clan, clanPoints=p,
                                      coefficient=CLAN_COEFFICIENTS[clan])
                       for clan, p in points.items()]))

    @player_operation
    def on_HideProfile(self, req, user_id):
        """Hides the player's profile from other players, or shows it again, for the price
        list's price of that change; a price that is not the listed one, or one the player
        cannot pay, is refused. Every copy that arrives is charged."""
        r = self.server_.records
        user = self.state.users[user_id]
        hide = bool(req.hide)
        premium = PROFILE_VISIBILITY_PRICES[
            HIDE_PROFILE_PRICE_ID if hide else UNHIDE_PROFILE_PRICE_ID]
        price = req.price
        if (price is None or (price.premiumAmount or 0) != premium or price.amount or
                not self.pay(user, premium)):
            return r.make("HideProfileResponse", error=TECHNICAL_ERROR)
        user["hidden"] = hide
        user["visibility_changes"] = user.get("visibility_changes", 0) + 1
        self.changed(user)
        return r.make("HideProfileResponse", profile=self.profile_of(user_id))

    def on_GetShortProfile(self, req):
        """Another racer's public card: a player's name, country, start date, cars and team, or
        the name a leaderboard or a rumble's field shows of a racer who plays on no device here. A hidden profile
        and an id nobody holds are answered without a card."""
        refused = self.require_session("GetShortProfile")
        if refused:
            return refused
        r = self.server_.records
        st = self.state
        with st.lock:
            user = st.users.get(req.userId)
            if user is not None:
                if user.get("hidden"):
                    return r.make("GetShortProfileResponse")
                account = user.get("account", {})
                fields = {"username": account.get("username", "player%d" % req.userId),
                          "countryId": account.get("countryId", 0),
                          "activePlayerCarsCount": len(user.get("cars", [])),
                          "playerCarLikes": {}}
                if "created" in user:
                    fields["timeCreated"] = user["created"]
                if user.get("tally"):
                    fields["playerCarWinRatios"] = car_win_ratios(r, user)
                # The level the player's own profile holds; a player who never earned VIP points
                # holds the first.
                fields["vipLevel"] = user.get("vip_level", 1)
                fields.update(achievement_operations.short_profile_fields(r, user, CAR_BRANDS))
                team = None
                if user.get("team"):
                    team_id, position, _ = user["team"]
                    fields.update(teamId=team_id, teamPosition=position)
                    team = self.short_team(team_id)
                return r.make("GetShortProfileResponse", profile=r.make("ShortProfile", **fields),
                              team=team)
            name = next((t["name"] for t in st.board_times if t["user"] == req.userId), None)
            country = 0
            if name is None and st.short_term is not None:
                name = next((e[1] for e in self.short_term_board() if e[0] == req.userId), None)
                if name is not None:
                    country = self.weekly_country(req.userId)
            if name is None and rumble_operations.rival_card(req.userId) is not None:
                name, country = rumble_operations.rival_card(req.userId)
            if name is None:
                return r.make("GetShortProfileResponse")
            return r.make("GetShortProfileResponse", profile=r.make(
                "ShortProfile", username=name, countryId=country, activePlayerCarsCount=1,
                playerCarLikes={}))

    def on_TeamGetActiveBonuses(self, req):
        return self.server_.records.make("TeamGetActiveBonusesResponse", bonuses=[])

    @team_operation
    def on_TeamChat(self, req, user_id, team_id):
        """Posts the line it says, if any, and answers the lines after the client's latest."""
        r = self.server_.records
        st = self.state
        chat = st.teams[team_id]["chat"]
        if req.say:
            name = st.users[user_id].get("account", {}).get("username", "player%d" % user_id)
            chat.append((st.next_chat, int(time.time()), user_id, name, req.say))
            st.next_chat += 1
            del chat[:-TEAM_CHAT_KEPT]
            st.save()
        latest = req.latestMessageId or 0
        lines = [r.make("TeamChatMessage", timestamp=at, userId=who, username=name,
                        message=text, hiddenProfile=False)
                 for number, at, who, name, text in chat if number > latest]
        newest = chat[-1][0] if chat else latest
        # Team news goes out as notifications: the player's id, the team's and the name.
        seen = req.latestNotificationId or 0
        news = st.teams[team_id]["news"]
        notices = [r.make("Ticker", id=b"news%d" % number, timeCreated=at, type=kind,
                          parameters=[r.make("Variant", value_i64=who),
                                      r.make("Variant", value_i64=team_id),
                                      r.make("Variant", value_string=name)])
                   for number, at, kind, who, name in news if number > seen]
        newest_news = news[-1][0] if news else seen
        # The session the client keeps and reads: who asks, in which team.
        session = r.encode(r.make(
            "TeamChatSession", teamId=team_id, timeCreated=int(time.time()), hiddenProfile=False,
            username=st.users[user_id].get("account", {}).get("username", "player%d" % user_id)))
        return r.make("TeamChatResponse", messages=lines, latestMessageId=newest,
                  session=session, sessionSignature=b"signed",
                  notifications=notices, latestNotificationId=newest_news)


class GameServer:
    OPERATIONS = {OP_LOGIN: "Login", OP_SYNC: "Sync",
                  OP_SYNC_CHALLENGE_EVENT: "ChallengeEventSync", OP_PURCHASE_CAR: "PurchaseCar",
                  OP_PASSWORD_RECOVERY: "PasswordRecovery", OP_LOBBY_SYNC: "LobbySync",
                  OP_TUTORIAL_COMPLETE: "CompleteTutorial", OP_UPDATE_PROFILE: "UpdateProfile",
                  OP_PLAYER_CAR_SELECT: "PlayerCarSelect", OP_SYNC_ML_OFFERS: "SyncML",
                  OP_PLAYER_CAR_GEARBOX_TUNING: "GearboxTune", OP_PLAYER_CAR_UPGRADE: "Upgrade",
                  OP_PLAYER_CAR_UPGRADE_SALE: "UpgradeSale",
                  OP_ENGINE_REPAIR: "EngineRepair",
                  OP_CAREER_RACE_START: "CareerRaceStart", OP_CAREER_RACE_END: "CareerRaceEnd",
                  OP_PURCHASE_V2: "PurchaseV2", OP_PURCHASE_NOTIFY_V2: "PurchaseNotifyV2",
                  OP_TEAM_CREATE: "TeamCreate", OP_TEAM_EDIT: "TeamEdit", OP_TEAM_GET: "TeamGet", OP_TEAM_FIND: "TeamFind",
                  OP_TEAM_JOIN: "TeamJoin", OP_TEAM_CHAT: "TeamChat", OP_TEAM_BONUS: "TeamBonus",
                  OP_TEAM_LEADERBOARD: "TeamLeaderboard", OP_TEAM_ABANDON: "TeamAbandon",
                  OP_TEAM_JOIN_MEMBER: "TeamJoinMember",
                  OP_TEAM_ABANDON_MEMBER: "TeamAbandonMember",
                  OP_TEAM_EVENTS_LEADERBOARD: "TeamEventsLeaderboard",
                  OP_LEADERBOARD: "Leaderboard", OP_GET_CURRENT_CLAN_STATS: "ClanStats",
                  OP_HIDE_PROFILE: "HideProfile", OP_GET_SHORT_PROFILE: "GetShortProfile",
                  OP_TEAM_GET_ACTIVE_BONUSES: "TeamGetActiveBonuses",
                  OP_CRATE_OPEN_FREE: "OpenFreeCrate", OP_CRATE_BUY: "BuyCrate",
                  OP_CREW_MANAGER_BUY_POINTS: "CrewManager",
                  OP_CREW_PROMOTER_REQUEST: "CrewPromoter",
                  OP_SEEN_MAIL: "SeenMail",
                  OP_CLAIM_MAIL_REWARD: "ClaimMailReward",
                  **realtime_server.OPERATIONS, **reward_operations.OPERATIONS,
                  **market_operations.OPERATIONS, **offer_operations.OPERATIONS,
                  **ticket_operations.OPERATIONS, **rent_operations.OPERATIONS, **team_event_operations.OPERATIONS,
                  **weekly_event_operations.OPERATIONS, **rumble_operations.OPERATIONS,
                  **car_intro_operations.OPERATIONS, **customization_operations.OPERATIONS,
                  **mechanic_operations.OPERATIONS, **underground_operations.OPERATIONS}

    def __init__(self, args):
        self.records = Records(args.idl)
        self.state = State(args.state, self.records)
        self.private_key = self.load_key(args.key)
        self.live = {}            # socket -> session id
        self.live_lock = threading.Lock()
        socketserver.ThreadingTCPServer.allow_reuse_address = True
        socketserver.ThreadingTCPServer.daemon_threads = True
        self.tcp = socketserver.ThreadingTCPServer(("127.0.0.1", args.port), Handler)
        self.tcp.game = self
        self.control = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Control)
        self.control.game = self
        # The network time the game asks for, as the deployment's time server.
        self.sntp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sntp.bind(("127.0.0.1", 0))
        # The publisher's terms of use and privacy policy, which the game opens in a browser.
        http.server.ThreadingHTTPServer.daemon_threads = True
        self.pages = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Pages)
        # The hole-punch master server of real-time matches, with its relay.
        self.master = realtime_server.MasterServer()
        self.write_deployment(args.deployment)

    @staticmethod
    def load_key(path):
        from cryptography.hazmat.primitives import serialization
        if path and os.path.exists(path):
            with open(path, "rb") as f:
                return serialization.load_pem_private_key(f.read(), password=None)
        key = rsa.generate_private_key(public_exponent=65537, key_size=1024)
        if path:
            with open(path, "wb") as f:
                f.write(key.private_bytes(serialization.Encoding.PEM,
                                          serialization.PrivateFormat.PKCS8,
                                          serialization.NoEncryption()))
            os.chmod(path, 0o600)
        return key

    def write_deployment(self, path):
        blob = base64.b64encode(crypto_api_blob(self.private_key.public_key())).decode()
        port = self.tcp.server_address[1]
        # Every tag a client may pick names this server: release builds use LIVE, development
        # builds QA unless the server picker chose another.
        hosts = "".join("  %s: \"127.0.0.1:%d\"\n" % (tag, port)
                        for tag in ("LIVE", "QA", "LOCAL"))
        text = ("# Written by the test game server.\n"
                "servers:\n" + hosts +
                "server_public_key: \"%s\"\n"
                "time_servers:\n  - \"127.0.0.1:%d\"\n"
                "terms_url: \"http://127.0.0.1:%d/terms\"\n"
                "privacy_url: \"http://127.0.0.1:%d/privacy\"\n"
                "realtime:\n  master: \"127.0.0.1:%d\"\n  app_id: \"strevotest\"\n") % (
                    blob, self.sntp.getsockname()[1], self.pages.server_address[1],
                    self.pages.server_address[1], self.master.port())
        with open(path, "w") as f:
            f.write(text)

    def track(self, sock):
        with self.live_lock:
            self.live[sock] = None

    def untrack(self, sock):
        with self.live_lock:
            self.live.pop(sock, None)

    def bind(self, sid, sock):
        with self.live_lock:
            self.live[sock] = sid

    def close_session_connections(self, sid, keep):
        with self.live_lock:
            for sock, bound in list(self.live.items()):
                if bound == sid and sock is not keep:
                    try:
                        sock.shutdown(socket.SHUT_RDWR)
                    except OSError:
                        pass

    def serve_time(self):
        """Answers SNTP requests: server mode, the request's transmit time as the originate
        time, and the clock now as the receive and transmit times."""
        while True:
            try:
                request, peer = self.sntp.recvfrom(512)
            except OSError:
                return
            if len(request) < 48:
                continue
            with self.state.lock:
                self.state.counts["time_requests"] = self.state.counts.get("time_requests", 0) + 1
            if self.state.take_fault("time_silent")[0]:
                continue
            now = time.time() + 2208988800
            stamp = struct.pack(">II", int(now), int((now % 1) * (1 << 32)) & 0xFFFFFFFF)
            reply = bytes([0x24, 1, 0, 0xEC]) + b"\0" * 8 + b"LOCL" + stamp + \
                request[40:48] + stamp + stamp
            self.sntp.sendto(reply, peer)

    def run(self):
        threading.Thread(target=self.control.serve_forever, daemon=True).start()
        threading.Thread(target=self.serve_time, daemon=True).start()
        threading.Thread(target=self.pages.serve_forever, daemon=True).start()
        threading.Thread(target=self.master.run, daemon=True).start()
        threading.Thread(target=self.watch_parent, daemon=True).start()
        print("READY %d %d" % (self.tcp.server_address[1], self.control.server_address[1]),
              flush=True)
        try:
            self.tcp.serve_forever(poll_interval=0.05)
        finally:
            self.records.close()

    def watch_parent(self):
        # A test that dies without stopping us leaves no server behind.
        parent = os.getppid()
        while os.getppid() == parent:
            time.sleep(0.5)
        self.records.close()
        os._exit(0)

    def stop(self):
        threading.Thread(target=self.tcp.shutdown, daemon=True).start()


PAGES = {
    "/terms": ("Terms of use", "This is the test server of Strevo. It keeps an account for "
               "each device that registers, with its cars and race times, while it runs (or "
               "in its state file)."),
    "/privacy": ("Privacy policy", "The test server keeps what the game sends it on this "
                 "machine only, and shares nothing."),
}


class Pages(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        page = PAGES.get(self.path)
        if page is None:
            self.send_error(404)
            return
        body = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%s</title></head>"
                "<body><h1>%s</h1><p>%s</p></body></html>" % (page[0], page[0], page[1])).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *_):
        pass


class Control(socketserver.StreamRequestHandler):
    def handle(self):
        game = self.server.game
        st = game.state
        for line in self.rfile:
            words = line.decode().split()
            if not words:
                continue
            cmd, rest = words[0], words[1:]
            reply = {"ok": True}
            with st.lock:
                if cmd == "fault":
                    name = rest[0]
                    arg = rest[1] if len(rest) > 1 and name in (
                        "error", "error_op", "nonce_length", "resume_status", "delay",
                        "drop_after_apply_op", "drop_before_apply_op",
                        "unversioned_op", "foreign_profile_op") else None
                    count = int(rest[-1]) if len(rest) > (2 if arg is not None else 1) else 1
                    st.faults.append([name, arg, count])
                elif cmd == "clear":
                    st.faults.clear()
                elif cmd == "amount":
                    # "amount WHAT VALUE": the server sends that amount from now on.
                    st.amounts[rest[0]] = int(rest[1])
                    st.amount_edits += 1
                elif cmd == "wheel":
                    if st.wheel_off != (rest[0] == "off"):
                        st.wheel_off = rest[0] == "off"
                        st.amount_edits += 1
                elif cmd == "bump":
                    st.versions[rest[0]] += 1
                    if rest[0] == "profile":
                        # A payout that the game has not heard of: one fund to every player.
                        for user in st.users.values():
                            wallet = user.setdefault("wallet", {})
                            wallet["funds"] = wallet.get("funds", 0) + 1
                elif cmd == "bind":
                    # "bind facebookId fb-9": another player already owns that id.
                    user_id = st.next_user
                    st.next_user += 1
                    st.users[user_id] = {"hash": os.urandom(20), "cars": [], "tutorials": 0,
                                         "created": int(time.time()),
                                         "account": {rest[0]: rest[1]}}
                    reply["user"] = user_id
                elif cmd == "refusable":
                    # Whether an error_op fault can reach the client: the answer of an operation
                    # the server runs must have an error field to carry it.
                    name = game.OPERATIONS.get(int(rest[0]))
                    answer = RECORD_NAMES.get(name, (None, "%sResponse" % name))[1]
                    reply["refusable"] = name is None or hasattr(game.records.make(answer),
                                                                 "error")
                elif cmd == "answer_unknown":
                    st.answer_unknown = rest[0] == "on"
                elif cmd == "privacy":
                    st.privacy = int(rest[0])
                elif cmd == "tutorials_played":
                    st.tutorials_played = rest[0] == "on"
                elif cmd == "takeover":
                    # "takeover USER": the player logs in on another device, which takes every
                    # session of the player over.
                    user_id = int(rest[0])
                    for sid, session in st.sessions.items():
                        if session["user"] == user_id and not session["replaced"]:
                            session["replaced"] = True
                            game.close_session_connections(sid, None)
                    st.save()
                elif cmd == "network":
                    # "network SECONDS": the configuration's connect, read and write time-outs.
                    st.network_timeout = int(rest[0])
                    st.versions["config"] += 1
                elif cmd == "mechanic_rest":
                    # "mechanic_rest SECONDS": how long each later work rests the mechanic.
                    st.mechanic_rest = max(0, int(rest[0]))
                elif cmd == "mechanic_colour":
                    # "mechanic_colour N": the plus points of the mechanic's later random
                    # blueprints (0: drawn at random).
                    st.mechanic_colour = int(rest[0]) if 0 <= int(rest[0]) <= 3 else 0
                elif cmd == "storage_slots":
                    # "storage_slots N": every player's free storage slots (a new configuration).
                    st.storage_slots = int(rest[0])
                    st.versions["config"] += 1
                elif cmd == "ml_discount":
                    # "ml_discount CAR PERCENT [SECONDS]" or "ml_discount off".
                    if rest[0] == "off":
                        st.ml_discount = None
                    else:
                        percent = int(rest[1])
                        seconds = int(rest[2]) if len(rest) > 2 else 3600
                        if not 0 < percent < 100:
                            reply = {"ok": False, "error": "a discount is 1 to 99 percent"}
                        else:
                            number = int(time.time() * 1000)
                            st.ml_discount = {"id": "ml-%d" % number, "car": int(rest[0]),
                                              "percent": percent, "ends": time.time() + seconds}
                elif cmd == "stats":
                    reply.update(st.counts)
                    reply["versions"] = st.versions
                    reply["requests"] = [dict(r) for r in st.requests]
                    reply["sessions"] = len(st.sessions)
                elif cmd == "grant":
                    # "grant USER PREMIUM [FUNDS]": the player is given premium funds (and funds).
                    wallet = st.users[int(rest[0])].setdefault("wallet", {})
                    wallet["premium"] = wallet.get("premium", 0) + int(rest[1])
                    if len(rest) > 2:
                        wallet["funds"] = wallet.get("funds", 0) + int(rest[2])
                    st.users[int(rest[0])]["edits"] = st.users[int(rest[0])].get("edits", 0) + 1
                elif cmd == "funds":
                    # "funds USER FUNDS": the player holds exactly that many funds.
                    user = st.users[int(rest[0])]
                    wallet = user.setdefault("wallet", {})
                    wallet["funds"] = (wallet.get("funds", 0) + max(0, int(rest[1])) -
                                       funds_of(st, user)[0])
                    user["edits"] = user.get("edits", 0) + 1
                elif cmd == "team":
                    # "team NAME [TYPE]": another player's team, there to be found and joined.
                    team_type = int(rest[-1]) if len(rest) > 1 and rest[-1].isdigit() else 0
                    name = " ".join(rest[:-1] if len(rest) > 1 and rest[-1].isdigit() else rest)
                    leader = st.next_user
                    st.next_user += 1
                    team_id = st.next_team
                    st.next_team += 1
                    # The leader holds the team as a player who founded it does, so that his
                    # card names it.
                    st.users[leader] = {"hash": os.urandom(20), "cars": [], "tutorials": 0,
                                        "created": int(time.time()),
                                        "account": {"username": name + " Leader"},
                                        "team": [team_id, TEAM_POSITION_LEADER,
                                                 int(time.time())]}
                    st.teams[team_id] = {"name": name, "description": "", "type": team_type,
                                         "style": 0, "restriction": None, "logo": None,
                                         "members": [leader], "leader": leader,
                                         "created": int(time.time()), "chat": [], "news": []}
                    reply["team"] = team_id
                    st.save()
                elif cmd == "petition":
                    # "petition TEAM AGE NAME": a new player NAME asked AGE seconds ago to
                    # join team TEAM; the leader sees the request with the team.
                    asker = st.next_user
                    st.next_user += 1
                    name = " ".join(rest[2:])
                    st.users[asker] = {"hash": os.urandom(20), "cars": [], "tutorials": 0,
                                       "created": int(time.time()),
                                       "account": {"username": name}}
                    st.teams[int(rest[0])].setdefault("petitions", []).append(
                        (asker, name, int(time.time()) - int(rest[1])))
                    reply["user"] = asker
                    st.save()
                elif cmd == "mail":
                    # "mail USER FUNDS [COUNT]": a reward mail (COUNT of them) for the player.
                    user = st.users[int(rest[0])]
                    mails = user.setdefault("mails", [])
                    mail_id = max([m["id"] for m in mails] or [0])
                    for _ in range(int(rest[2]) if len(rest) > 2 else 1):
                        mail_id += 1
                        mails.append({"id": mail_id, "funds": int(rest[1]), "seen": False,
                                      "claimed": False, "date": int(time.time())})
                    user["edits"] = user.get("edits", 0) + 1
                    reply["mail"] = mail_id
                elif cmd == "blow":
                    user = st.users[int(rest[0])]
                    car = current_car(user)
                    car["blown"] = True
                    car["changes"] = car.get("changes", 0) + 1
                    # A version the game has not seen yet, even after an unversioned change.
                    st.versions["playercars"] += 1
                elif cmd == "cards":
                    user = st.users[int(rest[0])]
                    if not user.get("cars"):
                        reply = {"ok": False, "error": "the player has no car yet"}
                    else:
                        car_id = current_car(user)["carId"]
                        other = next(c for c in sorted(CATALOGUE) if c != car_id)
                        market_operations.MarketOperations.give_cards(user, car_id, other)
                        user["edits"] = user.get("edits", 0) + 1
                        st.save()
                elif cmd == "gift":
                    user = st.users[int(rest[0])]
                    user["gift_open"] = int(time.time()) + (int(rest[1]) if len(rest) > 1 else 0)
                    user["edits"] = user.get("edits", 0) + 1
                elif cmd == "crate":
                    user = st.users[int(rest[0])]
                    crates = user.setdefault("crates", {"count": 0, "free": 0})
                    crates["free"] = (int(time.time()) - FREE_CRATE_COOLDOWN +
                                      (int(rest[1]) if len(rest) > 1 else 0))
                    user["edits"] = user.get("edits", 0) + 1
                elif cmd == "achievement":
                    achievement_operations.set_progress(st.users[int(rest[0])], rest[1:])
                elif cmd == "vip_points":
                    user = st.users[int(rest[0])]
                    reward_operations.add_vip_points(user, int(rest[1]))
                    reply["vipLevel"] = user["vip_level"]
                elif cmd == "special_box":
                    user = st.users[int(rest[0])]
                    box_id = st.__dict__.setdefault("next_box", [1])
                    user.setdefault("boxes", []).append(box_id[0])
                    kind = rest[1] if len(rest) > 1 else ""
                    if kind not in ("", "roulette", "part"):
                        reply = {"ok": False, "error": "a special box is plain, roulette or part"}
                    else:
                        user.setdefault("special_boxes", {})[box_id[0]] = kind or False
                    box_id[0] += 1
                    user["edits"] = user.get("edits", 0) + 1
                elif cmd == "box":
                    user = st.users[int(rest[0])]
                    kinds = rest[1:]
                    unknown = [k for k in kinds if k not in reward_operations.BOX_PRIZE_KINDS]
                    if not kinds or unknown:
                        reply = {"ok": False, "error": "a box holds some of " +
                                 " ".join(reward_operations.BOX_PRIZE_KINDS)}
                    else:
                        box_id = st.__dict__.setdefault("next_box", [1])
                        user.setdefault("boxes", []).append(box_id[0])
                        user.setdefault("box_prizes", []).append([box_id[0], kinds])
                        reply["box"] = box_id[0]
                        box_id[0] += 1
                        user["edits"] = user.get("edits", 0) + 1
                        st.save()
                elif cmd == "pass_end":
                    user = st.users[int(rest[0])]
                    if "pass_end" not in user:
                        # The prizes the season left unclaimed are the player's at once.
                        wallet = user.setdefault("wallet", {})
                        wallet["funds"] = (wallet.get("funds", 0) +
                                           reward_operations.SEASON_END_FUNDS)
                    user["pass_end"] = rest[1:] == ["completed"]
                    user["edits"] = user.get("edits", 0) + 1
                elif cmd == "prize_boxes":
                    if st.prize_boxes != (rest[0] == "on"):
                        st.prize_boxes = rest[0] == "on"
                        st.versions["config"] += 1
                elif cmd == "offers":
                    if st.offers != (rest[0] == "on"):
                        st.offers = rest[0] == "on"
                        st.versions["config"] += 1
                        st.versions["profile"] += 1
                elif cmd == "offers_end":
                    offer_operations.offers_end = int(time.time()) + int(rest[0])
                    st.versions["profile"] += 1
                elif cmd == "drag_season" and rest[0] == "restrict":
                    st.season_models = [] if rest[1:] == ["off"] else [int(a) for a in rest[1:]]
                    st.season_restricts += 1
                    st.save()
                elif cmd == "drag_season":
                    if st.drag_season != (rest[0] == "on"):
                        st.drag_season = rest[0] == "on"
                        st.versions["config"] += 1
                elif cmd == "tickets":
                    # "tickets on [HELD]" or "tickets off" (ticket_operations.py).
                    st.tickets = ({"held": int(rest[1]) if len(rest) > 1 else 0}
                                  if rest[0] == "on" else None)
                    st.versions["config"] += 1
                    st.versions["profile"] += 1
                elif cmd == "rumble":
                    # "rumble on [FROM TO]" or "rumble off" (rumble_operations.py).
                    st.rumble = None
                    if rest[0] in ("on", "carless"):
                        st.rumble = {"since": time.time()}
                        if len(rest) > 2:
                            st.rumble["rivals"] = sorted([int(rest[1]), int(rest[2])])
                        if rest[0] == "carless":
                            st.rumble["carless"] = True
                    st.save()
                elif cmd == "drift_season":
                    if st.drift_season != (rest[0] == "on"):
                        st.drift_season = rest[0] == "on"
                        st.versions["config"] += 1
                elif cmd == "career_offer":
                    if st.career_offer != (rest[0] == "on"):
                        st.career_offer = rest[0] == "on"
                        st.versions["profile"] += 1
                elif cmd == "rent_cars":
                    st.rent_cars = rest[0] == "on"
                elif cmd == "part_kits":
                    # "part_kits N": the engine's first part costs N kits beside its funds.
                    st.part_kits = max(0, int(rest[0]))
                elif cmd == "career_car":
                    # "career_car CAR": every stage's award holds that catalogue car (0: none).
                    car = int(rest[0])
                    if car and not 1 <= car < len(NEW_PLAYER_CARS) + st.versions["cars"]:
                        reply = {"ok": False, "error": "no catalogue car %d" % car}
                    else:
                        st.career_car = car
                elif cmd == "career":
                    # "career USER STAGE RACE": where the player's career stands.
                    user = st.users[int(rest[0])]
                    stage_nr, race_nr = int(rest[1]), int(rest[2])
                    if not ((0 <= stage_nr < CAREER_STAGES and 0 <= race_nr < CAREER_RACES)
                            or (stage_nr, race_nr) == (CAREER_STAGES, 0)):
                        reply = {"ok": False, "error": "no such career race"}
                    else:
                        user["career"] = {"stage": stage_nr, "race": race_nr}
                        open_career_content(st, game.records, user)
                        user["edits"] = user.get("edits", 0) + 1
                        st.save()
                elif cmd == "career_any_car":
                    # "career_any_car on|off": every car races every career stage (a new
                    # configuration).
                    st.career_any_car = rest[0] == "on"
                    st.versions["config"] += 1
                elif cmd == "career_rank":
                    # "career_rank RANK": the rank of the career opponents' cars.
                    st.career_rank = int(rest[0])
                    for user in st.users.values():
                        user["edits"] = user.get("edits", 0) + 1
                    st.save()
                elif cmd == "out_of_stock":
                    # "out_of_stock CAR...|off": the cars the configuration lists out of stock.
                    cars = [] if rest == ["off"] else [int(car) for car in rest]
                    if not cars and rest != ["off"]:
                        reply = {"ok": False, "error": "name the cars, or off"}
                    else:
                        st.out_of_stock = cars
                        st.versions["config"] += 1
                elif cmd == "career_time":
                    # "career_time MILLIS": the time the career opponent's recorded run names.
                    millis = int(rest[0])
                    if millis <= 0:
                        reply = {"ok": False, "error": "a recorded time is above 0 ms"}
                    else:
                        st.career_millis = millis
                elif cmd == "distance_time":
                    # "distance_time SECONDS|hour": when the drag status says the next distance
                    # comes.
                    st.distance_time = None if rest[0] == "hour" else int(rest[0])
                elif cmd == "info_popup":
                    if st.info_popup != (rest[0] == "on"):
                        st.info_popup = rest[0] == "on"
                        st.versions["config"] += 1
                elif cmd == "invest":
                    user = st.users[int(rest[0])]
                    user["invest"] = {"stages": int(rest[1]) if len(rest) > 1 else 0,
                                      "received": []}
                    # Bought as a real purchase is booked: the one-time good counts as bought.
                    user.setdefault("purchases", {})[offer_operations.INVEST_GOOD] = 1
                    user["edits"] = user.get("edits", 0) + 1
                    open_career_content(st, game.records, user)
                    st.save()
                elif cmd == "unlock":
                    # "unlock USER CONTENT...": the player's progress opened that content.
                    user = st.users[int(rest[0])]
                    known = game.records.enums["UnlockableContent"]
                    unknown = [name for name in rest[1:] if name not in known]
                    if unknown or len(rest) < 2:
                        reply = {"ok": False, "error": "no unlockable content " +
                                 " ".join(unknown or ["named"])}
                    else:
                        open_content(st, game.records, user, rest[1:])
                        st.unlocks_version += 1
                        st.save()
                elif cmd == "clan_rest":
                    # "clan_rest USER [SECONDS]": the player's club tournament rests that long
                    # (6000 s; 0 ends the rest), as after a finished round.
                    clan_tournament_operations.ClanTournamentOperations.clan_event_sleep(
                        st, st.users[int(rest[0])], int(rest[1]) if len(rest) > 1 else 6000)
                elif cmd == "tutorials":
                    # "tutorials USER [TYPE...]": those tutorials (or all) are done.
                    user = st.users[int(rest[0])]
                    known = game.records.enums["TutorialType"]
                    unknown = [name for name in rest[1:] if name not in known]
                    if unknown:
                        reply = {"ok": False, "error": "no tutorial " + " ".join(unknown)}
                    else:
                        for name in rest[1:] or list(known):
                            user["tutorials"] = user.get("tutorials", 0) | (1 << known[name])
                        user["edits"] = user.get("edits", 0) + 1
                        st.save()
                elif cmd == "team_points":
                    team = st.teams[int(rest[0])]
                    team["points"] = team.get("points", 0) + int(rest[1])
                    st.save()
                elif cmd == "team_rating":
                    st.teams[int(rest[0])]["rating"] = int(rest[1])
                    st.save()
                elif cmd == "board_time":
                    # The racer's name may hold blanks: the last two or three words are numbers.
                    numbers = 3 if len(rest) > 3 and rest[-3].isdigit() else 2
                    distance = int(rest[-1]) if numbers == 3 else 0
                    car, millis = int(rest[-numbers]), int(rest[-numbers + 1])
                    racer = st.next_user
                    st.next_user += 1
                    st.board_times.append({"user": racer, "name": " ".join(rest[:-numbers]),
                                           "car": car, "millis": millis, "distance": distance})
                    reply["user"] = racer
                elif cmd == "car_intro":
                    reply.update(car_intro_operations.CarIntroOperations.car_intro_control(
                        st, rest))
                    # A new car comes with its introduction: the catalogue grows to hold it.
                    if rest[1:2] == ["on"]:
                        st.versions["cars"] = max(st.versions["cars"],
                                                  int(rest[0]) - len(NEW_PLAYER_CARS) + 1)
                elif cmd == "short_term":
                    reply.update(
                        weekly_event_operations.WeeklyEventOperations.short_term_control(st, rest))
                elif cmd == "tournament":
                    reply.update(team_event_operations.TeamEventOperations.tournament_control(
                        st, rest))
                elif cmd == "team_event":
                    team_id = int(rest[0])
                    if team_id not in st.teams:
                        raise KeyError(team_id)
                    key = (int(rest[2]) if len(rest) > 2 else 1, int(rest[3]) if len(rest) > 3 else 0)
                    st.team_events.setdefault(key, {})[team_id] = int(rest[1])
                    st.save()
                elif cmd == "player":
                    user = st.users[int(rest[0])]
                    reply["spins"] = user.get("spins", 0)
                    reply["mechanicWorks"] = user.get("mechanic_works", 0)
                    reply["mechanicRestLeft"] = mechanic_operations.rest_left(user)
                    reply["carsTraded"] = len(user.get("traded_car_ids", []))
                    reply["mechanicRedos"] = user.get("mechanic_redos", 0)
                    reply["mechanicAnalyses"] = user.get("mechanic_analyses", 0)
                    reply["madeBlueprints"] = [
                        entry[:5] for entry in user.get("made_blueprints", []) if not entry[5]]
                    reply["vipLevel"] = user.get("vip_level", 1)
                    reply["vipPoints"] = user.get("vip_points", 0)
                    reply["vipEnds"] = user.get("vip_ends", 0)
                    reply["vipBought"] = user.get("vip_bought", 0)
                    reply["goods"] = user.get("purchases", {})
                    reply["investClaimed"] = user.get("invest", {}).get("received", [])
                    reply["carOffersBought"] = user.get("car_offers_bought", [])
                    reply["racePass"] = reward_operations.RewardOperations.race_pass_of(user)
                    reply["boxes"] = user.get("boxes", [])
                    reply["specialBoxes"] = sorted(user.get("special_boxes", {}))
                    reply["boxItems"] = [[item, kind, amount]
                                         for item, kind, _, amount in user.get("box_items", [])]
                    reply["coupons"] = user.get("coupons", 0)
                    reply["mails"] = len(user.get("mails", []))
                    reply["boxesBought"] = user.get("boxes_bought", 0)
                    reply["lotsBought"] = user.get("lots_bought", 0)
                    reply["partsSold"] = user.get("parts_sold", 0)
                    reply["marketRefreshes"] = user.get("refreshes", 0)
                    reply["cratesBought"] = user.get("crates_bought", 0)
                    reply["hidden"] = bool(user.get("hidden"))
                    reply["slotsBought"] = user.get("slots_bought", 0)
                    reply["pendingItems"] = [item for item, _ in user.get("pending", [])]
                    reply["storedItems"] = ([item for item, _ in user.get("stored", [])] +
                                            user.get("offer_blueprints", []))
                    reply["storedCards"] = [item for item, _, _ in user.get("cards", [])]
                    reply["offersBought"] = user.get("offers_bought", [])
                    reply["repairs"] = user.get("repairs", 0)
                    reply["rentedRaces"] = user.get("rented_races", 0)
                    reply["rentGoodsBought"] = user.get("rent_goods_bought", 0)
                    reply["customized"] = user.get("customized", 0)
                    reply["customizeSpent"] = user.get("customize_spent", 0)
                    reply["blueprintsInstalled"] = user.get("blueprints_installed", 0)
                    reply["giftsClaimed"] = user.get("gifts_claimed", 0)
                    reply["visibilityChanges"] = user.get("visibility_changes", 0)
                    reply["funds"], reply["premiumFunds"] = funds_of(st, user)
                    reply.update(underground_operations.player_fields(user))
                    reply["cars"] = len(user.get("cars", []))
                    reply["parts"] = sum(len(bought) for car in user.get("cars", [])
                                         for units in car.get("upgrades", {}).get("bought",
                                                                                  {}).values()
                                         for bought in units.values())
                    reply["hash"] = user["hash"].hex()
                elif cmd == "relay":
                    reply.update(game.master.control(rest or ["stats"]))
                elif cmd == "rival":
                    # "rival USER [drag|drift]": the player searches in that mode now.
                    kind = rest[1] if len(rest) > 1 else "drag"
                    if int(rest[0]) not in st.users or kind not in ("drag", "drift"):
                        reply = {"ok": False, "error": "no such player or mode"}
                    else:
                        realtime_server.wait_as_rival(st, kind, int(rest[0]))
                elif cmd == "bet_turn":
                    # "bet_turn SECONDS": the length of each turn of the next bet exchanges.
                    seconds = int(rest[0]) if rest and rest[0].isdigit() else 0
                    if not 1 <= seconds <= 600:
                        reply = {"ok": False, "error": "a turn lasts 1 to 600 seconds"}
                    else:
                        realtime_server.set_bet_turn(st, seconds)
                elif cmd == "rival_bets":
                    # "rival_bets USER ANSWER...": the player's next bet turns, played for them.
                    answers = [realtime_server.BET_ANSWERS.get(a) for a in rest[1:]]
                    if (not rest or not rest[0].isdigit() or int(rest[0]) not in st.users or
                            not answers or None in answers):
                        reply = {"ok": False, "error": "no such player, or not call/raise/fold"}
                    else:
                        realtime_server.plan_bets(st, int(rest[0]), answers)
                elif cmd == "league_race":
                    # "league_race USER drag|drift win|draw|lose": a race run elsewhere.
                    if (len(rest) != 3 or not rest[0].isdigit() or int(rest[0]) not in st.users or
                            rest[1] not in ("drag", "drift") or
                            rest[2] not in realtime_server.LEAGUE_POINTS):
                        reply = {"ok": False, "error": "no such player, mode or outcome"}
                    else:
                        realtime_server.count_league_race(st, rest[1], int(rest[0]), rest[2])
                        st.save()
                elif cmd == "league_races":
                    # "league_races N|time": when the live leagues complete.
                    races = int(rest[0]) if rest and rest[0].isdigit() else 0
                    if rest == ["time"]:
                        realtime_server.set_league_races(st, None)
                    elif not 1 <= races <= 100:
                        reply = {"ok": False, "error": "a league lasts 1 to 100 races, or its time"}
                    else:
                        realtime_server.set_league_races(st, races)
                elif cmd == "quit":
                    game.stop()
                else:
                    reply = {"ok": False, "error": "unknown command " + cmd}
                # What a command gave or changed outlives a restart, as every operation's does.
                if reply.get("ok") and cmd not in ("stats", "player", "quit"):
                    st.save()
            self.wfile.write((json.dumps(reply) + "\n").encode())
            self.wfile.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--idl", help="folder of the interface files (none: transport only)")
    parser.add_argument("--deployment", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--state",
                        help="keep the players, their sessions and the shared world across restarts in this file")
    parser.add_argument("--key", help="keep the key pair across restarts in this PEM file")
    # A test ends the server with SIGTERM: leave through the clean-up of run().
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    GameServer(parser.parse_args()).run()


if __name__ == "__main__":
    main()
