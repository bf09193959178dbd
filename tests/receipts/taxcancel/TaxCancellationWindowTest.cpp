/*
 * Exercises the cancellation window through its widgets: marking books in the grid, typing a
 * number and a note, pressing save and answering the question that follows. Results are read from
 * three places, namely the prompts shown, the database and the widgets. After a successful save
 * the window must reload and clear its boxes, while after a refusal it must keep the list and the
 * entry so the user can correct it. The last test opens the window on the demo data and goes on to
 * the records window.
 */
#include "DemoWindowRig.h"
#include "FlexGrid.h"
#include "TaxCancellationRecordsWindow.h"
#include "TaxCancellationFixture.h"
#include "TaxCancellationWindow.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

using W = TaxCancellationWindow;

// Logs in as 1003, the user number that a save is later expected to store as canceller.
LoginFields clerk()
{
    LoginFields f;
    f.gUserNo = QStringLiteral("1003");
    return f;
}

struct Rig : DemoWindowRig<W> {
    Rig() : DemoWindowRig(Fixture{QString::fromUtf8(TaxCancellationCompany), clerk()}) {}
    FlexGrid *grid() { return get<FlexGrid>("MSFlexGrid1"); }
    QStringList column(int col)
    {
        // Skips the heading in row 0 and returns one column from top to bottom, so a comparison
        // also checks the row order.
        QStringList out;
        for (int r = 1; r < grid()->rows(); ++r)
            out << grid()->text(r, col);
        return out;
    }
};

} // namespace

class TaxCancellationWindowTest : public QObject {
    Q_OBJECT
private slots:
    void listsTheBooksAndProposes();
    void savesTheMarkedBooks();
    void refusesATakenNumber();
    void refusesATextLongerThanItsColumn_data();
    void refusesATextLongerThanItsColumn();
    void reportsAFailedLoadStayingUsable();
    void opensOnTheDemoWithItsRecordsWindow();
};

void TaxCancellationWindowTest::listsTheBooksAndProposes()
{
    Rig r;
    QCOMPARE(r.window->windowTitle(), QStringLiteral("票据注销处理"));
    QCOMPARE(itemTexts(r.get<QComboBox>("Combo1")),
             (QStringList{"全部", "DE05 停车费定额发票", "SJ01 物业服务费收据"}));
    QCOMPARE(r.column(W::Number), (QStringList{"D1", "A2", "TW", "A10"}));
    // Cuts the row off before the Id column, so the internal id is not compared. The empty second
    // cell is the mark, not yet set.
    QCOMPARE(r.grid()->rowTexts(2).mid(0, W::Id),
             (QStringList{"2", "", "A2", "物业服务费收据", "0201", "0203", "3", "2026-05-02", "2026-06-01",
                          "江南花园管理处", "王芳", "2026-06-11", "2026-06-10", "已用完"}));
    QCOMPARE(r.get<QLineEdit>("Text8")->text(), QStringLiteral("00001"));
}

void TaxCancellationWindowTest::savesTheMarkedBooks()
{
    Rig r;
    clickCell(r.grid(), 1, W::Mark);
    clickCell(r.grid(), 2, W::Mark);
    QCOMPARE(r.get<QLineEdit>("Text1")->text(), QStringLiteral("2"));
    r.get<QLineEdit>("Text2")->setText(QStringLiteral("年底注销"));
    // The answer has to be set before the click, because the question is asked while the click is
    // being handled.
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts(), (QStringList{"您确定当前选择的票据本要做税务注销处理吗？", "票据注销处理成功！"}));
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据税务注销清单\" WHERE \"注销记录编号\" = '00001'")).toInt(), 2);
    QCOMPARE(r.scalar(QStringLiteral("SELECT \"注销人\" || '|' || \"注销说明\" FROM \"票据税务注销记录\"")).toString(),
             QStringLiteral("1003|年底注销"));
    QCOMPARE(r.column(W::Number), (QStringList{"TW", "A10"}));
    // The remaining books were rows 3 and 4 and are numbered from 1 again after the reload.
    QCOMPARE(r.column(W::Index), (QStringList{"1", "2"}));
    QCOMPARE(r.get<QLineEdit>("Text8")->text(), QStringLiteral("00002"));
    QVERIFY(r.get<QLineEdit>("Text1")->text().isEmpty());
    QVERIFY(r.get<QLineEdit>("Text2")->text().isEmpty());
}

