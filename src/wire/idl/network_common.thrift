// Shared server messages: the session, login and sync, the configuration root, the profile
// and every record that more than one feature carries.

namespace cpp wire

enum Operation {
  LOGIN = 0,
  SYNC = 1,
  SYNC_CHALLENGE_EVENT = 2,
  UPDATE_PROFILE = 3,
  PURCHASE_CAR = 4,
  PLAYER_CAR_CUSTOMIZE = 6,
  SEND_MAIL = 10,
  SYNC_MAIL = 11,
  CHECK_MAIL = 12,
  LEADERBOARD = 13,
  PLAYER_CAR_GEARBOX_TUNING = 14,
  CREW_PROMOTER_REQUEST = 17,
  CREW_MANAGER_BUY_POINTS = 18,
  CREW_RACER_USE = 19,
  GET_CURRENT_CLAN_STATS = 20,
  PASSWORD_RECOVERY = 21,
  ENGINE_REPAIR = 22,
  PLAYER_CAR_UPGRADE = 23,
  PLAYER_CAR_UPGRADE_SALE = 24,
  INVENTORY_PURCHASE_SLOT = 25,
  INVENTORY_SALE = 26,
  VIDEO_OFFER = 27,
  MARKET_ADS = 28,
  MARKET_PURCHASE = 29,
  MARKET_SALE = 30,
  MARKET_PURCHASE_SLOT = 31,
  GET_SHORT_PROFILE = 32,
  GET_SHORT_PLAYER_CARS = 33,
  LIKE_PLAYER_CAR = 34,
  MARKET_RECALL = 43,
  SOCIALIZE = 44,
  TEAM_CREATE = 45,
  TEAM_EDIT = 46,
  TEAM_GET = 47,
  TEAM_FIND = 48,
  TEAM_JOIN = 49,
  TEAM_ABANDON = 50,
  TEAM_JOIN_MEMBER = 51,
  TEAM_ABANDON_MEMBER = 52,
  TEAM_CHAT = 53,
  TEAM_BONUS = 54,
  TEAM_LEADERBOARD = 55,
  HIDE_PROFILE = 56,
  TEAM_EVENT_REGISTER = 57,
  TEAM_EVENT_LEADERBOARD = 58,
  TEAM_ASSIGN_LEADER = 59,
  CREW_MECHANIC_QUERY_V1 = 60,
  CREW_MECHANIC_USE_V1 = 61,
  TEAM_EVENT_UNREGISTER = 62,
  RACE_PREPARE = 63,
  RACE_START = 64,
  RACE_END = 65,
  PRIZE_CARD_OPEN = 66,
  INVENTORY_SAVE_PENDING = 67,
  CLIENT_ACKNOWLEDGEMENT = 68,
  TEAM_EVENTS_LEADERBOARD = 69,
  SPECIAL_OFFER_PURCHASE = 72,
  APPLY_WILD_CARD = 73,
  GET_PLAYER_STATS = 74,
  PURCHASE_CAR_OFFER = 75,
  CAR_INTRO_LEADERBOARD = 76,
  TEST_DRIVE = 79,
  SHORT_TERM_LEADERBOARD = 80,
  REALTIME_SIMPLE_SEARCH_OPPONENT = 81,
  REALTIME_SIMPLE_RACE_START = 82,
  REALTIME_SIMPLE_RACE_END = 83,
  REALTIME_SIMPLE_STATUS = 84,
  TEAM_EVENT_V2_REGISTER = 85,
  TEAM_EVENT_V2_UNREGISTER = 86,
  TEAM_EVENT_V2_LEADERBOARD = 87,
  TEAM_EVENTS_V2_LEADERBOARD = 88,
  PRIZE_BOX_OPEN = 89,
  PRIZE_BOX_PURCHASE = 90,
  LEAGUE_LEADERBOARD = 91,
  LOBBY_SYNC = 92,
  TEAM_GET_ACTIVE_BONUSES = 94,
  REALTIME_BET = 95,
  CLAIM_GIFT = 96,
  CAREER_RACE_START = 99,
  CAREER_RACE_END = 100,
  RATING_LADDER_RACE_START = 101,
  RATING_LADDER_RACE_END = 102,
  CAR_SERIES_RACE_START = 103,
  CAR_SERIES_RACE_END = 104,
  DRIFT_LEADERBOARD = 105,
  DRIFT_END_RACE = 106,
  DRIFT_START_RACE = 107,
  REALTIME_LEAGUE_I_WANT_MY_PRIZE = 108,
  CREW_MECHANIC_RESET_COOLDOWN = 109,
  CREW_MECHANIC_QUERY_CAR_DISASSEMBLE = 110,
  CREW_MECHANIC_CAR_DISASSEMBLE = 111,
  CREW_MECHANIC_CREATE_BLUEPRINT = 112,
  CREW_MECHANIC_MODIFY_UPGRADE_BLUEPRINT = 113,
  CLIENT_ACTION_COMPLETE = 114,
  PURCHASE_VIP_STATUS = 115,
  CREW_MECHANIC_REWORK_BLUEPRINT = 116,
  CREW_MECHANIC_ANALYZE_BLUEPRINT = 117,
  VIDEO_OFFER_ORDER_CONFIRM = 118,
  RUMBLE_ENTER = 119,
  RUMBLE_LEAVE = 120,
  RUMBLE_STATUS = 121,
  RUMBLE_RACE_START = 122,
  RUMBLE_RACE_END = 123,
  SPECIAL_EVENT_WANT_AWARD = 124,
  TEAM_WARS_ATACK = 125,
  TEAM_WARS_RACE_START = 126,
  TEAM_WARS_RACE_END = 127,
  TEAM_WARS_CHOOSE_MAP = 128,
  USER_DELETE = 130,
  SEASON_RACE_START = 131,
  SEASON_RACE_END = 132,
  SEASON_LEADERBOARD = 133,
  SEASON_STATUS = 134,
  PLAYER_CAR_SUSPENSION_TUNING = 135,
  DRIFT_REALTIME_SEARCH_OPPONENT = 136,
  DRIFT_REALTIME_RACE_START = 137,
  DRIFT_REALTIME_RACE_END = 138,
  DRIFT_REALTIME_STATUS = 139,
  DRIFT_REALTIME_BET = 140,
  DRIFT_REALTIME_LEAGUE_I_WANT_MY_PRIZE = 141,
  PURCHASE_V2 = 142,
  PURCHASE_NOTIFY_V2 = 143,
  PLAYER_CAR_SELECT = 144,
  PURCHASE_EVENT_TICKET = 145,
  FORTUNE_WHEEL_SPIN = 147,
  RENT_CARS = 148,
  SURVEY_REWARD = 149,
  SYNC_ML_OFFERS = 150,
  INVEST_OFFER = 151,
  CLAIM_RACE_PASS_TIER_REWARD = 152,
  CLAIM_RACE_PASS_TASK_REWARD = 153,
  SKIP_RACE_PASS_TIER = 154,
  PURCHASE_ADS_FUNCTIONALITY = 155,
  TUTORIAL_COMPLETE = 156,
  CLAIM_MAIL_REWARD = 157,
  SEEN_MAIL = 158,
  DELETE_MAIL = 159,
  SEND_TOKEN = 160,
  CRATE_BUY = 161,
  CRATE_OPEN_FREE = 162,
  CLAIM_CRATE_REWARD = 163,
  CREW_MECHANIC_GET_POSSIBLE_MODIFY_BLUEPRINT = 166,
  CREW_MECHANIC_SET_POSSIBLE_MODIFY_BLUEPRINT = 167,
}
enum ResponseError {
  TECHNICAL_ERROR = 1,
  UPDATE_PROFILE_USERNAME_IN_USE = 2,
  UPDATE_PROFILE_USERNAME_INVALID = 3,
  UPDATE_PROFILE_USERNAME_FORBIDDEN = 4,
  UPDATE_PROFILE_FACEBOOK_ID_IN_USE = 5,
  AUTHENTICATION_ERROR = 8,
  INVALID_EVENT_STATE = 10,
  PLAYER_CAR_NAME_INVALID = 13,
  PLAYER_CAR_NAME_FORBIDDEN = 14,
  USERNAME_UNKNOWN = 15,
  UNSUPPORTED_CLIENT_VERSION = 16,
  SYNCHRONIZATION_LOST = 17,
  RACE_VERIFICATION_FAILED = 19,
  PROMOTER_EVENT_TO_ASSIGN_NOT_FOUND = 20,
  PROMOTER_ACTIVE_EVENT_ALREADY_EXISTS = 21,
  UPDATE_PROFILE_EMAIL_IN_USE = 22,
  UPDATE_PROFILE_EMAIL_INVALID = 23,
  CAR_ENGINE_BLOWN = 24,
  MARKET_ITEM_SOLD = 25,
  CLIENT_MISBEHAVE_ERROR = 26,
  OPPONENT_NOT_READY = 27,
  UPDATE_PROFILE_GOOGLE_ID_IN_USE = 28,
  PLAYER_CAR_ALREADY_LIKED = 29,
  TEAM_MEMBER_RESTRICTION_VIOLATED = 30,
  TEAM_IS_FULL = 31,
  TEAM_NOT_FOUND = 32,
  FORBIDDEN_WORDS_DETECTED = 33,
  TECHNICAL_SERVER_MAINTENANCE = 34,
  TECHNICAL_SERVER_FAILURE = 35,
  OPPONENT_ALREADY_USED = 36,
  OPPONENT_NOT_EXISTS = 37,
  UPDATE_PROFILE_GAME_CENTER_PLAYER_ID_IN_USE = 38,
  CLIENT_MISBEHAVE_REQUESTS_TOO_FAST = 39,
  RACE_TIMEOUT = 40,
  PROFILE_BLOCKED = 41,
  TEAM_EVENT_TEAM_NOT_REGISTERED = 42,
  NO_PURCHASES_ALLOWED = 43,
  TEAM_NAME_IN_USE = 44,
  PRIVACY_POLICY_NOT_AGREED = 45,
  PROFILE_DELETED = 46,
  SUBSCRIPTION_ALREADY_EXIST = 47,
  UPDATE_PROFILE_APPLE_ID_IN_USE = 48,
}
enum ServerNotificationType {
  TEST = 0,
  NEW_CAR_POPUP = 1,
  LOCAL_PUSH_NOTIFICATION = 2,
  TICKER = 3,
  XMAS_EVENT_POPUP = 4,
  CAR_INTRO_POPUP = 5,
  GOOGLE_PLAY_SALE_POPUP = 6,
  SHORT_TERM_LEADERBOARD_READY = 7,
  LEAGUE_LEADERBOARD_READY = 8,
  INFO_POPUP = 9,
  EVENT_DELAY_REMINDER = 10,
}
enum TickerType {
  TEAM_JOIN_REQUEST_REJECTED = 1,
  TEAM_NOTIFICATION_PLAYER_JOIN = 2,
  TEAM_NOTIFICATION_PLAYER_LEFT = 3,
  TEAM_NOTIFICATION_PLAYER_EXPELLED = 4,
  TEAM_NOTIFICATION_NEW_LEADER = 5,
  TEAM_NOTIFICATION_BONUS_ACTIVATED = 6,
  TEAM_NOTIFICATION_BONUS_ENDED = 7,
  TEAM_NOTIFICATION_EVENT_STARTED = 8,
  TEAM_NOTIFICATION_EVENT_STAGE_ENDED = 9,
  TEAM_NOTIFICATION_EVENT_ENDED = 10,
  TEAM_NOTIFICATION_EVENT_PLAYER_STATUS = 11,
}
enum VariantType {
  STRING_LIST = 1,
  I32_LIST = 2,
  I64_LIST = 3,
  BOOL_LIST = 4,
  STRING = 6,
  I32 = 7,
  I64 = 8,
  BOOL = 9,
  BINARY = 10,
  STRING_STRING_LIST = 11,
  XML = 12,
}
enum Locale {
  en_US = 0,
  ru_RU = 1,
  zh_CN = 2,
  th = 3,
  ko_KR = 4,
  ja_JP = 5,
  pt_BR = 6,
  de_DE = 7,
  it_IT = 8,
  fr_FR = 9,
  es_ES = 10,
  es_US = 11,
  ar = 12,
  fa_IR = 13,
}
enum CarClassLevel { D = 0, C = 1, B = 2, B1 = 3, A_A1 = 4, D_C = 5, B_B1 = 6, A_A1_S = 7, S1 = 8 }
enum CarClassTierCode {
  sD = 1,
  sC = 2,
  sB = 3,
  sB1 = 4,
  sA = 5,
  sA1 = 6,
  rD = 7,
  rC = 8,
  rB = 9,
  rB1 = 10,
  rA = 11,
  rA1 = 12,
  rS = 13,
  rS1 = 14,
  sF = 15,
}
enum ClientAction { DUZI_TIRES_SOCIAL_LINK = 0 }
enum Distance {
  DISTANCE_1 = 0,
  DISTANCE_1_2 = 1,
  DISTANCE_1_4 = 2,
  DISTANCE_1_8 = 3,
  DISTANCE_0 = 4,
  DISTANCE_85FT = 5,
  DISTANCE_165FT = 6,
  DISTANCE_330FT = 7,
  DISTANCE_60FT = 8,
  DISTANCE_1000FT = 9,
}
enum EventType {
  CAREER = 0,
  TRAINING = 1,
  RATING_LADDER = 7,
  CLAN_TOURNAMENT = 30,
  TEAM_TOURNAMENT = 31,
  UNDERGROUND_CHALLENGE = 32,
  CAR_INTRODUCTION = 33,
  SPECIAL_RACE_SET = 34,
  DRIVERS_BATTLE = 35,
  REALTIME = 38,
  SHORT_TERM_LEADERBOARD = 39,
  LEAGUE_LEADERBOARD = 40,
  REALTIME_BET = 41,
  HOLIDAY = 42,
  CAR_SERIES = 43,
  RUMBLE = 44,
  TEAM_WARS = 45,
  SEASON = 46,
  DRIFT_REALTIME = 47,
  DRIFT_SEASON = 48,
}
enum Language {
  English = 0,
  Russian = 1,
  Chinese = 2,
  Thai = 3,
  Korean = 4,
  Japanese = 5,
  BrazilianPortuguese = 6,
  German = 7,
  Italian = 8,
  French = 9,
  Spanish = 10,
  AmericanSpanish = 11,
  Arabic = 12,
  Persian = 13,
}
enum License {
  LICENSE_1 = 0,
  LICENSE_2 = 1,
  LICENSE_3 = 2,
  LICENSE_4 = 3,
  LICENSE_5 = 4,
  LICENSE_6 = 5,
  LICENSE_7 = 6,
  LICENSE_8 = 7,
  LICENSE_9 = 8,
}
enum Platform {
  IOS = 1,
  ANDROID = 2,
  STANDALONE = 3,
  AMAZON = 4,
  WINDOWS_PHONE = 5,
  ANDROID_SAMSUNG = 6,
  ANDROID_TV = 7,
  ANDROID_ORVANTE = 8,
  IOS_ORVANTE = 9,
  ANDROID_IRAN = 10,
  ANDROID_HUAWEI = 11,
}
enum RaceTrack {
  Dragstrip = 2,
  HighWay = 3,
  Bridge = 4,
  Dragstrip_Night = 5,
  Xmas = 6,
  SaltLake = 7,
  DockDay = 8,
  AmsterdamNight = 9,
  AmsterdamDay = 10,
  DragStripV2Night = 11,
  DragStripV2Day = 12,
  SaltLakeV2Night = 13,
  SaltLakeV2Day = 14,
  DockNight = 15,
  DriftTrack01Day = 16,
  DriftTrack02Day = 17,
  DriftTrack01Night = 18,
  DriftTrack02Night = 19,
  DriftNorthLapDay = 20,
  DriftNorthLapNight = 21,
}
enum TutorialType {
  FIRST_SWITCH_CAR = 0,
  FIRST_CAREER_RACE = 1,
  RTB_EVENT = 2,
  FIRST_RACE_PASS_PRIZE = 3,
  UPGRADE_CAR = 4,
  RACER = 5,
  UNDERGROUND_TOURNAMENT = 6,
  INSTALL_BLUEPRINT = 7,
  TUNING = 8,
  CAR_SERIES = 9,
  UPGRADE_NITRO = 10,
}
enum NotificationType {
  TEAM_EVENT_OPENED = 1,
  TEAM_EVENT_STARTED = 2,
  TEAM_EVENT_STAGE_REMINDER = 3,
  TEAM_EVENT_STAGE_STARTED = 4,
  TEAM_EVENT_ENDED = 5,
  CAR_INTRO_COMPLETE_EVENT_FIRST = 6,
  CAR_INTRO_COMPLETE_EVENT_SECOND = 7,
  SHORT_TERM_LEADERBOARD_REMINDER = 8,
  LEAGUE_LEADERBOARD_REMINDER = 9,
  CREW_RACER_USE_REMINDER = 10,
  CREW_RACER_TAKE_PRIZE_REMINDER = 11,
  SPECIAL_OFFER_CAR_ACTIVATION = 12,
  SPECIAL_OFFER_CAR_EXPIRATION = 13,
}
enum ServeyPlatform { TapResearch = 0, Pollfish = 1 }
enum UnlockableContent {
  CUSTOMIZATION_CUSTOM_PAINT = 0,
  CUSTOMIZATION_TINT = 1,
  CUSTOMIZATION_RIMS = 2,
  CUSTOMIZATION_DECALS = 3,
  UPGRADE = 4,
  MAIL = 5,
  CAR_CLASS_S_COMPACT_SPORTS = 6,
  CAR_CLASS_S_STREET_RACER = 7,
  CAR_CLASS_S_CLASSIC_MUSCLE = 8,
  CAR_CLASS_S_MODERN_SPORTS = 9,
  CAR_CLASS_S_LUXURY_SPORTS = 10,
  CAR_CLASS_S_MODERN_MUSCLE = 11,
  EVENT_GROUP_TRAINING = 14,
  EVENT_GROUP_RATING = 16,
  EVENT_GROUP_CLAN = 19,
  EVENT_GROUP_CAREER = 20,
  EVENT_GROUP_DAILY = 21,
  GEARBOX_TUNING = 22,
  GEARBOX_TUNING_ADVANCED = 23,
  TIER_STREET = 26,
  TIER_RACE = 27,
  TIER_PRO = 28,
  CREW_PROMOTER = 29,
  CREW_MECHANIC = 30,
  CREW_RACER = 31,
  CREW_MANAGER = 32,
  CAR_CLASS_R_COMPACT_SPORTS = 33,
  CAR_CLASS_R_STREET_RACER = 34,
  CAR_CLASS_R_CLASSIC_MUSCLE = 35,
  CAR_CLASS_R_MODERN_SPORTS = 36,
  CAR_CLASS_R_LUXURY_SPORTS = 37,
  CAR_CLASS_R_MODERN_MUSCLE = 38,
  CAR_CLASS_R_SUPERCAR = 39,
  CAR_CLASS_R_EXOTIC = 40,
  OVERREV_LIMITER = 41,
  CLANS = 43,
  EVENT_GROUP_UNDERGROUND_REACTION = 44,
  EVENT_GROUP_TEAM = 46,
  EVENT_GROUP_SPECIAL = 48,
  EVENT_GROUP_DAILY_NEW = 49,
  TEAM = 50,
  MARKET = 51,
  UPGRADE_ENGINE = 52,
  UPGRADE_FORCED_INDUCTION = 53,
  UPGRADE_DRIVETRAIN = 54,
  UPGRADE_INTAKE = 55,
  UPGRADE_TIRES = 56,
  UPGRADE_WEIGHT = 57,
  UPGRADE_NITRO = 58,
  EVENT_GROUP_CAR_INTRO = 60,
  EVENT_GROUP_HOLIDAY = 61,
  CUSTOMIZATION = 62,
  EVENT_GROUP_REALTIME = 63,
  EVENT_GROUP_SHORT_TERM = 64,
  EVENT_GROUP_LEAGUE_LEADERBOARD = 66,
  EVENT_GROUP_CAR_SERIES = 67,
  EVENT_GROUP_DRIFT = 68,
  CAR_CLASS_S_FUN = 69,
  EVENT_GROUP_RUMBLE = 70,
  EVENT_GROUP_TEAM_WARS = 71,
  SUSPENSION_TUNING = 72,
  DRIFT_REALTIME = 73,
  DRIFT_SEASONS = 74,
  DRIFT_RACE_TUTORIAL = 75,
  CAR_DEALER = 76,
  INVEST_OFFER = 77,
  RACE_PASS = 78,
}
enum QuestType { EVENT_QUEST = 1 }
enum TeamPosition { CANDIDATE = 0, MEMBER = 1, LEADER = 2 }
enum Surface { ASPHALT = 0, WET_ASPHALT = 1 }
enum CarPart {
  DOORS = 0,
  FRONT_BUMPER = 1,
  REAR_BUMPER = 2,
  HOOD = 3,
  MAIN = 4,
  MIRRORS = 5,
  SPOILER = 6,
  TOP = 7,
  TRUNK = 8,
  ALL = 9,
  FRONT_WHEELS = 10,
  REAR_WHEELS = 11,
}
enum CustomizationVariant {
  A = 0,
  B = 1,
  C = 2,
  D = 3,
  E = 4,
  F = 5,
  G = 6,
  H = 7,
  I = 8,
  J = 9,
  K = 10,
  L = 11,
  M = 12,
  N = 13,
  O = 14,
  P = 15,
  Q = 16,
  R = 17,
  S = 18,
  T = 19,
  U = 20,
  V = 21,
  W = 22,
  X = 23,
  Y = 24,
  Z = 25,
}
enum DecalView { LEFT = 0, TOP = 1, RIGHT = 2 }
enum DeepLinkType { CAR_DEALER = 0, SHOP = 1 }
enum InternalMailType { MESSAGE = 0, REWARD = 1, WIDGET = 2 }
enum LinkType {
  INTERVIEW = 0,
  SURVEY = 1,
  INFO = 2,
  HELPSHIFT = 3,
  FACEBOOK = 4,
  DISCORD = 5,
  NPS = 6,
  KALVEX_RACE_CLUB = 7,
  INSTAGRAM = 8,
  TWITTER = 9,
}
enum GiftType { BASIC_PRIZE_BOX = 1, PRO_PRIZE_BOX = 2, ELITE_PRIZE_BOX = 3 }
enum AchievementType {
  CAR_FIRST_IN_GARAGE = 0,
  CAR_FIRST_OF_BRAND = 1,
  CAR_SECOND_OF_CLASS_STREET = 2,
  CAR_SECOND_OF_CLASS_RACE = 3,
  CAR_SECOND_OF_CLASS_PRO = 4,
  CAR_EACH_CLASS_OF_STREET = 8,
  CAR_EACH_CLASS_OF_RACE = 9,
  CAR_EACH_CLASS_OF_PRO = 10,
  CAR_IN_GARAGE_3 = 11,
  CAR_IN_GARAGE_5 = 12,
  CAR_IN_GARAGE_10 = 13,
  CAR_IN_GARAGE_15 = 14,
  CAR_IN_GARAGE_20 = 15,
  UPGRADE_FIRST = 20,
  UPGRADE_ALL_FOR_CAR = 21,
  RACE_FATALITY = 30,
  RACE_SPEED_RECORD_DISTANCE_1 = 31,
  RACE_SPEED_RECORD_DISTANCE_1_2 = 32,
  RACE_SPEED_RECORD_DISTANCE_1_4 = 33,
  RACE_SPEED_RECORD_DISTANCE_1_8 = 34,
  RACE_TIME_RECORD_DISTANCE_1 = 35,
  RACE_TIME_RECORD_DISTANCE_1_2 = 36,
  RACE_TIME_RECORD_DISTANCE_1_4 = 37,
  RACE_TIME_RECORD_DISTANCE_1_8 = 38,
  EVENT_TASTED = 40,
  EVENT_WON_10 = 41,
  EVENT_WON_100 = 42,
  EVENT_WON_1000 = 43,
  EVENT_WON_10000 = 44,
  EVENT_WON_100000 = 45,
  EVENT_WINNING_SPREE_5 = 46,
  EVENT_LOSS_SPREE = 47,
  EVENT_CAREER_STAGE_0_COMPLETE = 48,
  EVENT_CAREER_STAGE_1_COMPLETE = 49,
  EVENT_CAREER_STAGE_2_COMPLETE = 50,
  EVENT_CAREER_STAGE_3_COMPLETE = 51,
  EVENT_CAREER_STAGE_4_COMPLETE = 52,
  EVENT_CAREER_STAGE_5_COMPLETE = 53,
  EVENT_CAREER_STAGE_6_COMPLETE = 54,
  EVENT_CAREER_STAGE_7_COMPLETE = 55,
  OTHER_CONTINUOUS_PLAY = 56,
  EVENT_WINNING_SPREE_10 = 57,
  EVENT_WINNING_SPREE_20 = 58,
  EVENT_WINNING_SPREE_35 = 59,
  EVENT_WINNING_SPREE_50 = 60,
  RACER_RATING_NEW_LEVEL = 61,
  EVENT_MONEY_SUM = 62,
  EVENT_MONEY_UNDERGROUND_RACE = 63,
  TEAM_RATING_NEW_LEVEL = 64,
  TEAM_EVENT_RACES_WON = 65,
  CAR_POINT_LEVEL = 66,
  CAR_POINT_LEVEL_1000 = 67,
  UG_CHALLENDGE_WIN_6 = 68,
  UG_CHALLENDGE_WIN_10 = 69,
  UG_CHALLENDGE_WIN_10_NO_BOOSTERS = 70,
  TEAM_FIRST_JOIN = 71,
  TEAM_POINTS_EARNED = 72,
  EVENT_CAREER_STAGE_8_COMPLETE = 73,
}
enum CarBooster { POWER_BOOST = 1, GRIP_BOOST = 2, NITRO_BOOST = 3, PERFECT_RT_BOOST = 4 }
enum Consumable {
  ENGINE_UPGRADE_KIT = 1,
  FORCED_INDUCTION_KIT = 2,
  CHIP_TUNING = 3,
  TRANSMISSION_UPGRADE_KIT = 4,
  TIRE_PREP = 5,
  CHASSIS_UPGRADE_KIT = 6,
  NITROUS_KIT = 7,
  WEIGHT_REDUCTION_KIT = 8,
  RANDOM_KIT = 9,
}
enum InventoryItemMarker { INVENTORY_SLOT_PURCHASE_MOTIVATION = 1 }
enum CarClass {
  COMPACT_SPORTS = 1,
  STREET_RACER = 2,
  MODERN_SPORTS = 3,
  CLASSIC_MUSCLE = 4,
  LUXURY_SPORTS = 5,
  MODERN_MUSCLE = 6,
  SUPERCAR = 7,
  EXOTIC = 8,
  FUN = 9,
}
enum Engine {
  I4 = 1,
  I5 = 2,
  I6 = 3,
  R2 = 4,
  V6 = 5,
  V8 = 6,
  V12 = 7,
  V10 = 8,
  R6 = 9,
  F4 = 10,
  V16 = 11,
  W16 = 12,
  GT = 13,
  F6 = 14,
  LS9 = 15,
  I3 = 16,
  V2 = 17,
  R3 = 18,
  EV = 19,
}
enum Tier { STREET = 0, RACE = 1, PRO = 2 }
enum TuningAtelier {
  NONE = 1000,
  ABT = 1001,
  LB = 1002,
  WCC = 1003,
  FOOSE = 1004,
  TOFUGARAGE = 1005,
}
enum GearType { GEAR_RWD = 0, GEAR_FWD = 1, GEAR_4WD = 2, GEAR_0WD = 3, GEAR_AWD = 4 }
enum PaintFinishType { CARBON_GLOSS = 0, GLOSS = 1, MATTE = 2, METALLIC = 3, PEARL = 4, NORMAL = 5 }
enum Quality { POOR = 0, GOOD = 1, PERFECT = 2 }
enum OpponentComplexity { EASY = 0, NORMAL = 1, HARD = 2, IMPOSSIBLE = 3 }
enum SpecialAppearance {
  XMAS = 1,
  RTM_HOLIDAY_BOT = 2,
  HALLOWEEN_2019 = 13,
  BLACK_FRIDAY_2019 = 14,
  CHINANY_2019 = 15,
  THE_FRIDAY_13TH_SEPTEMBER_2019 = 16,
  THE_FRIDAY_13TH_DECEMBER_2019 = 17,
  POLICE_EVENT_2019 = 18,
  XMAS_2020 = 19,
  CHINESE_2020 = 20,
  VALENTIN_DAY_2020 = 21,
  FRIDAY_MARCH_2020 = 22,
  PATRICKS_DAY_2020 = 23,
  FOOLS_DAY_2020 = 24,
  EASTER_2020 = 25,
  OKTOBERFEST_2020 = 26,
  HALLOWEEN_2020 = 27,
  FRIDAY_NOVEMBER_2020 = 28,
  BLACK_FRIDAY_2020 = 29,
  CHRISTMAS_2021 = 30,
  INDEPENDENCE_DAY_2021 = 31,
}
enum CarSeriesSetUITheme { REGULAR = 1, OVERDRIVE = 2 }
enum ClientResource {
  TILE_ICON_1 = 1,
  TILE_ICON_2 = 2,
  TILE_ICON_3 = 3,
  TILE_ICON_4 = 4,
  TILE_ICON_5 = 5,
  TILE_ICON_6 = 6,
  TILE_ICON_7 = 7,
  TILE_ICON_8 = 8,
  TILE_ICON_9 = 9,
  TILE_ICON_10 = 10,
  SERIE_ICON_1 = 101,
  SERIE_ICON_2 = 102,
  SERIE_ICON_3 = 103,
  SERIE_ICON_4 = 104,
  SERIE_ICON_5 = 105,
  SERIE_ICON_6 = 106,
  SERIE_ICON_7 = 107,
  SERIE_ICON_8 = 108,
  SERIE_ICON_9 = 109,
  SERIE_ICON_10 = 110,
  SERIE_ICON_11 = 111,
  SERIE_ICON_12 = 112,
  SERIE_ICON_13 = 113,
  SERIE_ICON_14 = 114,
  SERIE_ICON_15 = 115,
  SERIE_ICON_16 = 116,
  SERIE_ICON_17 = 117,
  SERIE_ICON_18 = 118,
  SERIE_ICON_19 = 119,
  SERIE_ICON_20 = 120,
  SERIE_ICON_21 = 121,
  SERIE_ICON_22 = 122,
  SERIE_ICON_23 = 123,
  SERIE_ICON_24 = 124,
  SERIE_ICON_25 = 125,
  SERIE_ICON_26 = 126,
  SERIE_ICON_27 = 127,
  SERIE_ICON_28 = 128,
  SERIE_ICON_29 = 129,
  SERIE_ICON_30 = 130,
  SERIE_ICON_31 = 131,
  SERIE_ICON_32 = 132,
  SERIE_ICON_33 = 133,
  SERIE_ICON_34 = 134,
  SERIE_ICON_35 = 135,
  SERIE_ICON_36 = 136,
  SERIE_ICON_37 = 137,
  SERIE_ICON_38 = 138,
  SERIE_ICON_39 = 139,
  SERIE_ICON_40 = 140,
  SERIE_ICON_41 = 141,
  SERIE_ICON_42 = 142,
  SERIE_ICON_43 = 143,
  SERIE_ICON_44 = 144,
  SERIE_ICON_45 = 145,
  SERIE_ICON_46 = 146,
  SERIE_ICON_47 = 147,
  SERIE_ICON_48 = 148,
  SERIE_ICON_49 = 149,
  SERIE_ICON_50 = 150,
  SERIE_ICON_51 = 151,
  SERIE_ICON_52 = 152,
  SERIE_ICON_53 = 153,
  SERIE_ICON_54 = 154,
  SERIE_ICON_55 = 155,
  SERIE_ICON_56 = 156,
  SERIE_ICON_57 = 157,
  SERIE_ICON_58 = 158,
  SERIE_ICON_59 = 159,
  SERIE_ICON_60 = 160,
  SERIE_ICON_61 = 161,
  SERIE_ICON_62 = 162,
  SERIE_ICON_63 = 163,
  SERIE_ICON_64 = 164,
  SERIE_ICON_65 = 165,
  SERIE_ICON_66 = 166,
  SERIE_ICON_67 = 167,
  SERIE_ICON_68 = 168,
  SERIE_ICON_69 = 169,
  SERIE_ICON_70 = 170,
  SERIE_ICON_71 = 171,
  SERIE_ICON_72 = 172,
  SERIE_ICON_73 = 173,
  SERIE_ICON_74 = 174,
  SERIE_ICON_75 = 175,
  SERIE_ICON_76 = 176,
  SERIE_ICON_77 = 177,
  SERIE_ICON_78 = 178,
  SERIE_ICON_79 = 179,
  SERIE_ICON_80 = 180,
  SERIE_ICON_81 = 181,
  SERIE_ICON_82 = 182,
  SERIE_ICON_83 = 183,
  SERIE_ICON_84 = 184,
  SERIE_ICON_85 = 185,
  SERIE_ICON_86 = 186,
  SERIE_ICON_87 = 187,
  SERIE_ICON_88 = 188,
  SERIE_ICON_89 = 189,
  SERIE_ICON_90 = 190,
  SERIE_ICON_91 = 191,
  SERIE_ICON_92 = 192,
  SERIE_ICON_93 = 193,
  SERIE_ICON_94 = 194,
  SERIE_ICON_95 = 195,
  SERIE_ICON_96 = 196,
  SERIE_ICON_97 = 197,
  SERIE_ICON_98 = 198,
  SERIE_ICON_99 = 199,
  SERIE_BACK_1 = 201,
  SERIE_BACK_2 = 202,
  SERIE_BACK_3 = 203,
  SERIE_BACK_4 = 204,
  SERIE_BACK_5 = 205,
  SERIE_BACK_6 = 206,
  SERIE_BACK_7 = 207,
  SERIE_BACK_8 = 208,
  SERIE_BACK_9 = 209,
  SERIE_BACK_10 = 210,
  SERIE_BACK_11 = 211,
  SERIE_BACK_12 = 212,
  SERIE_BACK_13 = 213,
  SERIE_BACK_14 = 214,
  SERIE_BACK_15 = 215,
  SERIE_BACK_16 = 216,
  SERIE_BACK_17 = 217,
  SERIE_BACK_18 = 218,
  SERIE_BACK_19 = 219,
  SERIE_BACK_20 = 220,
  SERIE_BACK_21 = 221,
  SERIE_BACK_22 = 222,
  SERIE_BACK_23 = 223,
  SERIE_BACK_24 = 224,
  SERIE_BACK_25 = 225,
  SERIE_BACK_26 = 226,
  SERIE_BACK_27 = 227,
  SERIE_BACK_28 = 228,
  SERIE_BACK_29 = 229,
  SERIE_BACK_30 = 230,
  SERIE_BACK_31 = 231,
  SERIE_BACK_32 = 232,
  SERIE_BACK_33 = 233,
  SERIE_BACK_34 = 234,
  SERIE_BACK_35 = 235,
  SERIE_BACK_36 = 236,
  SERIE_BACK_37 = 237,
  SERIE_BACK_38 = 238,
  SERIE_BACK_39 = 239,
  SERIE_BACK_40 = 240,
  SERIE_BACK_41 = 241,
  SERIE_BACK_42 = 242,
  SERIE_BACK_43 = 243,
  SERIE_BACK_44 = 244,
  SERIE_BACK_45 = 245,
  SERIE_BACK_46 = 246,
  SERIE_BACK_47 = 247,
  SERIE_BACK_48 = 248,
  SERIE_BACK_49 = 249,
  SERIE_BACK_50 = 250,
  SERIE_BACK_51 = 251,
  SERIE_BACK_52 = 252,
  SERIE_BACK_53 = 253,
  SERIE_BACK_54 = 254,
  SERIE_BACK_55 = 255,
  SERIE_BACK_56 = 256,
  SERIE_BACK_57 = 257,
  SERIE_BACK_58 = 258,
  SERIE_BACK_59 = 259,
  SERIE_BACK_60 = 260,
  SERIE_BACK_61 = 261,
  SERIE_BACK_62 = 262,
  SERIE_BACK_63 = 263,
  SERIE_BACK_64 = 264,
  SERIE_BACK_65 = 265,
  SERIE_BACK_66 = 266,
  SERIE_BACK_67 = 267,
  SERIE_BACK_68 = 268,
  SERIE_BACK_69 = 269,
  SERIE_BACK_70 = 270,
  SERIE_BACK_71 = 271,
  SERIE_BACK_72 = 272,
  SERIE_BACK_73 = 273,
  SERIE_BACK_74 = 274,
  SERIE_BACK_75 = 275,
  SERIE_BACK_76 = 276,
  SERIE_BACK_77 = 277,
  SERIE_BACK_78 = 278,
  SERIE_BACK_79 = 279,
  SERIE_BACK_80 = 280,
  SERIE_BACK_81 = 281,
  SERIE_BACK_82 = 282,
  SERIE_BACK_83 = 283,
  SERIE_BACK_84 = 284,
  SERIE_BACK_85 = 285,
  SERIE_BACK_86 = 286,
  SERIE_BACK_87 = 287,
  SERIE_BACK_88 = 288,
  SERIE_BACK_89 = 289,
  SERIE_BACK_90 = 290,
  SERIE_BACK_91 = 291,
  SERIE_BACK_92 = 292,
  SERIE_BACK_93 = 293,
  SERIE_BACK_94 = 294,
  SERIE_BACK_95 = 295,
  SERIE_BACK_96 = 296,
  SERIE_BACK_97 = 297,
  SERIE_BACK_98 = 298,
  SERIE_BACK_99 = 299,
  SEASON_BACK_1 = 301,
  SEASON_BACK_2 = 302,
  SEASON_BACK_3 = 303,
  SEASON_BACK_4 = 304,
  SEASON_BACK_5 = 305,
  SEASON_BACK_6 = 306,
  SEASON_BACK_7 = 307,
  SEASON_BACK_8 = 308,
  SEASON_BACK_9 = 309,
  SEASON_BACK_10 = 310,
  SEASON_BACK_11 = 311,
  SEASON_BACK_12 = 312,
  SEASON_BACK_13 = 313,
  SEASON_BACK_14 = 314,
  SEASON_BACK_15 = 315,
  SEASON_BACK_16 = 316,
  SEASON_BACK_17 = 317,
  SEASON_BACK_18 = 318,
  SEASON_BACK_19 = 319,
  SEASON_BACK_20 = 320,
  SEASON_BACK_21 = 321,
  SEASON_BACK_22 = 322,
  SEASON_BACK_23 = 323,
  SEASON_BACK_24 = 324,
  SEASON_BACK_25 = 325,
  SEASON_BACK_26 = 326,
  SEASON_BACK_27 = 327,
  SEASON_BACK_28 = 328,
  SEASON_BACK_29 = 329,
  SEASON_BACK_30 = 330,
  SEASON_BACK_31 = 331,
  SEASON_BACK_32 = 332,
  SEASON_BACK_33 = 333,
  SEASON_BACK_34 = 334,
  SEASON_BACK_35 = 335,
  SEASON_BACK_36 = 336,
  SEASON_BACK_37 = 337,
  SEASON_BACK_38 = 338,
  SEASON_BACK_39 = 339,
  SEASON_BACK_40 = 340,
  SEASON_BACK_41 = 341,
  SEASON_BACK_42 = 342,
  SEASON_BACK_43 = 343,
  SEASON_BACK_44 = 344,
  SEASON_BACK_45 = 345,
  SEASON_BACK_46 = 346,
  SEASON_BACK_47 = 347,
  SEASON_BACK_48 = 348,
  SEASON_BACK_49 = 349,
  SEASON_BACK_50 = 350,
  SEASON_TITLE_1 = 401,
}
enum SpecialSeries {
  SpecialSeries_1 = 1,
  SpecialSeries_2 = 2,
  SpecialSeries_3 = 3,
  SpecialSeries_4 = 4,
  SpecialSeries_5 = 5,
  CareerSeries = 6,
  NewCars = 7,
  TimeLimitedCarSeries = 8,
}
enum PlayerLeague { BRONZE = 1, SILVER = 2, GOLD = 3, DIAMOND = 4, BLACK = 5 }
enum PlayerLeagueLevel { ONE = 1, TWO = 2, THREE = 3 }
enum DriftRaceBonusPointType { SCORE = 1, SCORE_MULTIPLIER = 2 }
enum DriftRacePointId {
  POINT_1 = 1,
  POINT_2 = 2,
  POINT_3 = 3,
  POINT_4 = 4,
  POINT_5 = 5,
  POINT_6 = 6,
  POINT_7 = 7,
  POINT_8 = 8,
  POINT_9 = 9,
  POINT_10 = 10,
  POINT_11 = 11,
  POINT_12 = 12,
  POINT_13 = 13,
  POINT_14 = 14,
  POINT_15 = 15,
  POINT_16 = 16,
  POINT_17 = 17,
  POINT_18 = 18,
  POINT_19 = 19,
  POINT_20 = 20,
  POINT_21 = 21,
  POINT_22 = 22,
  POINT_23 = 23,
  POINT_24 = 24,
  POINT_25 = 25,
  POINT_26 = 26,
  POINT_27 = 27,
  POINT_28 = 28,
  POINT_29 = 29,
  POINT_30 = 30,
  POINT_31 = 31,
  POINT_32 = 32,
  POINT_33 = 33,
  POINT_34 = 34,
  POINT_35 = 35,
  POINT_36 = 36,
  POINT_37 = 37,
  POINT_38 = 38,
  POINT_39 = 39,
  POINT_40 = 40,
  POINT_41 = 41,
  POINT_42 = 42,
  POINT_43 = 43,
  POINT_44 = 44,
  POINT_45 = 45,
  POINT_46 = 46,
  POINT_47 = 47,
  POINT_48 = 48,
  POINT_49 = 49,
  POINT_50 = 50,
}
enum UpgradeAttribute {
  POWER = 0,
  TORQUE = 1,
  WEIGHT = 2,
  DURABILITY = 3,
  GRIP = 4,
  NITRO_TORQUE = 5,
  NITRO_DURATION = 6,
  SHIFT_TIME = 7,
}
enum UpgradeBlueprintImproverType {
  UPGRADE_1 = 0,
  UPGRADE_2 = 1,
  MODIFY_1 = 2,
  MODIFY_2 = 3,
  MODIFY_3 = 4,
  UNIVERSAL_UPGRADE_1 = 5,
  UNIVERSAL_UPGRADE_2 = 6,
  UNIVERSAL_MODIFY_1 = 7,
  UNIVERSAL_MODIFY_2 = 8,
  UNIVERSAL_MODIFY_3 = 9,
}
enum UpgradeBlueprintType { WHITE = 0, BLUE = 1, YELLOW = 2, BLACK = 3 }
enum UpgradeBrand { HANKOOK = 1, DUZI = 2 }
enum UpgradeCategory {
  ENGINE = 0,
  FORCED_INDUCTION = 1,
  DRIVETRAIN = 2,
  INTAKE = 3,
  TIRES = 4,
  WEIGHT = 5,
  NITRO = 6,
}
enum UpgradeUnit { UNIT_1 = 0, UNIT_2 = 1, UNIT_3 = 2, UNIT_4 = 3, UNIT_5 = 4 }
enum SuspensionTuningLevel { BASIC = 1, MEDIUM = 2, FULL = 3 }
enum SuspensionTuningParameter {
  FRONT_LOCK = 1,
  FRONT_CAMBER = 2,
  REAR_CAMBER = 3,
  FRONT_SPRING_LENGTH = 4,
  FRONT_STIFFNESS = 5,
  REAR_SPRING_LENGTH = 6,
  REAR_STIFFNESS = 7,
  FRONT_STABILIZER = 8,
  REAR_STABILIZER = 9,
}
enum SuspensionTuningPreset { DRAG = 0, DRIFT = 1 }
enum SuspensionTuningType {
  LOCK_KIT = 1,
  FRONT_COILOVERS = 2,
  REAR_COILOVERS = 3,
  ANTI_ROLL_BARS = 4,
}
enum GearboxTuningPreset {
  TEST = 0,
  A_1_8 = 1,
  B_1_8 = 2,
  A_1_4 = 3,
  B_1_4 = 4,
  A_1_2 = 5,
  B_1_2 = 6,
  A_1 = 7,
  B_1 = 8,
}
enum CrewMechanicWorkType {
  DISASSEMBLE_CAR = 0,
  BLUEPRINT_CREATE = 1,
  BLUEPRINT_MODIFY = 2,
  BLUEPRINT_UPGRADE = 3,
  BLUEPRINT_CREATE_WILDCARD = 4,
}
enum CrewRacerWorkType { RACE_ONE = 0, RACE_TWO = 1, RACE_VIP = 2 }
enum CrewSpeciality { PROMOTER = 0, MANAGER = 1, MECHANIC = 2, RACER = 3 }
enum EventState {
  ASSIGNED = 1,
  STARTED = 2,
  COMPLETED = 3,
  STARTED_UNCOMPLETED = 4,
  UNCOMPLETED = 5,
}
enum TeamBonusType {
  BLUEPRINT_DROP = 0,
  ADDITIONAL_CONSUMABLE_SPONSORED_EVENT = 1,
  RANDOM_CONSUMABLE_NON_SPONSORED_EVENT = 2,
  CREW_COOLDOWN = 3,
  CREW_PROMOTER_COOLDOWN_IN_MINUTES = 4,
}
enum RestrictionErrorCode {
  INVALID_CAR_CLASS_TIER = 0,
  INVALID_CAR_COUNTRY = 1,
  INVALID_CAR_MARK = 2,
  INVALID_CAR_MODEL = 3,
  INVALID_CAR_POWER = 4,
  INVALID_CAR_ENGINE = 6,
  INVALID_CAR_POTENTIAL_RANK = 8,
  INVALID_PLAYER_LICENSE = 9,
  INVALID_RECORD_RACE_TIME = 10,
  INVALID_CAR_WEIGHT = 11,
  INVALID_CAR_TUNING_ATELIER = 12,
  TICKET_REQUIRED = 13,
}
enum SeasonLeague { BRONZE = 1, SILVER = 2, GOLD = 3, PLATINUM = 4, DIAMOND = 5 }
enum CountryGroup { A = 1, B = 2, C = 3, D = 4 }
enum LeaderboardEventLeague { BRONZE = 1, SILVER = 2, GOLD = 3 }
enum UniqueGoodType {
  NONE = 0,
  ACCESS_ALL_LICENSES = 1,
  RACE_PASS = 2,
  RACE_PASS_BUNDLE = 3,
  INVEST_OFFER = 4,
  EXTENDED_STORAGE = 5,
  EMOJIS = 6,
  CAREER_OFFER = 7,
}
enum GoodPopupPlacement {
  LOBBY = 0,
  CARDEALER = 1,
  STORE = 2,
  GARAGE = 3,
  UPGRADES = 4,
  START_OFFER = 5,
  CAREER_RACES = 6,
}
enum CurrencyType { GOLD = 0, CASH = 1 }
enum PurchaseProductBadge { NONE = 0, MOST_POPULAR = 1, BEST_VALUE = 2 }
enum SubscriptionSubType {
  GOLD_PASS_CUSTOM = 0,
  GOLD_PASS_MONTH = 1,
  GOLD_PASS_YEAR = 2,
  GOLD_PASS_LIFETIME = 3,
}
enum SubscriptionType { GOLD_PASS = 0, VIP_STATUS = 1 }
enum MarketPriceType { MIN = 1, MAX = 2, NPC = 3 }
enum OfferType {
  IAP = 0,
  BLUEPRINT = 1,
  CAR = 2,
  CAREER = 4,
  DRIFT = 5,
  DRIFT_UPGRADE = 6,
  PURCHASE_GOOD = 7,
}
enum SubscriptionTypeV2 {
  SILVER = 0,
  GOLD = 1,
  PLATINUM = 2,
  MONTHLY = 3,
  QUARTERLY = 4,
  YEARLY = 5,
}
enum VideoOfferType {
  FREE_GOLD = 1,
  FREE_ENGINE_REPAIR = 2,
  FREE_MANAGER_USE = 3,
  FREE_GOLD_POPUP = 4,
  SPEED_UP_RACER = 5,
  SPEED_UP_MECHANIC = 6,
  FREE_GOLD_TAPJOY = 7,
  CONSUMABLE = 8,
  MARKET_REFRESH = 9,
  TEST_DRIVE = 10,
  TICKET_DRAG_SEASON = 11,
  TICKET_DRIFT_SEASON = 12,
  PURCHASE = 13,
  FREE_GOLD_ADGEM = 14,
  CHEST_BRONZE = 15,
  CHEST_SILVER = 16,
  FREE_CASH = 17,
  NOT_ENOUGH_CASH = 18,
  NOT_ENOUGH_GOLD = 19,
  FREE_CUSTOMIZATION = 20,
  WHEEL_OF_FORTUNE = 21,
  ADVERTISING_QUEST = 22,
  RENT_CAR = 23,
  FREE_GOLD_LOBBY = 24,
  RACE_RESULT = 25,
}
enum Coupon { CUSTOMIZATION = 1 }
enum EmojiPackType { EMOJI_PACK_1 = 0 }
enum PrizeBoxType { BASIC = 1, PRO = 2, ELITE = 3 }
enum PrizeCardType { WHITE_CARD = 0, BLUE_CARD = 1, YELLOW_CARD = 2, BLACK_CARD = 3 }
enum RealPrize {
  PRIZE_1 = 1,
  PRIZE_2 = 2,
  PRIZE_3 = 3,
  PRIZE_4 = 4,
  PRIZE_5 = 5,
  PRIZE_6 = 6,
  PRIZE_7 = 7,
  PRIZE_8 = 8,
  PRIZE_9 = 9,
  PRIZE_10 = 10,
}
enum WildCardType { BLUEPRINT_BLUE = 1, BLUEPRINT_YELLOW = 2, BLUEPRINT_BLACK = 3 }
enum PrizeBoxPrizeType { CASH = 0, CONSUMABLE = 1, CAR_BOOSTER = 2, CUSTOM = 3 }
enum PrizeBoxState { NEW = 1, SPECIAL = 2 }
enum PrizeRouletteSector {
  CAR = 0,
  CASH = 1,
  BIG_CASH = 2,
  CAR_BOOSTER = 3,
  CONSUMABLE = 4,
  JOKER = 5,
  CUSTOMIZATION = 6,
  BLUEPRINT = 7,
}
enum PrizeSource {
  PURCHASE = 1,
  RACER = 2,
  QUEST = 3,
  GIFT = 4,
  PLACE_AWARD = 5,
  PROMO = 6,
  REALTIME_LEAGUE = 7,
  VIP_LEVEL = 8,
  RACE = 9,
  TEAM_EVENT = 10,
  SUBSCRIPTION = 11,
  INVEST_OFFER = 12,
  MAIL_REWARD = 13,
}
enum ItemType { BLUEPRINT_ORANGE = 5 }
enum RacePassTaskCategory { DAILY = 0, QUEST = 1 }
enum RacePassTaskStatus { IN_PROGRESS = 0, COMPLETE = 2, UNAVAILABLE = 3 }
enum RacePassTaskType {
  INSTALL_NEW_BLUEPRINT = 0,
  INSTALL_BLUEPRINT = 1,
  INSTALL_UPGRADE = 2,
  INSTALL_BLACK_BLUEPRINT = 3,
  TAKE_PART_IN_EVENT = 4,
  WIN_EVENT_RACE = 5,
  TAKE_PART_IN_RACE_WITH_DISTANCE = 6,
  WIN_RACE_WITH_DISTANCE = 7,
  WIN_EVENT_RACE_WITH_DISTANCE = 8,
  WIN_FEW_EVENT_RACES_ROW = 9,
  WIN_RESOURCES = 10,
  WIN_RESOURCES_IN_EVENT_RACES = 11,
  OPEN_BOX = 12,
  SET_BLUEPRINT_BLACK_MARKET = 13,
  BUY_BLUEPRINT = 14,
  DRIVE_DRAG_RACE = 15,
  DRIVE_DRIFT_RACE = 16,
  DRIVE_DRAG_RACE_IN_CAR_CLASS = 17,
  DRIVE_DRIFT_RACE_IN_CAR_CLASS = 18,
  DRIVE_EVENT_RACE = 19,
  BET_RACE = 20,
  USE_EMOJI = 21,
  RAISE_BET = 22,
  USE_BOOSTER = 23,
  COMPLETE_UNDERGROUND = 24,
  USE_ALL_BOOSTERS = 25,
  PERFECT_LAUNCH = 26,
  PERFECT_SWITCH = 27,
  WIN_WITH_SMALL_SUPERIORITY = 28,
  USE_RACER = 29,
  CREATE_BLUEPRINT = 30,
  UPGRADE_BLUEPRINT = 31,
  USE_MANAGER = 32,
  USE_AGENT = 33,
  CUSTOMIZE_CAR = 34,
  TUNING_CAR = 35,
}
enum VipBonusType {
  IN_APP_AMOUNT = 1,
  RACE_FUNDS = 2,
  CUSTOMIZATION_COUPON = 3,
  MARKET_SLOT = 4,
  RACE_CONSUMABLES = 5,
  VIP_AVATAR_FRAME = 6,
  CREW_RACER_WORK = 7,
  CREW_PROMOTER_COOLDOWN = 8,
  CREW_MANAGER_COOLDOWN = 9,
  CONSUMABLE_SLOT = 10,
  IN_APP_ACCESS = 11,
  CUSTOMIZATIONS = 12,
  CREW_MECHANIC_COOLDOWN = 13,
  VIP_STATUS_PURCHASE = 14,
  IN_APP_VIP_POINTS = 15,
  ANALYZE_BLUEPRINT = 16,
  CAR_DISASSEMBLE_FUNDS = 17,
  SPECIAL_OFFER_COOLDOWN = 18,
}
enum BonusType { DAILY = 1 }
enum TeamEventStage { DAY_1 = 1, DAY_2 = 2, DAY_3 = 3 }
enum TeamLeague { BRONZE = 1, SILVER = 2, GOLD = 3, DIAMOND = 4, BLACK = 5 }
enum TeamLeagueLevel { ONE = 1, TWO = 2, THREE = 3 }

