/*
 * Keeps the game's time in step with NTP servers. SyncTime starts an exchange, through a future
 * unless AnswersAtOnce holds; OnUpdate polls that future and UpdateTime adopts its sample, from
 * which TimeMs then counts on by the device clock. A sample pairs a network time with reference
 * ticks, which come from the system clock after an exchange and from the device clock once
 * OnDeviceClock has moved them. Raising stop_ ends both waiting and retrying. The repeat timers at
 * the end are separate and run on the dispatcher's update event.
 */
#include "core/time/time_manager.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <random>
#include <thread>

#include <fmt/chrono.h>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "core/time/device_clock.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"

REFLECT(TimeManager, Object);
SERVICE(TimeManager)

namespace {

constexpr int kPacketSize = 48;

// Stamps both ends of an exchange: a network delay passes in real time, which a virtual clock
// would not show.
int64_t SystemUnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The device clock of the game: the engine's, which runs virtually in headless runs.
int64_t GameUnixMs() {
  return Runtime::Current() ? Time::NowUnixMs() : SystemUnixMs();
}

[[maybe_unused]] std::string DateText(int64_t unixMs) {
  auto seconds = static_cast<std::time_t>(unixMs / 1000);
  // 1500 gives "1970-01-01 00:00:01.500".
  return fmt::format("{:%F %T}.{:03}", fmt::gmtime(seconds), unixMs % 1000);
}

std::mt19937& Random() {
  // One generator per thread, because mt19937 must not be drawn from by two threads at once.
  thread_local std::mt19937 generator(std::random_device{}());
  return generator;
}

}  // namespace

int64_t NtpTime::DeviceTicks() {
  // A tick is 100 ns: 10,000 to the millisecond, 10,000,000 to the second.
  return DeviceUtcMs() * 10000;
}

int64_t NtpTime::SystemTicks() {
  using namespace std::chrono;
  // Microseconds times 10 give the same unit as DeviceTicks, but from another clock; a difference
  // has meaning only between ticks of one clock.
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10;
}

// Expects a reference taken from SystemTicks, as ReadTimeResponse sets it. If 250,000 ticks have
// passed since, the network time grows by 25 ms and the reference becomes the present DeviceTicks.
NtpTime NtpTime::OnDeviceClock() const {
  // Where the network clock stands now by the machine's clock, anchored to the device clock;
  // under the virtual clock of a headless run the game's time then moves with its frames.
  return NtpTime{DeviceTicks(), networkTimeMs + (SystemTicks() - referenceTicks) / 10000};
}

// Needs a reference in device ticks, so a sample fresh from Exchange has to go through
// OnDeviceClock first.
int64_t NtpTime::NowMs() const {
  return networkTimeMs + (DeviceTicks() - referenceTicks) / 10000;
}

TimeManager::~TimeManager() {
  stop_->store(true);
}

void TimeManager::PostConstruct() {
  appEventDispatcher->OnResume += {this, &TimeManager::SyncTime};
  appEventDispatcher->OnUpdate += {this, &TimeManager::OnUpdate};
  appEventDispatcher->OnQuit += {this, &TimeManager::OnQuit};
}

void TimeManager::Dispose() {
  // Raised before the future is let go, so that a running worker leaves its loop at the next
  // check.
  stop_->store(true);
  // The pending exchange holds this service; the worker keeps its own share until it ends.
  future_ = {};
  if (appEventDispatcher) {
    appEventDispatcher->OnResume -= {this, &TimeManager::SyncTime};
    appEventDispatcher->OnUpdate -= {this, &TimeManager::OnUpdate};
    appEventDispatcher->OnQuit -= {this, &TimeManager::OnQuit};
  }
}

void TimeManager::OnQuit() {
  stop_->store(true);
}

int64_t TimeManager::TimeMs() const {
  // Until a first sample is adopted this is the device's own time, so the result can step forward
  // or back when a sync completes.
  return ntpTime_ ? ntpTime_->NowMs() : GameUnixMs();
}

void TimeManager::SyncTime() {
  // One exchange at a time. The next test also keeps a sample younger than 60 seconds, so frequent
  // resumes do not each cause a request.
  if (future_.Valid() || Stopping()) return;
  if (ntpTime_ && NtpTime::DeviceTicks() - ntpTime_->referenceTicks < 60LL * 10000000) return;
  if (AnswersAtOnce()) {
    Adopt(GetNetworkTime());
    timeUpdate_ = 0;
    return;
  }
  Ptr<TimeManager> self(this);
  future_ = Future<NtpTime>([self] { return self->GetNetworkTime(); });
}

