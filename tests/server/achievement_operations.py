"""Achievements of the test game server, as a live server keeps them for each player.

The sync hands out the achievement configuration (when the game's stored version differs from
CONFIG_VERSION) and the configuration carries the level table LEVELS, of table LEVEL_VERSION.
The achievements on offer are those the game has texts for:

- CAR_FIRST_IN_GARAGE, completed by the first car in the garage;
- CAR_FIRST_OF_BRAND of each maker in the catalogue, completed by a car of that maker;
- CAR_IN_GARAGE_3 and CAR_IN_GARAGE_5, whose progress is the number of cars in the garage;
- TEAM_FIRST_JOIN, completed by founding or joining a first team.

Progress never falls: an achievement earned stays earned when the car that earned it is sold or
traded, as does the most progress made on one.

The control command "achievement USER TYPE [VALUE] PROGRESS" sets one achievement's progress
for the player as their races elsewhere would have (TYPE a name of the AchievementType
enumeration, VALUE its parameter), above what the garage and the team give it.

Every profile carries the player's achievements, their points (the sum of the completed ones'
points), the level those points reach in the table and the table's version. A completed
achievement comes marked new in the first profile that brings it completed, and no more after.
Each level reached pays its premium funds into the wallet the first time a profile that holds
it is made, as the level is reached.
"""

CONFIG_VERSION = 1
LEVEL_VERSION = 1

# Points of each achievement on offer: type -> {value: points}; -1 stands for no value.
BRAND_POINTS = {6: 1, 8: 2, 12: 4, 19: 3}
POINTS = {
    "CAR_FIRST_IN_GARAGE": {-1: 1},
    "CAR_FIRST_OF_BRAND": BRAND_POINTS,
    "CAR_IN_GARAGE_3": {-1: 3},
    "CAR_IN_GARAGE_5": {-1: 5},
    "TEAM_FIRST_JOIN": {-1: 2},
}
# How much progress completes each of them (1: done or not).
MAX_PROGRESS = {"CAR_IN_GARAGE_3": 3, "CAR_IN_GARAGE_5": 5}
TOTAL_POINTS = sum(sum(p.values()) for p in POINTS.values())

# The level table: number, points needed and the reward (premium funds, decals or a car to buy).
# Only the last level pays: its 20 points need a team beside every car the catalogue holds, so
# a player who buys cars, however many, keeps the funds the dealer leaves. The second level
# keeps the catalogue's fourth car from sale until it is reached.
LEVELS = [
    (1, 6, {"unlockDecals": {3}}),
    (2, 11, {"unlockCars": {4}}),
    (3, 16, {"unlockDecals": {4}}),
    (4, 20, {"premiumFunds": 50}),
]
# The cars a level unlocks: the catalogue holds them from its first version, so that the
# level's row names its car and the dealer shows it locked until the level is reached.
LEVEL_CARS = {car for _, _, reward in LEVELS for car in reward.get("unlockCars", ())}


def config_record(r):
    """The achievement configuration the sync sends."""
    types = r.enums["AchievementType"]
    return r.make("AchievementConfig", version=CONFIG_VERSION,
                  activeAchievements={types[name] for name in POINTS},
                  achievementPoints={types[name]: dict(points) for name, points in POINTS.items()},
                  totalPoints=TOTAL_POINTS)


def level_records(r):
    """The configuration's level table."""
    return [r.make("AchievementLevel", level=level, points=points, version=LEVEL_VERSION,
                   **{k: set(v) if isinstance(v, set) else v for k, v in reward.items()})
            for level, points, reward in LEVELS]