struct Variant {
  2: optional list<string> value_string_list
  3: optional list<i32> value_i32_list
  4: optional list<i64> value_i64_list
  5: optional list<bool> value_bool_list
  7: optional string value_string
  8: optional i32 value_i32
  9: optional i64 value_i64
  10: optional bool value_bool
  11: optional binary value_binary
}

struct Ticker {
  1: optional binary id
  2: optional i32 timeCreated  // unix time in seconds
  3: optional TickerType type
  4: optional list<Variant> parameters
} (members = "wire/members/ticker.h")

struct ServerNotification {
  1: optional binary id
  2: optional ServerNotificationType type
  4: optional i32 startTime  // unix time in seconds
  5: optional i32 expirationTime  // unix time in seconds
  6: optional list<Variant> parameters
  8: optional string clientVersionValidFrom
  9: optional list<Platform> platforms
  10: optional i32 repeatCounter
  11: optional i32 repeatCooldown  // seconds
  12: optional bool payingOnly
  13: optional string clientVersionValidTo
  15: optional EventType eventMain
  16: optional i32 clientId
  17: optional EventType eventAdditional
  18: optional UnlockableContent unlock
}

struct Vector2I {
  1: optional i32 x
  2: optional i32 y
} (members = "wire/members/vector2i.h", members_includes = "glm/vec2.hpp,glm/vec3.hpp")

