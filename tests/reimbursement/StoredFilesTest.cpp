/*
 * Checks how attachments are prepared for storing, stored and opened again. StoredFilePreparation
 * turns a chosen path into either a file with suffix and content or a refusal text: pictures are
 * fitted to a canvas and kept as JPEG, documents are kept unchanged once their first bytes match
 * their suffix. The storing tests pass the prepared file to AttachmentFiles and read back its
 * content and thumbnails. The opening tests hand bytes to StoredFileOpener, which writes them to a
 * temporary file, and read from a RecordingShell which paths it was asked to open.
 */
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
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

QImage filled(QSize size, QColor colour)
{
    // The constructor leaves the pixels uninitialised, so the fill must come before anything is
    // drawn or read.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Gives the full path, or an empty one when the file could not be opened or was written short. The
// folder must exist already. The bytes are on disk on return, because f closes when it goes out of
// scope.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// A file that cannot be opened reads as empty, so compare the result with content that is not
// empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The start of a document of each kind: a PDF, the compound file of Doc and Xls, the
// zip package of Docx and Xlsx.
const QByteArray Pdf("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
// Eight signature bytes and 504 zeros make 512 bytes, the size of a compound file's header.
const QByteArray Compound = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0');
// The length is given because the literal contains zero bytes; without it the array would end
// before the first of them, after five bytes.
const QByteArray Package = QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + "[Content_Types].xml";

// Scaling and JPEG shift colours a little, so each channel may be off by up to 23: a red of 220
// read as 200 passes, read as 196 it does not.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

// The colours of the four corners, top left, top right, bottom left, bottom right.
const QColor Corners[] = {QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220), QColor(230, 220, 30)};

// A grey picture with a coloured mark in each corner, a sixteenth of each side: a
// picture cut on any side loses the marks of that side.
QImage cornerMarked(QSize size)
{
    QImage image = filled(size, QColor(128, 128, 128));
    // At least one pixel, so that a side shorter than 16 still gets its marks. A picture of
    // 1400x1000 gets marks of 87x62.
    const int w = std::max(1, size.width() / 16);
    const int h = std::max(1, size.height() / 16);
    QPainter painter(&image);
    painter.fillRect(0, 0, w, h, Corners[0]);
    painter.fillRect(size.width() - w, 0, w, h, Corners[1]);
    painter.fillRect(0, size.height() - h, w, h, Corners[2]);
    painter.fillRect(size.width() - w, size.height() - h, w, h, Corners[3]);
    return image;
}

// Whether each corner pixel of the picture shows its mark.
bool cornersMarked(const QImage &image)
{
    // The last column and row are one less than the size.
    const int r = image.width() - 1;
    const int b = image.height() - 1;
    // The four colours differ, so a mirrored or turned picture fails here as well as a cut one.
    return near(image.pixelColor(0, 0), Corners[0]) && near(image.pixelColor(r, 0), Corners[1])
        && near(image.pixelColor(0, b), Corners[2]) && near(image.pixelColor(r, b), Corners[3]);
}

} // namespace

class StoredFilesTest : public QObject {
    Q_OBJECT
private slots:
    void fitsWholeIntoTheCanvas_data();
    void fitsWholeIntoTheCanvas();
    void sliverKeepsAPixel();
    void largePictureIsStoredFittedWithItsIcon();
    void documentIsStoredByteForByte();
    void documentSuffixIsTheNames_data();
    void documentSuffixIsTheNames();
    void documentContentMustBeOfItsType_data();
    void documentContentMustBeOfItsType();
    void fileOver100MbIsRefusedUnread();
    void chosenFileIsRefusedWithItsReason_data();
    void chosenFileIsRefusedWithItsReason();
    void openingRefusesSuffixesOutsideTheList_data();
    void openingRefusesSuffixesOutsideTheList();
    void openingRefusesAPictureThatDoesNotDecode();
    void openedFileHoldsExactlyItsBytesUntilDiscarded();
};

