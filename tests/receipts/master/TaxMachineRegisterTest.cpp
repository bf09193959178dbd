/*
 * Runs TaxMachineRegister against a small database and checks what it lists, stores and refuses.
 * The tests that need the database each build their own TestDatabase from the same fixture, so no
 * rows carry over from one test to the next. A refused write arrives as a Refused exception, which
 * refusalOf turns into its message; an empty message means the write went through. The tests then
 * read the table back, through the register or by plain SQL, because a right message alone does
 * not show that the rows were left as they should be.
 */
#include "TaxMachineRegister.h"
#include "Database.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace {

using Register = TaxMachineRegister;

// Machines 9 (new), 100 (in use since 2025-03-01), 10 (stopped, its stop day still to
// come) and X1, whose department has no row.
const char *const Fixture = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "起始日期") VALUES
    ('0101', '财务部', '2015-01-01'), ('02', '江南花园管理处', '2015-01-01');
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控") VALUES
    ('SJ01', '收据', 0), ('FP01', '增值税普通发票', 1), ('A', '甲', 0);
INSERT INTO "票据税控机" ("税控机编号", "对应票据类型", "使用单位", "启用日期", "终止日期") VALUES
    ('100', 'FP01', '0101', '2025-03-01', NULL),
    ('9',   'FP01', '0101', NULL,         NULL),
    ('10',  'FP01', '02',   '2025-03-01', '2999-01-01'),
    ('X1',  'FP01', '77',   NULL,         NULL);
)sql";

// The values go in by position, so their order must follow the members of Input: number, receipt
// type, department, tax code, registration, bank, account. The blanks around 6612 and after the
// bank are what addsTrimmedMachineWithoutDates expects to find trimmed.
Register::Input newMachine(const QString &number)
{
    return {number, QStringLiteral("FP01"), QStringLiteral("02"), QStringLiteral(" 6612 "), QString(),
            QStringLiteral("工商银行 "), QString()};
}

// The message of the refused write, empty when it went through.
QString refusalOf(const std::function<void()> &write)
{
    // Only Refused becomes a message. An exception of an unrelated type passes through, so it
    // cannot be taken for a refusal.
    try {
        write();
    } catch (const Refused &refused) {
        return refused.message();
    }
    return QString();
}

// The stored dates of a machine as ISO text ("" for Null).
QStringList storedDates(Database &db, const QString &number)
{
    // The number is compared as it stands, without trimming. A machine that is not there gives an
    // empty list, which differs from the two empty texts of a machine without dates.
    QSqlQuery q = db.exec(QStringLiteral("SELECT \"启用日期\", \"终止日期\" FROM \"票据税控机\" WHERE \"税控机编号\" = ?"),
                          {number});
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data runs first and supplies
// the rows for the test it is named after. QTEST compares a value with the column of the current
// row that its second argument names.
class TaxMachineRegisterTest : public QObject {
    Q_OBJECT
private slots:
    void listsByLengthThenTextStoppedOnlyWhenAsked();
    void refusesIncompleteInput_data();
    void refusesIncompleteInput();
    void refusesTextsLongerThanTheirColumns_data();
    void refusesTextsLongerThanTheirColumns();
    void addsTrimmedMachineWithoutDates();
    void refusesDuplicateNumber();
    void numberStoredWithBlanksIsTaken();
    void mapsIndexViolationToDuplicate();
    void changeKeepsNumberAndDates();
    void changeNotCountedAsOneRowIsUndone();
    void setsDates_data();
    void setsDates();
    void inUseAt_data();
    void inUseAt();
    void deletesOnlyMachinesNotInUse();
    void machineThatBooksNameIsNotDeleted();
};

void TaxMachineRegisterTest::listsByLengthThenTextStoppedOnlyWhenAsked()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    Register r(t.db());
    // Machine 10 counts as stopped although its stop day is in 2999, so only the second call lists
    // it. Length goes before text: plain text order would give 10, 100, 9.
    QCOMPARE(r.machineNumbers(false), (QStringList{"9", "100"}));
    QCOMPARE(r.machineNumbers(true), (QStringList{"9", "10", "100"}));
    QVERIFY(!r.machine(QStringLiteral("X1"))); // its department is missing
    const auto m = r.machine(QStringLiteral("10"));
    QVERIFY(m);
    QCOMPARE(m->departmentName, QStringLiteral("江南花园管理处"));
    QCOMPARE(m->enableDate, QDate(2025, 3, 1));
    // The state follows from which dates are set, not from today's date: any stop date gives
    // Stopped, an enable date alone gives Enabled, and no date gives New.
    QCOMPARE(m->state(), Register::State::Stopped);
    QCOMPARE(r.machine(QStringLiteral("100"))->state(), Register::State::Enabled);
    QCOMPARE(r.machine(QStringLiteral("9"))->state(), Register::State::New);
}

