// Message boxes through Qt Widgets, or through the prompt a test installed.
#include "platform/Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>

#include "platform/DialogOwner.h"
#include "platform/QtText.h"

namespace platform {
namespace {

// Set by InstallPrompt; while it is set, MessageBox never touches Qt.
Prompt* g_prompt = nullptr;

QMessageBox::Icon QtIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::None: break;
  }
  // PromptIcon::None, and any value outside the enum, show no icon.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case PromptButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

// What a box answers when it is closed without a button: its Cancel, or its one other way out.
PromptAnswer ClosedAnswer(PromptButtons buttons) {
  // YesNo has no Cancel, so closing it answers No; OkCancel, YesNoCancel and RetryCancel answer
  // Cancel.
  switch (buttons) {
    case PromptButtons::Ok: return PromptAnswer::Ok;
    case PromptButtons::YesNo: return PromptAnswer::No;
    default: return PromptAnswer::Cancel;
  }
}

PromptAnswer FromQt(int button, PromptButtons buttons) {
  // box.exec() returns the standard button that was chosen; any other value means the box closed
  // without one and takes the closed answer.
  switch (button) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Retry: return PromptAnswer::Retry;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    default: return ClosedAnswer(buttons);
  }
}

PromptAnswer ShowWithQt(const PromptRequest& request) {
  // An empty caption falls back to the application's name, both in the box and on stderr.
  const QString caption = request.caption.empty() ? QCoreApplication::applicationName() : ToQString(request.caption);
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    // A process without widgets (a tool, a benchmark) still tells its user.
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), ToQString(request.text).toUtf8().constData());
    // Without a box, the caller gets the answer of a box closed unanswered, for example No for
    // YesNo.
    return ClosedAnswer(request.buttons);
  }
  QMessageBox box(QtIcon(request.icon), caption, ToQString(request.text), QtButtons(request.buttons),
                  DialogOwner());
  return FromQt(box.exec(), request.buttons);
}

}  // namespace

PromptAnswer MessageBox(std::u16string_view text, std::u16string_view caption, PromptIcon icon,
                        PromptButtons buttons) {
  const PromptRequest request{std::u16string(text), std::u16string(caption), icon, buttons};
  // The installed prompt gets the request with copies of both texts, and its answer is returned
  // unchanged.
  if (g_prompt != nullptr) return g_prompt->Ask(request);
  return ShowWithQt(request);
}

Prompt* InstallPrompt(Prompt* prompt) {
  Prompt* previous = g_prompt;
  g_prompt = prompt;
  return previous;
}

}  // namespace platform
