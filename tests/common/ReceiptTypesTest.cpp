#include "ReceiptTypes.h"
#include "Database.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

using namespace ReceiptTypes;

namespace {

// Two standard types (one with Null face value and count), a custom format kept as a
// receipt, one not kept (0) and one with Null; group 1 holds FP01, Z1 and a code that
// exists nowhere; group 2 holds nothing; "DUP" is both a standard type and a format.
const char *const Fixture = R"sql(
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "类别", "税控", "定额", "面值", "份数", "品名", "金额") VALUES
    ('FP01', '普通发票', '发票', 1, 0, NULL, NULL, 1, 1),
    ('DE10', '定额发票', '定额', 0, 1, 10.5, 100, 0, 0),
    ('DUP', '重号类型', '收据', 0, 0, 1, 1, 0, 0);
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES
    ('Z1', '押金收据', 50, 1), ('Z0', '停用格式', 50, 0), ('ZN', '未定格式', 50, NULL), ('DUP', '重号格式', 20, 1);
INSERT INTO "票据管理人票据类型" ("管理人ID", "票据类型代号") VALUES (1, 'FP01'), (1, 'Z1'), (1, 'NOWHERE');
)sql";

QStringList codes(const QList<ReceiptType> &types)
{
    QStringList out;
    for (const ReceiptType &t : types)
        out << t.code;
    out.sort();
    return out;
}

} // namespace

class ReceiptTypesTest : public QObject {
    Q_OBJECT
private slots:
    void listsBothTables();
    void restrictsToGroup();
    void customFormatsMapToPlainReceipts();
    void noTextConstantInTheStatement();
    void embedsAsDerivedTable();
    void standardTypesAloneShortestCodesFirst();
    void standardTypesInTextOrderWithTaxFlag();
    void unreadableFaceValueIsAnError();
};

void ReceiptTypesTest::listsBothTables()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    const auto all = LoadReceiptTypes(t.db(), allColumns());
    QCOMPARE(codes(all), (QStringList{"DE10", "DUP", "DUP", "FP01", "Z1"}));
    for (const ReceiptType &r : all) {
        if (r.code == u"FP01") {
            QCOMPARE(r.faceValue, Money());  // Null reads as 0
            QCOMPARE(r.perBook, 0);
            QVERIFY(r.taxControlled);
            QCOMPARE(r.lineFields, (QStringList{"品名", "金额"}));
        }
        if (r.code == u"DE10") {
            QVERIFY(r.fixedAmount);
            QCOMPARE(r.faceValue.toString(), QStringLiteral("10.50"));
            QCOMPARE(r.perBook, 100);
        }
    }
}

void ReceiptTypesTest::restrictsToGroup()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    QCOMPARE(codes(LoadReceiptTypes(t.db(), allColumns(), 1)), (QStringList{"FP01", "Z1"}));
    QVERIFY(LoadReceiptTypes(t.db(), allColumns(), 2).isEmpty());
}

void ReceiptTypesTest::customFormatsMapToPlainReceipts()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    for (const ReceiptType &r : LoadReceiptTypes(t.db(), allColumns())) {
        if (r.code != u"Z1")
            continue;
        QCOMPARE(r.name, QStringLiteral("押金收据"));
        QCOMPARE(r.category, QStringLiteral("Z收据"));
        QVERIFY(!r.taxControlled && !r.fixedAmount && !r.noNumbers);
        QCOMPARE(r.faceValue, Money());
        QCOMPARE(r.perBook, 50);
        QCOMPARE(r.lineFields, (QStringList{"项目", "摘要", "数量", "单价", "金额"}));
    }
    // Only the columns asked for are in the text.
    const SqlFragment two = ReceiptTypeSql({QStringLiteral("票据类型代号"), QStringLiteral("票据类型")});
    QVERIFY(!two.sql.contains(QStringLiteral("面值")));
    QVERIFY(!two.sql.contains(QStringLiteral("ORDER BY")));
    QVERIFY(two.params.isEmpty());
}

// The server reads a text constant through the database's code page, which may lack its
// Chinese characters: outside its quoted names the statement is plain ASCII, the texts bound.
void ReceiptTypesTest::noTextConstantInTheStatement()
{
    for (const std::optional<int> group : {std::optional<int>(), std::optional<int>(1)}) {
        QString sql = ReceiptTypeSql(allColumns(), group).sql;
        sql.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
        for (QChar c : std::as_const(sql))
            QVERIFY2(c.unicode() < 0x80, qPrintable(sql));
    }
}

void ReceiptTypesTest::embedsAsDerivedTable()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    const SqlFragment f = ReceiptTypeSql({QStringLiteral("票据类型代号"), QStringLiteral("票据类型")}, 1);
    QCOMPARE(f.params.size(), 2);
    const QVariant count = t.db().scalar(
        QStringLiteral("SELECT COUNT(*) FROM \"票据管理人票据类型\" m INNER JOIN (") + f.sql
            + QStringLiteral(") AS \"类型\" ON m.\"票据类型代号\" = \"类型\".\"票据类型代号\" WHERE m.\"管理人ID\" = ?"),
        f.params + QVariantList{1});
    QCOMPARE(count.toInt(), 2); // NOWHERE is in neither table
}

void ReceiptTypesTest::standardTypesAloneShortestCodesFirst()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    QStringList texts;
    for (const ReceiptType &r : standardTypes(t.db()))
        texts << r.text();
    // Neither the custom format Z1 nor DUP's format row; DUP before the longer codes.
    QCOMPARE(texts, (QStringList{"DUP 重号类型", "DE10 定额发票", "FP01 普通发票"}));
}

void ReceiptTypesTest::standardTypesInTextOrderWithTaxFlag()
{
    TestDatabase t(QString::fromUtf8(Fixture));
    QStringList texts;
    for (const ReceiptType &r : standardTypes(t.db(), CodeOrder::Text))
        texts << r.text() + (r.taxControlled ? QStringLiteral(" 税控") : QString());
    QCOMPARE(texts, (QStringList{"DE10 定额发票", "DUP 重号类型", "FP01 普通发票 税控"}));
}

void ReceiptTypesTest::unreadableFaceValueIsAnError()
{
    // SQLite keeps whatever text it is given; the list must not show it as 0.00.
    TestDatabase t(QStringLiteral(R"sql(INSERT INTO "票据类型" ("票据类型代号", "票据类型", "面值") VALUES ('BAD', '坏面值', '12abc'))sql"));
    try {
        LoadReceiptTypes(t.db(), allColumns());
        QFAIL("an unreadable face value was read");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("“面值”列的金额无法读取: 12abc"));
    }
}

NORVANE_TEST_CLASS(ReceiptTypesTest)
#include "ReceiptTypesTest.moc"
