// What closing the window does (its close button, Alt+F4, the desktop's
// quit event): on the boot sequence and the title a desktop window simply
// quits; while a game or the menu shows, the grown-ups' gate opens instead
// and passing it quits. In kiosk mode every close asks the gate. Signals
// (SIGTERM, SIGINT) are the system's and never come here. Depends on the
// engine core and the gate.
#pragma once

#include <string_view>

enum class CloseAnswer {
  Quit,     // the app quits now
  Gate,     // the gate shows; passing it quits
  Refused,  // the gate cannot show (logged), so a kiosk stays open
};

// True when closing while `scene` runs must pass the gate.
bool closeNeedsGate(std::string_view scene, bool kiosk);

// Handles one close request in the running engine.
CloseAnswer requestClose(bool kiosk);
