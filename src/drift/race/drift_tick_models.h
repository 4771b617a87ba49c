#pragma once

// The per-tick records of a drift run (`wire::DriftTickData`: inputs, pose, velocity and scores
// in fixed point x1000) and the models that serve them to a replayed car, one record per fixed
// race tick.
//
//   DriftTicksModel recorded(ticks);            // a recorded run; entry i holds tick i
//   controller.FixedTick();                      // asks recorded.GetTickData() once a tick
//
//   DriftRTMTicksModel opponent(raceSeconds);    // a live opponent: its records arrive as peer
//                                                 // packets and play 10 ticks behind the newest
//   DriftRTMTickDataSender sender(car, input, tracker);   // records the player, sends each tick
//
// A missing record is interpolated from its neighbours (or repeats the nearest known one), and
// stored so that later reads agree. A peer's packet that is not one valid record, or carries a
// tick or a value no real car reports, is dropped whole with a log line. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class CarDriftRace;
class DriftInputSource;
class DriftRaceTracker;
class NetworkConnector;

// What the HUD reads of each racer: the newest record.
class IDriftTickModel {
 public:
  virtual ~IDriftTickModel() = default;
  virtual Ptr<wire::DriftTickData> LatestTickData() const = 0;
};

class DriftTicksModel : public IDriftTickModel {
 public:
  DriftTicksModel() = default;
  explicit DriftTicksModel(std::vector<Ptr<wire::DriftTickData>> ticks);
  ~DriftTicksModel() override;

  // The record of the next tick, interpolated when missing; none past the end.
  virtual Ptr<wire::DriftTickData> GetTickData();
  // The stored entry at `index`, or none; changes nothing.
  Ptr<wire::DriftTickData> GetTick(int index) const;
  virtual bool IsEmpty() const;
  bool IsRecordOver() const { return tick >= static_cast<int>(TicksData.size()); }
  Ptr<wire::DriftTickData> LatestTickData() const override { return latestTickData; }
  // Every missing entry interpolated and stored.
  void FillTheGaps();

  std::vector<Ptr<wire::DriftTickData>> TicksData;
  int missedTicksCnt = 0;
  int tick = 0;

  // A missing tick `n` between `left` and `right` (either may be none).
  static Ptr<wire::DriftTickData> Interpolate(int n, const Ptr<wire::DriftTickData>& left,
                                              const Ptr<wire::DriftTickData>& right);

 protected:
  Ptr<wire::DriftTickData> GetTickData(int n);
  Ptr<wire::DriftTickData> latestTickData;
};

class DriftRTMTicksModel : public DriftTicksModel {
 public:
  static constexpr int COMPENSATION_LAG_TICKS_CNT = 10;
  static constexpr int MAX_MISSED_TICKS_CNT = 50;
  static constexpr int TICKS_PER_SECOND = 50;
  // Records past the race's length by more than this many seconds are refused.
  static constexpr int MAX_EXTRA_SECONDS = 10;

  // Reads the packets of `link` (none: only what AddPacket is given).
  DriftRTMTicksModel(int raceTimeSeconds, Ptr<NetworkConnector> link);
  ~DriftRTMTicksModel() override;

  Ptr<wire::DriftTickData> GetTickData() override;
  bool IsEmpty() const override { return isEmpty_; }

  // Adds one peer packet: false (and nothing changed) when it is not a record a real car sends.
  bool AddPacket(const std::vector<uint8_t>& bytes);
  // Whether a decoded record's tick and values are within what a car in a race reports.
  bool IsPlausible(const wire::DriftTickData& record) const;

  int TickShift() const { return tickShift_; }

 private:
  void ReadPackets();
  void Add(const Ptr<wire::DriftTickData>& record);
  Ptr<NetworkConnector> link_;
  std::vector<uint8_t> packet_;
  int maxTick_ = 0;
  int tickShift_ = 0;
  bool tickShiftWasCalculated_ = false;
  int latestReceivedTick_ = 0;
  bool isEmpty_ = true;
};

// Writes the player's run as one record per tick.
class DriftRTMTickDataRecorder : public IDriftTickModel {
 public:
  // The last tick number a record can carry; a run is recorded up to it.
  static constexpr int MAX_TICK = 32767;

  // All three must outlive the recorder.
  DriftRTMTickDataRecorder(CarDriftRace& car, const DriftInputSource& input,
                           const DriftRaceTracker& tracker);
  ~DriftRTMTickDataRecorder() override;

  virtual void FixedTick();
  Ptr<wire::DriftTickData> LatestTickData() const override;
  const std::vector<Ptr<wire::DriftTickData>>& Ticks() const { return ticks_; }

 protected:
  // Records this tick; nothing (null) once the run is past MAX_TICK.
  Ptr<wire::DriftTickData> Record();

 private:
  Ref<CarDriftRace> car_;
  const DriftInputSource& input_;
  const DriftRaceTracker& tracker_;
  std::vector<Ptr<wire::DriftTickData>> ticks_;
  bool overLimitLogged_ = false;
};

// The recorder that also sends each tick's record to the opponent, unreliably.
class DriftRTMTickDataSender : public DriftRTMTickDataRecorder {
 public:
  DriftRTMTickDataSender(CarDriftRace& car, const DriftInputSource& input,
                         const DriftRaceTracker& tracker, Ptr<NetworkConnector> link);
  ~DriftRTMTickDataSender() override;
  void FixedTick() override;

 private:
  Ptr<NetworkConnector> link_;
};
