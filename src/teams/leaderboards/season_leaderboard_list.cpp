/*
 * Builds and runs a scrolling leaderboard of season standings, and fills the rows, prize headers
 * and lobby tile rows that show them. `Fill` clears the list, stacks a copied prize block per
 * place prize with its rows inside, measures the pinned containers and makes the player's pinned
 * copies. Every position is kept in `rows_` in content units, so scrolling needs no new layout.
 * Each frame `Update` lets the pad scroll or select, brings a new selection into the free band,
 * and refreshes rows and pinned copies if the content moved. `Awake` has to run before `Fill`,
 * because the scroll view it looks up is where the blocks go.
 */
#include "teams/leaderboards/season_leaderboard_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <typeinfo>

#include "core/device/system_tools.h"
#include "core/extensions/base_types_extensions.h"
#include "core/extensions/object_extensions.h"
#include "core/input/gamepad_input.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "platform/deployment.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/views/reward_views.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/small_widgets.h"
#include "wire/LeaderboardEntry.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/WildCard.h"

REFLECT(SeasonLeaderboardEntryController, Component, FIELD(rankText), FIELD(nameText),
        FIELD(trendText), OPTIONAL(countryImage), OPTIONAL(backgroundImage), FIELD(button),
        METHOD(OnPressed));
REFLECT(SeasonLeaderboardPlacePrizeController, Component, FIELD(descriptionText),
        OPTIONAL(backgroundImage), FIELD(rewardsRoot), OPTIONAL(rewardsButton), FIELD(rewardScale),
        METHOD(OnPressed));
REFLECT(SeasonTileLeaderboardEntryController, Component, OPTIONAL(countryImage), FIELD(rankText),
        FIELD(nameText), OPTIONAL(teamOrClanNameText), OPTIONAL(seasonPointsText));
REFLECT(SeasonLeaderboardList, Component, FIELD(entryTemplate), FIELD(placePrizeTemplate),
        FIELD(topPlayerPlacePrizeRoot), FIELD(topPlayerEntryRoot),
        FIELD(bottomPlayerPlacePrizeRoot), FIELD(bottomPlayerEntryRoot),
        OPTIONAL(placePrizeColorGradient), FIELD(backgroundPlayerEntryColor),
        FIELD(backgroundEvenEntryColor), FIELD(backgroundOddEntryColor), FIELD(entryTrendColors),
        FIELD(navigationScrollSpeed), FIELD(rowGap), FIELD(blockGap));

namespace {

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Null objects and objects already in the wanted state are skipped, so the scroll updates can call
// this for every row without toggling anything twice.
void SetActive(SceneObject* o, bool active) {
  if (o && o->ActiveSelf() != active) o->SetActive(active);
}

// Gives 0 for a null object or one without a rectangle. `Fill` measures the templates with it, so
// all rows share one height and all headers another.
float HeightOf(SceneObject* o) {
  UiRect* r = o ? o->GetComponent<UiRect>() : nullptr;
  return r ? r->Size().y : 0;
}

// Puts a copy's rectangle at a distance below its parent's top edge, across its whole width.
void PlaceAt(SceneObject* o, float top, float height) {
  UiRect* r = o ? o->GetComponent<UiRect>() : nullptr;
  if (!r) return;
  r->SetAnchor(Anchor::stretch_top);
  // The pivot sits on the top edge, so the position is the distance of that edge from the parent's
  // top and the height extends downwards.
  r->pivot = {0.5f, 0};
  r->SetMargin({0, 0, 0, 0});
  r->SetPos({0, top});
  r->SetSize({0, height});
}

// A colour value the theme reads: red, green, blue and alpha bytes, high to low.
UiColor ToUiColor(glm::vec4 c) {
  // Clamps first, so out-of-range channels cannot spill into neighbouring bytes, then rounds to
  // nearest: 0.5 gives 127.5 + 0.5 = 128, or 0x80.
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  // Red 1, green 0.5, blue 0 and alpha 1 pack to 0xFF8000FF.
  return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(c.a);
}

// Text in a colour of the toolkit's inline codes.
std::string Colored(UiColor color, const char* text) {
  char hex[8];
  // The shift drops the alpha byte, so 0x3DDC84FF becomes "3DDC84" and a transparent colour loses
  // its transparency here. Six digits and the terminator fit the buffer.
  std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(color.rgba >> 8));
  return std::string("[") + hex + "]" + text + "[-]";
}

}  // namespace

bool SeasonTrendColors::ParseData(const DataNode& node, SeasonTrendColors& out, ParseContext& ctx) {
  // A missing key leaves that colour at its present value. The first value that fails to parse
  // ends the loop, with the colours before it already written to `out`.
  for (auto [key, color] : {std::pair{"up", &out.up}, {"down", &out.down}, {"equal", &out.equal}})
    if (const DataNode* v = node.Find(key))
      if (!UiColor::ParseData(*v, *color, ctx)) return false;
  return true;
}

