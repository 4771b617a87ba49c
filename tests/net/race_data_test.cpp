// The drag race packet and the master server's datagrams, byte for byte.
#include "net/race_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "realtime/master_messages.h"
#include "wire/EmojiPackType.h"

using realtime::RaceData;

namespace {

// Every value here lies within the reader's limits, so a test that spoils one field knows that
// field caused the refusal. Smoke, acceleration and pack are all set, which lets the tests tell a
// kept value from a cleared one.
RaceData Sample() {
  RaceData d;
  d.Version = 2;
  d.StartTime = 638400000000000000;
  d.Velocity = 12.5f;
  d.PositionX = -3.25f;
  d.PositionY = 0.4f;
  d.RotationX = 359.5f;
  d.FrontW = RaceData::Low16(-3.7f);
  d.RearW = 77;
  d.FrontSkidVolume = 250;
  d.RearSkidVolume = 999;
  d.Speed = 45.0f;
  d.Gear = 3;
  d.RPM = 6800;
  d.Load = 1000;
  d.SmileType = 5;
  d.Smoke = true;
  d.Acceleration = 4.5f;
  d.EmojiPack = wire::EmojiPackType::EMOJI_PACK_1;
  return d;
}

TEST(RaceDataTest, WritesFiftyThreeLittleEndianBytesAndReadsThemBack) {
  std::vector<uint8_t> bytes;
  Sample().ToBytes(bytes);
  ASSERT_EQ(bytes.size(), RaceData::kBytes);
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[1], 0);
  // The speed truncates to -3, which wraps to 65536 - 3 = 65533, or 0xFFFD: byte 26 holds FD and
  // byte 27 holds FF. The shift binds tighter than the OR, so no parentheses are needed.
  EXPECT_EQ(bytes[26] | bytes[27] << 8, 65533);  // a wheel speed of -3.7
  EXPECT_EQ(bytes[38], 3);
  EXPECT_EQ(bytes[43], 5);
  EXPECT_EQ(bytes[44], 1);
  EXPECT_EQ(bytes[49], 1);  // pack 0 is sent as 1, in a 32-bit field
  EXPECT_EQ(bytes[50] | bytes[51] | bytes[52], 0);
  RaceData back;
  ASSERT_TRUE(back.FromBytes(bytes));
  EXPECT_EQ(back.StartTime, Sample().StartTime);
  EXPECT_EQ(back.PositionX, -3.25f);
  EXPECT_EQ(back.RPM, 6800);
  EXPECT_TRUE(back.Smoke);
  EXPECT_EQ(back.Acceleration, 4.5f);
  EXPECT_EQ(back.EmojiPack, wire::EmojiPackType::EMOJI_PACK_1);
}

// The packet may end after byte 44, 45, 49 or 50. Smoke (byte 44) and the pack (from byte 49) keep
// the receiver's value when absent, but acceleration (bytes 45 to 48) is expected to become 0
// rather than stay at 4.5.
TEST(RaceDataTest, ShorterPacketsOfOlderSendersKeepWhatTheyLeaveOut) {
  std::vector<uint8_t> full;
  Sample().ToBytes(full);
  struct Case {
    size_t length;
    bool smoke;
    float acceleration;
    bool pack;
  };
  // The receiver held smoke, acceleration 4.5 and pack 0 from an earlier full packet.
  for (Case c : {Case{44, true, 0.0f, true}, Case{45, true, 0.0f, true}, Case{49, true, 4.5f, true},
                 Case{50, true, 4.5f, true}, Case{60, true, 4.5f, true}}) {
    RaceData held = Sample();
    // The 60-byte case is longer than the 53 bytes written, so the copy stops at the end of the
    // full packet and the resize adds seven zero bytes, which the reader must ignore.
    std::vector<uint8_t> bytes(full.begin(), full.begin() + std::min(c.length, full.size()));
    bytes.resize(c.length, 0);
    if (c.length >= 45) bytes[44] = 1;
    if (c.length >= 50) bytes[49] = 1;
    ASSERT_TRUE(held.FromBytes(bytes)) << c.length;
    EXPECT_EQ(held.Smoke, c.smoke) << c.length;
    EXPECT_EQ(held.Acceleration, c.acceleration) << c.length;
    EXPECT_EQ(held.EmojiPack.has_value(), c.pack) << c.length;
  }
  RaceData noPack = Sample();
  // A zero that is present means "no pack" and clears the held one, unlike a packet too short to
  // carry the field. This is why pack 0 has to travel as 1.
  full[49] = 0;
  ASSERT_TRUE(noPack.FromBytes(full));
  EXPECT_FALSE(noPack.EmojiPack.has_value());
}

