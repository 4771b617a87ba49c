/*
 * Answers questions about the device, reads and writes files and opens links. SystemTools holds
 * the file and link code with plain defaults, while AndroidSystemTools asks the activity: package,
 * version, advertising and television data once in the constructor, touch screen and tablet on
 * first use. Several of its answers build on the touch screen, among them the platform number and
 * the gamepad. Its store link passes through OpenUrl, where addresses are filtered.
 */
#include "core/device/system_tools.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "core/settings/options.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "platform/atomic_file.h"
#include "wire/record.h"

#include "core/device/low_memory_handler.h"
#include "core/input/gamepad_input.h"
#include "core/log.h"
#include "platform/data_folders.h"
#include "platform/services/activity.h"
#include "platform/window.h"

REFLECT(SystemTools, Object);
SERVICE(SystemTools)
REFLECT(AndroidSystemTools, SystemTools);
SERVICE(AndroidSystemTools)
REFLECT(GoogleExpansionFileDownloader, Object);
SERVICE(GoogleExpansionFileDownloader)
REFLECT(AndroidAudioFocus, Component);

namespace {
platform::Activity& Activity() {
  return platform::Installed<platform::Activity>::Get();
}
}  // namespace

// Decided when the program is built. Android is tested first because its compilers define
// __linux__ as well, and the other order would report STANDALONE on a phone.
int32_t SystemTools::GetPlatform() {
#if defined(__ANDROID__)
  return PlatformValue::ANDROID;
#elif defined(__linux__) || defined(_WIN32) || defined(__APPLE__)
  return PlatformValue::STANDALONE;
#else
  throw std::logic_error("Unknown platform.");
#endif
}

bool SystemTools::OpenUrl(const std::string& url) {
  // The store address is compared as a whole, so a market link to any other package is refused.
  if (!platform::IsOutsideAddress(url) && url != kStoreUrl) {
    Log::Warning("Not opening \"" + url + "\": only web, mail and store links are opened");
    return false;
  }
  // Told before the link is handed over, because the player may leave the app as soon as it opens.
  lowMemoryHandler->OnKillingAppAvailable(false);
  bool opened = Activity().OpenUrl(url);
  if (!opened) Log::Warning("Nothing on this device opens " + url);
  return opened;
}

bool SystemTools::IsGamepadPresent() {
  return GamepadInput::IsPresent();
}

bool SystemTools::Is43Aspect(float width, float height) {
  // A height of 0 is answered before the division, which would give infinity or no number.
  if (height == 0) return false;
  float aspect = width / height;
  // 1024 by 768 gives 1.333 and passes; 1280 by 1024 gives 1.25 and 3:2 gives 1.5, and both fail.
  return aspect > 1.2666667f && aspect < 1.4f;
}

bool SystemTools::Is43ScreenAspect() const {
  return Is43Aspect(static_cast<float>(platform::Screen::Width()),
                    static_cast<float>(platform::Screen::Height()));
}

bool SystemTools::IsMousePresent() const {
  // A desktop always has a pointer; a phone build answers from its input system.
#if defined(__ANDROID__)
  return false;
#else
  return true;
#endif
}

bool SystemTools::IsMouseOrTouchscreenPresent() {
  return IsMousePresent() || IsTouchscreenPresent();
}

std::string SystemTools::GetCacheDataPath() const {
  return platform::CurrentFolders().cache.string();
}

void SystemTools::CreateDirectory(const std::string& path) const {
  // Missing parent folders are made too, and a folder that already exists is no error.
  std::filesystem::create_directories(path);
}

// A folder at this path gives false, as does a missing file.
bool SystemTools::FileExists(const std::string& path) const {
  return std::filesystem::is_regular_file(path);
}

void SystemTools::DeleteFile(const std::string& path) const {
  std::error_code ignored;
  // Folders and missing files are left alone. A removal that fails is swallowed through the error
  // code, so a caller who must know has to ask FileExists afterwards.
  if (std::filesystem::is_regular_file(path)) std::filesystem::remove(path, ignored);
}

void SystemTools::SaveThriftToTxtFile(const std::string& path, const wire::Record& record) const {
  // Made absolute so that the log names the full location, whatever the working directory is.
  auto full = std::filesystem::absolute(path);
  platform::WriteFileAtomically(full, record.ToString());
  Log::InfoFormat("file saved {0}", full.string());
}

