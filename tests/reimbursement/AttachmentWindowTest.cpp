#include "AttachmentWindow.h"
#include "DemoWindowRig.h"
#include "TestRegistry.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

// Line 10: three records, sheets 2, NULL and 3, the first with a picture and a PDF;
// line 11: one record with a purchase order and a file of a refused type; line 12: none.
const char *const Attachments = R"(
INSERT INTO "报销附件" ("ID", "报销单明细ID", "附件类型", "金额", "附件数量", "票据编号", "合同编号", "采购单编号") VALUES
    (1, 10, '发票', 12.5, 2, 'F-1', 'HT-1', NULL),
    (2, 10, '收据', NULL, NULL, 'F-2', NULL, NULL),
    (3, 10, '其他', 30, 3, 'F-3', NULL, NULL),
    (4, 11, '合同', 99, 1, 'F-4', NULL, 'CG-9');
INSERT INTO "报销附件图片" ("ID", "附件ID", "后缀", "J图片", "J图标") VALUES
    (1, 1, 'Jpg',
     X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C49444154789C63F8CFC0000003010100C9FE92EF0000000049454E44AE426082',
     X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C49444154789C63F8CFC0000003010100C9FE92EF0000000049454E44AE426082'),
    (2, 1, 'pdf', X'255044462D312E340A25E2E3CFD3', NULL),
    (3, 4, 'exe', X'4D5A9000', NULL);
)";

using Mode = AttachmentWindow::Mode;

// Opens the window on one line with the shared rows above and wraps the lookups and clicks that
// the tests repeat. SQL passed as more is appended to the shared rows, so it needs IDs beyond
// records 1 to 4.
struct Rig : DemoWindowRig<AttachmentWindow> {
    Rig(qint64 line, Mode mode, const QString &more = {})
        : DemoWindowRig(Fixture{QString::fromUtf8(Attachments) + more, clerk()}, line, mode)
    {
    }

    static LoginFields clerk()
    {
        LoginFields f;
        f.gUserNo = QStringLiteral("1003");
        return f;
    }
    // Index 5 is a QPlainTextEdit, not a QLineEdit, so loops over the boxes skip it and fetch it
    // by its own type. The temporary UTF-8 name lives until the end of the full expression, long
    // enough for get().
    QLineEdit *box(int i) { return get<QLineEdit>(QStringLiteral("Text1(%1)").arg(i).toUtf8().constData()); }
    QString counter() { return get<QLabel>("labCount")->text(); }
    QListWidget *strip() { return get<QListWidget>("MSFlexGrid3"); }
    // visualItemRect() gives viewport coordinates, so the events go to the viewport and not to the
    // list itself. The strip must hold more than i files.
    void doubleClickFile(int i)
    {
        QListWidget *s = strip();
        const QPoint at = s->visualItemRect(s->item(i)).center();
        QTest::mouseClick(s->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s->viewport(), Qt::LeftButton, {}, at);
    }
    void clickFile(int i)
    {
        QListWidget *s = strip();
        QTest::mouseClick(s->viewport(), Qt::LeftButton, {}, s->visualItemRect(s->item(i)).center());
    }
    int count(const char *table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromUtf8(table))).toInt(); }
    // QApplication::focusWidget() is null while no window of the application is active, so a test
    // that compares the focus has to call this first.
    bool activate()
    {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }
};

// Gives an empty string when the file can't be opened for writing. The QFile is closed and its
// buffer flushed as the function returns, so the window reads a complete file.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

} // namespace

// Slots share no state: each builds its own rig with freshly loaded rows. Since the Q_OBJECT class
// sits in a .cpp file, its moc output has to be included at the end.
class AttachmentWindowTest : public QObject {
    Q_OBJECT
private slots:
    void lineWithoutRecordsWaitsForANewOne();
    void showsTheFirstRecordWithTheSheetTotal();
    void purchaseOrderPanelFollowsTheRecord();
    void reviewModeOnlyPagesAndOpens();
    void deleteShowsTheNeighbour_data();
    void deleteShowsTheNeighbour();
    void failedDeleteLeavesTheRecordToRetry();
    void amountBoxKeys();
    void savingANewRecord();
    void saveWithoutAmountIsRefused();
    void movingOffersToSaveTheEdits();
    void documentChosenWhileTypingIsSavedWithTheRecord();
    void pictureAddedThenDeleted();
    void documentAddedToTheShownRecordIsStored();
    void refusedFileSaysWhy();
    void previousFromARecordWithoutType();
    void openingARefusedSuffix();
    void openedFileIsRemovedOnClose();
    void demoLineOpensInReviewMode();
};

