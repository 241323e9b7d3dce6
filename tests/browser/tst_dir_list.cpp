/*
 * Checks directory listing, mask matching and the path helpers against a real tree on disk. Before
 * each test a fresh tree is built in a temporary directory and made the current directory, so
 * relative names in the tests resolve inside it. Listing goes through one helper, which calls
 * DlgDirList and gathers the mask, the entries, the shown path and the current directory into one
 * State. Since a successful listing also moves the current directory, later steps of a test depend
 * on earlier ones. Tests of failure compare whole States from before and after the call.
 */
#include "browser/DirList.h"
#include "platform/Controls.h"

#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varko;
namespace fs = std::filesystem;

namespace {

// Holds multi-byte letters, a dash, spaces and brackets, yet ends in ".plt", so it must turn up
// under "*.plt" and "*.*". The expected lists place it last, after the ASCII names.
const std::string LongFile =
    "Überlange Zeichnung – Grundriß Erdgeschoß [Entwurf 3] mit sehr langem Namen.plt";
const std::string UnicodeDir = "Ordner [ä] mit Leerzeichen und langem Namen";

// A QStringList lets QCOMPARE name the first row that differs when a listing is wrong.
QStringList Texts(const std::vector<std::string>& entries)
{
    QStringList texts;
    for (const std::string& entry : entries)
        texts << QString::fromStdString(entry);
    return texts;
}

// The temporary stream is closed at the end of the statement, so the file is complete on disk when
// this returns. The parent directory has to exist already, because a stream creates only the file.
void Touch(const fs::path& path)
{
    std::ofstream(path) << "IN;\n";
}

// Everything a listing may change, to show that a failed one changed nothing.
struct State {
    std::string cwd;
    std::string pathMask;
    std::vector<std::string> entries;
    std::string path;
    // Compares member by member, so a changed row, mask, path or current directory is enough to
    // make two States differ.
    bool operator==(const State&) const = default;
};

} // namespace

// Qt Test calls the private slots by itself. init and cleanup run around each data row too, so
// every row of a table starts from an untouched tree.
class TestDirList : public QObject {
    Q_OBJECT

private:
    // The directory the process started in. cleanup returns to it whatever directory a test ended
    // in.
    fs::path saved_;
    // Held by pointer so that init can make a new directory for each test; resetting it deletes
    // the tree.
    std::unique_ptr<QTemporaryDir> temp_;
    // Kept in canonical form, without links, because it is compared as text with the current
    // directory.
    std::string root_; // the fixture, as the path display shows it

    // Lists `pathMask` into `state` and reports the outcome.
    static bool List(State& state, const std::string& pathMask, unsigned attributes)
    {
        state.pathMask = pathMask;
        const bool listed = DlgDirList(state.pathMask, attributes, state.entries, state.path);
        // Read after a failure as well, so that the State shows whether a failed listing moved the
        // current directory.
        state.cwd = CurrentDirectoryText();
        return listed;
    }

private slots:
    void initTestCase() { saved_ = fs::current_path(); }

    // A fresh tree for every test: files with mixed-case extensions, a dotfile, links, a
    // pipe, a long UTF-8 name with spaces and brackets, and subdirectories.
    void init()
    {
        temp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(temp_->isValid());
        // The temporary path may lead through a link, and then the current directory would read
        // back as different text from the path used to enter it.
        const fs::path root = fs::canonical(temp_->path().toStdString());
        root_ = root.string();
        for (const char* name : {"A.PLT", "b.plt", "c.Hpg", "readme", ".hidden.plt"})
            Touch(root / name);
        Touch(root / LongFile);
        // Link targets are resolved from the directory of the link. link.plt leads to a regular
        // file and is listed like one, while dangling.plt leads nowhere and appears in no expected
        // list.
        fs::create_symlink("b.plt", root / "link.plt");
        fs::create_symlink("missing.plt", root / "dangling.plt");
        // Matches "*.plt" by name but is not a regular file, so the expected lists leave it out.
        QCOMPARE(::mkfifo((root / "pipe.plt").c_str(), 0644), 0);
        fs::create_directories(root / "Sub Dir" / "deeper");
        Touch(root / "Sub Dir" / "inner.PLT");
        Touch(root / "Sub Dir" / "notes.txt");
        fs::create_directory(root / UnicodeDir);
        fs::create_directory(root / ".git");
        // Comes last, once the tree is complete; from here on the tests may use names relative to
        // the root.
        fs::current_path(root);
    }