TEST(RaceDataTest, ABadPacketIsDroppedWhole) {
  std::vector<uint8_t> good;
  Sample().ToBytes(good);
  std::vector<std::vector<uint8_t>> bad;
  // Lengths 0, 1 and 43 fall short of the 44-byte minimum; 46 to 48 cut the acceleration float
  // partway.
  for (size_t n : {0, 1, 43, 46, 47, 48}) bad.emplace_back(good.begin(), good.begin() + n);
  // These are the starts of the float fields. Acceleration, at 45, comes after nearly everything
  // else, so a reader that stored fields as it went would already have overwritten the version by
  // the time it refused.
  for (size_t offset : {10, 14, 18, 22, 34, 45}) {
    for (float f : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
      auto bytes = good;
      const auto bits = std::bit_cast<uint32_t>(f);
      for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
      bad.push_back(bytes);
    }
  }
  for (const auto& bytes : bad) {
    RaceData held;
    held.Version = 9;
    held.Smoke = true;
    EXPECT_FALSE(held.FromBytes(bytes)) << bytes.size();
    EXPECT_EQ(held.Version, 9);
    EXPECT_TRUE(held.Smoke);
    // The good packet carries 12.5, so a zero here shows that nothing was copied before the
    // refusal.
    EXPECT_EQ(held.Velocity, 0.0f);
  }
}

// The writer does not check ranges, so each out-of-range value reaches the bytes and it is the
// reader that must refuse it.
TEST(RaceDataTest, ANumberNoRealCarReportsDropsThePacketWhole) {
  using Change = void (*)(RaceData&);
  const struct {
    const char* what;
    Change change;
  } cases[] = {
      {"velocity", [](RaceData& d) { d.Velocity = -301; }},
      {"position", [](RaceData& d) { d.PositionX = 1e30f; }},
      {"height", [](RaceData& d) { d.PositionY = -1001; }},
      {"pitch", [](RaceData& d) { d.RotationX = 720; }},
      {"speed", [](RaceData& d) { d.Speed = 5000; }},
      {"acceleration", [](RaceData& d) { d.Acceleration = 3e8f; }},
      {"start before year 1", [](RaceData& d) { d.StartTime = -1; }},
      {"start after year 9999", [](RaceData& d) { d.StartTime = RaceData::kMaxStartTime + 1; }},
      {"gear", [](RaceData& d) { d.Gear = 200; }},
      {"rpm", [](RaceData& d) { d.RPM = 65000; }},
      {"skid", [](RaceData& d) { d.RearSkidVolume = 1001; }},
      {"load", [](RaceData& d) { d.Load = 40000; }},
      {"emoji kind", [](RaceData& d) { d.SmileType = 8; }},
  };
  for (const auto& c : cases) {
    RaceData sent = Sample();
    c.change(sent);
    std::vector<uint8_t> bytes;
    sent.ToBytes(bytes);
    RaceData held;
    held.Version = 9;
    EXPECT_FALSE(held.FromBytes(bytes)) << c.what;
    EXPECT_EQ(held.Version, 9) << c.what;
  }
  // The bounds themselves are numbers a car may report, and a pack this game does not know
  // still reads.
  RaceData edge = Sample();
  // Limits are inclusive, and velocity is limited in both directions.
  edge.Velocity = -RaceData::kMaxVelocity;
  edge.PositionX = RaceData::kMaxPositionX;
  edge.Speed = RaceData::kMaxSpeed;
  edge.StartTime = RaceData::kMaxStartTime;
  edge.Gear = RaceData::kMaxGear;
  edge.Load = RaceData::kMaxScaled;
  edge.SmileType = RaceData::kMaxSmileType;
  std::vector<uint8_t> bytes;
  edge.ToBytes(bytes);
  // The wire value is one more than the pack number, so 42 reads back as pack 41. An unknown pack
  // is accepted, while an emoji kind of 8 is refused above.
  bytes[49] = 42;
  RaceData held;
  ASSERT_TRUE(held.FromBytes(bytes));
  EXPECT_EQ(held.StartTime, RaceData::kMaxStartTime);
  EXPECT_EQ(held.EmojiPack, static_cast<wire::EmojiPackType>(41));
}

