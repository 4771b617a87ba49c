#pragma once
// The scrolling list that every season leaderboard is drawn with: one prize block per place
// prize, each holding the rows whose ranks fall into its bracket (the last block takes every
// remaining row). The player's row and the player's prize block stay in sight: while they are
// scrolled out at the top or the bottom, a pinned copy shows at that edge; a player who is not
// in the list but is given separately is pinned at the bottom for good.
//
//   auto content = list->Init<SeasonStandingLeaderboardEntryController>(prizes, board);
//   content.EntriesControllers[0]->rankText ...
//
// The list sits on the scroll view. Rows are placed once per Init and keep their places; while
// the list moves, rows far outside the viewport are switched off, the pinned copies follow and
// `Scrolled` fires. Keys and the pad walk the rows; the selected row is kept in view. The
// content returned by Init points to rows the list owns and is valid until the next Init or
// Clear. Init recolours the place prizes it is given (their colours come from the gradient, not
// from the server). Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_geometry.h"
#include "wire/wire_fwd.h"

class ColorGradient;
struct DataNode;
class ParseContext;
class RewardsManager;
class Settings;
class ShortProfileManager;
class SpriteManager;
class SystemTools;
class TickersManager;
class UIManager;
class UiButton;
class UiGraphic;
class UiPicture;
class UiRect;
class UiScrollRect;
class UiText;

// The trend marks' colours: climbed, fell, unchanged.
struct SeasonTrendColors {
  UiColor up{0x3DDC84FF}, down{0xFF5A5AFF}, equal{0xFFFFFF80};
  static bool ParseData(const DataNode& node, SeasonTrendColors& out, ParseContext& ctx);
};

// A row: rank, trend mark, flag and name; a press opens the racer's short profile.
class SeasonLeaderboardEntryController : public Component {
  REFLECTED;

 public:
  using TrendColors = SeasonTrendColors;

  Inject<::SpriteManager> spriteManager{this};
  Inject<::ShortProfileManager> shortProfileManager{this};
  Inject<::TickersManager> tickersManager{this};
  Ref<UiText> rankText, nameText, trendText;
  Ref<UiPicture> countryImage;
  Ref<UiGraphic> backgroundImage;  // a picture or a plate, tinted
  Ref<UiButton> button;

  // A derived row fills its own parts after the base's.
  virtual void Init(const Ptr<wire::LeaderboardEntry>& entry, bool isPlayerEntry,
                    UiColor backgroundColor, const TrendColors& trendColors);
  // "{" climbed, "}" fell, "*" unchanged or unknown.
  void SetTrend(const wire::LeaderboardEntry& entry, const TrendColors& trendColors);
  void OnPressed();

  SceneObject* Root() const { return GameObject(); }
  // The prize block, or a pinned container.
  SceneObject* Parent() const;
  UiRect* RectTransform() const;
  bool IsVisible() const;
  UiButton* Selectable() const { return button.get(); }
  int64_t UserId() const { return userId_; }
  bool HiddenProfile() const { return hiddenProfile_; }
  const Ptr<wire::LeaderboardEntry>& Entry() const { return entry_; }
  // The trend mark shown: '{', '}' or '*'.
  char Trend() const { return trend_; }

 private:
  Ptr<wire::LeaderboardEntry> entry_;
  char trend_ = '*';
  int64_t userId_ = 0;
  bool hiddenProfile_ = false;
};

// A prize block's header: "Top N rewards:" and the prizes of the bracket, on the block's
// colour. The rows of the bracket sit below it.
class SeasonLeaderboardPlacePrizeController : public Component {
  REFLECTED;

 public:
  Inject<::SystemTools> systemTools{this};
  Inject<::RewardsManager> rewardsManager{this};
  Ref<UiText> descriptionText;
  Ref<UiGraphic> backgroundImage;  // a picture or a plate, tinted
  Ref<SceneObject> rewardsRoot;
  Ref<UiButton> rewardsButton;  // optional
  float rewardScale = 0.5f;     // of the mini reward views

  void Init(const Ptr<wire::PlacePrize>& placePrize);
  // The prize's items: every other kind first, then cars, boxes, blueprints, cards,
  // consumables, coupons, cash, season points, premium cash and real prizes.
  static Ptr<List<Ptr<Object>>> ExtractPrizes(const Ptr<wire::Prize>& prize);
  // Opens the support article on special prizes.
  void OnPressed();
  // The header line (the rows below it are not part of it).
  UiRect* RectTransform() const;
  const Ptr<wire::PlacePrize>& PlacePrize() const { return placePrize_; }

  // The article's path and query on the support site.
  static constexpr const char* kSpecialPrizeArticle = "/a/strevo/?s=holiday&f=special-prize&l=en";

 private:
  Ptr<wire::PlacePrize> placePrize_;
};

// A row of the lobby's season tile: flag, rank, name, team or clan, season points.
class SeasonTileLeaderboardEntryController : public Component {
  REFLECTED;

 public:
  Inject<::SpriteManager> spriteManager{this};
  Ref<UiPicture> countryImage;
  Ref<UiText> rankText, nameText, teamOrClanNameText, seasonPointsText;

