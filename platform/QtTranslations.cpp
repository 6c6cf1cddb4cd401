// Qt's translation catalogue "qtbase" from the folder the Qt installation keeps them in.
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool InstallQtTranslations() {
  // The application owns the translator, which stays installed while it lives.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace platform
