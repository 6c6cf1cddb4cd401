// Termination signals reach the event loop through a pipe: the handler only writes a byte.
#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace platform {
namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const char byte = 1;
  if (write(g_signalPipe[1], &byte, 1) < 0) {
    // Nothing can be done inside a signal handler; a full pipe already holds a request.
  }
}

void DrainPipe() {
  char bytes[16];
  while (read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void EndOnTermination() {
  if (g_signalPipe[0] != -1 || pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    DrainPipe();
    // Ends every running event loop and makes each later one return at once, also one that
    // starts before the main dialog shows.
    QCoreApplication::exit(0);
  });

  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // A parent that started us with these signals blocked still reaches us; one that is already
  // pending arrives now and is handled by the first event loop.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
}

}  // namespace platform
