/*
 * Builds and refreshes the pages of the lobby. InitPage injects the services, has the page kind
 * set up its tiles in InitPageInternal and then lays out the rows and columns made there;
 * UpdatePage later refreshes locks, marks and counters, and does nothing until InitPage has
 * finished. Tiles made in code are copies of one template, and InitLobbyTile registers them so
 * that their new marks feed the badge on the page's button. Event tiles and feature tiles are also
 * kept in lists of their own, to be updated together. What the player has already seen, such as
 * tiles shown locked and briefings opened, comes from the profile's cross-session data.
 */
#include "lobby/lobby_pages.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ads/quest/ad_quest_manager.h"
#include "ads/quest/ad_quest_screen.h"
#include "cars/car_asset_manager.h"
#include "cars/dealer/cars_filter.h"
#include "cars/garage/garage_screen.h"
#include "core/extensions/game_domain_extensions.h"
#include "core/in_app_notification_counter.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "events/season_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "lobby/event_tiles.h"
#include "lobby/feature_tiles.h"
#include "lobby/lobby_screen.h"
#include "lobby/main_tile_frame.h"
#include "lobby/side_panels.h"
#include "lobby/special_offer_tile.h"
#include "lobby/top_panel.h"
#include "platform/deployment.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/race_career.h"
#include "race/screens/repair_choice_screen.h"
#include "rewards/gifts/gifts_manager.h"
#include "rewards/race_pass/race_pass_lobby_tile.h"
#include "rewards/vip/vip_manager.h"
#include "services/analytics/funnel_analytics.h"
#include "services/video_offers_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/goods/shop_scroll_notify_utility.h"
#include "social/profile/profile_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/timer.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "upgrades/model/upgrades_helper.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/Career.h"
#include "wire/Config.h"
#include "wire/Distance.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodShopTile.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"

REFLECT_ENUM(LobbyPage::TileType, Market, Storage, Upgrades, CarDealer, Team, MyCars,
             Customization);
// The page code tests the tile references it is given for null, those listed as FIELD as well as
// the OPTIONAL ones, so a template without some tile gives a page without it. Keep that test when
// adding a tile.
REFLECT(LobbyPage, Component, FIELD(pageType), FIELD(tileTemplate), OPTIONAL(tilesLayoutTransform),
        OPTIONAL(pageButtonNewMarkGO), OPTIONAL(pageButtonNewMarkLabel), OPTIONAL(crewPanel),
        METHOD(OnMyCarsBtn));
REFLECT(LobbyPageWithEvents, LobbyPage);
REFLECT(LobbyPageHome, LobbyPageWithEvents, FIELD(freeRewardTile), FIELD(onlineTile),
        FIELD(eventsTile), OPTIONAL(adQuestTimerRoot), OPTIONAL(nextAdQuestTimer),
        OPTIONAL(adQuestButtonImage), OPTIONAL(adQuestNotificationGO),
        FIELD(availableAdQuestSprite), FIELD(unavailableAdQuestSprite));
REFLECT(LobbyPageRace, LobbyPageWithEvents, OPTIONAL(onlineTile), OPTIONAL(eventsTile),
        OPTIONAL(careerStageCounter));
REFLECT(LobbyPageSeasons, LobbyPageWithEvents, FIELD(seasonLeaderboardTile));
REFLECT(LobbyPageHardcore, LobbyPageWithEvents);
REFLECT(LobbyPageCareer, LobbyPageWithEvents);
// The garage and the store derive from LobbyPage itself, not from LobbyPageWithEvents, so their
// InitPageInternal calls no base version and starts with the feature tiles instead.
REFLECT(LobbyPageGarage, LobbyPage, FIELD(upgradesTile), FIELD(mechanicTile), FIELD(carDealerTile),
        FIELD(marketTile), FIELD(storageTile), OPTIONAL(customizationTile), OPTIONAL(vipTile),
        OPTIONAL(settingsTile));
REFLECT(LobbyPageStore, LobbyPage, FIELD(storeTile), FIELD(carDealerTile), FIELD(fortuneWheelTile),
        FIELD(freeGiftTile), FIELD(dailyGiftTile), FIELD(offerBanners), FIELD(racePassTile));

namespace {

// The ad quest where its videos and configuration are there; else a ticker says why not.
void OpenAdQuest() {
  auto quest = DependencyInjector::Resolve<AdQuestManager>();
  if (quest->IsQuestAvailable())
    DependencyInjector::Resolve<UIManager>()->Open<AdQuestScreen>();
  else
    DependencyInjector::Resolve<TickersManager>()->ShowMessage("labelShopFreeNon");
}

// Marked while today's quest video waits; once it is watched, the time to the next day.
void MarkAdQuest(LobbyTile& tile, int64_t now) {
  // There are three outcomes. With the quest open, today's stage not collected, a video ready and
  // the reward available, the mark reads "1" and the free reward text. With the quest open and
  // today's stage collected, it shows the countdown. Otherwise, for example when no video is ready
  // or the whole quest is completed, the first argument is false and no mark shows, though a label
  // is still passed.
  auto quest = DependencyInjector::Resolve<AdQuestManager>();
  const bool open = quest->IsQuestAvailable() && !quest->IsCompleted();
  const int32_t today = quest->Today();
  const bool taken = quest->IsStageCollected(today);
  if (open && !taken && quest->IsAdAvailable() && quest->IsCurrentRewardAvailable(today))
    tile.SetTileMark(true, Format("{0} {1}", 1, Localize("lblFreeReward")), true);
  else
    tile.SetTileMark(open && taken, LobbyPageStore::DailyGiftTimeLabel(now), false);
}

// Each kind of event keeps the hue of its area on its tile.
const char* StyleFor(wire::EventType type) {
  using E = wire::EventType;
  // Kinds without a case take the plain style. Among those the pages below build are CAR_SERIES,
  // DRIFT_SEASON and SHORT_TERM_LEADERBOARD, so a new kind needs a case here only if it is to have
  // an area's hue.
  switch (type) {
    case E::CAREER:
    case E::SEASON:
    case E::REALTIME_BET:
    case E::DRIFT_REALTIME:
    case E::SPECIAL_RACE_SET:
      return "tile_race";
    case E::CAR_INTRODUCTION:
    case E::RATING_LADDER:
      return "tile_garage";
    case E::TEAM_TOURNAMENT:
    case E::RUMBLE:
    case E::UNDERGROUND_CHALLENGE:
    case E::DRIVERS_BATTLE:
    case E::CLAN_TOURNAMENT:
      return "tile_store";
    default:
      return "tile";
  }
}

// The lean of every plate: a tile below another sits this far to the left per unit of height.
constexpr float kLean = 0.21256f;  // tan 12°

// Without settings or a profile the locks are built from empty bytes, so callers can ask about any
// content without testing for a profile first. The object is made anew on each call and reflects
// the profile at that moment; it is not meant to be kept across updates.
Locks LocksOf(Settings* settings) {
  if (!settings || !settings->Profile()) return Locks(wire::Bytes{});
  return Locks(settings->Profile()->Thrift()->UnlockedContent());
}

}  // namespace

// --- helpers ---

std::string LobbyPageHelper::GetDistance(wire::Distance distance) {
  // The distance is read out of the enum value's own name: its digits are collected in order, and
  // the ending decides how they are shown. Renaming a value in the wire definition therefore
  // changes what the player reads.
  const std::string name(wire::EnumName(distance));
  std::string digits;
  for (char c : name) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // A length in feet is one number: its digits read as a fraction ("8/5" for 85 ft) would name
  // another race.
  if (name.ends_with("FT")) return Format(Localize("labelDistanceFeet"), "<b>" + digits + "</b>");
  // A name with one digit or none is returned as it stands, so DISTANCE_0 gives a bare "0". With
  // two digits the first is the bold numerator and the second the denominator: "14" becomes a bold
  // 1, a slash and 4. Digits after the second are not shown.
  if (digits.size() <= 1) return digits;
  return Format("<b>{0}</b>/{1}", std::string(1, digits[0]), std::string(1, digits[1]));
}

// Adds the miles text around GetDistance. A length in feet already carries its unit from there,
// and wrapping it again would show two units; DISTANCE_0 stays a bare number.
std::string LobbyPageHelper::GetDistanceWithUnit(wire::Distance distance) {
  const std::string name(wire::EnumName(distance));
  if (name.ends_with("FT") || distance == wire::Distance::DISTANCE_0) return GetDistance(distance);
  return Format(Localize("labelDistanceMiles"), GetDistance(distance));
}