// --- SeasonLeaderboardEntryController ---

SceneObject* SeasonLeaderboardEntryController::Parent() const {
  return GameObject() ? GameObject()->Parent() : nullptr;
}

UiRect* SeasonLeaderboardEntryController::RectTransform() const {
  return GameObject() ? GameObject()->GetComponent<UiRect>() : nullptr;
}

// Looks only at the switches of the row and its direct parent, not at the scroll position. A row
// that `UpdateEntries` keeps on just outside the viewport therefore counts as visible.
bool SeasonLeaderboardEntryController::IsVisible() const {
  SceneObject* parent = Parent();
  return Root() && Root()->ActiveSelf() && parent && parent->ActiveSelf();
}

void SeasonLeaderboardEntryController::Init(const Ptr<wire::LeaderboardEntry>& entry,
                                            bool isPlayerEntry, UiColor backgroundColor,
                                            const TrendColors& trendColors) {
  // A null entry is replaced by an empty one, so the rest of the method and later readers of
  // `Entry()` need no null check.
  entry_ = entry ? entry : New<wire::LeaderboardEntry>();
  const wire::LeaderboardEntry& e = *entry_;
  userId_ = e.UserId();
  // The player's own row is never treated as hidden, so pressing it goes on to the profile screen
  // even when the entry carries the flag.
  hiddenProfile_ = e.HiddenProfile() && !isPlayerEntry;
  SetText(rankText, e.HasRank() ? std::to_string(e.Rank()) : std::string());
  // An entry without a country asks for icon 0. If no sprite comes back, the picture keeps what it
  // had, unlike the lobby tile, which blanks it.
  if (UiPicture* flag = countryImage.get(); flag && spriteManager)
    if (Ptr<UiSprite> sprite = spriteManager->GetCountryIcon(e.HasCountryId() ? e.CountryId() : 0))
      sprite->ApplyTo(flag);
  if (UiText* name = nameText.get()) {
    // A name is plain text: markup in it draws nothing.
    name->rich = name->codes = false;
    name->SetText(e.Name());
  }
  SetTrend(e, trendColors);
  if (UiGraphic* background = backgroundImage.get()) background->SetColor(backgroundColor);
}

// The entry's flag has three states: absent gives "*", present and true gives "{", present and
// false gives "}". An unchanged rank can only be shown by leaving the flag out.
void SeasonLeaderboardEntryController::SetTrend(const wire::LeaderboardEntry& entry,
                                                const TrendColors& trendColors) {
  // "{" climbed, "}" fell, "*" neither; the theme draws the first two as arrows.
  trend_ = !entry.HasRankImproved() ? '*' : entry.RankImproved() ? '{' : '}';
  UiText* trend = trendText.get();
  if (!trend) return;
  // The colour travels inside the text as an inline code, so codes must be on for this label, the
  // opposite of the name label.
  trend->codes = true;
  const UiColor color = trend_ == '{'   ? trendColors.up
                        : trend_ == '}' ? trendColors.down
                                        : trendColors.equal;
  trend->SetText(Colored(color, std::string(1, trend_).c_str()));
}

void SeasonLeaderboardEntryController::OnPressed() {
  // A profile already known to be hidden is answered with the message alone, and the profile
  // manager is not asked.
  if (hiddenProfile_) {
    if (tickersManager) tickersManager->ShowMessage("labelTickerProfileHidden");
    return;
  }
  if (!shortProfileManager) return;
  // The callback repeats the message of the check above, for a profile whose entry did not mark it
  // as hidden.
  shortProfileManager->ShowProfileScreen(
      userId_, {{this, [this] {
                   if (tickersManager) tickersManager->ShowMessage("labelTickerProfileHidden");
                 }}});
}

// --- SeasonLeaderboardPlacePrizeController ---

UiRect* SeasonLeaderboardPlacePrizeController::RectTransform() const {
  // The block's own rectangle is stretched by `Fill` to cover all its rows, so the header is
  // measured by the rewards root instead.
  return rewardsRoot ? rewardsRoot->GetComponent<UiRect>() : nullptr;
}

