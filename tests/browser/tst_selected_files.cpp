/*
 * Checks the captions, the keyboard handling and the popup entries for a list of selected files.
 * All of them are computed by plain functions from a count, a key or a selection index, so no
 * widget is built. Captions and keys run through tables of rows, while the popup entries are
 * checked directly for none, one and several files.
 */
#include "browser/SelectedFiles.h"

#include <QTest>

using namespace varko;

// Lets the enum be stored in a column of a test table and fetched again. It has to stand outside
// any namespace.
Q_DECLARE_METATYPE(TSelectedKeyAction::Kind)

class TestSelectedFiles : public QObject {
    Q_OBJECT

private slots:
    void captions_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("matching");
        QTest::addColumn<QString>("selected");
        // A count below zero is shown as 0. Only 1 takes the singular, so 0 reads "Files" as well.
        QTest::newRow("negative") << -3 << "0 Matching Files" << "0 Selected Files";
        QTest::newRow("empty") << 0 << "0 Matching Files" << "0 Selected Files";
        QTest::newRow("one") << 1 << "1 Matching File" << "1 Selected File";
        QTest::newRow("two") << 2 << "2 Matching Files" << "2 Selected Files";
        QTest::newRow("twelve") << 12 << "12 Matching Files" << "12 Selected Files";
        QTest::newRow("large") << 100000 << "100000 Matching Files" << "100000 Selected Files";
    }

    void captions()
    {
        QFETCH(int, count);
        QFETCH(QString, matching);
        QFETCH(QString, selected);
        QCOMPARE(QString::fromStdString(MatchingCaption(count)), matching);
        QCOMPARE(QString::fromStdString(SelectedCaption(count)), selected);
    }

    // A selection of -1 means that no row is selected. An index of -1 in the last column is a
    // filler for results that carry no index.
    void keyboard_data()
    {
        using K = TSelectedKeyAction::Kind;
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("selection");
        QTest::addColumn<int>("count");
        QTest::addColumn<K>("kind");
        QTest::addColumn<int>("index");
        QTest::newRow("down moves on") << int(Qt::Key_Down) << 0 << 3 << K::Select << 1;
        // Past the last row the selection starts over: from row 2 of 3 it goes to 0.
        QTest::newRow("down wraps") << int(Qt::Key_Down) << 2 << 3 << K::Select << 0;
        QTest::newRow("down without selection") << int(Qt::Key_Down) << -1 << 3 << K::Select << 0;
        QTest::newRow("right as down") << int(Qt::Key_Right) << 2 << 3 << K::Select << 0;
        QTest::newRow("up moves back") << int(Qt::Key_Up) << 2 << 3 << K::Select << 1;
        QTest::newRow("up wraps") << int(Qt::Key_Up) << 0 << 3 << K::Select << 2;
        // Not the mirror of Down: without a selection Down starts at row 0, but Up does nothing.
        QTest::newRow("up without selection") << int(Qt::Key_Up) << -1 << 3 << K::Nothing << -1;
        QTest::newRow("left as up") << int(Qt::Key_Left) << 0 << 3 << K::Select << 2;
        QTest::newRow("one entry wraps to itself") << int(Qt::Key_Up) << 0 << 1 << K::Select << 0;
        QTest::newRow("home") << int(Qt::Key_Home) << 2 << 3 << K::Select << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 0 << 3 << K::Select << 2;
        QTest::newRow("end without selection") << int(Qt::Key_End) << -1 << 3 << K::Select << 2;
        QTest::newRow("delete") << int(Qt::Key_Delete) << 1 << 3 << K::DeSelect << -1;
        // Delete answers DeSelect whatever the selection, even with no rows, so the caller has to
        // cope with an empty list.
        QTest::newRow("delete on empty list")
            << int(Qt::Key_Delete) << -1 << 0 << K::DeSelect << -1;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 2 << 3 << K::Nothing << -1;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << 3 << K::Nothing << -1;
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << 3 << K::Nothing << -1;
        QTest::newRow("enter") << int(Qt::Key_Return) << 0 << 3 << K::Nothing << -1;
        // With a count of 0 there is no row to go to, so the moving keys must not answer Select.
        QTest::newRow("down on empty list") << int(Qt::Key_Down) << -1 << 0 << K::Nothing << -1;
        QTest::newRow("home on empty list") << int(Qt::Key_Home) << -1 << 0 << K::Nothing << -1;
        QTest::newRow("end on empty list") << int(Qt::Key_End) << -1 << 0 << K::Nothing << -1;
    }

    void keyboard()
    {
        QFETCH(int, key);
        QFETCH(int, selection);
        QFETCH(int, count);
        QFETCH(TSelectedKeyAction::Kind, kind);
        QFETCH(int, index);
        const TSelectedKeyAction action = SelectedListKey(key, selection, count);
        QCOMPARE(action.kind, kind);
        // The index means something only together with Select, so it is left unchecked for the
        // other kinds.
        if (kind == TSelectedKeyAction::Kind::Select)
            QCOMPARE(action.index, index);
    }

    void popupItems()
    {
        // Without a selected file there is no entry at all, which leaves nothing to pop up.
        QVERIFY(SelectedPopupItems(0).empty());

        const std::vector<TPopupItem> one = SelectedPopupItems(1);
        // The size is settled first, because the lines below index into the vector.
        QCOMPARE(one.size(), std::size_t(3));
        // The order of the entries is part of the check: 114 comes before 112 and 113. The "&"
        // marks the letter that picks the entry from the keyboard.
        QCOMPARE(one[0].command, 114);
        QCOMPARE(one[0].text, std::string("&Print File"));
        QCOMPARE(one[1].command, 112);
        QCOMPARE(one[1].text, std::string("&Display File"));
        QCOMPARE(one[2].command, 113);
        QCOMPARE(one[2].text, std::string("&Edit File"));

        // From 2 on the texts turn plural, while commands and order stay the same.
        for (const int count : {2, 7}) {
            const std::vector<TPopupItem> several = SelectedPopupItems(count);
            QCOMPARE(several.size(), std::size_t(3));
            QCOMPARE(several[0].command, 114);
            QCOMPARE(several[0].text, std::string("&Print Files"));
            QCOMPARE(several[1].command, 112);
            QCOMPARE(several[1].text, std::string("&Display Files"));
            QCOMPARE(several[2].command, 113);
            QCOMPARE(several[2].text, std::string("&Edit Files"));
        }
    }
};

// Runs without an application object, which suffices as long as the tested functions touch no
// widget.
QTEST_APPLESS_MAIN(TestSelectedFiles)
#include "tst_selected_files.moc"
