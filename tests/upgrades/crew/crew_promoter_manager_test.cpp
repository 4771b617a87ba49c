// The promoter and the manager as the lobby's crew panel opens them: their options with their
// prices, the free option's limit, and accepting, which sends the crew request and closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include "../../career/offline_lobby_fixture.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/promoter_controller.h"
#include "upgrades/crew/vm_crew_manager.h"
#include "wire/Config.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/Profile.h"

namespace {

class CrewPromoterManagerTest : public career_testing::OfflineLobbyTest {
 protected:
  Ptr<Profile> ThePlayer() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  // The member is awake, so that no wake-up price stands in the way.
  void Awake(wire::CrewSpeciality speciality) {
    ThePlayer()->Thrift()->Crew()->At(speciality)->SetLastUseTime(0);
  }
  template <class T>
  T* Press(const char* member) {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    SceneObject* button = lobby ? lobby->GameObject()->FindDeep(member) : nullptr;
    EXPECT_NE(button, nullptr) << member;
    if (!button) return nullptr;
    Frames(20);
    Click(button);
    T* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<T>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  void PressIn(ScreenController* screen, const std::string& path) {
    SceneObject* o = screen->GameObject()->Find(path);
    ASSERT_NE(o, nullptr) << path;
    Frames(20);
    Click(o);
    Frames(3);
  }
  std::string TextOf(ScreenController* screen, const std::string& path) {
    SceneObject* o = screen->GameObject()->Find(path);
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->Text() : std::string("(no label)");
  }
};

TEST_F(CrewPromoterManagerTest, ThePromotersFreeOptionDoublesPrizesAndCloses) {
  Awake(wire::CrewSpeciality::PROMOTER);
  ThePlayer()->Thrift()->SetPromoterRacesCount(0);
  DependencyInjector::Resolve<Settings>()->Config()->GetThriftData()->SetFreePromoterRacesLimit(10);
  auto* promoter = Press<PromoterController>("Promoter");
  ASSERT_NE(promoter, nullptr);
  EXPECT_EQ(promoter->SelectedTab(), PromoterController::PromoterTab::ConsumableMultiplier);
  EXPECT_FALSE(promoter->SelectedMultiplier());
  EXPECT_EQ(TextOf(promoter, "Panel/Page-Consumables/Option-1/Price/Label"), Localize("labelFree"));
  EXPECT_EQ(TextOf(promoter, "Panel/Label-Status"), Localize("labelPromoterConsBonusUnActv"));
  PressIn(promoter, "Panel/Button-Accept");
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PromoterController>(); }));
  EXPECT_GT(ThePlayer()->Thrift()->PromoterRacesCount(), 0);
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
}

TEST_F(CrewPromoterManagerTest, AtTheFreeLimitThePromoterSendsNothingAndStays) {
  Awake(wire::CrewSpeciality::PROMOTER);
  ThePlayer()->Thrift()->SetPromoterRacesCount(10);
  DependencyInjector::Resolve<Settings>()->Config()->GetThriftData()->SetFreePromoterRacesLimit(10);
  auto* promoter = Press<PromoterController>("Promoter");
  ASSERT_NE(promoter, nullptr);
  PressIn(promoter, "Panel/Button-Accept");
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<PromoterController>(), promoter);
  EXPECT_EQ(ThePlayer()->Thrift()->PromoterRacesCount(), 10);
  // The events tab chooses no multiplier; back closes.
  PressIn(promoter, "Panel/Tabs/Tab-Events");
  EXPECT_EQ(promoter->SelectedTab(), PromoterController::PromoterTab::UnlockEvents);
  EXPECT_FALSE(promoter->SelectedMultiplier());
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PromoterController>(); }));
}

TEST_F(CrewPromoterManagerTest, TheManagerStartsOnTheFreePackageAndAPaidOneIsChosenByItsTile) {
  Awake(wire::CrewSpeciality::MANAGER);
  auto* manager = Press<VMCrewManager>("Manager");
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->Context(), nullptr);
  EXPECT_EQ(manager->Context()->SelectedVariant(), VMCrewManager::OPT_1);
  EXPECT_EQ(TextOf(manager, "Panel/Label-Prompt"),
            Format(Localize("labelManagerActionDescription"), 5));
  // Offline the paid packages cost what the promoter's do.
  for (auto [pack, price] : {std::pair{"10", "6"}, std::pair{"50", "40"}, std::pair{"200", "150"}})
    EXPECT_EQ(TextOf(manager, std::string("Panel/Variants/Variant-") + pack + "/Price/Label"),
              price)
        << pack;
  PressIn(manager, "Panel/Variants/Variant-50");
  EXPECT_EQ(manager->Context()->SelectedVariant(), VMCrewManager::OPT_3);
  EXPECT_TRUE(manager->IsAcceptEnabled());
  EXPECT_EQ(TextOf(manager, "Panel/Label-Prompt"),
            Format(Localize("labelManagerActionDescription"), 50));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMCrewManager>(); }));
}

// The offline manager's free package is taken by ACCEPT: the races are counted and the screen
// closes.
TEST_F(CrewPromoterManagerTest, TheManagersAcceptTakesTheFreePackageAndCloses) {
  // The offline world's own limit, and the manager awake.
  Awake(wire::CrewSpeciality::MANAGER);
  ThePlayer()->Thrift()->SetManagerRacesCount(0);
  auto* manager = Press<VMCrewManager>("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->IsAcceptEnabled());
  PressIn(manager, "Panel/Button-Accept");
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMCrewManager>(); }));
  EXPECT_GT(ThePlayer()->Thrift()->ManagerRacesCount(), 0);
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
}

// The manager's and the promoter's popups close on the way back, by Escape as by the pad's back
// button, and leave the lobby ready for input.
TEST_F(CrewPromoterManagerTest, TheManagerAndPromoterPopupsCloseOnBack) {
  Awake(wire::CrewSpeciality::MANAGER);
  Awake(wire::CrewSpeciality::PROMOTER);
  ASSERT_NE(Press<VMCrewManager>("Manager"), nullptr);
  Frames(20);
  Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<VMCrewManager>() && Ui().IsInputEnabled(); }));
  ASSERT_NE(Press<PromoterController>("Promoter"), nullptr);
  Frames(20);
  Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_TRUE(
      Until([&] { return !Ui().GetScreen<PromoterController>() && Ui().IsInputEnabled(); }));
}

}  // namespace
