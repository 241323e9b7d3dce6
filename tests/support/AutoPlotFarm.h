#pragma once

// A farm of AutoPlots without windows (`varko --autoplot`) on one folder, plotting with the
// stand-in converter, and slow writers that put plot files there: for the tests and the
// benchmark of several AutoPlots sharing a folder. Every tenth file fails in the converter.

#include "config/ConfigFile.h"
#include "core/FixedText.h"
#include "core/Settings.h"
#include "standin/StandinRecord.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace varko::test {

struct TFarmFile {
    std::string name;
    bool fails = false;
};

// What became of the files: the sound outcome has every good file plotted exactly once and
// gone, every failing file still there, and nothing else left in the folder.
struct TFarmTally {
    int plottedOnce = 0;
    int plottedMoreThanOnce = 0;
    int goodNotPlotted = 0; // never plotted, or still there
    int plottedNotDeleted = 0;
    int failedKept = 0;
    int failedLost = 0;      // a failing file deleted
    int failedNeverTried = 0;
    int leftovers = 0;       // claims or their pieces left in the folder

    bool Sound(int files, int failing) const
    {
        return plottedOnce == files - failing && failedKept == failing && plottedMoreThanOnce == 0 &&
               goodNotPlotted == 0 && plottedNotDeleted == 0 && failedLost == 0 && leftovers == 0;
    }
};

class TAutoPlotFarm {
public:
    static constexpr const char* FailingMark = "-fail";

    // `root` is the farm's own directory; the watched folder is `folder` when given (a folder on
    // a network file system), else root/incoming.
    TAutoPlotFarm(std::string program, std::string root, std::string folder = {})
        : program_(std::move(program)), root_(std::move(root)),
          folder_(folder.empty() ? root_ + "/incoming" : std::move(folder))
    {
        std::filesystem::create_directories(folder_);
        std::filesystem::create_directories(root_ + "/config/varko");
    }
    ~TAutoPlotFarm()
    {
        for (auto& instance : instances_)
            if (instance->state() != QProcess::NotRunning) {
                instance->kill();
                instance->waitForFinished();
            }
    }

    const std::string& Folder() const { return folder_; }
    std::string RecordPath() const { return root_ + "/record"; }
    std::string StartedPath() const { return root_ + "/started"; }
    std::string ConfigurationPath() const { return root_ + "/config/varko/farm.VKC"; }

    // The instances' configuration: the folder, "*.plt", the stand-in as the converter and
    // "/HP7475" as the Print device, then what `adjust` changes.
    bool WriteConfiguration(const std::function<void(TSettings&, TFixedText<17>& printPlotter)>& adjust = {})
    {
        TSettings s;
        s.PlotFilePath = folder_;
        s.FileMask = "*.plt";
        s.RastrexLoc = StandinProgram();
        s.RastrexLocated = true;
        TFixedText<17> print("/HP7475");
        TFixedText<17> display("/VGA");
        bool optRes = true;
        if (adjust)
            adjust(s, print);
        TConfigUiFunction ui({});
        return varko::WriteConfiguration(ui, ConfigurationPath(), {s, print, display, optRes});
    }

