/*
 * Holds the state and rules of both pickers. A server picker is an object that gets the time from
 * its caller, keeps the selection to itself and writes it to the options, the preferences and an
 * existing client only when Confirm accepts it. The overrides picker has no object state: its
 * functions change the one set of values behind Current(), which stays in memory.
 */
#include "app/dev_pickers.h"

#include <algorithm>
#include <cmath>

#include "core/device/server_utils.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/format.h"
#include "net/client.h"

namespace DevRemoteConfigOverrides {

bool Values::Any() const {
  // The optionals are tested for presence, not for their number, so start funds of 0 still count
  // as an override.
  return StarterCarId || StartFunds || StartGold || RacePrizeMultiplierPercent ||
         !UnlockKeys.empty();
}

Values& Current() {
  // Created on the first call and shared from then on, so a change through the returned reference
  // is seen by every caller.
  static Values values;
  return values;
}

void Clear() {
  // Replaces the contents, not the object, so references and slot pointers taken earlier still
  // work.
  Current() = Values{};
}

void ApplyTo(StarterCarRemoteConfigManager*, StartFundsRemoteConfigManager*,
             ModeUnlockRemoteConfigManager*, RacePrizeMultiplierRemoteConfigManager*) {}

}  // namespace DevRemoteConfigOverrides

// ---- the server picker ----