void StoredFilesTest::fitsWholeIntoTheCanvas_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSizeF>("canvas");
    QTest::addColumn<QSize>("fitted");
    const QSizeF picture(1024, 768);
    // The height is a fraction, about 56.33, which is why the canvas is a QSizeF.
    const QSizeF icon(75, 845.0 / 15.0);
    // The smaller ratio decides: 1024/1400 = 0.731 against 768/1000 = 0.768, so the width fills
    // the canvas and the height becomes 1000 * 0.731 = 731.
    QTest::newRow("1400x1000: by width") << QSize(1400, 1000) << picture << QSize(1024, 731);
    QTest::newRow("2400x800: by width") << QSize(2400, 800) << picture << QSize(1024, 341);
    // Smaller than the canvas on both sides: a picture is never enlarged to fill it.
    QTest::newRow("800x600 fits unchanged") << QSize(800, 600) << picture << QSize(800, 600);
    QTest::newRow("3000x2250: the whole canvas") << QSize(3000, 2250) << picture << QSize(1024, 768);
    // The height comes to 682.67 and is expected as 683, so sizes are rounded to the nearest
    // pixel, not cut off.
    QTest::newRow("one and a half times as wide") << QSize(1536, 1024) << picture << QSize(1024, 683);
    // Here the height decides: 768/2000 = 0.384, and 600 * 0.384 = 230.4 gives 230.
    QTest::newRow("tall: by height") << QSize(600, 2000) << picture << QSize(230, 768);
    // The width decides by a hair: 75/1024 = 0.07324 against 56.33/768 = 0.07335. The height is
    // then 56.25, so 56.
    QTest::newRow("icon of a full canvas") << QSize(1024, 768) << icon << QSize(75, 56);
    QTest::newRow("icon of a wide picture") << QSize(1024, 341) << icon << QSize(75, 25);
    QTest::newRow("icon of a small picture") << QSize(60, 40) << icon << QSize(60, 40);
}

void StoredFilesTest::fitsWholeIntoTheCanvas()
{
    QFETCH(QSize, picture);
    QFETCH(QSizeF, canvas);
    QFETCH(QSize, fitted);
    const QImage out = StoredFilePreparation::fit(cornerMarked(picture), canvas);
    QCOMPARE(out.size(), fitted);
    // The right size alone could come from cropping; the marks in all four corners show that the
    // whole picture was scaled.
    QVERIFY(cornersMarked(out));
}

void StoredFilesTest::sliverKeepsAPixel()
{
    // 1024/5000 = 0.2048 turns a height of 2 into 0.41, which rounds to 0. An image without height
    // is null, so one pixel must remain.
    const QImage out = StoredFilePreparation::fit(filled(QSize(5000, 2), Qt::blue), QSizeF(1024, 768));
    QCOMPARE(out.size(), QSize(1024, 1));
    QVERIFY(near(out.pixelColor(1023, 0), Qt::blue));
}

void StoredFilesTest::largePictureIsStoredFittedWithItsIcon()
{
    QTemporaryDir dir;
    // Left half blue, right half green, so the reduction is seen to keep the picture.
    QImage source = filled(QSize(3000, 2250), QColor(20, 40, 200));
    // Colours the columns from 1500 on, the middle of 3000; after fitting to 1024 the border lies
    // at 512.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 1500; x < source.width(); ++x)
            source.setPixelColor(x, y, QColor(20, 180, 40));
    const QString path = dir.filePath(QStringLiteral("发票.png"));
    QVERIFY(source.save(path));

    const auto prepared = StoredFilePreparation::picture(path);
    QVERIFY(prepared.file);
    // The source is a PNG, yet the suffix is that of the stored form, which is JPEG.
    QCOMPARE(prepared.file->suffix, QStringLiteral("Jpg"));

    TestDatabase t;
    AttachmentFiles files(t.db());
    // The 5 is the number under which the file is stored, and thumbnails(5) below asks for the
    // same one.
    const qint64 id = files.store(5, *prepared.file);
    const auto back = files.content(id);
    QVERIFY(back);
    QVERIFY(back->bytes.startsWith("\xFF\xD8")); // JPEG
    const QImage picture = QImage::fromData(back->bytes);
    QCOMPARE(picture.size(), QSize(1024, 768));
    // Read in the bottom row at both ends, far from the border of the colours, where JPEG would
    // blur them.
    QVERIFY(near(picture.pixelColor(0, 767), QColor(20, 40, 200)));
    QVERIFY(near(picture.pixelColor(1023, 767), QColor(20, 180, 40)));

    const auto thumbnails = files.thumbnails(5);
    QCOMPARE(thumbnails.size(), 1);
    QVERIFY(thumbnails[0].showsIcon());
    // The icon has the size expected for a full 1024x768 canvas in the fitting rows above.
    QCOMPARE(QImage::fromData(thumbnails[0].icon).size(), QSize(75, 56));
}