Ptr<List<Ptr<Object>>> SeasonLeaderboardPlacePrizeController::ExtractPrizes(
    const Ptr<wire::Prize>& prize) {
  PrizeExtention::ExtractPrizeConfig config;
  // Grouping is on for every kind except consumables, which the next line takes out.
  config.DefaultShouldGroup = true;
  config.ShouldGroupConsumables = false;
  PrizeExtention::DisplayItems items = PrizeExtention::ExtractPrizes(prize, &config);
  using namespace PrizeViewWrappers;
  const std::type_info* order[] = {&typeid(PrizeRandomCar),
                                   &typeid(wire::PrizeCar),
                                   &typeid(wire::PrizePrizeBox),
                                   &typeid(wire::UpgradeBlueprint),
                                   &typeid(wire::WildCard),
                                   &typeid(wire::PrizeConsumable),
                                   &typeid(wire::PrizeCoupon),
                                   &typeid(PrizeFunds),
                                   &typeid(SeasonPoint),
                                   &typeid(PrizePremiumFunds),
                                   &typeid(PrizeViewWrappers::PrizeReal)};
  // Gives the item's position in `order` counted from 1. Null items and kinds not in the table get
  // 0, which sorts them to the front.
  auto rank = [&order](const Ptr<Object>& item) -> int {
    if (!item) return 0;
    const Object& object = *item;
    // Taken through a reference to get the dynamic type. The comparison is exact, so a class
    // derived from a listed one does not match and falls to 0.
    const std::type_info& kind = typeid(object);
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
      if (kind == *order[i]) return i + 1;
    return 0;
  };
  auto sorted = New<List<Ptr<Object>>>();
  if (!items) return sorted;
  // One pass per rank, 0 included, keeps the extracted order within a kind. Funds, car A, an
  // unlisted item and car B have ranks 8, 2, 0 and 2 and come out as unlisted, car A, car B,
  // funds. A new kind needs only a new line in `order`.
  for (int kind = 0; kind <= static_cast<int>(std::size(order)); ++kind)
    for (const Ptr<Object>& item : *items)
      if (rank(item) == kind) sorted->Add(item);
  return sorted;
}

void SeasonLeaderboardPlacePrizeController::Init(const Ptr<wire::PlacePrize>& placePrize) {
  placePrize_ = placePrize;
  const Ptr<wire::Prize> prize = placePrize ? placePrize->Prize() : nullptr;
  if (prize) {
    const std::string top =
        placePrize->HasPlace() ? Localize("labelSeasonTop", placePrize->Place()) : std::string();
    SetText(descriptionText, Format("{0} {1}", top, Localize("labelSeasonDiapRewards")));
  } else {
    SetText(descriptionText, Localize("labelNoRewards"));
  }
  if (UiGraphic* background = backgroundImage.get();
      background && placePrize && placePrize->HasColor()) {
    // The alpha of the stored colour is ignored and the header is drawn opaque. Without a colour
    // the background keeps the template's.
    glm::vec4 c = BaseTypesExtensions::IntToColor(placePrize->Color());
    c.a = 1;
    background->SetColor(ToUiColor(c));
  }
  // Views left by an earlier call are removed first, otherwise a second `Init` would add its
  // rewards beside the old ones.
  TransformExtensions::DestroyEachChild(rewardsRoot.get());
  bool real = false;
  if (prize && rewardsRoot && rewardsManager) {
    Ptr<List<Ptr<Object>>> items = ExtractPrizes(prize);
    for (const Ptr<Object>& item : *items) {
      // Only a real prize makes the rewards button pressable. The flag is set while views are
      // spawned, so without a prize, a rewards root or a rewards manager the button stays off.
      if (dynamic_cast<const PrizeViewWrappers::PrizeReal*>(item.get())) real = true;
      if (auto* view = rewardsManager->SpawnReward<MiniRewardController>(item, rewardsRoot.get()))
        if (UiRect* r = view->GameObject()->GetComponent<UiRect>())
          r->SetScale({rewardScale, rewardScale});
    }
  }
  if (UiButton* b = rewardsButton.get()) b->SetInteractable(real);
}

void SeasonLeaderboardPlacePrizeController::OnPressed() {
  // The support site is the deployment's help site; without one there is nothing to open.
  const auto& deployment = platform::CurrentDeployment();
  if (!deployment || deployment->helpUrl.empty() || !systemTools) return;
  // The search for the path starts three characters after the scheme's end is found, so that the
  // slashes of "://" are not taken for it. An address without a scheme is kept whole.
  std::string site = deployment->helpUrl;
  // Scheme and host only: the article has its own path.
  if (auto scheme = site.find("://"); scheme != std::string::npos)
    if (auto path = site.find('/', scheme + 3); path != std::string::npos) site.resize(path);
  systemTools->OpenUrl(site + kSpecialPrizeArticle);
}

// --- SeasonTileLeaderboardEntryController ---

