#pragma once
// The emoji panel of a real-time drag race: the player's emoji buttons, and the emojis of both
// racers shown over their paths.
//
// An emoji that arrives from the opponent names its pack; a pack this game has no settings for
// (a newer peer) is shown from the free set rather than not at all.

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "social/emojis/emoji_settings.h"

class EmojiOnPathView;
class SceneObject;
class UiButton;
class UiPicture;

// One emoji button: raises Selected with its kind when clicked.
class InRaceEmoji : public Component {
  REFLECTED;

 public:
  Ref<UiPicture> icon;
  Ref<UiButton> button;
  SmileType smileType = SmileType::None;
  Event<SmileType> Selected;

  void Set(SmileType type, const std::string& picture);
  // A click (the template's `on_click`).
  void Select() { Selected.Fire(smileType); }
};

class InRaceEmojis : public Component {
  REFLECTED;

 public:
  float singleEmojiShowTime = 3.0f;
  float animatedEmojiShowTimePerFrame = 0.12f;
  Ref<SceneObject> emojisButton;
  std::string playerEmojiOnPathPrefab = "race/emoji_on_path";
  std::string opponentEmojiOnPathPrefab = "race/emoji_on_path";
  // The emoji buttons, in order; the panel's children when none are given.
  std::vector<Ref<InRaceEmoji>> emojis;

  // The player's emoji: pack, kind and frames, for the race to send to the opponent. A HUD
  // given the strip (DragHud::SetInGameEmojis) raises its OnSmile with each.
  Event<std::optional<wire::EmojiPackType>, SmileType, const std::vector<std::string>&> PlayerSmile;

  // Fills the buttons from the player's pack and makes the two path views under the racers'
  // emoji anchors. The real-time race hands on the opponent's emojis (OnOpponentSmileUsed) and
  // says when it has started (SetRaceStarted).
  void Init(std::optional<wire::EmojiPackType> pack, SceneObject* playerEmojiParent,
            SceneObject* opponentEmojiParent);
  void Enable();
  void Disable();
  SceneObject* EmojisButton() const { return emojisButton.get(); }

  void SetRaceStarted(bool started) { raceStarted_ = started; }
  // The player pressed an emoji of `type`.
  void OnEmojiSelected(SmileType type);
  // The opponent shows an emoji of `pack` and `type`.
  void OnOpponentSmileUsed(std::optional<wire::EmojiPackType> pack, SmileType type);

  EmojiOnPathView* PlayerView() const { return playerView_.get(); }
  EmojiOnPathView* OpponentView() const { return opponentView_.get(); }
  void SetPacksSettings(Ptr<EmojiPacksSettings> settings) { packsSettings_ = std::move(settings); }

  void OnDestroy() override;

 private:
  Ptr<EmojiPacksSettings> packsSettings_;
  std::optional<wire::EmojiPackType> emojiPackType_;
  Ptr<EmojisSetSettings> emojiSet_;
  Ptr<EmojiOnPathView> playerView_;
  Ptr<EmojiOnPathView> opponentView_;
  bool raceStarted_ = false;
};