struct Rect2I {
  1: optional Vector2I position
  2: optional Vector2I size
}

struct Position {
  1: optional binary x
  2: optional binary y
  3: optional binary z
}

struct Range {
  1: optional i32 min
  2: optional i32 max
  3: optional bool metricUnits
}

struct UnixTimeInterval {
  1: optional i32 starts  // unix time in seconds
  2: optional i32 ends  // unix time in seconds
}

struct LoginRequest {
  2: optional Platform platform
  3: optional i64 userId
  4: optional string usernameOrEmail
  5: optional binary password
  6: optional string facebookAccessToken
  7: optional DeviceInfo deviceInfo
  8: optional string version
  9: optional string languageObsolete  // retired; kept for its id
  10: optional string googleAccessTokenObsolete  // retired; kept for its id
  11: optional string buildHash
  14: optional GameCenterIdentityVerification gameCenterIdentityVerification
  15: optional bool doNotCreateNewProfile
  16: optional Language language
  17: optional string googleIdToken
  18: optional i32 privacyPolicyTimestamp  // unix time in seconds
  19: optional HuaweiLogin huaweiLogin
  20: optional string appleIdToken
  21: optional i32 starterCarId
  22: optional i32 startFunds
  23: optional i32 startGold
  24: optional map<EventType, i32> racePrizeMultiplierPercent
  25: optional set<UnlockableContent> unlockContents
}

struct LoginResponse {
  1: optional ResponseError error
  2: optional i64 userId
  3: optional binary sessionId
  4: optional binary password
  5: optional bool newProfile
  6: optional string version
  7: optional PrivacyPolicy privacyPolicy
}

struct PrivacyPolicy {
  1: optional i32 timestamp  // seconds
  3: optional map<Locale, string> localizedContentObsolete  // retired; kept for its id
}

struct DeviceInfo {
  1: optional string deviceModel
  2: optional string deviceUniqueIdentifier
  3: optional string processorType
  4: optional string operatingSystem
  5: optional i32 graphicsDeviceId
  6: optional string graphicsDeviceName
  7: optional i32 graphicsDeviceVendorId
  8: optional string graphicsDeviceVersion
  9: optional i32 processorCount
  10: optional string advertisingId
}

struct GameCenterIdentityVerification {
  1: optional string playerId
  2: optional string bundleId
  3: optional binary publicKey
  4: optional binary signature
  5: optional binary salt
  6: optional i64 timestamp
  7: optional string alias_
  8: optional string publicKeyUrl
}

struct HuaweiLogin {
  1: optional string ts  // time stamp of the sign-in result
  2: optional string playerId
  3: optional string playerSSign  // signature of the sign-in result
}

struct PasswordRecoveryRequest {
  1: optional string usernameOrEmail
  2: optional string languageObsolete  // retired; kept for its id
  3: optional Language language
}

struct PasswordRecoveryResponse {
  1: optional ResponseError error
  2: optional bool emailSent
}

struct SendTokenRequest {
  1: optional i32 profileVersion
  2: optional string token
}

struct SendTokenResponse {
  1: optional ResponseError error
  2: optional Profile profile
}

struct DeleteUserResponse {
  1: optional ResponseError error
}