void SeasonTileLeaderboardEntryController::Init(const Ptr<wire::LeaderboardEntry>& entry) {
  const Ptr<wire::LeaderboardEntry> e = entry ? entry : New<wire::LeaderboardEntry>();
  if (UiPicture* flag = countryImage.get()) {
    Ptr<UiSprite> sprite = e->HasCountryId() && spriteManager
                               ? spriteManager->GetCountryIcon(e->CountryId())
                               : nullptr;
    // The picture is emptied when there is no country or no icon, so a tile row that is filled
    // again does not keep the previous racer's flag.
    if (sprite)
      sprite->ApplyTo(flag);
    else
      flag->SetPicture("");
  }
  SetText(rankText, e->HasRank() ? std::to_string(e->Rank()) : std::string());
  // Names come from other players: plain text, markup in them draws nothing.
  for (UiText* plain : {nameText.get(), teamOrClanNameText.get()})
    if (plain) plain->rich = plain->codes = false;
  SetText(nameText, e->Name());
  // A team name wins over a clan, and a clan over the "not a member" text. Clan names are looked
  // up by id, so clan 7 uses the key "clan7".
  if (e->HasTeamName())
    SetText(teamOrClanNameText, e->TeamName());
  else if (e->HasClanId())
    SetText(teamOrClanNameText, Localize("clan" + std::to_string(e->ClanId())));
  else
    SetText(teamOrClanNameText, Localize("labelNotAClanMember"));
  SetText(seasonPointsText,
          e->HasSeasonPoints() ? "ª" + std::to_string(e->SeasonPoints()) : std::string());
}

// --- SeasonLeaderboardList ---

void SeasonLeaderboardList::Awake() {
  // `Clear`, `Fill` and the scroll code all read this reference. While it is null there is no
  // content object and `Fill` creates no blocks.
  scrollRect_ = GetComponent<UiScrollRect>();
  Clear();
}

UiRect* SeasonLeaderboardList::Viewport() const {
  return GetComponent<UiRect>();
}

std::vector<SeasonLeaderboardEntryController*> SeasonLeaderboardList::Rows() const {
  std::vector<SeasonLeaderboardEntryController*> rows;
  for (const Placed& p : rows_)
    if (p.row) rows.push_back(p.row.get());
  return rows;
}

// An entry without a user id is never the player, and neither is any entry while no profile is
// loaded.
bool SeasonLeaderboardList::IsPlayer(const wire::LeaderboardEntry& entry) const {
  Ptr<Profile> profile = settings ? settings->Profile() : nullptr;
  return entry.HasUserId() && profile && entry.UserId() == profile->Id();
}

void SeasonLeaderboardList::Clear() {
  // With both edges unknown `PinnedRule` does nothing, so no pinned container is switched by
  // values from an earlier list.
  playerPlacePrizeBottom_.reset();
  playerEntryBottom_.reset();
  topPlayerPlacePrize_ = bottomPlayerPlacePrize_ = topPlayerEntry_ = bottomPlayerEntry_ = nullptr;
  rows_.clear();
  SetActive(entryTemplate.get(), false);
  SetActive(placePrizeTemplate.get(), false);
  for (SceneObject* root : {topPlayerPlacePrizeRoot.get(), topPlayerEntryRoot.get(),
                            bottomPlayerPlacePrizeRoot.get(), bottomPlayerEntryRoot.get()}) {
    TransformExtensions::DestroyEachChild(root);
    SetActive(root, false);
  }
  UiRect* content = scrollRect_ ? scrollRect_->content.get() : nullptr;
  if (content) {
    TransformExtensions::DestroyEachChild(content->GameObject());
    content->SetSize({content->Size().x, 0});
  }
  // The normalized position 0 is the top of the list, so each refill starts at the first block.
  if (scrollRect_) scrollRect_->SetNormalizedPosition({0, 0});
  lastVisibleTop_ = 0;
}

SeasonLeaderboardEntryController* SeasonLeaderboardList::CreateEntry(
    SceneObject* parent, const Ptr<wire::LeaderboardEntry>& entry, bool isPlayer,
    UiColor background) {
  if (!entryTemplate || !parent) return nullptr;
  Ptr<SceneObject> copy = Instantiate(*entryTemplate, parent);
  // The template is kept inactive, so its copy has to be switched on explicitly.
  copy->SetActive(true);
  auto* row = copy->GetComponent<SeasonLeaderboardEntryController>();
  if (row) row->Init(entry, isPlayer, background, entryTrendColors);
  return row;
}

SeasonLeaderboardPlacePrizeController* SeasonLeaderboardList::CreatePlacePrize(
    SceneObject* parent, const Ptr<wire::PlacePrize>& prize) {
  if (!placePrizeTemplate || !parent) return nullptr;
  Ptr<SceneObject> copy = Instantiate(*placePrizeTemplate, parent);
  copy->SetActive(true);
  auto* block = copy->GetComponent<SeasonLeaderboardPlacePrizeController>();
  if (block) block->Init(prize);
  return block;
}

