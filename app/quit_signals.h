// SIGTERM and SIGINT end the app at once and cleanly: while a QuitSignals
// lives, either one is only noted, and the running loop ends at its next
// frame (settings saved, the events file and the dump written). They never
// reach the window's close request, so no grown-ups' gate stands in their
// way. Depends on POSIX signals only.
#pragma once

namespace app {

class QuitSignals {
 public:
  QuitSignals();   // installs the handlers (the previous ones are kept)
  ~QuitSignals();  // puts the previous handlers back
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The signal that arrived (SIGTERM or SIGINT), or 0.
  static int caught();
  // "SIGTERM", "SIGINT" or "" for the caught signal.
  static const char* caughtName();
};

}  // namespace app
