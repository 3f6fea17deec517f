// The plugin's worker thread: one queue of jobs run in order.
// Depends on the standard library only.
#include "platform/plugin_thread.h"

namespace plugin {

#ifdef PLAYROOM_NO_THREADS

// A build without threads (the browser's): the jobs run on the main loop,
// in order, when the stand-in waits for them, so a callback still arrives
// after the call that made it has returned to the stand-in.
PluginThread::PluginThread() : thread_(std::this_thread::get_id()) {}

PluginThread::~PluginThread() {
  runPosted();
}

void PluginThread::post(std::function<void()> job) {
  jobs_.push_back(std::move(job));
}

bool PluginThread::waitIdle(std::chrono::milliseconds) {
  runPosted();
  return true;
}

void PluginThread::runPosted() {
  if (busy_) return;  // a job that waits runs the rest after it
  busy_ = true;
  while (!jobs_.empty()) {
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    job();
  }
  busy_ = false;
}

#else

PluginThread::PluginThread() : thread_([this] { run(); }) {}

PluginThread::~PluginThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void PluginThread::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

bool PluginThread::waitIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [this] { return jobs_.empty() && !busy_; });
}

void PluginThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stop asked for and nothing left to deliver
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

#endif

}  // namespace plugin
