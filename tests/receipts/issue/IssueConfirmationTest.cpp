#include "FailingStatements.h"
#include "Refusal.h"
#include "IssueConfirmation.h"
#include "Database.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <QTest>

namespace {

using Confirmation = IssueConfirmation;

// Books of group 1, in stock unless said:
// B1  ordinary, receipts 00001001-00001003 without face value, all blank;
// B2  fixed amount (10 yuan), receipts 0501-0505: 0501 written out and paid, 0502
//     voided, 0503 carries an issuing department only, 0504 and 0505 blank;
// B3  ordinary with face value 12.5, receipts 998-1001 (the width 3 is a minimum);
// B4  issued already;
// B5  no receipts at all.
const char *const Books = R"sql(
INSERT INTO "票据入库单" ("入库单编号", "流水号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间",
                          "状态") VALUES
    ('B1', 1, 1, 'SJ01', 3, '00001001', '00001003', '2026-01-05', '在库'),
    ('B2', 2, 1, 'DE10', 5, '0501', '0505', '2026-01-05', '在库'),
    ('B3', 3, 1, 'SJ50', 4, '998', '1001', '2026-01-05', '在库'),
    ('B4', 4, 1, 'SJ01', 1, '7', '7', '2026-01-05', '领用'),
    ('B5', NULL, 1, 'SJ01', 0, '5', '3', '2026-01-05', '在库');
INSERT INTO "票据" ("入库单编号", "票据编号", "金额", "开票日期", "开票部门编号", "收款日期", "作废日期") VALUES
    ('B1', '00001001', NULL, NULL, NULL, NULL, NULL),
    ('B1', '00001002', NULL, NULL, NULL, NULL, NULL),
    ('B1', '00001003', NULL, NULL, NULL, NULL, NULL),
    ('B2', '0501', 10, '2026-01-03', '03', '2026-01-03', NULL),
    ('B2', '0502', 10, NULL, NULL, NULL, '2026-01-04'),
    ('B2', '0503', 10, NULL, '03', NULL, NULL),
    ('B2', '0504', 10, NULL, NULL, NULL, NULL),
    ('B2', '0505', 10, NULL, NULL, NULL, NULL),
    ('B3', '998', 12.5, NULL, NULL, NULL, NULL),
    ('B3', '999', 12.5, NULL, NULL, NULL, NULL),
    ('B3', '1000', 12.5, NULL, NULL, NULL, NULL),
    ('B3', '1001', 12.5, NULL, NULL, NULL, NULL),
    ('B4', '7', NULL, NULL, NULL, NULL, NULL);
)sql";

// An issue record as written before (a number and its serial).
QString record(const QString &number, int serial)
{
    return QStringLiteral("INSERT INTO \"票据领用记录\" (\"票据领用记录编号\", \"流水号\", \"领用日期\") VALUES ('%1', %2, "
                          "'2026-01-02 10:00:00');")
        .arg(number)
        .arg(serial);
}

const QDateTime IssuedAt(QDate(2026, 1, 6), QTime(9, 30));
const QDateTime Now(QDate(2026, 1, 6), QTime(10, 15, 20));

Confirmation::Book book(const char *number, bool fixedAmount = false)
{
    return {QString::fromUtf8(number), QStringLiteral("某收据"), fixedAmount};
}

// An automatically numbered issue of the given books to department 02, recipient 1006.
Confirmation::Input issue(const QList<Confirmation::Book> &books, bool writeOff = false)
{
    Confirmation::Input in;
    in.managerGroupId = 1;
    in.departmentCode = QStringLiteral("02");
    in.recipient = QStringLiteral("1006");
    in.writeOffAtIssue = writeOff;
    in.issuedAt = IssuedAt;
    in.books = books;
    return in;
}

Confirmation::Input typed(const QList<Confirmation::Book> &books, const QString &number)
{
    Confirmation::Input in = issue(books);
    in.automaticNumber = false;
    in.typedNumber = number;
    return in;
}

// What a confirmation gave: the issue written, or the refusal it threw.
struct Outcome {
    std::optional<Confirmation::Issued> issued;
    std::optional<Refusal> refusal;
};

