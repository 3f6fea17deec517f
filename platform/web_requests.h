// Web requests that never block the frame: libcurl's multi interface, polled
// once a frame on the main thread, where the answers are handed over. Only
// https, for the address and every redirect, with the certificate verified;
// each transfer has a connect timeout, a total timeout and a size cap, past
// which it is dropped and reported as failed. Depends on libcurl and the
// engine core.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

// How one transfer ended. `ok` only for a complete answer with a status
// below 400; otherwise `error` says why, in a few words for the log.
struct WebAnswer {
  bool ok = false;
  long status = 0;  // the HTTP status, 0 when none came
  std::string body;
  std::string error;
};

// A service of the engine (Engine::service<WebRequests>()).
class WebRequests {
 public:
  using Done = std::function<void(const WebAnswer&)>;

  static constexpr long kConnectTimeoutMs = 5000;
  static constexpr long kTotalTimeoutMs = 10000;

  explicit WebRequests(engine::Engine&);
  ~WebRequests();  // cancels what still runs; no callback is called
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // Starts a GET of `url`; `done` runs once, from poll(), when it ends
  // (never from here: a refused address is reported at the next poll).
  // Answers longer than `maxBytes` are dropped. Returns the transfer's id.
  int get(const std::string& url, size_t maxBytes, Done done);
  // Ends a transfer without calling its callback; unknown ids are ignored.
  void cancel(int id);
  // Moves every transfer on as far as it goes without waiting, and calls
  // the callbacks of those that ended.
  void poll();
  // Transfers started and not yet ended or cancelled.
  size_t running() const;

  // The timeouts of transfers started from now on.
  void setTimeouts(long connectMs, long totalMs);
  // Certificates of this file are trusted instead of the system's (tests
  // trust their own server's); empty: the system's.
  void setTrustedCertificates(const std::string& file);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
