// The handlers only store the signal's number; the loops read it.
#include "app/quit_signals.h"

#include <signal.h>

namespace app {

namespace {

// The constructor clears the stored number and routes SIGTERM and SIGINT to one handler, which
// writes the latest signal here for every caller to read; the destructor restores both earlier
// handlers.
volatile sig_atomic_t gCaught = 0;
struct sigaction gOldTerm, gOldInt;

void onQuitSignal(int sig) {
  gCaught = sig;
}

}  // namespace

QuitSignals::QuitSignals() {
  // Cleared before the handlers go in, so a signal caught right after is not lost.
  gCaught = 0;
  struct sigaction sa {};
  sa.sa_handler = onQuitSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, &gOldTerm);
  sigaction(SIGINT, &sa, &gOldInt);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGTERM, &gOldTerm, nullptr);
  sigaction(SIGINT, &gOldInt, nullptr);
}

int QuitSignals::caught() {
  return gCaught;
}

const char* QuitSignals::caughtName() {
  switch (gCaught) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    default:
      return "";
  }
}

}  // namespace app