Outcome confirmed(Confirmation confirmation, const Confirmation::Input &in)
{
    try {
        return {confirmation.confirm(in, Now), std::nullopt};
    } catch (const Refused &refused) {
        return {std::nullopt, refused.refusal()};
    }
}

QString refusalOf(const Outcome &outcome)
{
    return outcome.refusal ? outcome.refusal->message : QString();
}

// Every receipt with the columns an issue may stamp, in order.
QStringList receipts(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"入库单编号\", \"票据编号\", \"开票日期\", \"收款日期\", \"开票部门编号\","
                                         " \"作废日期\" FROM \"票据\" ORDER BY \"ID\""));
    QStringList out;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 6; ++i)
            row << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
        out << row.join(u'|');
    }
    return out;
}

QStringList statuses(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"入库单编号\" || ':' || \"状态\" FROM \"票据入库单\" ORDER BY \"ID\""));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The lines as "book|count|first|amount", the amount with two decimals.
QStringList lines(Database &db, const QString &recordNumber)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"入库单编号\", \"领用份数\", \"起始编号\", \"金额\" FROM \"票据领用清单\""
                                         " WHERE \"领用记录编号\" = ? ORDER BY \"ID\""),
                          {recordNumber});
    QStringList out;
    while (q.next()) {
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(q.value(0).toString(), q.value(1).toString(),
                        q.value(2).isNull() ? QStringLiteral("-") : q.value(2).toString(),
                        Money::fromVariant(q.value(3)).toString());
    }
    return out;
}

} // namespace

class IssueConfirmationTest : public QObject {
    Q_OBJECT
private slots:
    void windowTexts();
    void numbersTheRecord_data();
    void numbersTheRecord();
    void typedNumberLeavesTheSerialAlone();
    void refusesTakenTypedNumber_data();
    void refusesTakenTypedNumber();
    void refusesInOrder_data();
    void refusesInOrder();
    void linesHoldTheBlankReceipts();
    void strayReceiptNumberIsPassedOver_data();
    void strayReceiptNumberIsPassedOver();
    void longReceiptNumbersStayExact_data();
    void longReceiptNumbersStayExact();
    void writeOffAtIssue_data();
    void writeOffAtIssue();
    void failureAtAnyStatementWritesNothing();
    void twoClientsNeverShareANumber();
    void bookTakenByAnotherClientStopsTheIssue();
    void indexViolationIsTheDuplicateMessage();
};

void IssueConfirmationTest::windowTexts()
{
    QCOMPARE(Confirmation::question(true), QStringLiteral("您已选择【领用票据时核销】，是否确定进行此操作？ "));
    QCOMPARE(Confirmation::question(false), QStringLiteral("您已选择【领用票据时不核销】，是否确定进行此操作？ "));
    QCOMPARE(Confirmation::questionTitle(), QStringLiteral("提示！"));
    QCOMPARE(Confirmation::doneMessage(), QStringLiteral("票据领用处理完成！"));
    QCOMPARE(Confirmation::doneTitle(), QStringLiteral("提醒"));
    QCOMPARE(Confirmation::automaticNumberText(), QStringLiteral("<保存时自动生成>"));
}

void IssueConfirmationTest::numbersTheRecord_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("typedNumber"); // empty: automatic
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("serial");
    QTest::newRow("empty table") << QString() << QString() << "PL-00000001" << 1;
    QTest::newRow("a typed number holds the next serial")
        << record("PL-00000004", 4) + record("PL-00000005", 0) << QString() << "PL-00000006" << 6;
    QTest::newRow("typed numbers only") << record("LY-7", 0) << QString() << "PL-00000001" << 1;
    QTest::newRow("serial beyond eight digits") << record("PL-123456789", 123456789) << QString() << "PL-123456790"
                                                << 123456790;
    QTest::newRow("typed") << record("PL-00000004", 4) << "LY-2026-01" << "LY-2026-01" << 0;
    QTest::newRow("typed, the blanks around it dropped") << QString() << " LY 9  " << "LY 9" << 0;
}

