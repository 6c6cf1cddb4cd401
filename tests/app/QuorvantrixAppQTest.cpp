// The program's start-up run in this process, with temporary XDG data and config homes and the
// message boxes answered by the test: data folders, profile, language container and texts, key
// table, the main dialog (closed by the test once it shows) over the display images installed in
// the data root, and the stop with its exit code.
#include <sys/stat.h>

#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/ProfileKeys.h"
#include "app/QuorvantrixApp.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "platform/Prompt.h"
#include "tests/langres/ContainerVariants.h"
#include "tests/support/CountingMuiLoader.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tools/DisplayImageInstaller.h"

namespace {

namespace fs = std::filesystem;

const fs::path kProgramFolder = QV_PROGRAM_FOLDER;
const fs::path kContainers = QV_TEST_CONTAINER_FOLDER;

const std::u16string kCannotCreateFolder = u"Unable to create new folder in common application data folder!";

// What a start showed: its main dialog, and what the program held when the dialog showed.
struct Start {
  int exitCode = -1;
  bool dialogShown = false;
  QString dialogTitle;
  fs::path dataRoot;
  fs::path measFolder;
  qv::UITextTable texts;
  char16_t keyOfCode147 = 0;
};

// Runs the program from `programFolder` and closes its main dialog as soon as it shows.
std::unique_ptr<Start> RunProgram(const fs::path& programFolder) {
  qvtest::RecorderRig recorder;
  auto start = std::make_unique<Start>();
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return closer.start();
    start->dialogShown = dialog->isVisible();
    start->dialogTitle = dialog->windowTitle();
    start->dataRoot = g_DataRoot;
    start->measFolder = g_MeasFolder;
    start->texts = g_UIText;
    start->keyOfCode147 = KeyCodeToChar(1, 147);
    dialog->close();
  });
  closer.start(0);
  CQuorvantrixApp app(programFolder, recorder.Library());
  start->exitCode = app.Run();
  return start;
}

platform::PromptRequest ErrorBox(std::u16string text, std::u16string caption = {}) {
  return {std::move(text), std::move(caption), platform::PromptIcon::Error, platform::PromptButtons::Ok};
}

// The display images the build draws, in the data root of the data home `dataHome`.
void InstallImages(const fs::path& dataHome) { QVERIFY(InstallDisplayImages(dataHome / "Quorvantrix")); }

// The process's working folder for as long as it lives, as if the program had been started there.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& folder) : m_previous(fs::current_path()) { fs::current_path(folder); }
  ~WorkingFolder() { fs::current_path(m_previous); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path m_previous;
};

void PutFile(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "in the way";
}

}  // namespace

class StartUpQTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_temp = std::make_unique<qvtest::TempFolder>();
    qputenv("XDG_DATA_HOME", QByteArray((m_temp->Path() / "data").c_str()));
    qputenv("XDG_CONFIG_HOME", QByteArray((m_temp->Path() / "config").c_str()));
    qputenv("HOME", QByteArray((m_temp->Path() / "home").c_str()));
    g_UIText.Clear();
    g_DataRoot.clear();
    g_MeasFolder.clear();
    g_KeyboardLayouts = {};
    m_prompt = std::make_unique<qvtest::ScriptedPrompt>();
    m_loader = std::make_unique<qvtest::CountingMuiLoader>();
  }

  void cleanup() {
    m_loader.reset();
    m_prompt.reset();
    m_temp.reset();
  }

  void firstStartCreatesTheFoldersAndFillsEverythingBeforeTheDialog() {
    const fs::path dataHome = m_temp->Path() / "data";
    fs::create_directories(dataHome);
    fs::permissions(dataHome, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const auto start = RunProgram(kProgramFolder);

    // A data root without the display images of the program's data: one message, which stands
    // for the index files that found no language folder too, and the dialog does not open.
    QCOMPARE(m_prompt->Asked(), std::vector{ErrorBox(u"Es konnten nicht alle Ressourcen geladen werden!", u"Hinweis")});
    QVERIFY(!start->dialogShown);
    const fs::path dataRoot = dataHome / "Quorvantrix";
    QCOMPARE(g_DataRoot, dataRoot);
    QCOMPARE(g_MeasFolder, dataRoot / "Segami" / "MeasStore");
    for (const qv::UITextEntry& entry : qv::GermanUITexts())
      QVERIFY2(g_UIText[entry.id] == entry.text, qPrintable(QString::number(static_cast<int>(entry.id))));
    QCOMPARE(KeyCodeToChar(1, 147), u'ß');
    for (const fs::path& folder : {dataRoot, dataRoot / "Segami", dataRoot / "Segami" / "MeasTemp", dataRoot / "Segami" / "MeasStore",
                                  dataRoot / "Segami" / "Fedresu"}) {
      QVERIFY2(fs::is_directory(folder), folder.c_str());
      // Each takes its attributes from the common application data folder.
      QCOMPARE(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    QCOMPARE(start->exitCode, 1);
    QCOMPARE(m_loader->Loads(), 1);
    QCOMPARE(m_loader->Frees(), 1);
  }

  void startOverTheDisplayImagesShowsTheDialogWithEverythingFilled() {
    InstallImages(m_temp->Path() / "data");
    const auto start = RunProgram(kProgramFolder);
    QVERIFY(m_prompt->Asked().empty());
    QVERIFY(start->dialogShown);
    QCOMPARE(start->dialogTitle, QStringLiteral("Quorvantrix - V 1.34"));
    QCOMPARE(start->dataRoot, m_temp->Path() / "data" / "Quorvantrix");
    QVERIFY(start->texts[qv::TextId::CaptionNote] == u"Hinweis");
    QCOMPARE(start->keyOfCode147, u'ß');
    QCOMPARE(start->exitCode, 0);
  }

  void secondStartFindsTheFoldersAndShowsNothing() {
    InstallImages(m_temp->Path() / "data");
    QCOMPARE(RunProgram(kProgramFolder)->exitCode, 0);
    const auto second = RunProgram(kProgramFolder);
    QVERIFY(m_prompt->Asked().empty());
    QVERIFY(second->dialogShown);
    QCOMPARE(second->exitCode, 0);
  }

  void measFolderOfTheProfileIsCreatedWhereItPoints() {
    const fs::path store = m_temp->Path() / "Messungen";
    fs::create_directories(m_temp->Path() / "config" / "Quorvantrix");
    std::ofstream(m_temp->Path() / "config" / "Quorvantrix" / "Quorvantrix.conf") << "[Settings]\nMeasFolder=" << store.string() << "\n";
    InstallImages(m_temp->Path() / "data");
    const auto start = RunProgram(kProgramFolder);
    QVERIFY(m_prompt->Asked().empty());
    QCOMPARE(start->measFolder, store);
    QVERIFY(fs::is_directory(store));
    QVERIFY(!fs::exists(m_temp->Path() / "data" / "Quorvantrix" / "Segami" / "MeasStore"));
    QCOMPARE(start->exitCode, 0);
  }

  // Relative XDG homes are ignored for the defaults under the home folder, and a relative or
  // empty measurement folder in the profile means the default store: nothing lands in the folder
  // the program was started in.
  void relativePathsMeanTheDefaults_data() {
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("profileMeasFolder");  // in the profile under the home folder; "-": none
    QTest::addColumn<QString>("dataRoot");           // under the temporary folder
    QTest::addColumn<QString>("measFolder");         // under the temporary folder
    const QString homeRoot = QStringLiteral("home/.local/share/Quorvantrix");
    const QString homeStore = homeRoot + QStringLiteral("/Segami/MeasStore");
    QTest::newRow("relative data home") << "data" << "" << "-" << homeRoot << homeStore;
    QTest::newRow("relative config home") << "" << "config" << "/Messungen" << homeRoot << "Messungen";
    QTest::newRow("relative homes") << "./data" << "config" << "-" << homeRoot << homeStore;
    QTest::newRow("relative store") << "" << "" << "Messungen" << homeRoot << homeStore;
    QTest::newRow("empty store") << "" << "" << "" << homeRoot << homeStore;
  }

  void relativePathsMeanTheDefaults() {
    QFETCH(QString, dataHome);
    QFETCH(QString, configHome);
    QFETCH(QString, profileMeasFolder);
    QFETCH(QString, dataRoot);
    QFETCH(QString, measFolder);
    const fs::path temp = m_temp->Path();
    const fs::path startedIn = temp / "started-in";
    fs::create_directories(startedIn);
    const WorkingFolder workingFolder(startedIn);
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    if (profileMeasFolder != QStringLiteral("-")) {
      // A profile where a relative config home would look: it must not be read.
      fs::create_directories(startedIn / "config" / "Quorvantrix");
      std::ofstream(startedIn / "config" / "Quorvantrix" / "Quorvantrix.conf") << "[Settings]\nMeasFolder=" << (temp / "wrong").string() << "\n";
      std::string value = profileMeasFolder.toStdString();
      if (value.starts_with('/')) value = (temp / value.substr(1)).string();
      fs::create_directories(temp / "home" / ".config" / "Quorvantrix");
      std::ofstream(temp / "home" / ".config" / "Quorvantrix" / "Quorvantrix.conf") << "[Settings]\nMeasFolder=" << value << "\n";
    }
    InstallImages(temp / "home" / ".local" / "share");

    const auto start = RunProgram(kProgramFolder);
    QCOMPARE(m_prompt->Asked(), std::vector<platform::PromptRequest>{});
    QVERIFY(start->dialogShown);
    QCOMPARE(start->dataRoot, temp / dataRoot.toStdString());
    QCOMPARE(start->measFolder, temp / measFolder.toStdString());
    QVERIFY(fs::is_directory(start->measFolder));
    QVERIFY(!fs::exists(startedIn / "data"));
    QVERIFY(!fs::exists(startedIn / "Messungen"));
    QVERIFY(!fs::exists(temp / "wrong"));
    QCOMPARE(start->exitCode, 0);
  }

  // The settings page stores the folder it was given; one whose name is not UTF-8 is the same
  // folder at the next start, with the rides it holds.
  void measFolderWhoseNameIsNotUtf8IsFoundAgainAtTheNextStart() {
    const fs::path store = m_temp->Path() / "Messungen-M\xFCller";
    InstallImages(m_temp->Path() / "data");
    qv::UseProgramProfile();
    QVERIFY(qv::WriteMeasFolder(store));
    // The next start reads the profile afresh from its file: a copy under another config home.
    fs::copy(m_temp->Path() / "config", m_temp->Path() / "next-config", fs::copy_options::recursive);
    qputenv("XDG_CONFIG_HOME", QByteArray((m_temp->Path() / "next-config").c_str()));
    const auto next = RunProgram(kProgramFolder);
    QVERIFY(m_prompt->Asked().empty());
    QCOMPARE(next->measFolder, store);
    QVERIFY(fs::is_directory(store));
    QCOMPARE(next->exitCode, 0);
  }

  void folderThatCannotBeCreatedEndsTheStart_data() {
    QTest::addColumn<QString>("dataHome");         // under the temporary folder
    QTest::addColumn<QString>("fileInTheWay");     // under the temporary folder
    QTest::addColumn<QString>("profileMeasFolder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("folderNamed");      // the folder the message names after its text
    const QString cannotCreate = QString::fromStdU16String(kCannotCreateFolder);
    QTest::newRow("common folder unreachable") << "file/data" << "file" << "" << "Unable to access common application data folder!" << "";
    QTest::newRow("data root") << "data" << "data/Quorvantrix" << "" << cannotCreate << "";
    QTest::newRow("working folder") << "data" << "data/Quorvantrix/Segami" << "" << cannotCreate << "";
    QTest::newRow("temporary folder") << "data" << "data/Quorvantrix/Segami/MeasTemp" << "" << cannotCreate << "";
    QTest::newRow("default store") << "data" << "data/Quorvantrix/Segami/MeasStore" << "" << cannotCreate
                                   << "data/Quorvantrix/Segami/MeasStore";
    QTest::newRow("store of the profile") << "data" << "file" << "file/Messungen" << cannotCreate << "file/Messungen";
    QTest::newRow("user-definition folder") << "data" << "data/Quorvantrix/Segami/Fedresu" << "" << cannotCreate << "";
  }

  void folderThatCannotBeCreatedEndsTheStart() {
    QFETCH(QString, dataHome);
    QFETCH(QString, fileInTheWay);
    QFETCH(QString, profileMeasFolder);
    QFETCH(QString, message);
    QFETCH(QString, folderNamed);
    const fs::path temp = m_temp->Path();
    qputenv("XDG_DATA_HOME", QByteArray((temp / dataHome.toStdString()).c_str()));
    PutFile(temp / fileInTheWay.toStdString());
    if (!profileMeasFolder.isEmpty()) {
      fs::create_directories(temp / "config" / "Quorvantrix");
      std::ofstream(temp / "config" / "Quorvantrix" / "Quorvantrix.conf")
          << "[Settings]\nMeasFolder=" << (temp / profileMeasFolder.toStdString()).string() << "\n";
    }
    std::u16string text = message.toStdU16String();
    if (!folderNamed.isEmpty()) {
      text += u'\n';
      text += (temp / folderNamed.toStdString()).u16string();
    }

    const auto start = RunProgram(kProgramFolder);
    QCOMPARE(m_prompt->Asked(), std::vector{ErrorBox(text)});
    QVERIFY(!start->dialogShown);
    QCOMPARE(m_loader->Loads(), 0);
    QCOMPARE(start->exitCode, 1);
  }

  void containerThatCannotBeLoadedEndsTheStart_data() {
    QTest::addColumn<QString>("programFolder");  // under the test containers; "" for an empty folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("frees");
    QTest::newRow("container missing") << "" << "FAILURE: Unable to load the resource container module, last error = 126." << 0;
    QTest::newRow("satellite of another main file") << "foreign"
                                                    << "FAILURE: Unable to load the resource container module, last error = 15101." << 0;
    QTest::newRow("satellite lacking a text") << "missing-id" << "FAILURE: Unable to load the resource string, last error = 1814." << 1;
    QTest::newRow("main file cut short") << "cut-main" << "FAILURE: Unable to load the resource container module, last error = 193." << 0;
    QTest::newRow("satellite cut short") << "cut-satellite"
                                         << "FAILURE: Unable to load the resource container module, last error = 15105." << 0;
  }

  void containerThatCannotBeLoadedEndsTheStart() {
    QFETCH(QString, programFolder);
    QFETCH(QString, message);
    QFETCH(int, frees);
    const fs::path folder = programFolder.isEmpty() ? m_temp->Path() / "empty" : kContainers / programFolder.toStdString();
    const auto start = RunProgram(folder);
    QCOMPARE(m_prompt->Asked(), std::vector{ErrorBox(message.toStdU16String(), u"Language ERROR!")});
    QVERIFY(!start->dialogShown);
    QVERIFY(fs::is_directory(m_temp->Path() / "data" / "Quorvantrix" / "Segami" / "Fedresu"));
    QCOMPARE(m_loader->Loads(), 1);
    QCOMPARE(m_loader->Frees(), frees);  // freed where the text failed, and not again at the stop
    QCOMPARE(start->exitCode, 1);
  }

  void overlongTextArrivesCutTo519Units() {
    InstallImages(m_temp->Path() / "data");
    const auto start = RunProgram(kContainers / "long-text");
    QVERIFY(start->dialogShown);
    QVERIFY(start->texts[qvtest::kLongTextId] == qvtest::LongText().substr(0, 519));
    QVERIFY(start->texts[qv::TextId::CaptionNote] == u"Hinweis");
    QCOMPARE(start->exitCode, 0);
  }

  void containerThatCannotBeFreedGivesExitCode1() {
    InstallImages(m_temp->Path() / "data");
    m_loader->FailFrees(6);
    const auto start = RunProgram(kProgramFolder);
    QVERIFY(start->dialogShown);
    QCOMPARE(m_prompt->Asked(), std::vector{ErrorBox(u"FAILURE: Unable to unload the resource container, last error = 6.", u"Language ERROR!")});
    QCOMPARE(m_loader->Frees(), 1);
    QCOMPARE(start->exitCode, 1);
  }

 private:
  std::unique_ptr<qvtest::TempFolder> m_temp;
  std::unique_ptr<qvtest::ScriptedPrompt> m_prompt;
  std::unique_ptr<qvtest::CountingMuiLoader> m_loader;
};

QTEST_MAIN(StartUpQTest)
#include "QuorvantrixAppQTest.moc"