struct SyncRequest {
  1: optional i32 profileVersion
  2: optional i32 configVersion
  3: optional i32 carVersion
  4: optional i64 playerCarVersion
  5: optional i32 pricelistVersion
  11: optional i32 purchaseProductVersion
  12: optional bool synchronizationConfirmation
  13: optional i32 achievementConfigVersion
  17: optional i32 vipConfigLastModified
  18: optional i32 localizationVersion
  19: optional i32 driftConfigVersion
  20: optional string appsFlyerId
  21: optional i32 goodsInAppInfoVersion
  22: optional i32 fortuneWheelConfigVersion
  23: optional string mlOfferId
  24: optional list<string> appliedPatchesIds
  25: optional i32 racePassId
  26: optional i32 racePassVersion
}

struct SyncResponse {
  1: optional ResponseError error
  2: optional i32 time
  3: optional Profile profile
  4: optional Config config
  6: optional Cars cars
  7: optional PlayerCars playerCars
  8: optional Pricelist pricelist
  12: optional PurchaseProducts purchaseProducts
  13: optional i64 onlinePlayersCountObsolette  // retired; kept for its id
  14: optional bool requestConfirmation
  15: optional AchievementConfig achievementConfig
  17: optional list<EventType> supportedEventTypes
  // retired; kept for its id
  18: optional list<map<i32, list<UnlockableContent>>> careerUnlocksObsolette
  19: optional VipConfig vipConfig
  20: optional LocalizationConfig localization
  21: optional DriftConfig driftConfig
  22: optional VideoOfferConfig videoOfferConfig
  23: optional GoodsInAppInfo goodsInAppInfo
  25: optional FortuneWheelConfig fortuneWheelConfig
  26: optional MLCarsDiscounts mlCarDiscounts
  27: optional PatchedConfig patchedConfig
  28: optional map<i32, Price> carPriceList
  29: optional map<i32, CustomizationAsset> carCustomizationAssets
  30: optional RacePassConfig racePassConfig
}

struct LobbySyncRequest {
  1: optional i64 playerCarId
  2: optional i64 playerCarsVersion
  3: optional i32 profileVersion
  4: optional EventsVersions eventsVersions
}

struct EventsVersions {
  1: optional i64 careerLastModified
  2: optional i64 ratingLadderLastModified
  3: optional i64 carSeriesLastModified
  5: optional list<i32> carSeriesSetIdsToGiftCarIfNeeded
  6: optional i64 rumbleLastModified
  7: optional i64 teamWarsLastModified
  8: optional i64 seasonLastModified
  9: optional i64 driftRealtimeLastModified
}

struct LobbySyncResponse {
  1: optional ResponseError error
  2: optional Profile profile
  3: optional PlayerCars playerCars
  4: optional i32 onlinePlayersCount
  5: optional Career career
  6: optional RatingLadder ratingLadder
  7: optional CarSeriesSets carSeriesSets
  9: optional list<i64> giftedPlayerCars
  10: optional RumbleSets rumbleSets
  11: optional TeamWars teamWars
  12: optional Season season
  13: optional DriftRealtime driftRealtime
  14: optional EventsAwards eventsAwards
  15: optional PurchaseGoods purchaseGoods
  16: optional SubscriptionAwards subscriptionAwards
}

struct TVersion {
  1: optional i32 major
  2: optional i32 minor
  3: optional i32 patch
}

struct EventTypeInfo {
  1: optional UnlockableContent unlockableContent
  2: optional EventType eventType
}

struct SyncMLRequest {
  1: optional string mlOfferId  // id of the personal car discounts held, "0" when none
}

struct SyncMLOffersRequest {
  1: optional string mlOfferId  // id of the personal car discounts held, "0" when none
}

struct SyncMLResponse {
  1: optional MLCarsDiscounts mlCarDiscounts
}

struct SyncMLOffersResponse {
  1: optional MLCarsDiscounts mlCarDiscounts
}

struct Config {
  1: optional i32 version
  3: optional i32 sessionMaxLifeTimeInSeconds
  4: optional i32 sessionExpirationTimeInSeconds
  8: optional list<BreakageInfo> breakage
  9: optional list<ClanRank> clanRanks
  11: optional list<AchievementLevel> achievementLevels
  12: optional i32 inventorySlots
  14: optional NetworkConfig network
  15: optional ResourceDownloadConfig resourceDownload
  16: optional i32 marketSlots
  17: optional map<CarClassLevel, map<PlayerLeague, map<PlayerLeagueLevel, i32>>> racerRatings
  18: optional TeamConfig team
  19: optional map<CarBooster, i32> carBoosterLimits
  20: optional MarketConfig market
  21: optional i32 pendingInventoryRetentionTimeInSeconds
  22: optional i32 teamTournamentWinsCountThreshold
  23: optional i32 freeManagerRacesLimit
  24: optional list<i32> newCars
  25: optional AnalyticsConfig analytics
  26: optional NotificationConfig notification
  29: optional map<CarClassTier, CarClassTierConfig> carClassTier
  30: optional PromotionConfig promotion
  31: optional list<i32> exclusiveIosCars
  32: optional i32 freePromoterRacesLimit
  33: optional map<Consumable, i32> consumableV2Limits
  34: optional list<i32> careerStageAwardsObsolette  // retired; kept for its id
  35: optional TuringTestConfig turingTest
  36: optional i32 refreshLeaderboardPeriodInSeconds
  38: optional RealtimeConnectionConfig realtimeConnectionConfig
  40: optional list<i32> outOfStockCars
  41: optional list<i32> newPlayerSelectableCars
  42: optional ScientificRevenueConfigObsolette scientificRevenue  // retired; kept for its id
  43: optional list<i32> inStockCars
  44: optional CrewRacerConfig racerConfig
  45: optional list<binary> avatarNonValidMD5Hashes
  48: optional VideoOfferConfig videoOfferConfig
  49: optional SpecialAppearanceConfig specialAppearanceConfig
  51: optional CrewMechanicConfig mechanicConfig
  52: optional AntiCheatConfig antiCheatConfig
  53: optional bool helpShiftOn
  54: optional RumbleConfig rumbleConfig
  55: optional list<i32> newRims
  56: optional list<i32> newDecals
  57: optional SurfaceConfig surfaceConfig
  58: optional TeamWarsConfig teamWarsConfig
  59: optional bool skipCarClassTierCheckInCareer
  60: optional SeasonConfig seasonConfig
  61: optional SuspensionTuningConfig suspensionTuningConfig
  62: optional list<i32> dragOnlyCars
  63: optional list<i32> driftBestCars
  64: optional list<i32> dragBestCars
  65: optional bool dsAnalytiscEnabled
  66: optional SeasonConfig driftSeasonConfig
  67: optional EventTicketsConfig eventTicketsConfig
  68: optional BonusesConfig bonusConfig
  69: optional FortuneWheelConfig fortuneWheelConfig
  70: optional bool tapResearchEnabled
  71: optional bool newCarDealerEnabled
  72: optional bool disabledTapJoy
  73: optional string starterOfferId
  74: optional InvestOfferConfig investOfferConfig
  75: optional bool pollfishEnabled = true
  76: optional bool customerInterviewEnabled
  77: optional bool hideTos
  78: optional bool skipMainMenuAfterFirstCar
  79: optional bool allowSkipResultAtFreeArea
  80: optional bool skipCareerLobby
  81: optional bool upgradeNitroWithOneClick
  82: optional bool returnToCareerAfterNitroUpdated
  83: optional bool highlightBackButton
  84: optional bool useCrateInsteadPrizeBox
  85: optional CrateConfig crateConfig
}

struct NetworkConfig {
  1: optional i32 keepAliveInSeconds
  2: optional i32 connectionTimeoutInSeconds
  3: optional i32 readTimeoutInSeconds
  4: optional i32 writeTimeoutInSeconds
}

struct RealtimeConnectionConfig {
  1: optional i32 connectionTimeoutInMillis
  2: optional i32 ingameConnectionTimeoutInMillis
  3: optional i32 connectAttempts
  4: optional bool enableTunnel
  5: optional i32 betStatusRefreshIntervalInMillis
}

struct AntiCheatConfig {
  1: optional i32 startDelayMin  // milliseconds
  2: optional i32 startDelayMax  // milliseconds
}

struct SpecialAppearanceConfig {
  1: optional SpecialAppearance specialAppearance
  2: optional i32 startDate  // unix time in seconds
  3: optional i32 endDate
  4: optional i32 pointsLimit
  5: optional Price award
}

struct NotificationConfig {
  1: optional map<NotificationType, i32> notificationDelaysInSeconds
  2: optional list<ServerNotification> serverNotifications
}

struct LocalizationConfig {
  1: optional map<string, map<Language, string>> localizations
  2: optional i32 version
}

struct PatchedConfig {
  1: optional bool tapResearchEnabled
  2: optional bool newCarDealerEnabled
  3: optional bool tapJoyEnabled
  4: optional bool pollfishEnabled
  5: optional bool hideTos
  6: optional bool skipMainMenuAfterFirstCar
  7: optional bool allowSkipResultAtFreeArea
  8: optional bool skipCareerLobby
  9: optional bool upgradeNitroWithOneClick
  10: optional bool returnToCareerAfterNitroUpdated
  11: optional bool highlightBackButton
  12: optional bool useCrateInsteadPrizeBox
}

struct AppliedPatches {
  1: optional list<AppliedPatch> patches
  2: optional i32 lastModified
}

struct AppliedPatch {
  1: optional string id
}

struct AnalyticsConfig {
  1: optional bool logSceneViews = true
  2: optional bool logScreenViews
  3: optional bool logNetworkClientEvents
  4: optional bool logNetworkClientTimings
  5: optional i32 logScreenMinimalTimeInSeconds
}

struct TuringTestConfig {
  1: optional i32 dataTTLInSeconds
  2: optional i32 dataCheckPeriodInSeconds
  3: optional i32 deltaPosition
  4: optional i32 deltaTime
}

struct ScientificRevenueConfigObsolette {
  1: optional bool enabled
}

struct ResourceDownloadConfig {
  1: optional list<ResourceDownloadEndpoint> endpoints
  2: optional i32 retriesPerEndpoint
  3: optional i32 retriesBeforeFailoverToLowPriorityEndpoints
  4: optional i32 simultaneousDownloads
  5: optional i32 connectionTimeoutInSeconds
  6: optional i32 readWriteTimeoutInSeconds
}

struct ResourceDownloadEndpoint {
  1: optional string url
  2: optional i32 priority
}

struct Bundle {
  1: optional string name
  2: optional i32 timestamp
  3: optional i32 size
  4: optional string hash
}

struct ClientAcknowledgementRequest {
  1: optional list<Ticker> suppressTickers
  2: optional bool turingTestFailed
}

struct ClientAcknowledgementResponse {
  1: optional ResponseError error
}

struct CompleteTutorialRequest {
  1: optional i32 profileVersion
  2: optional TutorialType type
}

struct CompleteTutorialResponse {
  1: optional ResponseError error
  2: optional Profile profile
}

struct ClientActionCompleteRequest {
  1: optional i32 profileVersion
  2: optional ClientAction action
}

struct ClientActionCompleteResponse {
  1: optional ResponseError error
  2: optional Profile profile
  3: optional i32 fundsAward
}

struct SurveyRewardRequest {
  1: optional i32 profileVersion
  2: optional ServeyPlatform type
  3: optional i64 playerCarsVersion
}

struct SurveyRewardResponse {
  1: optional ResponseError error
  2: optional Profile profile
  3: optional PrizeAwardResult award
  4: optional PlayerCars playerCars
  5: optional string transactionProcessed
}

struct ValidatePhysicsTestData {
  1: optional OpponentGame opponentGame
  2: optional Car stockCar
}

struct ValidatePhysicsTestDataList {
  1: optional list<ValidatePhysicsTestData> dataList
}

struct Profile {
  1: optional i32 version
  2: optional string username
  3: optional i32 funds
  5: optional string facebookId
  7: optional bool passwordSet
  8: optional string email
  9: optional bool emailConfirmed
  10: optional binary unlockedContent  // bit set, lowest bit first in each byte
  12: optional i32 clan  // career clan number; membership is the presence of this field
  11: optional License license
  15: optional set<Achievement> achievements
  16: optional i32 premiumFunds
  18: optional map<CrewSpeciality, CrewMember> crew
  19: optional i32 managerRacesCount
  20: optional i32 achievementPoints
  21: optional bool emailInvalid
  22: optional i32 clanPoints
  23: optional i32 clanRank
  24: optional i32 clanChangedTime
  25: optional i32 achievementLevel
  26: optional set<i32> unlockedCars
  27: optional set<i32> unlockedDecals
  29: optional i32 inventoryPurchasedSlots
  30: optional list<InventoryItem> inventoryItems
  31: optional list<InventoryItem> pendingInventoryItems
  32: optional bool subscribedToMarketingBullshit  // newsletter subscription
  33: optional i64 lastUsedPlayerCarId
  34: optional list<MarketItem> marketItems
  35: optional i32 achievementLevelVersion
  36: optional i32 marketPurchasedSlots
  39: optional i64 id
  41: optional i32 countryId
  42: optional string googleId
  43: optional bool facebookLiked
  44: optional i64 teamId
  45: optional TeamPosition teamPosition
  46: optional i32 teamPoints
  47: optional map<i64, i32> playerCarLikes
  48: optional i32 teamJoinTime  // unix time in seconds
  49: optional i32 timeCreated  // unix time in seconds
  52: optional map<i64, WinRatio> playerCarWinRatios
  53: optional bool hiddenProfile
  54: optional CarClassTier highestUnlockedCarClass
  55: optional bool twitterFollowed
  56: optional bool youtubeSubscribed
  57: optional bool svCommunityJoined
  58: optional list<PrizeCard> prizeCards
  59: optional list<InventoryItem> addPendingInventoryItems
  60: optional list<i32> deletePendingInventoryItems
  61: optional list<Ticker> tickers
  62: optional string gameCenterPlayerId
  63: optional list<SpecialOffer> specialOffers
  64: optional bool premiumOffered
  65: optional i32 promoterRacesCount
  66: optional bool instagramFollowed
  67: optional i32 careerStageObsolette  // retired; kept for its id
  68: optional i32 careerRaceObsolette  // retired; kept for its id
  69: optional map<Coupon, i32> coupons
  70: optional bool someCarTestDriven
  71: optional map<i64, LeagueLevelRating> playerCarRatings
  72: optional LeagueLevelRating bestLeagueLevelRating
  73: optional CarClassLevel bestLevel
  76: optional list<Subscription> subscriptions
  77: optional list<QuestProgress> questProgresses
  78: optional list<PrizeBox> prizeboxes
  80: optional map<VideoOfferType, VideoOffer> usedVideoOffers
  82: optional map<GiftType, Gift> gifts
  83: optional list<ClientAction> completedClientActions
  84: optional bool allAccessIAPPurchased
  85: optional Vip vip
  86: optional map<CarClassLevel, LeagueLevelRating> bestRatings
  87: optional map<SpecialAppearance, Price> specialEventsAwards
  88: optional bool telegramFollowed
  89: optional i32 privacyPolicyAgreementTimestamp
  90: optional string hiddenId
  91: optional list<RealPrizeInfo> realPrizes
  92: optional string appsFlyerId
  93: optional string huaweiId
  94: optional bool driftRacesCompleted
  95: optional map<EventType, EventTicket> eventTickets
  97: optional ProfileSubscriptions subscriptionsV2
  98: optional bool dsWillUserPurchase  // analytics prediction that the player will pay
  99: optional string appleId
  100: optional bool discordJoined
  101: optional bool redditJoined
  102: optional AppliedPatches patches
  103: optional i32 advertisingQuestStage
  104: optional i32 advertisingQuestExpirationTime  // seconds
  105: optional i32 raceCount
  106: optional InvestOfferInfo investOfferInfo
  // client version at registration, "major.minor.patch"
  107: optional string RegistrationClientVersion
  108: optional RacePassInfo racePassInfo
  109: optional RacePassCompletedSeasonData racePassCompletedSeasonData
  110: optional list<EmojiPackType> purchasedEmojiPacks
  111: optional binary completedTutorials  // bit set, lowest bit first in each byte
  112: optional list<InternalMail> mails
  113: optional OpenCratesInfo openCratesInfo
  114: optional ThirdPartyDetails thirdPartyDetails
  115: optional list<i32> collectedAdvertisingQuestPrizes
  116: optional list<i32> premiumDecals
}

// Its fields are not known here: what is read is kept and written back unchanged.
struct ThirdPartyDetails {
} (keep_unknown = "true")

// Carries no fields.
struct DeleteUserRequest {
}

// Carries no fields.
struct GetPlayerStatsRequest {
}

// Carries no fields.
struct FortuneWheelSpinRequest {
}

// Carries no fields.
struct TeamEventLeaderboardRequest {
}

// Carries no fields.
struct TeamEventUnregisterRequest {
}

// Carries no fields.
struct TeamEventsLeaderboardRequest {
}

struct QuestProgress {
  1: optional QuestType questType
  2: optional EventType eventType
  3: optional i32 progress
  4: optional i32 maxProgress
  5: optional i32 expirationTime
  6: optional i32 prizeBoxId
}

struct ProfileSubscriptions {
  1: optional map<Platform, SubscriptionV2> investments
  2: optional map<Platform, SubscriptionV2> clubCards
}

struct WinRatio {
  1: optional i32 totalRaces
  2: optional i32 wonRaces
}

struct InternalMail {
  1: optional i32 id
  2: optional InternalMailType type
  3: optional bool seen
  4: optional string title
  5: optional string body
  6: optional string titleKey
  7: optional string bodyKey
  8: optional bool completed
  9: optional string buttonTextKey
  10: optional bool buttonLink
  11: optional list<Prize> rewards
  12: optional bool claimed
  13: optional DeepLinkType deeplink
  14: optional string deepLinkAttribute
  15: optional string widgetIcon
  16: optional i32 date  // unix time in seconds
  17: optional bool deleted
  18: optional string buttonLinkUrl
  19: optional i32 widgetBackgroundColor
  20: optional string widgetBackground
  21: optional LinkType linkType
  22: optional string rewardSource
}

struct Gift {
  1: optional GiftType type
  2: optional i32 openTime  // unix time in seconds
  3: optional i32 expirationTime
}

struct Achievement {
  1: optional AchievementType type
  2: optional i32 value
  3: optional i32 maxProgress
  4: optional i32 progress
  5: optional bool isNew
}

struct AchievementConfig {
  1: optional i32 version
  2: optional set<AchievementType> activeAchievements
  3: optional map<AchievementType, map<i32, i32>> achievementPoints
  4: optional i32 totalPoints
}

struct AchievementLevel {
  1: optional i32 level
  2: optional i32 points
  3: optional set<i32> unlockCars  // catalogue car id
  4: optional set<i32> unlockDecals
  5: optional i32 premiumFunds
  6: optional i32 version
  7: optional set<i32> awardCars  // catalogue car id
}

struct InventoryItem {
  1: optional i32 id
  2: optional Consumable consumable
  3: optional UpgradeBlueprint upgradeBlueprint
  4: optional i32 amount
  5: optional bool unmarketable
  6: optional UpgradeBlueprintImprover upgradeBlueprintImprover
  7: optional CarBooster carBooster
  8: optional bool locked
  9: optional i32 timeCreated  // unix time in seconds
  10: optional WildCard wildCard
  11: optional InventoryItemMarker marker
  12: optional SuspensionTuningUpgrade suspensionTuningUpgrade
} (members = "wire/members/inventory_item.h")