void StoredFilesTest::documentIsStoredByteForByte()
{
    QTemporaryDir dir;
    QByteArray bytes(300000, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The loop fills
    // the array, which starts uninitialised.
    QRandomGenerator gen(21);
    for (char &c : bytes)
        c = char(gen.bounded(256));
    // Without the package signature the random bytes would be refused as no Docx. The four bytes
    // replace four, so the length stays 300000.
    bytes.replace(0, 4, "PK\x03\x04");
    // A zero byte near the start: code treating the content as a C string would lose all but the
    // first ten bytes.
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
    // Documents have no picture to reduce, so the icon column stays NULL and the thumbnail shows
    // no icon.
    QVERIFY(t.db().scalar(QStringLiteral(R"(SELECT "J图标" FROM "报销附件图片" WHERE "ID" = ?)"), {id}).isNull());
    const auto thumbnails = files.thumbnails(5);
    QCOMPARE(thumbnails.size(), 1);
    QVERIFY(!thumbnails[0].showsIcon());
}

void StoredFilesTest::fileOver100MbIsRefusedUnread()
{
    QTemporaryDir dir;
    // Pictures and documents take different ways through the preparation, and the limit must hold
    // on both.
    for (const bool picture : {false, true}) {
        QFile f(dir.filePath(picture ? QStringLiteral("大.Jpg") : QStringLiteral("大.pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte over the limit, 104857601 in all.
        QVERIFY(f.resize(100LL * 1024 * 1024 + 1)); // sparse: nothing is really written
        f.close();
        const auto prepared = picture ? StoredFilePreparation::picture(f.fileName())
                                      : StoredFilePreparation::document(f.fileName());
        QVERIFY(!prepared.file);
        // The file is neither a picture nor a PDF, so getting the size message shows that the size
        // is judged before the content.
        QCOMPARE(prepared.refusal, QStringLiteral("附件文件大于100MB，不能保存。"));
    }
}

void StoredFilesTest::chosenFileIsRefusedWithItsReason_data()
{
    QTest::addColumn<bool>("picture"); // 添加图片, else 添加文件
    QTest::addColumn<QString>("name"); // under the test's folder
    QTest::addColumn<QString>("made"); // "file" with the bytes, "folder", or "nothing"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal"); // followed by the system's reason when it ends in "："
    // Made with an empty system reason, so only the fixed beginning of the message is left to
    // compare with.
    const QString unreadable = StoredFilePreparation::unreadable(QString());
    const QString empty = StoredFilePreparation::emptyFile();
    const auto notADocument = [](const char *name) { return StoredFilePreparation::notADocument(QString::fromUtf8(name)); };
    // QTest turns the plain literals into QString as UTF-8, which is what the Chinese names need.
    QTest::newRow("picture: not one") << true << "坏.Jpg" << "file" << QByteArray("not a picture")
                                      << QStringLiteral("所选文件不是能识别的图片，不能保存。");
    QTest::newRow("picture: empty") << true << "空.Jpg" << "file" << QByteArray() << empty;
    QTest::newRow("picture: missing") << true << "没有.Jpg" << "nothing" << QByteArray() << unreadable;
    QTest::newRow("picture: a folder") << true << "图片.Jpg" << "folder" << QByteArray() << unreadable;
    QTest::newRow("document: a program") << false << "工具.exe" << "file" << QByteArray("MZ") << notADocument("工具.exe");
    QTest::newRow("document: a text") << false << "说明.txt" << "file" << QByteArray("x") << notADocument("说明.txt");
    // The only point belongs to the folder, so the file has no suffix, and the refusal names the
    // file without its folder.
    QTest::newRow("document: a point only in the folder")
        << false << "a.b/evil" << "file" << QByteArray("x") << notADocument("evil");
    QTest::newRow("document: no point") << false << "合同" << "file" << QByteArray("x") << notADocument("合同");
    QTest::newRow("document: empty") << false << "空.pdf" << "file" << QByteArray() << empty;
    QTest::newRow("document: missing") << false << "没有.pdf" << "nothing" << QByteArray() << unreadable;
    // The suffix is an accepted one, so the refusal has to come from the attempt to read the
    // folder.
    QTest::newRow("document: a folder") << false << "合同.pdf" << "folder" << QByteArray() << unreadable;
}

void StoredFilesTest::chosenFileIsRefusedWithItsReason()
{
    QFETCH(bool, picture);
    QFETCH(QString, name);
    QFETCH(QString, made);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Makes the folder around the file, which matters for names such as a.b/evil.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // With "nothing" neither branch runs and the path stays missing.
    if (made == u"file")
        QVERIFY(!writeFile(dir, name, bytes).isEmpty());
    else if (made == u"folder")
        QVERIFY(QDir().mkpath(path));

    const auto prepared = picture ? StoredFilePreparation::picture(path) : StoredFilePreparation::document(path);
    QVERIFY(!prepared.file);
    // The system's reason differs between platforms, so the test asks only for the fixed beginning
    // and some text after it.
    if (refusal.endsWith(u'：')) {
        QVERIFY2(prepared.refusal.startsWith(refusal) && prepared.refusal.size() > refusal.size(),
                 qPrintable(prepared.refusal));
    } else {
        QCOMPARE(prepared.refusal, refusal);
    }
}

void StoredFilesTest::documentSuffixIsTheNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("content");
    // The suffix is what follows the last point of the file name, with its case kept: 合同.PDF gives
    // PDF, 报价.final.Xlsx gives Xlsx.
    QTest::newRow("in its own case") << "合同.PDF" << "PDF" << Pdf;
    QTest::newRow("the last point of the name") << "报价.final.Xlsx" << "Xlsx" << Package;
    QTest::newRow("a point in the folder too") << "a.b/合同.doc" << "doc" << Compound;
}

void StoredFilesTest::documentSuffixIsTheNames()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(name)).path()));
    const auto prepared = StoredFilePreparation::document(writeFile(dir, name, content));
    QVERIFY2(prepared.file, qPrintable(prepared.refusal));
    QCOMPARE(prepared.file->suffix, suffix);
    QCOMPARE(prepared.file->content, content);
}