    void cleanup()
    {
        // The directory is left before it is deleted, so the process does not stand in a removed
        // one between tests.
        fs::current_path(saved_);
        temp_.reset();
    }

    // A mask has to cover the whole name, ignoring case. The dot follows the DOS habit: ".*" also
    // fits a name with no extension, and a mask ending in a dot fits only names without one.
    void maskMatching_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("*.* without a dot") << "*.*" << "rastrexw" << true;
        QTest::newRow("*.* with dots") << "*.*" << "a.b.c" << true;
        QTest::newRow("name.* bare") << "RASTREXW.*" << "rastrexw" << true;
        QTest::newRow("name.* with extension") << "RASTREXW.*" << "Rastrexw.Exe" << true;
        // Between "rastrexw" and ".*" nothing more may stand, so the extra "2" rules this name
        // out, although the bare name above fits.
        QTest::newRow("name.* longer name") << "RASTREXW.*" << "rastrexw2.exe" << false;
        QTest::newRow("name.* prefix") << "RASTREXW.*" << "xrastrexw" << false;
        QTest::newRow("extension") << "*.PLT" << "a.plt" << true;
        QTest::newRow("extension after dots") << "*.PLT" << "a.b.Plt" << true;
        QTest::newRow("extension not last") << "*.PLT" << "a.plt.bak" << false;
        QTest::newRow("extension needs its dot") << "*.PLT" << "aplt" << false;
        QTest::newRow("? one character") << "?.plt" << "a.plt" << true;
        QTest::newRow("? not two") << "?.plt" << "ab.plt" << false;
        QTest::newRow("? not none") << "?.plt" << ".plt" << false;
        // This letter takes two bytes in UTF-8. One "?" covers it and two do not, so matching has
        // to count characters and not bytes.
        QTest::newRow("? one UTF-8 character") << "?.plt" << "é.plt" << true;
        QTest::newRow("?? not one UTF-8 character") << "??.plt" << "é.plt" << false;
        QTest::newRow("UTF-8 case") << "ÜBER*.PLT" << "über.plt" << true;
        // The name ends in the final form of sigma, whose capital is the same as that of the
        // ordinary one. Lowercasing the mask letter by letter would give the ordinary form and
        // miss it; case folding makes both equal.
        QTest::newRow("UTF-8 case folding") << "ΣΟΦΟΣ.PLT" << "σοφος.plt" << true;
        QTest::newRow("trailing dot, no extension") << "*." << "readme" << true;
        QTest::newRow("trailing dot, extension") << "*." << "read.me" << false;
        QTest::newRow("exact name with dot") << "readme." << "README" << true;
        QTest::newRow("stars") << "a*b*c" << "aXbYc" << true;
        QTest::newRow("stars unfinished") << "a*b*c" << "aXbY" << false;
        // The name has no "b", so no placing of the stars can succeed. The four letters "a" of the
        // mask could be placed in 91390 ways among the 40, and a matcher trying them all would be
        // slow to say no.
        QTest::newRow("many stars, no match") << "*a*a*a*a*b" << QString(40, 'a') << false;
        QTest::newRow("empty mask") << "" << "anything.x" << true;
        // Brackets do not open a character set as they would in a shell pattern; they stand for
        // themselves.
        QTest::newRow("brackets are plain") << "plan [1].plt" << "PLAN [1].PLT" << true;
        QTest::newRow("long UTF-8 name") << "*.plt" << QString::fromStdString(LongFile) << true;
    }

    void maskMatching()
    {
        QFETCH(QString, mask);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(MaskMatches(mask.toStdString(), name.toStdString()), matches);
    }

    void listsMatchingEntries_data()
    {
        const QString longFile = QString::fromStdString(LongFile);
        // Directories are listed inside brackets, which is how they are told from files in the
        // same list.
        const QString unicodeDir = "[" + QString::fromStdString(UnicodeDir) + "]";
        QTest::addColumn<QString>("mask");
        QTest::addColumn<unsigned>("attributes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("*.plt") << "*.plt" << ListFiles
                               << QStringList{"A.PLT", "b.plt", "link.plt", longFile};
        QTest::newRow("*.*") << "*.*" << ListFiles
                             << QStringList{"A.PLT", "b.plt", "c.Hpg", "link.plt", "readme",
                                            longFile};
        QTest::newRow("?.plt") << "?.plt" << ListFiles << QStringList{"A.PLT", "b.plt"};
        QTest::newRow("*.HPG") << "*.HPG" << ListFiles << QStringList{"c.Hpg"};
        QTest::newRow("nothing") << "nothing*" << ListFiles << QStringList{};
        QTest::newRow("one name") << "readme" << ListFiles << QStringList{"readme"};
        // A name with a leading dot is left out unless DirListHidden is given, even where the mask
        // fits it. The same holds for ".git" in the last row.
        QTest::newRow("hidden asked for")
            << "*.plt" << (ListFiles | DirListHidden)
            << QStringList{".hidden.plt", "A.PLT", "b.plt", "link.plt", longFile};
        QTest::newRow("directories") << "*.*" << ListDrivesAndDirectories
                                     << QStringList{"[..]", "[/]", unicodeDir, "[Sub Dir]"};
        // The mask filters the subdirectories, so the one starting with "O" drops out, but "[..]"
        // and "[/]" stay although "S*" does not fit them. The way out of a directory is there
        // under any mask.
        QTest::newRow("directories by mask") << "S*" << ListDrivesAndDirectories
                                             << QStringList{"[..]", "[/]", "[Sub Dir]"};
        QTest::newRow("hidden directories")
            << "*.*" << (ListDrivesAndDirectories | DirListHidden)
            << QStringList{"[..]", "[.git]", "[/]", unicodeDir, "[Sub Dir]"};
    }

    void listsMatchingEntries()
    {
        QFETCH(QString, mask);
        QFETCH(unsigned, attributes);
        QFETCH(QStringList, expected);
        State state;
        // Finding no match still counts as success: the "nothing*" row expects true with an empty
        // list.
        QVERIFY(List(state, mask.toStdString(), attributes));
        QCOMPARE(Texts(state.entries), expected);
        QCOMPARE(state.pathMask, mask.toStdString());
        QCOMPARE(state.path, root_);
        QCOMPARE(state.cwd, root_);
    }

    // The list box keeps the rows in the order they come, so it must be its own order.
    void orderIsTheListBoxOrder()
    {
        // Mixes pairs that differ only in case, digits of different length, punctuation and
        // accented letters, where a plain byte order and a list box order can part. The pairs need
        // a file system that tells case apart.
        const std::vector<std::string> names = {
            "b.plt", "B.plt", "a_1.plt", "a1.plt", "A.plt", "[x].plt", "Zeta.plt", "éclair.plt",
            "Éclair.plt", "10.plt", "9.plt", "~.plt"};
        fs::create_directory("order");
        for (const std::string& name : names)
            Touch(fs::path("order") / name);
        State state;
        QVERIFY(List(state, "order/*.*", ListFiles));
        // Checked before the order, because a listing with rows missing could still be sorted.
        QCOMPARE(state.entries.size(), names.size());
        const QStringList rows = Texts(state.entries);
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY2(TListBox::SortsBefore(rows[i - 1], rows[i]),
                     qPrintable(rows[i - 1] + " before " + rows[i]));
    }

    void walksDirectories()
    {
        State state;
        QVERIFY(List(state, "*.*", ListDrivesAndDirectories));

        // The trailing separator marks the text as a directory without a mask, and DlgDirList then
        // falls back to "*.*", as the mask check below shows.
        QCOMPARE(DlgDirSelect("[Sub Dir]"), std::string("Sub Dir/"));
        QVERIFY(List(state, DlgDirSelect("[Sub Dir]"), ListDrivesAndDirectories));
        QCOMPARE(state.path, root_ + "/Sub Dir");
        QCOMPARE(state.cwd, state.path);
        QCOMPARE(state.pathMask, std::string("*.*"));
        QCOMPARE(Texts(state.entries), (QStringList{"[..]", "[/]", "[deeper]"}));

        QCOMPARE(DlgDirSelect("[..]"), std::string("../"));
        // "../" is taken from the current directory, which the listing above moved into "Sub Dir".
        QVERIFY(List(state, DlgDirSelect("[..]"), ListDrivesAndDirectories));
        QCOMPARE(state.path, root_);
        QCOMPARE(state.cwd, root_);

        QCOMPARE(DlgDirSelect("[/]"), std::string("/"));
        QVERIFY(List(state, DlgDirSelect("[/]"), ListDrivesAndDirectories));
        QCOMPARE(state.path, std::string("/"));
        QCOMPARE(state.cwd, std::string("/"));
        // What the root holds depends on the machine, so only its fixed entries are checked.
        QVERIFY(state.entries.size() > 0);
        QVERIFY(!Texts(state.entries).contains("[..]")); // nothing above the root
        QVERIFY(Texts(state.entries).contains("[/]"));

        // File names come back as they are.
        QCOMPARE(DlgDirSelect(LongFile), LongFile);
    }

    // Every directory entry leads into the directory of that name, whatever its name holds.
    void directoryEntriesRoundTrip()
    {
        // Only the outer pair of brackets belongs to the entry: "[[bracketed]]" has to lead to
        // "[bracketed]". The star must not be read as a mask, nor the backslash as a separator.
        const std::vector<std::string> names = {
            "plain", "with space", "[bracketed]", "a]b[c", "star*name", "back\\slash",
            UnicodeDir + " " + std::string(120, 'x')};
        for (const std::string& name : names)
            fs::create_directory(name);
        State state;
        QVERIFY(List(state, "*.*", ListDrivesAndDirectories));
        for (const std::string& name : names) {
            const std::string entry = "[" + name + "]";
            QVERIFY2(Texts(state.entries).contains(QString::fromStdString(entry)), entry.c_str());
            // A State of its own keeps the entries of the outer listing, which the loop goes on
            // checking.
            State inside;
            QVERIFY2(List(inside, DlgDirSelect(entry), ListDrivesAndDirectories), entry.c_str());
            QCOMPARE(inside.path, root_ + "/" + name);
            QCOMPARE(inside.cwd, inside.path);
            // The listing moved into the subdirectory, and the next entry is relative to the root
            // again.
            fs::current_path(root_);
        }
    }

    // A directory that cannot be listed leaves everything as it was.
    void failedListingChangesNothing()
    {
        State state;
        QVERIFY(List(state, "*.*", ListDrivesAndDirectories));
        const State before = state;

        // Removed after it was listed.
        fs::remove_all("Sub Dir");
        state.pathMask = DlgDirSelect("[Sub Dir]");
        State expected = before;
        // The mask that was passed in stays in place after a failure, so it is the one member
        // expected to differ from the earlier State.
        expected.pathMask = state.pathMask;
        QVERIFY(!DlgDirList(state.pathMask, ListDrivesAndDirectories, state.entries, state.path));
        state.cwd = CurrentDirectoryText();
        QVERIFY(state == expected);

        // A path through a regular file, and a directory that never was.
        const std::vector<std::string> pathMasks = {"A.PLT/*.*", "A.PLT/",
                                                    root_ + "/nowhere/*.plt"};
        for (const std::string& pathMask : pathMasks) {
            for (const unsigned attributes : {ListFiles, ListDrivesAndDirectories}) {
                // Starts each attempt from the good listing, so that one failure cannot hide
                // behind the previous one.
                state = before;
                state.pathMask = pathMask;
                expected.pathMask = pathMask;
                QVERIFY2(!DlgDirList(state.pathMask, attributes, state.entries, state.path),
                         pathMask.c_str());
                state.cwd = CurrentDirectoryText();
                QVERIFY2(state == expected, pathMask.c_str());
            }
        }
    }

    // A directory its user may not read cannot be listed, and nothing changes; one that may
    // be read is listed. Run as an ordinary user (the suite itself may run as root, who reads
    // everything).
    void anUnreadableDirectoryCannotBeListed()
    {
#ifndef _WIN32
        fs::create_directory("closed");
        fs::create_directory("passable");
        QCOMPARE(::chmod("closed", 0000), 0);
        // With execute but no read permission the directory can be entered, yet its names cannot
        // be read. A listing that changes directory first has to go back when the reading fails.
        QCOMPARE(::chmod("passable", 0311), 0); // entered, never read
        // QTemporaryDir gives access to its owner alone, so after the change of user the child
        // could not reach the tree without this.
        QCOMPARE(::chmod(root_.c_str(), 0755), 0);
        // Giving up root cannot be undone, so it happens in a child and the remaining tests keep
        // their rights.
        const pid_t child = ::fork();
        if (child == 0) {
            // The group goes first, because after setuid the process may no longer change it.
            const bool dropped = ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
            // A failing QVERIFY would only return from this function inside the child, so failures
            // are counted and handed over as the exit status. The checks below add at most 10,
            // which keeps the sum under 256, the limit of an exit status, and apart from the 100
            // for rights not dropped.
            int failures = dropped ? 0 : 100;
            State state;
            failures += !List(state, "*.*", ListDrivesAndDirectories);
            const State before = state;
            for (const std::string& pathMask : {std::string("closed/"), std::string("passable/*.plt")}) {
                for (const unsigned attributes : {ListFiles, ListDrivesAndDirectories}) {
                    State tried = before;
                    tried.pathMask = pathMask;
                    failures += DlgDirList(tried.pathMask, attributes, tried.entries, tried.path);
                    tried.cwd = CurrentDirectoryText();
                    // The mask was changed on purpose; putting it back leaves entries, path and
                    // current directory to be compared.
                    tried.pathMask = before.pathMask;
                    failures += !(tried == before);
                }
            }
            // Works only if the current directory is still the root after the four failed
            // attempts. The child then leaves through _exit, because returning would run the
            // remaining tests a second time and delete the parent's tree.
            failures += !List(state, "Sub Dir/*.*", ListFiles);
            ::_exit(failures);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        ::chmod("closed", 0755);
        ::chmod("passable", 0755);
        // The exit status has a meaning only if the child ended by itself and not by a signal.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
#endif
    }

    // A current directory removed under the browser reads as empty but cannot be listed.
    void removedCurrentDirectoryFails()
    {
        fs::create_directory("doomed");
        Touch("doomed/x.plt");
        State state;
        QVERIFY(List(state, "doomed/*.*", ListFiles));
        QCOMPARE(Texts(state.entries), QStringList{"x.plt"});
        // An absolute path is needed, since the listing made "doomed" itself the current
        // directory.
        fs::remove_all(fs::path(root_) / "doomed");
        const State before = state;
        for (const unsigned attributes : {ListFiles, ListDrivesAndDirectories}) {
            QVERIFY(!DlgDirList(state.pathMask, attributes, state.entries, state.path));
            // Covers the three values DlgDirList may write; cwd keeps the text read while the
            // directory still existed.
            QVERIFY(state == before);
        }
        // The root stays reachable from there.
        QVERIFY(List(state, DlgDirSelect("[/]"), ListDrivesAndDirectories));
        QCOMPARE(state.cwd, std::string("/"));
    }

    void maskWithDirectoryPart()
    {
        State state;
        // The text is split at the last separator: the front becomes the current directory and the
        // rest stays as the mask.
        QVERIFY(List(state, "Sub Dir/*.PLT", ListFiles));
        QCOMPARE(Texts(state.entries), QStringList{"inner.PLT"});
        QCOMPARE(state.pathMask, std::string("*.PLT"));
        QCOMPARE(state.path, root_ + "/Sub Dir");
        QCOMPARE(state.cwd, state.path);

        // Absolute, ending in the separator: every file there.
        QVERIFY(List(state, root_ + "/", ListFiles));
        QCOMPARE(state.pathMask, std::string("*.*"));
        QCOMPARE(state.path, root_);
        // A.PLT, b.plt, c.Hpg, link.plt, readme and the long name. The dotfile, the pipe, the
        // dangling link and the directories do not count.
        QCOMPARE(state.entries.size(), std::size_t(6));

        // A directory named without a separator at the end, as the path display shows it.
        QVERIFY(List(state, root_ + "/Sub Dir", ListDrivesAndDirectories));
        QCOMPARE(state.path, root_ + "/Sub Dir");
        QCOMPARE(state.pathMask, std::string("*.*"));
        QVERIFY(List(state, "..", ListFiles));
        QCOMPARE(state.path, root_);
    }

    // The default plot-file path is written the Windows way; elsewhere a backslash is a
    // character of the name.
    void backslashes()
    {
        State state;
        // The text is \*.* after escaping: a leading backslash stands for the root, and the rest
        // is the mask.
        QVERIFY(List(state, "\\*.*", ListDrivesAndDirectories));
        QCOMPARE(state.path, std::string("/"));
        QCOMPARE(state.cwd, std::string("/"));
        QCOMPARE(state.pathMask, std::string("*.*"));
        QVERIFY(!Texts(state.entries).contains("[..]"));

        // The listing above moved to "/", and the file below has to be made inside the fixture.
        fs::current_path(root_);
        Touch("a\\b.plt");
        QVERIFY(List(state, "a\\b.plt", ListFiles));
        QCOMPARE(Texts(state.entries), QStringList{"a\\b.plt"});
        QCOMPARE(state.path, root_);
    }

    void fullPaths()
    {
        QCOMPARE(FullPathOf(LongFile), root_ + "/" + LongFile); // never cut
        QCOMPARE(JoinPath("/", "x.plt"), std::string("/x.plt"));
        QCOMPARE(JoinPath("/a/", "x.plt"), std::string("/a/x.plt"));
        QCOMPARE(JoinPath("/a", "x.plt"), std::string("/a/x.plt"));
        // An absolute second part replaces the first one; otherwise exactly one separator stands
        // between them.
        QCOMPARE(JoinPath("/a", "/b/x.plt"), std::string("/b/x.plt"));
        QCOMPARE(NameOf("/plots/a b.plt"), std::string("a b.plt"));
        QCOMPARE(NameOf("a.plt"), std::string("a.plt"));
#ifndef _WIN32
        QCOMPARE(NameOf("/plots/a\\b.plt"), std::string("a\\b.plt")); // a backslash is part of a name here
#endif
    }

    // A name typed without its extension means the file the lists would show for it.
    void defaultExtensionFollowsTheFiles()
    {
        // Two files that differ only in the case of the extension, for the rows where several
        // candidates exist.
        Touch("both.Plt");
        Touch("both.plt");
        const std::string r = root_ + "/";
        const std::vector<std::array<std::string, 3>> cases = {
            // typed, default extension, path meant
            {r + "b", ".PLT", r + "b.plt"},
            {r + "A", ".plt", r + "A.PLT"},
            {r + "c", ".HPG", r + "c.Hpg"},
            {r + "B", ".PLT", r + "B.PLT"},             // the typed name keeps its case
            {r + "new", ".PLT", r + "new.PLT"},         // no such file: as given
            {r + "pipe", ".PLT", r + "pipe.PLT"},       // a pipe is no file of the lists
            {r + "link", ".PLT", r + "link.plt"},       // a link to a file is one
            {r + "Sub Dir/inner", ".plt", r + "Sub Dir/inner.PLT"},
            {r + "both", ".PLT", r + "both.Plt"},       // several: the first in list order
            {r + "both", ".plt", r + "both.plt"},       // the exact case first
            {r + "b", "", r + "b"},
            {"b", ".PLT", "b.plt"},                     // against the current directory
        };
        for (const auto& [typed, extension, meant] : cases)
            QCOMPARE(WithExtension(typed, extension), meant);
    }

    void changesCurrentDirectory()
    {
        QVERIFY(ChangeCurrentDirectory(root_ + "/Sub Dir"));
        QCOMPARE(CurrentDirectoryText(), root_ + "/Sub Dir");
        QVERIFY(!ChangeCurrentDirectory(root_ + "/nowhere"));
        QVERIFY(!ChangeCurrentDirectory(root_ + "/A.PLT"));
        QVERIFY(!ChangeCurrentDirectory(""));
        // The three refused changes left the current directory where the first one put it.
        QCOMPARE(CurrentDirectoryText(), root_ + "/Sub Dir");
        QVERIFY(ChangeCurrentDirectory("\\"));
        QCOMPARE(CurrentDirectoryText(), std::string("/"));
    }
};

// No application object is created, so nothing called from these tests may need one. The include
// below brings in the generated code that Q_OBJECT requires for a class defined in a source file.
QTEST_APPLESS_MAIN(TestDirList)
#include "tst_dir_list.moc"