    // Starts one more AutoPlot; `environment` adds to the farm's ("NAME=value").
    QProcess& Start(int tickMs, const QStringList& environment = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(root_ + "/config"));
        env.insert("XDG_STATE_HOME", QString::fromStdString(root_ + "/state"));
        env.insert("VARKO_TIMER_MS", QString::number(tickMs));
        env.insert("STANDIN_RECORD", QString::fromStdString(RecordPath()));
        env.insert("STANDIN_STARTED", QString::fromStdString(StartedPath()));
        env.insert("STANDIN_FAIL_MATCHING", FailingMark);
        for (const QString& variable : environment)
            env.insert(variable.section('=', 0, 0), variable.section('=', 1));
        auto& instance = instances_.emplace_back(std::make_unique<QProcess>());
        instance->setProcessEnvironment(env);
        instance->setProgram(QString::fromStdString(program_));
        instance->setArguments({"--autoplot", QString::fromStdString(ConfigurationPath())});
        instance->start();
        instance->waitForStarted();
        return *instance;
    }
    // What instance `i` has said on its standard error so far.
    QString Journal(std::size_t i)
    {
        journals_.resize(instances_.size());
        journals_[i] += QString::fromUtf8(instances_[i]->readAllStandardError());
        return journals_[i];
    }

    // Writes `count` files with `writers` writers side by side, each file in `pieces` pieces
    // with `pause` between them, as a copy over a slow line arrives.
    std::vector<TFarmFile> Write(int count, int writers, int pieces, std::chrono::microseconds pause)
    {
        std::vector<TFarmFile> files;
        for (int i = 0; i < count; ++i)
            files.push_back({"f" + std::to_string(1000 + i) + (i % 10 == 3 ? FailingMark : "") + ".plt", i % 10 == 3});
        std::vector<std::thread> threads;
        for (int w = 0; w < writers; ++w)
            threads.emplace_back([&, w] {
                const std::string piece(200, 'x');
                for (std::size_t i = static_cast<std::size_t>(w); i < files.size();
                     i += static_cast<std::size_t>(writers)) {
                    std::ofstream out(folder_ + "/" + files[i].name, std::ios::binary);
                    out << "IN;SP1;";
                    for (int p = 0; p < pieces; ++p) {
                        out << piece << std::flush;
                        std::this_thread::sleep_for(pause);
                    }
                    out << "PA0,0;";
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        return files;
    }

    bool GoodFilesGone(const std::vector<TFarmFile>& files) const
    {
        for (const TFarmFile& file : files)
            if (!file.fails && std::filesystem::exists(folder_ + "/" + file.name))
                return false;
        return true;
    }

    // Every failing file tried by at least one AutoPlot.
    bool FailingFilesTried(const std::vector<TFarmFile>& files) const
    {
        const std::map<std::string, std::vector<std::string>> exits = ExitsByFile();
        for (const TFarmFile& file : files)
            if (file.fails && exits.count(folder_ + "/" + file.name) == 0)
                return false;
        return true;
    }

    // Sends `signal` to every instance still running; true when each then ended with status 0.
    bool StopAll(int signal = SIGTERM, int timeoutMs = 30000)
    {
        bool clean = true;
        for (auto& instance : instances_) {
            if (instance->state() == QProcess::NotRunning)
                continue;
            ::kill(static_cast<pid_t>(instance->processId()), signal);
            clean = instance->waitForFinished(timeoutMs) && instance->exitStatus() == QProcess::NormalExit &&
                    instance->exitCode() == 0 && clean;
        }
        return clean;
    }

    // The converter's exits for each plot file it was given, by the file's path.
    std::map<std::string, std::vector<std::string>> ExitsByFile() const
    {
        std::map<std::string, std::vector<std::string>> exits;
        for (const StandinRun& run : ReadStandinRecords(RecordPath()))
            if (run.args.size() > 1 && run.args[1].rfind("/p", 0) == 0)
                exits[run.args[1].substr(2)].push_back(run.exit);
        return exits;
    }

    TFarmTally Tally(const std::vector<TFarmFile>& files) const
    {
        TFarmTally tally;
        const std::map<std::string, std::vector<std::string>> exits = ExitsByFile();
        for (const TFarmFile& file : files) {
            const std::string path = folder_ + "/" + file.name;
            const auto found = exits.find(path);
            const std::vector<std::string> none;
            const std::vector<std::string>& runs = found == exits.end() ? none : found->second;
            const bool there = std::filesystem::exists(path);
            if (file.fails) {
                if (!there)
                    ++tally.failedLost;
                else
                    ++tally.failedKept;
                if (runs.empty())
                    ++tally.failedNeverTried;
                continue;
            }
            const long plotted = std::count(runs.begin(), runs.end(), std::string("0"));
            if (plotted == 1 && !there)
                ++tally.plottedOnce;
            else if (plotted > 1)
                ++tally.plottedMoreThanOnce;
            else if (plotted == 0)
                ++tally.goodNotPlotted;
            else
                ++tally.plottedNotDeleted;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().filename().string().rfind('.', 0) == 0)
                ++tally.leftovers;
        return tally;
    }

    // The stand-in runs started so far by the instance with process id `parent`.
    std::vector<long> ConvertersOf(long parent) const
    {
        std::vector<long> children;
        std::ifstream started(StartedPath());
        for (long pid = 0; started >> pid;) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            std::getline(stat, line);
            const std::size_t nameEnd = line.rfind(')');
            if (nameEnd == std::string::npos)
                continue;
            std::istringstream fields(line.substr(nameEnd + 2));
            char state = 0;
            long ppid = 0;
            fields >> state >> ppid;
            if (ppid == parent && state != 'Z')
                children.push_back(pid);
        }
        return children;
    }

private:
    std::string program_;
    std::string root_;
    std::string folder_;
    std::vector<std::unique_ptr<QProcess>> instances_;
    std::vector<QString> journals_;
};

} // namespace varko::test