void TaxMachineRegisterTest::refusesIncompleteInput_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("receiptType");
    QTest::addColumn<QString>("message");
    // Each row spoils a single value and leaves the other two usable, so the message shows which
    // check refused it. The number and the receipt type are also tried as blanks only, which must
    // count as empty.
    QTest::newRow("blank number") << "   " << "02" << "FP01" << "税控机编号不能为空，请输入税控机编号！";
    QTest::newRow("no department") << "N1" << "" << "FP01" << "请选择税控机对应部门！";
    QTest::newRow("no receipt type") << "N1" << "02" << "" << "请选择对应票据类型！";
    QTest::newRow("blank receipt type") << "N1" << "02" << "  " << "请选择对应票据类型！";
}

void TaxMachineRegisterTest::refusesIncompleteInput()
{
    QFETCH(QString, number);
    QFETCH(QString, department);
    QFETCH(QString, receiptType);
    TestDatabase t(QString::fromUtf8(Fixture));
    Register r(t.db());
    Register::Input in = newMachine(number);
    // These replace the usable values from newMachine, so that the row alone decides what is
    // wanting.
    in.departmentCode = department;
    in.receiptType = receiptType;
    QTEST(refusalOf([&] { r.add(in); }), "message");
    // No machine N1 exists, so change has to check its input before it looks for the machine;
    // otherwise the message would be the one for a missing machine.
    QTEST(refusalOf([&] { r.change(in); }), "message");
    QCOMPARE(t.count(QStringLiteral("票据税控机")), 4);
}

void TaxMachineRegisterTest::refusesTextsLongerThanTheirColumns_data()
{
    QTest::addColumn<int>("field"); // 0 number, 1 税控码, 2 税务登记号, 3 开户银行, 4 银行帐号
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: the machine is stored
    // One character more than the limit of 50 that the messages name.
    const QString fiftyOne = QStringLiteral("9").repeated(51);
    QTest::newRow("number") << 0 << fiftyOne << "税控机编号不能超过50个字符（现有51个）";
    QTest::newRow("tax code") << 1 << fiftyOne << "税控码不能超过50个字符（现有51个）";
    QTest::newRow("registration") << 2 << fiftyOne << "税务登记号不能超过50个字符（现有51个）";
    // The bank has a limit of its own, 100. The length is counted in characters: 101 times 银 is
    // reported as 101, not as a number of bytes.
    QTest::newRow("bank") << 3 << QStringLiteral("银").repeated(101) << "开户银行不能超过100个字符（现有101个）";
    QTest::newRow("account") << 4 << fiftyOne << "银行帐号不能超过50个字符（现有51个）";
    // A blank, 50 nines and a blank make 52 characters as typed but 50 once trimmed. The row
    // passes only if trimming comes before the length check.
    QTest::newRow("blanks around are not stored") << 4 << QStringLiteral(" ") + fiftyOne.mid(1) + QStringLiteral(" ") << "";
}

void TaxMachineRegisterTest::refusesTextsLongerThanTheirColumns()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TestDatabase t(QString::fromUtf8(Fixture));
    Register r(t.db());
    Register::Input added = newMachine(QStringLiteral("N1")), changed = newMachine(QStringLiteral("100"));
    for (Register::Input *in : {&added, &changed}) {
        // The order of this array gives the field column its meaning, so both must change
        // together. For field 0 the number of the change becomes 51 nines, a machine that does not
        // exist, and the length message must still come first.
        QString *fields[] = {&in->number, &in->taxCode, &in->taxRegistration, &in->bank, &in->account};
        *fields[field] = text;
    }
    QCOMPARE(refusalOf([&] { r.add(added); }), message);
    QCOMPARE(refusalOf([&] { r.change(changed); }), message);
    // Only the accepted row adds N1 to the four machines of the fixture.
    QCOMPARE(t.count(QStringLiteral("票据税控机")), message.isEmpty() ? 5 : 4);
    // The fixture gives machine 100 no account, so it still reads as empty after a refusal. The
    // accepted row leaves the 50 nines without their blanks.
    QCOMPARE(r.machine(QStringLiteral("100"))->account, message.isEmpty() ? text.trimmed() : QString());
}

