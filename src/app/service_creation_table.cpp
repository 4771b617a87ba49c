// The services that are not made with their own constructor: each platform service is made as
// its phone class, which talks to the platform bridge, and registered under its neutral base
// type. Asking for the phone class itself makes a second, separate instance.

#include "ads/halcyra_ads_manager.h"
#include "app/failure_screens.h"
#include "app/scene_start.h"
#include "car_scene/garage/environment_garage_scene_check.h"
#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "core/injector.h"
#include "core/input/haptics_manager.h"
#include "drift/controls/drift_controls_auto_steering.h"
#include "drift/drift_upgrade_offer.h"
#include "events/events_season_keeper.h"
#include "events/game_events_forgetter.h"
#include "events/holiday_christmas_art_switch.h"
#include "firstrun/login_policy_asker.h"
#include "net/error_handler.h"
#include "net/sign_in_helpers.h"
#include "offline/races/offline_stand_in_opponent.h"
#include "player/notification_manager.h"
#include "player/settings.h"
#include "services/analytics/funnel_race_tutorial_load_watcher.h"
#include "services/mode_login_extras.h"
#include "shop/goods/shop_goods_keeper.h"
#include "social/achievements_manager.h"
#include "tutorial/remote_config_tutorial_attributes.h"
#include "tutorial/tutorial_upgrade_version_check.h"
#include "tutorial/tutorials_nitro_check.h"
#include "upgrades/crew/crew_racer_car.h"

namespace {

template <class Requested, class Made>
void Row() {
  DependencyInjector::SetCreator(typeid(Requested),
                                 [] { return Ptr<Object>(NewUninjected<Made>()); });
}

[[maybe_unused]] const bool registered = [] {
  // Settings is loaded from the local settings file (or made from defaults), never made empty.
  DependencyInjector::SetCreator(typeid(Settings), [] { return Ptr<Object>(Settings::Load()); });
  // Client takes its endpoint from Options::Host() when it is set up (an empty address gives
  // an empty host and port 9090: nothing is connected).
  Row<SystemTools, AndroidSystemTools>();
  Row<LowMemoryHandler, AndroidLowMemoryHandler>();
  Row<HapticsManager, AndroidHapticsManager>();
  Row<GooglePlusLoginHelper, GooglePlusLoginHelperNative>();
  Row<VideoOffersManager, HalcyraAdsManager>();
  Row<FacebookClient, FacebookClientNative>();
  Row<AchievementsManager, GoogleAchievements>();
  Row<NotificationManager, AndroidNotificationManager>();
  // What a lower layer asks of a feature above it: the feature's answer to the lower layer's
  // small interface.
  Row<ErrorHandlerFeatures, FailureScreens>();
  Row<LoginRequestExtras, ModeLoginExtras>();
  Row<PrivacyPolicyAsker, LoginPolicyAsker>();
  Row<GoodsKeeper, ShopGoodsKeeper>();
  Row<SeasonKeeper, EventsSeasonKeeper>();
  Row<CrewRacerCarSource, CrewManagerRacerCar>();
  Row<ChristmasArtSwitch, HolidayChristmasArtSwitch>();
  Row<LoneSceneStart, OfflineLoneSceneStart>();
  Row<RaceTutorialLoadWatcher, FunnelRaceTutorialLoadWatcher>();
  Row<AutoSteeringChoice, DriftControlsAutoSteering>();
  Row<TutorialAttributesSource, RemoteConfigTutorialAttributes>();
  Row<StandInOpponentSource, OfflineStandInOpponent>();
  Row<DeletedProfileEvents, GameEventsForgetter>();
  Row<UpgradeTutorialVersionCheck, TutorialUpgradeVersionCheck>();
  Row<DriftUpgradeOfferCheck, DriftManagerUpgradeOffer>();
  Row<GarageSceneCheck, EnvironmentGarageSceneCheck>();
  Row<NitroTutorialCheck, TutorialsNitroCheck>();
  return true;
}();

}  // namespace