namespace {

std::string Trim(const std::string& s) {
  auto first = s.find_first_not_of(" \t\r\n");
  // Text of nothing but blanks ends here; substr would throw with npos as its start. For "
  // host:80 \n" the first index is 2 and the last 8, which gives 7 characters.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

DevServerPicker::DevServerPicker(double now, Done onDone) : onDone_(std::move(onDone)) {
  shownThisRun_ = true;
  tags_ = ServerUtils::Tags();
  // Added after the table's tags, so the list is never empty and index 0 exists even if the table
  // has none.
  tags_.push_back("CUSTOM");
  auto found = std::find(tags_.begin(), tags_.end(), Options::HostTag());
  selected_ = found == tags_.end() ? 0 : static_cast<size_t>(found - tags_.begin());
  customHost_ = Options::CustomHost();
  autoContinueAt_ = now + AutoContinueSeconds;
}

void DevServerPicker::Select(size_t index) {
  // Set even for an index out of range: the attempt stops the countdown though the selection
  // stays.
  interacted_ = true;
  if (index < tags_.size()) selected_ = index;
}

std::string DevServerPicker::ConnectLabel(double now) const {
  if (interacted_) return "Connect";
  // Rounded up, so with a deadline of 23.5 a call at 4.0 has 19.5 left and shows 20; the max keeps
  // a late call at 0.
  const int left = static_cast<int>(std::ceil(std::max(0.0, autoContinueAt_ - now)));
  return Format("Connect ({0}s)", left);
}

std::string DevServerPicker::HostLine() const {
  if (tags_[selected_] == "CUSTOM")
    return std::string("host:port of a TCP tunnel or LAN IP (e.g. ") + kExampleHost + ")";
  return ServerUtils::GetHost(tags_[selected_]);
}

void DevServerPicker::Update(double now) {
  if (!finished_ && !interacted_ && now >= autoContinueAt_) Confirm();
}

void DevServerPicker::Confirm() {
  if (finished_) return;
  const std::string& tag = tags_[selected_];
  const bool custom = tag == "CUSTOM";
  // The trimmed text is what gets parsed, compared and stored; the field's own text is left as
  // typed.
  const std::string host = custom ? Trim(customHost_) : ServerUtils::GetHost(tag);
  const auto parsed = ServerUtils::TryParseHost(host);
  if (!parsed) {
    error_ = std::string("Use host:port, e.g. ") + kExampleHost;
    // Without this, an automatic confirm that failed would be tried again on each Update after the
    // deadline.
    interacted_ = true;
    return;
  }
  // Reached only after the host has parsed, so bad input leaves the stored custom host untouched.
  if (custom) Options::SetCustomHost(host);
  // Compared before the setters below, which would make both sides equal. A new host under the
  // same tag counts as a change too.
  const bool serverChanged = Options::HostTag() != tag || Options::Host() != host;
  Options::SetHostTag(tag);
  Options::SetHost(host);
  PlayerPrefs::Save();
  // A client made later reads the stored host itself.
  if (DependencyInjector::Has<Client>()) {
    auto client = DependencyInjector::Resolve<Client>();
    client->Host = parsed->host;
    client->Port = parsed->port;
  }
  Log::Info(Format("Host picked: {0} {1}", tag, host));
  // Set before the callback, so a Confirm or Update made from inside it returns without storing or
  // reporting twice.
  finished_ = true;
  if (onDone_) onDone_(serverChanged, interacted_);
}

// ---- the overrides picker ----

const std::vector<std::pair<int32_t, std::string>>& DevRemoteConfigOverridesPicker::Cars() {
  static const std::vector<std::pair<int32_t, std::string>> cars = {
      {349, "Fairlady Z 432 (default)"},
      {1, "MX-5 Miata"},
      {2, "Golf GTI"},
      {3, "BRZ"},
      {5, "Focus RS"},
      {13, "Mustang Boss 429 (invalid, falls back)"}};
  return cars;
}
const std::vector<int32_t>& DevRemoteConfigOverridesPicker::FundsValues() {
  // Here 0 is a real override, different from an empty slot.
  static const std::vector<int32_t> v = {0, 1000, 50000, 1000000};
  return v;
}
const std::vector<int32_t>& DevRemoteConfigOverridesPicker::GoldValues() {
  static const std::vector<int32_t> v = {0, 50, 500, 10000};
  return v;
}
const std::vector<int32_t>& DevRemoteConfigOverridesPicker::MultiplierPercents() {
  static const std::vector<int32_t> v = {50, 100, 150, 200, 300, 500};
  return v;
}
const std::vector<std::pair<std::string, std::string>>& DevRemoteConfigOverridesPicker::Modes() {
  // The first text is the key put into the unlock set, the second only a caption. The all-modes
  // functions walk this list, so a new entry is covered by them too.
  static const std::vector<std::pair<std::string, std::string>> modes = {
      {"ab_unlock_training", "Training"},
      {"ab_unlock_car_intro", "Car Intro"},
      {"ab_unlock_car_series", "Car Series"},
      {"ab_unlock_realtime", "Realtime"},
      {"ab_unlock_season", "Season"},
      {"ab_unlock_rating_ladder", "Rating Ladder"},
      {"ab_unlock_underground", "Underground"},
      {"ab_unlock_special", "Special"},
      {"ab_unlock_drivers_battle", "Drivers Battle"},
      {"ab_unlock_clan_tournament", "Clan Tournament"},
      {"ab_unlock_team_events", "Team Events"},
      {"ab_unlock_rumble", "Rumble"},
      {"ab_unlock_short_term", "Short Term"},
      {"ab_unlock_drift", "Drift"},
  };
  return modes;
}

std::string DevRemoteConfigOverridesPicker::CheckboxText(bool on, const std::string& label) {
  return (on ? "[X]  " : "[   ]  ") + label;
}

void DevRemoteConfigOverridesPicker::Choose(std::optional<int32_t>& slot, int32_t value) {
  // An empty slot equals no value, so the first press sets it. Pressing 500, 50 and 50 again gives
  // 500, then 50, then empty.
  if (slot == value) {
    slot.reset();
  } else {
    slot = value;
  }
}

bool DevRemoteConfigOverridesPicker::AllModesChecked() {
  const auto& keys = DevRemoteConfigOverrides::Current().UnlockKeys;
  return std::all_of(Modes().begin(), Modes().end(),
                     [&](const auto& mode) { return keys.count(mode.first) > 0; });
}

void DevRemoteConfigOverridesPicker::ToggleAllModes() {
  auto& keys = DevRemoteConfigOverrides::Current().UnlockKeys;
  // A partly checked list is filled first: with 3 of the 14 modes on, one press adds the other 11
  // and the next clears the set.
  if (AllModesChecked()) {
    keys.clear();
  } else {
    for (const auto& mode : Modes()) keys.insert(mode.first);
  }
}

void DevRemoteConfigOverridesPicker::ToggleMode(const std::string& key) {
  auto& keys = DevRemoteConfigOverrides::Current().UnlockKeys;
  // erase returns how many keys it removed, so 0 means the mode was off and has to be added.
  if (!keys.erase(key)) keys.insert(key);
}

std::string DevRemoteConfigOverridesPicker::Summary() {
  const auto& v = DevRemoteConfigOverrides::Current();
  auto text = [](const std::optional<int32_t>& value) {
    // An unset value is logged as "-", which keeps it apart from an override of 0.
    return value ? std::to_string(*value) : std::string("-");
  };
  std::string unlocks;
  // The set is sorted, so the logged order does not depend on the order of the presses.
  for (const auto& key : v.UnlockKeys) unlocks += (unlocks.empty() ? "" : ", ") + key;
  return Format(
      "Remote Config overrides: car {0}, funds {1}, gold {2}, prize multiplier {3}%, "
      "unlocks [{4}]",
      text(v.StarterCarId), text(v.StartFunds), text(v.StartGold),
      text(v.RacePrizeMultiplierPercent), unlocks);
}