void TaxMachineRegisterTest::addsTrimmedMachineWithoutDates()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    Register r(t.db());
    // Typed with blanks on both sides, yet the query below finds the row under exactly 'SK9', so
    // the number is trimmed before it is stored.
    QCOMPARE(refusalOf([&] { r.add(newMachine(QStringLiteral(" SK9 "))); }), QString());
    QSqlQuery q = t.db().exec(QStringLiteral(
        "SELECT \"对应票据类型\", \"使用单位\", \"税控码\", \"税务登记号\", \"开户银行\", \"银行帐号\", \"启用日期\", \"终止日期\""
        " FROM \"票据税控机\" WHERE \"税控机编号\" = 'SK9'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("FP01"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("02"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("6612"));
    QVERIFY(!q.value(3).isNull()); // blanks are stored as empty strings, never Null
    QCOMPARE(q.value(3).toString(), QString());
    QCOMPARE(q.value(4).toString(), QStringLiteral("工商银行"));
    QVERIFY(!q.value(5).isNull());
    // A machine is added without dates, and these stay Null, unlike the text columns, which get
    // empty strings.
    QVERIFY(q.value(6).isNull());
    QVERIFY(q.value(7).isNull());
}

void TaxMachineRegisterTest::refusesDuplicateNumber()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    // A second connection to the same database plays the other workstation. It is declared before
    // theirs and therefore destroyed after it.
    auto other = t.secondClient();
    Register mine(t.db()), theirs(*other);
    // The test for a taken number has to look at the whole table, not at the listed machines: X1
    // appears in no list because its department is missing, and still it blocks x1.
    QCOMPARE(refusalOf([&] { mine.add(newMachine(QStringLiteral("9"))); }), Register::duplicateMessage());
    // Numbers compare without case, on the embedded file as on the server.
    QCOMPARE(refusalOf([&] { mine.add(newMachine(QStringLiteral("x1"))); }), Register::duplicateMessage());
    // The other workstation stores N1 first.
    QCOMPARE(refusalOf([&] { theirs.add(newMachine(QStringLiteral("N1"))); }), QString());
    // The register mine was created before N1 was stored, so it must look the number up at the
    // time of the write and not rely on numbers read earlier.
    QCOMPARE(refusalOf([&] { mine.add(newMachine(QStringLiteral("N1"))); }), Register::duplicateMessage());
    // Four machines from the fixture and the single N1.
    QCOMPARE(t.count(QStringLiteral("票据税控机")), 5);
}

// A number another program stored with trailing blanks is the same machine to the
// server, whatever the case it is typed in now.
void TaxMachineRegisterTest::numberStoredWithBlanksIsTaken()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    t.run(QStringLiteral("INSERT INTO \"票据税控机\" (\"税控机编号\", \"使用单位\") VALUES ('SK7  ', '0101')"));
    Register r(t.db());
    // Trimming and folding the typed number is not enough here: the stored 'SK7  ' has two
    // trailing blanks, which the comparison must ignore as well.
    QCOMPARE(refusalOf([&] { r.add(newMachine(QStringLiteral("sk7"))); }), Register::duplicateMessage());
    QCOMPARE(refusalOf([&] { r.add(newMachine(QStringLiteral(" SK7 "))); }), Register::duplicateMessage());
    QCOMPARE(t.count(QStringLiteral("票据税控机")), 5);
}

void TaxMachineRegisterTest::mapsIndexViolationToDuplicate()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    // Another client's row arriving between the existence test and the insert.
    t.db().exec(QStringLiteral("CREATE TRIGGER \"race\" BEFORE INSERT ON \"票据税控机\" WHEN NEW.\"使用单位\" IS NOT NULL"
                               " BEGIN INSERT INTO \"票据税控机\" (\"税控机编号\") VALUES (NEW.\"税控机编号\"); END"));
    // The trigger fires inside the insert made by add, after any earlier test for the number, and
    // stores N1 first, so the insert itself breaks the unique index. Its own row has no 使用单位, so
    // the WHEN clause keeps the trigger from firing again. That database error must end in the
    // same message as an ordinary duplicate.
    Register r(t.db());
    QCOMPARE(refusalOf([&] { r.add(newMachine(QStringLiteral("N1"))); }), Register::duplicateMessage());
    // The row written by the trigger goes with the failed statement, so the count is back at four.
    QCOMPARE(t.count(QStringLiteral("票据税控机")), 4);
}

