// The chart window's save command: the selected curve, or every visible curve, into an XML file
// the user chooses.
#include <QCoreApplication>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartXmlExport.h"
#include "platform/Dialogs.h"
#include "platform/Prompt.h"
#include "platform/QtText.h"

namespace {

// The folder "Charts" beside the program's own folder; the dialog copes when it does not exist.
std::filesystem::path ChartsFolder() {
  const std::filesystem::path program = platform::PathFromQString(QCoreApplication::applicationDirPath());
  return program.parent_path() / "Charts";
}

}  // namespace

int CChartContainer::SaveCharts() {
  if (GetVisibleChart(m_selectedChartId) == nullptr) return kChartsNotSaved;
  platform::FileDialogRequest request;
  request.folder = ChartsFolder();
  request.filters = {{u"Xml Files", u"*.xml"}};
  request.defaultSuffix = u"xml";
  const std::optional<std::filesystem::path> path = platform::SaveFileDialog(request);
  if (!path) return kChartsSaved;
  if (path->extension() != ".xml") return kChartsNotSaved;
  return SaveChartsAsXml(*this, *path, m_selectedChartId);
}

// A file that could not be written was told already, with its reason; this message is about the
// choice of curves or of the name.
void CChartContainer::OnSaveCharts() {
  if (SaveCharts() == kChartsNotSaved) {
    platform::MessageBox(u"Save Failed\n Select the visible chart to save it\nor remove the selection to save all "
                         u"visible charts\nand try again",
                         {}, platform::PromptIcon::Error);
  }
}