glm::vec4 LobbyPageHelper::GetDistanceBackgroundPadding(float left) {
  return {left, 10, 10, 10};
}

// Counts the goods of the shop's "free" tab that can be taken now. The home page adds the count to
// its badge and the store page shows it on the free gift tile, so both agree. A shop whose goods
// have not arrived gives 0.
int LobbyPageHelper::CountToWatchOffers(Settings* settings) {
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  if (!shop || !shop->PurchaseGoods || !shop->PurchaseGoods->Shop() ||
      !shop->PurchaseGoods->Shop()->Tabs())
    return 0;
  // Without settings the time is 0, so only goods with no waiting time at all would count.
  int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
  for (const Ptr<wire::GoodShopTabConfig>& tab : *shop->PurchaseGoods->Shop()->Tabs()) {
    if (!tab) continue;
    std::string name = tab->Name();
    // The tab's name is compared without regard to case. The characters go through unsigned char
    // because std::tolower is undefined for negative values, which a plain char can hold for bytes
    // above 127.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The first tab named "free" that has a tile list ends the search, even when its count is 0. A
    // "free" tab without a tile list is passed over and the search goes on.
    if (name != "free" || !tab->Tiles()) continue;
    int count = 0;
    for (const Ptr<wire::GoodShopTile>& tile : *tab->Tiles()) {
      // A tile that is null or whose good is unknown to the shop is not counted. The comparison
      // includes the moment itself: a good that is free from 800 counts when the server time is
      // 800.
      Ptr<wire::PurchaseGood> good = tile ? shop->TryFindGood(tile->GoodId()) : nullptr;
      if (good && NextFreeTime(*shop, *good) <= now) ++count;
    }
    return count;
  }
  return 0;
}

// A good is free only when both waits are over, so the later of the two times counts. With a next
// available time of 500 and a cooldown ending at 800 the answer is 800. Where there is no
// cooldown, the end is set back to 0, so whatever the failed lookup left in it has no say.
int64_t LobbyPageHelper::NextFreeTime(const ShopScrollManager& shop,
                                      const wire::PurchaseGood& good) {
  int64_t cooldownEnd = 0;
  if (!shop.TryGetMaxCooldownTimestamp(good, cooldownEnd)) cooldownEnd = 0;
  return std::max<int64_t>(good.NextAvailableTime(), cooldownEnd);
}

Ptr<UiSprite> LobbyPageHelper::LoadGarageSprite() {
  // The garage emblem is a picture of our own; no cached scene background to drop.
  return DependencyInjector::Resolve<UIAssetManager>()->LoadSprite(GarageSpritePath);
}

// Puts the current car's picture on a tile in place of its emblem. A big tile uses its big picture
// element and falls back to the small one when it has none. Without a picture of the car the tile
// keeps the emblem it had. The home page calls this again at every update, so it must stay
// repeatable.
void LobbyPageHelper::ShowCurrentCar(LobbyTile* tile, bool garageButton) {
  if (!tile) return;
  UiPicture* emblem = LobbyTile::IsBig(tile->TileType()) ? tile->backgroundImageBig.get()
                                                         : tile->backgroundImageSmall.get();
  if (!emblem) emblem = tile->backgroundImageSmall.get();
  if (!emblem) return;
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  Ptr<Texture2D> picture = assets->GetCurrentCarPicture(garageButton);
  if (!picture) return;
  CarAssetManager::ShowThumbnail(emblem, picture);
  // A car wants more room than an emblem: most of the tile's width, in the picture's shape.
  UiRect* tileRect = tile->GameObject()->GetComponent<UiRect>();
  UiRect* rect = emblem->GameObject()->GetComponent<UiRect>();
  // The picture is already on the tile at this point; only the sizing is given up when a rect is
  // missing. The width test also keeps the division for the aspect below from dividing by zero.
  if (!tileRect || !rect || picture->Width() <= 0) return;
  const glm::vec2 size = tileRect->Size();
  const float aspect = static_cast<float>(picture->Height()) / static_cast<float>(picture->Width());
  // The width is a share of the tile's width, then capped so that the height fits. For a small
  // tile of 300 by 100 and a picture of 512 by 256, the aspect is 0.5 and the width starts at 186;
  // the cap is 100 * 0.62 / 0.5 = 124, which gives 124 by 62. A square picture on the same tile is
  // capped at 95 and becomes 95 by 95.
  float w = size.x * (LobbyTile::IsBig(tile->TileType()) ? 0.86f : 0.62f);
  // A square garage picture has the car across its middle: it may take the tile's height.
  w = std::min(w, size.y * (aspect >= 1 ? 0.95f : 0.62f) / aspect);
  rect->SetSize({w, w * aspect});
}

// --- LobbyPage ---

Ptr<CrossSessionData> LobbyPage::Cross() const {
  if (!settings || !settings->Profile()) return nullptr;
  return settings->Profile()->CrossSessionData;
}

// The order matters. Injection comes first, because the pages use their services while they build.
// The layout comes after InitPageInternal, because that call makes the sublayouts and fills them.
// The flag is set last, so an UpdatePage that arrives while the page is still being built is
// ignored.
void LobbyPage::InitPage() {
  DependencyInjector::InjectObject(*this);
  if (LobbyCrewPanel* crew = crewPanel.get()) crew->Init();
  InitPageInternal();
  ArrangeSublayouts();
  initialised_ = true;
}

// Pages that need fresh marks while still being built call UpdatePageInternal directly, since this
// way in is closed until InitPage has ended.
void LobbyPage::UpdatePage() {
  if (!initialised_) return;
  UpdateCrew();
  UpdatePageInternal();
}

void LobbyPage::UpdateCrew() {
  if (LobbyCrewPanel* crew = crewPanel.get()) crew->UpdateCrew();
}

void LobbyPage::OnLobbyPageDestroyed() {
  if (LobbyCrewPanel* crew = crewPanel.get()) crew->OnCrewPanelDestroyed();
  OnLobbyPageDestroyedInternal();
}

// Counts the registered tiles that carry the new mark; references whose tile has gone are skipped.
// A tile that never went through InitLobbyTile is not counted, whatever its mark. The home page
// adds the free offers to this number.
int LobbyPage::CountNotification() {
  int n = 0;
  for (const Ref<LobbyTile>& tile : tiles_) {
    if (tile && tile->IsNew()) ++n;
  }
  return n;
}

// Looks through the registered tiles for the first with an event of this type and returns null if
// there is none. A tile that CreateAndInitEventTile made for DRIFT_REALTIME carries REALTIME_BET,
// so it is found under that type.
EventTile* LobbyPage::GetEventTile(wire::EventType type) const {
  for (const Ref<LobbyTile>& tile : tiles_) {
    if (!tile) continue;
    if (auto* event = tile->GameObject()->GetComponent<EventTile>();
        event && event->EventType == type)
      return event;
  }
  return nullptr;
}

// Runs at page updates and also whenever a registered tile's new label changes, through the
// subscription made in InitLobbyTile. A page without a badge leaves at once; a count of 0 hides
// the badge.
void LobbyPage::UpdatePageNotificationCount() {
  SceneObject* badge = pageButtonNewMarkGO.get();
  if (!badge) return;
  int count = CountNotification();
  badge->SetActive(count > 0);
  if (UiText* label = pageButtonNewMarkLabel.get()) label->SetText(Format("{0:0}", count));
}

// Shares the badge and its label with UpdatePageNotificationCount. The "!" stands for something
// new without a number, and whichever of the two methods runs last decides what the badge shows.
void LobbyPage::SetPageMark(bool on) {
  SceneObject* badge = pageButtonNewMarkGO.get();
  if (!badge) return;
  badge->SetActive(on);
  if (UiText* label = pageButtonNewMarkLabel.get()) label->SetText("!");
}

void LobbyPage::OnMyCarsBtn() {
  // A press while any scene load is under way (its overlay is up) would load twice.
  if (leavingForGarage_ || uiManager->IsLoadingShown() || uiManager->HasSceneLoadingOperation())
    return;
  // Set before the load is started, so a second press is refused even if neither the overlay nor
  // the loading operation can be seen yet.
  leavingForGarage_ = true;
  uiManager->LoadScene(SceneName::Garage, &GarageScreen::StaticType(), {}, false, {});
}

SceneObject* LobbyPage::CreateVerticalSublayout(SceneObject* parent, float spacing,
                                                float leftPadding) {
  return CreateSublayout(parent, true, spacing, leftPadding);
}

