// Network time: a clock corrected by SNTP exchanges with the deployment's time servers, on
// which every countdown of the game runs, and the small repeat timers of the connection code.
//
// The exchange runs on a worker of the shared pool and is polled every frame; one attempt is
// pending at most. Without a time server in the deployment nothing is asked and the clock is
// the device's. Only a well-formed server reply from the address asked is taken.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/future.h"
#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "platform/deployment.h"
#include "platform/socket.h"

class ApplicationEventDispatcher;

// One time sample; immutable.
struct NtpTime {
  int64_t referenceTicks = 0;  // the device's UTC clock in 100 ns ticks when it was taken
  int64_t networkTimeMs = 0;   // the network time then, in Unix milliseconds

  // The network time now: the sample moved on by the device clock since.
  int64_t NowMs() const;
  // The device's UTC clock as the game sees it (`DeviceUtcMs`: virtual in headless runs),
  // in 100 ns ticks. Read it on the main thread.
  static int64_t DeviceTicks();
  // The machine's own clock in 100 ns ticks, for exchanges measured on a worker.
  static int64_t SystemTicks();
  // This sample, taken against the machine's clock, moved onto the device clock now.
  NtpTime OnDeviceClock() const;
};

class TimeManager : public Object {
  REFLECTED;

 public:
  static constexpr int ORIGINATE_TIME_OFFSET = 24;
  static constexpr int RECEIVE_TIME_OFFSET = 32;
  static constexpr int TRANSMIT_TIME_OFFSET = 40;
  static constexpr float RESYNC_THRESHOLD_IN_SECONDS = 1800.0f;
  static constexpr float INITIAL_SYNC_THRESHOLD_IN_SECONDS = 30.0f;
  static constexpr int64_t OFFSET_1900_TO_1970 = 2208988800LL;
  static constexpr int DelayBeforeRepeatingSyncTimeMs = 1000;
  static constexpr int kExchangeTimeoutMs = 10000;
  static constexpr uint16_t kNtpPort = 123;

  Inject<ApplicationEventDispatcher> appEventDispatcher{this};

  ~TimeManager() override;

  // The network-corrected time in Unix milliseconds; the device's clock before any sample.
  int64_t TimeMs() const;
  // Starts an attempt unless one is pending or the sample is younger than 60 seconds.
  void SyncTime();
  const std::optional<NtpTime>& Sample() const { return ntpTime_; }
  bool AttemptPending() const { return future_.Valid(); }

  // The request packet: mode 3, version 3, the transmit time of `unixMs`, `random` (0..254)
  // in the lowest byte of its fraction.
  static std::string CreateTimeRequest(int64_t unixMs, uint8_t random);
  static void WriteTimestamp(std::string& buffer, int offset, int64_t unixMs);
  static int64_t ReadTimestamp(std::string_view buffer, int offset);  // 0 when both words are 0
  static uint32_t Read32(std::string_view buffer, int offset);
  // A sample from a reply received at `t4Ms`.
  static NtpTime ReadTimeResponse(std::string_view buffer, int64_t t4Ms);
  // Whether `reply` is one a server sends: 48 bytes, mode 4, receive and transmit set.
  static bool IsServerReply(std::string_view reply);

  // One exchange with one address of `server`; throws platform::SocketError (TimedOut when
  // no acceptable reply came from that address in time, or `stop` was set meanwhile).
  static NtpTime Exchange(const platform::HostEntry& server, int timeoutMs,
                          const std::atomic<bool>* stop = nullptr);

  // The per-frame schedule; subscribed to the dispatcher's OnUpdate.
  void OnUpdate(float deltaTime);

 protected:
  void PostConstruct();
  void Dispose();
  // Blocks until an exchange succeeds, trying again a second after each failure, or until
  // quit; runs on a worker, and its sample is taken against the machine's clock. Offline mode
  // answers with the device clock instead.
  virtual NtpTime GetNetworkTime();
  // Whether `GetNetworkTime` answers at once on the main thread, with a sample on the device
  // clock, instead of on a worker.
  virtual bool AnswersAtOnce() const { return false; }
  // Whether the game is quitting (or the service was disposed): retries stop then.
  bool Stopping() const { return stop_->load(); }

 private:
  void UpdateTime();
  void Adopt(const NtpTime& sample);
  void OnQuit();

  std::optional<NtpTime> ntpTime_;
  Future<NtpTime> future_;
  int initialSyncTry_ = 0;
  float timeUpdate_ = INITIAL_SYNC_THRESHOLD_IN_SECONDS;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
};

// Fires OnTimerFired at the first update and then every `waitTime` seconds, `attempts` times
// in all, and OnTimerAttemptsEnd once, one wait after the last firing.
class TimerWithAttempts : public Object {
 public:
  TimerWithAttempts(float waitTime, int attempts) : waitTime_(waitTime), attempts_(attempts) {}

  Event<> OnTimerFired;
  Event<> OnTimerAttemptsEnd;

  void Update(float deltaTime);
  void Reset() {
    currentTime_ = 0;
    currentAttempt_ = 0;
  }
  bool AttemptsEnded() const { return currentAttempt_ > attempts_; }

 private:
  float waitTime_;
  int attempts_;
  float currentTime_ = 0;
  int currentAttempt_ = 0;
};

// A TimerWithAttempts driven by the dispatcher's frame updates.
class AttempsTimerExtended : public Object {
 public:
  Inject<ApplicationEventDispatcher> appEventDispatcher{this};

  AttempsTimerExtended(float waitTime, int maxWaitAttempts)
      : MAX_WAIT_TIME(waitTime), MAX_WAIT_ATTEMPTS(maxWaitAttempts) {}

  // Replaces the current timer with a new one that calls the two callbacks.
  void InitTimer(Callback<> onTimerFired, Callback<> onAttemptsEnded);
  void StopUpdate();
  void ResetTimer();
  TimerWithAttempts* Timer() const { return connectionTimer_.get(); }

  const float MAX_WAIT_TIME;
  const int MAX_WAIT_ATTEMPTS;

 private:
  Ptr<TimerWithAttempts> connectionTimer_;
};