SeasonLeaderboardList::Content<SeasonLeaderboardEntryController> SeasonLeaderboardList::Fill(
    const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes,
    const Ptr<wire::SeasonLeaderboard>& leaderboard) {
  Clear();
  Content<SeasonLeaderboardEntryController> content;
  content.PlayerEntry = leaderboard ? leaderboard->Player() : nullptr;
  const Ptr<List<Ptr<wire::LeaderboardEntry>>> entries =
      leaderboard ? leaderboard->Leaderboard() : nullptr;
  const size_t entryCount = entries ? entries->size() : 0;
  UiRect* contentRect = scrollRect_ ? scrollRect_->content.get() : nullptr;
  SceneObject* contentObject = contentRect ? contentRect->GameObject() : nullptr;
  // Heights come from the templates rather than the copies, so positions can be worked out before
  // any layout has run.
  const float headerHeight = HeightOf(placePrizeTemplate.get());
  const float rowHeight = HeightOf(entryTemplate.get());
  Ptr<wire::PlacePrize> playerPrize;
  SeasonLeaderboardPlacePrizeController* playerBlock = nullptr;
  SeasonLeaderboardEntryController* playerRow = nullptr;

  // Blocks and rows are placed once, top down; they keep their places while rows switch off.
  float y = 0;
  // Runs through the entries once across all blocks and never goes back, so both entries and place
  // prizes have to be in ascending order. With places 3 and 10 and ranks 1 to 12, the first block
  // takes ranks 1 to 3 and the last takes 4 to 12.
  size_t cursor = 0;
  const size_t n = placePrizes ? placePrizes->size() : 0;
  for (size_t i = 0; i < n && contentObject; ++i) {
    const Ptr<wire::PlacePrize>& prize = (*placePrizes)[i];
    if (!prize) continue;
    // The colour is stored in the prize before the block is created, because the header reads it
    // from there, as does the pinned copy made later.
    if (placePrizeColorGradient)
      prize->SetColor(BaseTypesExtensions::ColorToInt(
          placePrizeColorGradient->GetColor(static_cast<int>(i), static_cast<int>(n))));
    SeasonLeaderboardPlacePrizeController* block = CreatePlacePrize(contentObject, prize);
    if (!block) continue;
    const bool last = i + 1 == n;
    float inner = headerHeight;
    while (cursor < entryCount) {
      const Ptr<wire::LeaderboardEntry>& entry = (*entries)[cursor];
      // A null entry has no rank to compare, so it becomes an empty row in the current block.
      if (!last && entry && entry->Rank() > prize->Place()) break;
      const bool isPlayer = entry && IsPlayer(*entry);
      const UiColor background = isPlayer          ? backgroundPlayerEntryColor
                                 : cursor % 2 == 0 ? backgroundEvenEntryColor
                                                   : backgroundOddEntryColor;
      if (SeasonLeaderboardEntryController* row =
              CreateEntry(block->GameObject(), entry, isPlayer, background)) {
        row->Root()->SetName(Format("Row-{0:D4}", static_cast<int64_t>(cursor)));
        // The gap comes before each row, so the first is also set off from the header. With a
        // header of 60, rows of 40 and a gap of 6, two rows lie at 66 to 106 and 112 to 152, and
        // the block is 152 high.
        inner += rowGap;
        PlaceAt(row->Root(), inner, rowHeight);
        // `inner` counts from the block's top and `y` from the content's, so their sum gives the
        // content units that the scroll code compares with.
        rows_.push_back({row, y + inner, y + inner + rowHeight});
        inner += rowHeight;
        if (isPlayer) {
          // In the last block the player may rank below the bracket. The row is then still pinned
          // when scrolled out, but no prize header is, since that prize is not the player's.
          playerPrize = entry->Rank() <= prize->Place() ? prize : nullptr;
          playerBlock = playerPrize ? block : nullptr;
          playerPlacePrizeBottom_.reset();
          if (playerBlock) playerPlacePrizeBottom_ = y + headerHeight;
          playerEntryBottom_ = y + inner;
          playerRow = row;
          // The entry found in the list replaces the one given separately, so the pinned copies
          // show the same data as the listed row.
          content.PlayerEntry = entry;
        }
      }
      ++cursor;
    }
    block->GameObject()->SetName(Format("Prize-{0:D2}", static_cast<int64_t>(i)));
    PlaceAt(block->GameObject(), y, inner);
    y += inner + blockGap;
  }
  // Takes off the gap added after the last block. Without blocks this would be negative, so the
  // height is held at 0.
  if (contentRect) contentRect->SetSize({contentRect->Size().x, std::max(0.0f, y - blockGap)});

  // The pinned containers' bottom edges, measured once from the viewport's top.
  for (SceneObject* root : {topPlayerPlacePrizeRoot.get(), topPlayerEntryRoot.get(),
                            bottomPlayerPlacePrizeRoot.get(), bottomPlayerEntryRoot.get()})
    SetActive(root, true);
  // `Clear` left the containers off. They are switched on and laid out here so that their
  // rectangles are current when read, then switched off again below.
  if (UiCanvas* canvas = Viewport() ? Viewport()->Canvas() : nullptr) canvas->Rebuild();
  const float viewTop = Viewport() ? Viewport()->WorldRect().y0 : 0;
  auto edge = [viewTop](SceneObject* root, bool top = false) {
    UiRect* r = root ? root->GetComponent<UiRect>() : nullptr;
    return r ? (top ? r->WorldRect().y0 : r->WorldRect().y1) - viewTop : 0.0f;
  };
  // These edges are measured only here and are relative to the viewport's top, so they stay fixed
  // while the content scrolls.
  bottomPrizeTop_ = edge(bottomPlayerPlacePrizeRoot.get(), true);
  bottomEntryTop_ = edge(bottomPlayerEntryRoot.get(), true);
  topPrizeEdge_ = edge(topPlayerPlacePrizeRoot.get());
  topEntryEdge_ = edge(topPlayerEntryRoot.get());
  bottomPrizeEdge_ = edge(bottomPlayerPlacePrizeRoot.get());
  bottomEntryEdge_ = edge(bottomPlayerEntryRoot.get());
  for (SceneObject* root : {topPlayerPlacePrizeRoot.get(), topPlayerEntryRoot.get(),
                            bottomPlayerPlacePrizeRoot.get(), bottomPlayerEntryRoot.get()})
    SetActive(root, false);

  UpdateEntries();

  // Only the header is pinned, without its rows, hence the header height alone. Both copies are
  // made now and scrolling merely switches their containers.
  if (playerPrize && playerBlock) {
    for (SceneObject* root : {topPlayerPlacePrizeRoot.get(), bottomPlayerPlacePrizeRoot.get()})
      if (auto* copy = CreatePlacePrize(root, playerPrize)) {
        PlaceAt(copy->GameObject(), 0, headerHeight);
        (root == topPlayerPlacePrizeRoot.get() ? topPlayerPlacePrize_ : bottomPlayerPlacePrize_) =
            copy->GameObject();
      }
  }
  if (content.PlayerEntry) {
    content.BottomPlayerEntryController = CreateEntry(
        bottomPlayerEntryRoot.get(), content.PlayerEntry, true, backgroundPlayerEntryColor);
    // Only a listed player gets a top copy and has the copies stored in the members that
    // `PinnedRule` switches. For an unlisted player those members stay null and the row's edge
    // unknown, so scrolling never hides the bottom copy.
    if (playerRow) {
      content.TopPlayerEntryController = CreateEntry(topPlayerEntryRoot.get(), content.PlayerEntry,
                                                     true, backgroundPlayerEntryColor);
      if (content.BottomPlayerEntryController)
        bottomPlayerEntry_ = content.BottomPlayerEntryController->Root();
      if (content.TopPlayerEntryController)
        topPlayerEntry_ = content.TopPlayerEntryController->Root();
    } else {
      // Not in the list: the player's own standing stays pinned at the bottom.
      SetActive(bottomPlayerEntryRoot.get(), true);
    }
    for (auto* copy : {content.TopPlayerEntryController, content.BottomPlayerEntryController})
      if (copy) {
        PlaceAt(copy->Root(), 0, rowHeight);
        if (UiButton* b = copy->Selectable()) b->explicit_navigation = true;
      }
  }
  // Has to come after the copies are made, because the rule reaches the containers through them.
  UpdatePinned();

  // Keys and the pad walk the rows in rank order.
  for (size_t i = 0; i + 1 < rows_.size(); ++i) {
    // A row without a button is left out of the chain, and its neighbours are not linked across
    // it.
    UiButton* upper = rows_[i].row->Selectable();
    UiButton* lower = rows_[i + 1].row->Selectable();
    if (!upper || !lower) continue;
    upper->explicit_navigation = lower->explicit_navigation = true;
    upper->nav_down = lower->GameObject();
    lower->nav_up = upper->GameObject();
  }
  if (systemTools && systemTools->IsGamepadPresent() && !rows_.empty())
    if (UiButton* first = rows_.front().row->Selectable())
      if (CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr)
        input->SetSelected(first->GameObject());

  for (const Placed& p : rows_) content.EntriesControllers.push_back(p.row.get());
  // Records the starting position, so the next `Update` does not take the new list for a scroll.
  lastVisibleTop_ = VisibleTop();
  return content;
}