def progress_of(user, brands):
    """The player's progress on every achievement on offer: (type, value or None) -> progress.
    `brands` maps a catalogue car to its maker's id."""
    cars = user.get("cars", [])
    makers = {brands.get(car["carId"]) for car in cars}
    progress = {("CAR_FIRST_IN_GARAGE", None): min(len(cars), 1),
                ("CAR_IN_GARAGE_3", None): len(cars),
                ("CAR_IN_GARAGE_5", None): len(cars),
                ("TEAM_FIRST_JOIN", None): 1 if user.get("team") or user.get("team_joined")
                else 0}
    for brand in BRAND_POINTS:
        progress[("CAR_FIRST_OF_BRAND", brand)] = 1 if brand in makers else 0
    for key, value in user.get("achievements", {}).items():
        name, _, param = key.partition(":")
        slot = (name, int(param) if param else None)
        progress[slot] = max(progress.get(slot, 0), value)
    best = user.setdefault("achievement_best", {})
    for slot, p in progress.items():
        key = slot[0] if slot[1] is None else "%s:%d" % slot
        best[key] = max(best.get(key, 0), p)
        progress[slot] = best[key]
    return {slot: min(p, MAX_PROGRESS.get(slot[0], 1)) for slot, p in progress.items()}


def points_of(slot):
    name, value = slot
    return POINTS.get(name, {}).get(-1 if value is None else value, 0)


def level_for(points):
    reached = 0
    for level, needed, _ in LEVELS:
        if points >= needed:
            reached = level
    return reached


def locked_cars(user, brands):
    """The level cars the player's achievement points do not yet unlock."""
    progress = progress_of(user, brands)
    points = sum(points_of(slot) for slot, p in progress.items()
                 if p >= MAX_PROGRESS.get(slot[0], 1))
    reached = level_for(points)
    return {car for level, _, reward in LEVELS if level > reached
            for car in reward.get("unlockCars", ())}


def settle(user, brands):
    """The player's achievement state: (progress, points, level). Every level reached since
    the last call pays its premium funds into the wallet."""
    progress = progress_of(user, brands)
    points = sum(points_of(slot) for slot, p in progress.items()
                 if p >= MAX_PROGRESS.get(slot[0], 1))
    level = level_for(points)
    paid = user.get("achievement_level_paid", 0)
    if level > paid:
        wallet = user.setdefault("wallet", {})
        for number, _, reward in LEVELS:
            if paid < number <= level:
                wallet["premium"] = wallet.get("premium", 0) + reward.get("premiumFunds", 0)
        user["achievement_level_paid"] = level
    return progress, points, level


def profile_fields(r, user, brands, told=True):
    """The achievement fields of the player's profile. With `told`, the completed achievements
    marked new now count as told, so later profiles bring them unmarked."""
    types = r.enums["AchievementType"]
    progress, points, level = settle(user, brands)
    known = set(user.get("achievements_told", []))
    records = []
    for (name, value), p in sorted(progress.items(), key=lambda e: (e[0][0], e[0][1] or -1)):
        top = MAX_PROGRESS.get(name, 1)
        key = name if value is None else "%s:%d" % (name, value)
        fields = {"type": types[name], "maxProgress": top, "progress": p}
        if value is not None:
            fields["value"] = value
        if p >= top and key not in known:
            fields["isNew"] = True
            known.add(key)
        records.append(r.make("Achievement", **fields))
    if told:
        user["achievements_told"] = sorted(known)
    return {"achievements": records, "achievementPoints": points, "achievementLevel": level,
            "achievementLevelVersion": LEVEL_VERSION}


def short_profile_fields(r, user, brands):
    """What another player's card shows of the player's achievements."""
    fields = profile_fields(r, user, brands, told=False)
    for record in fields["achievements"]:
        record.isNew = None
    return {"achievementLevel": fields["achievementLevel"],
            "achievementPoints": fields["achievementPoints"],
            "achievements": fields["achievements"]}


def set_progress(user, words):
    """The control command's "USER TYPE [VALUE] PROGRESS" after USER."""
    name = words[0]
    value = words[1] if len(words) > 2 else ""
    user.setdefault("achievements", {})["%s:%s" % (name, value) if value else name] = int(
        words[-1])
    user["edits"] = user.get("edits", 0) + 1