struct Car {
  1: optional i32 id  // catalogue car id
  2: optional string model
  3: optional string assetName
  4: optional i32 version
  5: optional i32 brandId
  6: optional CarClass cls  // car class
  7: optional i8 countryId
  8: optional Tier tier
  9: optional i32 year
  11: optional Engine engine
  12: optional i32 nitroDurationInMillis
  13: optional i32 time60mphInMillis
  14: optional i32 time14mileInMillis
  15: optional i32 displacement
  16: optional bool active
  17: optional Upgrades upgrades
  18: optional CarDetails details
  19: optional Customizations customizations
  22: optional bool buyingUnlockable
  23: optional i32 returnedAmountCoefficientOnTransition
  27: optional i32 returnedAmountCoefficientOnDisassemble
  28: optional map<License, Price> licensePrice
  29: optional string modelShort
  30: optional Customization defaultCustomization
  31: optional string engineName
  32: optional bool premiumOnly
  33: optional string brandName
  34: optional list<CarCustomBuild> customBuilds
  35: optional CarShopStats shopStats
  37: optional TuningAtelier tuningAtelier
  38: optional i32 powerRating
  39: optional i32 shopBackgroundColor
  40: optional TVersion clientMinVersion
  41: optional SuspensionTuningAttributes suspensionTunings
  42: optional SuspensionTuningConfig suspensionTuningConfig
  43: optional bool customizationDisabled
  44: optional CustomBadge customBadge
  45: optional bool mlCar
  46: optional RaceTimes raceTimes
  47: optional i32 priceId
  48: optional map<License, i32> licensePriceMap
  49: optional bool electricCar
}

struct Cars {
  1: optional list<Car> items
}

struct CarClassTier {
  2: optional Tier tier
  1: optional CarClass carClass
}

struct CarClassTierConfig {
  1: optional i32 priceToPremiumDivisor
}

struct CarsCogsImprovers {
  1: optional CarClass cls  // car class
  2: optional i32 cogs  // number of cogs
}

struct BreakageInfo {
  1: optional Tier tier
  2: optional CarClass cls  // car class
  3: optional i32 coefficient
  4: optional i32 repairCost
}

struct CarCustomBuild {
  1: optional string id
  2: optional string name
  3: optional Customization customization
  4: optional i32 potentialRank
  6: optional bool premiumOnly
  7: optional bool active
  8: optional UnixTimeInterval activeInterval
  9: optional list<UpgradeBlueprint> upgrades
  10: optional CarShopStats shopStats
  11: optional i32 timeCreated  // unix time in seconds
  12: optional i32 timeModified  // unix time in seconds
  13: optional SuspensionTuning suspensionTuning
  14: optional list<SuspensionTuningUpgrade> suspensionUpgrades
  15: optional CarDetails carDetails
  16: optional CustomBadge customBadge
  17: optional i32 priceId
}

struct CarDetails {
  1: optional i16 mass  // kilograms
  2: optional i8 massUpPercent
  3: optional bool calcFrontCenterMassFromWheels
  4: optional i8 massFrontPercent
  5: optional bool calcRightCenterMassFromWheels
  6: optional i8 massRightPercent
  7: optional i32 centerX
  8: optional i32 centerY
  9: optional i32 centerZ
  10: optional i32 length
  11: optional i32 height
  12: optional i32 width
  13: optional GearType gearType
  14: optional i8 diffLockCoef
  15: optional i16 clutchMaxTorque
  16: optional i32 finalDrive
  17: optional list<i32> gears
  18: optional i16 gearUpRPM  // engine speed of an up-shift, rpm
  19: optional i16 gearDownRPM  // engine speed of a down-shift, rpm
  20: optional i32 gearShiftingDelay  // milliseconds
  21: optional i16 standingStartRpmDown
  22: optional i16 standingStartRpmUp
  23: optional i16 maxTorque
  24: optional i16 maxTorqueRPM  // engine speed of the peak torque, rpm
  25: optional i32 brakeTorqueRatio
  26: optional i32 inertiaRatio
  27: optional list<TorqueCurveSample> torqueCurveSamples
  28: optional i16 revLimiter
  29: optional i16 cutRpm
  30: optional i16 idleRpm
  31: optional bool turboCharged
  32: optional i32 turboPressure
  33: optional bool useTC
  34: optional i16 brakesMaxTorque
  35: optional i8 brakesFrontPercent
  36: optional bool useAbs
  37: optional i32 suspFrontSpringLength
  38: optional i32 suspFrontStiffness
  39: optional i32 suspFrontCaster
  40: optional i32 suspFrontStabilizer
  41: optional i8 suspFrontType
  42: optional i32 suspFrontAbsorbCoef
  43: optional i32 suspFrontSlowBump
  44: optional i32 suspFrontFastBump
  45: optional i32 suspFrontSlowRebound
  46: optional i32 suspFrontFastRebound
  47: optional i32 suspFrontToeIn
  48: optional i32 suspFrontCamber
  49: optional i32 suspFrontAckerman
  50: optional i32 suspRearSpringLength
  51: optional i32 suspRearStiffness
  52: optional i32 suspRearStabilizer
  53: optional i8 suspRearType
  54: optional i32 suspRearAbsorbCoef
  55: optional i32 suspRearSlowBump
  56: optional i32 suspRearFastBump
  57: optional i32 suspRearSlowRebound
  58: optional i32 suspRearFastRebound
  59: optional i32 suspRearToeIn
  60: optional i32 suspRearCamber
  61: optional i8 tyresFrontType
  62: optional i16 tyresFrontWidth
  63: optional i32 tyresFrontPressure
  64: optional i8 tyresFrontProfile
  65: optional i8 tyresFrontDiam
  66: optional i8 tyresRearType
  67: optional i16 tyresRearWidth
  68: optional i32 tyresRearPressure
  69: optional i8 tyresRearProfile  // percent
  70: optional i8 tyresRearDiam
  71: optional i32 aeroCx
  72: optional i32 aeroSx
  73: optional i32 frontDownForce
  74: optional i32 rearDownForce
  75: optional list<Position> wheels
  76: optional i32 tyresFrontFrictionMultiplier
  77: optional i16 nitroTorqueBonus
  78: optional i16 nitroDurationInMillis
  79: optional i32 tyresRearFrictionMultiplier
  80: optional i32 tyresFrontMass
  81: optional i32 tyresRearMass
  82: optional i32 diffLossCoef
  83: optional i32 transmissionLossCoef
  84: optional list<ClutchMapCurveSample> clutchMapCurveSamples
  85: optional i32 durability  // percent
  86: optional i32 power
  87: optional i32 grip
  88: optional i32 suspFrontLock
  89: optional i32 weight
}

struct TorqueCurveSample {
  1: optional i16 rpm  // engine speed, rpm
  2: optional i16 torque
}

struct ClutchMapCurveSample {
  1: optional i32 clutchPedal
  2: optional i32 clutchPedalRemap
}

struct PlayerCar {
  1: optional i64 id
  2: optional i32 carId  // catalogue car id
  3: optional string name
  4: optional i64 version
  5: optional Customization customization
  8: optional CarDetails details
  9: optional map<GearboxTuningPreset, GearboxTuning> tuningPresets
  10: optional GearboxTuning activeTuning
  11: optional i32 overRevLimiter
  12: optional bool engineBlown
  13: optional map<Distance, PlayerCarRecords> records
  14: optional map<UpgradeCategory, map<UpgradeUnit, i32>> activeUpgrades
  15: optional map<UpgradeCategory, map<UpgradeUnit, map<i32, PlayerCarUpgrade>>> purchasedUpgrades
  18: optional i32 timeCreated
  20: optional i32 potentialRank
  21: optional i32 engineBlownRepairCost
  22: optional CarDetails driftCarDetails
  23: optional map<SuspensionTuningPreset, SuspensionTuning> suspensionTuningPresets
  24: optional SuspensionTuning suspensionTuning
  25: optional map<i32, SuspensionTuningUpgrade> suspensionActiveUpgrades
  26: optional map<i32, SuspensionTuningUpgrade> suspensionPurchasedUpgrades
}

struct PlayerCarUpgrade {
  1: optional i16 schema
  2: optional i32 plusPoints
  3: optional UpgradeBrand brand
}

struct PlayerCarRecords {
  1: optional i32 topSpeed
  2: optional i32 bestTime  // milliseconds
  3: optional i32 verificationTime
}

struct PlayerCarModifications {
  1: optional i64 version
  4: optional PlayerCarRecords records
  5: optional bool engineBlown
  6: optional i32 engineBlownRepairCost
}

struct PlayerCars {
  1: optional list<PlayerCar> items
  2: optional list<i64> removedItems
  3: optional i64 version
  4: optional bool flush
}

struct Customization {
  1: optional i32 stockTintId
  2: optional i32 stockPaintId
  3: optional map<CarPart, CarPartInfo> parts
  4: optional map<DecalView, list<DecalLayer>> decals
  5: optional Rims rims
  6: optional CustomizationColor stockTint
  7: optional CustomizationColor stockPaint
  8: optional CustomizationVariant stockPaintVariant
  9: optional Underglow underglow
}

struct CarPartInfo {
  1: optional PaintFinishType finishType
  2: optional i32 color
  3: optional CustomizationVariant carPartVariant
}

struct CustomizationColor {
  1: optional i32 color
  2: optional PaintFinishType finishType
  4: optional i32 priceId
}

struct DecalLayer {
  8: optional i32 id
  1: optional i32 decalId
  2: optional i32 angle
  3: optional i32 scale  // fixed point: value × 1000
  4: optional i32 x  // fixed point: value × 1000
  5: optional i32 y  // fixed point: value × 1000
  6: optional bool flipped
  7: optional i32 color
} (members = "wire/members/decal_layer.h", members_includes = "span")

struct Rims {
  1: optional i32 rimsId
  2: optional i32 color
  3: optional bool lowProfile
}

struct CustomBadge {
  1: optional string text
  2: optional i32 textColor
  3: optional i32 bkgrColor
  4: optional Variant localizedText
}

struct Underglow {
  1: optional i32 color
}

struct Customizations {
  1: optional list<CustomizationColor> stockPaints
  2: optional list<CustomizationColor> stockTints
  6: optional map<CarPart, list<CustomizationVariant>> customParts
  7: optional list<CustomizationVariant> stockPaintVariants
  8: optional UnderglowAsset underglowAsset
  9: optional i32 underglowAssetPriceId
  10: optional map<CarPart, map<PaintFinishType, i32>> customPaintPriceMap
  11: optional list<i32> decalIds
  12: optional list<i32> rimIds
}

struct CustomizationAsset {
  1: optional i32 id
  2: optional string assetNameObsolete  // retired; kept for its id
  3: optional Price price
  4: optional Price paintPrice
  5: optional bool buyingUnlockable
  6: optional bool hidden
  7: optional bool vip
  8: optional i32 priceId
  9: optional i32 paintPriceId
  10: optional bool premium
}

struct UnderglowAsset {
  1: optional Price price
}

struct CarOffer {
  1: optional list<CarOfferEntry> entries
}

struct CarOfferEntry {
  1: optional i32 carId  // catalogue car id
  2: optional string carCustomBuildId
  3: optional Price discountPrice
  4: optional i32 discountInPercent
  5: optional Price originalPrice
}

struct MLCarsDiscounts {
  1: optional string id
  2: optional map<i32, MLCarDiscounts> carsDiscounts
  3: optional i32 receiveTime
  4: optional i32 expiredAt  // unix time in seconds
  5: optional string dbgInfo
}

struct MLCarDiscounts {
  1: optional i32 carId  // catalogue car id
  2: optional bool active
  3: optional i32 discount
  4: optional i32 priceFunds
  5: optional i32 pricePremiumFunds
}

struct CarShopStats {
  1: optional i32 power  // fixed point: value × 1000
  2: optional i32 weight  // fixed point: value × 1000
  3: optional i32 grip  // fixed point: value × 1000
  4: optional i32 time60mphInMillis
  5: optional i32 time14mileInMillis
}

struct RaceTimes {
  1: optional map<Distance, i32> stockTime
  2: optional map<Distance, i32> fullUpgradedTime
}

struct RaceDetails {
  1: optional i32 raceTime  // milliseconds
  2: optional i32 nitroStart  // physics tick number
  3: optional i32 nitroEnd  // physics tick number
  4: optional i32 nitroStart2  // physics tick number
  5: optional i32 nitroEnd2  // physics tick number
  6: optional i32 startRPM  // idle engine speed, rpm; a server-made run also carries startRPM2
  7: optional list<i32> gearFrames
  8: optional map<i32, i32> preparationFrames
  9: optional Distance distance
  10: optional i32 topSpeedKmh  // fixed point: value × 1000
  11: optional i32 time60Mph  // milliseconds
  12: optional i32 time100Mph  // milliseconds
  13: optional Quality startQuality
  14: optional list<Quality> gearQuality
  15: optional i32 startRPM2  // present only in runs the server generated
  16: optional i32 startTick
  17: optional i32 raceStartTick
  18: optional i32 wheelSlipTicks
  19: optional bool engineBlown
  20: optional bool engineStall
  21: optional i32 timeStat1  // milliseconds
  22: optional i32 timeStat2
  23: optional i32 timeStat3
  24: optional bool dnf  // did not finish
  25: optional SurfaceDetails surfaceDetails
}

struct RaceAwards {
  1: optional i32 originalFunds
  3: optional map<Consumable, i32> consumables
  4: optional i32 bonusFundsSkills
  5: optional i32 clanPoints
  7: optional map<Consumable, i32> consumablesOverflow
  8: optional list<InventoryItem> collectedInventoryItems
  9: optional list<InventoryItem> pendingInventoryItems
  10: optional i32 bonusFundsManagerInPercent
  11: optional i32 bonusFundsTeamInPercent
  12: optional map<Consumable, i32> consumablesTeam
  13: optional i32 teamPoints
  14: optional Prize undergroundChallengePrize
  15: optional i32 bonusFundsManager
  16: optional i32 bonusFundsTeam
  17: optional i32 totalFunds
  18: optional map<CarBooster, i32> carBoosters
  19: optional map<CarBooster, i32> carBoostersOverflow
  20: optional map<Coupon, i32> coupons
  21: optional i32 bonusFunds
  22: optional list<PrizeBoxType> prizeboxes
  23: optional i32 specialFunds
  24: optional RealtimeBet bet
  25: optional RealtimeBet betBankFee
  26: optional i32 vipFunds
  27: optional map<Consumable, i32> vipConsumables
}

struct Opponent {
  1: optional string name
  2: optional i64 id
  3: optional i32 clan
  5: optional i32 countryId
  6: optional i32 oldRacerRating
  7: optional bool hiddenProfile
  9: optional TeamLogo teamLogo
  10: optional string teamName
  11: optional i64 teamId
  12: optional LeagueLevelRating leagueLevelRating
  13: optional i32 carClassLevelMaxRating
  14: optional string facebookId
  15: optional string googleId
  16: optional string gravatarId
  17: optional i32 racerRating
  18: optional bool vipAvatarFrameActive
} (members = "wire/members/opponent.h")

struct OpponentCar {
  1: optional i32 carId  // catalogue car id
  2: optional string name
  3: optional CarDetails details
  4: optional Customization customization
  5: optional i32 potentialRank
  6: optional i64 playerCarId  // player car id
  7: optional set<CarBooster> carBoosters
}

struct OpponentGame {
  1: optional Opponent opponent
  2: optional OpponentCar opponentCar
  3: optional RaceDetails raceDetails
  4: optional i32 verificationTime
  5: optional EventType eventType
  6: optional bool withTrafficLight
  7: optional bool underground
  8: optional i32 creationTime
  9: optional bool opponentCarUsed
  10: optional i32 originalRaceTime
  11: optional SpecialAppearance specialAppearance
  12: optional Prize specialPrize
}

struct ShortOpponentCar {
  1: optional i32 carId  // catalogue car id
  2: optional string name
  3: optional i32 potentialRank
  4: optional i64 playerCarId  // player car id
  5: optional set<CarBooster> carBoosters
}

struct ShortOpponentGame {
  1: optional Opponent opponent
  2: optional ShortOpponentCar opponentCar
  3: optional bool raceCompletedWithWin
  4: optional Distance distance
  5: optional bool withTrafficLight
  6: optional bool underground
  7: optional OpponentComplexity opponentComplexity
} (members = "wire/members/short_opponent_game.h", members_includes = "optional")

struct Career {
  1: optional list<CareerStageInfo> uncompletedStages
  2: optional CareerStageInfo currentStage
  3: optional i32 currentRaceNr
  4: optional i32 stagesCount
  5: optional i64 lastModified
  6: optional i32 currentStageNr
}

struct CareerStageInfo {
  1: optional EventRestrictions restrictions
  2: optional list<CareerRaceInfo> races
  3: optional Prize stageAward
}

struct CareerRaceInfo {
  1: optional Prize award
  2: optional list<UnlockableContent> unlocks
  3: optional i32 betInFunds
  4: optional ShortOpponentGame opponent
  5: optional RaceTrack raceTrack
  6: optional Surface surface
}

struct CarSeriesSets {
  1: optional list<CarSeriesSet> sets
  2: optional i64 lastModified
}

struct CarSeriesSet {
  1: optional i32 carSeriesSetId
  2: optional Variant localizedName
  3: optional ClientResource resourceId
  4: optional list<CarSeries> series
  5: optional CarSeriesSetUITheme uiTheme
  6: optional map<SpecialSeries, Variant> localizedSpecialSeries
}

struct CarSeries {
  1: optional Variant localizedName
  2: optional ClientResource resourceId
  3: optional EventRestrictions restrictions
  4: optional Prize award
  5: optional list<CarSeriesRace> races
  6: optional i32 currentRaceNr
  7: optional ClientResource backgroundResourceId
  8: optional SpecialSeries specialSeries
  9: optional UnixTimeInterval activeInterval
  10: optional i32 id
}

struct CarSeriesRace {
  1: optional Prize award
  2: optional ShortOpponentGame opponent
  3: optional RaceTrack raceTrack
}

struct RatingLadder {
  1: optional Prize award
  2: optional map<Distance, RatingLadderOpponent> opponents
  3: optional RaceTrack raceTrack
  4: optional i64 lastModified
}

struct RatingLadderOpponent {
  1: optional ShortOpponentGame opponentGame
  2: optional LeaderboardEntry playerLeaderboardEntry
  3: optional LeaderboardEntry opponentLeaderboardEntry
}

struct LeagueLevelRating {
  1: optional i32 rating
  2: optional i32 nextLevelRating
  3: optional PlayerLeague playerLeague
  4: optional PlayerLeagueLevel playerLeagueLevel
} (members = "wire/members/league_level_rating.h")

struct RealtimeLeague {
  1: optional string id
  2: optional UnixTimeInterval activeInterval
  3: optional Variant localizedName
  4: optional list<RealtimeLeaguePlace> places
  5: optional i32 participants
  6: optional i32 score
  7: optional i32 place
}

struct RealtimeLeaguePlace {
  1: optional i32 score
  2: optional Variant localizedName
  3: optional Prize prize
  4: optional i32 members
  5: optional i32 color
  6: optional i32 qualificationLimit
  7: optional list<RealtimeLeagueQualifiedMember> qualifiedPlayers
}

struct RealtimeLeagueQualifiedMember {
  1: optional i32 rank
  2: optional i32 score
  3: optional string name
  4: optional i64 id
}

struct RealtimeBet {
  1: optional i32 cash
  2: optional i32 gold
}

struct Tuple4Q {
  1: optional i64 x
  2: optional i64 y
  3: optional i64 z
  4: optional i64 w
}

struct BoxQ {
  1: optional Tuple4Q center
  2: optional Tuple4Q eulerAngles
  3: optional Tuple4Q size
}

struct DriftRaceDetails {
  1: optional list<DriftRaceTrackingPoint> trackingPoints
  2: optional i32 totalScore
  3: optional RaceTrack raceTrack
  4: optional i32 verifiableTrackChecksum
}

