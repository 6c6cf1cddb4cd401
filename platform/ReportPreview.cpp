// The preview window: Qt's print preview of the report's pages with a tool bar to print them,
// save them as a PDF, turn pages and zoom. Printer and file dialogs go through platform::Dialogs.
#include "platform/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "base/Numbers.h"
#include "base/Utf16.h"
#include "platform/DialogOwner.h"
#include "platform/Dialogs.h"
#include "platform/Prompt.h"
#include "platform/QtText.h"
#include "platform/ReportPainter.h"
#include "platform/ReportRender.h"

namespace platform {
namespace {

// While a preview is installed, ShowReportPreview hands every request to it instead of opening a
// window.
ReportPreview* g_preview = nullptr;

class ReportPreviewDialog : public QDialog {
 public:
  // The printer gets the report's page layout before the preview widget is made on it, so the
  // preview shows the report's paper size.
  ReportPreviewDialog(const ReportDocument& document, const ReportPreviewOffer& offer, QWidget* parent)
      : QDialog(parent), m_document(document), m_offer(offer), m_painter(document), m_printer(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(QStringLiteral("Vorschau - ") + ToQString(document.title));
    m_painter.ApplyPageLayout(m_printer);
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setObjectName(QStringLiteral("pages"));
    // Repaints all pages on every request. ShowReportPreview never builds this dialog for an empty
    // document, so pages.size() - 1 is a valid last index.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { m_painter.PaintPages(*printer, 0, m_document.pages.size() - 1); });
    // Keeps the page label current after each re-render.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] { ShowPageNumber(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeToolBar());
    layout->addWidget(m_preview, 1);
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    // Tall enough for a whole page on a typical screen, wide enough for every tool.
    const QSize wanted(1000, 1100);
    const QRect screen = this->screen()->availableGeometry();
    // Takes the wanted size, or 90% of the screen where that is smaller: on a 1366 × 768 screen
    // this gives 1000 × 691.
    resize(std::min(wanted.width(), screen.width() * 9 / 10), std::min(wanted.height(), screen.height() * 9 / 10));
  }

 private:
  // Print and save appear only as offered. Page turning and the label come between separators,
  // then the zoom tools and Close, which accepts the dialog.
  QToolBar* MakeToolBar() {
    auto* bar = new QToolBar(this);
    if (m_offer.print) AddAction(bar, QStringLiteral("print"), QStringLiteral("Drucken…"), [this] { Print(); });
    if (m_offer.savePdf) AddAction(bar, QStringLiteral("savePdf"), QStringLiteral("Als PDF speichern…"), [this] { SavePdf(); });
    bar->addSeparator();
    AddAction(bar, QStringLiteral("previousPage"), QStringLiteral("Vorherige Seite"), [this] { TurnTo(m_preview->currentPage() - 1); })
        ->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_pageNumber = new QLabel(bar);
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    m_pageNumber->setContentsMargins(6, 0, 6, 0);
    bar->addWidget(m_pageNumber);
    AddAction(bar, QStringLiteral("nextPage"), QStringLiteral("Nächste Seite"), [this] { TurnTo(m_preview->currentPage() + 1); })
        ->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    bar->addSeparator();
    AddAction(bar, QStringLiteral("fitInView"), QStringLiteral("Ganze Seite"), [this] { m_preview->fitInView(); });
    AddAction(bar, QStringLiteral("fitToWidth"), QStringLiteral("Seitenbreite"), [this] { m_preview->fitToWidth(); });
    AddAction(bar, QStringLiteral("zoomIn"), QStringLiteral("+"), [this] { m_preview->zoomIn(); })->setToolTip(QStringLiteral("Vergrößern"));
    AddAction(bar, QStringLiteral("zoomOut"), QStringLiteral("−"), [this] { m_preview->zoomOut(); })->setToolTip(QStringLiteral("Verkleinern"));
    bar->addSeparator();
    AddAction(bar, QStringLiteral("close"), QStringLiteral("Schließen"), [this] { accept(); });
    return bar;
  }

  // An action shown as its text, or as its icon with the text as tool tip once it has one.
  template <typename Handler>
  QAction* AddAction(QToolBar* bar, const QString& name, const QString& text, Handler handler) {
    QAction* action = bar->addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    return action;
  }

