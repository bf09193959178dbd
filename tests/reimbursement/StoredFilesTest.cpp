#include "AttachmentFiles.h"
#include "Database.h"
#include "RecordingShell.h"
#include "StoredFileOpener.h"
#include "StoredFilePreparation.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

} // namespace

class StoredFilesTest : public QObject {
    Q_OBJECT
private slots:
    void fitsIntoTheCanvas_data();
    void fitsIntoTheCanvas();
    void largePictureIsStoredFittedWithItsIcon();
    void documentIsStoredByteForByte();
    void fileOver100MbIsRefusedUnread();
    void unreadablePictureEndsQuietly();
    void openingRefusesSuffixesOutsideTheList_data();
    void openingRefusesSuffixesOutsideTheList();
    void openingRefusesAPictureThatDoesNotDecode();
    void openedFileHoldsExactlyItsBytesUntilDiscarded();
};

void StoredFilesTest::fitsIntoTheCanvas_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSizeF>("canvas");
    QTest::addColumn<QSize>("fitted");
    QTest::addColumn<QSize>("drawn"); // the part of the canvas the reduced picture covers
    const QSizeF picture(1024, 768);
    const QSizeF icon(75, 845.0 / 15.0);
    QTest::newRow("3000x2250: by height, k=3, blank rows below") << QSize(3000, 2250) << picture << QSize(1000, 768)
                                                                 << QSize(1000, 750);
    QTest::newRow("2400x800: by width, k=2, cut at 1024") << QSize(2400, 800) << picture << QSize(1024, 400)
                                                          << QSize(1024, 400);
    QTest::newRow("800x600 fits unchanged") << QSize(800, 600) << picture << QSize(800, 600) << QSize(800, 600);
    QTest::newRow("one and a half times as wide: by width") << QSize(1536, 1024) << picture << QSize(1024, 512)
                                                            << QSize(768, 512);
    QTest::newRow("icon of the 1000x768 canvas: k=14") << QSize(1000, 768) << icon << QSize(71, 56) << QSize(71, 55);
}

void StoredFilesTest::fitsIntoTheCanvas()
{
    QFETCH(QSize, picture);
    QFETCH(QSizeF, canvas);
    QFETCH(QSize, fitted);
    QFETCH(QSize, drawn);
    const QColor red(200, 20, 20);
    const QImage out = StoredFilePreparation::fit(filled(picture, red), canvas);
    QCOMPARE(out.size(), fitted);
    QVERIFY(near(out.pixelColor(drawn.width() - 1, drawn.height() - 1), red));
    if (drawn.height() < fitted.height())
        QCOMPARE(out.pixelColor(0, fitted.height() - 1), QColor(Qt::white));
    if (drawn.width() < fitted.width())
        QCOMPARE(out.pixelColor(fitted.width() - 1, 0), QColor(Qt::white));
}

void StoredFilesTest::largePictureIsStoredFittedWithItsIcon()
{
    QTemporaryDir dir;
    // Left half blue, right half green, so the reduction is seen to keep the picture.
    QImage source = filled(QSize(3000, 2250), QColor(20, 40, 200));
    for (int y = 0; y < source.height(); ++y)
        for (int x = 1500; x < source.width(); ++x)
            source.setPixelColor(x, y, QColor(20, 180, 40));
    const QString path = dir.filePath(QStringLiteral("发票.png"));
    QVERIFY(source.save(path));

    const auto prepared = StoredFilePreparation::picture(path);
    QVERIFY(prepared.file);
    QCOMPARE(prepared.file->suffix, QStringLiteral("Jpg"));

    TestDatabase t;
    AttachmentFiles files(t.db());
    const qint64 id = files.store(5, *prepared.file);
    const auto back = files.content(id);
    QVERIFY(back);
    QVERIFY(back->bytes.startsWith("\xFF\xD8")); // JPEG
    const QImage picture = QImage::fromData(back->bytes);
    QCOMPARE(picture.size(), QSize(1000, 768));
    QVERIFY(near(picture.pixelColor(100, 300), QColor(20, 40, 200)));
    QVERIFY(near(picture.pixelColor(900, 300), QColor(20, 180, 40)));
    QVERIFY(near(picture.pixelColor(500, 765), Qt::white));

    const auto thumbnails = files.thumbnails(5);
    QCOMPARE(thumbnails.size(), 1);
    QVERIFY(thumbnails[0].showsIcon());
    QCOMPARE(QImage::fromData(thumbnails[0].icon).size(), QSize(71, 56));
}

