/*
 * Checks how a bank file reaches the disk and the shell, and what the user is told when it does
 * not. writeAndOpen() takes finished bytes, while writeSheet() first has BankFiles build them from
 * a stored sheet, so errors of the sheet or the database belong to the second. The returned bool
 * tells whether the file was written, not whether it could be opened. The rig's prompt and shell
 * record what they were asked, and answers are queued before the call.
 */
#include "BankFileWriter.h"
#include "Database.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString OneChequeLine = QStringLiteral(R"(
INSERT INTO "报销支付确认清单" ("报销支付单编号", "单位", "金额") VALUES ('支票-2026-00001', '甲', 1);
)");

// A session on a small database, with the test's prompt and shell.
struct Rig {
    TestDatabase db{OneChequeLine};
    ScriptedPrompt prompt;
    RecordingShell shell;
    // Declared after the prompt and the shell it is given, so it is built after them and destroyed
    // before them.
    Session session{prompt, shell};
    QTemporaryDir dir;
    // A failed QVERIFY here returns from the constructor only: the failure is recorded, but the
    // body of the test still runs.
    Rig() { QVERIFY(session.openConnection(db.target())); }
    // The folder is not created here. The writer has to make it, and tests can take its absence as
    // proof that nothing was written.
    QString folder() const { return dir.filePath(QStringLiteral("out")); }
    QString path(const QString &name) const { return QDir(folder()).filePath(name); }
};

const BankFiles::File File{QStringLiteral("现金_20261227_现金-2026-00001.TXT"), QByteArray("1.00|a|b|c|d|e\r\n")};

} // namespace

class BankFileWriterTest : public QObject {
    Q_OBJECT
private slots:
    void writesIntoTheFolderAndOpensIt();
    void existingFileIsReplacedOnlyAfterYes_data();
    void existingFileIsReplacedOnlyAfterYes();
    void failedWriteIsShown_data();
    void failedWriteIsShown();
    void fileThatCannotBeOpenedIsStillWritten();
    void sheetWithoutLinesWritesNothingAndSaysSo();
    void databaseErrorIsShownAndWritesNothing();
    void sheetIsWrittenUnderItsName();
};

void BankFileWriterTest::writesIntoTheFolderAndOpensIt()
{
    Rig rig;
    QVERIFY(BankFileWriter::writeAndOpen(rig.session, File, rig.folder()));
    QCOMPARE(contentOf(rig.path(File.name)), File.bytes);
    QCOMPARE(rig.shell.opened, QStringList{rig.path(File.name)});
    QVERIFY(rig.prompt.shown().isEmpty());
}

void BankFileWriterTest::existingFileIsReplacedOnlyAfterYes_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void BankFileWriterTest::existingFileIsReplacedOnlyAfterYes()
{
    QFETCH(bool, yes);
    Rig rig;
    QDir().mkpath(rig.folder());
    writeFile(rig.path(File.name), "earlier");
    rig.prompt.answerQuestion(yes);

    QCOMPARE(BankFileWriter::writeAndOpen(rig.session, File, rig.folder()), yes);
    // The message shows the path with the platform's separators, while the shell below gets it
    // with Qt's forward slashes.
    QCOMPARE(rig.prompt.texts(),
             QStringList{QStringLiteral("文件%1已存在，是否替换？").arg(QDir::toNativeSeparators(rig.path(File.name)))});
    QCOMPARE(contentOf(rig.path(File.name)), yes ? File.bytes : QByteArray("earlier"));
    // After a no the earlier file is not opened either, so the user does not take it for the new
    // one.
    QCOMPARE(rig.shell.opened, yes ? QStringList{rig.path(File.name)} : QStringList());
}

void BankFileWriterTest::failedWriteIsShown_data()
{
    QTest::addColumn<bool>("folderInPlaceOfFile");
    QTest::addColumn<QString>("reason");
    // A plain file where the folder should be: nothing can be written below it.
    QTest::newRow("file in place of the folder") << false << "路径中有同名的文件";
    // A folder is not offered for replacing.
    QTest::newRow("folder in place of the file") << true << "已有同名的文件夹";
}