void TaxMachineRegisterTest::changeKeepsNumberAndDates()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    Register r(t.db());
    // The input differs from the stored row in department, 02 instead of 0101, and below also in
    // receipt type, so a change that skips either column shows.
    Register::Input in = newMachine(QStringLiteral("100"));
    in.receiptType = QStringLiteral("SJ01");
    QCOMPARE(refusalOf([&] { r.change(in); }), QString());
    const auto m = r.machine(QStringLiteral("100"));
    QCOMPARE(m->receiptType, QStringLiteral("SJ01"));
    QCOMPARE(m->departmentCode, QStringLiteral("02"));
    QCOMPARE(m->taxCode, QStringLiteral("6612"));
    // The change must write its own columns only; overwriting the enable day would turn a machine
    // in use into a new one.
    QCOMPARE(m->enableDate, QDate(2025, 3, 1));
    // A change that finds no machine says so.
    QCOMPARE(refusalOf([&] { r.change(newMachine(QStringLiteral("77"))); }), QStringLiteral("编号为 '77'的税控机不存在！"));
}

// A server that reports no count (-1) has not confirmed the change: it is refused and undone.
void TaxMachineRegisterTest::changeNotCountedAsOneRowIsUndone()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    Register r(t.db());
    Register::Input in = newMachine(QStringLiteral("100"));
    in.receiptType = QStringLiteral("SJ01");
    // From here the database reports -1 changed rows, although the update does match machine 100.
    t.db().reportChangedRowsForTest(-1);
    QCOMPARE(refusalOf([&] { r.change(in); }), QStringLiteral("编号为 '100'的税控机不存在！"));
    // Real counts are restored before the row is read back. FP01 then shows that the update was
    // rolled back and not merely reported as refused.
    t.db().reportChangedRowsForTest(std::nullopt);
    QCOMPARE(r.machine(QStringLiteral("100"))->receiptType, QStringLiteral("FP01"));
}

void TaxMachineRegisterTest::setsDates_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("department");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("stored");
    // The department column is what the caller believes to be saved. setDate compares it with the
    // stored one, which is 0101 for machines 9 and 100 and 02 for machine 10.
    QTest::newRow("enable a new machine")
        << "9" << "0101" << false << QDate(2026, 1, 5) << "" << QStringList{"2026-01-05", ""};
    QTest::newRow("department not saved")
        << "9" << "02" << false << QDate(2026, 1, 5) << "当前税控机的使用部门尚未保存，请先保存后再设置日期！"
        << QStringList{"", ""};
    QTest::newRow("stop before enabling")
        << "9" << "0101" << true << QDate(2026, 1, 5) << "税控机尚未启用，不能设置停用日期！" << QStringList{"", ""};
    // One day before the enable day 2025-03-01, the nearest day that is refused.
    QTest::newRow("stop before the enable day")
        << "100" << "0101" << true << QDate(2025, 2, 28) << "停用日期不能早于启用日期！"
        << QStringList{"2025-03-01", ""};
    // The same day is allowed. Such a machine is in use at no moment, since inUseAt already
    // answers false at the start of the stop day.
    QTest::newRow("stop on the enable day")
        << "100" << "0101" << true << QDate(2025, 3, 1) << "" << QStringList{"2025-03-01", "2025-03-01"};
    // The same rule from the other side: moving the enable day to 3000 would put it after the stop
    // day 2999-01-01.
    QTest::newRow("enable after the stop day")
        << "10" << "02" << false << QDate(3000, 1, 1) << "停用日期不能早于启用日期！"
        << QStringList{"2025-03-01", "2999-01-01"};
}

void TaxMachineRegisterTest::setsDates()
{
    QFETCH(QString, number);
    QFETCH(QString, department);
    QFETCH(bool, stop);
    QFETCH(QDate, date);
    TestDatabase t(QString::fromUtf8(Fixture));
    Register r(t.db());
    const auto kind = stop ? Register::DateKind::Stop : Register::DateKind::Enable;
    QTEST(refusalOf([&] { r.setDate(kind, number, department, date); }), "refusal");
    // The dates are compared after a refusal too, so a write that goes through in spite of its
    // message is caught.
    QTEST(storedDates(t.db(), number), "stored");
}