struct DriftRaceTrackingPoint {
  1: optional DriftRaceTrackingPointDebug debug
  2: optional i64 trackingTypes
  3: optional Tuple4Q carPosition
  4: optional Tuple4Q carRotation
  5: optional i64 bonusPointIds
  6: optional i64 carProximityToHardObstacles
}

struct DriftRaceTrackingPointDebug {
  1: optional i32 fixedTicksCount
  2: optional i8 carWheelsCountAboveRoad
  3: optional Tuple4Q carVelocity
  4: optional Tuple4Q carAngularVelocity
  5: optional Tuple4Q carForward
  6: optional i64 carSpeed
  7: optional i64 score
  8: optional i64 totalScore
  9: optional i32 scorePenaltyCollisionCooldown
  10: optional i32 totalScoreAccumulationCooldown
  11: optional i32 bonusScore
  12: optional i64 bonusScoreMultiplier
  13: optional i64 driftScore
  14: optional i64 driftScoreMultiplier
  15: optional i32 driftTime
  16: optional i32 driftScoreMultiplierCooldown
  17: optional i64 flightScore
  18: optional i64 flightScoreMultiplier
  19: optional i32 flightTime
}

struct DriftRealtime {
  1: optional i32 eventId
  2: optional i64 lastModified
  3: optional RealtimeBet entryFee
  4: optional RealtimeLeague activeLeague
  5: optional RealtimeLeague completedLeague
  6: optional RealtimeLeague upcomingLeague
  7: optional RealtimeLeague activeTeamLeague
  8: optional RealtimeLeague completedTeamLeague
  9: optional RealtimeLeague upcomingTeamLeague
  10: optional EventRestrictions restrictions
  11: optional i32 playersOnline
}

struct DriftRaceConfig {
  1: optional i32 scorePenaltyCollisionCooldown
  2: optional i32 totalScoreAccumulationCooldown
  3: optional i32 driftMaxCarWheelsAboveRoad
  4: optional i32 driftMinCarSpeed
  5: optional i32 driftMinAngle
  6: optional i32 driftScoreCarSpeedMultiplier
  7: optional i32 driftScoreAngleMultiplier
  8: optional i32 driftMinScoreMultiplierTime
  9: optional i32 driftDeltaScoreMultiplierCooldown
  10: optional i32 driftDeltaScoreMultiplier
  11: optional i32 driftMaxScoreMultiplier
  12: optional i32 flightScoreMultiplier
  13: optional i32 flightMinTime
  14: optional i32 flightMinCarSpeed
  15: optional i32 driftScoreProximityMultiplier
  18: optional i32 driftHighSpeed
  19: optional i32 driftSlipAngle
  20: optional i32 driftProximityClippingPoint
}

struct DriftConfig {
  1: optional i32 version
  3: optional DriftRaceConfig driftRaceConfig
  4: optional map<DriftSceneKey, DriftScene> scenes
  5: optional i32 tutorialCarStockId  // catalogue car id
  6: optional string tutorialCustomBuildId
  7: optional i32 tutorialOpponentCarStockId  // catalogue car id
  8: optional string tutorialOpponentCustomBuildId
}

struct DriftSceneKey {
  1: optional RaceTrack raceTrack
  2: optional TVersion version
}

struct DriftScene {
  1: optional list<BoxQ> obstacles
  2: optional list<BoxQ> roads
  3: optional list<BoxQ> boundaries
  4: optional list<DriftRaceBonusPoint> bonusPoints
  5: optional list<DriftRaceCarPoint> carStartPoints
  6: optional list<DriftRaceCarPoint> carRespawnPoints
  7: optional i32 verifiableChecksum
}

struct DriftRaceBonusPoint {
  1: optional DriftRacePointId id
  2: optional BoxQ bounds
  3: optional DriftRaceBonusPointType bonusType
  4: optional i32 bonusScore
  5: optional i32 bonusScoreMultiplier
}

struct DriftRaceCarPoint {
  1: optional DriftRacePointId id
  2: optional Tuple4Q position
  3: optional Tuple4Q eulerAngles
}

struct DriftSeasonStageInfo {
  1: optional list<DriftRaceBonusPoint> bonusPoints
  2: optional i32 raceTimeInSeconds
  3: optional DriftRacePointId startPointId
}

struct DriftOpponentGame {
  1: optional Opponent opponent
  2: optional OpponentCar opponentCar
  3: optional i32 creationTime
  4: optional i32 driftPoints
}

struct SurfaceConfig {
  1: optional map<Surface, SurfaceDetails> surfaces
}

struct SurfaceDetails {
  1: optional Surface surface
  2: optional i32 frictionMultiplier
  3: optional i32 wheelRollFriction
}

struct Upgrades {
  1: optional UpgradeQuota quota
  2: optional UpgradeAssembly engine
  3: optional UpgradeAssembly forcedInduction
  4: optional UpgradeAssembly drivetrain
  5: optional UpgradeAssembly intake
  6: optional UpgradeAssembly tires
  7: optional UpgradeAssembly weight
  8: optional UpgradeAssembly nitro
  9: optional i32 priceToPremiumDivisorObsolete  // retired; kept for its id
  11: optional UpgradePotential potential
  13: optional map<UpgradeBlueprintImproverType, i32> improverSalePriceMap
}

struct UpgradeQuota {
  1: optional i32 power  // fixed point: value × 1000; percent
  2: optional i32 torque  // fixed point: value × 1000; percent
  3: optional i32 weight  // fixed point: value × 1000; percent
  4: optional i32 durability
  5: optional i32 grip  // fixed point: value × 1000; percent
  6: optional i32 nitroTorqueRating
  7: optional i32 nitroDurationInMillis
  8: optional i32 shiftTime  // fixed point: value × 1000; percent
}

struct UpgradeAssembly {
  1: optional UpgradeAttribute primary
  2: optional UpgradeAttributes share
  3: optional UpgradeAttributes unit_1
  4: optional UpgradeAttributes unit_2
  5: optional UpgradeAttributes unit_3
  6: optional UpgradeAttributes unit_4
  7: optional UpgradeAttributes unit_5
}

struct UpgradeAttributes {
  1: optional i8 power  // percent
  2: optional i8 torque  // percent
  3: optional i8 weight  // percent
  4: optional i8 durability  // percent
  5: optional i8 grip  // percent
  6: optional i8 nitroTorque  // percent
  7: optional i8 nitroDuration  // percent
  8: optional i8 shiftTime  // percent
  11: optional i16 defaultSchema
  19: optional map<UpgradeBlueprintType, i32> blueprintSalePriceMap
  20: optional map<UpgradeBlueprintType, i32> salePriceMap
  21: optional map<UpgradeBlueprintType, i32> installPriceMap
}

struct UpgradePotential {
  1: optional i32 power
  2: optional i32 nitro  // milliseconds
  3: optional i32 grip
  4: optional i32 weight
  5: optional i32 shiftTime  // milliseconds
}

struct UpgradeBlueprint {
  1: optional i32 carId  // catalogue car id
  2: optional UpgradeCategory category
  3: optional UpgradeUnit unit
  4: optional i16 schema
  5: optional i32 plusPoints
  6: optional UpgradeBrand brand
}

struct UpgradeBlueprintImprover {
  1: optional i32 carId  // catalogue car id
  2: optional UpgradeBlueprintImproverType type
} (members = "wire/members/upgrade_blueprint_improver.h", members_includes = "glm/vec4.hpp")

struct SuspensionTuning {
  1: optional map<SuspensionTuningParameter, i32> tuning
} (members = "wire/members/suspension_tuning.h")

struct SuspensionTuningConfig {
  1: optional map<SuspensionTuningParameter, SuspensionTuningParameterConfig> parameters
  2: optional map<SuspensionTuningLevel, i32> levels
}

struct SuspensionTuningParameterConfig {
  1: optional SuspensionTuningParameter parameter
  2: optional double minMultiplier
  3: optional double maxMultiplier
  4: optional SuspensionTuningType type
  5: optional double min
  6: optional double max
}

struct SuspensionTuningUpgrade {
  1: optional SuspensionTuningType type
  2: optional SuspensionTuningLevel level
  3: optional i32 carId  // catalogue car id
  4: optional bool free
}

struct SuspensionTuningAttribute {
  1: optional SuspensionTuningLevel level
  4: optional i32 installPriceId
  5: optional i32 salePriceId
}

struct SuspensionTuningAttributes {
  1: optional map<SuspensionTuningType, map<SuspensionTuningLevel, SuspensionTuningAttribute>>
      attributes
}

struct SuspensionUpgradeMarketPriceKey {
  1: optional MarketPriceType priceType
  2: optional SuspensionTuningType tuningType
  3: optional SuspensionTuningLevel tuningLevel
  4: optional CarClassTier carClassTier
}

struct GearboxTuning {
  1: optional i32 finalDrive  // fixed point: value × 1000
  2: optional list<i32> gears  // fixed point: value × 1000
  3: optional i32 overRevLimiter
}

struct BlueprintOffer {
  1: optional i32 discountInPercent
  2: optional Price fullPrice
  3: optional Price discountPrice
  4: optional UpgradeBlueprint upgradeBlueprint
  5: optional i64 playerCarId
}

struct DriftUpgradeOffer {
  1: optional i32 discountInPercent
  2: optional Price fullPrice
  3: optional Price discountPrice
  4: optional SuspensionTuningUpgrade suspensionUpgrade
  5: optional i64 playerCarId
}

struct CrewMember {
  1: optional CrewSpeciality speciality
  2: optional i32 cooldownInSeconds
  3: optional i32 lastUseTime  // unix time in seconds
  4: optional string facebookId
  5: optional CrewMechanicDetails mechanicDetails
  6: optional CrewRacer racerDetails
}

struct CrewRacer {
  1: optional CrewRacerWorkType currentWorkType
  2: optional map<CrewRacerWorkType, CrewRacerWork> works
}

struct CrewRacerWork {
  1: optional i32 workCooldownEndTime  // unix time in seconds
  2: optional CarClassTierCode favoriteClass
  3: optional i32 workTimeInSeconds
  4: optional i64 playerCarId
}

struct CrewRacerConfig {
  1: optional map<CrewRacerWorkType, CrewRacerWorkConfig> worksConfig
}

struct CrewRacerWorkConfig {
  1: optional CrewRacerWorkType workType
  2: optional map<i32, i32> bonusPercentByCarRating
  3: optional i32 workTimeInSeconds
  4: optional i32 speedUpPriceId
  5: optional i32 favoriteClassBonusPercent
  6: optional i32 prizeboxProbability  // percent
  7: optional i32 cooldownInSeconds
}

struct CrewMechanicDetails {
  1: optional CrewMechanicWorkType workType
  2: optional i32 carId
  3: optional i32 disassembleFunds
  4: optional i32 disassembleBlueprintPlusPoints
  5: optional i32 disassembleConsumablesCount
  6: optional InventoryItem inventoryItemOriginal
  7: optional InventoryItem inventoryItemNew
  8: optional i64 playerCarId
  9: optional Price speedupPrice
  10: optional map<Consumable, i32> disassembleConsumables
  11: optional Price reworkPrice
  12: optional UpgradeBlueprint reworkBlueprint
}

struct CrewMechanicConfig {
  1: optional bool blueprintUpgradeCashEnabled
  2: optional map<CarClassTierCode, i32> blueprintUpgradeCashPercents
  3: optional bool blueprintModifyCashEnabled
  4: optional map<CarClassTierCode, i32> blueprintModifyCashPercents
  5: optional bool isRandomBlueprintAvailable
}

struct Event {
  1: optional i32 id
  2: optional EventType type
  3: optional EventState state
  6: optional Distance distance
  9: optional i32 resyncEventTimestamp  // unix time in seconds
  10: optional i32 race  // index of the race the player runs next
  11: optional i32 raceCount
  12: optional i32 loss
  13: optional i32 lossCount
  17: optional map<i32, map<i32, i32>> raceConsumableAwards
  18: optional map<i32, i32> consumableAward
  21: optional i32 raceCost
  22: optional list<i32> raceCosts
  23: optional bool useOpponentCar
  27: optional bool assignedByPromoter
  30: optional list<i32> raceTracks
  32: optional TeamEventInfo teamEventInfo
  33: optional list<Prize> racePrizes
  34: optional Price participationCost
  35: optional i32 raceWinsCount
  36: optional list<i32> applicableTeamBonuses
  37: optional map<i32, map<i32, i32>> raceCarBoosterAwards
  40: optional list<i32> eventStagesNumbers
  41: optional i32 raceCooldownExpireTimestsamp  // unix time in seconds
  42: optional list<PlacePrize> placePrizes
  43: optional CarIntroEventInfo carIntroInfo
  44: optional map<i32, map<i32, i32>> couponAwards
  45: optional map<i32, UpgradeBlueprint> raceUpgradeBlueprintAwards
  46: optional UpgradeBlueprint upgradeBlueprintAward
  47: optional map<i32, WildCard> raceWildcardAwards
  48: optional WildCard wildcardAward
  60: optional Variant localizedName
  61: optional LeaderboardEventGroup leaderboardEventGroup
  62: optional EventRestrictions restrictions
  63: optional list<RestrictionError> restrictionErrors
  64: optional i32 timeLastPlayed
  65: optional SpecialAppearance specialAppearance
  66: optional Surface surface
}

struct EventsAwards {
  1: optional map<RealtimeLeague, PrizeAwardResult> leaguesPrizes
}

struct EventTicket {
  1: optional EventType eventType
  2: optional i32 quantity
  4: optional i32 timeTicketsUsed  // unix time in seconds
  7: optional i32 nextRestoreTime  // unix time in seconds
  8: optional string eventId
}

struct EventTicketConfig {
  1: optional Price ticketPrice
  2: optional Price packPrice
  3: optional i32 packSize
  4: optional EventType eventType
  5: optional UnixTimeInterval activeInterval
  6: optional i32 freeTicketsLimit
  7: optional i32 freeTicketsRestorePeriodInSeconds
  8: optional bool active
  9: optional bool restoreFreeTicketsLikeEnergy
  10: optional i32 restoreFreeTicketsQuantity
  11: optional bool restoreOnEventStart
}

struct EventTicketsConfig {
  1: optional map<i32, EventTicketConfig> ticketConfigs
}

struct EventRestrictions {
  1: optional set<i32> carModels  // catalogue car id
  2: optional set<CarClassTier> carClassTiers
  3: optional set<i32> carBrands
  4: optional set<i32> carCountries
  5: optional set<i32> carEngines
  6: optional i32 carPowerMinObsolette  // retired; kept for its id
  7: optional i32 carPowerMaxObsolette  // retired; kept for its id
  8: optional License playerLicense
  9: optional i32 carPotentialRankMin
  10: optional i32 carPotentialRankMax
  12: optional bool powerInHpObsolette  // retired; kept for its id
  13: optional Range carPower
  14: optional Range carWeight
  15: optional set<i32> carTuningAteliers
}

struct RestrictionError {
  1: optional RestrictionErrorCode errorCode
  2: optional list<i32> restrictions  // catalogue car id
  3: optional list<CarClassTier> carClassTierRestrictions
  4: optional list<Distance> restrictedDistances
}

struct RumbleSets {
  1: optional list<RumbleSet> sets
  2: optional i64 lastModified
}

struct RumbleSet {
  1: optional i32 rumbleSetId
  2: optional list<Rumble> rumbles
}

struct Rumble {
  1: optional Variant localizedName
  2: optional Price participationCost
  3: optional list<PlacePrize> placePrizes
  4: optional i32 commissionPercent
  5: optional i32 minParticipants
  6: optional i32 maxParticipants
  7: optional i32 id
  8: optional i32 startTime  // unix time in seconds
}

struct RumbleConfig {
  1: optional i32 statusRefreshIntervalInMillis
}

struct Season {
  1: optional i32 seasonId
  2: optional SeasonGroup group
  3: optional list<PlacePrize> placePrizes
  5: optional i64 lastModified
  7: optional UnixTimeInterval activeInterval
  8: optional i32 previousSeasonId
  9: optional i32 seasonNumber
  10: optional i32 totalSeasonPoints
  11: optional list<SeasonStageInfo> stages
  12: optional SeasonStageInfo qualification
  13: optional SeasonStats seasonEndStats
  14: optional SeasonStageStats stageEndStats
  16: optional i32 previousSeasonNumber
  17: optional SeasonStageInfo driftQualification
  18: optional SeasonGroup driftGroup
  19: optional SeasonStageStats driftStageEndStats
}

struct SeasonGroup {
  1: optional SeasonLeague league
  2: optional i32 groupNumber
}

struct SeasonStageInfo {
  1: optional EventRestrictions restrictions
  2: optional UnixTimeInterval activeInterval
  3: optional i32 collectedSeasonPoints
  4: optional ClientResource backgroundResourceId
  5: optional ClientResource titleResourceId
  6: optional Distance distance
  7: optional Surface surface
  8: optional RaceTrack raceTrack
  9: optional i32 id
  10: optional DriftSeasonStageInfo drift
  11: optional Variant localizedName
}

struct SeasonStageStats {
  1: optional i32 rank
  2: optional PrizeAwardResult prizeAwardResult
  3: optional bool qualification
  4: optional ClientResource titleResourceId
  5: optional Variant localizedName
}

struct SeasonStats {
  1: optional i32 rank
  2: optional PrizeAwardResult prizeAwardResult
  3: optional i32 seasonNumber
}

struct SeasonConfig {
  1: optional map<SeasonLeague, SeasonLeagueConfig> leagueConfig
  2: optional SeasonLeagueConfig qualification
}

struct SeasonLeagueConfig {
  1: optional i32 groupSize
  2: optional i32 topPercent
  3: optional i32 tailPercent
}

struct PlacePrize {
  1: optional i32 place
  2: optional Prize prize
  3: optional i32 color
  4: optional i32 bankDistributionPercent
}

struct LeaderboardEntry {
  1: optional i32 rank
  2: optional string name
  3: optional i32 carId  // catalogue car id
  4: optional i32 timeInMillis
  5: optional i32 countryId
  6: optional i64 userId
  7: optional i32 clanId
  8: optional bool hiddenProfile
  9: optional TeamLogo teamLogo
  10: optional string teamName
  11: optional i64 teamId
  12: optional i32 race
  14: optional string facebookId
  15: optional string googleId
  16: optional string gravatarId
  17: optional bool vipAvatarFrameActive
  18: optional i64 totalScore
  19: optional i32 seasonPoints
  20: optional bool rankImproved
  21: optional i32 driftPoints
}

struct LeaderboardEventGroup {
  1: optional LeaderboardEventLeague league
  2: optional CountryGroup countryGroup
  3: optional i32 groupNumber
}

struct ShortTermLeaderboardStats {
  1: optional i32 eventId
  2: optional i32 rank
  3: optional Prize specialPrize
  4: optional list<PlacePrize> placePrizes
  5: optional Variant eventLocalizedName
} (members = "wire/members/leaderboard_stats.h")

struct LeagueLeaderboardStats {
  1: optional i32 eventId
  2: optional i32 rank
  3: optional Prize specialPrize
  4: optional list<PlacePrize> placePrizes
  5: optional Variant eventLocalizedName
  6: optional LeaderboardEventGroup leaderboardEventGroup
  7: optional LeaderboardEventLeague nextEventLeague
} (members = "wire/members/leaderboard_stats.h")

