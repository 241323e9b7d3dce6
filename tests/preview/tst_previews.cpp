// Previews: what the converter's output is read as; the maker with the real converter (kept by
// file, newest first, failures and the time limit as reasons) and with another converter (none
// at all); and the lists' previews under the pointer and with Space.
#include "preview/Previews.h"
#include "standin/StandinRecord.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace varko;

namespace {

const QString Sine = QStringLiteral(CONVERTER_FIXTURES "/gnuplot-sine.hpgl");

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// Waits for the next preview the maker gives; an empty preview when none comes in time.
TPreview NextPreview(TPreviewMaker& maker, QSignalSpy& spy, int timeoutMs = 20000)
{
    (void)maker;
    if (spy.isEmpty() && !spy.wait(timeoutMs))
        return {};
    return spy.takeFirst().at(0).value<TPreview>();
}

} // namespace

Q_DECLARE_METATYPE(varko::TPreview)

class PreviewsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<TPreview>(); }
    void theConvertersOutputIsRead();
    void madeKeptAndRemade();
    void aNewerRequestEndsAnOlderOne();
    void failuresAndTheTimeLimitSayWhy();
    void anotherConverterMakesNone();
    void theListsShowThem();
};

void PreviewsTest::theConvertersOutputIsRead()
{
    const TPreview failed = PreviewFromOutput("/a.plt", {}, "rastrexw: warming up\nrastrexw: the plot file holds no picture\n", false);
    QVERIFY(failed.picture.isNull());
    QCOMPARE(failed.failure, QString("the plot file holds no picture"));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    const TPreview made = PreviewFromOutput("/a.plt", png, "rastrexw: info: pages 3, page 1 420 x 297 mm\n", true);
    QCOMPARE(made.picture.size(), QSize(8, 6));
    QCOMPARE(made.pages, 3);
    QCOMPARE(made.widthMm, 420);
    QCOMPARE(made.heightMm, 297);
    QVERIFY(made.failure.isEmpty());
}

void PreviewsTest::madeKeptAndRemade()
{
    QTemporaryDir dir;
    const QString plot = dir.filePath("sine.plt");
    QVERIFY(QFile::copy(Sine, plot));
    TPreviewMaker maker([] { return std::string(RASTREXW); });
    maker.SetPictureSize({160, 120});
    QSignalSpy ready(&maker, &TPreviewMaker::Ready);
    maker.Request(plot);
    const TPreview first = NextPreview(maker, ready);
    QVERIFY2(!first.picture.isNull(), qPrintable(first.failure));
    QVERIFY(first.picture.width() <= 160 && first.picture.height() <= 120);
    QVERIFY(first.picture.width() >= 140 || first.picture.height() >= 100);
    QCOMPARE(first.pages, 1);
    QCOMPARE(first.widthMm, 248);
    QVERIFY(maker.Available());
    // Kept: given at once, while the file stays as it is.
    maker.Request(plot);
    QCOMPARE(ready.size(), 1);
    QCOMPARE(ready.takeFirst().at(0).value<TPreview>().picture, first.picture);
    // Written again: made again.
    QFile::remove(plot);
    Write(dir, "sine.plt", "IN;SP1;PA0,0;PD4000,0;PG;SP2;PA0,0;PD0,4000;");
    maker.Request(plot);
    QVERIFY(ready.isEmpty());
    const TPreview again = NextPreview(maker, ready);
    QCOMPARE(again.pages, 2);
}

