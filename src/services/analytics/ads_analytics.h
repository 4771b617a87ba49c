#pragma once
// The builders of the video-ad events: each set is the common attributes of the moment followed
// by the ad's own ("placement", then the time shown, the outcome or the revenue), handed to the
// track callback under the event name the analytics service gives. The service decides whether
// an event goes out; these only build and send it. Missing callbacks do nothing.

#include <cstdint>
#include <functional>
#include <string>

#include "services/analytics/event_attributes.h"
#include "wire/VideoOfferType.h"

class AdsAnalytics {
 public:
  using TrackCallback = std::function<void(const std::string&, const EventAttributes&)>;
  using CommonAttributesCallback = std::function<EventAttributes()>;

  static constexpr const char* PlacementAttribute = "placement";
  static constexpr const char* StatusAttribute = "status";
  static constexpr const char* TimeSpentAttribute = "time_spent";
  static constexpr const char* RevenueAttribute = "revenue";
  static constexpr const char* CompletedRewardAdState = "completed";
  static constexpr const char* CanceledRewardAdState = "canceled";

  virtual ~AdsAnalytics() = default;

  void Init(TrackCallback track, CommonAttributesCallback commonAttributes);

  void StartTrackingRewardAd(const std::string& event, wire::VideoOfferType type);
  void StartTrackingInterstitial(const std::string& event, wire::VideoOfferType type);
  void EndTrackingRewardAd(const std::string& event, wire::VideoOfferType type, int32_t seconds,
                           bool rewardReceived);
  void EndTrackingInterstitial(const std::string& event, wire::VideoOfferType type, int32_t seconds,
                               double revenue);

  EventAttributes GetStartAdAttributes(wire::VideoOfferType type);
  EventAttributes GetEndRewardAdAttributes(wire::VideoOfferType type, int32_t seconds,
                                           bool rewardReceived);
  EventAttributes GetEndInterstitialAttributes(wire::VideoOfferType type, int32_t seconds,
                                               double revenue);
  // The common attributes with the placement and the time shown.
  EventAttributes GetCommonAttributes(wire::VideoOfferType type, int32_t seconds);

  static void SetPlacementAttribute(EventAttributes& attributes, wire::VideoOfferType type);
  static void SetTimeSpentAttribute(EventAttributes& attributes, int32_t seconds);
  static void SetStatusAttribute(EventAttributes& attributes, bool rewardReceived);
  static void SetRevenueAttribute(EventAttributes& attributes, double revenue);

  // The offer type's name, "_" and the player's current career stage: "RACE_RESULT_2".
  static std::string PlacementName(wire::VideoOfferType type);

 protected:
  EventAttributes CommonAttributes() const;
  void Send(const std::string& event, const EventAttributes& attributes) const;

 private:
  TrackCallback track_;
  CommonAttributesCallback commonAttributes_;
};

// The ad quest's stages: the ad events with the stage number added last.
class AdsQuestsAnalytics : public AdsAnalytics {
 public:
  static constexpr const char* StageAttribute = "ad_quest_stage";

  void StartTrackingAdQuestStage(const std::string& event, wire::VideoOfferType type,
                                 int32_t stage);
  void EndTrackAdQuestStage(const std::string& event, wire::VideoOfferType type, int32_t seconds,
                            bool rewardReceived, int32_t stage);

  static void SetStageAttribute(EventAttributes& attributes, int32_t stage);
};