void AttachmentWindowTest::lineWithoutRecordsWaitsForANewOne()
{
    Rig rig(12, Mode::Edit);
    QCOMPARE(rig.counter(), QStringLiteral("第 0 份  共 0 份  票据张数合计：0\n您可以输入新的附件内容"));
    QCOMPARE(rig.get<QComboBox>("Combo1")->currentText(), QStringLiteral("发票"));
    for (int i = 0; i < 7; ++i)
        if (i != 5)
            QCOMPARE(rig.box(i)->text(), QString());
    QCOMPARE(rig.strip()->count(), 0);
    // Adding a picture needs a stored record, while a document can be chosen before the record is
    // saved. Deleting a file needs a selected one, and here the strip is empty.
    QVERIFY(!rig.get<QPushButton>("Label1(1)")->isEnabled());
    QVERIFY(rig.get<QPushButton>("Label1(6)")->isEnabled());
    QVERIFY(!rig.get<QPushButton>("Label1(2)")->isEnabled());
}

void AttachmentWindowTest::showsTheFirstRecordWithTheSheetTotal()
{
    Rig rig(10, Mode::Edit);
    // The total covers the whole line, not the shown record: 2 sheets, NULL counted as none, and 3
    // give 5. It therefore stays the same while paging.
    QCOMPARE(rig.counter(), QStringLiteral("第 1 份  共 3 份  票据张数合计：5"));
    QCOMPARE(rig.box(0)->text(), QStringLiteral("12.50"));
    QCOMPARE(rig.box(2)->text(), QStringLiteral("F-1"));
    QCOMPARE(rig.strip()->count(), 2);
    QVERIFY(rig.get<QPushButton>("Command6")->isEnabled()); // a contract number
    rig.click("Command2");
    QCOMPARE(rig.counter(), QStringLiteral("第 2 份  共 3 份  票据张数合计：5"));
    QCOMPARE(rig.box(0)->text(), QString()); // a NULL amount
    QCOMPARE(rig.box(1)->text(), QString());
    QCOMPARE(rig.get<QComboBox>("Combo1")->currentText(), QStringLiteral("收据"));
    QCOMPARE(rig.strip()->count(), 0);
    QVERIFY(!rig.get<QPushButton>("Command6")->isEnabled());
}

void AttachmentWindowTest::purchaseOrderPanelFollowsTheRecord()
{
    // isVisible() is true only when the window around the panel is shown too. This first check
    // thus proves that a rig shows its window; without it the negative check below would mean
    // nothing.
    Rig with(11, Mode::Review);
    QVERIFY(with.get<QWidget>("Picture1")->isVisible());
    QCOMPARE(with.box(6)->text(), QStringLiteral("CG-9"));
    Rig without(10, Mode::Review);
    QVERIFY(!without.get<QWidget>("Picture1")->isVisible());
}

void AttachmentWindowTest::reviewModeOnlyPagesAndOpens()
{
    Rig rig(10, Mode::Review);
    QVERIFY(rig.activate());
    for (int i = 0; i < 7; ++i)
        if (i != 5)
            QVERIFY2(rig.box(i)->isReadOnly(), qPrintable(QString::number(i)));
    QVERIFY(rig.get<QPlainTextEdit>("Text1(5)")->isReadOnly());
    QVERIFY(!rig.get<QComboBox>("Combo1")->isEnabled());
    for (const char *hidden : {"Command3", "Command5", "Label1(1)", "Label1(2)", "Label1(6)"}) {
        QVERIFY2(!rig.get<QPushButton>(hidden)->isVisible(), hidden);
        QVERIFY2(!rig.get<QPushButton>(hidden)->isEnabled(), hidden);
    }
    rig.box(2)->setFocus();
    QTest::keyClicks(rig.box(2), QStringLiteral("xyz"));
    QCOMPARE(rig.box(2)->text(), QStringLiteral("F-1"));
    QTest::keyClick(rig.box(2), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), rig.get<QPlainTextEdit>("Text1(5)"));

    rig.doubleClickFile(1);
    QCOMPARE(rig.shell.opened.size(), 1);
    QVERIFY(rig.shell.opened[0].endsWith(QStringLiteral(".pdf")));

    // Records 2 and 3, then one click too many. In Edit mode that click starts a new record
    // instead, see savingANewRecord().
    rig.click("Command2");
    rig.click("Command2");
    rig.click("Command2"); // past the last: the last stays
    QCOMPARE(rig.counter(), QStringLiteral("第 3 份  共 3 份  票据张数合计：5"));
    QCOMPARE(rig.box(2)->text(), QStringLiteral("F-3"));
    QVERIFY(rig.prompt.shown().isEmpty());
}