void SystemTools::SaveThriftToFile(const std::string& path, const wire::Record& record) const {
  wire::Bytes bytes = Serialization::WriteCompactThrift(&record);
  platform::WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> SystemTools::ReadFileBytes(const std::string& path) {
  return platform::ReadWholeFile(path);
}

std::optional<std::string> SystemTools::ReadResourceBytes(const std::string& resourcePath) {
  auto bytes = Resources::LoadBytes(resourcePath);
  if (!bytes) return std::nullopt;
  // Copied into a string so that resources and files reach the two record loaders in the same
  // type.
  return std::string(bytes->begin(), bytes->end());
}

std::string GoogleExpansionFileDownloader::GetMainOBBPath(const std::string& folder) {
  return Format("{0}/main.{1}.{2}.obb", folder, systemTools->GetVersionCode(),
                systemTools->GetPackageName());
}

void GoogleExpansionFileDownloader::FetchOBB() {
  Log::ReleaseInfo("Downloading OBB file");
  // The desktop has no store downloader to ask.
}

void GoogleExpansionFileDownloader::Download() {
#ifndef STREVO_DEVELOPMENT
  // Asked first because the folder is empty without a downloader, and the path built from it would
  // begin at the root, as "/main.".
  if (!HasDownloader()) return;
  if (!std::filesystem::exists(GetMainOBBPath(GetExpansionFilePath()))) FetchOBB();
#endif
}

void iOSFunctions::GenerateGameCenterId(Callback<VerificationParams> success,
                                        Callback<std::string> error) {
  (void)success;
  // The error callback is the only answer here; success is never called.
  error.Fire(std::string("iOS Functions are not supported"));
}

void AndroidAudioFocus::Awake() {
  auto& activity = Activity();
  if (Options::IsMusicEnabled()) {
    activity.RequestAudioFocus();
  } else {
    activity.AbandonAudioFocus();
  }
}

// ---- the activity's answers ----

AndroidSystemTools::AndroidSystemTools() {
  auto& activity = Activity();
  packageName_ = activity.PackageName();
  versionName_ = activity.VersionName();
  versionNumber_ = activity.VersionCode();
  // A player who limits ad tracking is treated like a device without an id. Both leave an empty
  // text rather than no value, so users of GetAdvertisingId must test for emptiness as well.
  if (auto info = activity.AdvertisingId(); info && !info->limitAdTracking) {
    advertisingId_ = info->id;
  } else {
    advertisingId_ = std::string();
  }
  androidTV_ = activity.IsTelevision();
  // The runtime outlives these tools in a game, not in every test: the handler belongs to the
  // runtime and looks for the tools each time.
  if (Runtime* runtime = Runtime::Current())
    runtime->scene_loaded += {runtime, [tools = Ref<AndroidSystemTools>(this)](Scene* scene) {
                                if (AndroidSystemTools* t = tools.get())
                                  t->CheckAndDisableKeyboardInput(scene);
                              }};
}

std::optional<int> AndroidSystemTools::ApiLevel(const std::string& description) {
  const std::size_t at = description.find("API-");
  if (at == std::string::npos) return std::nullopt;
  // At most two characters are taken: "API-15 (" gives "15", and "API-9 (" gives "9 ", trimmed to
  // "9". "API-9/" keeps its slash and so gives nothing.
  std::string digits = description.substr(at + 4, 2);
  // A blank after a one-digit level is no part of the number.
  while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back())))
    digits.pop_back();
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      }))
    return std::nullopt;
  // One or two digits are all that can arrive here, so stoi cannot throw.
  return std::stoi(digits);
}

void AndroidSystemTools::CheckAndDisableKeyboardInput(Scene*) {
  auto& activity = Activity();
  std::optional<int> level = ApiLevel(activity.OperatingSystem());
  if (level && *level <= 15) activity.SetKeyboardInputLineHidden(true);
}

int32_t AndroidSystemTools::GetPlatform() {
  // The touch screen decides, not androidTV_: a device without one reports ANDROID_TV even if the
  // activity does not call it a television.
  return IsTouchscreenPresent() ? SystemTools::GetPlatform() : PlatformValue::ANDROID_TV;
}

bool AndroidSystemTools::IsTouchscreenPresent() {
  // The optional tells "not asked yet" from "no", so a negative answer is kept too and the
  // activity is asked once.
  if (!hasTouchscreen_)
    hasTouchscreen_ = Activity().HasSystemFeature("android.hardware.touchscreen");
  return *hasTouchscreen_;
}

bool AndroidSystemTools::IsTabletDevice() {
  // Ruled out before the width is looked at, since a television's large screen could pass the 600
  // dp limit.
  if (androidTV_) return false;
  if (!isTabletDevice_) isTabletDevice_ = Activity().SmallestScreenWidthDp() >= 600;
  return *isTabletDevice_;
}

bool AndroidSystemTools::IsGamepadPresent() {
  // A device without a touch screen is a television driven by a pad, unless it has a mouse:
  // a desktop's keyboard and mouse player has no pad until one is plugged in.
  return (!IsTouchscreenPresent() && !IsMousePresent()) || SystemTools::IsGamepadPresent();
}

bool AndroidSystemTools::CheckAppIsAvailable(const std::string& packageName, bool checkVersion) {
  auto app = Activity().FindApp(packageName);
  if (!app || !app->enabled) return false;
  // The limit itself fails: 3002849 is refused and 3002850 accepted.
  return !checkVersion || app->versionCode > 3002849;
}

bool AndroidSystemTools::IsFacebookAppAvailable() {
  return CheckAppIsAvailable("com.facebook.katana", true);
}

bool AndroidSystemTools::IsTwitterAppAvailable() {
  return CheckAppIsAvailable("com.twitter.android", true);
}

bool AndroidSystemTools::IsYoutubeAppAvailable() {
  return CheckAppIsAvailable("com.google.android.youtube", false);
}

std::optional<std::string> AndroidSystemTools::GetUITestFilter() {
  return Activity().LaunchExtra("test");
}

void AndroidSystemTools::OpenAppInStore() {
  // The joined text must equal kStoreUrl, or OpenUrl refuses it; a change to kPackageId has to be
  // made in both constants.
  OpenUrl(std::string("market://details?id=") + kPackageId);
}
