// The picture combo box offscreen: where items go and how large they are, text insertions
// refused, and each item drawn pixel for pixel in its state, in the list and in the field.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QtTest>
#include <cstdint>

#include "app/pages/BitmapPickerCombo.h"
#include "platform/Bitmap.h"

namespace {

// The image is filled with this before drawing, so any pixel still holding it was never painted.
// It is also the expected fill for disabled items, where nothing is filled.
constexpr QRgb kOutside = 0xFFFF00FFu;  // what lies under a drawing before it
const QColor kHighlight(0x10, 0x20, 0xC0);
const QColor kWindow(0xF0, 0xF0, 0xE0);

// A picture whose pixels all differ, with a pure white one among them: a see-through pixel.
platform::Bitmap Picture(int width, int height, std::uint32_t seed) {
  platform::Bitmap bitmap(width, height, 0);
  // The colours are masked to 24 bits, with no alpha; the seed keeps the pictures of one test
  // apart.
  for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) bitmap.pixels[i] = (seed + 0x010305u * static_cast<std::uint32_t>(i)) & 0xFFFFFFu;
  // ShowsPicture expects the colour beneath at this white pixel instead of white.
  bitmap.pixels[0] = 0xFFFFFF;
  return bitmap;
}

void UseColours(QWidget& widget) {
  QPalette palette = widget.palette();
  // All three groups get the colours, so the expected fills hold whether the widget is active,
  // inactive or disabled.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Highlight, kHighlight);
    palette.setColor(group, QPalette::Base, kWindow);
  }
  widget.setPalette(palette);
}

// The picture lies at `origin` of `image`, pixel for pixel, its pure white pixels showing
// `under`, the colour beneath the picture.
bool ShowsPicture(const QImage& image, QPoint origin, const platform::Bitmap& bitmap, QRgb under) {
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      // QImage::pixel returns opaque ARGB for RGB32 images, hence the added 0xFF alpha byte.
      const QRgb expected = bitmap.At(x, y) == 0xFFFFFFu ? under : 0xFF000000u | bitmap.At(x, y);
      if (image.pixel(origin.x() + x, origin.y() + y) != expected) return false;
    }
  }
  return true;
}

// Where the picture's top-left corner goes in `rect`: centred by integer halves.
QPoint Centred(const QRect& rect, const platform::Bitmap& bitmap) {
  // For the rectangle (3, 2, 31, 22) and a 7×5 picture: 3 + 15 - 3 = 15 and 2 + 11 - 2 = 11,
  // giving (15, 11).
  return {rect.left() + rect.width() / 2 - bitmap.width / 2, rect.top() + rect.height() / 2 - bitmap.height / 2};
}

// Every pixel of the rectangle's edge has the colour.
bool EdgeIs(const QImage& image, const QRect& rect, QRgb colour) {
  // QRect's right() and bottom() are inclusive (left + width - 1), so the loops cover the last
  // column and row.
  for (int x = rect.left(); x <= rect.right(); ++x) {
    if (image.pixel(x, rect.top()) != colour || image.pixel(x, rect.bottom()) != colour) return false;
  }
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    if (image.pixel(rect.left(), y) != colour || image.pixel(rect.right(), y) != colour) return false;
  }
  return true;
}

}  // namespace

class BitmapPickerComboQTest : public QObject {
  Q_OBJECT