// Qt Test calls this first and then runs deleteShowsTheNeighbour() once per row. When the first
// record is deleted, the next one takes its place; from the middle or the end the one before is
// shown; after the only record the window waits for a new one.
void AttachmentWindowTest::deleteShowsTheNeighbour_data()
{
    QTest::addColumn<qint64>("line");
    QTest::addColumn<int>("record"); // 1-based place of the deleted record
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("shownBill");
    QTest::addColumn<int>("filesLeft");
    // Record 1 takes its 2 sheets and both its files with it: 5 - 2 = 3 sheets and 3 - 2 = 1 file
    // remain.
    QTest::newRow("first") << qint64(10) << 1 << QStringLiteral("第 1 份  共 2 份  票据张数合计：3") << "F-2" << 1;
    QTest::newRow("middle") << qint64(10) << 2 << QStringLiteral("第 1 份  共 2 份  票据张数合计：5") << "F-1" << 3;
    QTest::newRow("last") << qint64(10) << 3 << QStringLiteral("第 2 份  共 2 份  票据张数合计：2") << "F-2" << 3;
    QTest::newRow("only") << qint64(11) << 1 << QStringLiteral("您可以输入新的附件内容") << "" << 2;
}

void AttachmentWindowTest::deleteShowsTheNeighbour()
{
    QFETCH(qint64, line);
    QFETCH(int, record);
    QFETCH(QString, counter);
    QFETCH(QString, shownBill);
    QFETCH(int, filesLeft);
    Rig rig(line, Mode::Edit);
    for (int i = 1; i < record; ++i)
        rig.click("Command2");
    rig.prompt.clear();
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("是否要删除当前的附件？")});
    QCOMPARE(rig.counter(), counter);
    QCOMPARE(rig.box(2)->text(), shownBill);
    QCOMPARE(rig.count("报销附件"), 3);
    QCOMPARE(rig.count("报销附件图片"), filesLeft);
    if (shownBill.isEmpty())
        QCOMPARE(rig.strip()->count(), 0);
}

// A deletion runs as one unit: when its second statement fails, the window still shows the record,
// reports the error and accepts the same click again.
void AttachmentWindowTest::failedDeleteLeavesTheRecordToRetry()
{
    Rig rig(10, Mode::Edit);
    rig.prompt.answerQuestion(true);
    rig.session.db().failStatementForTest(2); // the record itself, after its files
    rig.click("Command5");
    QCOMPARE(rig.prompt.shown().size(), 2);
    const auto &error = rig.prompt.shown()[1];
    QVERIFY2(error.text.startsWith(QStringLiteral("错误描述：测试注入的语句失败")), qPrintable(error.text));
    QCOMPARE(error.title, QStringLiteral("提示"));
    QCOMPARE(error.icon, Prompt::Icon::Information);
    // Still 3, so the work was rolled back: the first statement had already removed the two files
    // of record 1.
    QCOMPARE(rig.count("报销附件图片"), 3);
    QCOMPARE(rig.counter(), QStringLiteral("第 1 份  共 3 份  票据张数合计：5"));
    // An override cursor applies to the whole application and would stay set if the failing path
    // did not restore it.
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    QCOMPARE(rig.counter(), QStringLiteral("第 1 份  共 2 份  票据张数合计：3"));
    QCOMPARE(rig.count("报销附件"), 3);
}

// A character the box refuses is swallowed and sends the focus on: the second point goes from box
// 0 to box 3, the letter from box 1 to box 2. Backspace still edits.
void AttachmentWindowTest::amountBoxKeys()
{
    Rig rig(12, Mode::Edit);
    QVERIFY(rig.activate());
    QLineEdit *amount = rig.box(0);
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("1.5"));
    QCOMPARE(amount->text(), QStringLiteral("1.5"));
    QTest::keyClick(amount, Qt::Key_Period); // a second point: dropped, the focus moves on
    QCOMPARE(QApplication::focusWidget(), rig.box(3));
    QCOMPARE(amount->text(), QStringLiteral("1.50")); // rewritten on leaving the box
    QTest::keyClick(amount, Qt::Key_X);
    QCOMPARE(amount->text(), QStringLiteral("1.50"));

    QLineEdit *sheets = rig.box(1);
    sheets->setFocus();
    QTest::keyClicks(sheets, QStringLiteral("3a"));
    QCOMPARE(sheets->text(), QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), rig.box(2));
    QTest::keyClick(sheets, Qt::Key_Backspace);
    QCOMPARE(sheets->text(), QString());
}

