#include "os/os_signals.h"

#include <signal.h>

#include <cstring>
#include <initializer_list>

namespace {

volatile sig_atomic_t gSignal = 0;
bool gInstalled = false;

void OnQuitSignal(int signal) { gSignal = signal; }

}  // namespace

void OsInstallQuitSignals() {
  if (gInstalled) return;
  gInstalled = true;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait the signal interrupts returns, so the loop around
  // it comes to its pump.
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

int OsQuitSignal() { return gSignal; }
void OsClearQuitSignalForTest() { gSignal = 0; }