void IssueConfirmationTest::numbersTheRecord()
{
    QFETCH(QString, records);
    QFETCH(QString, typedNumber);
    QFETCH(QString, number);
    QFETCH(int, serial);
    TestDatabase t(QString::fromUtf8(Books) + records);
    Confirmation c(t.db());
    const auto outcome = confirmed(c, typedNumber.isEmpty() ? issue({book("B1")}) : typed({book("B1")}, typedNumber));
    QCOMPARE(refusalOf(outcome), QString());
    QCOMPARE(outcome.issued->number.text, number);
    QCOMPARE(outcome.issued->number.serial, qint64(serial));
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"流水号\" FROM \"票据领用记录\" WHERE \"票据领用记录编号\" = ?"), {number})
                 .toInt(),
             serial);
    QCOMPARE(lines(t.db(), number).size(), 1);
}

void IssueConfirmationTest::typedNumberLeavesTheSerialAlone()
{
    TestDatabase t(QString::fromUtf8(Books) + record("PL-00000002", 2));
    Confirmation c(t.db());
    // A typed number that an automatic one would reach later is skipped then.
    QCOMPARE(refusalOf(confirmed(c, typed({book("B1")}, QStringLiteral("PL-00000003")))), QString());
    const auto next = confirmed(c, issue({book("B2")}));
    QCOMPARE(next.issued->number.text, QStringLiteral("PL-00000004"));
    // The direct issue of tax-control books takes its number from the same serial.
    Transaction tx(t.db());
    QCOMPARE(Confirmation::allocateRecordNumber(t.db()).text, QStringLiteral("PL-00000005"));
}

void IssueConfirmationTest::refusesTakenTypedNumber_data()
{
    QTest::addColumn<QString>("typedNumber");
    QTest::newRow("same") << "PL-00000003";
    QTest::newRow("other case") << "pl-00000003";
    QTest::newRow("trailing blanks") << "PL-00000003  ";
    QTest::newRow("leading blanks") << "  PL-00000003";
}

void IssueConfirmationTest::refusesTakenTypedNumber()
{
    QFETCH(QString, typedNumber);
    TestDatabase t(QString::fromUtf8(Books) + record("PL-00000003", 3));
    const QStringList before = statuses(t.db());
    const auto outcome = confirmed(Confirmation(t.db()), typed({book("B1"), book("B2", true)}, typedNumber));
    QCOMPARE(refusalOf(outcome), QStringLiteral("领用记录编号已经存在，请输入新的编号"));
    QCOMPARE(outcome.refusal->field, Confirmation::NumberField);
    QCOMPARE(t.count(QStringLiteral("票据领用记录")), 1);
    QCOMPARE(t.count(QStringLiteral("票据领用清单")), 0);
    QCOMPARE(statuses(t.db()), before);
}

void IssueConfirmationTest::refusesInOrder_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QStringList>("books"); // a book named "-" has no type name
    QTest::addColumn<QString>("typedNumber"); // "auto": automatic numbering
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    const QStringList b1{"B1"};
    QTest::newRow("nothing chosen") << "" << "" << QStringList() << "" << "请确定领用部门" << Confirmation::DepartmentField;
    QTest::newRow("no recipient") << "02" << "" << QStringList() << "" << "请确定领用人" << Confirmation::RecipientField;
    QTest::newRow("no book") << "02" << "1006" << QStringList() << "" << "您没有选择任何的票据本！" << Confirmation::BooksField;
    QTest::newRow("a book without type name") << "02" << "1006" << QStringList{"B1", "-"} << ""
                                              << "票据本 B5 的票据类型不属于本管理组，不能领用" << Confirmation::BooksField;
    QTest::newRow("empty number") << "02" << "1006" << b1 << "" << "请输入领用记录编号" << Confirmation::NumberField;
    QTest::newRow("blank number") << "02" << "1006" << b1 << "   " << "请输入领用记录编号" << Confirmation::NumberField;
    QTest::newRow("the placeholder") << "02" << "1006" << b1 << "<保存时自动生成>" << "请输入领用记录编号"
                                     << Confirmation::NumberField;
    QTest::newRow("a number longer than its column")
        << "02" << "1006" << b1 << QStringLiteral("PL-").repeated(17) << "领用记录编号不能超过50个字符（现有51个）"
        << Confirmation::NumberField;
    QTest::newRow("a book taken already") << "02" << "1006" << QStringList{"B1", "B4"} << "auto"
                                          << "票据本 B4 已不在库，领用未完成" << Confirmation::BooksField;
}