ui::Rect SeasonLeaderboardList::RowWorldRect(const SeasonLeaderboardEntryController* row) const {
  UiRect* view = Viewport();
  const ui::Rect v = view ? view->WorldRect() : ui::Rect{};
  // Computed rather than read from the rectangle, so rows that are switched off get an up-to-date
  // answer too.
  for (const Placed& p : rows_)
    if (p.row.get() == row)
      return {v.x0, v.y0 + p.top - VisibleTop(), v.x1, v.y0 + p.bottom - VisibleTop()};
  UiRect* r = row ? row->RectTransform() : nullptr;
  return r ? r->WorldRect() : ui::Rect{};
}

float SeasonLeaderboardList::VisibleTop() const {
  UiRect* content = scrollRect_ ? scrollRect_->content.get() : nullptr;
  // The content moves up, to negative positions, as the list scrolls down: at -120 the viewport's
  // top edge shows content unit 120.
  return content ? -content->Pos().y : 0;
}

float SeasonLeaderboardList::ViewportHeight() const {
  UiRect* view = Viewport();
  return view ? view->LocalRect().Height() : 0;
}

void SeasonLeaderboardList::UpdateEntries() {
  if (rows_.empty()) return;
  // Rows within half a viewport beyond the edges stay on, so that keys can step onto them.
  const float height = ViewportHeight();
  // With a viewport of 400 scrolled to 1000, the window runs from 800 to 1600, and a row that
  // touches it at all stays on.
  const float top = VisibleTop() - height / 2;
  const float bottom = VisibleTop() + height * 1.5f;
  for (const Placed& p : rows_)
    if (p.row) SetActive(p.row->Root(), !(p.bottom < top || p.top > bottom));
}