void BankFileWriterTest::failedWriteIsShown()
{
    QFETCH(bool, folderInPlaceOfFile);
    QFETCH(QString, reason);
    Rig rig;
    if (folderInPlaceOfFile)
        QVERIFY(QDir().mkpath(rig.path(File.name)));
    else
        writeFile(rig.folder(), "not a folder");
    QVERIFY(!BankFileWriter::writeAndOpen(rig.session, File, rig.folder()));
    // The list holds the failure alone, so no question about replacing came before it, even where
    // a folder already has the file's name.
    QCOMPARE(rig.prompt.texts(),
             QStringList{QStringLiteral("文件%1写入失败：%2").arg(QDir::toNativeSeparators(rig.path(File.name)), reason)});
    QCOMPARE(rig.prompt.shown().first().icon, Prompt::Icon::Warning);
    QVERIFY(rig.shell.opened.isEmpty());
}

void BankFileWriterTest::fileThatCannotBeOpenedIsStillWritten()
{
    Rig rig;
    // The shell now reports failure. The file stays and the result is still true; the user just
    // gets a message that it has to be opened by other means.
    rig.shell.succeed = false;
    QVERIFY(BankFileWriter::writeAndOpen(rig.session, File, rig.folder()));
    QCOMPARE(contentOf(rig.path(File.name)), File.bytes);
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("文件%1已生成，但无法打开")
                                                 .arg(QDir::toNativeSeparators(rig.path(File.name)))});
}

void BankFileWriterTest::sheetWithoutLinesWritesNothingAndSaysSo()
{
    Rig rig;
    const BankFiles files(rig.session.db());
    QVERIFY(!BankFileWriter::writeSheet(rig.session, files, QStringLiteral("支票-2026-00002"), PaymentMethod::Cheque,
                                        QStringLiteral("20261227"), rig.folder()));
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("支付确认单支票-2026-00002没有可写入的明细，未生成文件")});
    // The only stored sheet is 00001, so 00002 has no lines. That is found out before the folder
    // is made, and no empty file is left behind.
    QVERIFY(!QFileInfo::exists(rig.folder()));
    QVERIFY(rig.shell.opened.isEmpty());
}

void BankFileWriterTest::databaseErrorIsShownAndWritesNothing()
{
    Rig rig;
    const BankFiles files(rig.session.db());
    // The very first statement fails, which is the one reading the sheet. writeSheet() turns the
    // error into one prompt and returns false instead of letting it reach the caller.
    rig.session.db().failStatementForTest(1);
    QVERIFY(!BankFileWriter::writeSheet(rig.session, files, QStringLiteral("支票-2026-00001"), PaymentMethod::Cheque,
                                        QStringLiteral("20261227"), rig.folder()));
    QCOMPARE(rig.prompt.shown().size(), 1);
    QVERIFY(!QFileInfo::exists(rig.folder()));
    QVERIFY(rig.shell.opened.isEmpty());
}

void BankFileWriterTest::sheetIsWrittenUnderItsName()
{
    Rig rig;
    const BankFiles files(rig.session.db());
    QVERIFY(BankFileWriter::writeSheet(rig.session, files, QStringLiteral("支票-2026-00001"), PaymentMethod::Cheque,
                                       QStringLiteral("20261227"), rig.folder()));
    // The name is made of the method, the date passed in and the sheet number. Only the heading
    // line is compared, in GBK and with CR LF, so this test does not fix the layout of the lines
    // after it.
    const QString path = rig.path(QStringLiteral("支票_20261227_支票-2026-00001.TXT"));
    QCOMPARE(rig.shell.opened, QStringList{path});
    QVERIFY(contentOf(path).startsWith(QByteArray(QStringEncoder("GBK").encode(QStringLiteral("支票开票清单\r\n")))));
}

NORVANE_TEST_CLASS(BankFileWriterTest)

#include "BankFileWriterTest.moc"
