#pragma once
// The game's own analytics: one attribute set per game event, made of the common attributes of
// the moment and the event's own, handed to the analytics manager; error reports posted to the
// analytics proxy with a spam limit; at most one event of a name per server second.
//
// Main thread only. Without a deployment that names the analytics proxy nothing is posted.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <future>
#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "services/analytics/ads_analytics.h"
#include "services/analytics/event_attributes.h"
#include "shop/funds/product_manager.h"
#include "wire/Consumable.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/InternalMailType.h"
#include "wire/LinkType.h"
#include "wire/RacePassTaskType.h"
#include "wire/VideoOfferType.h"
#include "wire/record.h"
#include "wire/wire_fwd.h"

namespace EventTracker {
class JsonFileBuffer;
}
class Settings;
class AnalyticsManager;
class PlayerCar;
class UpgradeItemDataModel;

class DataScienceAnalytics : public Object {
  REFLECTED;

 public:
  static constexpr double ERRORLOG_LIFETIME = 1.0;
  static constexpr int ERRORLOG_COUNTER_CONSIDERED_SPAM = 5;
  static constexpr double PriceInDollarsConvertValue = 1000.0;

  // A recently reported error, for the spam limit.
  struct ErrorLog {
    std::string message;
    std::string stackTrace;
    double lastReceivedTime = 0;
    int repeatCounter = 1;
    bool IsRepeating() const { return repeatCounter > 1; }
    bool IsSpamming() const { return repeatCounter > ERRORLOG_COUNTER_CONSIDERED_SPAM - 1; }
    void IncreaseCounter() { ++repeatCounter; }
    // `now` in real seconds since the start, as `lastReceivedTime`.
    void UpdateErrorReceivedTime(double now) { lastReceivedTime = now; }
  };

  DataScienceAnalytics();

  Inject<Settings> settings{this};
  Inject<AnalyticsManager> analyticsManager{this};

  // "_dev" off the live servers.
  static std::string HostTag();
  static std::string TopicName();
  static std::string ErrorTopicPath();

  // Off in offline mode and when the server configuration turns it off.
  virtual bool IsAnalyticsAvaliable();

  EventAttributes CreateAttributesWithCommonData();
  // The active investment plan's type and " active", or "no active subscriptions".
  std::string GetSubscriptionProfileInfoField() const;
  void Track(const std::string& name, const EventAttributes& attributes);

  bool IsTimestampSpam(const std::string& name) const;
  void SaveEventTimestamp(const std::string& name, int64_t timestamp);
  bool IsEventTrackingAvailable(const std::string& name);

  // The first ten bytes as lower-case hexadecimal digits.
  std::string ConvertSessionIdToHexString(const std::string& bytes);
  // "Type: name, value; ..." with the session id masked.
  static std::string TrackableEventLine(const std::string& name, const EventAttributes& attributes);
  // Writes that line at info level.
  static void PrintTrackableEvent(const std::string& name, const EventAttributes& attributes);

  void LogError(const std::string& message, const std::string& stackTrace);
  nlohmann::ordered_json BuildErrorRecord(const ErrorLog& log);

  // --- The event catalogue: one operation per event the game reports ---
  // A balance or parameters dictionary of the currency events.
  using Dictionary = nlohmann::json;
  // Copies every entry of `source` into `target`: over a key it already has only when
  // `overwrite` is set. Nothing when either is not a dictionary.
  static void AddParameters(Dictionary& target, const Dictionary& source, bool overwrite);