 private slots:
  void insertsWhereAskedAndTheItemsGrowToTheLargestPicture() {
    const platform::Bitmap wide = Picture(20, 3, 0x100000);
    const platform::Bitmap flat = Picture(10, 5, 0x200000);
    const platform::Bitmap tall = Picture(4, 12, 0x300000);
    const platform::Bitmap empty;
    CBitmapPickerCombo combo;
    // An empty box is 2×6: the item size plus a 2-pixel and 6-pixel margin, as 20×12 → 22×18 below
    // confirms.
    QCOMPARE(combo.ItemBoxSize(), QSize(2, 6));
    // Without pictures as large as a combo box of text, so that a page can place it empty.
    QCOMPARE(combo.sizeHint(), QComboBox().sizeHint());

    // Index -1 appends; index 0 then puts wide in front of flat.
    QCOMPARE(combo.InsertBitmapItem(-1, &flat), 0);
    QCOMPARE(combo.InsertBitmapItem(0, &wide), 0);
    // Index 3 lies past the end of two items, and -2 is not the append index, so both are refused.
    QCOMPARE(combo.InsertBitmapItem(3, &tall), CBitmapPickerCombo::kInsertFailed);
    QCOMPARE(combo.InsertBitmapItem(-2, &tall), CBitmapPickerCombo::kInsertFailed);
    QCOMPARE(combo.count(), 2);
    // Width and height are maxima taken separately: 20 comes from wide (20×3), 5 from flat (10×5).
    QCOMPARE(QSize(combo.ItemWidth(), combo.ItemHeight()), QSize(20, 5));

    // Items without a picture take their place but no size.
    QCOMPARE(combo.InsertBitmapItem(1, nullptr), 1);
    // After the null item at 1 there are three items, so appending gives index 3.
    QCOMPARE(combo.InsertBitmapItem(-1, &empty), 3);
    QCOMPARE(QSize(combo.ItemWidth(), combo.ItemHeight()), QSize(20, 5));
    // An index equal to the count (4) is accepted and appends.
    QCOMPARE(combo.InsertBitmapItem(4, &tall), 4);

    QCOMPARE(combo.count(), 5);
    const platform::Bitmap* expected[] = {&wide, nullptr, &flat, &empty, &tall};
    for (int i = 0; i < 5; ++i) QCOMPARE(combo.ItemBitmap(i), expected[i]);
    // An index past the end gives no picture.
    QCOMPARE(combo.ItemBitmap(5), nullptr);
    QCOMPARE(QSize(combo.ItemWidth(), combo.ItemHeight()), QSize(20, 12));
    QCOMPARE(combo.ItemBoxSize(), QSize(22, 18));
    QVERIFY(combo.sizeHint().height() >= 18);
    QVERIFY(combo.itemText(0).isEmpty());

    // After clear, index 0 is valid again because it equals the new count.
    combo.clear();
    QCOMPARE(combo.count(), 0);
    QCOMPARE(combo.InsertBitmapItem(0, &flat), 0);
    QCOMPARE(combo.ItemBitmap(0), &flat);
  }

