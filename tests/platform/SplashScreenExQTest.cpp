// The progress window offscreen: its text reaches the screen the moment it is set, its shape and
// shadow follow the bitmap, and it sits where its style puts it.
#include <QScreen>
#include <QtTest>

#include "platform/Resources.h"
#include "platform/SplashScreenEx.h"

namespace {

// The same colour as the start bitmap's transparent 0xE5F1FC: 229 = 0xE5, 241 = 0xF1, 252 = 0xFC.
const QColor kStartTransparent(229, 241, 252);

// What the window system holds of the window, not a fresh paint: only a synchronous repaint
// puts a change there while no events are processed.
QImage OnScreen(QWidget& window) { return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32); }

void SetUpStartWindow(CSplashScreenEx& splash) {
  QVERIFY(splash.SetBitmap(214, kStartTransparent));
  splash.SetTextFont(QStringLiteral("Arial"), 70, false, false, false);
  splash.SetTextRect(32, 255, 300, 280);
  splash.SetTextColor(Qt::black);
  splash.SetTextFormat(Qt::TextSingleLine | Qt::AlignVCenter);
}

}  // namespace

class SplashScreenExQTest : public QObject {
  Q_OBJECT

 private slots:
  void textReachesTheScreenRightAfterItIsSet() {
    CSplashScreenEx splash(nullptr, CSplashScreenEx::kFadeIn | CSplashScreenEx::kFadeOut | CSplashScreenEx::kShadow | CSplashScreenEx::kCenterScreen);
    SetUpStartWindow(splash);
    splash.Show();
    // Grabbed right after Show, with no events processed, so this is what Show itself put on the
    // screen.
    const QImage blank = OnScreen(splash);
    // The text is set through the platform::Progress base, the way a recorder operation would
    // report it.
    platform::Progress& progress = splash;

    progress.SetText(u"Lade: CHAR0001.000");
    const QImage written = OnScreen(splash);
    const QRect textRect(32, 255, 268, 25);
    int changed = 0;
    for (int y = 0; y < blank.height(); ++y) {
      for (int x = 0; x < blank.width(); ++x) {
        if (written.pixel(x, y) == blank.pixel(x, y)) continue;
        // Any pixel that differs between the two grabs must lie inside the text rectangle.
        QVERIFY2(textRect.contains(x, y), qPrintable(QStringLiteral("changed outside the text at %1,%2").arg(x).arg(y)));
        ++changed;
      }
    }
    QVERIFY(changed > 0);

    progress.SetText(u"");
    // Empty text must restore the exact blank picture, so nothing of the old text may remain.
    QCOMPARE(OnScreen(splash), blank);
    splash.Hide();
    QVERIFY(!splash.isVisible());
  }

  void windowIsTheBitmapWithoutItsTransparentColour_data() {
    QTest::addColumn<unsigned>("style");
    QTest::addColumn<int>("shadow");
    QTest::newRow("plain") << CSplashScreenEx::kCenterScreen << 0;
    QTest::newRow("shadow") << (CSplashScreenEx::kShadow | CSplashScreenEx::kCenterScreen) << CSplashScreenEx::kShadowDepth;
  }
  void windowIsTheBitmapWithoutItsTransparentColour() {
    QFETCH(unsigned, style);
    QFETCH(int, shadow);
    CSplashScreenEx splash(nullptr, style);
    SetUpStartWindow(splash);
    // The shadow widens and heightens the window by its depth; the bitmap itself is 425×283.
    QCOMPARE(splash.size(), QSize(425 + shadow, 283 + shadow));

    const platform::Bitmap bitmap = *platform::Resources::LoadBitmap(214);
    // Alpha is masked off so the colour compares with the bitmap's 24-bit pixels.
    const std::uint32_t transparent = kStartTransparent.rgb() & 0xFFFFFFu;
    // The shifted lookups below can go negative, and those points count as transparent.
    const auto opaqueAt = [&](int x, int y) { return x >= 0 && y >= 0 && bitmap.At(x, y) != transparent; };
    const QRegion shape = splash.mask();
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        // The shadow falls on what lies up to its depth below and right of an opaque pixel.
        const bool shaded = shadow > 0 && (opaqueAt(x - shadow, y - shadow) || opaqueAt(x - shadow / 2, y - shadow / 2));
        QCOMPARE(shape.contains(QPoint(x, y)), opaqueAt(x, y) || shaded);
      }
    }
    // The shape must reach the last shadow row and column and no further.
    QCOMPARE(shape.boundingRect(), QRect(0, 0, 425 + shadow, 283 + shadow));
  }

  void missingBitmapIsRefused() {
    CSplashScreenEx splash(nullptr, 0);
    // Id 19 has no bitmap, so SetBitmap must report failure.
    QVERIFY(!splash.SetBitmap(19, Qt::red));
  }

  void standsCentredOnTheScreenOrOverItsParent() {
    QWidget parent;
    parent.setGeometry(100, 80, 600, 400);
    parent.show();

    CSplashScreenEx overParent(&parent, CSplashScreenEx::kShadow | CSplashScreenEx::kCenterParent);
    QVERIFY(overParent.SetBitmap(174, Qt::red));
    overParent.Show();
    // Centring uses the bitmap's 283×170 even with a shadow: (600 − 283) / 2 = 158 and (400 − 170)
    // / 2 = 115, giving (258, 195).
    QCOMPARE(overParent.pos(), QPoint(100 + (600 - 283) / 2, 80 + (400 - 170) / 2));

    CSplashScreenEx onScreen(&parent, CSplashScreenEx::kCenterScreen);
    QVERIFY(onScreen.SetBitmap(174, Qt::red));
    onScreen.Show();
    const QRect available = parent.screen()->availableGeometry();
    // With kCenterScreen the window ignores its parent and centres in the screen's available area.
    QCOMPARE(onScreen.pos(), QPoint(available.x() + (available.width() - 283) / 2, available.y() + (available.height() - 170) / 2));
  }
};

QTEST_MAIN(SplashScreenExQTest)
#include "SplashScreenExQTest.moc"