  // The user interface: a screen opened, and a control's path and value when the player used
  // it. Only `ButtonAnalytics` reports controls, and only in builds with the UI-event option.
  void TrackScreenOpened(const std::string& screen);
  void TrackButtonPressed(const std::string& path);
  void TrackToggleValueChanged(const std::string& path, bool value);
  void TrackSliderValueChanged(const std::string& path, float value);
  // Shop and offers.
  void TrackMLOfferShown(const wire::PurchaseGood& good, wire::GoodPopupPlacement placement,
                         bool popup);
  void TrackGoodProductWasOnScreen(const wire::PurchaseGood& good, const std::string& placement,
                                   bool popup);
  void TrackGoodProductPopupShown(const wire::PurchaseGood& good, const std::string& placement,
                                  bool popup);
  // A career offer shown (the offer screen reports it), put before the player by the dealer
  // (the icon), or bought; the placement goes to the log only. The desktop has no store, so
  // nothing here buys one.
  void TrackCareerOfferShown(const ProductManager::CareerOffer& offer, const std::string& placement,
                             bool popup);
  void TrackCareerOfferIconShown(const ProductManager::CareerOffer& offer,
                                 const std::string& placement);
  void TrackCareerOfferBought(const ProductManager::CareerOffer& offer,
                              const std::string& placement, bool popup);
  void TrackPurchaseProduct(const wire::PurchaseProduct& product, bool popup);
  void TrackGoodPurchase(const wire::PurchaseGood& good, bool popup);
  void TrackProductInfos(const std::string& text);
  void TrackIAP(const wire::PurchaseProduct& product, const Dictionary& parameters);
  void TrackTapjoyOpen();
  void TapjoyReceiveReward();
  // Status, consent and the fortune wheel.
  void TrackAdIds();
  void TrackAdId();
  void TrackVipLevelUp(int32_t level);
  void TrackIDFAPopup(const std::string& source, bool firstTime);
  void TrackIDFAPopupAnswer(const std::string& answer, const std::string& source);
  void TrackIDFASystemAnswer(const std::string& answer);
  void TrackSpinFortuneWheel(int32_t cost);
  void TrackSpinFortuneWheelReward(const wire::PrizeAwardResult& award, int32_t cost);
  // Video ads and ad quests.
  void StartTrackingRewardAd(wire::VideoOfferType type);
  void EndTrackingRewardAd(wire::VideoOfferType type, bool rewarded, int32_t seconds,
                           int32_t rewardedVideosViewed);
  void StartTrackingInterstitial(wire::VideoOfferType type);
  void EndTrackingInterstitial(wire::VideoOfferType type, int32_t seconds, double revenue);
  void TrackVideoAvailable(wire::VideoOfferType type);
  void TrackStartAdQuestStage(wire::VideoOfferType type, int32_t stage);
  void TrackStartAdQuestAwardReceived(wire::VideoOfferType type, int32_t seconds, bool rewarded,
                                      int32_t stage);
  // Cars.
  void TrackRentCarDecision(const std::vector<int32_t>& offeredCars, int32_t selectedCar);
  void TrackStartingCarsDecision(const std::vector<int32_t>& cars, int32_t selectedCar);
  // `rankAfter` below 0 takes the car's present rank.
  void TrackCarUpgrade(const PlayerCar& car, const UpgradeItemDataModel& upgrade, bool install,
                       int32_t rankAfter);
  // The race pass.
  void TrackRacePassTierUp(int32_t tier, bool premium, int32_t season, bool skip);
  void TrackRacePassXPReceived(int32_t xp, int32_t season, const std::string& taskId,
                               wire::RacePassTaskType taskType, bool premium);
  // Settings and mail.
  void TrackVoiceSettings(bool music, bool sound);
  void TrackNotSeenMailOpening(int32_t mailId, wire::InternalMailType type,
                               std::optional<wire::LinkType> link);
  void TrackMailURLOpening(int32_t mailId, std::optional<wire::LinkType> link);
  void TrackMailRewardsClaiming(int32_t mailId);
  // Races.
  void TrackRaceStart(const std::string& mode, int32_t carRank, int64_t opponentId);
  void TrackRaceFinish(const std::string& mode, int32_t carRank, int64_t opponentId,
                       const std::string& result, double seconds);
  // Crates.
  void TrackLootboxWidgetWasOnScreen(const std::string& placement);
  void TrackLootboxInfoOpened(const std::string& source);
  void TrackLootboxOpened(bool free, int32_t count, const std::string& source,
                          const std::string& prizes);
  void TrackLootboxPrizeClaimed(int32_t count, const std::string& prizes);
  // Currencies: no guard, every value kept.
  void TrackSpendVirtualCurrency(const Ptr<wire::Price>& price, const std::string& itemGroup,
                                 const std::string& itemName, const Dictionary& balance,
                                 const Dictionary& parameters = Dictionary::object());
  void TrackEarnVirtualCurrency(const std::string& itemGroup, const std::string& itemName,
                                int32_t funds, int32_t premiumFunds, const Dictionary& balance,
                                const Dictionary& parameters = Dictionary::object());
  void LogSpendVirtualCurrency(const std::string& currency, int32_t amount,
                               const std::string& itemGroup, const std::string& itemName,
                               const Dictionary& balance, const Dictionary& parameters);
  void LogEarnVirtualCurrency(const std::string& currency, int32_t amount,
                              const std::string& itemGroup, const std::string& itemName,
                              const Dictionary& balance, const Dictionary& parameters);
  // "Screen-Garage" is sent as "Garage"; placements the table lacks as they are.
  static std::string CheckPlacement(const std::string& placement);
  // "[12,40]".
  static std::string GetCarsJson(const std::vector<int32_t>& cars);
  // The analytics name of a consumable kind; empty for a kind without one.
  static std::string ConsumableAnalyticName(wire::Consumable consumable);

