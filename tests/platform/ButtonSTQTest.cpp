// The image button offscreen: its picture is drawn pixel for pixel except the transparent
// colour, where the window behind shows through.
#include <QtTest>

#include "platform/ButtonST.h"
#include "platform/Resources.h"

// Each data row pairs a bitmap id with its transparent colour. The window behind gets a fixed
// background so that see-through pixels can be told apart.
class ButtonSTQTest : public QObject {
  Q_OBJECT

 private slots:
  void pictureShowsTheWindowThroughItsTransparentColour_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QColor>("transparent");
    QTest::newRow("read settings, red") << 237 << QColor(255, 0, 0);
    QTest::newRow("exit, green") << 238 << QColor(0, 255, 0);
    QTest::newRow("save, white") << 263 << QColor(255, 255, 255);
    QTest::newRow("mark for deletion, green, 32 pixels") << 234 << QColor(0, 255, 0);
  }
  void pictureShowsTheWindowThroughItsTransparentColour() {
    QFETCH(int, id);
    QFETCH(QColor, transparent);
    const QColor background(0x12, 0x34, 0x56);
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, background);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(80, 80);
    CButtonST button(&window);
    QVERIFY(button.SetBitmaps(id, transparent));
    button.SizeToContent();
    button.move(5, 7);
    window.show();

    const platform::Bitmap bitmap = *platform::Resources::LoadBitmap(id);
    QCOMPARE(button.size(), QSize(bitmap.width, bitmap.height));
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // QColor::rgb carries an opaque alpha byte, so it is masked to compare with the bitmap's
    // 24-bit pixels.
    const std::uint32_t key = transparent.rgb() & 0xFFFFFFu;
    int seeThrough = 0;
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        const std::uint32_t pixel = bitmap.At(x, y);
        // The button sits at (5, 7), so bitmap pixel (x, y) appears at that offset in the grab.
        // Drawn pixels are expected to be opaque.
        const QRgb expected = pixel == key ? background.rgb() : (0xFF000000u | pixel);
        seeThrough += pixel == key ? 1 : 0;
        QCOMPARE(shot.pixel(5 + x, 7 + y), expected);
      }
    }
    // Each row needs at least one transparent pixel, so that it really tests the see-through path.
    QVERIFY(seeThrough > 0);
  }

  void missingBitmapIsRefused() {
    CButtonST button;
    // No bitmap is expected for id 19, so SetBitmaps must return false.
    QVERIFY(!button.SetBitmaps(19, Qt::red));
  }
};

QTEST_MAIN(ButtonSTQTest)
#include "ButtonSTQTest.moc"