SceneObject* LobbyPage::CreateHorizontalSublayout(SceneObject* parent, float spacing,
                                                  float leftPadding) {
  return CreateSublayout(parent, false, spacing, leftPadding);
}

// Only makes the object and notes how it is to be laid out; its children get their positions and
// it gets its size in ArrangeSublayouts. The local Ptr ends with this call, so the returned
// pointer relies on the parent keeping its new child.
SceneObject* LobbyPage::CreateSublayout(SceneObject* parent, bool vertical, float spacing,
                                        float leftPadding) {
  std::string name = vertical ? "VerticalSublayout" : "HorizontalSublayout";
  // The number counts sublayouts of both directions together, and the first has none. The seasons
  // page thus gets "VerticalSublayout", "HorizontalSublayout-2" and "VerticalSublayout-3".
  // Inserting a sublayout renames those after it, which matters to anything that finds them by
  // path.
  if (sublayouts_.size() > 0) name += "-" + std::to_string(sublayouts_.size() + 1);
  Ptr<SceneObject> o = New<SceneObject>(name);
  o->SetParent(parent);
  auto rect = o->AddComponent<UiRect>();
  rect->SetAnchor(Anchor::top_left);
  sublayouts_.push_back({Ref<SceneObject>(o.get()), vertical, spacing, leftPadding});
  return o.get();
}

// Example for a column with spacing 10 holding a tile 300 wide above one 200 wide, both 100 high.
// The height is 210, and the shear is 0.21256 * (210 - 100), about 23.4. The upper tile stands at
// x 23.4, y 0, and the lower at x 0, y 110. The column is about 323.4 wide, as far as the upper
// tile reaches. With the widths swapped the lower tile reaches furthest, and the column is 300
// wide.
void LobbyPage::ArrangeSublayouts() {
  // Innermost first: a sublayout inside another is measured before its parent.
  for (auto it = sublayouts_.rbegin(); it != sublayouts_.rend(); ++it) {
    // A parent is always recorded before a sublayout made inside it, because it must exist to be
    // passed as the parent. Walking the list backwards therefore sizes the inner one first, and an
    // object that has gone since is skipped.
    SceneObject* o = it->object.get();
    if (!o) continue;
    std::vector<UiRect*> rects;
    for (const auto& child : o->Children()) {
      // Inactive children get neither a position nor room. Showing one of them later does not make
      // room for it by itself; the sublayout has to be arranged again.
      if (!child->ActiveSelf()) continue;
      if (auto* r = child->GetComponent<UiRect>()) rects.push_back(r);
    }
    float along = 0, across = 0;
    for (UiRect* r : rects) {
      glm::vec2 s = r->Size();
      along += (it->vertical ? s.y : s.x);
      across = std::max(across, it->vertical ? s.x : s.y);
    }
    // Spacing lies only between neighbours, so n tiles have n - 1 gaps. The test for an empty list
    // is needed because size() - 1 would wrap round to a huge unsigned number.
    if (!rects.empty()) along += it->spacing * static_cast<float>(rects.size() - 1);
    // Stacked plates share one slanted edge: each lower tile moves left along the lean.
    float shear = it->vertical ? kLean * (along - (rects.empty() ? 0 : rects.back()->Size().y)) : 0;
    float cursor = 0;
    // A column is as wide as its tiles reach: a narrow tile on top, moved furthest right,
    // need not reach as far as the column's widest tile would there.
    float reach = 0;
    for (UiRect* r : rects) {
      r->SetAnchor(Anchor::top_left);
      if (it->vertical) {
        // The cursor is the tile's top edge, and the tile moves left by the lean for that depth.
        // The shear is the lean at the top of the last tile, so that one ends up exactly at the
        // left padding and none goes further left.
        r->SetPos({it->leftPadding + shear - kLean * cursor, cursor});
        reach = std::max(reach, shear - kLean * cursor + r->Size().x);
        cursor += r->Size().y + it->spacing;
      } else {
        r->SetPos({it->leftPadding + cursor, 0});
        cursor += r->Size().x + it->spacing;
      }
    }
    // The padding is part of the size: a positive one makes the sublayout wider and pushes its
    // tiles right, while a negative one draws both back.
    glm::vec2 size = it->vertical ? glm::vec2(reach + it->leftPadding, along)
                                  : glm::vec2(along + it->leftPadding, across);
    if (auto* rect = o->GetComponent<UiRect>()) rect->SetSize(size);
  }
  // The sublayouts have only now got their real sizes, so the container that holds them has to lay
  // itself out again.
  if (SceneObject* root = tilesLayoutTransform.get()) {
    if (auto* rect = root->GetComponent<UiRect>()) rect->MarkLayoutDirty();
  }
}

// Copies the page's tile template under the parent and registers the copy through InitLobbyTile,
// which also sizes it. Returns null when the copy cannot be made or has no LobbyTile, so callers
// must test the result before they use it.
LobbyTile* LobbyPage::InstantiateTile(LobbyTileType type, glm::vec2 size, SceneObject* parent,
                                      const std::string& name) {
  // Right-to-left languages get their texts fixed as the copy is made.
  Ptr<SceneObject> o =
      DependencyInjector::Resolve<UIAssetManager>()->InstantiatePrefab(tileTemplate, parent);
  if (!o) return nullptr;
  o->SetName(name);
  auto* tile = o->GetComponent<LobbyTile>();
  if (!tile) {
    Log::Error(Format("the tile template {0} has no lobby tile", tileTemplate));
    return nullptr;
  }
  InitLobbyTile(tile, size, &type);
  return tile;
}

// Takes a tile into the page: it is counted for the badge, and changes of its new label refresh
// the badge. Call it once per tile, since a second call would list and subscribe the tile twice
// and its mark would count as two. Tiles from the template pass no type and so keep the size they
// were laid out with. The tile is also switched on here, so a caller that wants it hidden must do
// that afterwards.
void LobbyPage::InitLobbyTile(LobbyTile* tile, glm::vec2 size, const LobbyTileType* type) {
  if (!tile) return;
  tiles_.push_back(Ref<LobbyTile>(tile));
  tile->LabelNewHasUpdated += {this, &LobbyPage::UpdatePageNotificationCount};
  if (type) tile->SetTileSize(*type, size);
  tile->GameObject()->SetActive(true);
}

// Makes a plain tile that opens something, as opposed to an event tile. One callback serves
// presses while the tile is open, the other presses while it is locked. The tile is already
// registered when its new mark is set, so the page's badge can take the mark in.
LobbyTile* LobbyPage::CreateLobbyDesktopTile(LobbyTileType type, SceneObject* parent, bool isNew,
                                             bool isLocked, const Ptr<UiSprite>& background,
                                             const std::string& title, glm::vec2 size,
                                             float fontSize, Callback<> pressed,
                                             Callback<> lockedPressed, const std::string& name) {
  LobbyTile* tile = InstantiateTile(type, size, parent, name);
  if (!tile) return nullptr;
  tile->SetTileName(title, fontSize);
  tile->SetIsLocked(isLocked);
  tile->SetIsNew(isNew);
  tile->SetIsLoading(false);
  tile->OnEnabledTileClick = std::move(pressed);
  tile->OnDisabledTileClick = std::move(lockedPressed);
  tile->SetBackground(background);
  return tile;
}

// Makes a tile and gives it the event component for its kind, which then looks after its texts and
// state. The result is null only if the tile itself could not be made. For a kind without an event
// class the plain tile comes back; it is not in the list that UpdateEventTiles goes through.
LobbyTile* LobbyPage::CreateAndInitEventTile(LobbyTileType type, glm::vec2 size,
                                             wire::EventType eventType, SceneObject* parent,
                                             const std::string& suffix, int index, float fontSize) {
  LobbyTile* tile = InstantiateTile(type, size, parent, "EventTile");
  if (!tile) return nullptr;
  tile->GameObject()->SetName("EventTile-" + std::string(wire::EnumName(eventType)) + suffix);
  if (auto* styled = tile->GameObject()->GetComponent<UiStyled>())
    styled->SetStyle(StyleFor(eventType));
  const TypeInfo* kind = EventTile::ClassFor(eventType);
  if (!kind) return tile;
  auto event = Cast<EventTile>(tile->GameObject()->AddComponent(*kind));
  if (!event) return tile;
  // The online drift race shares its type with the online bet race, so both are found and updated
  // as REALTIME_BET. The object's name and its style above still use the type that was asked for.
  // Type and index are set before Init, so that Init can read them.
  event->EventType =
      eventType == wire::EventType::DRIFT_REALTIME ? wire::EventType::REALTIME_BET : eventType;
  event->CurrentIndex = index;
  event->Init(fontSize);
  eventTiles_.push_back(Ref<EventTile>(event.get()));
  return tile;
}