void SeasonLeaderboardList::PinnedRule(std::optional<float> bottom, SceneObject* top, float topEdge,
                                       SceneObject* lower, float bottomEdge) {
  if (!bottom) return;
  // Turns the content edge into a distance from the viewport's top. A row ending at 500 with the
  // list scrolled to 480 gives 20; against a top container ending at 46 it is partly covered, so
  // the top copy shows. The bottom copy shows once the distance exceeds the bottom container's
  // lower edge.
  const float y = *bottom - VisibleTop();
  if (top) SetActive(top->Parent(), y < topEdge);
  if (lower) SetActive(lower->Parent(), y > bottomEdge);
}

void SeasonLeaderboardList::UpdatePinned() {
  PinnedRule(playerPlacePrizeBottom_, topPlayerPlacePrize_.get(), topPrizeEdge_,
             bottomPlayerPlacePrize_.get(), bottomPrizeEdge_);
  PinnedRule(playerEntryBottom_, topPlayerEntry_.get(), topEntryEdge_, bottomPlayerEntry_.get(),
             bottomEntryEdge_);
}

bool SeasonLeaderboardList::TopPlayerEntryShown() const {
  return topPlayerEntryRoot && topPlayerEntryRoot->ActiveSelf() && topPlayerEntryRoot->ChildCount();
}
bool SeasonLeaderboardList::BottomPlayerEntryShown() const {
  return bottomPlayerEntryRoot && bottomPlayerEntryRoot->ActiveSelf() &&
         bottomPlayerEntryRoot->ChildCount();
}
bool SeasonLeaderboardList::BottomPlayerPlacePrizeShown() const {
  return bottomPlayerPlacePrizeRoot && bottomPlayerPlacePrizeRoot->ActiveSelf() &&
         bottomPlayerPlacePrizeRoot->ChildCount();
}

bool SeasonLeaderboardList::UpdateNavigation() {
  if (!uiManager || !uiManager->IsInputEnabled() || rows_.empty() || !scrollRect_) return false;
  if (!GamepadInput::IsPresent()) return false;
  const float v = GamepadInput::UINavigation().y;
  // Deflections under half are ignored, so a stick resting off centre neither scrolls nor selects.
  if (v == 0 || std::abs(v) < 0.5f) return false;
  CanvasInputModule* input = uiManager->InputModule();
  SceneObject* selected = input ? input->Selected() : nullptr;
  int k = -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].row && rows_[i].row->Selectable() &&
        rows_[i].row->Selectable()->GameObject() == selected)
      k = static_cast<int>(i);
  if (k >= 0) {
    // Up is positive: the neighbour above has the lower index.
    const int next = k - (v > 0 ? 1 : -1);
    // If the neighbour can be reached, the list is left alone and the step is up to the selection.
    // Scrolling happens only when the neighbour is missing, switched off or covered.
    if (next >= 0 && next < static_cast<int>(rows_.size()) && rows_[next].row &&
        rows_[next].row->IsVisible() && input->IsRaycastable(rows_[next].row->Root()))
      return false;
    const float before = scrollRect_->NormalizedPosition().y;
    // Up is positive on the pad while the normalized position grows downwards, hence the minus.
    // Full up for 0.016 s at speed 1 moves 0.5 to 0.484. Unscaled time keeps the speed independent
    // of the game's time scale.
    const float after = std::clamp(
        before - v * static_cast<float>(Time::unscaledDeltaTime()) * navigationScrollSpeed, 0.0f,
        1.0f);
    scrollRect_->SetNormalizedPosition({0, after});
    // At either end the clamp leaves the position as it was, so holding the stick there causes no
    // refresh and no `Scrolled`.
    return after != before;
  }
  int first = -1, last = -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].row && rows_[i].row->IsVisible()) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
    }
  // No listed row is selected, so the pad picks up the first one it can reach. The raycast test is
  // needed because rows beyond the viewport's edges may be switched on as well.
  if (first >= 0 && input)
    for (int i = first; i <= last; ++i)
      if (UiButton* b = rows_[i].row->Selectable(); b && input->IsRaycastable(b->GameObject())) {
        input->SetSelected(b->GameObject());
        break;
      }
  return false;
}

