/*
 * Builds the attribute sets of video-ad events in layers and hands them to a stored callback. A
 * start set is the common attributes plus the placement; the end sets extend it with the time and
 * then the status or revenue, and the quest variants add the stage last. Init supplies both
 * callbacks and has to run before an event can go out; nothing else is kept between calls.
 */
#include "services/analytics/ads_analytics.h"

#include "core/injector.h"
#include "events/career_manager.h"

void AdsAnalytics::Init(TrackCallback track, CommonAttributesCallback commonAttributes) {
  track_ = std::move(track);
  commonAttributes_ = std::move(commonAttributes);
}

std::string AdsAnalytics::PlacementName(wire::VideoOfferType type) {
  // The stage is read at the moment of the call, so the start and end events of one ad can name
  // different placements if the career moves on in between. CareerManager must be resolvable by
  // then.
  return EnumText(type) + "_" +
         std::to_string(DependencyInjector::Resolve<CareerManager>()->CurrentStage());
}

EventAttributes AdsAnalytics::CommonAttributes() const {
  // The callback runs anew for each set. Without one the set starts out empty, and the ad's own
  // attributes are still added.
  return commonAttributes_ ? commonAttributes_() : EventAttributes();
}

void AdsAnalytics::Send(const std::string& event, const EventAttributes& attributes) const {
  // The attributes are built before this check, so the common-attributes callback runs even when
  // there is no track callback.
  if (track_) track_(event, attributes);
}

// --- Setters: one attribute each ---

void AdsAnalytics::SetPlacementAttribute(EventAttributes& attributes, wire::VideoOfferType type) {
  attributes.Add(PlacementAttribute, PlacementName(type));
}

void AdsAnalytics::SetTimeSpentAttribute(EventAttributes& attributes, int32_t seconds) {
  attributes.Add(TimeSpentAttribute, seconds);
}

void AdsAnalytics::SetStatusAttribute(EventAttributes& attributes, bool rewardReceived) {
  // Anything short of a received reward is sent as "canceled"; there is no third status.
  attributes.Add(StatusAttribute, rewardReceived ? CompletedRewardAdState : CanceledRewardAdState);
}

void AdsAnalytics::SetRevenueAttribute(EventAttributes& attributes, double revenue) {
  attributes.Add(RevenueAttribute, revenue);
}

void AdsQuestsAnalytics::SetStageAttribute(EventAttributes& attributes, int32_t stage) {
  attributes.Add(StageAttribute, stage);
}

// --- Builders ---

EventAttributes AdsAnalytics::GetStartAdAttributes(wire::VideoOfferType type) {
  EventAttributes attributes = CommonAttributes();
  SetPlacementAttribute(attributes, type);
  return attributes;
}

EventAttributes AdsAnalytics::GetCommonAttributes(wire::VideoOfferType type, int32_t seconds) {
  EventAttributes attributes = GetStartAdAttributes(type);
  SetTimeSpentAttribute(attributes, seconds);
  return attributes;
}

EventAttributes AdsAnalytics::GetEndRewardAdAttributes(wire::VideoOfferType type, int32_t seconds,
                                                       bool rewardReceived) {
  EventAttributes attributes = GetCommonAttributes(type, seconds);
  SetStatusAttribute(attributes, rewardReceived);
  return attributes;
}

EventAttributes AdsAnalytics::GetEndInterstitialAttributes(wire::VideoOfferType type,
                                                           int32_t seconds, double revenue) {
  EventAttributes attributes = GetCommonAttributes(type, seconds);
  // The revenue goes out as given, without rounding or a currency.
  SetRevenueAttribute(attributes, revenue);
  return attributes;
}

// --- Senders ---

void AdsAnalytics::StartTrackingRewardAd(const std::string& event, wire::VideoOfferType type) {
  Send(event, GetStartAdAttributes(type));
}

void AdsAnalytics::StartTrackingInterstitial(const std::string& event, wire::VideoOfferType type) {
  Send(event, GetStartAdAttributes(type));
}

void AdsAnalytics::EndTrackingRewardAd(const std::string& event, wire::VideoOfferType type,
                                       int32_t seconds, bool rewardReceived) {
  Send(event, GetEndRewardAdAttributes(type, seconds, rewardReceived));
}

void AdsAnalytics::EndTrackingInterstitial(const std::string& event, wire::VideoOfferType type,
                                           int32_t seconds, double revenue) {
  Send(event, GetEndInterstitialAttributes(type, seconds, revenue));
}

void AdsQuestsAnalytics::StartTrackingAdQuestStage(const std::string& event,
                                                   wire::VideoOfferType type, int32_t stage) {
  EventAttributes attributes = GetStartAdAttributes(type);
  SetStageAttribute(attributes, stage);
  Send(event, attributes);
}

void AdsQuestsAnalytics::EndTrackAdQuestStage(const std::string& event, wire::VideoOfferType type,
                                              int32_t seconds, bool rewardReceived, int32_t stage) {
  // Adding the stage to the finished reward set keeps the reward event's attributes and their
  // order, with one more at the end.
  EventAttributes attributes = GetEndRewardAdAttributes(type, seconds, rewardReceived);
  SetStageAttribute(attributes, stage);
  Send(event, attributes);
}
