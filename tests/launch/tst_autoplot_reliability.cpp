// AutoPlot under load, on its own timer (its period shortened through the timer seam): 200
// plot files arrive in bursts, some of them written slowly in pieces (half of those keep an
// old modification time while they grow, as a copy that preserves times does, so they come
// first in arrival order and only their size gives them away); the converter fails on some
// and the deletion fails for some. Every file must end up either plotted exactly once
// and deleted, or still there; none may be offered half-written, none deleted unplotted.
#include "app/ShellWindow.h"
#include "browser/Browser.h"
#include "core/Commands.h"
#include "launch/AutoPlot.h"
#include "platform/Controls.h"
#include "platform/ModalDialog.h"
#include "standin/StandinRecord.h"
#include "support/Seams.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

using namespace varko;

namespace {

namespace fs = std::filesystem;

constexpr int Bursts = 10;
constexpr int FilesPerBurst = 20;
constexpr int StepsBetweenBursts = 12;
constexpr int SlowPieces = 30;
constexpr std::size_t PieceSize = 64;

enum class Fate { Plotted, ConverterFails, ConverterKilled, DeletionFails };

struct Planned {
    std::string path;
    Fate fate = Fate::Plotted;
    bool slow = false;
    bool keepsOldTime = false; // a slow file whose time stays in the past while it grows
    int piecesLeft = 0;     // pieces a slow file has still to get
    std::size_t finalSize = 0;
    int offered = 0;        // times AutoPlot asked before plotting it
    int deletions = 0;      // times AutoPlot tried to delete it
};

} // namespace

class AutoPlotReliabilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void burstsOfArrivals();

private:
    QTemporaryDir dir_;
};

void AutoPlotReliabilityTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toLocal8Bit());
    qputenv("XDG_STATE_HOME", (dir_.path() + "/state").toLocal8Bit());
}

void AutoPlotReliabilityTest::cleanupTestCase()
{
    SetTimerPeriodHook(nullptr);
}