void TimeManager::OnUpdate(float deltaTime) {
  // The interval stands still while an exchange is pending, and UpdateTime sets it to 0, so the
  // next one counts from the end of the last.
  if (future_.Valid()) {
    if (future_.IsDone()) UpdateTime();
    return;
  }
  timeUpdate_ += deltaTime;
  // Without a sample the initial threshold applies until initialSyncTry_ passes 10; after that
  // only the resync threshold starts attempts.
  if (!ntpTime_ && initialSyncTry_ <= 10 && timeUpdate_ >= INITIAL_SYNC_THRESHOLD_IN_SECONDS) {
    SyncTime();
    ++initialSyncTry_;
    timeUpdate_ = 0;
  } else if (timeUpdate_ >= RESYNC_THRESHOLD_IN_SECONDS) {
    SyncTime();
    timeUpdate_ = 0;
  }
}

// A failure is logged and the earlier sample stays in use. Either way the future is emptied, since
// SyncTime starts nothing while it is valid.
void TimeManager::UpdateTime() {
  try {
    Adopt(future_.Get().OnDeviceClock());
  } catch (const std::exception& e) {
    Log::Warning(e.what());
  }
  future_ = Future<NtpTime>();
  timeUpdate_ = 0;
}

void TimeManager::Adopt(const NtpTime& sample) {
  ntpTime_ = sample;
#ifdef STREVO_DEVELOPMENT
  int64_t local = GameUnixMs();
  int64_t remote = sample.NowMs();
  Log::ReleaseInfo(Format("Time synchronized local = {0} remote = {1} difference = {2}",
                          DateText(local), DateText(remote), remote - local));
#endif
}

NtpTime TimeManager::GetNetworkTime() {
  const auto& deployment = platform::CurrentDeployment();
  // Fails at once instead of retrying: no server can appear in the list, and the distribution
  // below needs at least one entry.
  if (!deployment || deployment->timeServers.empty()) {
    throw std::runtime_error("Unable to sync time with NTP: the deployment names no time server");
  }
  std::vector<platform::HostEntry> servers = deployment->timeServers;
  while (!Stopping()) {
    // Drawn anew each round, so a retry may reach another server.
    const auto& server =
        servers[std::uniform_int_distribution<size_t>(0, servers.size() - 1)(Random())];
    try {
      return Exchange(server, kExchangeTimeoutMs, stop_.get());
    } catch (const std::exception&) {
      // Tried again after a pause, which quitting cuts short.
      for (int waited = 0; waited < DelayBeforeRepeatingSyncTimeMs && !Stopping(); waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
  }
  throw std::runtime_error("Unable to sync time with NTP: the game is quitting");
}

// ---- the packet ----

std::string TimeManager::CreateTimeRequest(int64_t unixMs, uint8_t random) {
  std::string packet(kPacketSize, '\0');
  // Binary 00 011 011: no leap warning, NTP version 3, mode 3 for a client.
  packet[0] = 0x1B;
  WriteTimestamp(packet, TRANSMIT_TIME_OFFSET, unixMs);
  // In the NTP layout this is the lowest byte of the transmit fraction, which WriteTimestamp
  // leaves alone. It is worth less than 60 ns, far below the milliseconds used here.
  packet[47] = static_cast<char>(random);
  return packet;
}

// Writes big-endian seconds since 1900, then the top three bytes of a fraction in units of 1/2^32
// s. For 1500 ms that is OFFSET_1900_TO_1970 + 1 seconds and the fraction 0x80000000, stored as 80
// 00 00.
void TimeManager::WriteTimestamp(std::string& buffer, int offset, int64_t unixMs) {
  uint64_t seconds = static_cast<uint64_t>(unixMs / 1000 + OFFSET_1900_TO_1970);
  uint64_t fraction = static_cast<uint64_t>(unixMs % 1000) * 0x100000000ULL / 1000;
  for (int i = 0; i < 4; ++i) {
    buffer[offset + i] = static_cast<char>(seconds >> (24 - 8 * i) & 0xFF);
  }
  for (int i = 0; i < 3; ++i) {
    buffer[offset + 4 + i] = static_cast<char>(fraction >> (24 - 8 * i) & 0xFF);
  }
}

uint32_t TimeManager::Read32(std::string_view buffer, int offset) {
  uint32_t value = 0;
  // Without the cast a byte above 0x7F could be sign-extended where char is signed, and would
  // overwrite the higher bytes.
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(buffer[offset + i]);
  return value;
}

int64_t TimeManager::ReadTimestamp(std::string_view buffer, int offset) {
  uint64_t seconds = Read32(buffer, offset);
  uint64_t fraction = Read32(buffer, offset + 4);
  // An all-zero stamp means "not set" in NTP. It stays 0 instead of becoming a date in 1900, and
  // IsServerReply tests for that.
  if (seconds == 0 && fraction == 0) return 0;
  return static_cast<int64_t>(seconds * 1000 + fraction * 1000 / 0x100000000ULL) -
         OFFSET_1900_TO_1970 * 1000;
}

NtpTime TimeManager::ReadTimeResponse(std::string_view buffer, int64_t t4Ms) {
  int64_t t1 = ReadTimestamp(buffer, ORIGINATE_TIME_OFFSET);
  int64_t t2 = ReadTimestamp(buffer, RECEIVE_TIME_OFFSET);
  int64_t t3 = ReadTimestamp(buffer, TRANSMIT_TIME_OFFSET);
  // Averaging both directions cancels the travel time if it is equal each way. With t1 = 1000, t2
  // = 1600, t3 = 1610 and t4 = 1110 the offset is (600 + 500) / 2 = 550, so the network time on
  // arrival is 1660.
  int64_t offset = ((t2 - t1) + (t3 - t4Ms)) / 2;
  return NtpTime{NtpTime::SystemTicks(), t4Ms + offset};
}

bool TimeManager::IsServerReply(std::string_view reply) {
  // The low three bits of the first byte are the mode, and 4 marks a server: 0x24 passes, while a
  // request's 0x1B has mode 3.
  return reply.size() == kPacketSize && (static_cast<uint8_t>(reply[0]) & 0x07) == 4 &&
         ReadTimestamp(reply, RECEIVE_TIME_OFFSET) != 0 &&
         ReadTimestamp(reply, TRANSMIT_TIME_OFFSET) != 0;
}

NtpTime TimeManager::Exchange(const platform::HostEntry& server, int timeoutMs,
                              const std::atomic<bool>* stop) {
  auto addresses = platform::Resolve(server.host, server.port.value_or(kNtpPort), SOCK_DGRAM);
  const auto& address =
      addresses[std::uniform_int_distribution<size_t>(0, addresses.size() - 1)(Random())];
  platform::UdpSocket socket(address.Family());
  auto random = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 254)(Random()));
  socket.SendTo(address, CreateTimeRequest(SystemUnixMs(), random));
  // Measured on the steady clock, so a change of the system time neither stretches nor cuts the
  // timeout.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || (stop && stop->load())) {
      throw platform::SocketError(platform::SocketError::Kind::TimedOut,
                                  "no time from " + address.ToString());
    }
    // Anything else that reaches the socket (another sender, a broken packet) is ignored.
    platform::UdpSocket::Datagram reply;
    // One byte more than a packet is asked for, so a 49-byte datagram shows its real size and
    // fails IsServerReply.
    try {
      // In slices, so that quitting is noticed while a server stays silent.
      reply = socket.Receive(kPacketSize + 1, std::min(left, std::chrono::milliseconds(100)));
    } catch (const platform::SocketError& e) {
      // Only a slice ran out; the top of the loop decides whether the deadline or a stop ends the
      // wait. Other socket errors go to the caller.
      if (e.kind() == platform::SocketError::Kind::TimedOut) continue;
      throw;
    }
    if (reply.from == address && !reply.truncated && IsServerReply(reply.bytes)) {
      // The arrival is read from the clock that stamped the request, or the offset would mix two
      // clocks.
      return ReadTimeResponse(reply.bytes, SystemUnixMs());
    }
  }
}

