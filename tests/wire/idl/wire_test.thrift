// Records that exercise every feature of the generator and the codec.
namespace cpp wire.test

include "wire_test_more.thrift"

enum Color {
  RED = 1,
  GREEN = 2,
  BLUE = 7
}

typedef i32 Money  // whole coins

const double SCALE = 1000.0
const i32 PRICE_ID = 2200
const string PATTERN = "^[a-z]{3,30}$"
const list<Color> COLORS = [Color.BLUE, Color.RED]
const map<Color, string> COLOR_NAMES = {Color.RED: "red", Color.GREEN: "green"}

struct Point {
  1: optional i32 x,
  2: optional i32 y
} (members = "wire/point_members.h", members_includes = "glm/vec2.hpp")

// Declared out of id order: the text form follows the declaration, writing the ids.
struct Tier {
  2: optional i32 tier,
  1: optional i32 carClass
}

const map<Color, Tier> COLOR_TIERS = {Color.RED: {"tier": 2, "carClass": 5}}

struct Everything {
  1: optional bool flag,
  2: optional i8 tiny,
  3: optional i16 small,
  4: optional i32 number,
  5: optional i64 big,
  6: optional double real,
  7: optional string text,
  8: optional binary blob,
  9: optional Color color,
  10: optional Point point,
  11: optional list<i32> numbers,
  12: optional set<string> names,
  13: optional map<string, i64> counts,
  14: optional list<Point> points,
  15: optional map<Tier, list<Point>> byTier,
  16: optional set<Tier> tiers,
  17: optional list<list<Color>> colorRows,
  18: optional map<Color, set<binary>> blobs,
  20: optional Money price,
  21: optional wire_test_more.Note note,
  22: optional list<bool> switches,
  23: optional list<double> reals,
}

struct Defaults {
  1: optional bool enabled = true,
  2: optional i32 count = 3,
  3: optional string label = "none",
  4: optional Color color = Color.GREEN,
  5: optional i32 plain
}

struct Login {
  1: optional string name,
  2: optional string password,
  3: optional string sessionId,
  4: optional string googleIdToken,
  5: optional binary channelSecret,
  6: optional bool passwordSet,
  7: optional list<string> tokens
}

// Names that collide with members of the base classes.
struct Awkward {
  1: optional Color type,
  2: optional string hash,
  3: optional i32 awkward,
  4: optional i32 value_i32
}

struct Chain {
  1: optional Chain inner,
  2: optional i32 depth
}

struct ThirdPartyDetails {
}

struct Holder {
  1: optional i32 id,
  2: optional ThirdPartyDetails details,
  3: optional i32 after
}
