// Message boxes through Qt Widgets, or through the handler a test installed.
#include "platform/Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>
#include <string>

namespace platform {
namespace {

Prompt* g_prompt = nullptr;

}  // namespace

void ShowMessage(std::u16string_view text) {
  if (g_prompt != nullptr) {
    g_prompt->ShowMessage(text);
    return;
  }
  const QString message = QString::fromStdU16String(std::u16string(text));
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QMessageBox::warning(nullptr, QCoreApplication::applicationName(), message);
    return;
  }
  std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

Prompt* InstallPrompt(Prompt* prompt) {
  Prompt* previous = g_prompt;
  g_prompt = prompt;
  return previous;
}

}  // namespace platform