void IssueConfirmationTest::refusesInOrder()
{
    QFETCH(QString, department);
    QFETCH(QString, recipient);
    QFETCH(QStringList, books);
    QFETCH(QString, typedNumber);
    TestDatabase t(QString::fromUtf8(Books));
    Confirmation::Input in = issue({});
    in.departmentCode = department;
    in.recipient = recipient;
    for (const QString &b : books)
        in.books << (b == u"-" ? Confirmation::Book{QStringLiteral("B5"), QString(), false} : book(qPrintable(b)));
    in.automaticNumber = typedNumber == u"auto";
    in.typedNumber = typedNumber;
    const QStringList before = statuses(t.db());
    const auto outcome = confirmed(Confirmation(t.db()), in);
    QTEST(refusalOf(outcome), "message");
    QTEST(outcome.refusal->field, "field");
    // Department and recipient are refused before the window's question, the rest after.
    QFETCH(QString, field);
    const bool beforeQuestion = field == Confirmation::DepartmentField || field == Confirmation::RecipientField;
    QCOMPARE(Confirmation::checkReceiver(in).has_value(), beforeQuestion);
    QCOMPARE(t.count(QStringLiteral("票据领用记录")), 0);
    QCOMPARE(t.count(QStringLiteral("票据领用清单")), 0);
    QCOMPARE(statuses(t.db()), before);
}

void IssueConfirmationTest::linesHoldTheBlankReceipts()
{
    TestDatabase t(QString::fromUtf8(Books));
    const QStringList before = receipts(t.db());
    const auto outcome =
        confirmed(Confirmation(t.db()), issue({book("B1"), book("B2", true), book("B3"), book("B5")}));
    QCOMPARE(refusalOf(outcome), QString());
    QCOMPARE(lines(t.db(), QStringLiteral("PL-00000001")),
             (QStringList{"B1|3|1001|0.00", "B2|2|504|20.00", "B3|4|998|50.00", "B5|0|-|0.00"}));
    QCOMPARE(outcome.issued->faceValueTotal, Money::fromYuan(70));

    QSqlQuery q = t.db().exec(QStringLiteral("SELECT * FROM \"票据领用记录\""));
    QVERIFY(q.next());
    QCOMPARE(q.value("管理人ID").toInt(), 1);
    QCOMPARE(t.db().dialect().storedDateTime(q.value("领用日期")), IssuedAt);
    QCOMPARE(q.value("领用部门代号").toString(), QStringLiteral("02"));
    QCOMPARE(q.value("领用人代号").toString(), QStringLiteral("1006"));
    QCOMPARE(q.value("领用数量").toInt(), 4);
    QCOMPARE(Money::fromVariant(q.value("领用票面金额合计")), Money::fromYuan(70));
    QCOMPARE(q.value("领用时核销").toInt(), 0);
    QVERIFY(!q.next());
    q.finish();

    QCOMPARE(statuses(t.db()), (QStringList{"B1:领用", "B2:领用", "B3:领用", "B4:领用", "B5:领用"}));
    // Without write-off at issue no receipt changes, fixed amount or not.
    QCOMPARE(receipts(t.db()), before);
}

void IssueConfirmationTest::strayReceiptNumberIsPassedOver_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("number"); // another program's blank receipt in the book
    QTest::addColumn<QString>("line");
    QTest::newRow("a letter") << "B3" << "A0997" << "B3|5|998|50.00";
    QTest::newRow("a marker") << "B1" << "00001000(退票)" << "B1|4|1001|0.00";
    QTest::newRow("full-width digits") << "B1" << "０００００９９９" << "B1|4|1001|0.00";
    QTest::newRow("the book's only blank receipt") << "B5" << "X1" << "B5|1|-|0.00";
    QTest::newRow("more digits than a number holds") << "B5" << "99999999999999999999" << "B5|1|-|0.00";
}