void AutoPlotReliabilityTest::burstsOfArrivals()
{
    const std::string watch = (dir_.path() + "/incoming").toStdString();
    const std::string record = (dir_.path() + "/record").toStdString();
    QVERIFY(QDir().mkpath(QString::fromStdString(watch)));
    qputenv("STANDIN_RECORD", QByteArray::fromStdString(record));
    qunsetenv("STANDIN_SLEEP_MS");
    qunsetenv("STANDIN_EXIT");
    std::vector<int> periods;
    SetTimerPeriodHook([&](int ms) {
        periods.push_back(ms);
        return 10;
    });

    TShellWindow window;
    TSettings& s = window.Settings();
    s.RastrexLoc = test::StandinProgram();
    s.RastrexLocated = true;
    s.RXTWB = false;
    QVERIFY(window.Browser().ListDirectories(watch));
    window.MaskEdit->SetText("*.plt");

    // The plan: which file fails how. A file the converter fails on never reaches deletion.
    std::map<std::string, Planned> files;
    std::vector<std::string> order;
    for (int i = 0; i < Bursts * FilesPerBurst; ++i) {
        Planned file;
        file.path = watch + "/plot" + std::to_string(1000 + i) + ".plt";
        file.slow = i % 5 == 2;
        file.keepsOldTime = file.slow && i % 10 == 2;
        file.fate = i % 11 == 3   ? Fate::ConverterFails
                    : i % 23 == 7 ? Fate::ConverterKilled
                    : i % 13 == 5 ? Fate::DeletionFails
                                  : Fate::Plotted;
        file.finalSize = file.slow ? PieceSize * SlowPieces : 100 + std::size_t(i);
        order.push_back(file.path);
        files.emplace(file.path, file);
    }

    // The files arrive in bursts; a slow file gets one more piece at every step of the writer,
    // which steps far more often than AutoPlot ticks.
    const fs::file_time_type past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    auto dated = [&](const Planned& file) {
        if (file.keepsOldTime)
            fs::last_write_time(file.path, past);
    };
    int step = 0;
    int burstsWritten = 0;
    int violations = 0;
    int offers = 0;
    std::vector<std::string> violationTexts;
    auto violation = [&](const std::string& text) {
        ++violations;
        if (violationTexts.size() < 10)
            violationTexts.push_back(text);
    };
    QTimer writer;
    writer.setTimerType(Qt::PreciseTimer);
    writer.setInterval(2);
    QObject::connect(&writer, &QTimer::timeout, [&] {
        if (step++ % StepsBetweenBursts == 0 && burstsWritten < Bursts) {
            for (int i = 0; i < FilesPerBurst; ++i) {
                Planned& file = files.at(order[std::size_t(burstsWritten * FilesPerBurst + i)]);
                std::ofstream out(file.path, std::ios::binary);
                out << std::string(file.slow ? PieceSize : file.finalSize, 'p');
                out.close();
                dated(file);
                file.piecesLeft = file.slow ? SlowPieces - 1 : 0;
            }
            ++burstsWritten;
        }
        for (auto& [path, file] : files) {
            if (file.piecesLeft > 0) {
                std::ofstream(path, std::ios::binary | std::ios::app) << std::string(PieceSize, 'q');
                dated(file);
                --file.piecesLeft;
            }
        }
    });
    auto writerDone = [&] {
        return burstsWritten == Bursts &&
               std::none_of(files.begin(), files.end(), [](const auto& f) { return f.second.piecesLeft > 0; });
    };

    // Before each file: it must be complete. The converter's fate for it is set here.
    ModalDialogHook previousDialogs = SetModalDialogHook([&](TDialog& dialog) {
        if (dialog.windowTitle() != QStringLiteral("AutoPlot Ready")) {
            violation("unexpected dialog " + dialog.windowTitle().toStdString());
            dialog.Press(IDCANCEL);
            return dialog.Result();
        }
        const std::string path = dialog.Control<TStatic>(101)->GetText();
        const auto found = files.find(path);
        if (found == files.end()) {
            violation("offered an unknown file " + path);
            dialog.Press(IDCANCEL);
            return dialog.Result();
        }
        Planned& file = found->second;
        ++file.offered;
        ++offers;
        std::error_code error;
        if (file.piecesLeft > 0 || fs::file_size(path, error) != file.finalSize)
            violation("offered half-written: " + path);
        if (file.fate == Fate::ConverterFails)
            qputenv("STANDIN_EXIT", "5");
        else if (file.fate == Fate::ConverterKilled)
            qputenv("STANDIN_EXIT", "crash");
        else
            qunsetenv("STANDIN_EXIT");
        dialog.Press(IDYES);
        return dialog.Result();
    });
    std::vector<test::ShownBox> boxes;
    MessageBoxHook previousBoxes = SetMessageBoxHook([&](const TMessageBoxRequest& request) {
        boxes.push_back({request.text, request.caption, request.flags});
        return IDYES; // the start questions, and OK for the rest
    });
    window.AutoPlot().SetDeleteFile([&](const std::string& path) {
        Planned& file = files.at(path);
        ++file.deletions;
        // Deleted only after a run of the converter that ended well.
        const auto runs = test::ReadStandinRecords(record);
        const bool plotted = std::any_of(runs.begin(), runs.end(), [&](const test::StandinRun& run) {
            return run.args.size() > 1 && run.args[1] == "/p" + path && run.exit == "0";
        });
        if (!plotted)
            violation("deleted unplotted: " + path);
        if (file.fate == Fate::DeletionFails)
            return false;
        std::error_code error;
        return fs::remove(path, error);
    });

    window.RouteCommand(CM_AUTOPLOT);
    QVERIFY(window.AutoPlot().Active());
    QVERIFY(s.AutoPlotPrompt);
    QCOMPARE(boxes.size(), std::size_t(3));
    writer.start();

    auto settled = [&] {
        if (!writerDone())
            return false;
        for (const auto& [path, file] : files) {
            const bool done = file.fate == Fate::Plotted         ? !fs::exists(path)
                              : file.fate == Fate::DeletionFails ? file.deletions > 0
                                                                 : file.offered > 0;
            if (!done)
                return false;
        }
        return true;
    };
    // A fault shows early: a violation, or more files offered than there are.
    QTRY_VERIFY_WITH_TIMEOUT(settled() || violations > 0 || offers > int(files.size()), 30000);
    writer.stop();
    // Nothing is tried again while nothing changes.
    const std::size_t runsAtEnd = test::ReadStandinRecords(record).size();
    for (int i = 0; i < 3; ++i)
        window.AutoPlot().Tick();

    SetModalDialogHook(std::move(previousDialogs));
    SetMessageBoxHook(std::move(previousBoxes));
    for (const std::string& text : violationTexts)
        qWarning("%s", text.c_str());
    QCOMPARE(violations, 0);

    const auto runs = test::ReadStandinRecords(record);
    QCOMPARE(runs.size(), runsAtEnd);
    QCOMPARE(runs.size(), files.size()); // one converter run per file, none repeated
    std::map<std::string, int> runsOf;
    for (const auto& run : runs) {
        QCOMPARE(run.args.size(), std::size_t(3));
        QCOMPARE(run.args[2], std::string("/FW%"));
        ++runsOf[run.args[1].substr(2)];
    }
    int failures = 0;
    int ioFailures = 0;
    for (const auto& box : boxes) {
        failures += box.caption == "AutoPlot Error";
        ioFailures += box.text == "I/O Failure, cannot continue operation.";
    }
    int kept = 0;
    int failing = 0;
    int undeletable = 0;
    for (const auto& [path, file] : files) {
        QCOMPARE(runsOf[path], 1);
        QCOMPARE(file.offered, 1);
        const bool plotted = file.fate == Fate::Plotted || file.fate == Fate::DeletionFails;
        QCOMPARE(file.deletions, plotted ? 1 : 0);
        QCOMPARE(fs::exists(path), file.fate != Fate::Plotted);
        kept += fs::exists(path);
        failing += !plotted;
        undeletable += file.fate == Fate::DeletionFails;
    }
    QCOMPARE(failures, failing); // told once per file
    QCOMPARE(ioFailures, undeletable);
    QVERIFY(failing > 10 && undeletable > 10 && kept == failing + undeletable);

    // One file at a time: each converter had ended before the next one started.
    std::vector<test::StandinRun> byStart = runs;
    std::sort(byStart.begin(), byStart.end(),
              [](const auto& a, const auto& b) { return a.startSteadyNs < b.startSteadyNs; });
    for (std::size_t i = 1; i < byStart.size(); ++i)
        QVERIFY(byStart[i].startSteadyNs > byStart[i - 1].endSteadyNs);
    QVERIFY(!periods.empty());
    QVERIFY(std::all_of(periods.begin(), periods.end(), [](int ms) { return ms == AutoPlotPeriodMs; }));
}

QTEST_MAIN(AutoPlotReliabilityTest)
#include "tst_autoplot_reliability.moc"
