// The verifiable checksum of a drift track: the boxes of the scene's tagged colliders with the
// record's bonus and respawn points, independent of their order, and sensitive to a millimetre.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/tracks/drift_track_plan.h"
#include "drift/drift_manager.h"
#include "drift/drift_race_scene_fixture.h"
#include "drift/track/drift_track_utils.h"
#include "drift/track/drift_tracks.h"
#include "engine/physics/collider.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "net/test_server.h"
#include "wire/BoxQ.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRacePointId.h"
#include "wire/DriftScene.h"
#include "wire/codec.h"
#include "wire/schema.h"

namespace {

class DriftTrackChecksumTest : public testing::Test {
 protected:
  void SetUp() override { scene = runtime.NewScene("Checksum"); }
  BoxCollider* Box(const char* tag, glm::vec3 at, glm::vec3 size = {1, 1, 1}) {
    Ptr<SceneObject> o = SceneObject::Create(tag);
    o->SetTag(tag);
    o->SetPosition(at);
    Ptr<BoxCollider> box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box.get();
  }
  int32_t Checksum(const wire::DriftScene& record) {
    return DriftTrackUtils::CalculateVerifiableChecksum(record, scene);
  }
  Runtime runtime;
  Scene* scene = nullptr;
};

TEST_F(DriftTrackChecksumTest, HashesFixedThousandthsAsTheServerDoes) {
  // 0.0005 is one thousandth, rounded half away from zero.
  EXPECT_EQ(DriftTrackUtils::CalculateHash(0, 0.0005f, 0, 0), 157609);
  EXPECT_EQ(DriftTrackUtils::CalculateHash(3, 5), 3 * 397 ^ 5);
}

TEST_F(DriftTrackChecksumTest, OrderDoesNotCountButAMillimetreAndAnEnabledFlagDo) {
  Ptr<wire::DriftScene> record = DriftTracks::CreateScene(DriftLayout::Track02);
  Box("DriftRoad", {0, -0.5f, 0}, {20, 1, 20});
  BoxCollider* wall = Box("DriftHardObstacles", {5, 0.5f, 5});
  Box("DriftBoundaries", {0, -40, 0}, {500, 20, 500})->SetIsTrigger(true);
  Box("Untagged", {1, 1, 1});  // not verifiable
  const int32_t base = Checksum(*record);
  EXPECT_NE(base, 0);

  Ptr<wire::DriftScene> reordered = wire::Clone(record);
  auto respawns = reordered->CarRespawnPoints();
  auto reversed = New<List<Ptr<wire::DriftRaceCarPoint>>>();
  for (size_t i = respawns->size(); i-- > 0;) reversed->Add((*respawns)[i]);
  reordered->SetCarRespawnPoints(reversed);
  EXPECT_EQ(Checksum(*reordered), base);

  wall->GameObject()->SetPosition({5.001f, 0.5f, 5});
  EXPECT_NE(Checksum(*record), base);
  wall->GameObject()->SetPosition({5, 0.5f, 5});
  EXPECT_EQ(Checksum(*record), base);
  wall->SetEnabled(false);
  EXPECT_NE(Checksum(*record), base);
  wall->SetEnabled(true);

  Ptr<wire::DriftScene> more = wire::Clone(record);
  more->CarRespawnPoints()->Add(wire::Clone((*record->CarRespawnPoints())[0]));
  (*more->CarRespawnPoints())[8]->SetId(wire::DriftRacePointId::POINT_9);
  EXPECT_NE(Checksum(*more), base);

  Ptr<wire::DriftScene> noBonus = wire::Clone(record);
  noBonus->SetBonusPoints(nullptr);
  EXPECT_NE(Checksum(*noBonus), base);
}

TEST_F(DriftTrackChecksumTest, AGeneratedTrackAndItsRecordAgreeBoxForBox) {
  // The record's boxes are the plan's, as the checksum reads the colliders back.
  const DriftTrackPlan plan = PlanDriftTrack(DriftLayout::Dock);
  Ptr<wire::DriftScene> record = DriftTracks::CreateScene(DriftLayout::Dock);
  ASSERT_EQ(record->Obstacles()->size(), plan.obstacles.size());
  std::vector<Ptr<SceneObject>> walls;
  std::vector<const BoxCollider*> colliders;
  std::vector<size_t> picked;
  for (size_t i = 0; i < plan.obstacles.size(); i += 37) {
    const DriftBox& b = plan.obstacles[i];
    Ptr<SceneObject> o = SceneObject::Create("Wall");
    o->SetPosition(b.center);
    o->SetRotation(glm::angleAxis(glm::radians(b.yaw), glm::vec3(0, 1, 0)));
    Ptr<BoxCollider> box = o->AddComponent<BoxCollider>();
    box->SetSize(b.size);
    EXPECT_TRUE(DriftTrackUtils::ToBoxQ(*box)->Equals(*(*record->Obstacles())[i])) << i;
    walls.push_back(o);
    colliders.push_back(box.get());
    picked.push_back(i);
  }
  // The list keeps the colliders' order and leaves a missing one out.
  colliders.insert(colliders.begin() + 1, nullptr);
  Ptr<List<Ptr<wire::BoxQ>>> list = DriftTrackUtils::ToBoxQList(colliders);
  ASSERT_EQ(list->size(), picked.size());
  for (size_t k = 0; k < picked.size(); ++k)
    EXPECT_TRUE((*list)[k]->Equals(*(*record->Obstacles())[picked[k]])) << k;
}

// The checksum rounds every angle to a thousandth of a degree, so an angle one bit off turns
// the whole figure. The angles it reads, the plan's yaws and the Euler angles read back from
// the colliders' rotations, are the correctly rounded ones, which every machine computes alike,
// and not what one C library's float functions give.
TEST(DriftTrackAngles, AreTheCorrectlyRoundedOnesOnEveryTrack) {
  constexpr float kRadToDeg = 57.29578f;
  int checked = 0;
  for (DriftLayout layout :
       {DriftLayout::Dock, DriftLayout::Track01, DriftLayout::Track02, DriftLayout::NorthLap}) {
    const DriftTrackPlan plan = PlanDriftTrack(layout);
    const size_t n = plan.centre.size();
    ASSERT_EQ(plan.roads.size(), n);
    for (size_t i = 0; i < n; ++i) {
      const glm::vec3 d = plan.centre[(i + 1) % n] - plan.centre[i];
      const float yaw = static_cast<float>(std::atan2(static_cast<long double>(d.x),
                                                      static_cast<long double>(d.z))) *
                        kRadToDeg;
      EXPECT_EQ(plan.roads[i].yaw, yaw) << static_cast<int>(layout) << " road " << i;
      const glm::quat q = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
      // The quaternion's terms as the game forms them in float; only the arc is exact.
      const float y2 = 2.0f * (q.w * q.y + q.x * q.z), x2 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
      float back = static_cast<float>(
          std::atan2(static_cast<long double>(y2), static_cast<long double>(x2)));
      back = std::fmod(back * 57.295779513f, 360.0f);
      if (back < 0) back += 360.0f;
      if (back >= 360.0f) back -= 360.0f;
      EXPECT_EQ(DriftTrackUtils::EulerAngles(q).y, back)
          << static_cast<int>(layout) << " road " << i;
      ++checked;
    }
  }
  EXPECT_GT(checked, 400);
}

// The test server knows each drift track by the checksum the game reports for it: the figure
// of its data is the one the game computes over the loaded track, day and night alike.
class ServerDriftChecksumTest : public drift::testing::DriftRaceSceneTest {};

TEST_F(ServerDriftChecksumTest, IsTheGamesOwnForEveryTrack) {
  std::ifstream in(TestServer::Folder() / "drift_checksums.json");
  ASSERT_TRUE(in) << "no drift_checksums.json";
  const nlohmann::json kept = nlohmann::json::parse(in);
  nlohmann::json computed = nlohmann::json::object();
  for (wire::RaceTrack track : DriftTracks::DRIFT_RACE_TRACKS()) {
    const std::string name(wire::Describe(track).NameOf(static_cast<int32_t>(track)));
    ASSERT_TRUE(runtime_.LoadScene(DriftTracks::SceneName(track))) << name;
    Ptr<wire::DriftScene> scene = DependencyInjector::Resolve<DriftManager>()->GetScene(track);
    ASSERT_TRUE(scene) << name;
    computed[name] = DriftTrackUtils::CalculateVerifiableChecksum(*scene);
  }
  EXPECT_EQ(kept, computed) << "wants " << computed.dump();
}

}  // namespace