// Takes over the event tiles that the page's template already holds. Those already listed are
// skipped, for example the ones built in code, because a second Init and a second registration
// would count their marks twice. The empty size and the missing type leave their layout alone.
void LobbyPage::InitTemplateEventTiles() {
  for (EventTile* event : GameObject()->GetComponentsInChildren<EventTile>(true)) {
    bool known = std::any_of(eventTiles_.begin(), eventTiles_.end(),
                             [&](const Ref<EventTile>& e) { return e.get() == event; });
    if (known) continue;
    event->Init(38);
    eventTiles_.push_back(Ref<EventTile>(event));
    if (LobbyTile* tile = event->Tile()) InitLobbyTile(tile, {}, nullptr);
  }
}

void LobbyPage::UpdateEventTiles() {
  for (const Ref<EventTile>& event : eventTiles_) {
    if (EventTile* e = event.get()) e->UpdateTile();
  }
}

// Collects and starts the feature tiles below the page. It adds to the list without looking for
// doubles, so a page calls it once, while it is being built.
void LobbyPage::InitFeatureTiles() {
  for (LobbyFeatureTile* tile : GameObject()->GetComponentsInChildren<LobbyFeatureTile>(true)) {
    lobbyTiles.push_back(Ref<LobbyFeatureTile>(tile));
    tile->Init();
  }
}

void LobbyPage::UpdateFeatureTiles() {
  for (const Ref<LobbyFeatureTile>& t : lobbyTiles) {
    if (LobbyFeatureTile* tile = t.get()) tile->UpdateTile();
  }
}

// --- home ---

void LobbyPageHome::InitPageInternal() {
  LobbyPageWithEvents::InitPageInternal();
  InitFeatureTiles();
  // A negative value means that no event type has been recorded yet. The first visit then sets
  // one: the online bet race if the career stands at stage number 8, and the career itself
  // otherwise, also when the profile has no career.
  if (Ptr<CrossSessionData> cross = Cross(); cross && cross->LastPlayedEventType() < 0) {
    Ptr<wire::Career> career = settings->Profile()->Career;
    cross->SetLastPlayedEventType(static_cast<int32_t>(career && career->CurrentStageNr() == 8
                                                           ? wire::EventType::REALTIME_BET
                                                           : wire::EventType::CAREER));
  }
  // A page without a layout container of its own builds its tiles straight under the page object.
  // The other pages that build columns do the same.
  SceneObject* root = tilesLayoutTransform ? tilesLayoutTransform.get() : GameObject();
  SceneObject* first = CreateVerticalSublayout(root, VerticalLayoutSpacing);
  LobbyTile* garage = CreateLobbyDesktopTile(
      LobbyTileType::SmallHorizontal, first, false, false, LobbyPageHelper::LoadGarageSprite(),
      Localize("labelLobbyButtonGarage"), GarageAndCarSeriesTileSize, 38,
      {{this, &LobbyPage::OnMyCarsBtn}}, {}, "Tile-MyCars");
  // Kept so that UpdatePageInternal can put the picture of a newly chosen car on this tile.
  garageTile_ = garage;
  LobbyPageHelper::ShowCurrentCar(garage, true);
  if (garage) {
    garage->GameObject()->AddComponent<LobbyTileInfo>();
    if (auto* styled = garage->GameObject()->GetComponent<UiStyled>())
      styled->SetStyle("tile_garage");
    // Up from the first tile leads the keys to the bar's profile button, which lies more beside
    // than above it.
    auto* top = uiManager->GetTopPanel<TopPanel>();
    auto* selectable = garage->GameObject()->GetComponent<UiSelectable>();
    if (top && top->backButton && selectable) selectable->nav_up = top->backButton->GameObject();
  }
  LobbyTile* series =
      CreateAndInitEventTile(LobbyTileType::SmallHorizontal, GarageAndCarSeriesTileSize,
                             wire::EventType::CAR_SERIES, first, "", 0, 38);
  carSeriesLobbyTile_ = series;
  // The race badge on the navigation bar counts this tile's NEW mark on every page, also while
  // the lobby opens on another one (back from the garage scene) and the hub waits for its first
  // update: the tile, which asks no server, takes its look at once.
  if (series)
    if (auto* event = series->GameObject()->GetComponent<EventTile>()) event->UpdateTile();
  SceneObject* second = CreateVerticalSublayout(root, 10);
  second->SetName("VerticalSublayout-Career");  // a path of its own for scenarios and tutorials
  LobbyTile* career =
      CreateAndInitEventTile(LobbyTileType::Big, CareerTileSize, wire::EventType::CAREER, second,
                             "", 0, CareerLabelFontSize);
  // The career's frame and hue mark it as the hub's main tile.
  if (career) {
    if (auto* styled = career->GameObject()->GetComponent<UiStyled>())
      styled->SetStyle("tile_race");
    if (SceneObject* frame = career->GameObject()->Find("Frame")) {
      frame->SetActive(true);
      career->GameObject()->AddComponent<LobbyMainTileFrame>()->frame = frame;
    }
    // The lime chevrons on its band say it is where the player goes next.
    Ptr<SceneObject> go = New<SceneObject>("Go");
    go->SetParent(career->GameObject());
    auto rect = go->AddComponent<UiRect>();
    rect->SetAnchor(Anchor::bottom_right);
    rect->SetPos({-90, -2});
    rect->SetSize({68, 68});
    auto picture = go->AddComponent<UiPicture>();
    picture->SetPicture("chevron-double-right");
    UiColor volt;
    if (UiColor::Parse("volt", volt)) picture->color = volt;
  }
  // The columns go before the template's own tiles.
  for (SceneObject* column : {second, first}) {
    if (auto* rect = column->GetComponent<UiRect>()) rect->SetDepth(-1);
    // Each column goes to the very front, so the one handled last ends up first. Taking the second
    // column before the first gives the garage column, then the career column, then the template's
    // tiles. Swapping the two in the loop would swap them on the screen.
    column->SetSiblingIndex(0);
  }
  if (career) {
    // The career tile becomes the screen's selected item whatever was selected before, so keys and
    // pad start on it.
    if (auto* screen = GameObject()->GetComponentInParent<ScreenController>())
      screen->SelectedItem = career->GameObject();
  }
  for (const Ref<LobbyTile>& nav : {onlineTile, eventsTile}) {
    if (LobbyTile* t = nav.get()) InitLobbyTile(t, {}, nullptr);
  }
  // The button's parts must be found before they can be refreshed, because the refresh silently
  // passes over a reference that is still empty.
  FindAdQuestButton();
  RefreshAdQuestButton();
  RefreshCarSeriesRecommendation();
}

// The ad quest button belongs to the lobby screen's navigation, not to this page, so it is looked
// up by path from the screen. Only references still empty are filled, so parts named in the
// template win. A screen without the button leaves them empty, and the refresh then has nothing to
// show there.
void LobbyPageHome::FindAdQuestButton() {
  auto* lobby = GameObject()->GetComponentInParent<LobbyScreen>();
  SceneObject* button = lobby ? lobby->GameObject()->Find("Navigation/Button-AdQuest") : nullptr;
  if (!button) return;
  if (!adQuestTimerRoot) adQuestTimerRoot = button->Find("Timer");
  // The countdown's chip starts hidden, so its label is found by name.
  if (!nextAdQuestTimer && adQuestTimerRoot)
    if (SceneObject* label = adQuestTimerRoot->Find("Label"))
      nextAdQuestTimer = label->GetComponent<Timer>();
  if (!adQuestButtonImage)
    if (SceneObject* icon = button->Find("Icon"))
      adQuestButtonImage = icon->GetComponent<UiPicture>();
  if (!adQuestNotificationGO) adQuestNotificationGO = button->Find("QuestMark");
}

bool LobbyPageHome::IsCurrentRewardCollected(int32_t day) {
  return DependencyInjector::Resolve<AdQuestManager>()->IsStageCollected(day);
}