// Counted with the book's blank receipts, but no lowest number: the line's first number
// comes from the others, or stays empty.
void IssueConfirmationTest::strayReceiptNumberIsPassedOver()
{
    QFETCH(QString, book);
    QFETCH(QString, number);
    QFETCH(QString, line);
    TestDatabase t(QString::fromUtf8(Books));
    t.db().exec(QStringLiteral("INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\") VALUES (?, ?)"), {book, number});
    const auto outcome = confirmed(Confirmation(t.db()), issue({Confirmation::Book{book, QStringLiteral("某收据"), false}}));
    QCOMPARE(refusalOf(outcome), QString());
    QCOMPARE(lines(t.db(), QStringLiteral("PL-00000001")), QStringList{line});
}

void IssueConfirmationTest::longReceiptNumbersStayExact_data()
{
    QTest::addColumn<QStringList>("numbers"); // the blank receipts of book B5
    QTest::addColumn<QString>("line");
    // Floating point holds neither: both neighbours would read as one number.
    QTest::newRow("17 digits") << QStringList{"12345678901234569", "12345678901234567", "12345678901234568"}
                               << "B5|3|12345678901234567|0.00";
    QTest::newRow("18 digits") << QStringList{"999999999999999999", "999999999999999998"}
                               << "B5|2|999999999999999998|0.00";
    QTest::newRow("18 digits with leading zeros") << QStringList{"000000000000000013", "000000000000000012"}
                                                  << "B5|2|12|0.00";
}

void IssueConfirmationTest::longReceiptNumbersStayExact()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, line);
    TestDatabase t(QString::fromUtf8(Books));
    for (const QString &number : numbers)
        t.db().exec(QStringLiteral("INSERT INTO \"票据\" (\"入库单编号\", \"票据编号\") VALUES ('B5', ?)"), {number});
    const auto outcome = confirmed(Confirmation(t.db()), issue({book("B5")}));
    QCOMPARE(refusalOf(outcome), QString());
    QCOMPARE(lines(t.db(), QStringLiteral("PL-00000001")), QStringList{line});
}

void IssueConfirmationTest::writeOffAtIssue_data()
{
    QTest::addColumn<bool>("writeOff");
    QTest::addColumn<QStringList>("stamped"); // the receipts whose columns change
    QTest::newRow("write-off at issue") << true << QStringList{"0504", "0505"};
    QTest::newRow("no write-off") << false << QStringList();
}

void IssueConfirmationTest::writeOffAtIssue()
{
    QFETCH(bool, writeOff);
    QFETCH(QStringList, stamped);
    TestDatabase t(QString::fromUtf8(Books));
    QStringList expected = receipts(t.db());
    for (QString &row : expected) {
        const QStringList cells = row.split(u'|');
        if (cells[0] == u"B2" && stamped.contains(cells[1]))
            row = cells[0] + u'|' + cells[1] + QStringLiteral("|2026-01-06 10:15:20|2026-01-06 10:15:20|02|-");
    }
    const auto outcome = confirmed(Confirmation(t.db()), issue({book("B1"), book("B2", true)}, writeOff));
    QCOMPARE(refusalOf(outcome), QString());
    // Only the blank receipts of the fixed-amount book: the one written out, the voided one
    // and the one with a department of its own keep what they had.
    QCOMPARE(receipts(t.db()), expected);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT \"领用时核销\" FROM \"票据领用记录\"")).toInt(), writeOff ? 1 : 0);
    // The line counts the receipts blank before the stamp.
    QCOMPARE(lines(t.db(), QStringLiteral("PL-00000001")), (QStringList{"B1|3|1001|0.00", "B2|2|504|20.00"}));
}

void IssueConfirmationTest::failureAtAnyStatementWritesNothing()
{
    TestDatabase t(QString::fromUtf8(Books) + record("PL-00000001", 1));
    const QStringList receiptsBefore = receipts(t.db()), statusesBefore = statuses(t.db());
    Confirmation c(t.db());
    const int statements = forEachFailingStatement(
        t.db(), [&] { c.confirm(issue({book("B1"), book("B2", true), book("B3")}, true), Now); },
        [&] {
            QCOMPARE(t.count(QStringLiteral("票据领用记录")), 1);
            QCOMPARE(t.count(QStringLiteral("票据领用清单")), 0);
            QCOMPARE(statuses(t.db()), statusesBefore);
            QCOMPARE(receipts(t.db()), receiptsBefore);
        });
    QCOMPARE(t.count(QStringLiteral("票据领用清单")), 3);
    // The number (serial and probe), three books taken and counted, the record, three
    // lines and the stamp of the fixed-amount book.
    QCOMPARE(statements, 2 + 3 * 2 + 1 + 3 + 1);
}