struct ChallengeEventSyncDetails {
  1: optional i32 version
  2: optional list<Event> allEvents
  3: optional list<Event> updatedEvents
  4: optional map<i32, Event> replacedEvents
  5: optional i32 nextResetTimestamp
  6: optional i32 earnedClanPoints
  7: optional ClanRaceStats finalClanRaceStats
  8: optional ClanMemberStats finalClanMemberStats
  9: optional list<i32> removedEvents
  10: optional set<EventType> lockedEventTypesObsolete  // retired; kept for its id
  11: optional bool teamTournamentStateChanged
  12: optional bool teamTournamentInIntermediateState
  13: optional list<EventTypeInfo> lockedEventTypes
  14: optional list<EventTypeInfo> unlockedEventTypes
  15: optional CarIntroStats carIntroFinalStats
  16: optional ShortTermLeaderboardStats shortTermLeaderboardFinalStats
  17: optional LeagueLeaderboardStats leagueLeaderboardStats
}

struct CarIntroEventInfo {
  1: optional i32 rank
  2: optional i32 participiantsCount
  3: optional i32 playersFinishedStageCount
  4: optional i32 currentEventStage
}

struct CarIntroStats {
  1: optional i32 eventId
  2: optional EventAwardStats eventAwardStats
  3: optional i32 rank
  4: optional i32 bestRaceTime  // milliseconds
  5: optional i32 completedRaces
  6: optional i32 allRaces
  7: optional Prize specialPrize
  8: optional i32 carId  // catalogue car id
  9: optional list<PlacePrize> placePrizes
  10: optional list<i32> eventStagesNumbers
}

struct EventAwardStats {
  1: optional i32 consumables
  2: optional i32 bonusFundsSkills
  3: optional i32 clanPoints
  4: optional i32 blueprints
  5: optional i32 blueprintImprovers
  8: optional i32 carBoosters
  9: optional i32 wildCards
  10: optional i32 consumablesTeam
  11: optional i32 teamPoints
  12: optional i32 prizeCards
  13: optional i32 bonusFundsManager
  14: optional i32 bonusFundsTeam
  15: optional i32 funds
  16: optional map<i32, i32> coupons
}

struct Price {
  1: optional i32 amount
  2: optional i32 premiumAmount
  3: optional map<Consumable, i32> consumables
  5: optional map<Coupon, i32> coupons
  6: optional i32 teamWarsPoints
} (members = "wire/members/price.h")

struct Pricelist {
  1: optional i32 version
  2: optional map<i32, Price> items
  3: optional set<i32> removedItems
}

struct PurchaseGood {
  1: optional string id
  2: optional GoodPrice price
  3: optional list<GoodPrize> prizes
  4: optional GoodPromo promo
  5: optional i32 expirationTimestamp
  6: optional i32 globalPurchasedTimes
  7: optional i32 globalPurchaseTimesLimit
  8: optional i32 purchasedTimes
  9: optional i32 purchaseTimesLimit
  10: optional i32 adTimesViewed
  11: optional i32 adViewTimestamp
  12: optional i32 cooldownExpirationTimestamp
  13: optional Variant localizedName
  14: optional Variant localizedSlogan
  15: optional SubscriptionTypeV2 subscriptionType
  16: optional string image
  17: optional i32 color
  18: optional i32 requiredMinVipLevel
  19: optional i32 requiredMaxVipLevel
  20: optional SubscriptionTypeV2 requiredSubscriptionType
  21: optional i32 timesPurchasedSinceLastPriceReset
  22: optional i32 purchaseTimesLimitBeforePriceReset
  23: optional i32 nextPriceResetTimestamp
  24: optional bool linkedToPurchaseCar
  25: optional string mlPersonalOfferId
  26: optional string specialViewPrefab
  27: optional UniqueGoodType uniqueGoodType
  28: optional i32 nextAvailableTime
  29: optional GoodEventLinks goodEventLinks
}

struct PurchaseGoods {
  1: optional i32 carId
  3: optional list<PurchaseGood> goods
  4: optional GoodShopTabsConfig shop
  5: optional GoodLobbyTilesConfig lobbyStore
  6: optional GoodLobbyTilesConfig lobbyMain
  7: optional GoodPopPlacesConfig popPlaces
}

struct GoodPrice {
  1: optional string sku  // store product id
  2: optional i32 priceInDollars  // fixed point: value × 1000
  3: optional Price price
  4: optional i32 adViewTimes
  5: optional bool free
  6: optional i32 cooldown
}

struct GoodPrize {
  1: optional bool oneTime
  2: optional Prize prize
  3: optional string stickerText
  4: optional CustomBadge badge
  5: optional bool nonPayingOnly
  6: optional bool active = true
  7: optional CustomBadge sticker
  8: optional bool oneTimePerGroup
}

struct GoodPromo {
  1: optional bool active
  2: optional bool showCogs
  3: optional bool showInstallPrice
  5: optional map<Platform, GoodPrice> oldPurchasePrice
  6: optional Prize originalPrize
  7: optional string stickerText
  8: optional CustomBadge badge
  9: optional CustomBadge sticker
}

struct GoodEventLinks {
  1: optional bool active
  2: optional i32 carSeriesSetId
  3: optional i32 carSeriesStageId
}

struct GoodLobbyTile {
  1: optional bool active
  2: optional string goodId
  3: optional i32 span  // tile size class
  4: optional bool linkToShopIfPossible
}

struct GoodLobbyTilesConfig {
  1: optional list<GoodLobbyTile> tiles
  2: optional i32 lastModified
}

struct GoodPopup {
  1: optional string goodId
  2: optional GoodPopupConditions conditions
}

struct GoodPopupConditions {
  1: optional bool active
  2: optional i32 showTimesTotal
  3: optional i32 showTimesPause
  4: optional i32 minimalCareerStage
  5: optional bool showAfterLostCareerRace
}

struct GoodPopPlaceConfig {
  1: optional list<GoodPopup> popups
}

struct GoodPopPlacesConfig {
  1: optional map<GoodPopupPlacement, GoodPopPlaceConfig> places
  2: optional i32 lastModified
}

struct GoodShopTile {
  1: optional bool active
  2: optional string goodId
  3: optional i32 span  // tile size class
}

struct GoodShopTabConfig {
  1: optional bool active
  2: optional string name
  3: optional Variant localizedName
  4: optional list<GoodShopTile> tiles
  5: optional i32 color
}

struct GoodShopTabsConfig {
  1: optional list<GoodShopTabConfig> tabs
  2: optional i32 lastModified
}

struct GoodsInAppInfo {
  1: optional map<string, PurchaseGood> goodsBySku
  2: optional i32 version
}

struct PurchaseProduct {
  1: optional string sku  // store product id
  2: optional i32 premiumAmountObsolete  // retired; kept for its id
  3: optional i32 premiumAmountBonusObsolete  // retired; kept for its id
  4: optional i32 priceInDollars  // fixed point: value × 1000
  5: optional CurrencyType currencyType
  6: optional string title
  7: optional string bonusTitle
  8: optional string badgeTitle
  9: optional PurchaseProductBadge badge
  10: optional i32 baseAmount
  11: optional i32 bonusAmount
  12: optional i32 totalAmount
  13: optional bool useCashMultiplier
  14: optional bool featured
  15: optional SubscriptionType subscriptionType
  16: optional bool special
  17: optional i32 subscriptionTerm
  18: optional i32 subscriptionFinalBonusAmount
  19: optional string subTitle
  20: optional string id
  21: optional i32 discountInPercent
  22: optional UnixTimeInterval discountInterval
  23: optional i32 discountPriceInDollars
  24: optional License requiredLicense
  25: optional SubscriptionSubType subscriptionSubType
  26: optional i32 vipPoints
  27: optional string originalSku
  28: optional bool vipOnly
  29: optional Prize prize
  30: optional i32 prizeDiscountPercent  // fixed point: value × 1000
  31: optional SubscriptionTypeV2 subscriptionTypeV2
  32: optional i32 totalSubscriptionAmount
  33: optional i32 totalSubscriptionProfit
  34: optional UniqueGoodType uniqueGoodType
}

struct PurchaseProducts {
  1: optional i32 version
  2: optional list<PurchaseProduct> products
  3: optional map<License, i32> cashMultiplier
  4: optional list<PurchaseProduct> featuredProducts
  5: optional list<PurchasePrizeBox> prizeBoxes
  6: optional map<Tier, list<PurchasePrizeBox>> featuredPrizeBoxes
  7: optional bool specialTabEnabled
  8: optional list<PurchaseProduct> vipOnlyProducts
}

struct InAppPurchaseOffer {
  1: optional i32 bonusInPercent
  2: optional list<string> productIds
}

struct PromotionConfig {
  1: optional i32 ratePopupPerRaceCountObsolette  // retired; kept for its id
  2: optional i32 joinTeamPopupPerRaceCount
  3: optional i32 ratePopupFirstShowAfterWins
  4: optional i32 ratePopupShowAfterSequentialWins
  5: optional i32 ratePopupShowCooldownInHoursObsolete  // retired; kept for its id
  6: optional bool ratePopupPermanentRefusal
  7: optional i32 ratePopupShowCooldownInMinutes
}

struct MarketItem {
  1: optional InventoryItem inventoryItem
  2: optional i64 userId
  3: optional i32 bidTimeInHours
  4: optional Price price
  5: optional string username
  6: optional bool hiddenProfile
}

struct MarketConfig {
  1: optional map<CarClassTier, map<UpgradeBlueprintType, map<MarketPriceType, Price>>>
      blueprintMarketPrice
  2: optional map<CarClassTier, map<UpgradeBlueprintImproverType, map<MarketPriceType, Price>>>
      improverMarketPrice
  3: optional i32 refreshCooldownInSeconds
  5: optional map<SuspensionUpgradeMarketPriceKey, Price> suspensionUpgradeMarketPrice
  6: optional i32 totalAds
  7: optional i32 maxNpcAds
  8: optional i32 npcBlueprintsBlack
  9: optional i32 npcBlueprintsYellow
  10: optional i32 npcImprovers
  11: optional i32 npcSuspensionFull
  12: optional i32 npcSuspensionMedium
  13: optional i32 saleListWithBetterThingsSize
  14: optional i32 saleListWithWeakerThingsSize
}

struct SpecialOffer {
  1: optional OfferType type
  2: optional i32 creationTime
  3: optional i32 expirationTime
  4: optional InAppPurchaseOffer inAppPurchaseOffer
  5: optional BlueprintOffer blueprintOffer
  6: optional string codeName
  7: optional string id
  8: optional i32 activationTime
  9: optional CarOffer carOffer
  10: optional bool oneTime
  11: optional DriftUpgradeOffer driftUpgradeOffer
}

struct Subscription {
  1: optional SubscriptionType type
  2: optional i32 timeActivated
  3: optional i32 timeExpire
  4: optional i32 timeLastReward
  5: optional i32 timeNextReward
  6: optional i32 timeNextRewardLost
  7: optional PurchaseProduct productObsolete  // retired; kept for its id
  9: optional i32 lastRewardedPremiumAmount
  10: optional i32 premiumAmountReward
  11: optional i32 premiumAmountFinalBonus
  12: optional list<PurchaseProduct> products
}

struct SubscriptionV2 {
  1: optional string id
  2: optional i64 created
  3: optional i64 lastModified
  4: optional Platform platform
  6: optional i64 activeFromInMillis
  7: optional i64 activeToInMillis
  8: optional SubscriptionTypeV2 type
}

struct SubscriptionAward {
  1: optional SubscriptionTypeV2 subscriptionType
  2: optional string bonusId
  3: optional PrizeAwardResult awardResult
}

struct SubscriptionAwards {
  1: optional list<SubscriptionAward> awards
}

struct VideoOfferConfig {
  1: optional map<VideoOfferType, VideoOfferTypeConfig> typeConfigs
  3: optional map<VideoOfferType, VideoOfferTypeConfig> payingPlayersTypeConfigs
}

struct VideoOfferTypeConfig {
  1: optional VideoOfferType type
  2: optional bool active
  3: optional i32 cooldownInSeconds
  5: optional i32 raceAwardInPercent
  6: optional i32 speedUpTimeInSeconds
  7: optional i32 cooldownDelayInViewTimes
  8: optional list<EventType> excludedEventTypes
  9: optional i32 consumablesCount
  10: optional bool enableReminderPopup
  11: optional i32 skipTimesToReminderPopup
  12: optional i32 cashCount
  13: optional i32 maxAmount
  14: optional i32 goldCount
  15: optional AdvertisingQuestConfig questConfig
  16: optional bool winOnly
  17: optional bool interstitial
  18: optional i32 actionPerRaces
}

struct AdvertisingQuestConfig {
  1: optional list<Prize> awards
  2: optional i32 questPeriod  // seconds
}

struct VideoOffer {
  1: optional VideoOfferType type
  2: optional i32 lastUseTime
}

struct InvestOfferConfig {
  1: optional list<Prize> prizes
}

struct InvestOfferInfo {
  1: optional bool Unlocked
  2: optional set<i32> ReceivedReward
}

struct Prize {
  1: optional i32 funds
  2: optional list<PrizeCardType> cards
  3: optional list<WildCard> wildCards
  4: optional list<PrizeCoupon> coupons
  5: optional list<PrizeConsumable> consumables
  6: optional list<UpgradeBlueprint> blueprints
  7: optional list<UpgradeBlueprintImprover> blueprintImprovers
  8: optional list<PrizeCar> prizeCars
  9: optional list<PrizeCarBooster> carBoosters
  10: optional i32 premiumFunds
  11: optional bool randomCar
  12: optional list<PrizePrizeBox> prizeBoxes
  13: optional i32 vipPoints
  14: optional i32 vipStatusHours
  15: optional i32 seasonPoints
  16: optional list<SuspensionTuningUpgrade> suspensionUpgrades
  17: optional RealPrize realPrize
  18: optional string realPrizeDescription
  19: optional set<UnlockableContent> unlockCarClasses
  20: optional set<EventTicket> eventTickets
  21: optional set<UnlockableContent> unlockContents
  22: optional bool racePass
  23: optional bool raceBundle
  24: optional i32 raceBundleLevels
  25: optional i32 garageSlots
  26: optional EmojiPackType emojiPackType
  27: optional bool installedBlueprints
  28: optional list<CarsCogsImprovers> carsCogsImprovers
  29: optional list<i32> premiumDecals
} (members = "wire/members/prize.h")

struct PrizeCar {
  1: optional i32 carId  // catalogue car id
  2: optional i32 potentialRank
  3: optional Customization customization
  4: optional i32 probability
  9: optional list<UpgradeBlueprint> upgrades
  10: optional SuspensionTuning suspensionTuning
  11: optional list<SuspensionTuningUpgrade> suspensionUpgrades
}

struct PrizeAwardResult {
  1: optional Prize fullPrize
  2: optional list<InventoryItem> pendingInventoryItems
  3: optional list<InventoryItem> collectedInventoryItems
  4: optional Prize collectedPrize
}

struct PrizeCarBooster {
  1: optional CarBooster carBooster
  2: optional i32 amount
}

struct PrizeCoupon {
  1: optional Coupon coupon
  2: optional i32 amount
}

struct PrizeConsumable {
  1: optional Consumable consumable
  2: optional i32 amount
} (members = "wire/members/prize_consumable.h")

struct PrizePrizeBox {
  1: optional PrizeBoxType type
  2: optional i32 carId
} (members = "wire/members/prize_entry_amount.h")

struct WildCard {
  1: optional WildCardType type
} (members = "wire/members/prize_entry_amount.h")

struct RealPrizeInfo {
  1: optional i32 id
  2: optional RealPrize realPrize
}

struct PrizeBox {
  1: optional PrizeBoxType type
  2: optional PrizeBoxState state
  3: optional i32 specialPrizeSlotsCount
  4: optional i32 id
  5: optional PrizeSource source
}

struct PurchasePrizeBox {
  1: optional string id
  2: optional PrizeBoxType type
  3: optional Price price
}

struct PrizeBoxDetails {
  1: optional PrizeBoxType type
  2: optional PrizeBoxState state
  3: optional list<PrizeBoxSlot> basePrizeSlots
  4: optional list<PrizeBoxSlot> specialPrizeSlots
  5: optional i32 specialPrizeProbability
  6: optional i64 playerCarId
  7: optional i32 cashModifier
  8: optional i32 consumables
  9: optional i32 unreleasedGold
  10: optional i32 id
  11: optional PrizeSource source
  12: optional bool rouletteDeactivated
  13: optional i32 carId
  14: optional PrizeRoulette prizeRoulette
}

struct PrizeBoxSlotPrize {
  1: optional Prize prize
  2: optional i32 probability
  3: optional PrizeBoxPrizeType type
  4: optional i32 cashModifierMin
  5: optional i32 cashModifierMax
  6: optional i32 amountMin
  7: optional i32 amountMax
  8: optional PrizeRouletteSector rouletteSector
}

struct PrizeCard {
  1: optional i32 id
  2: optional PrizeCardType type
  3: optional i32 timeCreated
  4: optional i32 carId
}

struct PrizeBoxSlot {
  1: optional list<PrizeBoxSlotPrize> prizes
  2: optional bool roulette
}

struct PrizeRoulette {
  1: optional list<PrizeBoxSlotPrize> prizes
}

struct CrateConfig {
  1: optional list<CrateContentOption> contents
  2: optional i32 freeCrateCoolDown  // seconds
  3: optional i32 crateGoldPrice
  4: optional i32 crate10GoldPrice
  5: optional i32 cratesBeforeBlueprintsAward
  6: optional i32 cratesBeforeCarAward
  7: optional i32 cratesBeforeFeatureCarAward
  8: optional set<i32> rewardedCarsIds  // catalogue car id
  9: optional set<i32> rewardedFeaturedCarsIds  // catalogue car id
  10: optional set<i32> rewardedAvailableCarsIds  // catalogue car id
}

struct CrateContentOption {
  1: optional i32 probability
  2: optional Prize prize
}

struct OpenCratesInfo {
  1: optional i32 count
  2: optional i32 openFreeCrateDate  // unix time in seconds
  3: optional list<Prize> availableFirstRewards
  4: optional list<Prize> availableSecondRewards
  5: optional list<Prize> availableThirdRewards
}

struct FortuneWheelConfig {
  1: optional list<FortuneWheelSlotPrize> prizesForVideoAd
  2: optional list<FortuneWheelSlotPrize> prizesForPremium
  3: optional i32 spinCostInPremium
  4: optional i32 spinSpeedTimeForAds  // milliseconds
  5: optional i32 spinSpeedTimeForGold  // milliseconds
  6: optional string inAppProductId
  7: optional i32 version
}

struct FortuneWheelSlotPrize {
  1: optional Prize prize
  2: optional i32 probability
}

struct RacePassConfig {
  1: optional i32 seasonId
  2: optional i32 version
  3: optional i32 startTime  // unix time in seconds
  4: optional i32 endTime  // unix time in seconds
  5: optional i32 tierSkipPrice
  6: optional list<RacePassTask> racePassTasks
  7: optional list<RacePassTierInfo> tiersInfo
  8: optional bool active
}

struct RacePassTierInfo {
  1: optional i32 tierXP
  2: optional Prize singlePrize
  3: optional Prize premiumPrize
}

struct RacePassTask {
  1: optional string taskId
  2: optional RacePassTaskCategory racePassTaskCategory
  3: optional i32 XP  // race-pass points the task gives
  4: optional RacePassTaskType taskType
  5: optional i32 value  // fixed point: value × 1000
  6: optional UnlockableContent requiredContent
  7: optional CarClassTierCode carClassTierCode
  8: optional EventType eventType
  9: optional Distance distance
  10: optional UpgradeBlueprintType upgradeBlueprintType
  11: optional ItemType itemType
  12: optional CarClassLevel requiredCarLevel
}

struct RacePassInfo {
  1: optional bool premium
  2: optional bool available
  3: optional i32 dailyTaskUpdateTime  // unix time in seconds
  4: optional i32 currentXp
  5: optional i32 currentTierIndex
  6: optional set<i32> receivedRewards
  7: optional set<i32> receivedPremiumRewards
  8: optional map<string, RacePassTaskProgress> taskProgress
}

