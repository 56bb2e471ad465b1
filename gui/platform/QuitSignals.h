#pragma once

#include <functional>

// Calls `quit` on the event loop when the desktop or a terminal asks the
// program to end (SIGTERM, SIGHUP, SIGINT), so that such a quit passes
// through the same close step as the quit command.
void quitOnSignals(std::function<void()> quit);
