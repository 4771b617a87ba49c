/*
 * Checks what wire records share: presence flags, equality and hashing, text form, access by field
 * name, and the enumerations and constants around them. The tests build their own small records
 * and do not depend on one another's order; the constant tables, made once, are the one thing they
 * have in common. Presence runs through most of it, since a field that is set to zero differs from
 * an unset one in equality and in text. The last test leaves the records and feeds enumeration
 * values through the template parser.
 */
#include "wire/record.h"

#include <gtest/gtest.h>

#include "engine/runtime/data_node.h"
#include "engine/runtime/reflection.h"
#include "wire/codec.h"
#include "wire/schema.h"
#include "wire/test/Awkward.h"
#include "wire/test/Color.h"
#include "wire/test/Everything.h"
#include "wire/test/Login.h"
#include "wire/test/Point.h"
#include "wire/test/Tier.h"
#include "wire/test/wire_test_constants.h"

namespace wire::test {
namespace {

// Returns a new object on every call, so when a container finds one of these, it has matched by
// value and not by address.
Ptr<Tier> MakeTier(int tier, int car_class) {
  auto t = New<Tier>();
  t->SetTier(tier);
  t->SetCarClass(car_class);
  return t;
}

TEST(WireRecord, GettersReadZeroUntilSet) {
  Everything e;
  EXPECT_EQ(e.Number(), 0);
  EXPECT_FALSE(e.HasNumber());
  EXPECT_EQ(e.Points(), nullptr);
  // Setting the value that the getter already returned still raises the flag.
  e.SetNumber(0);
  EXPECT_TRUE(e.HasNumber());
}

TEST(WireRecord, EqualityLooksAtFlagsAndSetValuesOnly) {
  // Values of unset fields do not count; flags and set values do.
  Tier a, b;
  a.SetTier(1);
  b.SetTier(1);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.Hash(), b.Hash());
  // Both records read 0 for CarClass here, so the flag alone makes them differ.
  b.SetCarClass(0);
  EXPECT_FALSE(a.Equals(b));
  a.SetCarClass(0);
  EXPECT_TRUE(a.Equals(b));
  // A record of another type never equals.
  Point p;
  EXPECT_FALSE(Tier().Equals(p));
  // The hash combines the fields in declaration order.
  Tier c;
  c.SetTier(3);
  c.SetCarClass(5);
  // 3 * 397 is 1191, and xor with 5 gives 1186; swapping the two fields would give another hash.
  EXPECT_EQ(c.Hash(), (3u * 397u) ^ 5u);
}

TEST(WireRecord, RecordsServeAsKeysAndSetElementsByValue) {
  Set<Ptr<Tier>> tiers;
  EXPECT_TRUE(tiers.Add(MakeTier(1, 2)));
  EXPECT_FALSE(tiers.Add(MakeTier(1, 2)));
  EXPECT_TRUE(tiers.Add(MakeTier(2, 1)));
  EXPECT_EQ(tiers.size(), 2u);
  Map<Ptr<Tier>, int> prices;
  prices.Set(MakeTier(1, 2), 10);
  prices.Set(MakeTier(2, 1), 20);
  EXPECT_EQ(prices.Get(MakeTier(2, 1)), 20);
  // The map keeps the order of insertion.
  EXPECT_EQ(prices.begin()->second, 10);
  // Small containers search, larger ones hash: both find records by value.
  for (int n : {3, 9, 40}) {
    Map<Ptr<Tier>, int> map;
    Set<Ptr<Tier>> set;
    for (int i = 0; i < n; ++i) {
      map.Set(MakeTier(i, i), i);
      set.Add(MakeTier(i, i));
      set.Add(MakeTier(i, i));
    }
    EXPECT_EQ(set.size(), static_cast<size_t>(n));
    EXPECT_TRUE(map.Erase(MakeTier(1, 1)));
    EXPECT_TRUE(set.Remove(MakeTier(1, 1)));
    EXPECT_FALSE(map.Contains(MakeTier(1, 1)));
    EXPECT_FALSE(set.Contains(MakeTier(1, 1)));
    EXPECT_EQ(map.Get(MakeTier(n - 1, n - 1), -1), n - 1);
    EXPECT_TRUE(set.Contains(MakeTier(n - 1, n - 1)));
    EXPECT_EQ((map.begin() + 1)->second, 2);
    EXPECT_TRUE(set.Items()[1]->Equals(*MakeTier(2, 2)));
  }
}

TEST(WireRecord, TextFormFollowsTheDeclaration) {
  EXPECT_EQ(MakeTier(2, 5)->ToString(), "Tier(Tier: 2, CarClass: 5)");
  Everything e;
  EXPECT_EQ(e.ToString(), "Everything()");
  e.SetFlag(false);
  e.SetBlob(Bytes{0x0A, 0xFF});
  // No Color is named 42, so the text shows the number. The empty list set below prints as [],
  // since it is set.
  e.SetColor(static_cast<Color>(42));
  e.SetReal(0.25);
  auto point = New<Point>();
  point->SetY(4);
  e.SetPoint(point);
  auto counts = New<Map<std::string, int64_t>>();
  counts->Set("a", 1);
  e.SetCounts(counts);
  e.SetNumbers(New<List<int32_t>>());
  EXPECT_EQ(e.ToString(),
            "Everything(Flag: False, Real: 0.25, Blob: [0AFF], Color: 42, Point: Point(Y: 4), "
            "Numbers: [], Counts: [[a, 1]])");
  e.SetColor(Color::BLUE);
  auto points = New<List<Ptr<Point>>>();
  points->Add(nullptr);
  e.SetPoints(points);
  // Setting a record field to null clears it, so Point vanishes from the text, whereas a null
  // inside a list prints as null.
  e.SetPoint(nullptr);
  EXPECT_NE(e.ToString().find("Color: BLUE, Numbers: [], Counts: [[a, 1]], Points: [null])"),
            std::string::npos);
}

TEST(WireRecord, LongContainersAreCutAfterElevenElements) {
  struct Case {
    int count;
    std::string text;
  };
  // Eleven elements print in full. With twelve, the mark takes the place of the last one.
  const Case cases[] = {
      {11, "Everything(Numbers: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10])"},
      {12, "Everything(Numbers: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ... truncated ...])"},
  };
  for (const Case& c : cases) {
    Everything e;
    auto numbers = New<List<int32_t>>();
    for (int i = 0; i < c.count; ++i) numbers->Add(i);
    e.SetNumbers(numbers);
    EXPECT_EQ(e.ToString(), c.text);
  }
}

TEST(WireRecord, CredentialsAreMaskedByFieldName) {
  Login login;
  login.SetName("racer");
  login.SetPassword("hunter2");
  login.SetSessionId("s-1");
  login.SetGoogleIdToken("g-1");
  login.SetChannelSecret(Bytes{1, 2});
  // This name contains Password as well, yet the flag is printed in clear. The token list, by
  // contrast, is masked as a whole, without showing its length.
  login.SetPasswordSet(true);
  login.SetTokens(New<List<std::string>>(std::initializer_list<std::string>{"t-1"}));
  std::string text = login.ToString();
  EXPECT_EQ(text,
            "Login(Name: racer, Password: ***, SessionId: ***, GoogleIdToken: ***, "
            "ChannelSecret: ***, PasswordSet: True, Tokens: ***)");
  // Also when nested.
  EXPECT_EQ(Decode<Login>(Encode(login))->ToString(), text);
}

TEST(WireRecord, FieldsAreReachedByName) {
  Everything e;
  EXPECT_TRUE(e.SetField("number", Value(7)));
  EXPECT_EQ(e.Number(), 7);
  EXPECT_TRUE(e.HasField("Number"));
  EXPECT_EQ(e.GetField("number").AsInt(), 7);
  // An enumeration is set through its number, and the name is accepted with either a small or a
  // capital first letter.
  EXPECT_TRUE(e.SetField("Color", Value(2)));
  EXPECT_EQ(e.Color(), Color::GREEN);
  EXPECT_TRUE(e.SetField("text", Value("hi")));
  EXPECT_EQ(e.GetField("text").AsString(), "hi");
  // Records and containers travel as objects and must be of the field's type.
  auto point = New<Point>();
  EXPECT_TRUE(e.SetField("point", Value(point)));
  EXPECT_EQ(e.Point(), point);
  EXPECT_EQ(e.GetField("point").AsObject(), Ptr<Object>(point));
  // A mismatch is reported by returning false: Tier is a record but not a Point, and a list of
  // strings is not a list of int32_t.
  EXPECT_FALSE(e.SetField("point", Value(MakeTier(1, 1))));
  EXPECT_FALSE(e.SetField("numbers", Value(New<List<std::string>>())));
  EXPECT_TRUE(e.SetField("numbers", Value(New<List<int32_t>>())));
  EXPECT_FALSE(e.SetField("missing", Value(1)));
  EXPECT_FALSE(e.HasField("big"));
  EXPECT_EQ(e.FieldNames().front(), "flag");
  // The C++ name, the dotted name and the bare name all lead to the same description.
  EXPECT_EQ(FindRecord("wire::test::Everything"), &Everything::kInfo);
  EXPECT_EQ(FindRecord("wire_test.Everything"), &Everything::kInfo);
  EXPECT_EQ(FindRecord("Everything"), &Everything::kInfo);
}

TEST(WireRecord, NamesThatCollideWithBaseMembersStillWork) {
  Awkward a;
  a.SetType(Color::BLUE);
  EXPECT_EQ(a.Type(), Color::BLUE);
  // The object model's type is still there.
  EXPECT_EQ(&static_cast<const Object&>(a).Type(), &Object::StaticType());
  // A getter called Hash would clash with the record's own Hash(), and C++ allows no method named
  // after its class, so these getters end in an underscore. Setters and text keep the plain names.
  a.SetHash("abc");
  EXPECT_EQ(a.Hash_(), "abc");
  a.SetAwkward(3);
  EXPECT_EQ(a.Awkward_(), 3);
  EXPECT_EQ(a.ToString(), "Awkward(Type: BLUE, Hash: abc, Awkward: 3)");
}

TEST(WireRecord, EnumerationsConstantsAndHandWrittenMembers) {
  EXPECT_EQ(EnumName(Color::BLUE), "BLUE");
  // An unnamed value gives an empty name, not an error, so callers must handle the empty text
  // themselves.
  EXPECT_EQ(EnumName(static_cast<Color>(3)), "");
  Color c{};
  EXPECT_TRUE(EnumFromName("GREEN", c));
  EXPECT_EQ(c, Color::GREEN);
  EXPECT_FALSE(EnumFromName("PINK", c));

  EXPECT_EQ(wire_testConstants::SCALE, 1000.0);
  EXPECT_EQ(wire_testConstants::PRICE_ID, 2200);
  EXPECT_EQ(wire_testConstants::PATTERN, "^[a-z]{3,30}$");
  EXPECT_EQ(wire_testConstants::COLORS()->Items(), (std::vector<Color>{Color::BLUE, Color::RED}));
  EXPECT_EQ(wire_testConstants::COLOR_NAMES()->Get(Color::GREEN), "green");
  EXPECT_TRUE(wire_testConstants::COLOR_TIERS()->At(Color::RED)->Equals(*MakeTier(2, 5)));
  // Made once and shared.
  EXPECT_EQ(wire_testConstants::COLORS(), wire_testConstants::COLORS());

  Point p;
  p.SetX(3);
  p.SetY(4);
  EXPECT_EQ(p.LengthSquared(), 25);
  EXPECT_EQ(p.ToVector(), glm::vec2(3, 4));
}

// A component's field of a wire enumeration is written in templates by name or by number.
TEST(WireRecord, TemplatesWriteEnumerationFieldsByName) {
  // Collects the messages in order, so the test can compare them all at the end.
  struct Errors : ParseContext {
    void Error(const DataNode&, std::string message) override { messages.push_back(message); }
    std::vector<std::string> messages;
  } errors;
  struct Case {
    const char* text;
    bool parses;
    Color expected;
  };
  // A number is accepted even when no Color has it, as 3 shows. Names must match in case: blue
  // fails where BLUE passes, and each failure adds one message.
  for (const Case& c : {Case{"BLUE", true, Color::BLUE}, Case{"2", true, Color::GREEN},
                        Case{"3", true, static_cast<Color>(3)}, Case{"PINK", false, Color{}},
                        Case{"blue", false, Color{}}}) {
    Color out{};
    EXPECT_EQ(FieldTraits<Color>::Parse(DataNode::MakeScalar(c.text), out, errors), c.parses)
        << c.text;
    if (c.parses) EXPECT_EQ(out, c.expected) << c.text;
  }
  EXPECT_EQ(errors.messages,
            (std::vector<std::string>{"unknown value 'PINK'", "unknown value 'blue'"}));
  Color fromValue{};
  // A Value holding a string is read as a name too.
  EXPECT_TRUE(FieldTraits<Color>::FromValue(Value(std::string("RED")), fromValue));
  EXPECT_EQ(fromValue, Color::RED);
}

}  // namespace
}  // namespace wire::test
