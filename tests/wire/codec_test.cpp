#include "wire/codec.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "wire/Price.h"

#include "wire/test/Chain.h"
#include "wire/test/Color.h"
#include "wire/test/Defaults.h"
#include "wire/test/Everything.h"
#include "wire/test/Holder.h"
#include "wire/test/Note.h"
#include "wire/test/Point.h"
#include "wire/test/ThirdPartyDetails.h"
#include "wire/test/Tier.h"
#include "wire/validity.h"

namespace wire::test {
namespace {

Ptr<Point> MakePoint(int x, int y) {
  auto p = New<Point>();
  p->SetX(x);
  p->SetY(y);
  return p;
}

Ptr<Tier> MakeTier(int tier, int car_class) {
  auto t = New<Tier>();
  t->SetTier(tier);
  t->SetCarClass(car_class);
  return t;
}

Ptr<Everything> Filled() {
  auto e = New<Everything>();
  e->SetFlag(true);
  e->SetTiny(-5);
  e->SetSmall(-300);
  e->SetNumber(123456);
  e->SetBig(-(int64_t{1} << 40));
  e->SetReal(2.5);
  e->SetText("grüß");
  e->SetBlob(Bytes{0x0A, 0xFF});
  e->SetColor(Color::BLUE);
  e->SetPoint(MakePoint(3, 4));
  e->SetNumbers(New<List<int32_t>>(std::initializer_list<int32_t>{1, -2, 3}));
  auto names = New<Set<std::string>>();
  names->Add("b");
  names->Add("a");
  e->SetNames(names);
  auto counts = New<Map<std::string, int64_t>>();
  counts->Set("z", 26);
  counts->Set("a", 1);
  e->SetCounts(counts);
  e->SetPoints(New<List<Ptr<Point>>>(std::initializer_list<Ptr<Point>>{MakePoint(1, 2)}));
  auto by_tier = New<Map<Ptr<Tier>, Ptr<List<Ptr<Point>>>>>();
  by_tier->Set(MakeTier(2, 1), New<List<Ptr<Point>>>());
  e->SetByTier(by_tier);
  auto tiers = New<Set<Ptr<Tier>>>();
  tiers->Add(MakeTier(1, 1));
  tiers->Add(MakeTier(1, 2));
  e->SetTiers(tiers);
  auto rows = New<List<Ptr<List<Color>>>>();
  rows->Add(New<List<Color>>(std::initializer_list<Color>{Color::RED, static_cast<Color>(99)}));
  e->SetColorRows(rows);
  auto blobs = New<Map<Color, Ptr<Set<Bytes>>>>();
  auto blob_set = New<Set<Bytes>>();
  blob_set->Add(Bytes{1, 2});
  blobs->Set(Color::GREEN, blob_set);
  e->SetBlobs(blobs);
  e->SetPrice(70);
  auto note = New<Note>();
  note->SetBody("hi");
  note->SetReplies(New<List<Ptr<Note>>>());
  e->SetNote(note);
  e->SetSwitches(New<List<bool>>(std::initializer_list<bool>{true, false, true}));
  e->SetReals(New<List<double>>(std::initializer_list<double>{0.5, -1e300}));
  return e;
}

class Protocols : public ::testing::TestWithParam<Protocol> {};

TEST_P(Protocols, EveryKindOfFieldSurvivesARoundTrip) {
  auto e = Filled();
  Bytes bytes = Encode(*e, GetParam());
  auto back = Decode<Everything>(bytes, GetParam());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Equals(*e)) << back->ToString() << "\n" << e->ToString();
  EXPECT_EQ(Encode(*back, GetParam()), bytes);
  EXPECT_EQ(static_cast<int32_t>(back->ColorRows()->Items()[0]->Items()[1]), 99);
  EXPECT_EQ(back->Switches()->Items(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(back->Text(), "grüß");
}

TEST_P(Protocols, AnEmptyRecordIsOnlyTheStop) {
  EXPECT_EQ(Encode(Everything(), GetParam()), Bytes{0});
  auto back = Decode<Everything>(Bytes{0}, GetParam());
  EXPECT_TRUE(back->Equals(Everything()));
}

TEST_P(Protocols, UnknownIdsAndOtherWireTypesAreSkipped) {
  // Tier's ids 1 and 2 are Point's x and y; Everything's 1 and 2 are a bool and a byte.
  auto point = Decode<Point>(Encode(*MakeTier(7, 8), GetParam()), GetParam());
  EXPECT_EQ(point->X(), 8);
  EXPECT_EQ(point->Y(), 7);
  auto skipped = Decode<Point>(Encode(*Filled(), GetParam()), GetParam());
  EXPECT_FALSE(skipped->HasX());
  EXPECT_FALSE(skipped->HasY());
}

TEST_P(Protocols, KeptContentIsWrittenBackAsRead) {
  auto e = Filled();
  auto kept = Decode<ThirdPartyDetails>(Encode(*e, Protocol::Compact), Protocol::Compact);
  // Read in one protocol, written in either.
  EXPECT_EQ(Encode(*kept, GetParam()), Encode(*e, GetParam()));
  auto again = Decode<ThirdPartyDetails>(Encode(*kept, GetParam()), GetParam());
  EXPECT_TRUE(again->Equals(*kept));
  EXPECT_EQ(again->Hash(), kept->Hash());
  EXPECT_FALSE(again->Equals(ThirdPartyDetails()));
  // Inside another record too.
  auto holder = New<Holder>();
  holder->SetId(1);
  holder->SetDetails(kept);
  holder->SetAfter(3);
  auto back = Decode<Holder>(Encode(*holder, GetParam()), GetParam());
  EXPECT_TRUE(back->Equals(*holder));
  EXPECT_EQ(back->After(), 3);
}

INSTANTIATE_TEST_SUITE_P(Wire, Protocols, ::testing::Values(Protocol::Compact, Protocol::Binary));

TEST(WireCodec, WritesInIdOrderWhateverTheDeclarationOrder) {
  // carClass (id 1) first, then tier (id 2): field headers 0x15 and 0x15 in compact.
  EXPECT_EQ(Encode(*MakeTier(2, 5)), (Bytes{0x15, 0x0A, 0x15, 0x04, 0x00}));
}

TEST(WireCodec, AFlaggedAbsentValueIsNotWrittenButCounts) {
  auto e = New<Everything>();
  e->SetPoint(nullptr);
  EXPECT_TRUE(e->HasPoint());
  EXPECT_EQ(Encode(*e), Bytes{0});
  EXPECT_FALSE(e->Equals(Everything()));
  EXPECT_EQ(e->ToString(), "Everything()");
  // A copy goes through what would be written.
  EXPECT_FALSE(Clone(*e)->HasPoint());
}

TEST(WireCodec, DeclaredDefaultsAreSetAndWritten) {
  Defaults d;
  EXPECT_TRUE(d.HasEnabled());
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ(d.Count(), 3);
  EXPECT_EQ(d.Label(), "none");
  EXPECT_EQ(d.Color(), Color::GREEN);
  EXPECT_FALSE(d.HasPlain());
  auto back = Decode<Defaults>(Encode(d));
  EXPECT_TRUE(back->Equals(d));
  EXPECT_EQ(d.ToString(), "Defaults(Enabled: True, Count: 3, Label: none, Color: GREEN)");
}

TEST(WireCodec, ReadingOverARecordReplacesOnlyWhatIsPresent) {
  auto e = New<Everything>();
  e->SetNumber(1);
  e->SetText("kept");
  auto update = New<Everything>();
  update->SetNumber(2);
  update->SetPoints(New<List<Ptr<Point>>>());
  DecodeInto(*e, Encode(*update));
  EXPECT_EQ(e->Number(), 2);
  EXPECT_EQ(e->Text(), "kept");
  EXPECT_TRUE(e->HasPoints());
  EXPECT_EQ(Decode<Everything>(Bytes{}), nullptr);
}

Bytes Nested(int depth, bool skipped) {
  // Chain.inner (id 1) nested `depth` times; or, when skipped, an unknown field id 9 of
  // structs nested as deep.
  Bytes out;
  for (int i = 0; i < depth; ++i) out.push_back(skipped ? 0x9C : 0x1C);
  for (int i = 0; i <= depth; ++i) out.push_back(0x00);
  return out;
}

TEST(WireCodec, NestingStopsAtTheDepthLimit) {
  EXPECT_NO_THROW(Decode<Chain>(Nested(kMaxDepth - 1, false)));
  EXPECT_THROW(Decode<Chain>(Nested(kMaxDepth, false)), ProtocolError);
  EXPECT_NO_THROW(Decode<Chain>(Nested(kMaxDepth - 1, true)));
  EXPECT_THROW(Decode<Chain>(Nested(kMaxDepth, true)), ProtocolError);
  EXPECT_THROW(Decode<Chain>(Nested(100000, true)), ProtocolError);
}

TEST(WireCodec, BadBytesAreAProtocolError) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"cut short", {0x15}},
      {"no stop", {0x15, 0x02}},
      {"string longer than the input", {0x78, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}},
      {"negative string length", {0x78, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {"list count beyond the input", {0xB9, 0xF5, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x02}},
      {"skipped list count beyond the input", {0x09, 0xC6, 0x01, 0xF5, 0xFF, 0xFF, 0xFF, 0x07}},
      {"map count beyond the input", {0xDB, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x88}},
      {"unknown wire type", {0x1E, 0x00}},
      {"bad element type", {0xB9, 0x1E}},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(Decode<Everything>(c.bytes), ProtocolError) << c.what;
  }
  EXPECT_THROW(Decode<Everything>(Bytes{0x08, 0x00, 0x04, 0x7F}, Protocol::Binary), ProtocolError);
}

// A 16- or 32-bit field whose varint carries a wider number (a server that counts in 64 bits)
// was read as another number: cut to its low bits, or the nearest one that fits, and then shown
// and sent as a price; after that, the whole answer around it was refused. Now only the record
// that holds it is invalid: the field is unset, the records around it read on, and the record is
// written back as it came so that a stored copy reads invalid again.
TEST(WireCodec, ANumberTooWideForItsFieldMakesTheRecordInvalid) {
  auto varint = [](Bytes& bytes, int64_t value) {
    uint64_t zigzag = (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
    for (; zigzag >= 0x80; zigzag >>= 7) bytes.push_back(static_cast<uint8_t>(zigzag | 0x80));
    bytes.push_back(static_cast<uint8_t>(zigzag));
  };
  auto field = [&](uint8_t header, int64_t value) {
    Bytes bytes{header};
    varint(bytes, value);
    bytes.push_back(0x00);
    return bytes;
  };
  struct Case {
    int64_t sent;
    bool fits;
  };
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  const Case cases[] = {
      {(int64_t{1} << 32) + 10, false},
      {-(int64_t{1} << 32) - 3503, false},
      {kMax + 1, false},
      {kMin - 1, false},
      {kMax, true},
      {kMin, true},
      {-10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    const Bytes bytes = field(0x25, c.sent);  // field 2, premiumAmount
    auto price = Decode<::wire::Price>(bytes);
    ASSERT_TRUE(price);
    EXPECT_EQ(IsInvalid(*price), !c.fits);
    EXPECT_EQ(price->HasPremiumAmount(), c.fits);
    EXPECT_EQ(price->PremiumAmount(), c.fits ? c.sent : 0);
    // Written back, copied and read again, it is the same record.
    EXPECT_EQ(Encode(*price), bytes);
    EXPECT_EQ(IsInvalid(*Clone(price)), !c.fits);
    EXPECT_EQ(IsInvalid(*Decode<::wire::Price>(Encode(*Clone(price)))), !c.fits);
  }

  // Read again over a number that fits, the record is valid.
  auto price = Decode<::wire::Price>(field(0x25, kMax + 1));
  DecodeInto(*price, field(0x25, 12));
  EXPECT_FALSE(IsInvalid(*price));
  EXPECT_EQ(price->PremiumAmount(), 12);

  // A point too wide inside a record that reads fine: number 4 comes after it.
  Bytes nested{0xAC, 0x15};
  varint(nested, int64_t{1} << 33);
  nested.insert(nested.end(), {0x00, 0x05, 0x08, 0x0E, 0x00});
  auto holder = Decode<Everything>(nested);
  EXPECT_FALSE(IsInvalid(*holder));
  EXPECT_EQ(holder->Number(), 7);
  ASSERT_TRUE(holder->Point());
  EXPECT_TRUE(IsInvalid(*holder->Point()));
  EXPECT_FALSE(holder->Point()->HasX());

  // A list of numbers with one too wide: the list goes, not only the number.
  Bytes list{0xB9, 0x25, 0x02};
  varint(list, int64_t{1} << 40);
  list.push_back(0x00);
  auto numbers = Decode<Everything>(list);
  EXPECT_TRUE(IsInvalid(*numbers));
  EXPECT_FALSE(numbers->HasNumbers());
  EXPECT_FALSE(numbers->Numbers());

  // A 16-bit field: 40000 does not fit.
  EXPECT_TRUE(IsInvalid(*Decode<Everything>(field(0x34, 40000))));
  // premiumAmount 7, then a field 4 that a price does not have, of 32 bits and too wide: skipped.
  Bytes bytes{0x25, 0x0E};
  const Bytes unknown = field(0x25, int64_t{1} << 40);
  bytes.insert(bytes.end(), unknown.begin(), unknown.end());
  auto known = Decode<::wire::Price>(bytes);
  EXPECT_EQ(known->PremiumAmount(), 7);
  EXPECT_FALSE(IsInvalid(*known));
}

TEST(WireCodec, AFailedReadKeepsWhatCameBefore) {
  Everything e;
  // number = 1, then a string that is cut short.
  EXPECT_THROW(DecodeInto(e, Bytes{0x45, 0x02, 0x38, 0x05, 'a'}), ProtocolError);
  EXPECT_EQ(e.Number(), 1);
}

TEST(WireCodec, CloneIsDeepAndCopyFieldsOverlays) {
  auto e = Filled();
  auto copy = Clone(e);
  EXPECT_TRUE(copy->Equals(*e));
  copy->Numbers()->Add(4);
  copy->Point()->SetX(30);
  EXPECT_EQ(e->Numbers()->size(), 3u);
  EXPECT_EQ(e->Point()->X(), 3);
  EXPECT_FALSE(copy->Equals(*e));

  auto target = New<Everything>();
  target->SetText("mine");
  target->SetSmall(9);
  auto source = New<Everything>();
  source->SetSmall(1);
  source->SetPoint(MakePoint(5, 6));
  CopyFields(*source, *target);
  EXPECT_EQ(target->Text(), "mine");
  EXPECT_EQ(target->Small(), 1);
  EXPECT_NE(target->Point(), source->Point());
  EXPECT_TRUE(target->Point()->Equals(*source->Point()));
  EXPECT_THROW(CopyFields(*source, *MakePoint(1, 1)), std::invalid_argument);
}

}  // namespace
}  // namespace wire::test