void PreviewsTest::aNewerRequestEndsAnOlderOne()
{
    QTemporaryDir dir;
    // Enough lines to take a while.
    QByteArray big = "IN;SP1;";
    for (int i = 0; i < 400000; ++i)
        big += "PA" + QByteArray::number(i % 10000) + ",0;PD" + QByteArray::number(i % 9000) + ",9000;PU;";
    const QString slow = Write(dir, "slow.plt", big);
    const QString quick = Write(dir, "quick.plt", "IN;SP1;PA0,0;PD4000,4000;");
    TPreviewMaker maker([] { return std::string(RASTREXW); });
    QSignalSpy ready(&maker, &TPreviewMaker::Ready);
    maker.Request(quick); // asks the converter first
    QCOMPARE(NextPreview(maker, ready).file, quick);
    maker.Request(slow);
    maker.Request(quick); // kept: at once, and the slow one is ended
    QCOMPARE(ready.size(), 1);
    QCOMPARE(ready.takeFirst().at(0).value<TPreview>().file, quick);
    QVERIFY(!ready.wait(1500)); // nothing of the slow one
}

void PreviewsTest::failuresAndTheTimeLimitSayWhy()
{
    QTemporaryDir dir;
    const QString empty = Write(dir, "empty.plt", "IN;");
    TPreviewMaker maker([] { return std::string(RASTREXW); });
    QSignalSpy ready(&maker, &TPreviewMaker::Ready);
    maker.Request(empty);
    const TPreview failed = NextPreview(maker, ready);
    QVERIFY(failed.picture.isNull());
    QVERIFY2(failed.failure.contains("holds no picture"), qPrintable(failed.failure));
    maker.SetTimeLimit(1);
    maker.Request(Sine);
    QCOMPARE(NextPreview(maker, ready).failure, QString("took too long"));
}

void PreviewsTest::anotherConverterMakesNone()
{
    TPreviewMaker maker([] { return test::StandinProgram(); });
    QSignalSpy ready(&maker, &TPreviewMaker::Ready);
    maker.Request(Sine);
    QVERIFY(!ready.wait(1500));
    QVERIFY(!maker.Available());
}

void PreviewsTest::theListsShowThem()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.plt");
    QVERIFY(QFile::copy(Sine, a));
    QWidget window;
    window.resize(400, 300);
    QListWidget list(&window);
    list.resize(300, 200);
    list.addItems({"a.plt", "b.plt"});
    TPreviews previews(&window, [] { return std::string(RASTREXW); });
    previews.Watch(list, [&](int row) { return dir.filePath(list.item(row)->text()); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The converter is asked once; then a rest on a row shows its preview.
    QSignalSpy ready(&previews.Maker(), &TPreviewMaker::Ready);
    const QPoint onA = list.visualItemRect(list.item(0)).center();
    QTest::mouseMove(list.viewport(), onA);
    QTRY_VERIFY_WITH_TIMEOUT(previews.HoverWindow() && previews.HoverWindow()->HasPicture(), 20000);
    QVERIFY(previews.HoverWindow()->isVisible());
    QVERIFY2(previews.HoverWindow()->Caption().contains("1 page, 248 x 184 mm"), qPrintable(previews.HoverWindow()->Caption()));
    // Moving off the rows hides it.
    QTest::mouseMove(list.viewport(), QPoint(150, 190));
    QVERIFY(!previews.HoverWindow()->isVisible());
    // Space opens one beside the window for the caret's entry, and closes it again.
    list.setFocus();
    list.setCurrentRow(0);
    QTest::keyClick(&list, Qt::Key_Space);
    QVERIFY(previews.DockedWindow() && previews.DockedWindow()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(previews.DockedWindow()->HasPicture(), 20000);
    QVERIFY(previews.DockedWindow()->x() >= window.frameGeometry().right());
    // The caret moves on to a file that is not there: its reason shows.
    list.setCurrentRow(1);
    QTRY_VERIFY_WITH_TIMEOUT(!previews.DockedWindow()->HasPicture() &&
                                 previews.DockedWindow()->Caption().endsWith("b.plt"), 20000);
    QTest::keyClick(&list, Qt::Key_Space);
    QVERIFY(!previews.DockedWindow()->isVisible());
}

QTEST_MAIN(PreviewsTest)
#include "tst_previews.moc"
