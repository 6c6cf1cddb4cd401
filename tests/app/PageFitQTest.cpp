// A page fitted into less height than its controls need: edges scaled, widths kept, the font
// shrunk with them, a control placed while fitted, and everything back at full height.
#include <QLabel>
#include <QtTest>

#include "app/pages/PageFit.h"

class PageFitQTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsFollowThePagesHeight() {
    QWidget page;
    page.resize(300, 400);
    QFont font = page.font();
    font.setPointSizeF(10.0);
    page.setFont(font);
    auto* top = new QLabel(QStringLiteral("oben"), &page);
    top->setGeometry(10, 20, 100, 30);
    auto* below = new QLabel(QStringLiteral("unten"), &page);
    below->setGeometry(10, 50, 120, 150);  // touches the one above; the lowest edge is at 200
    page.show();  // a hidden widget hears of its size only when shown
    CPageFit fit;
    fit.Keep(page);
    QCOMPARE(fit.Scale(), 1.0);
    QCOMPARE(top->geometry(), QRect(10, 20, 100, 30));

    page.resize(300, 150);
    QCOMPARE(fit.Scale(), 0.75);
    QCOMPARE(top->geometry(), QRect(10, 15, 100, 23));  // edges 15 and 37.5 rounded to 38
    QCOMPARE(below->geometry(), QRect(10, 38, 120, 112));
    QCOMPARE(top->font().pointSizeF(), 7.5);

    // Placed at full height: the page now needs only 100 pixels, which it has.
    fit.Place(*below, QRect(20, 60, 80, 40));
    QCOMPARE(fit.Scale(), 1.0);
    QCOMPARE(below->geometry(), QRect(20, 60, 80, 40));
    QCOMPARE(top->geometry(), QRect(10, 20, 100, 30));
    QCOMPARE(top->font().pointSizeF(), 10.0);

    page.resize(300, 80);
    QCOMPARE(fit.Scale(), 0.8);
    QCOMPARE(top->geometry(), QRect(10, 16, 100, 24));
    QCOMPARE(below->geometry(), QRect(20, 48, 80, 32));
    QCOMPARE(below->font().pointSizeF(), 8.0);
    // Placed while fitted: shown at the page's scale.
    fit.Place(*top, QRect(10, 10, 100, 20));
    QCOMPARE(top->geometry(), QRect(10, 8, 100, 16));

    // A window far too low for the page: the texts stay readable, the page is cut off.
    page.resize(300, 20);
    QCOMPARE(fit.Scale(), 0.6);
    QCOMPARE(below->geometry(), QRect(20, 36, 80, 24));
  }
};

QTEST_MAIN(PageFitQTest)
#include "PageFitQTest.moc"