void StoredFilesTest::documentContentMustBeOfItsType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type"); // the refusal's; empty: stored
    // The literal is split after \x7F because E is a hex digit and would be read into the escape.
    // The length of 16 keeps the zero bytes.
    const QByteArray elf("\x7F" "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16);
    const QByteArray mz("MZ\x90\x00\x03\x00\x00\x00\x04\x00\x00\x00\xFF\xFF\x00\x00", 16);
    const auto row = [](const char *tag, const char *name, const QByteArray &content, const char *type) {
        QTest::newRow(tag) << QString::fromUtf8(name) << content << QString::fromUtf8(type);
    };
    row("pdf", "合同.pdf", Pdf, "");
    row("doc", "合同.doc", Compound, "");
    row("xls", "报价.xls", Compound, "");
    row("docx", "合同.docx", Package, "");
    row("xlsx", "报价.xlsx", Package, "");
    // The suffix is an accepted one here, so only a look at the content can refuse the file.
    row("a program renamed docx (ELF)", "合同.docx", elf, "Docx");
    row("a program renamed docx (MZ)", "合同.docx", mz, "Docx");
    row("a program renamed pdf", "合同.Pdf", mz, "Pdf");
    row("a package named pdf", "合同.pdf", Package, "Pdf");
    row("a pdf named docx", "合同.docx", Pdf, "Docx");
    // The old and new Office types are not interchangeable: a zip package is no Doc, and a
    // compound file below is no Xlsx.
    row("a package named doc", "合同.doc", Package, "Doc");
    row("a pdf named xls", "报价.xls", Pdf, "Xls");
    // The refusal spells the type in its own fixed way, Xlsx, whatever the case in the file name.
    row("a compound file named xlsx", "报价.XLSX", Compound, "Xlsx");
    // An archive without entries starts with its end record, PK 05 06, not with the PK 03 04 of a
    // first entry.
    row("an empty zip named xlsx", "报价.xlsx", QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), "Xlsx");
    row("a text named pdf", "合同.pdf", QByteArray("pdf-1.4"), "Pdf");
    // Four bytes leave just %PDF without the hyphen, which is not enough. The next two rows
    // likewise stop one byte short of their signatures.
    row("truncated pdf", "合同.pdf", Pdf.left(4), "Pdf");
    row("truncated compound file", "合同.doc", Compound.left(7), "Doc");
    row("truncated package", "合同.docx", Package.left(3), "Docx");
    // The signature is complete but starts at the second byte; it must stand at the very start.
    row("the signature late", "合同.pdf", "\n" + Pdf, "Pdf");
}