void IssueConfirmationTest::twoClientsNeverShareANumber()
{
    TestDatabase t(QString::fromUtf8(Books));
    // The shared database may have no unique key on the number: the lock alone keeps
    // the numbers apart.
    t.run(QStringLiteral("DROP INDEX \"UX_票据领用记录_编号\""));
    auto other = t.secondClient();
    Confirmation mine(t.db()), theirs(*other);
    QCOMPARE(confirmed(mine, issue({book("B1")})).issued->number.text,
             QStringLiteral("PL-00000001"));
    QCOMPARE(confirmed(theirs, issue({book("B2")})).issued->number.text,
             QStringLiteral("PL-00000002"));
    QCOMPARE(confirmed(mine, issue({book("B3")})).issued->number.text,
             QStringLiteral("PL-00000003"));
    // A number the other client typed meanwhile is taken for this one too.
    QCOMPARE(refusalOf(confirmed(theirs, typed({book("B5")}, QStringLiteral("LY-1")))), QString());
    QCOMPARE(refusalOf(confirmed(mine, typed({book("B5")}, QStringLiteral("ly-1")))),
             QStringLiteral("领用记录编号已经存在，请输入新的编号"));
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT \"票据领用记录编号\") FROM \"票据领用记录\"")).toInt(), 4);
    QCOMPARE(t.count(QStringLiteral("票据领用记录")), 4);
}

void IssueConfirmationTest::bookTakenByAnotherClientStopsTheIssue()
{
    TestDatabase t(QString::fromUtf8(Books));
    auto other = t.secondClient();
    // Both windows listed B2; the other one confirms first.
    QCOMPARE(refusalOf(confirmed(Confirmation(*other), issue({book("B2", true)}))), QString());
    const QStringList receiptsBefore = receipts(t.db());
    const auto outcome = confirmed(Confirmation(t.db()), issue({book("B1"), book("B2", true)}, true));
    QCOMPARE(refusalOf(outcome), QStringLiteral("票据本 B2 已不在库，领用未完成"));
    QCOMPARE(outcome.refusal->field, Confirmation::BooksField);
    // B1, taken first, is back in stock; only the other client's issue stays.
    QCOMPARE(statuses(t.db()), (QStringList{"B1:在库", "B2:领用", "B3:在库", "B4:领用", "B5:在库"}));
    QCOMPARE(t.count(QStringLiteral("票据领用记录")), 1);
    QCOMPARE(t.count(QStringLiteral("票据领用清单")), 1);
    QCOMPARE(receipts(t.db()), receiptsBefore);
}

void IssueConfirmationTest::indexViolationIsTheDuplicateMessage()
{
    TestDatabase t(QString::fromUtf8(Books));
    // Another client's record with the same number arriving just before the insert.
    t.db().exec(QStringLiteral("CREATE TRIGGER \"race\" BEFORE INSERT ON \"票据领用记录\" WHEN NEW.\"领用部门代号\" IS NOT NULL"
                                " BEGIN INSERT INTO \"票据领用记录\" (\"票据领用记录编号\", \"领用日期\")"
                                " VALUES (NEW.\"票据领用记录编号\", NEW.\"领用日期\"); END"));
    const auto outcome = confirmed(Confirmation(t.db()), issue({book("B1")}));
    QCOMPARE(refusalOf(outcome), QStringLiteral("领用记录编号已经存在，请输入新的编号"));
    QCOMPARE(t.count(QStringLiteral("票据领用记录")), 0);
    QCOMPARE(statuses(t.db()).first(), QStringLiteral("B1:在库"));
}

NORVANE_TEST_CLASS_ON_BOTH_PATHS(IssueConfirmationTest)
#include "IssueConfirmationTest.moc"