void TaxMachineRegisterTest::inUseAt_data()
{
    QTest::addColumn<QDate>("enable");
    QTest::addColumn<QDate>("stop");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<bool>("inUse");
    // The time in use runs from midnight of the enable day, included, to midnight of the stop day,
    // excluded. The first four rows lie one second before or exactly on these limits.
    const QDate on(2025, 3, 1), off(2025, 6, 1);
    QTest::newRow("just before the enable day") << on << off << QDateTime(on.addDays(-1), QTime(23, 59, 59)) << false;
    QTest::newRow("start of the enable day") << on << off << QDateTime(on, QTime(0, 0)) << true;
    QTest::newRow("end of the day before stopping") << on << off << QDateTime(off.addDays(-1), QTime(23, 59, 59)) << true;
    QTest::newRow("start of the stop day") << on << off << QDateTime(off, QTime(0, 0)) << false;
    // A missing stop date means no end, while a missing enable date in the next row means not in
    // use at any time.
    QTest::newRow("never stopped") << on << QDate() << QDateTime(QDate(2999, 1, 1), QTime(0, 0)) << true;
    QTest::newRow("never enabled") << QDate() << QDate() << QDateTime(on, QTime(12, 0)) << false;
}

void TaxMachineRegisterTest::inUseAt()
{
    QFETCH(QDate, enable);
    QFETCH(QDate, stop);
    QFETCH(QDateTime, moment);
    // No database is needed: inUseAt is asked of a plain Machine with only its two dates filled
    // in.
    Register::Machine m;
    m.enableDate = enable;
    m.stopDate = stop;
    QTEST(m.inUseAt(moment), "inUse");
}

void TaxMachineRegisterTest::deletesOnlyMachinesNotInUse()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    Register r(t.db());
    // The moment is handed to remove, so the result does not depend on the clock of the computer
    // running the test.
    const QDateTime now(QDate(2026, 1, 1), QTime(9, 0));
    QCOMPARE(refusalOf([&] { r.remove(QStringLiteral("100"), now); }), QStringLiteral("编号为 '100'的税控机正在使用，不能删除！"));
    // 10 is stopped, but its stop day is still to come.
    QCOMPARE(refusalOf([&] { r.remove(QStringLiteral("10"), now); }), QStringLiteral("编号为 '10'的税控机正在使用，不能删除！"));
    // Midnight of the stop day is the first moment at which 10 is out of use, so the same call now
    // succeeds.
    QCOMPARE(refusalOf([&] { r.remove(QStringLiteral("10"), QDateTime(QDate(2999, 1, 1), QTime(0, 0))); }), QString());
    // The typed number is trimmed first. Machine 9 has no enable date and may go at any time; the
    // second attempt then finds nothing to delete.
    QCOMPARE(refusalOf([&] { r.remove(QStringLiteral(" 9 "), now); }), QString());
    QCOMPARE(refusalOf([&] { r.remove(QStringLiteral("9"), now); }), QStringLiteral("编号为 '9'的税控机不存在！"));
    QCOMPARE(refusalOf([&] { r.remove(QStringLiteral("  "), now); }), QStringLiteral("请选择要删除的税控机编号！"));
    // X1 is still stored, but it is not listed because its department has no row.
    QCOMPARE(r.machineNumbers(true), QStringList{"100"});
}

void TaxMachineRegisterTest::machineThatBooksNameIsNotDeleted()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    // A book another workstation bound to X1, its number written as the server keeps it.
    t.secondClient()->exec(QStringLiteral(
        "INSERT INTO \"票据入库单\" (\"入库单编号\", \"管理人ID\", \"票据类型编号\", \"起始编号\", \"终止编号\","
        " \"入库时间\", \"状态\", \"税控机编号\", \"税控\") VALUES ('2026-00000001', 1, 'FP01', '1', '50', '2026-01-05',"
        " '领用', 'x1  ', 1)"));
    // The book names the machine as 'x1  ', in small letters and with trailing blanks; it must
    // still be matched with X1.
    Register r(t.db());
    const QDateTime now(QDate(2026, 1, 1), QTime(9, 0));
    // X1 was never enabled, so the check for machines in use lets it pass and the book alone
    // prevents the deletion.
    QCOMPARE(refusalOf([&] { r.remove(QStringLiteral("X1"), now); }), QStringLiteral("编号为 'X1'的税控机已有票据本使用，不能删除！"));
    // exists looks at the table, so it finds X1 although machine returns nothing for it.
    QVERIFY(r.exists(QStringLiteral("X1")));
    QCOMPARE(refusalOf([&] { r.remove(QStringLiteral("9"), now); }), QString());
    QVERIFY(!r.exists(QStringLiteral("9")));
}

// The class with Q_OBJECT is defined in a .cpp, so the generated moc code has to be included after
// it.
NORVANE_TEST_CLASS(TaxMachineRegisterTest)
#include "TaxMachineRegisterTest.moc"
