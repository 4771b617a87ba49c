/*
 * Runs posted jobs on worker threads, in two forms that share one pattern: a queue guarded by a
 * mutex and a condition variable that wakes the threads. The pool drops waiting jobs when
 * destroyed, while the serial queue finishes its own first.
 */
#include "platform/thread_pool.h"

#include <exception>
#include <utility>

namespace platform {

ThreadPool::ThreadPool(unsigned workers) {
  workers_.reserve(workers);
  for (unsigned i = 0; i < std::max(1u, workers); ++i) workers_.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a worker about to sleep cannot miss the wake-up. Jobs already
    // running are waited for by the joins.
    stopping_ = true;
    jobs_.clear();  // their promises break, which their futures report
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

ThreadPool& ThreadPool::Shared() {
  // hardware_concurrency may return 0 when the count is unknown, and the pool still gets two
  // workers.
  static ThreadPool pool(std::max(2u, std::thread::hardware_concurrency()));
  return pool;
}

void ThreadPool::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void ThreadPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs unlocked, so other workers can take jobs and this one may post more.
    job();  // a packaged task keeps its own exception
  }
}

SerialQueue::SerialQueue() : thread_([this] { Work(); }) {}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SerialQueue::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

// A task leaves the queue before it runs, so an empty queue alone does not mean idle. Returns
// false if the bound passes first.
bool SerialQueue::Drain(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, bound, [this] { return tasks_.empty() && !running_; });
}

std::vector<std::string> SerialQueue::TakeFailures() {
  std::lock_guard lock(mutex_);
  return std::exchange(failures_, {});
}

void SerialQueue::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    // Testing the queue, not the flag, lets tasks left at destruction still run.
    if (tasks_.empty()) return;  // stopping, and nothing left to do
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    running_ = true;
    lock.unlock();
    std::string failure;
    try {
      task();
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown exception";
    }
    // The failure is stored before running_ is cleared under the same lock, so TakeFailures after
    // a successful Drain includes it.
    lock.lock();
    if (!failure.empty()) failures_.push_back(std::move(failure));
    running_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

}  // namespace platform