void TaxCancellationWindowTest::refusesATakenNumber()
{
    Rig r;
    // Inserted after the window has opened, so its number box still holds 00001, which is now
    // taken.
    r.session.db().exec(QStringLiteral("INSERT INTO \"票据税务注销记录\" (\"注销记录编号\") VALUES ('00001')"));
    clickCell(r.grid(), 1, W::Mark);
    r.prompt.answerQuestion(true);
    r.click("Command2");
    // The question comes first and the refusal after it, so the last text is the one to check.
    QCOMPARE(r.prompt.texts().last(), QStringLiteral("你输入的注销记录编号已经存在，请输入新的编号"));
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据税务注销清单\"")).toInt(), 0);
    QCOMPARE(r.column(W::Number).size(), 4);
    // The book is still marked, so the user only has to change the number and save again.
    QCOMPARE(r.get<QLineEdit>("Text1")->text(), QStringLiteral("1"));
}

void TaxCancellationWindowTest::refusesATextLongerThanItsColumn_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Both texts are one character over their limit. The note also shows that characters are
    // counted, not bytes: 101 of these take 303 bytes in UTF-8.
    QTest::newRow("number") << "Text8" << QStringLiteral("0").repeated(51) << "注销记录编号不能超过50个字符（现有51个）";
    QTest::newRow("note") << "Text2" << QStringLiteral("注").repeated(101) << "注销说明不能超过100个字符（现有101个）";
}

void TaxCancellationWindowTest::refusesATextLongerThanItsColumn()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Rig r;
    clickCell(r.grid(), 1, W::Mark);
    r.get<QLineEdit>(qPrintable(box))->setText(text);
    r.prompt.answerQuestion(true);
    r.click("Command2");
    QCOMPARE(r.prompt.texts().last(), message);
    QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM \"票据税务注销记录\"")).toInt(), 0);
    // Row 1, marked above, is D1, so this is the book that a partial save would have stamped.
    QVERIFY(r.scalar(QStringLiteral("SELECT \"税务注销日期\" FROM \"票据入库单\" WHERE \"入库单编号\" = 'D1'")).isNull());
    QCOMPARE(r.column(W::Number).size(), 4);
    QCOMPARE(r.get<QLineEdit>(qPrintable(box))->text(), text);
}

void TaxCancellationWindowTest::reportsAFailedLoadStayingUsable()
{
    Rig r;
    // Dropped once the window is open, so the failure strikes a reload and not the opening.
    r.session.db().exec(QStringLiteral("DROP TABLE \"票据税务注销记录\""));
    QComboBox *types = r.get<QComboBox>("Combo1");
    types->setCurrentIndex(2);
    // QComboBox sends activated only when a user picks an entry, not when code sets the index, so
    // the signal is sent by hand. Index 2 is SJ01, after the entry for all types and DE05.
    emit types->activated(2);
    QCOMPARE(r.prompt.texts().size(), 1);
    QVERIFY(r.grid()->isVisible());
    QVERIFY(r.window->isEnabled());
}

void TaxCancellationWindowTest::opensOnTheDemoWithItsRecordsWindow()
{
    DemoWindowRig<W> r;
    QCOMPARE(r.get<FlexGrid>("MSFlexGrid1")->text(1, W::Number), QStringLiteral("2024-00000003"));
    QCOMPARE(r.get<QLineEdit>("Text8")->text(), QStringLiteral("00002"));
    r.click("Command3");
    TaxCancellationRecordsWindow *records = nullptr;
    // The records window is a top-level window of its own, so it is searched for in the
    // application. The visibility test passes over hidden windows of the same type.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<TaxCancellationRecordsWindow *>(w); found && found->isVisible())
            records = found;
    QVERIFY(records);
    // Closed here so that it does not stay open during later tests.
    records->close();
}

NORVANE_TEST_CLASS(TaxCancellationWindowTest)
#include "TaxCancellationWindowTest.moc"
