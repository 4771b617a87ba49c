/*
 * Translates the enabling and disabling of components into banner calls on the ads manager.
 * ShowBanner and PauseBanner make opposite calls in their two handlers, so each enable must be
 * matched by one disable to keep the requests balanced. The layout group makes no requests: it
 * listens for the banner being shown or hidden and recalculates its margins each time.
 */
#include "ads/banner_components.h"

#include "ads/ads_manager.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"

REFLECT(ShowBanner, Component, FIELD(bannerPosition), FIELD(bannerSize),
        FIELD(bannerBackgroundColor), METHOD(Show), METHOD(Hide));
REFLECT(PauseBanner, Component, METHOD(Pause), METHOD(Resume));
REFLECT(BannerSafeAreaLayoutGroup, Component);

void ShowBanner::OnEnable() {
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->ShowBanner(bannerPosition, bannerSize);
    const glm::vec4& c = bannerBackgroundColor;
    ads->SetBannerBackgroundColor({c.r, c.g, c.b, c.a});
  }
}

void ShowBanner::OnDisable() {
  if (AdsManager* ads = AdsManager::Instance()) ads->PauseBanner();
}

void ShowBanner::UpdateBannerPosition(BannerPosition position) {
  // Asking for the current position again must not withdraw and repeat the request.
  if (position == bannerPosition) return;
  bannerPosition = position;
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->PauseBanner();
    ads->ShowBanner(bannerPosition, bannerSize);
  }
}

void PauseBanner::OnEnable() {
  if (AdsManager* ads = AdsManager::Instance()) ads->PauseBanner();
}

void PauseBanner::OnDisable() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ResumeBanner();
}

void BannerSafeAreaLayoutGroup::OnEnable() {
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->OnBannerAdShowedEvent += {this, &BannerSafeAreaLayoutGroup::Relayout};
    ads->OnBannerAdHiddenEvent += {this, &BannerSafeAreaLayoutGroup::Relayout};
  }
  // A banner may already be on display when the group is enabled, so the first layout can't wait
  // for an event.
  Relayout();
}

void BannerSafeAreaLayoutGroup::OnDisable() {
  // With no manager left there is nothing to unsubscribe from, so none is asked for.
  if (AdsManager::InstanceExists()) {
    AdsManager* ads = AdsManager::Instance();
    ads->OnBannerAdShowedEvent -= {this, &BannerSafeAreaLayoutGroup::Relayout};
    ads->OnBannerAdHiddenEvent -= {this, &BannerSafeAreaLayoutGroup::Relayout};
  }
}

glm::vec4 BannerSafeAreaLayoutGroup::BannerMargins() const {
  if (!AdsManager::InstanceExists()) return {};
  AdsManager* ads = AdsManager::Instance();
  if (!ads->IsBannerAdBeingDisplayed()) return {};
  auto insets = ads->GetBannerScreenRectOffset();
  if (!insets) return {};
  float scale = 1;
  if (auto* rect = GameObject()->GetComponent<UiRect>())
    if (UiCanvas* canvas = rect->Canvas()) scale = canvas->Scale();
  if (scale <= 0) scale = 1;
  // Order is left, top, right, bottom. A top inset of 100 pixels at scale 2 becomes a margin of
  // 50.
  return glm::vec4(insets->left, insets->top, insets->right, insets->bottom) / scale;
}

void BannerSafeAreaLayoutGroup::Relayout() {
  if (auto* rect = GameObject()->GetComponent<UiRect>()) {
    rect->SetMargin(BannerMargins());
    rect->MarkLayoutDirty();
  }
}
