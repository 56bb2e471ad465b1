/*
 * Turns termination signals into a call on the event loop: the handler writes a byte to a socket
 * pair, and a notifier on the other end reads it and calls quit.
 */
#include "gui/platform/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write are allowed.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(g_pipe[0], &byte, 1);
}

} // namespace

void quitOnSignals(std::function<void()> quit)
{
    // A second call changes nothing, so the first quit stays.
    if (g_pipe[0] >= 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    // Lives as long as the application, which deletes it.
    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [quit = std::move(quit)] {
        char byte;
        [[maybe_unused]] ssize_t n = read(g_pipe[1], &byte, 1);
        quit();
    });
    // Installed last, once the socket pair and its reader exist.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaction(sig, &action, nullptr);
}
