// The program picture tool: "<folder>" draws every program picture at build time as
// "<id>.png" and each icon size as "<id>-<size>.png", and writes "pictures.qrc" listing them
// under ":/bitmaps" and ":/icons".
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <filesystem>

#include "base/Numbers.h"
#include "tools/ProgramPictures.h"

namespace {

QString Number(int value) { return QString::fromStdString(qv::FormatInt(value)); }

// Writes the image as a PNG under the folder and adds its qrc entry to the list only when the save
// succeeds. On failure it prints the name and returns false, so the caller can go on with the
// remaining pictures.
bool Save(const QImage& image, const QString& folder, const QString& name, QString& list) {
  if (!image.save(folder + QLatin1Char('/') + name, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    return false;
  }
  list += QStringLiteral("    <file>%1</file>\n").arg(name);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  // The offscreen platform lets QGuiApplication start with no display, and it must be set before
  // the application object is built.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  std::error_code error;
  // The error_code overload does not throw, so a folder that cannot be created is only noticed
  // when the saves fail.
  std::filesystem::create_directories(argv[1], error);

  bool written = true;
  QString bitmaps;
  for (const ProgramPicture& picture : ProgramPictures()) {
    // Save is called before `&& written` so that every picture is still tried after an earlier
    // failure.
    written = Save(RenderPicture(picture), folder, Number(picture.id) + QStringLiteral(".png"), bitmaps) && written;
  }
  QString icons;
  for (const ProgramIcon& icon : ProgramIcons()) {
    for (const int size : icon.sizes) {
      // Icon id 128 at size 16 becomes "128-16.png".
      written = Save(RenderIcon(icon, size), folder, Number(icon.id) + QLatin1Char('-') + Number(size) + QStringLiteral(".png"), icons) && written;
    }
  }
  QFile list(folder + QStringLiteral("/pictures.qrc"));
  // The qrc file is written only if every image was saved, so a partial list never replaces the
  // old one.
  if (!written || !list.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  const QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/bitmaps\">\n%1  </qresource>\n  <qresource prefix=\"/icons\">\n%2  </qresource>\n</RCC>\n")
                          .arg(bitmaps, icons);
  // Returns 0 only when both the write and the flush succeed.
  return list.write(qrc.toUtf8()) >= 0 && list.flush() ? 0 : 1;
}