// A new record may be stored without a picture: the prompt asks for one but does not stop the
// save.
void AttachmentWindowTest::savingANewRecord()
{
    Rig rig(10, Mode::Edit);
    for (int i = 0; i < 3; ++i)
        rig.click("Command2"); // past the last record: a new one
    QCOMPARE(rig.counter(), QStringLiteral("您可以输入新的附件内容"));
    QCOMPARE(rig.strip()->count(), 0);
    QVERIFY(!rig.get<QPushButton>("Label1(1)")->isEnabled());
    rig.box(0)->setText(QStringLiteral("88"));
    rig.box(1)->setText(QStringLiteral("4"));
    rig.box(2)->setText(QStringLiteral("F-9"));
    rig.click("Command3");
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("请添加票据图片")});
    // The saved record becomes number 4 and its sheets join the total: 5 + 4 = 9.
    QCOMPARE(rig.counter(), QStringLiteral("第 4 份  共 4 份  票据张数合计：9"));
    QVERIFY(rig.get<QPushButton>("Label1(1)")->isEnabled());
    QCOMPARE(rig.scalar(QStringLiteral(R"(SELECT "报销单明细ID" FROM "报销附件" WHERE "票据编号" = 'F-9')")).toInt(), 10);

    // Saved edits are no changes: the move asks nothing.
    rig.prompt.clear();
    rig.click("Command1");
    QCOMPARE(rig.counter(), QStringLiteral("第 3 份  共 4 份  票据张数合计：9"));
    QVERIFY(rig.prompt.shown().isEmpty());
}

void AttachmentWindowTest::saveWithoutAmountIsRefused()
{
    Rig rig(12, Mode::Edit);
    QVERIFY(rig.activate());
    // The focus starts in another box, so finding it in box 0 below proves that the refusal moved
    // it there.
    rig.box(2)->setFocus();
    rig.click("Command3");
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("必须输入金额")});
    QCOMPARE(QApplication::focusWidget(), rig.box(0));
    QCOMPARE(rig.count("报销附件"), 4);
}

// Three outcomes of leaving an edited record: the save is refused and the move dropped, the edits
// are discarded, or the edits are stored and the move goes on.
void AttachmentWindowTest::movingOffersToSaveTheEdits()
{
    Rig rig(10, Mode::Edit);
    rig.box(1)->clear();
    rig.prompt.answerQuestion(true);
    rig.click("Command2");
    QCOMPARE(rig.prompt.texts(),
             (QStringList{QStringLiteral("是否要保存修改后的数据？"), QStringLiteral("必须输入票据张数")}));
    QCOMPARE(rig.counter(), QStringLiteral("第 1 份  共 3 份  票据张数合计：5")); // the move is abandoned

    rig.prompt.clear();
    rig.prompt.answerQuestion(false);
    rig.click("Command2");
    QCOMPARE(rig.counter(), QStringLiteral("第 2 份  共 3 份  票据张数合计：5"));
    QCOMPARE(rig.scalar(QStringLiteral(R"(SELECT "附件数量" FROM "报销附件" WHERE "ID" = 1)")).toInt(), 2);

    // Record 2 has NULL for amount and sheets, so both are filled in to let the save pass. The
    // total then follows the stored values: 2 + 6 + 3 = 11.
    rig.box(2)->setText(QStringLiteral("F-2b"));
    rig.box(0)->setText(QStringLiteral("7"));
    rig.box(1)->setText(QStringLiteral("6"));
    rig.prompt.answerQuestion(true);
    rig.click("Command1");
    QCOMPARE(rig.counter(), QStringLiteral("第 1 份  共 3 份  票据张数合计：11"));
    QCOMPARE(rig.scalar(QStringLiteral(R"(SELECT "票据编号" FROM "报销附件" WHERE "ID" = 2)")).toString(),
             QStringLiteral("F-2b"));
}

