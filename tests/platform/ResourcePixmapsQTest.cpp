// Resource pictures for the windows: image lists cut from a strip, and the program icon.
#include <QtTest>

#include "platform/ResourcePixmaps.h"
#include "platform/Resources.h"

class ResourcePixmapsQTest : public QObject {
  Q_OBJECT

 private slots:
  void imageListIsCutFromTheLeftAndMasked_data() {
    QTest::addColumn<int>("imageWidth");
    QTest::addColumn<int>("count");
    QTest::newRow("the tab images") << 21 << 4;
    QTest::newRow("a rest narrower than an image") << 25 << 3;
    QTest::newRow("wider than the strip") << 85 << 0;
    QTest::newRow("no width") << 0 << 0;
  }
  void imageListIsCutFromTheLeftAndMasked() {
    QFETCH(int, imageWidth);
    QFETCH(int, count);
    const QList<QPixmap> images = platform::MaskedImageList(213, imageWidth, QColor(0, 255, 0));
    QCOMPARE(images.size(), count);
    const platform::Bitmap strip = *platform::Resources::LoadBitmap(213);
    for (int i = 0; i < images.size(); ++i) {
      const QImage image = images[i].toImage().convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(image.size(), QSize(imageWidth, 21));
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const std::uint32_t pixel = strip.At(i * imageWidth + x, y);
          QCOMPARE(image.pixel(x, y), pixel == 0x00FF00u ? 0u : 0xFF000000u | pixel);
        }
      }
    }
  }

  void programIconComesInItsSizes() {
    const QIcon icon = platform::ProgramIcon(128);
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 32, 48, 256}) QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    QVERIFY(platform::ProgramIcon(127).isNull());
    QVERIFY(platform::MaskedBitmap(19, Qt::red).isNull());
  }
};

QTEST_MAIN(ResourcePixmapsQTest)
#include "ResourcePixmapsQTest.moc"