// The result is the 16-bit difference read as signed: 1 - 65535 is -65534, which is 2 modulo
// 65536, so version 1 counts as two ahead of 65535.
TEST(RaceDataTest, VersionsCountAheadAcrossTheWrap) {
  EXPECT_EQ(RaceData::VersionsAhead(5, 3), 2);
  EXPECT_EQ(RaceData::VersionsAhead(3, 5), -2);
  EXPECT_EQ(RaceData::VersionsAhead(1, 65535), 2);
  EXPECT_EQ(RaceData::VersionsAhead(65535, 1), -2);
  EXPECT_EQ(RaceData::VersionsAhead(7, 7), 0);
}

TEST(RaceDataTest, SixteenBitFieldsTruncateTowardZeroAndKeepTheLowBits) {
  EXPECT_EQ(RaceData::Low16(-3.7f), 65533);
  EXPECT_EQ(RaceData::Low16(3.7f), 3);
  // Truncation gives 65537, and 65537 - 65536 leaves 1.
  EXPECT_EQ(RaceData::Low16(65537.9f), 1);
  // Converting NaN straight to an integer is undefined in C++, so a fixed result of 0 has to be
  // guaranteed separately.
  EXPECT_EQ(RaceData::Low16(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MasterMessagesTest, RoundTripsAndRefusesTruncatedOrForeignBytes) {
  namespace m = realtime::master;
  EXPECT_EQ(m::ReadIntroductionRequest(m::WriteIntroductionRequest("tok")), "tok");
  const auto tunnel = m::WriteTunnelRequest("tok");
  // The token follows its length, a four-byte little-endian number.
  EXPECT_EQ(tunnel, (std::vector<uint8_t>{3, 0, 0, 0, 't', 'o', 'k'}));
  EXPECT_EQ(m::ReadTunnelRequest(tunnel), "tok");
  const m::Introduction intro{platform::PeerAddress::Loopback(4000), true, "tok"};
  const auto bytes = m::WriteIntroduction(intro);
  auto back = m::ReadIntroduction(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->peer, intro.peer);
  EXPECT_TRUE(back->initiator);
  EXPECT_EQ(back->token, "tok");
  // Every proper prefix, including the empty one, must be refused.
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(m::ReadIntroduction({bytes.data(), n})) << n;
  }
  // One spare byte is also refused: an introduction must fill its datagram exactly, whereas the
  // race packet tolerates extra bytes at its end.
  auto longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(m::ReadIntroduction(longer));
  EXPECT_FALSE(m::ReadIntroduction(m::WriteIntroductionRequest("tok")));
  // A length that claims more than the datagram holds.
  EXPECT_FALSE(m::ReadTunnelRequest(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 'a'}));
  // The length here matches the bytes sent, so the refusal comes from a limit on token size, not
  // from truncation.
  EXPECT_FALSE(m::ReadTunnelRequest(m::WriteTunnelRequest(std::string(300, 'x'))));
}

}  // namespace