void StoredFilesTest::documentIsStoredByteForByte()
{
    QTemporaryDir dir;
    QByteArray bytes(300000, Qt::Uninitialized);
    QRandomGenerator gen(21);
    for (char &c : bytes)
        c = char(gen.bounded(256));
    bytes[10] = '\0';
    const QString path = writeFile(dir, QStringLiteral("合同.Docx"), bytes);
    const auto prepared = StoredFilePreparation::document(path);
    QVERIFY(prepared.file);
    QCOMPARE(prepared.file->suffix, QStringLiteral("Docx"));

    TestDatabase t;
    AttachmentFiles files(t.db());
    const qint64 id = files.store(5, *prepared.file);
    QCOMPARE(files.content(id)->bytes, bytes);
    QCOMPARE(files.content(id)->suffix, QStringLiteral("Docx"));
    QVERIFY(t.db().scalar(QStringLiteral(R"(SELECT "J图标" FROM "报销附件图片" WHERE "ID" = ?)"), {id}).isNull());
    const auto thumbnails = files.thumbnails(5);
    QCOMPARE(thumbnails.size(), 1);
    QVERIFY(!thumbnails[0].showsIcon());
}

void StoredFilesTest::fileOver100MbIsRefusedUnread()
{
    QTemporaryDir dir;
    for (const bool picture : {false, true}) {
        QFile f(dir.filePath(picture ? QStringLiteral("大.Jpg") : QStringLiteral("大.pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(100LL * 1024 * 1024 + 1)); // sparse: nothing is really written
        f.close();
        const auto prepared = picture ? StoredFilePreparation::picture(f.fileName())
                                      : StoredFilePreparation::document(f.fileName());
        QVERIFY(!prepared.file);
        QCOMPARE(prepared.refusal, QStringLiteral("附件文件大于100MB，不能保存。"));
    }
}

void StoredFilesTest::unreadablePictureEndsQuietly()
{
    QTemporaryDir dir;
    const auto broken = StoredFilePreparation::picture(writeFile(dir, QStringLiteral("坏.Jpg"), "not a picture"));
    QVERIFY(!broken.file);
    QCOMPARE(broken.refusal, QString());
    const auto empty = StoredFilePreparation::document(writeFile(dir, QStringLiteral("空.pdf"), {}));
    QVERIFY(!empty.file);
    QCOMPARE(empty.refusal, QString());
}

void StoredFilesTest::openingRefusesSuffixesOutsideTheList_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("program") << "exe" << QStringLiteral("附件的文件类型“exe”不能打开。");
    QTest::newRow("shortcut") << "lnk" << QStringLiteral("附件的文件类型“lnk”不能打开。");
    QTest::newRow("a path") << "pdf/../../x.sh" << QStringLiteral("附件的文件类型“pdf/../../x.sh”不能打开。");
    QTest::newRow("none") << "" << QStringLiteral("附件的文件类型“”不能打开。");
}

void StoredFilesTest::openingRefusesSuffixesOutsideTheList()
{
    QFETCH(QString, suffix);
    QFETCH(QString, refusal);
    RecordingShell shell;
    StoredFileOpener opener(shell);
    QCOMPARE(opener.open(suffix, QByteArray("MZ")).value_or(QString()), refusal);
    QVERIFY(shell.opened.isEmpty());
    QVERIFY(opener.paths().isEmpty());
}

void StoredFilesTest::openingRefusesAPictureThatDoesNotDecode()
{
    RecordingShell shell;
    StoredFileOpener opener(shell);
    QCOMPARE(opener.open(QStringLiteral("Jpg"), QByteArray("MZ\x90\x00", 4)).value_or(QString()),
             QStringLiteral("附件图片已损坏，不能打开。"));
    QVERIFY(shell.opened.isEmpty());
}

void StoredFilesTest::openedFileHoldsExactlyItsBytesUntilDiscarded()
{
    RecordingShell shell;
    StoredFileOpener opener(shell);
    QVERIFY(!opener.open(QStringLiteral("Pdf"), QByteArray(5000, 'a')));
    QVERIFY(!opener.open(QStringLiteral("pdf"), QByteArray("%PDF-small")));
    QCOMPARE(shell.opened.size(), 2);
    for (const QString &path : shell.opened) {
        QVERIFY(path.startsWith(QDir::tempPath()));
        QVERIFY(path.endsWith(QStringLiteral(".pdf")));
    }
    QVERIFY(shell.opened[0] != shell.opened[1]);
    QCOMPARE(readFile(shell.opened[1]), QByteArray("%PDF-small"));

    shell.succeed = false;
    QCOMPARE(opener.open(QStringLiteral("xlsx"), QByteArray("PK")).value_or(QString()),
             QStringLiteral("没有能打开该附件的程序。"));

    opener.discard();
    for (const QString &path : shell.opened)
        QVERIFY(!QFile::exists(path));
}

NORVANE_TEST_CLASS(StoredFilesTest)

#include "StoredFilesTest.moc"
