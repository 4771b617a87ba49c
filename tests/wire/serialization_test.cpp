/*
 * Checks that records survive a round trip through both Thrift encodings, that records can be
 * copied and sets read by position, and that float vectors convert to and from integer
 * thousandths. The tests share no state, as each builds its own records. Most checks write a
 * value, read it back and compare; the others pin results for null, empty, truncated or
 * out-of-range input.
 */
#include "wire/serialization.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "wire/Vector3I.h"
#include "wire/Vector4I.h"
#include "wire/test/Point.h"
#include "wire/thrift_extensions.h"

namespace {

using wire::test::Point;

TEST(WireSerialization, RecordsAsBytesAndStreams) {
  auto p = New<Point>();
  p->SetX(-3);
  EXPECT_TRUE(Serialization::ReadCompactThrift<Point>(Serialization::WriteCompactThrift(p.get()))
                  ->Equals(*p));
  EXPECT_TRUE(Serialization::ReadBinaryThrift<Point>(Serialization::WriteBinaryThrift(p.get()))
                  ->Equals(*p));
  // The encodings differ even for one small record, so bytes must be read with the protocol that
  // wrote them.
  EXPECT_NE(Serialization::WriteCompactThrift(p.get()), Serialization::WriteBinaryThrift(p.get()));
  EXPECT_TRUE(Serialization::WriteCompactThrift(nullptr).empty());
  EXPECT_EQ(Serialization::ReadBinaryThrift<Point>(wire::Bytes{}), nullptr);
  // The explicit length keeps the trailing zero byte, which ends the record; a plain C string
  // would stop before it. Zigzag coding stores -3 as 5.
  std::istringstream in(std::string("\x15\x05\x00", 3));
  EXPECT_EQ(Serialization::ReadCompactThrift<Point>(&in)->X(), -3);
  EXPECT_EQ(Serialization::ReadCompactThrift<Point>(static_cast<std::istream*>(nullptr)), nullptr);
  // The input ends before the field's value, which must throw, unlike empty bytes, which give
  // null.
  std::istringstream cut(std::string("\x15", 1));
  EXPECT_THROW(Serialization::ReadCompactThrift<Point>(&cut), wire::ProtocolError);
}

TEST(WireSerialization, CopiesAndSetPositions) {
  auto source = New<Point>();
  source->SetY(2);
  auto target = New<Point>();
  target->SetX(1);
  EXPECT_EQ(ThriftExtensions::CopyTo(*source, target), target);
  // X was never set on the source, so the target keeps its own value.
  EXPECT_EQ(target->X(), 1);
  EXPECT_EQ(target->Y(), 2);
  auto copy = ThriftExtensions::Clone(target);
  EXPECT_NE(copy, target);
  EXPECT_TRUE(copy->Equals(*target));
  auto again = New<Point>();
  ThriftExtensions::FromByteArray(*again, ThriftExtensions::ToByteArray(*copy));
  EXPECT_TRUE(again->Equals(*copy));

  Set<int> set;
  set.Add(5);
  set.Add(7);
  EXPECT_EQ(ThriftExtensions::GeFirst(set), 5);
  EXPECT_EQ(ThriftExtensions::Get(set, 1), 7);
  // A position outside the set yields the element type's default, so this 0 looks the same as a
  // stored 0.
  EXPECT_EQ(ThriftExtensions::Get(set, 2), 0);
  EXPECT_EQ(ThriftExtensions::Get(set, -1), 0);
  EXPECT_EQ(ThriftExtensions::GeFirst(Set<Ptr<Point>>()), nullptr);
}

TEST(WireSerialization, FixedPointVectors) {
  // Scaling gives about 1234.5, which rounds away from zero for either sign.
  EXPECT_EQ(ThriftExtensions::ToFixedFloat(1.2345f), 1235);
  EXPECT_EQ(ThriftExtensions::ToFixedFloat(-1.2345f), -1235);
  // What the field cannot hold goes out as its nearest end, what is no number as 0.
  EXPECT_EQ(ThriftExtensions::ToFixedFloat(3e9f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ThriftExtensions::ToFixedFloat(-3e9f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ThriftExtensions::ToFixedFloat(std::numeric_limits<float>::infinity()),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ThriftExtensions::ToFixedFloat(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(ThriftExtensions::FromFixedFloat(1500), 1.5f);
  glm::vec3 v(1.23449f, -0.5f, 100.0f);
  auto fixed = ThriftExtensions::ToVector3I(v);
  EXPECT_TRUE(fixed->HasZ());
  // Only three decimals survive: 1.23449 becomes 1234, then 1.234.
  EXPECT_EQ(ThriftExtensions::ToVector3(*fixed), glm::vec3(1.234f, -0.5f, 100.0f));
  EXPECT_EQ(ThriftExtensions::ToVector3(wire::Vector3I()), glm::vec3(0.0f));
  glm::quat q(0.5f, 0.1f, 0.2f, 0.3f);  // w, x, y, z
  auto q4 = ThriftExtensions::ToVector4I(q);
  EXPECT_EQ(q4->W(), 500);
  EXPECT_EQ(q4->X(), 100);
  EXPECT_EQ(ThriftExtensions::ToQuaternion(*q4), q);
}

}  // namespace