void SeasonLeaderboardList::KeepSelectionInView() {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* selected = input ? input->Selected() : nullptr;
  if (!scrollRect_) return;
  // Only a new selection moves the list, and for a few frames after, while the pinned copies
  // settle: a row pressed and then dragged must not pull the list back.
  if (selected != keptSelection_.get()) {
    keptSelection_ = selected;
    keepFrames_ = 10;
  }
  if (!selected || keepFrames_ <= 0) return;
  // Frames are counted even when the selection is not a listed row. The count restarts only when
  // the selection changes.
  --keepFrames_;
  int k = -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].row && rows_[i].row->Root() == selected) k = static_cast<int>(i);
  if (k < 0) return;
  // The band the pinned copies leave free; the row and its neighbours belong in it, so that
  // the next key lands on a row that can be reached.
  auto shown = [](const Ref<SceneObject>& copy) {
    return copy && copy->Parent() && copy->Parent()->ActiveSelf();
  };
  // Starts from the whole viewport and is narrowed by each pinned copy that shows: from above by
  // the lower edges of the top containers, from below by the upper edges of the bottom ones.
  float clearTop = 0, clearBottom = ViewportHeight();
  if (shown(topPlayerPlacePrize_)) clearTop = std::max(clearTop, topPrizeEdge_);
  if (shown(topPlayerEntry_)) clearTop = std::max(clearTop, topEntryEdge_);
  if (shown(bottomPlayerPlacePrize_)) clearBottom = std::min(clearBottom, bottomPrizeTop_);
  if (shown(bottomPlayerEntry_)) clearBottom = std::min(clearBottom, bottomEntryTop_);
  const Placed& row = rows_[k];
  // The first and last rows lack a neighbour on one side and use their own edge there. A neighbour
  // in another block brings the header between them into the range.
  float wantTop = row.top, wantBottom = row.bottom;
  if (k > 0) wantTop = rows_[k - 1].top;
  if (k + 1 < static_cast<int>(rows_.size())) wantBottom = rows_[k + 1].bottom;
  // Too tall for the band: the selected row alone.
  if (wantBottom - wantTop > clearBottom - clearTop) {
    wantTop = row.top;
    wantBottom = row.bottom;
  }
  const float top = VisibleTop();
  float target = top;
  // With a free band of 46 to 354, the list at 200 and a wanted range of 454 to 586, the bottom
  // lies at 386, so the target becomes 586 - 354 = 232. Both conditions can hold only if the range
  // is taller than the band, and then the bottom edge decides.
  if (wantTop - top < clearTop) target = wantTop - clearTop;
  if (wantBottom - top > clearBottom) target = wantBottom - clearBottom;
  // Moving down the list means moving the content up, so the offset is the current top minus the
  // target: from 200 to 232 it is -32.
  if (target != top) scrollRect_->MoveRelative({0, top - target});
}

void SeasonLeaderboardList::Update() {
  UiRect* content = scrollRect_ ? scrollRect_->content.get() : nullptr;
  // Without blocks there is nothing to scroll, and an unlisted player's pinned row stays as `Fill`
  // left it.
  if (!content || content->GameObject()->ChildCount() == 0) return;
  const bool navigated = UpdateNavigation();
  KeepSelectionInView();
  // Wheel, drag, momentum, keys and pad all end in a moved content.
  const float top = VisibleTop();
  // Read after both steps above, so a scroll by the pad and a correction for the selection end in
  // one refresh and one `Scrolled`.
  if (!navigated && top == lastVisibleTop_) return;
  lastVisibleTop_ = top;
  // Rows and pinned copies are updated before the event, so its listeners see the state that
  // matches the new position.
  UpdateEntries();
  UpdatePinned();
  Scrolled.Fire();
}