// The button has two states. Once today's reward is collected it shows the countdown and the
// unavailable picture, without the mark; before that it shows the available picture and the mark,
// without the countdown. The timer calls this method again when it runs out at midnight, so the
// button changes back even if the page is not updated then.
void LobbyPageHome::RefreshAdQuestButton() {
  auto quest = DependencyInjector::Resolve<AdQuestManager>();
  const bool collected = IsCurrentRewardCollected(quest->Today());
  if (SceneObject* root = adQuestTimerRoot.get()) root->SetActive(collected);
  if (UiPicture* picture = adQuestButtonImage.get())
    picture->SetPicture(collected ? unavailableAdQuestSprite : availableAdQuestSprite);
  if (SceneObject* mark = adQuestNotificationGO.get()) mark->SetActive(!collected);
  if (Timer* timer = nextAdQuestTimer.get()) {
    if (collected) {
      timer->Init(static_cast<int32_t>(quest->NextMidnight()),
                  {{this, &LobbyPageHome::RefreshAdQuestButton}}, "", "",
                  DateUtils::TimeFormat::HMS);
    } else {
      // Without this a countdown started earlier would go on running behind the hidden chip.
      timer->StopAndClear();
    }
  }
}

void LobbyPageHome::UpdatePageInternal() {
  // The event tiles come first because the counts below read their new marks: CountUnlockedEvents
  // asks the car series tile, and the badge asks every registered tile.
  UpdateEventTiles();
  // The car chosen meanwhile (the top bar's car select) stands on the garage tile.
  LobbyPageHelper::ShowCurrentCar(garageTile_.get(), true);
  RefreshAdQuestButton();
  if (LobbyFreeRewardTile* free = freeRewardTile.get()) free->Init();
  InAppNotificationCounter::Reset("lobby/store",
                                  ShopScrollNotifyUtility::GetTotalCount(
                                      *settings, *DependencyInjector::Resolve<ShopScrollManager>(),
                                      *DependencyInjector::Resolve<VideoOffersManager>(),
                                      *DependencyInjector::Resolve<GiftsManager>()));
  InAppNotificationCounter::Reset("lobby/online", CountUnlockedEvents());
  UpdatePageNotificationCount();
  RefreshCarSeriesRecommendation();
  UpdateFeatureTiles();
}

int LobbyPageHome::CountNotification() {
  return LobbyPage::CountNotification() + LobbyPageHelper::CountToWatchOffers(settings.get());
}

// Counts event groups the player could visit but has not opened yet, for the online button of the
// navigation. A group counts when its content is unlocked, the season manager has a stage of its
// kind and its briefing was not opened. The car series tile's new mark adds one more, even without
// cross-session data. Example: with all four groups unlocked and running, two briefings opened and
// a new car series, the answer is 2 + 1 = 3.
int LobbyPageHome::CountUnlockedEvents() {
  int count = 0;
  Ptr<CrossSessionData> cross = Cross();
  if (cross) {
    Locks locks = LocksOf(settings.get());
    const std::vector<int32_t>& opened = cross->OpenedEventBriefings();
    auto unopened = [&](wire::UnlockableContent c) {
      return std::find(opened.begin(), opened.end(), static_cast<int32_t>(c)) == opened.end();
    };
    // Where no season manager is registered none of the four groups counts, because each of them
    // needs a stage.
    auto* seasons = DependencyInjector::Has<SeasonManager>()
                        ? DependencyInjector::Resolve<SeasonManager>().get()
                        : nullptr;
    struct Group {
      wire::UnlockableContent content;
      bool drift;
    } groups[] = {{wire::UnlockableContent::EVENT_GROUP_LEAGUE_LEADERBOARD, true},
                  {wire::UnlockableContent::DRIFT_SEASONS, true},
                  {wire::UnlockableContent::EVENT_GROUP_TEAM, false},
                  {wire::UnlockableContent::EVENT_GROUP_RUMBLE, false}};
    for (const Group& g : groups) {
      if (locks.IsUnlocked(g.content) && seasons && seasons->HasAnyStage(g.drift) &&
          unopened(g.content))
        ++count;
    }
  }
  if (LobbyTile* series = carSeriesLobbyTile_.get(); series && series->IsNew()) ++count;
  return count;
}

// Recommends the car series to a player who has lost three career races in a row and has no useful
// blueprint for the current car. The garage's UpdateCounters recommends the upgrades tile when
// there is at least one such blueprint, so the two never point in both directions at once: after
// three losses, 0 blueprints lead here and 2 lead to the upgrades. In any other case the
// recommendation is taken back, since a win or a change of car may have ended it.
void LobbyPageHome::RefreshCarSeriesRecommendation() {
  LobbyTile* series = carSeriesLobbyTile_.get();
  if (!series || !settings || !settings->Profile()) return;
  bool unlocked =
      LocksOf(settings.get()).IsUnlocked(wire::UnlockableContent::EVENT_GROUP_CAR_SERIES);
  if (unlocked && RaceCareer::CareerRaceLostInARow >= 3 &&
      UpgradesHelper::CountPositiveBlueprintsForCurrentCar(settings->Profile().get()) == 0) {
    series->Recomend();
  } else {
    series->Unrecomend();
  }
}

// --- seasons ---

void LobbyPageSeasons::InitPageInternal() {
  LobbyPageWithEvents::InitPageInternal();
  SceneObject* root = tilesLayoutTransform ? tilesLayoutTransform.get() : GameObject();
  SceneObject* first = CreateVerticalSublayout(root, VerticalLayoutSpacing);
  CreateAndInitEventTile(LobbyTileType::SmallHorizontal, SeasonsTileSize, wire::EventType::SEASON,
                         first, "", 0, 38);
  CreateAndInitEventTile(LobbyTileType::SmallHorizontal, SeasonsTileSize,
                         wire::EventType::DRIFT_SEASON, first, "", 0, 38);
  SceneObject* second = CreateHorizontalSublayout(root, 10);
  LobbyTile* team = CreateAndInitEventTile(LobbyTileType::SmallVertical, TeamEventsTileSize,
                                           wire::EventType::TEAM_TOURNAMENT, second, "", 0, 38);
  SceneObject* third = CreateVerticalSublayout(root, VerticalLayoutSpacing);
  LobbyTile* rumble = CreateAndInitEventTile(LobbyTileType::SmallHorizontal, RumbleAndLiveTileSize,
                                             wire::EventType::RUMBLE, third, "", 0, 38);
  LobbyTile* live = CreateAndInitEventTile(LobbyTileType::SmallHorizontal, RumbleAndLiveTileSize,
                                           wire::EventType::REALTIME_BET, third, "", 0, 38);
  if (LobbySeasonLeaderboardTile* board = seasonLeaderboardTile.get()) board->Init();
  // The tall team tile's centre lies level with neither row beside it, and the slant of the
  // tiles puts the live tile's centre nearer the team tile than the rumble's: by position alone
  // right from the team tile skips the rumble, and down from the rumble skips the live tile.
  // Those ways are named, so that the arrows follow the tiles as the player sees them; the
  // others are still found by position.
  auto control = [](LobbyTile* tile) -> UiSelectable* {
    // The selectable may sit on the tile itself or on something below it; the first one found
    // below is taken. Without one the answer is null, and the links that need this tile are left
    // out.
    if (!tile) return nullptr;
    if (auto* own = tile->GetComponent<UiSelectable>()) return own;
    auto under = tile->GameObject()->GetComponentsInChildren<UiSelectable>();
    return under.empty() ? nullptr : under.front();
  };
  UiSelectable* teamKeys = control(team);
  UiSelectable* rumbleKeys = control(rumble);
  UiSelectable* liveKeys = control(live);
  if (teamKeys && rumbleKeys) {
    teamKeys->nav_right = rumbleKeys->GameObject();
    rumbleKeys->nav_left = teamKeys->GameObject();
  }
  if (rumbleKeys && liveKeys) {
    rumbleKeys->nav_down = liveKeys->GameObject();
    liveKeys->nav_up = rumbleKeys->GameObject();
  }
  if (liveKeys && teamKeys) liveKeys->nav_left = teamKeys->GameObject();
}

void LobbyPageSeasons::UpdatePageInternal() {
  UpdateEventTiles();
  if (LobbySeasonLeaderboardTile* board = seasonLeaderboardTile.get()) board->UpdateTile();
}

// --- race ---

