// The native plugin's own thread: the stand-in hands every callback it makes
// to the app (consent closed, splash complete, an alert's button) to this
// worker, so the app receives them off its main thread as it would from the
// real plugin. In a build without threads (PLAYROOM_NO_THREADS) the jobs run
// on the main loop instead, when waitIdle is called. Depends on the
// standard library only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace plugin {

class PluginThread {
 public:
  PluginThread();
  // Runs what was posted before, then stops and joins the thread.
  ~PluginThread();
  PluginThread(const PluginThread&) = delete;
  PluginThread& operator=(const PluginThread&) = delete;

  // Runs `job` on the plugin thread after everything posted before it.
  // Jobs must not wait on the main thread: the main thread may be waiting
  // in waitIdle.
  void post(std::function<void()> job);
  // Waits until every job posted so far has run. Returns false when that
  // took longer than `limit` (a job is stuck); the jobs still run later.
  bool waitIdle(std::chrono::milliseconds limit);
  // The thread's id, so tests can tell where a callback ran (the main
  // loop's without threads).
#ifdef PLAYROOM_NO_THREADS
  std::thread::id id() const {
    return thread_;
  }

 private:
  void runPosted();

  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;  // the posted jobs are being run now
  std::thread::id thread_;
#else
  std::thread::id id() const {
    return thread_.get_id();
  }

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;  // a job was posted, or stop was asked for
  std::condition_variable idle_;  // the queue ran empty
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;  // a job is running now
  bool stop_ = false;
  std::thread thread_;  // last: starts once everything above is ready
#endif
};

}  // namespace plugin
