// Every page of the main window, with a ride open, at the sizes a maximised window has on common
// screens: each control lies within the window and its page, none lies on another unless it is
// a group box's content, every text fits its control, and texts of labels keep clear of each
// other.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <vector>

#include "app/QuorvantrixDlg.h"
#include "base/FolderPaths.h"
#include "tests/support/app/ProgramRig.h"
#include "tests/support/measdata/ReportRide.h"

namespace {

// The space a label's text takes in it: its lines, placed as the label aligns them.
QRect TextRect(const QLabel& label) {
  const int lines = label.wordWrap() ? label.heightForWidth(label.width()) : label.fontMetrics().height();
  const QRect r = label.geometry();
  if (label.alignment() & Qt::AlignTop) return {r.x(), r.y(), r.width(), lines};
  if (label.alignment() & Qt::AlignBottom) return {r.x(), r.bottom() + 1 - lines, r.width(), lines};
  return {r.x(), r.y() + (r.height() - lines) / 2, r.width(), lines};
}

QString Name(const QWidget& w) { return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName(); }

// What a user would see cut off or covered among the visible controls `controls` of `parent`.
QStringList Faults(const QWidget& parent, const QRect& visible) {
  QStringList faults;
  std::vector<const QWidget*> controls;
  for (const QWidget* c : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!c->isWindow() && c->isVisible()) controls.push_back(c);
  }
  for (const QWidget* c : controls) {
    if (!visible.contains(c->geometry())) faults << Name(*c) + QStringLiteral(" reaches out of sight");
    const int line = c->fontMetrics().height();
    if (const auto* label = qobject_cast<const QLabel*>(c); label != nullptr && !label->text().isEmpty()) {
      const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : line;
      if (needed > label->height()) faults << Name(*c) + QStringLiteral(" cuts its text off below");
      if (!label->wordWrap() && label->fontMetrics().horizontalAdvance(label->text()) > label->width())
        faults << Name(*c) + QStringLiteral(" cuts its text off at the side");
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(c); button != nullptr && !button->text().isEmpty() && line > button->height())
      faults << Name(*c) + QStringLiteral(" is lower than its caption");
    if (qobject_cast<const QLineEdit*>(c) != nullptr && line > c->height()) faults << Name(*c) + QStringLiteral(" is lower than a line");
    if (const auto* box = qobject_cast<const QGroupBox*>(c); box != nullptr && box->fontMetrics().horizontalAdvance(box->title()) > box->width())
      faults << Name(*c) + QStringLiteral(" cuts its title off");
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const QRect a = controls[i]->geometry();
      const QRect b = controls[j]->geometry();
      const bool contained = (qobject_cast<const QGroupBox*>(controls[i]) != nullptr && a.contains(b)) ||
                             (qobject_cast<const QGroupBox*>(controls[j]) != nullptr && b.contains(a));
      if (a.intersects(b) && !contained) faults << Name(*controls[i]) + QStringLiteral(" and ") + Name(*controls[j]) + QStringLiteral(" overlap");
      const auto* la = qobject_cast<const QLabel*>(controls[i]);
      const auto* lb = qobject_cast<const QLabel*>(controls[j]);
      if (la != nullptr && lb != nullptr && !la->text().isEmpty() && !lb->text().isEmpty() &&
          TextRect(*la).adjusted(0, -1, 0, 1).intersects(TextRect(*lb)))
        faults << Name(*la) + QStringLiteral(" and ") + Name(*lb) + QStringLiteral(" run into each other");
    }
  }
  return faults;
}

}  // namespace

class WindowLayoutQTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    m_rig = std::make_unique<qvtest::ProgramRig>();
    QVERIFY(m_rig->Open());
    CTMLFile ride;
    QVERIFY(qvtest::LoadReportRide(ride, g_MeasFolder / "M0001.tml"));
    qvtest::MakeReportRide(ride);
    QVERIFY(ride.Save());
    m_rig->PageOf<CDlgQVMeas>().FillSavedList();
    auto* saved = m_rig->Find<QListWidget>("1048");
    saved->setCurrentRow(0);
    QTest::keyClick(saved, Qt::Key_Return);
    QVERIFY(m_rig->Dialog().Measurement().m_results.m_valid);
  }

  // Client sizes of a window maximised under a window manager with a title bar of 19 pixels,
  // and on the small laptop screen under a desktop with a panel as well.
  void everyControlIsWholeAndUncovered_data() {
    QTest::addColumn<QSize>("client");
    QTest::newRow("1280x1024") << QSize(1280, 1005);
    QTest::newRow("1920x1080") << QSize(1920, 1061);
    QTest::newRow("1366x768") << QSize(1366, 749);
    QTest::newRow("1366x768 with a panel") << QSize(1366, 705);
  }

  void everyControlIsWholeAndUncovered() {
    QFETCH(QSize, client);
    CQuorvantrixDlg& dialog = m_rig->Dialog();
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(client);
    QCOMPARE(dialog.size(), client);
    QStringList faults = Faults(dialog, dialog.rect());
    auto* tabs = m_rig->Find<QTabWidget>("1050");
    for (int index = 0; index < tabs->count(); ++index) {
      tabs->setCurrentIndex(index);
      if (index == CQuorvantrixDlg::kReportTab) QVERIFY(m_rig->Find("1064")->isEnabled());
      QWidget* page = tabs->widget(index);
      QCoreApplication::processEvents();
      const QWidget* stack = page->parentWidget();
      const QRect stackInDialog(stack->mapTo(&dialog, QPoint(0, 0)), stack->size());
      QVERIFY(dialog.rect().contains(stackInDialog));
      QCOMPARE(page->geometry(), stack->rect());
      for (const QString& fault : Faults(*page, page->rect())) faults << tabs->tabText(index) + QStringLiteral(": ") + fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
  }

  void cleanupTestCase() { m_rig.reset(); }

 private:
  std::unique_ptr<qvtest::ProgramRig> m_rig;
};

QTEST_MAIN(WindowLayoutQTest)
#include "WindowLayoutQTest.moc"
