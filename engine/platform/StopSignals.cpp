#include "engine/platform/StopSignals.hpp"

#include <csignal>

#include <signal.h>

namespace eng {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_stop = 0;

extern "C" void markStop(int sig) { g_stop = sig; }

void handleWith(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A read or write the signal interrupts goes on: the run ends at the next tick, not mid-save.
    action.sa_flags = SA_RESTART;
    for (int sig : kStopSignals) ::sigaction(sig, &action, nullptr);
}

}  // namespace

void catchStopSignals() { handleWith(markStop); }

int stopSignal() { return g_stop; }

void releaseStopSignals() {
    handleWith(SIG_DFL);
    g_stop = 0;
}

}  // namespace eng