  // Starts the upload of the buffered events when analytics is available (FlushEvents) or
  // always (Flush), without waiting for it; a failure is reported through LogError.
  void FlushEvents();
  void Flush();

 protected:
  // Installs the event-tracking library with the device's attributes, the buffer file and,
  // where the deployment names the proxy, the upload; flushes once and at every lobby sync
  // and suspension.
  void PostConstruct();
  // Leaves the lobby sync and suspension: a replaced instance (offline mode puts its own in)
  // must not stay subscribed after it is gone.
  void Dispose();
  // The attributes every buffered event carries.
  EventAttributes ContextAttributes();
  // Real seconds since start, unaffected by the time scale.
  virtual double RealTime() const;
  // Posts one error record to the proxy; not awaited.
  virtual void PostRequest(const nlohmann::ordered_json& record);

 private:
  // Whether an event is sent and when its second is taken: the standard guard stores it
  // after the common attributes are built, the early one before.
  enum class Guard { None, Standard, Early };
  template <class F>
  void Send(const std::string& name, Guard guard, F&& own);
  void SendOfGood(const std::string& name, const wire::PurchaseGood& good,
                  const std::string& placement, bool popup);
  void LogVirtualCurrency(const std::string& event, const char* line, const std::string& currency,
                          int32_t amount, const std::string& itemGroup, const std::string& itemName,
                          const Dictionary& balance, const Dictionary& parameters);
  void SendOfCareerOffer(const std::string& name, const ProductManager::CareerOffer& offer,
                         std::optional<bool> popup);
  // The ad events' guard: availability and the repeat check, the second stored at once.
  bool AdmitAdEvent(const std::string& name);
  std::string AdPlacement(wire::VideoOfferType type);
  std::optional<std::string> SessionIdHex();
  // A failed flush is reported without starting another one.
  void ReportError(const std::string& message, const std::string& stackTrace, bool flush);
  Routine AwaitFlush(std::shared_future<void> flush);
  AdsAnalytics adsAnalytics_;
  AdsQuestsAnalytics adsQuestsAnalytics_;
  bool uploadInstalled_ = false;
  std::shared_ptr<EventTracker::JsonFileBuffer> eventsBuffer_;
  std::vector<ErrorLog> receivedErrorsCache_;
  std::map<std::string, int64_t> lastEventsTimestamp_;
  std::string cachedSessionId_;
  std::string cachedSessionIdHex_;
  bool hasCachedSessionId_ = false;
};
