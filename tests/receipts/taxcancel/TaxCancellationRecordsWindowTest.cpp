/*
 * Drives the records window as a user would: it fills the two date boxes, presses the button,
 * clicks a row and reads both grids back as joined text. The upper grid lists the records of the
 * range, and a click on one of them fills the lower grid with its books. Each test builds its own
 * rig, so dates, lists and collected prompts start fresh.
 */
#include "DemoWindowRig.h"
#include "FlexGrid.h"
#include "TaxCancellationFixture.h"
#include "TaxCancellationRecordsWindow.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QLineEdit>
#include <QTest>

namespace {

// 00001 cancelled A2 and D1 on the first of March, 00002 (super-user) A10 late on the
// last of March, 00003 TW in April.
const char *const Records = R"sql(
INSERT INTO "票据税务注销记录" ("注销记录编号", "流水号", "注销日期", "注销数量", "注销人") VALUES
    ('00003', 3, '2026-04-01', 1, '1003'), ('00001', 1, '2026-03-01', 2, '1003'),
    ('00002', 2, '2026-03-31 23:30:00', 1, '超级用户');
INSERT INTO "票据税务注销清单" ("注销记录编号", "入库单编号", "注销份数") VALUES
    ('00001', 'D1', 5), ('00001', 'A2', 3), ('00002', 'A10', 4);
)sql";

struct Rig : DemoWindowRig<TaxCancellationRecordsWindow> {
    Rig() : DemoWindowRig(Fixture{QString::fromUtf8(TaxCancellationCompany) + QString::fromUtf8(Records)}) {}
    FlexGrid *records() { return get<FlexGrid>("MSFlexGrid1"); }
    FlexGrid *lines() { return get<FlexGrid>("MSFlexGrid2"); }
    void range(const char *from, const char *to)
    {
        get<QLineEdit>("Text1_0")->setText(QString::fromUtf8(from));
        get<QLineEdit>("Text1_1")->setText(QString::fromUtf8(to));
        click("Command1");
    }
};

// Starts at row 1 because row 0 holds the headings, so a grid with headings alone gives an empty
// list.
QStringList rows(FlexGrid *grid)
{
    QStringList out;
    for (int r = 1; r < grid->rows(); ++r)
        out << grid->rowTexts(r).join(u'|');
    return out;
}

} // namespace

class TaxCancellationRecordsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheCurrentYear();
    void listsTheRangeAndTheBooksOfARecord();
    void aClickListsTheBooksOfTheRecordListed();
    void reportsAnUnreadableDateKeepingTheList_data();
    void reportsAnUnreadableDateKeepingTheList();
};

// The expected bounds follow the clock: during 2026 they are 2026/01/01 and 2026/12/31.
void TaxCancellationRecordsWindowTest::opensOnTheCurrentYear()
{
    Rig r;
    const QString year = QString::number(QDate::currentDate().year());
    QCOMPARE(r.window->windowTitle(), QStringLiteral("票据注销记录"));
    QCOMPARE(r.get<QLineEdit>("Text1_0")->text(), year + QStringLiteral("/01/01"));
    QCOMPARE(r.get<QLineEdit>("Text1_1")->text(), year + QStringLiteral("/12/31"));
    QCOMPARE(r.records()->rowTexts(0), (QStringList{"序", "编号", "注销日期", "注销人", "注销数量"}));
}

void TaxCancellationRecordsWindowTest::listsTheRangeAndTheBooksOfARecord()
{
    Rig r;
    r.range("2026/03/01", "2026/03/31");
    QCOMPARE(rows(r.records()), (QStringList{"1|00001|2026/03/01|李会计|2", "2|00002|2026/03/31|超级用户|1"}));
    clickCell(r.records(), 1, 2);
    QCOMPARE(rows(r.lines()),
             (QStringList{"1|物业服务费收据|A2|2026/5/2|0201-0203|3", "2|停车费定额发票|D1|2026/5/1|0301-0305|5"}));
    // A refresh keeps the books of the record clicked.
    r.range("2026/04/01", "2026/04/30");
    QCOMPARE(rows(r.records()), QStringList{"1|00003|2026/04/01|李会计|1"});
    // One heading row plus the two books of 00001, although that record is no longer in the upper
    // grid.
    QCOMPARE(r.lines()->rows(), 3);
    QVERIFY(r.prompt.texts().isEmpty());
}

// The books are those of the record the row was filled from, whatever its cells say.
void TaxCancellationRecordsWindowTest::aClickListsTheBooksOfTheRecordListed()
{
    Rig r;
    r.range("2026/03/01", "2026/03/31");
    // The cell now names 00002, whose only book is A10. A click that read the cell would list A10
    // instead of the two books of 00001.
    r.records()->setText(1, 1, QStringLiteral("00002"));
    clickCell(r.records(), 1, 2);
    QCOMPARE(rows(r.lines()),
             (QStringList{"1|物业服务费收据|A2|2026/5/2|0201-0203|3", "2|停车费定额发票|D1|2026/5/1|0301-0305|5"}));
    QVERIFY(r.prompt.texts().isEmpty());
}

void TaxCancellationRecordsWindowTest::reportsAnUnreadableDateKeepingTheList_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("no such month") << "2026/13/01";
    // This is a real calendar date, so parsing alone would accept it; refusing it takes a lower
    // bound as well.
    QTest::newRow("before the server's first day") << "1752/12/31";
}

void TaxCancellationRecordsWindowTest::reportsAnUnreadableDateKeepingTheList()
{
    QFETCH(QString, from);
    Rig r;
    r.range("2026/03/01", "2026/03/31");
    // The valid range before this one fills the grid, so there are two rows that a refused range
    // could lose. The temporary byte array lives until the call ends, which keeps the pointer
    // valid.
    r.range(from.toUtf8().constData(), "2026/03/31");
    // Exactly one message in total also shows that the valid range raised none.
    QCOMPARE(r.prompt.texts(), QStringList{"日期范围不是有效的日期"});
    QCOMPARE(rows(r.records()).size(), 2);
}

NORVANE_TEST_CLASS(TaxCancellationRecordsWindowTest)
#include "TaxCancellationRecordsWindowTest.moc"