void LobbyPageRace::InitPageInternal() {
  LobbyPageWithEvents::InitPageInternal();
  // The two tiles of the race page are ways to other pages rather than events: the first leads to
  // the seasons page and the second to the career page.
  const std::pair<Ref<LobbyTile>, LobbyPageType> ways[] = {{onlineTile, LobbyPageType::Seasons},
                                                           {eventsTile, LobbyPageType::Career}};
  for (const auto& [way, page] : ways) {
    LobbyTile* tile = way.get();
    if (!tile) continue;
    InitLobbyTile(tile, {}, nullptr);
    // The callback outlives this loop and its array, so it takes the target page by value.
    const LobbyPageType to = page;
    tile->OnEnabledTileClick = {{this, [this, to] {
                                   if (auto* lobby =
                                           GameObject()->GetComponentInParent<LobbyScreen>())
                                     lobby->GoToPageByType(to);
                                 }}};
  }
  // UpdatePage would still be refused at this point, as InitPage has not ended; the direct call
  // gives the tiles and the stage counter their first state.
  UpdatePageInternal();
}

void LobbyPageRace::UpdatePageInternal() {
  UpdateEventTiles();
  if (LobbyCareerStageCounter* counter = careerStageCounter.get()) counter->UpdateCounter();
}

// --- hardcore ---

void LobbyPageHardcore::InitPageInternal() {
  LobbyPageWithEvents::InitPageInternal();
  SceneObject* root = tilesLayoutTransform ? tilesLayoutTransform.get() : GameObject();
  // The entries of a braced list are evaluated from left to right, so the columns are made, placed
  // and numbered in this order. The tutorial of stage n goes into column n - 1; the shortcuts
  // below then follow it in the first two columns.
  SceneObject* columns[3] = {CreateVerticalSublayout(root, VerticalLayoutSpacing),
                             CreateVerticalSublayout(root, VerticalLayoutSpacing),
                             CreateVerticalSublayout(root, VerticalLayoutSpacing)};
  Ptr<UiSprite> background =
      DependencyInjector::Resolve<UIAssetManager>()->LoadSprite("EventTiles/DriftSeason");
  // Every tile takes its size type's own size.
  static constexpr const char* kTutorialTitles[] = {"Drift Tutorial 1", "Drift Tutorial 2",
                                                    "Drift Tutorial 3"};
  for (int stage = 1; stage <= 3; ++stage) {
    const std::string title = kTutorialTitles[stage - 1];
    CreateLobbyDesktopTile(LobbyTileType::SmallHorizontal, columns[stage - 1], false, false,
                           background, title, {}, 38,
                           {{this, [this, stage] { uiManager->LoadDriftRaceTutorial(stage); }}}, {},
                           "Tile-DriftTutorial" + std::to_string(stage));
  }
  // The shortcuts are named for the screens they open, in words rather than class names.
  struct Shortcut {
    int column;
    const char* screen;
    const char* title;
  } shortcuts[] = {{0, "ShopScrollMainScreen", "labelDriftSchoolShop"},
                   {0, "ShopScrollScreen", "labelDriftSchoolShopScroll"},
                   {1, "PremiumScreen", "labelDriftSchoolPremium"}};
  for (const Shortcut& s : shortcuts) {
    // Copied into a string that the callback holds by value, since it runs long after this loop
    // has ended.
    const std::string screen = s.screen;
    CreateLobbyDesktopTile(LobbyTileType::ExtraSmallHorizontal, columns[s.column], false, false,
                           background, Localize(s.title), {}, 38,
                           {{this, [screen] { LobbyTile::OpenScreenByName(screen); }}}, {},
                           "Tile-" + screen);
  }
  // Selects the page's first registered tile, but only where nothing is selected yet, so a
  // selection made by another page stands.
  if (LobbyTile* first = Tiles().empty() ? nullptr : Tiles().front().get())
    if (auto* screen = GameObject()->GetComponentInParent<ScreenController>())
      if (screen->SelectedItem.get() == nullptr) screen->SelectedItem = first->GameObject();
}

void LobbyPageHardcore::UpdatePageInternal() {
  UpdateEventTiles();
}

// --- career ---

void LobbyPageCareer::InitPageInternal() {
  LobbyPageWithEvents::InitPageInternal();
  // Taken before any tile is built here, so the indexes below this count are exactly the event
  // tiles that came from the template. The loop at the end relies on it.
  const size_t templateTiles = EventTiles().size();
  SceneObject* root = tilesLayoutTransform ? tilesLayoutTransform.get() : GameObject();
  SceneObject* under = CreateHorizontalSublayout(root, 0);
  CreateAndInitEventTile(LobbyTileType::SmallVertical, UndergroundTileSize,
                         wire::EventType::UNDERGROUND_CHALLENGE, under, "", 0, 38);
  SceneObject* first = CreateVerticalSublayout(root, VerticalLayoutSpacing);
  CreateAndInitEventTile(LobbyTileType::SmallHorizontal, ChallengeAndWeeklyTileSize,
                         wire::EventType::CAR_INTRODUCTION, first, "", 0, 38);
  CreateAndInitEventTile(LobbyTileType::SmallHorizontal, ChallengeAndWeeklyTileSize,
                         wire::EventType::SHORT_TERM_LEADERBOARD, first, "", 0, 38);
  // The paddings of this column and the next, 7 and -5, shift their small tiles right and left and
  // change the column widths by the same amounts.
  SceneObject* second = CreateVerticalSublayout(root, VerticalLayoutSpacing, 7);
  CreateAndInitEventTile(LobbyTileType::BoxSmallTile, BoxTileSize,
                         wire::EventType::SPECIAL_RACE_SET, second, "", 0, FontSizeForSmallTiles);
  CreateAndInitEventTile(LobbyTileType::BoxSmallTile, BoxTileSize, wire::EventType::RATING_LADDER,
                         second, "", 0, FontSizeForSmallTiles);
  SceneObject* third = CreateVerticalSublayout(root, VerticalLayoutSpacing, -5);
  CreateAndInitEventTile(LobbyTileType::BoxSmallTile, BoxTileSize, wire::EventType::DRIVERS_BATTLE,
                         third, "", 0, FontSizeForSmallTiles);
  CreateAndInitEventTile(LobbyTileType::BoxSmallTile, BoxTileSize, wire::EventType::CLAN_TOURNAMENT,
                         third, "", 0, FontSizeForSmallTiles);
  // The template's own tiles (the holiday race) close the row, after the built columns; the
  // built ones keep the order they were made in.
  for (size_t i = 0; i < templateTiles && i < EventTiles().size(); ++i) {
    const Ref<EventTile>& event = EventTiles()[i];
    // The tile may lie several levels deep, while only a direct child of the container can be
    // moved in the row, so the search climbs to that ancestor. It ends with null for a tile that
    // is not under the container, and that tile stays where it is. Each one found goes to the end
    // in turn, so several keep their own order.
    SceneObject* item = event ? event->GameObject() : nullptr;
    while (item && item->Parent() && item->Parent() != root) item = item->Parent();
    if (item && item->Parent() == root) item->SetSiblingIndex(root->ChildCount());
  }
}

void LobbyPageCareer::UpdatePageInternal() {
  UpdateEventTiles();
}

// --- garage ---

bool LobbyPageGarage::HasLockedTile(TileType id) {
  Ptr<CrossSessionData> cross = Cross();
  if (!cross) return false;
  const std::vector<int32_t>& list = cross->DesktopLockedTiles();
  return std::find(list.begin(), list.end(), static_cast<int32_t>(id)) != list.end();
}