void StoredFilesTest::documentContentMustBeOfItsType()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    QTemporaryDir dir;
    const auto prepared = StoredFilePreparation::document(writeFile(dir, name, content));
    if (type.isEmpty()) {
        QVERIFY2(prepared.file, qPrintable(prepared.refusal));
        QCOMPARE(prepared.file->content, content);
    } else {
        QVERIFY(!prepared.file);
        // The message carries the name as chosen and the type, so a row with the wrong type fails
        // even though the file was refused.
        QCOMPARE(prepared.refusal, QStringLiteral("文件“%1”不是能识别的%2文档，不能保存。").arg(name, type));
    }
}

void StoredFilesTest::openingRefusesSuffixesOutsideTheList_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("program") << "exe" << QStringLiteral("附件的文件类型“exe”不能打开。");
    QTest::newRow("shortcut") << "lnk" << QStringLiteral("附件的文件类型“lnk”不能打开。");
    // The suffix becomes part of a file name, so one with slashes would lead to another folder. It
    // starts with pdf, but the whole text must be on the list.
    QTest::newRow("a path") << "pdf/../../x.sh" << QStringLiteral("附件的文件类型“pdf/../../x.sh”不能打开。");
    QTest::newRow("none") << "" << QStringLiteral("附件的文件类型“”不能打开。");
}

void StoredFilesTest::openingRefusesSuffixesOutsideTheList()
{
    QFETCH(QString, suffix);
    QFETCH(QString, refusal);
    RecordingShell shell;
    StoredFileOpener opener(shell);
    // open() gives a message on refusal and no value on success. An unexpected success therefore
    // compares as an empty string and fails.
    QCOMPARE(opener.open(suffix, QByteArray("MZ")).value_or(QString()), refusal);
    QVERIFY(shell.opened.isEmpty());
    // Refused before any work: the shell was not asked and no temporary file was made.
    QVERIFY(opener.paths().isEmpty());
}

void StoredFilesTest::openingRefusesAPictureThatDoesNotDecode()
{
    RecordingShell shell;
    StoredFileOpener opener(shell);
    // Jpg is an accepted suffix, so it is the decoding that refuses. The length of 4 keeps the
    // zero byte at the end.
    QCOMPARE(opener.open(QStringLiteral("Jpg"), QByteArray("MZ\x90\x00", 4)).value_or(QString()),
             QStringLiteral("附件图片已损坏，不能打开。"));
    QVERIFY(shell.opened.isEmpty());
}

void StoredFilesTest::openedFileHoldsExactlyItsBytesUntilDiscarded()
{
    RecordingShell shell;
    StoredFileOpener opener(shell);
    // No value means the file was opened. The suffix is given as Pdf, but the file on disk is
    // expected to end in .pdf.
    QVERIFY(!opener.open(QStringLiteral("Pdf"), QByteArray(5000, 'a')));
    QVERIFY(!opener.open(QStringLiteral("pdf"), QByteArray("%PDF-small")));
    QCOMPARE(shell.opened.size(), 2);
    for (const QString &path : shell.opened) {
        QVERIFY(path.startsWith(QDir::tempPath()));
        QVERIFY(path.endsWith(QStringLiteral(".pdf")));
    }
    // Two attachments of the same type need paths of their own, or the second would overwrite the
    // first while a program still shows it.
    QVERIFY(shell.opened[0] != shell.opened[1]);
    // Ten bytes after an opening of 5000: leftovers from the longer content would show here.
    QCOMPARE(readFile(shell.opened[1]), QByteArray("%PDF-small"));

    // From here the shell reports failure, which open() must pass on as a message of its own.
    shell.succeed = false;
    QCOMPARE(opener.open(QStringLiteral("xlsx"), QByteArray("PK")).value_or(QString()),
             QStringLiteral("没有能打开该附件的程序。"));

    // The files have to outlive open(), because the program started by a shell reads them later.
    // discard() is what removes them.
    opener.discard();
    for (const QString &path : shell.opened)
        QVERIFY(!QFile::exists(path));
}

NORVANE_TEST_CLASS(StoredFilesTest)

#include "StoredFilesTest.moc"
