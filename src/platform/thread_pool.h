#pragma once
// Background work: a pool of workers that run tasks as futures, and a serial queue that runs
// its tasks one at a time in the order given.
//
// Both stop when destroyed: the pool finishes the tasks already running and abandons the
// queued ones (their futures report std::future_error broken_promise); the serial queue is
// drained first, with a bound, by `Drain`.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace platform {

class ThreadPool {
 public:
  explicit ThreadPool(unsigned workers);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  ~ThreadPool();

  // Runs `task` on a worker; its result or exception arrives through the future.
  template <class F>
  auto Submit(F task) -> std::future<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    auto packaged = std::make_shared<std::packaged_task<R()>>(std::move(task));
    auto future = packaged->get_future();
    Post([packaged] { (*packaged)(); });
    return future;
  }

  // The pool the game's services share (as many workers as cores, at least two).
  static ThreadPool& Shared();

 private:
  void Post(std::function<void()> job);
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

class SerialQueue {
 public:
  SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;
  // Runs what is left (unbounded: call `Drain` first to bound the wait at quit).
  ~SerialQueue();

  // Queues `task`; tasks run one after the other on the queue's own thread. An exception that
  // leaves a task is caught and kept for `TakeFailures`, so one failed task stops no other.
  void Post(std::function<void()> task);

  // Waits until every queued task has run, or `bound` has passed. True when the queue is empty.
  bool Drain(std::chrono::milliseconds bound);

  // The messages of the tasks that failed since the last call.
  std::vector<std::string> TakeFailures();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::string> failures_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