void LobbyPageGarage::InitPageInternal() {
  InitFeatureTiles();
  if (LobbyTile* up = upgradesTile.get()) {
    up->OnEnabledTileClick = {{this, &LobbyPageGarage::OnUpgradesPressed}};
    up->OnDisabledTileClick = {{this, &LobbyPageGarage::OnUpgradesLockedPressed}};
    // Of the tiles named in this method only the upgrades tile is registered with the page, so it
    // is the one whose new mark can reach the badge from here.
    InitLobbyTile(up, {}, nullptr);
  }
  if (LobbyTile* dealer = carDealerTile.get())
    dealer->OnEnabledTileClick = {{this, [] { CarDealerHelper::OpenDefaultCarDealer(); }}};
  // The market and the storage open with the market's unlock; before it a press says so.
  auto lockedOptions = [this] {
    if (tickersManager) tickersManager->ShowMessage("labelTooltipLockedOptions");
  };
  if (LobbyTile* market = marketTile.get()) {
    market->OnEnabledTileClick = {
        {this, [] { VMInventory::Open(VMInventory::MarketTab::Market); }}};
    market->OnDisabledTileClick = {{this, lockedOptions}};
  }
  if (LobbyTile* storage = storageTile.get()) {
    storage->OnEnabledTileClick = {
        {this, [] { VMInventory::Open(VMInventory::MarketTab::Storage); }}};
    storage->OnDisabledTileClick = {{this, lockedOptions}};
  }
  if (LobbyTile* mech = mechanicTile.get()) {
    mech->OnEnabledTileClick = {{this, [] { MechanicScreen::Launch(); }}};
    mech->OnDisabledTileClick = {{this, &LobbyPageGarage::OnMechanicLockedPressed}};
  }
  // The profile and the settings are two tabs of one screen.
  if (SceneObject* found = GameObject()->FindDeep("Tile-Settings")) {
    if (auto* tile = found->GetComponent<LobbyTile>())
      tile->OnEnabledTileClick = {
          {this, [] { ProfileScreen::Open(ProfileScreen::StartingTab::Settings); }}};
  }
  // Help is the game's help centre, as on the profile screen. A build that names none has the
  // game's own help, the controls, which lies over the lobby and leaves it the screen shown.
  if (SceneObject* found = GameObject()->FindDeep("Tile-Helpshift")) {
    if (auto* tile = found->GetComponent<LobbyTile>())
      tile->OnEnabledTileClick = {
          {this, [this] {
             const auto& deployment = platform::CurrentDeployment();
             if (deployment && !deployment->helpUrl.empty()) {
               OpenPublisherPage(deployment->helpUrl);
             } else if (auto* lobby = GameObject()->GetComponentInParent<LobbyScreen>()) {
               lobby->OpenHelp();
             }
           }}};
  }
  if (SceneObject* found = GameObject()->FindDeep("Tile-Profile")) {
    if (auto* tile = found->GetComponent<LobbyTile>())
      tile->OnEnabledTileClick = {
          {this, [] { ProfileScreen::Open(ProfileScreen::StartingTab::Profile); }}};
  }
  // A car with a blown engine is repaired before it is styled; a car whose atelier keeps its
  // own look is never styled here.
  if (LobbyTile* styling = customizationTile.get())
    styling->OnDisabledTileClick = {{this, [this] {
                                       if (CurrentCarBroken() && !CurrentCarAtelierLocked()) {
                                         if (uiManager)
                                           RepairChoiceScreen::Open(*uiManager, {}, {});
                                       } else if (tickersManager) {
                                         tickersManager->ShowMessage("labelTuningWarning");
                                       }
                                     }}};
  // The order matters. The locked tiles are recorded first, because LockTilesByProgress reads that
  // record, and the locks are set before the broken mark, because CheckBrokenCar passes over a
  // locked upgrades tile.
  SaveLockedTiles();
  LockTilesByProgress();
  CheckBrokenCar();
  CheckAtelierLock();
  CheckVipClub();
  CheckMarketLock();
  UpdateCounters();
}

// Adds the tiles whose content is still locked to the remembered list. The test for an entry
// already there keeps each visit from adding the same tile again. Nothing is removed here; that is
// done by UnlockCheck.
void LobbyPageGarage::SaveLockedTiles() {
  Ptr<CrossSessionData> cross = Cross();
  if (!cross) return;
  Locks locks = LocksOf(settings.get());
  if (!locks.IsUnlocked(wire::UnlockableContent::UPGRADE) && !HasLockedTile(TileType::Upgrades))
    cross->AddDesktopLockedTile(static_cast<int32_t>(TileType::Upgrades));
  if (!locks.IsUnlocked(wire::UnlockableContent::CREW_MECHANIC) && !HasLockedTile(TileType::Team))
    cross->AddDesktopLockedTile(static_cast<int32_t>(TileType::Team));
}

// Locks by the remembered list and not by the profile's unlocks. A tile unlocked since the last
// visit thus still appears locked at first, and UnlockCheck can then open it before the player's
// eyes at the next update.
void LobbyPageGarage::LockTilesByProgress() {
  if (LobbyTile* up = upgradesTile.get()) up->SetIsLocked(HasLockedTile(TileType::Upgrades));
  if (LobbyTile* mech = mechanicTile.get()) mech->SetIsLocked(HasLockedTile(TileType::Team));
}

// The market and the storage depend on one unlock and always change together. They are not on the
// remembered list, so they open without an animation.
void LobbyPageGarage::CheckMarketLock() {
  const bool locked = !LocksOf(settings.get()).IsUnlocked(wire::UnlockableContent::MARKET);
  for (LobbyTile* tile : {marketTile.get(), storageTile.get()})
    if (tile) tile->SetIsLocked(locked);
}

// The VIP tile and the settings tile take turns: an active club shows the first and hides the
// second. A template without a VIP tile keeps the settings tile even while the club is active.
void LobbyPageGarage::CheckVipClub() {
  const bool club = vipManager && vipManager->IsVipConfigActive();
  if (SceneObject* vip = vipTile.get()) vip->SetActive(club);
  if (SceneObject* tile = settingsTile.get()) tile->SetActive(!club || !vipTile);
}

bool LobbyPageGarage::CurrentCarBroken() const {
  if (!settings || !settings->Profile() || !settings->Profile()->PlayerCars) return false;
  Ptr<PlayerCar> car = settings->Profile()->PlayerCars->CurrentCar();
  return car && car->Thrift()->EngineBlown();
}

// The styling tile of an atelier's car keeps the atelier's lock instead of the broken mark.
void LobbyPageGarage::CheckBrokenCar() {
  const bool broken = CurrentCarBroken();
  if (LobbyTile* styling = customizationTile.get())
    styling->SetIsCarBroken(broken && !CurrentCarAtelierLocked());
  LobbyTile* up = upgradesTile.get();
  // A locked upgrades tile keeps its lock and its broken mark is left untouched. A press on it
  // still leads to the repair, through OnUpgradesLockedPressed.
  if (!up || up->IsLocked()) return;
  up->SetIsCarBroken(broken);
}

// Empty when there is no profile, no current car or no catalogue entry for the car, and also when
// the car's entry names no atelier.
std::optional<wire::TuningAtelier> LobbyPageGarage::CurrentCarAtelier() const {
  if (!settings || !settings->Profile() || !settings->Profile()->PlayerCars) return std::nullopt;
  Ptr<PlayerCar> car = settings->Profile()->PlayerCars->CurrentCar();
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  return stock ? stock->TuningAtelier() : std::nullopt;
}

bool LobbyPageGarage::CurrentCarAtelierLocked() const {
  return TuningAtelierExtensions::HasCustomizationLock(CurrentCarAtelier());
}

void LobbyPageGarage::CheckAtelierLock() {
  LobbyTile* tile = customizationTile.get();
  if (!tile || !settings || !settings->Profile()) return;
  // Asked once and kept, because both the lock and the logo shown with it depend on it. The logo
  // is looked up only for a locked car, and without a sprite manager the lock shows none.
  const std::optional<wire::TuningAtelier> atelier = CurrentCarAtelier();
  const bool locked = TuningAtelierExtensions::HasCustomizationLock(atelier);
  tile->SetExtendLock(locked, locked && spriteManager
                                  ? spriteManager->GetManufacturerLogo(atelier, std::nullopt)
                                  : nullptr);
}

// Counts the blueprints that would improve the current car, 0 without a profile, and puts the
// number on the upgrades tile. One such blueprint and two career losses in a row are enough to
// recommend the tile; with none, or after a single loss, the recommendation is taken back.
void LobbyPageGarage::UpdateCounters() {
  blueprints_ =
      settings && settings->Profile()
          ? UpgradesHelper::CountPositiveBlueprintsForCurrentCar(settings->Profile().get())
          : 0;
  if (LobbyTile* up = upgradesTile.get()) {
    up->SetTileMark(blueprints_ > 0, Format("{0}", blueprints_), false);
    if (blueprints_ >= 1 && RaceCareer::CareerRaceLostInARow >= 2) {
      up->Recomend();
    } else {
      up->Unrecomend();
    }
  }
  UpdatePageNotificationCount();
}