// A document chosen for an unsaved record has no row to belong to yet, so the window keeps it in
// the strip and stores it once the save has given the record an ID.
void AttachmentWindowTest::documentChosenWhileTypingIsSavedWithTheRecord()
{
    QTemporaryDir dir;
    const QByteArray bytes("%PDF-1.4 contract");
    Rig rig(12, Mode::Edit);
    rig.prompt.answerOpenFile(writeFile(dir, QStringLiteral("合同.pdf"), bytes));
    rig.click("Label1(6)");
    QCOMPARE(rig.strip()->count(), 1);
    QCOMPARE(rig.count("报销附件图片"), 3); // not stored before the record is
    rig.box(0)->setText(QStringLiteral("5"));
    rig.click("Command3");
    const qint64 id = rig.scalar(QStringLiteral(R"(SELECT "ID" FROM "报销附件" WHERE "报销单明细ID" = 12)")).toLongLong();
    QCOMPARE(rig.scalar(QStringLiteral(R"(SELECT "J图片" FROM "报销附件图片" WHERE "附件ID" = ?)"), {id}).toByteArray(),
             bytes);
    QCOMPARE(rig.strip()->count(), 1);
}

void AttachmentWindowTest::pictureAddedThenDeleted()
{
    QTemporaryDir dir;
    // A real picture is needed because the window checks the content and not just the suffix, see
    // refusedFileSaysWhy().
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = dir.filePath(QStringLiteral("票.png"));
    QVERIFY(picture.save(path));
    Rig rig(11, Mode::Edit);
    QCOMPARE(rig.strip()->count(), 1);
    rig.prompt.answerOpenFile(path);
    rig.click("Label1(1)");
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("票据图片上传完成")});
    QCOMPARE(rig.strip()->count(), 2);
    // The suffix stored is Jpg although the chosen file is a PNG. Excluding ID 3 leaves only the
    // added row.
    QCOMPARE(rig.scalar(QStringLiteral(R"(SELECT "后缀" FROM "报销附件图片" WHERE "附件ID" = 4 AND "ID" <> 3)")).toString(),
             QStringLiteral("Jpg"));

    QVERIFY(!rig.get<QPushButton>("Label1(2)")->isEnabled());
    // The strip lists the fixture's file first, so item 0 is ID 3; the query after the deletion
    // confirms it.
    rig.clickFile(0);
    QVERIFY(rig.get<QPushButton>("Label1(2)")->isEnabled());
    rig.prompt.answerQuestion(true);
    rig.click("Label1(2)");
    QCOMPARE(rig.strip()->count(), 1);
    QVERIFY(!rig.get<QPushButton>("Label1(2)")->isEnabled());
    QCOMPARE(rig.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "报销附件图片" WHERE "ID" = 3)")).toInt(), 0);
    QCOMPARE(rig.count("报销附件图片"), 3);
}

void AttachmentWindowTest::documentAddedToTheShownRecordIsStored()
{
    QTemporaryDir dir;
    const QByteArray bytes("%PDF-1.4 contract");
    Rig rig(11, Mode::Edit);
    QCOMPARE(rig.strip()->count(), 1);
    rig.prompt.answerOpenFile(writeFile(dir, QStringLiteral("合同.pdf"), bytes));
    rig.click("Label1(6)");
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("文件上传完成")});
    QCOMPARE(rig.strip()->count(), 2);
    QCOMPARE(rig.scalar(QStringLiteral(R"(SELECT "J图片" FROM "报销附件图片" WHERE "附件ID" = 4 AND "ID" <> 3)")).toByteArray(),
             bytes);
}

// Three different reasons: the content is no picture, the suffix is not on the list, and the
// suffix is allowed but the content does not fit it. Nothing is stored, and the strip keeps the
// one file it had.
void AttachmentWindowTest::refusedFileSaysWhy()
{
    QTemporaryDir dir;
    Rig rig(11, Mode::Edit);
    rig.prompt.answerOpenFile(writeFile(dir, QStringLiteral("扫描.Jpg"), "not a picture"));
    rig.click("Label1(1)");
    rig.prompt.answerOpenFile(writeFile(dir, QStringLiteral("工具.exe"), "MZ"));
    rig.click("Label1(6)");
    rig.prompt.answerOpenFile(writeFile(dir, QStringLiteral("合同.docx"), "MZ\x90"));
    rig.click("Label1(6)");
    QCOMPARE(rig.prompt.texts(), (QStringList{QStringLiteral("所选文件不是能识别的图片，不能保存。"),
                                              QStringLiteral("只能添加Doc、Docx、Xls、Xlsx、Pdf文档，文件“工具.exe”不能保存。"),
                                              QStringLiteral("文件“合同.docx”不是能识别的Docx文档，不能保存。")}));
    for (const auto &shown : rig.prompt.shown())
        if (shown.kind == ScriptedPrompt::Kind::Message)
            QCOMPARE(shown.icon, Prompt::Icon::Warning);
    QCOMPARE(rig.strip()->count(), 1);
    QCOMPARE(rig.count("报销附件图片"), 3);
}