// ---- repeat timers ----

void TimerWithAttempts::Update(float deltaTime) {
  // Spent timers stay silent. With attempts_ at 3, the expiry that raises currentAttempt_ to 3
  // still fires OnTimerFired, the next makes it 4 and fires OnTimerAttemptsEnd once.
  if (currentAttempt_ > attempts_) return;
  currentTime_ -= deltaTime;
  if (currentTime_ > 0) return;
  ++currentAttempt_;
  if (currentAttempt_ > attempts_) {
    OnTimerAttemptsEnd.Fire();
  } else {
    // Adding instead of assigning carries the overshoot on: at -0.2 with a wait of 5 the next one
    // lasts 4.8. It comes before the callback, so nothing here overwrites what a handler changes.
    currentTime_ += waitTime_;
    OnTimerFired.Fire();
  }
}

void AttempsTimerExtended::InitTimer(Callback<> onTimerFired, Callback<> onAttemptsEnded) {
  // Must come before connectionTimer_ is replaced, because the old subscription is found by the
  // old timer's pointer.
  StopUpdate();
  connectionTimer_ = New<TimerWithAttempts>(MAX_WAIT_TIME, MAX_WAIT_ATTEMPTS);
  connectionTimer_->OnTimerFired += {this, [onTimerFired] { onTimerFired.Fire(); }};
  connectionTimer_->OnTimerAttemptsEnd += {this, [onAttemptsEnded] { onAttemptsEnded.Fire(); }};
  appEventDispatcher->OnUpdate += {connectionTimer_.get(), &TimerWithAttempts::Update};
}

// Only unsubscribes: the timer object stays, and InitTimer is what subscribes one again. Harmless
// to call before the first InitTimer.
void AttempsTimerExtended::StopUpdate() {
  if (connectionTimer_ && appEventDispatcher) {
    appEventDispatcher->OnUpdate -= {connectionTimer_.get(), &TimerWithAttempts::Update};
  }
}

void AttempsTimerExtended::ResetTimer() {
  if (connectionTimer_) connectionTimer_->Reset();
}