// Example over several visits: while upgrades are locked, SaveLockedTiles records the tile and the
// first test keeps it locked. On the first visit after the unlock, the page starts with the tile
// locked from the record; the first update finds it there, plays the opening and removes it.
// Updates during the animation leave the tile alone, and later ones find no record and simply keep
// it open.
void LobbyPageGarage::UnlockCheck(LobbyTile* tile, TileType id, wire::UnlockableContent content) {
  if (!tile) return;
  if (!LocksOf(settings.get()).IsUnlocked(content)) {
    tile->SetIsLocked(true);
    return;
  }
  // An update while the lock plays its opening lets it finish: the tile opens at its end.
  if (tile->IsUnlocking()) return;
  if (!HasLockedTile(id)) {
    tile->SetIsLocked(false);
    return;
  }
  // Unlocked since the last visit: the lock opens once, with its animation.
  tile->SetIsLocked(true);
  tile->UnlockAndAnimate();
  if (Ptr<CrossSessionData> cross = Cross()) {
    // The list is changed in a copy and handed back whole through the setter. Every entry of this
    // tile goes, so even a doubled record cannot make the opening play again.
    std::vector<int32_t> list = cross->DesktopLockedTiles();
    list.erase(std::remove(list.begin(), list.end(), static_cast<int32_t>(id)), list.end());
    cross->SetDesktopLockedTiles(std::move(list));
  }
}

void LobbyPageGarage::UpdatePageInternal() {
  // The locks are settled before CheckBrokenCar below, which marks the upgrades tile only when it
  // is not locked.
  UnlockCheck(upgradesTile.get(), TileType::Upgrades, wire::UnlockableContent::UPGRADE);
  UnlockCheck(mechanicTile.get(), TileType::Team, wire::UnlockableContent::CREW_MECHANIC);
  UpdateFeatureTiles();
  CheckBrokenCar();
  CheckAtelierLock();
  CheckVipClub();
  CheckMarketLock();
  UpdateCounters();
}

void LobbyPageGarage::OnUpgradesPressed() {
  // The three funnel events follow the player's way: pressed and loading are sent before the scene
  // load starts, and loaded only from the callback that receives the opened screen.
  UpgradeFunnelAnalytics::SendNitroUpgradePressed();
  UpgradeFunnelAnalytics::SendNitroLoading();
  if (!uiManager) return;
  uiManager->LoadScene<UpgradeCategoriesScreen>(
      SceneName::Garage, Callback<UpgradeCategoriesScreen*>{[](UpgradeCategoriesScreen*) {
        UpgradeFunnelAnalytics::SendNitroLoaded();
      }});
}

// A press on the disabled tile can come from a blown engine or from the progress lock. The engine
// is looked at first, so a car that is broken while upgrades are locked is offered the repair;
// only otherwise does the ticker speak of the lock.
void LobbyPageGarage::OnUpgradesLockedPressed() {
  Ptr<PlayerCar> car = settings && settings->Profile() && settings->Profile()->PlayerCars
                           ? settings->Profile()->PlayerCars->CurrentCar()
                           : nullptr;
  if (car && car->Thrift()->EngineBlown()) {
    if (uiManager) RepairChoiceScreen::Open(*uiManager, {}, {});
    return;
  }
  if (tickersManager) tickersManager->ShowMessage("labelTooltipLockedOptions");
}

void LobbyPageGarage::OnMechanicLockedPressed() {
  if (!tickersManager || !settings) return;
  // The text is already localized, with the unlock condition in it, so it goes out through
  // ShowLocalizedMessage; ShowMessage is given label keys elsewhere in these pages.
  tickersManager->ShowLocalizedMessage(LocalizationExtensions::LocalizeUnlockMessage(
      *settings, "labelMechanicUnlockTicker", wire::UnlockableContent::CREW_MECHANIC));
}

// --- store ---

std::string LobbyPageStore::DailyGiftTimeLabel(int64_t now) {
  // Days are whole multiples of 86400 seconds of the given time, so midnight is that of the
  // server's clock and not of the player's. For 90000 the next one is 172800, which leaves 82800
  // seconds and gives "23H 0M". Exactly at the start of a day a full day is left, shown as "1D
  // 0H". Minutes are rounded down.
  int64_t midnight = (now / 86400 + 1) * 86400;
  int64_t s = midnight - now;
  if (s < 1) return Localize("labelTakeIt");
  if (s >= 86400) return Format("{0}D {1}H", s / 86400, (s % 86400) / 3600);
  return Format("{0}H {1}M", s / 3600, (s % 3600) / 60);
}

void LobbyPageStore::InitPageInternal() {
  InitFeatureTiles();
  LobbyScreen* lobby = GameObject()->GetComponentInParent<LobbyScreen>();
  // The callbacks hold a reference that is tested at each press, not the bare pointer, so a press
  // after the screen has gone does nothing.
  Ref<LobbyScreen> lobbyRef(lobby);
  auto premium = [lobbyRef] {
    if (LobbyScreen* l = lobbyRef.get()) l->OpenPremiumShop();
  };
  if (LobbyTile* t = storeTile.get()) {
    // A banner covers the whole tile, so a tap always lands on it; a press of the tile by keys
    // or pad does what that tap does, and the shop opens only when no banner shows.
    t->OnEnabledTileClick = {{this, [this, premium] {
                                SpecialOfferTile* banners = offerBanners.get();
                                if (!banners || !banners->PressShownBanner()) premium();
                              }}};
    t->SetTileName(Localize("labelLobbyButtonOffers"), 38);
    InitLobbyTile(t, {}, nullptr);
  }
  if (LobbyTile* t = carDealerTile.get()) {
    t->OnEnabledTileClick = {{this, [] { CarDealerHelper::OpenDefaultCarDealer(); }}};
    t->SetTileName(Localize("buttonLabelCarDealer"), 38);
    InitLobbyTile(t, {}, nullptr);
  }
  if (LobbyTile* t = fortuneWheelTile.get()) {
    t->OnEnabledTileClick = {{this, [] { LobbyTile::OpenScreenByName("FortuneWheelScreen"); }}};
    InitLobbyTile(t, {}, nullptr);
  }
  if (LobbyTile* t = freeGiftTile.get()) {
    t->OnEnabledTileClick = {{this, premium}};
    InitLobbyTile(t, {}, nullptr);
  }
  if (LobbyTile* t = dailyGiftTile.get()) {
    // The ad quest where its videos and configuration are there; else a ticker says why not.
    t->OnEnabledTileClick = {{this, [] { OpenAdQuest(); }}};
    InitLobbyTile(t, {}, nullptr);
  }
  if (SpecialOfferTile* banners = offerBanners.get()) {
    banners->Init();
    // Init has just set the banners up, so the update at the end of this method must not update
    // their data again. UpdatePageInternal clears the flag after that one pass, and every later
    // update refreshes them.
    bannersSetUp_ = true;
  }
  UpdatePageInternal();
}

// Sets the number of free goods and the ad quest's state on their tiles. The free gift's mark
// disappears when the count is 0, though its text is still set.
void LobbyPageStore::RefreshMarks() {
  if (LobbyTile* t = freeGiftTile.get()) {
    int free = LobbyPageHelper::CountToWatchOffers(settings.get());
    t->SetTileMark(free > 0, Format("{0} {1}", free, Localize("lblFreeReward")), true);
  }
  if (LobbyTile* t = dailyGiftTile.get())
    MarkAdQuest(*t, settings ? settings->CurrentServerTimestamp() : 0);
  // These marks are counters, set without the new flag's event: the badge counts them too,
  // from the first update on (at the lobby's start, on the hub).
  UpdatePageNotificationCount();
}

void LobbyPageStore::UpdatePageInternal() {
  bool featured =
      DependencyInjector::Resolve<InAppPurchaseManager>()->ContainsSpecialFeaturedProducts();
  SetPageMark(featured);
  if (LobbyTile* t = storeTile.get()) t->SetIsNew(featured);
  if (LobbyTile* t = carDealerTile.get()) {
    // The dealer's tile counts as new when the configuration lists at least one new car or one car
    // in stock. While the configuration or its data has not arrived, the tile carries no mark.
    const Ptr<::Config>& config = settings ? settings->Config() : nullptr;
    bool fresh =
        config && config->GetThriftData() &&
        ((config->GetThriftData()->NewCars() && config->GetThriftData()->NewCars()->Count() > 0) ||
         (config->GetThriftData()->InStockCars() &&
          config->GetThriftData()->InStockCars()->Count() > 0));
    t->SetIsNew(fresh);
  }
  if (RacePass::RacePassLobbyTile* pass = racePassTile.get()) pass->UpdateNotification();
  RefreshMarks();
  if (SpecialOfferTile* banners = offerBanners.get(); banners && !bannersSetUp_)
    banners->UpdateData();
  bannersSetUp_ = false;
  UpdateFeatureTiles();
}