void AttachmentWindowTest::previousFromARecordWithoutType()
{
    // Line 13: a record and after it one whose attachment type is NULL.
    Rig rig(13, Mode::Edit, QStringLiteral(R"(
INSERT INTO "报销附件" ("ID", "报销单明细ID", "附件类型", "金额", "附件数量", "票据编号") VALUES
    (5, 13, '发票', 10, 1, 'F-5'), (6, 13, NULL, 20, 2, 'F-6');
)"));
    rig.click("Command2");
    QCOMPARE(rig.counter(), QStringLiteral("第 2 份  共 2 份  票据张数合计：3"));
    // A NULL type leaves the combo box empty. That state must not count as an edit, or the move
    // back below would ask about saving a record nobody touched.
    QCOMPARE(rig.get<QComboBox>("Combo1")->currentText(), QString());
    rig.click("Command1");
    QCOMPARE(rig.counter(), QStringLiteral("第 1 份  共 2 份  票据张数合计：3"));
    QCOMPARE(rig.box(2)->text(), QStringLiteral("F-5"));
    QVERIFY(rig.prompt.shown().isEmpty());

    // Edits of the untyped record are offered for saving before the move.
    rig.click("Command2");
    rig.box(2)->setText(QStringLiteral("F-6b"));
    rig.prompt.answerQuestion(false);
    rig.click("Command1");
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("是否要保存修改后的数据？")});
    QCOMPARE(rig.counter(), QStringLiteral("第 1 份  共 2 份  票据张数合计：3"));
    QCOMPARE(rig.box(2)->text(), QStringLiteral("F-5"));
    QVERIFY(rig.get<QPushButton>("Label1(1)")->isEnabled());
}

// The suffix decides before the shell is involved, so a stored exe leads to a message and no path
// is passed on.
void AttachmentWindowTest::openingARefusedSuffix()
{
    Rig rig(11, Mode::Review);
    rig.doubleClickFile(0);
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("附件的文件类型“exe”不能打开。")});
    QVERIFY(rig.shell.opened.isEmpty());
}

// Stored files are opened from copies on disk that live as long as the window: readable after the
// double click, gone after Command4.
void AttachmentWindowTest::openedFileIsRemovedOnClose()
{
    Rig rig(10, Mode::Review);
    rig.doubleClickFile(0);
    rig.doubleClickFile(1);
    QCOMPARE(rig.shell.opened.size(), 2);
    QFile opened(rig.shell.opened[1]);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QCOMPARE(opened.readAll(), QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3"));
    // Closed before the window is, since on Windows an open handle would keep the file from being
    // deleted.
    opened.close();
    rig.click("Command4");
    QVERIFY(!rig.window->isVisible());
    for (const QString &path : rig.shell.opened)
        QVERIFY2(!QFile::exists(path), qPrintable(path));
}

// Uses the demo company's data in place of the rows above, and so the base rig. The helpers of Rig
// are not available there, which is why the clicks are written out.
void AttachmentWindowTest::demoLineOpensInReviewMode()
{
    DemoWindowRig<AttachmentWindow> rig(DemoCompany{}, qint64(1), Mode::Review);
    QCOMPARE(rig.get<QLabel>("labCount")->text(), QStringLiteral("第 1 份  共 2 份  票据张数合计：3"));
    auto *strip = rig.get<QListWidget>("MSFlexGrid3");
    QCOMPARE(strip->count(), 1);
    const QPoint at = strip->visualItemRect(strip->item(0)).center();
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(strip->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(rig.shell.opened.size(), 1);
    QVERIFY(rig.prompt.shown().isEmpty());
}

NORVANE_TEST_CLASS(AttachmentWindowTest)

#include "AttachmentWindowTest.moc"
