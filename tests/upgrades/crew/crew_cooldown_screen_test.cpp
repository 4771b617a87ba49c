// The resting crew member's popup on the offline player: asking for a resting member opens it
// with the rest counting down; waking pays through the activate callback only; back and the end
// of the rest decline. Offline, the manager's package then answers at once.
#include "upgrades/crew/crew_cooldown_screen.h"

#include <gtest/gtest.h>

#include "../screens/upgrade_screens_fixture.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/CrewMember.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/Profile.h"
#include "wire/SyncResponse.h"
#include "wire/network_crew_constants.h"

namespace {

using upgrades_testing::UpgradeScreensTest;
using wire::CrewSpeciality;

class CrewCooldownScreenTest : public UpgradeScreensTest {
 protected:
  // The promoter used `ago` seconds ago with a rest of `rest` seconds, then asked for.
  CrewCooldownScreen* AskForPromoter(int32_t ago, int32_t rest) {
    return AskFor(CrewSpeciality::PROMOTER, ago, rest);
  }
  CrewCooldownScreen* AskFor(CrewSpeciality speciality, int32_t ago, int32_t rest) {
    Ui();
    auto settings = DependencyInjector::Resolve<Settings>();
    auto crew = New<Map<CrewSpeciality, Ptr<wire::CrewMember>>>();
    auto member = New<wire::CrewMember>();
    member->SetSpeciality(speciality);
    member->SetLastUseTime(static_cast<int32_t>(settings->CurrentServerTimestamp()) - ago);
    member->SetCooldownInSeconds(rest);
    crew->Set(speciality, member);
    ThePlayer()->Thrift()->SetCrew(crew);
    auto manager = DependencyInjector::Resolve<CrewManager>();
    manager->UseCrewMember(speciality,
                           {{Keep{manager},
                             [this](const Ptr<wire::Price>& price) {
                               ++activated;
                               wakePrice = price;
                             }}},
                           {{Keep{manager}, [this] { ++declined; }}});
    CrewCooldownScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<CrewCooldownScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  bool Gone() {
    return Until([&] { return !Ui().GetScreen<CrewCooldownScreen>(); });
  }
  int activated = 0, declined = 0;
  Ptr<wire::Price> wakePrice;
};

TEST_F(CrewCooldownScreenTest, TheRestCountsDownEachSecondAndItsEndDeclines) {
  CrewCooldownScreen* s = AskForPromoter(10, 75);
  ASSERT_NE(s, nullptr);
  const int64_t left = s->RemainingSeconds();
  EXPECT_GT(left, 55);
  EXPECT_LE(left, 65);
  const std::string first = s->_timerLabel->Text();
  EXPECT_FALSE(first.empty());
  Frames(61);
  EXPECT_NE(s->_timerLabel->Text(), first);  // a second later it reads one less
  EXPECT_EQ(declined, 0);
  Frames(static_cast<int>(left) * 60);
  ASSERT_TRUE(Gone());
  EXPECT_EQ(declined, 1);
  EXPECT_EQ(activated, 0);
}

TEST_F(CrewCooldownScreenTest, WakingCallsOnlyActivateAndBackOnlyDecline) {
  CrewCooldownScreen* s = AskForPromoter(10, 600);
  ASSERT_NE(s, nullptr);
  Click(s->_activateButton->GameObject());
  ASSERT_TRUE(Gone());
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(declined, 0);

  s = AskForPromoter(10, 600);
  ASSERT_NE(s, nullptr);
  Escape();
  ASSERT_TRUE(Gone());
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(declined, 1);
  // The rest running out after a decline calls nothing more.
  Frames(60);
  EXPECT_EQ(declined, 1);
}

// A wake-up whose price the server sent below zero is not for sale: the popup reads so instead of
// a minus sign, its wake button is dimmed and takes no press (the negative price would have
// come off the package bought with it), and back declines as ever.
TEST_F(CrewCooldownScreenTest, AWakeUpPricedBelowZeroReadsNotForSaleAndOnlyDeclines) {
  const auto& awake = wire::network_crewConstants::CREW_AWAKE_PRICELIST();
  ASSERT_TRUE(awake && awake->Contains(CrewSpeciality::PROMOTER));
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  auto below = New<wire::Price>();
  below->SetPremiumAmount(-5);
  list->Items()->Set(awake->At(CrewSpeciality::PROMOTER), below);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  DependencyInjector::Resolve<Settings>()->Update(sync);
  CrewCooldownScreen* s = AskForPromoter(10, 600);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->_priceLabel->Text(), Localize("labelShopNotForSale"));
  EXPECT_FALSE(s->_activateButton->Interactable());
  Click(s->_activateButton->GameObject());
  Frames(30);
  EXPECT_EQ(activated, 0);
  EXPECT_EQ(Ui().GetScreen<CrewCooldownScreen>(), s);
  Escape();
  ASSERT_TRUE(Gone());
  EXPECT_EQ(activated, 0);
  EXPECT_EQ(declined, 1);
}

// Offline a resting promoter or manager is woken for gold, never for nothing.
TEST_F(CrewCooldownScreenTest, OfflineWakingThePromoterOrTheManagerCostsGold) {
  for (CrewSpeciality speciality : {CrewSpeciality::PROMOTER, CrewSpeciality::MANAGER}) {
    SCOPED_TRACE(wire::EnumName(speciality));
    wakePrice = nullptr;
    CrewCooldownScreen* s = AskFor(speciality, 10, 600);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->_priceLabel->Text(), std::string(UiFormat::GOLD_ICON) + "5");
    Click(s->_activateButton->GameObject());
    ASSERT_TRUE(Gone());
    ASSERT_NE(wakePrice, nullptr);
    EXPECT_EQ(wakePrice->PremiumAmount(), 5);
  }
}

// Offline the manager's package is answered at once: its races are added, its price is paid and
// the manager rests from now on.
TEST_F(CrewCooldownScreenTest, OfflineTheManagersPackageAddsItsRacesAndChargesItsPrice) {
  namespace C = wire::network_crewConstants;
  auto crew = New<Map<CrewSpeciality, Ptr<wire::CrewMember>>>();
  auto manager = New<wire::CrewMember>();
  manager->SetSpeciality(CrewSpeciality::MANAGER);
  crew->Set(CrewSpeciality::MANAGER, manager);
  ThePlayer()->Thrift()->SetCrew(crew);
  ThePlayer()->SetPremiumFunds(100);
  const int32_t races = ThePlayer()->Thrift()->ManagerRacesCount();
  auto price = New<wire::Price>();
  price->SetPremiumAmount(30);
  int done = 0;
  auto service = DependencyInjector::Resolve<CrewManager>();
  service->UseCrewManager(price, C::CREW_MANAGER_50_RACES_PRICE_ID,
                          {{Keep{service}, [&done] { ++done; }}});
  EXPECT_EQ(done, 1);
  EXPECT_EQ(ThePlayer()->Thrift()->ManagerRacesCount(), races + 50);
  EXPECT_EQ(ThePlayer()->PremiumFunds(), 70);
  EXPECT_NE(manager->LastUseTime(), 0);
}

}  // namespace
