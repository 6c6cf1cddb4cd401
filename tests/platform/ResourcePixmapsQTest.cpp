// Resource pictures for the windows: image lists cut from a strip, a background masked around
// the picture, and the program icon.
#include <QtTest>

#include "platform/ResourcePixmaps.h"
#include "platform/Resources.h"

class ResourcePixmapsQTest : public QObject {
  Q_OBJECT

 private slots:
  // The strip with id 213 is 84×21, so a width of 21 cuts 4 images; 25 cuts 3 (75 pixels) and
  // drops the last 9; 85 fits no image, and a width of 0 gives an empty list.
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
    // Pure green is the colour taken out of each image.
    const QList<QPixmap> images = platform::MaskedImageList(213, imageWidth, QColor(0, 255, 0));
    QCOMPARE(images.size(), count);
    const platform::Bitmap strip = *platform::Resources::LoadBitmap(213);
    for (int i = 0; i < images.size(); ++i) {
      const QImage image = images[i].toImage().convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(image.size(), QSize(imageWidth, 21));
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          // Image i starts i × imageWidth pixels into the strip; with width 25, image 2 reads
          // strip columns 50 to 74.
          const std::uint32_t pixel = strip.At(i * imageWidth + x, y);
          // Green source pixels must come out fully transparent (0); every other pixel keeps its
          // RGB with full alpha.
          QCOMPARE(image.pixel(x, y), pixel == 0x00FF00u ? 0u : 0xFF000000u | pixel);
        }
      }
    }
  }

  // The OK and NOK icons: white tick or cross on a round mark within a white square.
  void backgroundMaskKeepsTheWhiteInsideThePicture() {
    // Both marks are 19×19 in the resource table.
    for (const int id : {268, 269}) {
      const platform::Bitmap bitmap = *platform::Resources::LoadBitmap(id);
      const QImage image = platform::BackgroundMaskedBitmap(id, Qt::white).toImage().convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(image.size(), QSize(bitmap.width, bitmap.height));
      int whiteKept = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const std::uint32_t pixel = bitmap.At(x, y);
          // Only white can be masked: any other pixel stays opaque with its own colour.
          if (pixel != 0xFFFFFFu) {
            QCOMPARE(image.pixel(x, y), 0xFF000000u | pixel);
          } else if (qAlpha(image.pixel(x, y)) != 0) {
            QCOMPARE(image.pixel(x, y), 0xFFFFFFFFu);
            ++whiteKept;
          }
        }
      }
      // The white square's corners lie outside the picture, so all four must be fully transparent.
      for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                  QPoint(image.width() - 1, image.height() - 1)}) {
        QCOMPARE(image.pixel(corner), 0u);
      }
      // At least one kept white pixel proves the mask does not clear every white pixel.
      QVERIFY2(whiteKept > 0, qPrintable(QString::number(id)));
    }
    // Id 19 has no bitmap, so the masked result is a null pixmap.
    QVERIFY(platform::BackgroundMaskedBitmap(19, Qt::white).isNull());
  }

  void programIconComesInItsSizes() {
    const QIcon icon = platform::ProgramIcon(128);
    const QList<QSize> sizes = icon.availableSizes();
    // Id 128 must carry at least these four square sizes; other sizes may be present too.
    for (const int side : {16, 32, 48, 256}) QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    QVERIFY(platform::ProgramIcon(127).isNull());
    // No bitmap exists for id 19, so the masked result is null here as well.
    QVERIFY(platform::MaskedBitmap(19, Qt::red).isNull());
  }
};

QTEST_MAIN(ResourcePixmapsQTest)
#include "ResourcePixmapsQTest.moc"
