// Termination signals reach the event loop through a pipe: the handler only writes a byte.
#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>

namespace platform {
namespace {

int g_signalPipe[2] = {-1, -1};

// How often a stop request that came before any window showed looks for one again.
constexpr int kRetryMilliseconds = 50;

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

// The program's windows are modal (the main dialog, message boxes). A request that arrives while
// it is still starting, when an event loop may run before the first of them shows, waits for one
// instead of being spent on a progress window.
void CloseWindowsOnceShown() {
  if (QApplication::activeModalWidget() == nullptr) {
    QTimer::singleShot(kRetryMilliseconds, QCoreApplication::instance(), CloseWindowsOnceShown);
    return;
  }
  QApplication::closeAllWindows();
}

}  // namespace

void CloseWindowsOnTermination() {
  if (g_signalPipe[0] != -1 || pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    DrainPipe();
    CloseWindowsOnceShown();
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