  void Init(const Ptr<wire::LeaderboardEntry>& entry);
};

class SeasonLeaderboardList : public Component {
  REFLECTED;

 public:
  template <class T>
  struct Content {
    std::vector<T*> EntriesControllers;
    Ptr<wire::LeaderboardEntry> PlayerEntry;
    T* TopPlayerEntryController = nullptr;
    T* BottomPlayerEntryController = nullptr;
  };

  Inject<::Settings> settings{this};
  Inject<::UIManager> uiManager{this};
  Inject<::SystemTools> systemTools{this};
  // Kept inactive; every row and block is a copy.
  Ref<SceneObject> entryTemplate, placePrizeTemplate;
  Ref<SceneObject> topPlayerPlacePrizeRoot, topPlayerEntryRoot, bottomPlayerPlacePrizeRoot,
      bottomPlayerEntryRoot;
  Ref<ColorGradient> placePrizeColorGradient;
  UiColor backgroundPlayerEntryColor{0x3A4580FF}, backgroundEvenEntryColor{0x1B2150FF},
      backgroundOddEntryColor{0x161B44FF};
  SeasonTrendColors entryTrendColors;
  float navigationScrollSpeed = 1;  // normalized positions per second, pad scrolling
  float rowGap = 6;                 // between rows, units
  float blockGap = 14;              // between prize blocks, units

  Event<> Scrolled;

  void Awake() override;
  void Update() override;

  void Init(const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes,
            const Ptr<wire::SeasonLeaderboard>& leaderboard) {
    Init<SeasonLeaderboardEntryController>(placePrizes, leaderboard);
  }
  template <class T>
  Content<T> Init(const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes,
                  const Ptr<wire::SeasonLeaderboard>& leaderboard) {
    Content<SeasonLeaderboardEntryController> base = Fill(placePrizes, leaderboard);
    Content<T> typed;
    for (SeasonLeaderboardEntryController* row : base.EntriesControllers)
      typed.EntriesControllers.push_back(dynamic_cast<T*>(row));
    typed.PlayerEntry = base.PlayerEntry;
    typed.TopPlayerEntryController = dynamic_cast<T*>(base.TopPlayerEntryController);
    typed.BottomPlayerEntryController = dynamic_cast<T*>(base.BottomPlayerEntryController);
    return typed;
  }
  void Clear();
  UiRect* Viewport() const;
  std::vector<SeasonLeaderboardEntryController*> Rows() const;
  // Whether the pinned copies of the player's row show at the top and the bottom edge.
  bool TopPlayerEntryShown() const;
  bool BottomPlayerEntryShown() const;
  bool BottomPlayerPlacePrizeShown() const;
  // Switches off the rows far outside the viewport and on the others.
  void UpdateEntries();
  // Where a row is now, in canvas units, whether it is switched on or not: a listed row from
  // its place in the content and the scroll, a pinned copy from its last layout.
  ui::Rect RowWorldRect(const SeasonLeaderboardEntryController* row) const;

 private:
  Content<SeasonLeaderboardEntryController> Fill(const Ptr<List<Ptr<wire::PlacePrize>>>& prizes,
                                                 const Ptr<wire::SeasonLeaderboard>& leaderboard);
  SeasonLeaderboardEntryController* CreateEntry(SceneObject* parent,
                                                const Ptr<wire::LeaderboardEntry>& entry,
                                                bool isPlayer, UiColor background);
  SeasonLeaderboardPlacePrizeController* CreatePlacePrize(SceneObject* parent,
                                                          const Ptr<wire::PlacePrize>& prize);
  void UpdatePinned();
  // Whether the top and the bottom copy of something whose bottom edge lies at `bottom`
  // (content units) show; nothing changes when `bottom` is unknown.
  void PinnedRule(std::optional<float> bottom, SceneObject* top, float topEdge, SceneObject* lower,
                  float bottomEdge);
  bool UpdateNavigation();
  void KeepSelectionInView();
  bool IsPlayer(const wire::LeaderboardEntry& entry) const;
  float VisibleTop() const;
  float ViewportHeight() const;

  struct Placed {
    Ref<SeasonLeaderboardEntryController> row;
    float top = 0, bottom = 0;  // content units, y down
  };
  Ref<UiScrollRect> scrollRect_;
  std::vector<Placed> rows_;
  // The bottom edges of the player's prize block header and row in the content, when listed.
  std::optional<float> playerPlacePrizeBottom_, playerEntryBottom_;
  Ref<SceneObject> topPlayerPlacePrize_, bottomPlayerPlacePrize_, topPlayerEntry_,
      bottomPlayerEntry_;
  // The bottom edges of the four pinned containers, from the viewport's top edge.
  float topPrizeEdge_ = 0, bottomPrizeEdge_ = 0, topEntryEdge_ = 0, bottomEntryEdge_ = 0;
  // The top edges of the two bottom containers, from the viewport's top edge.
  float bottomPrizeTop_ = 0, bottomEntryTop_ = 0;
  // The selection last kept in view, and for how many more frames.
  Ref<SceneObject> keptSelection_;
  int keepFrames_ = 0;
  float lastVisibleTop_ = 0;
};