  // The label is refreshed right after the page changes.
  void TurnTo(int page) {
    m_preview->setCurrentPage(page);
    ShowPageNumber();
  }

  // Shows the 1-based current page and the total count, as in "Seite 2 von 5".
  void ShowPageNumber() {
    m_pageNumber->setText(QStringLiteral("Seite ") + QString::fromStdString(qv::FormatInt(m_preview->currentPage())) +
                          QStringLiteral(" von ") + QString::fromStdString(qv::FormatInt(m_preview->pageCount())));
  }

  // Prints through its own printer, not the preview's, with the range 1 to count proposed. The
  // chosen range is clamped: with 5 pages, 0 to 9 becomes 1 to 5 and 4 to 2 becomes 4 to 4. It is
  // then turned 0-based for PaintPages.
  void Print() {
    if (!PrinterAvailable()) {
      TellNoPrinter();
      return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const int count = static_cast<int>(m_document.pages.size());
    PrintPages pages{1, count, 1, count};
    if (!PrintDialog(printer, pages)) return;
    const int first = std::clamp(pages.fromPage, 1, count);
    const int last = std::clamp(pages.toPage, first, count);
    if (!ReportPainter(m_document).PaintPages(printer, static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - 1))) {
      MessageBox(u"Der Report konnte nicht gedruckt werden.", u"Fehler", PromptIcon::Error);
    }
  }

  // Without a printer the report still leaves the program as a PDF file, where the preview
  // offers one.
  void TellNoPrinter() {
    // Without a PDF offer there is only the notice. Otherwise the user may save a PDF instead.
    if (!m_offer.savePdf) {
      MessageBox(u"Es ist kein Drucker verfügbar.", u"Hinweis", PromptIcon::Information);
      return;
    }
    if (MessageBox(u"Es ist kein Drucker verfügbar.\nSoll der Report als PDF-Datei gespeichert werden?", u"Frage", PromptIcon::Question,
                   PromptButtons::YesNo) == PromptAnswer::Yes) {
      SavePdf();
    }
  }

  // Only the last path component of the offered name is proposed: "x/Rechnung 12" gives "Rechnung
  // 12.pdf", and an empty name gives "Report.pdf". A cancelled dialog writes nothing and shows no
  // error.
  void SavePdf() {
    FileDialogRequest request;
    request.title = u"Als PDF speichern";
    // Only a name is proposed; the folder is the user's choice in the dialog.
    const std::u16string name = qv::PathToUtf16(qv::PathFromUtf16(m_offer.fileName).filename());
    request.fileName = (name.empty() ? std::u16string(u"Report") : name) + u".pdf";
    request.filters = {{u"PDF-Dateien", u"*.pdf"}};
    request.defaultSuffix = u"pdf";
    const std::optional<std::filesystem::path> file = SaveFileDialog(request);
    if (file && !WriteReportPdf(m_document, *file)) {
      MessageBox(u"Die PDF-Datei konnte nicht geschrieben werden.", u"Fehler", PromptIcon::Error);
    }
  }

  // Refers to the caller's document. The dialog lives only for the exec() inside
  // ShowReportPreview, so the document stays valid throughout.
  const ReportDocument& m_document;
  const ReportPreviewOffer m_offer;
  ReportPainter m_painter;
  QPrinter m_printer;
  QPrintPreviewWidget* m_preview = nullptr;
  QLabel* m_pageNumber = nullptr;
};

}  // namespace

// An installed preview receives the request first, even for an empty document. Otherwise the modal
// dialog runs until closed, and true is returned once it is.
bool ShowReportPreview(const ReportDocument& document, const ReportPreviewOffer& offer, QWidget* parent) {
  if (g_preview != nullptr) return g_preview->Show(document, offer, parent);
  // Widgets need the program's QApplication; a process without one cannot show the preview.
  if (document.pages.empty() || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  ReportPreviewDialog dialog(document, offer, parent != nullptr ? parent : DialogOwner());
  dialog.exec();
  return true;
}

// Swaps in `preview` and hands back the one it replaces, so a caller can reinstall it later.
ReportPreview* InstallReportPreview(ReportPreview* preview) {
  ReportPreview* previous = g_preview;
  g_preview = preview;
  return previous;
}

}  // namespace platform