  void textItemsAreRefused() {
    const platform::Bitmap picture = Picture(8, 8, 0x400000);
    CBitmapPickerCombo combo;
    QCOMPARE(combo.InsertBitmapItem(-1, &picture), 0);
    // The text insertions go through the QComboBox base, so the refusal is tested for callers that
    // only know a plain combo box; the separator is refused too.
    QComboBox& plain = combo;
    plain.addItem(QStringLiteral("Deutsch"));
    plain.addItem(QIcon(), QStringLiteral("English"), 7);
    plain.insertItem(0, QStringLiteral("Français"));
    plain.addItems({QStringLiteral("a"), QStringLiteral("b")});
    plain.insertItems(1, {QStringLiteral("c")});
    plain.insertSeparator(0);
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.ItemBitmap(0), &picture);
    QVERIFY(combo.currentText().isEmpty());
  }

  void drawsEachItemStateExactly_data() {
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("withPicture");
    // Each row gives the item state and the colour expected behind the picture.
    QTest::addColumn<QRgb>("fill");  // kOutside: nothing filled
    QTest::newRow("unselected") << false << false << false << true << kWindow.rgb();
    QTest::newRow("selected") << false << true << false << true << kHighlight.rgb();
    QTest::newRow("selected with the focus") << false << true << true << true << kHighlight.rgb();
    QTest::newRow("unselected with the focus") << false << false << true << true << kWindow.rgb();
    // A disabled item fills nothing, so the picture's white pixel shows kOutside.
    QTest::newRow("disabled: the picture alone") << true << true << true << true << kOutside;
    QTest::newRow("selected, no picture") << false << true << false << false << kHighlight.rgb();
    QTest::newRow("disabled, no picture") << true << false << false << false << kOutside;
  }
  void drawsEachItemStateExactly() {
    QFETCH(bool, disabled);
    QFETCH(bool, selected);
    QFETCH(bool, focus);
    QFETCH(bool, withPicture);
    QFETCH(QRgb, fill);
    QWidget widget;
    UseColours(widget);
    const platform::Bitmap picture = Picture(7, 5, 0x123456);
    // The image is wider and taller than the rectangle by at least one pixel on every side, so the
    // check for spilled paint has room.
    QImage image(44, 30, QImage::Format_RGB32);
    image.fill(kOutside);
    const QRect rect(3, 2, 31, 22);  // an odd width: the halves round down
    {
      QPainter painter(&image);
      CBitmapPickerCombo::DrawItem(painter, rect, withPicture ? &picture : nullptr, {disabled, selected, focus}, widget);
    }
    const QPoint origin = Centred(rect, picture);
    QCOMPARE(origin, QPoint(15, 11));
    if (withPicture) QVERIFY(ShowsPicture(image, origin, picture, fill));
    // The picture is 7 wide, so x + 8 lies beside it, where only the fill may show.
    QCOMPARE(image.pixel(origin + QPoint(8, 0)), fill);
    // (3, 3) inside the rectangle is clear of both the edge frame and the picture.
    QCOMPARE(image.pixel(rect.left() + 3, rect.top() + 3), fill);
    QVERIFY(EdgeIs(image, rect.adjusted(-1, -1, 1, 1), kOutside));
    // The focus frame lies on the item's edge, inside the rectangle.
    const bool framed = !EdgeIs(image, rect, fill) || !EdgeIs(image, rect.adjusted(1, 1, -1, -1), fill);
    QCOMPARE(framed, focus && !disabled);
  }

  void theListShowsEveryItemAtItsBoxSizeAndHighlightsTheCurrentOne() {
    // The 28-pixel picture sets the item height; with the 6-pixel margin every row is 34 high.
    const platform::Bitmap pictures[] = {Picture(30, 10, 0x010101), Picture(96, 28, 0x202020), Picture(12, 20, 0x404040)};
    QWidget window;
    UseColours(window);
    window.resize(300, 200);
    CBitmapPickerCombo combo(&window);
    for (const platform::Bitmap& picture : pictures) combo.InsertBitmapItem(-1, &picture);
    // The item without a picture still takes a full row; only its fill is checked.
    combo.InsertBitmapItem(-1, nullptr);
    combo.setGeometry(10, 10, 200, combo.sizeHint().height());
    combo.setCurrentIndex(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    combo.showPopup();
    QAbstractItemView* list = combo.view();
    QTRY_VERIFY(list->isVisible());
    // The grab is converted to RGB32 so pixels compare as opaque RGB values.
    const QImage shot = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < combo.count(); ++row) {
      const QRect rect = list->visualRect(combo.model()->index(row, 0));
      QCOMPARE(rect.height(), 28 + 6);
      const QRgb fill = row == 1 ? kHighlight.rgb() : kWindow.rgb();
      QCOMPARE(shot.pixel(rect.left() + 1, rect.top() + 1), fill);
      // Rows 0 to 2 have pictures; row 3 is the null item, checked for fill only.
      if (row < 3) QVERIFY2(ShowsPicture(shot, Centred(rect, pictures[row]), pictures[row], fill), qPrintable(QString::number(row)));
    }
    combo.hidePopup();
  }

  void theFieldShowsTheCurrentPictureSelectedOnlyWhileFocused() {
    const platform::Bitmap picture = Picture(96, 28, 0x0A0B0C);
    QWidget window;
    UseColours(window);
    window.resize(300, 100);
    QLineEdit other(&window);
    other.setGeometry(10, 60, 100, 20);
    CBitmapPickerCombo combo(&window);
    combo.InsertBitmapItem(-1, nullptr);
    combo.InsertBitmapItem(-1, &picture);
    combo.setGeometry(10, 10, 200, combo.sizeHint().height());
    combo.setCurrentIndex(1);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Moving focus to the line edit makes the combo start unfocused, so its field shows the window
    // colour.
    other.setFocus();
    QTRY_VERIFY(other.hasFocus());

    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.rect = combo.rect();
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    QVERIFY(field.height() >= 28 + 6);
    const QPoint origin = Centred(field, picture);
    // Two pixels left of the picture at half its height: field area that only the fill covers.
    const QPoint besidePicture = origin + QPoint(-2, picture.height / 2);

    QImage shot = combo.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(ShowsPicture(shot, origin, picture, kWindow.rgb()));
    QCOMPARE(shot.pixel(besidePicture), kWindow.rgb());

    combo.setFocus();
    QTRY_VERIFY(combo.hasFocus());
    shot = combo.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With focus, the current picture sits on the highlight colour, and so does the area beside
    // it.
    QVERIFY(ShowsPicture(shot, origin, picture, kHighlight.rgb()));
    QCOMPARE(shot.pixel(besidePicture), kHighlight.rgb());

    combo.setEnabled(false);
    shot = combo.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The colour beneath is taken from the pixel left of the origin, whatever the style paints
    // when disabled; the white pixel at (0, 0) must match it.
    QVERIFY(ShowsPicture(shot, origin, picture, shot.pixel(origin - QPoint(1, 0))));  // the white pixel at the top left
    QVERIFY(shot.pixel(besidePicture) != kHighlight.rgb());
    QVERIFY(shot.pixel(besidePicture) != kWindow.rgb());

    combo.setEnabled(true);
    combo.setCurrentIndex(0);
    shot = combo.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Item 0 has no picture, so the picture must no longer appear at the origin.
    QVERIFY(!ShowsPicture(shot, origin, picture, kWindow.rgb()));
  }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(BitmapPickerComboQTest)
#include "BitmapPickerComboQTest.moc"