struct RacePassTaskProgress {
  1: optional i32 value
  2: optional RacePassTaskStatus racePassTaskStatus
}

struct RacePassCompletedSeasonData {
  1: optional i32 seasonId
  2: optional list<Prize> autoReceivedRewards
  3: optional bool completed
}

struct Vip {
  1: optional VipStatus status
  2: optional i32 level
  3: optional i32 points
}

struct VipStatus {
  1: optional UnixTimeInterval activeInterval
}

struct VipConfig {
  1: optional bool active
  2: optional bool statusFree
  3: optional list<VipLevelConfig> levels
  4: optional VipStatusPurchaseConfig vipStatusPurchase
  5: optional i32 lastModified
}

struct VipLevelConfig {
  1: optional i32 level
  2: optional i32 vipPoints
  3: optional Prize prize
  4: optional list<VipBonus> bonuses
}

struct VipBonus {
  1: optional VipBonusType type
  2: optional string name
  3: optional Variant description
  4: optional i32 value
  5: optional i32 value2
  6: optional Variant description2
  20: optional VipBonusInAppAmount inAppAmount
  21: optional VipBonusRaceFunds raceFunds
  22: optional VipBonusRaceConsumables raceConsumables
  23: optional VipBonusInAppAccess inAppAccess
  24: optional VipBonusInAppVipPoints inAppVipPoints
}

struct VipBonusInAppAmount {
  1: optional list<string> purchaseProductIds
  2: optional list<string> purchaseGoodIds
}

struct VipBonusRaceFunds {
  1: optional list<EventType> eventTypes
}

struct VipStatusPurchaseConfig {
  1: optional list<VipStatusPurchase> purchases
  2: optional bool active
}

struct VipStatusPurchase {
  1: optional i32 gold
  2: optional i32 days
}

struct VipBonusInAppAccess {
  1: optional list<string> purchaseProductIds
  2: optional list<string> purchaseGoodIds
}

struct VipBonusInAppVipPoints {
  1: optional list<string> purchaseProductIds
  2: optional list<string> purchaseGoodIds
}

struct VipBonusRaceConsumables {
  1: optional list<EventType> eventTypes
}

struct BonusesConfig {
  1: optional bool active
  2: optional list<Bonus> bonuses
}

struct Bonus {
  1: optional string id
  2: optional BonusType type
  3: optional string description
  4: optional BonusPrize bonusPrize
  5: optional set<EventType> eventTypes
  6: optional i32 activeTimeInMinutes
  7: optional i32 useTimesLimit
  8: optional set<SubscriptionTypeV2> subscriptions
}

struct BonusPrize {
  1: optional Prize prize
  2: optional CashOrPremiumBonusPercent bonusPercent
  3: optional set<i32> carIdsWithExclusiveAccess
  4: optional PrizeBoxDetails prizebox
}

struct CashOrPremiumBonusPercent {
  1: optional i32 fundsPercent
  2: optional i32 premiumPercent
}

struct BonusAward {
  1: optional i32 managerFunds
  2: optional i32 managerFundsInPercent
  3: optional i32 skillFunds
  4: optional i32 teamFunds
  5: optional i32 teamFundsInPercent
  6: optional list<PrizeConsumable> teamConsumables
  7: optional list<PrizeConsumable> promoterConsumables
  8: optional list<PrizeConsumable> managerConsumables
  9: optional i32 vipFunds
  10: optional list<PrizeConsumable> vipConsumables
}

struct ShortTeam {
  1: optional i64 id
  2: optional string name
  3: optional TeamMemberRestriction memberRestriction
  4: optional i32 membersQty
  5: optional i32 rating
  6: optional TeamLogo logo
  7: optional list<TeamBonus> bonuses
} (members = "wire/members/short_team.h")

struct TeamMemberRestriction {
  1: optional CarClassLevel minLevel
  3: optional i32 minCarPotentialRank
  4: optional PlayerLeague minPlayerLeague
  5: optional PlayerLeagueLevel minPlayerLeagueLevel
} (members = "wire/members/team_member_restriction.h", members_includes = "utility")

struct TeamLogo {
  1: optional list<DecalLayer> layers
}

struct TeamBonus {
  1: optional i32 id
  2: optional TeamBonusType type
  3: optional i32 bonusPointsPrice
  4: optional i32 requiredRating
  5: optional i32 value
  6: optional i32 percent
  7: optional bool active
  8: optional i32 effectiveTimeInSeconds
  9: optional i32 expirationTime  // unix time in seconds
} (members = "wire/members/team_bonus.h", members_includes = "wire/TeamBonusType.h")

struct TeamEventRestrictions {
  1: optional set<CarClassTier> carClassTiers
  2: optional i32 carModel  // catalogue car id
}

struct TeamWars {
  1: optional i64 lastModified
  2: optional TeamWarsMap teamWarsMap
  3: optional i32 battleEndTimestamp
  4: optional i32 nextBattleStartTimestamp
  5: optional Price racePrice
  6: optional i32 sectorSlotsCount
  7: optional Distance distance
}

struct TeamWarsMap {
  1: optional i32 id
  2: optional map<i32, TeamWarsMapSector> sectors
}

struct TeamWarsMapSector {
  1: optional i32 id
  2: optional EventRestrictions restrictions
  3: optional Prize income
  4: optional i64 ownerTeamId
  5: optional list<TeamWarsTeamMember> defenders
  6: optional list<TeamWarsTeamMember> teamMateAtackers
  7: optional TeamLogo ownerTeamLogo
  8: optional i32 defenceTime
}

struct TeamWarsTeamMember {
  1: optional i32 sectorId
  2: optional i32 raceTime
  3: optional i64 userId
}

struct TeamWarsConfig {
  1: optional list<i32> mapSectorSignificanceLevelIncomes
}

struct ClanRaceStats {
  1: optional list<ClanStats> clanStats
  3: optional i32 timeLeftMinutes
}

struct ClanStats {
  1: optional i32 clanId
  2: optional i64 clanPoints
  3: optional i8 coefficient  // percent
}

struct ClanMemberStats {
  1: optional i32 clanPoints
  3: optional i32 fundsAward
}

struct ClanRank {
  1: optional i32 rank
  2: optional i32 points
}

struct TeamConfig {
  1: optional i32 chatRefreshIntervalInSeconds
  2: optional list<TeamBonus> bonuses
  3: optional map<TeamLeague, map<TeamLeagueLevel, TeamLeagueLevelConfig>> entries
  4: optional i32 teamJoinCooldownInSeconds
  5: optional i32 chatRefreshIntervalInSecondsWhileOnMap
  6: optional i32 teamEventAdditionalRegistrationEndTimeInSeconds
  7: optional i32 chatMessageLimit
  8: optional i32 teamEventRegTimeInMinutes
  9: optional i32 teamEventOneDayTimeInMinutes
  10: optional list<i32> defaultTeamLogoDecalIds
  11: optional list<i32> exclusiveTeamLogoDecalIds
}

struct TeamLeagueLevelConfig {
  1: optional i32 rating
  2: optional i32 passiveBonusInPercent
  3: optional i32 teamSizeLimit
}

struct TeamEventInfo {
  1: optional i32 users
  2: optional i32 teamMembers
  3: optional i32 nextDayStartTime
  4: optional TeamEventStage teamEventStage
  5: optional TeamEventRestrictions restrictions
  6: optional i32 teamPoints
  7: optional i32 teams
  8: optional bool teamTournamentInIntermediateState
}

struct TeamTournamentStats {
  1: optional i32 tournamentsCount
  2: optional i32 tournamentFirstPlaceCount
  3: optional i32 maxTeamPointPerTournament
  4: optional i32 lastTournamentTeamPoints
  5: optional i32 lastTeamEventId
  6: optional map<TeamEventRestrictions, map<TeamEventStage, TeamEventStats>> teamEventStats
}

struct TeamEventStats {
  1: optional i32 assignedEventCount
  2: optional i32 startedEventCount
  3: optional i32 raceCount
  4: optional i32 wonCount
  5: optional i32 qualifiedCount
  6: optional i32 allRacesWon
  7: optional bool qualified
}

// Scale of the high-precision fixed-point integers.
const double FIXED_FLOAT_HIGH_PRECISION = 100000.0
// Scale of the ordinary fixed-point integers (three decimals).
const double FIXED_FLOAT_PRECISION = 1000.0
// Price-list ids.
const i32 INVENTORY_ADDITIONAL_SLOT_PRICE_ID = 2200
const i32 MARKET_ADDITIONAL_SLOT_PRICE_ID = 2201
const i32 MARKET_RECALL_PRICE_ID = 2202
const i32 RESET_REFRESH_MARKET_COOLDOWN_PRICE_ID = 2210
const i32 FACEBOOK_LIKE_PRICE_ID = 2203
const i32 TWITTER_FOLLOW_PRICE_ID = 2204
const i32 YOUTUBE_SUBSCRIBE_PRICE_ID = 2205
const i32 SV_COMMUNITY_JOIN_PRICE_ID = 2206
const i32 INSTAGRAM_FOLLOW_PRICE_ID = 2214
const i32 TELEGRAM_FOLLOW_PRICE_ID = 2223
const i32 DISCORD_JOIN_PRICE_ID = 2224
const i32 REDDIT_JOIN_PRICE_ID = 2225
const i32 HIDE_PROFILE_PRICE_ID = 2207
const i32 UNHIDE_PROFILE_PRICE_ID = 2208
const i32 RESET_TEAM_JOIN_COOLDOWN_PRICE_ID = 2209
const i32 CUSTOMIZABLE_PARTS_PRICE_ID = 2215
const i32 CAR_TEST_DRIVE_PRICE_ID = 2216
const string DEFAULT_PLAYER_NAME_PREFIX = "Player"
// Whole-input regular expressions.
const string PATTERN_NAME_VALID_SYMBOLS = "^[-a-zA-Z0-9_ ]*$"
const string PATTERN_PLAYER_NAME = "^[-a-zA-Z0-9_ ]{3,30}$"
const string PATTERN_PLAYER_CAR_NAME = "^[-a-zA-Z0-9_ :]{3,30}$"
const string PATTERN_PLAYER_EMAIL = "^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]+$"
const map<Distance, string> DISTANCE_NAME = {
  Distance.DISTANCE_1: "1",
  Distance.DISTANCE_1_2: "1/2",
  Distance.DISTANCE_1_4: "1/4",
  Distance.DISTANCE_1_8: "1/8",
}
const map<Tier, map<CarClass, License>> CAR_CLASS_LICENSES = {
  Tier.STREET: {
    CarClass.COMPACT_SPORTS: License.LICENSE_1,
    CarClass.STREET_RACER: License.LICENSE_2,
    CarClass.MODERN_SPORTS: License.LICENSE_3,
    CarClass.CLASSIC_MUSCLE: License.LICENSE_4,
    CarClass.LUXURY_SPORTS: License.LICENSE_5,
    CarClass.MODERN_MUSCLE: License.LICENSE_5,
    CarClass.FUN: License.LICENSE_3,
  },
  Tier.RACE: {
    CarClass.COMPACT_SPORTS: License.LICENSE_6,
    CarClass.STREET_RACER: License.LICENSE_6,
    CarClass.MODERN_SPORTS: License.LICENSE_7,
    CarClass.CLASSIC_MUSCLE: License.LICENSE_7,
    CarClass.LUXURY_SPORTS: License.LICENSE_8,
    CarClass.MODERN_MUSCLE: License.LICENSE_8,
    CarClass.SUPERCAR: License.LICENSE_8,
    CarClass.EXOTIC: License.LICENSE_9,
  },
}
const map<Tier, map<CarClass, CarClassTierCode>> CAR_CLASS_TIER_CODE = {
  Tier.STREET: {
    CarClass.COMPACT_SPORTS: CarClassTierCode.sD,
    CarClass.STREET_RACER: CarClassTierCode.sC,
    CarClass.MODERN_SPORTS: CarClassTierCode.sB,
    CarClass.CLASSIC_MUSCLE: CarClassTierCode.sB1,
    CarClass.LUXURY_SPORTS: CarClassTierCode.sA,
    CarClass.MODERN_MUSCLE: CarClassTierCode.sA1,
    CarClass.FUN: CarClassTierCode.sF,
  },
  Tier.RACE: {
    CarClass.COMPACT_SPORTS: CarClassTierCode.rD,
    CarClass.STREET_RACER: CarClassTierCode.rC,
    CarClass.MODERN_SPORTS: CarClassTierCode.rB,
    CarClass.CLASSIC_MUSCLE: CarClassTierCode.rB1,
    CarClass.LUXURY_SPORTS: CarClassTierCode.rA,
    CarClass.MODERN_MUSCLE: CarClassTierCode.rA1,
    CarClass.SUPERCAR: CarClassTierCode.rS,
    CarClass.EXOTIC: CarClassTierCode.rS1,
  },
}
const map<CarClassTierCode, CarClassTier> CAR_CLASS_TIER = {
  CarClassTierCode.sD: { "tier": Tier.STREET, "carClass": CarClass.COMPACT_SPORTS },
  CarClassTierCode.sC: { "tier": Tier.STREET, "carClass": CarClass.STREET_RACER },
  CarClassTierCode.sB: { "tier": Tier.STREET, "carClass": CarClass.MODERN_SPORTS },
  CarClassTierCode.sB1: { "tier": Tier.STREET, "carClass": CarClass.CLASSIC_MUSCLE },
  CarClassTierCode.sA: { "tier": Tier.STREET, "carClass": CarClass.LUXURY_SPORTS },
  CarClassTierCode.sA1: { "tier": Tier.STREET, "carClass": CarClass.MODERN_MUSCLE },
  CarClassTierCode.rD: { "tier": Tier.RACE, "carClass": CarClass.COMPACT_SPORTS },
  CarClassTierCode.rC: { "tier": Tier.RACE, "carClass": CarClass.STREET_RACER },
  CarClassTierCode.rB: { "tier": Tier.RACE, "carClass": CarClass.MODERN_SPORTS },
  CarClassTierCode.rB1: { "tier": Tier.RACE, "carClass": CarClass.CLASSIC_MUSCLE },
  CarClassTierCode.rA: { "tier": Tier.RACE, "carClass": CarClass.LUXURY_SPORTS },
  CarClassTierCode.rA1: { "tier": Tier.RACE, "carClass": CarClass.MODERN_MUSCLE },
  CarClassTierCode.rS: { "tier": Tier.RACE, "carClass": CarClass.SUPERCAR },
  CarClassTierCode.rS1: { "tier": Tier.RACE, "carClass": CarClass.EXOTIC },
  CarClassTierCode.sF: { "tier": Tier.STREET, "carClass": CarClass.FUN },
}
const map<Tier, map<CarClass, CarClassLevel>> CAR_CLASS_LEVELS = {
  Tier.STREET: {
    CarClass.COMPACT_SPORTS: CarClassLevel.D,
    CarClass.STREET_RACER: CarClassLevel.C,
    CarClass.MODERN_SPORTS: CarClassLevel.B,
    CarClass.CLASSIC_MUSCLE: CarClassLevel.B1,
    CarClass.LUXURY_SPORTS: CarClassLevel.A_A1,
    CarClass.MODERN_MUSCLE: CarClassLevel.A_A1,
    CarClass.FUN: CarClassLevel.B,
  },
  Tier.RACE: {
    CarClass.COMPACT_SPORTS: CarClassLevel.D_C,
    CarClass.STREET_RACER: CarClassLevel.D_C,
    CarClass.MODERN_SPORTS: CarClassLevel.B_B1,
    CarClass.CLASSIC_MUSCLE: CarClassLevel.B_B1,
    CarClass.LUXURY_SPORTS: CarClassLevel.A_A1_S,
    CarClass.MODERN_MUSCLE: CarClassLevel.A_A1_S,
    CarClass.SUPERCAR: CarClassLevel.A_A1_S,
    CarClass.EXOTIC: CarClassLevel.S1,
  },
}
const list<RaceTrack> DRAG_RACE_TRACKS = [
  RaceTrack.Dragstrip,
  RaceTrack.HighWay,
  RaceTrack.Bridge,
  RaceTrack.Dragstrip_Night,
  RaceTrack.Xmas,
  RaceTrack.SaltLake,
  RaceTrack.AmsterdamNight,
  RaceTrack.AmsterdamDay,
  RaceTrack.DragStripV2Night,
  RaceTrack.DragStripV2Day,
  RaceTrack.SaltLakeV2Night,
  RaceTrack.SaltLakeV2Day,
]
const list<RaceTrack> DRIFT_RACE_TRACKS = [
  RaceTrack.DockDay,
  RaceTrack.DockNight,
  RaceTrack.DriftTrack01Day,
  RaceTrack.DriftTrack02Day,
  RaceTrack.DriftTrack01Night,
  RaceTrack.DriftTrack02Night,
  RaceTrack.DriftNorthLapDay,
  RaceTrack.DriftNorthLapNight,
]
// Retired price tables, kept as they were.
const map<Consumable, i32> CONSUMABLE_PRICELIST_OBSOLETE = {
  Consumable.ENGINE_UPGRADE_KIT: 3001,
  Consumable.FORCED_INDUCTION_KIT: 3002,
  Consumable.CHIP_TUNING: 3003,
  Consumable.TRANSMISSION_UPGRADE_KIT: 3004,
  Consumable.TIRE_PREP: 3005,
  Consumable.CHASSIS_UPGRADE_KIT: 3006,
  Consumable.NITROUS_KIT: 3007,
  Consumable.WEIGHT_REDUCTION_KIT: 3008,
}
const map<Consumable, i32> CONSUMABLE_SALE_PRICELIST_OBSOLETE = {
  Consumable.ENGINE_UPGRADE_KIT: 3011,
  Consumable.FORCED_INDUCTION_KIT: 3012,
  Consumable.CHIP_TUNING: 3013,
  Consumable.TRANSMISSION_UPGRADE_KIT: 3014,
  Consumable.TIRE_PREP: 3015,
  Consumable.CHASSIS_UPGRADE_KIT: 3016,
  Consumable.NITROUS_KIT: 3017,
  Consumable.WEIGHT_REDUCTION_KIT: 3018,
}
// Price-list ids by kind.
const map<Consumable, i32> CONSUMABLE_PRICELIST_V2 = {
  Consumable.ENGINE_UPGRADE_KIT: 3021,
  Consumable.TRANSMISSION_UPGRADE_KIT: 3024,
  Consumable.TIRE_PREP: 3025,
  Consumable.NITROUS_KIT: 3027,
  Consumable.WEIGHT_REDUCTION_KIT: 3028,
}
const map<CarBooster, i32> CAR_BOOSTER_PRICELIST = {
  CarBooster.POWER_BOOST: 3101,
  CarBooster.GRIP_BOOST: 3102,
  CarBooster.NITRO_BOOST: 3103,
  CarBooster.PERFECT_RT_BOOST: 3104,
}
const map<Coupon, i32> COUPON_PRICELIST = { Coupon.CUSTOMIZATION: 3201 }
const map<VideoOfferType, i32> VIDEO_OFFER_PRICELIST = {
  VideoOfferType.FREE_GOLD: 2220,
  VideoOfferType.FREE_GOLD_POPUP: 2221,
}
const map<WildCardType, i32> WILD_CARD_SALE_PRICELIST = {
  WildCardType.BLUEPRINT_BLUE: 2211,
  WildCardType.BLUEPRINT_YELLOW: 2212,
  WildCardType.BLUEPRINT_BLACK: 2213,
}
const map<ClientAction, i32> CLIENT_ACTION_AWARD_PRICE_ID = {
  ClientAction.DUZI_TIRES_SOCIAL_LINK: 2222,
}
