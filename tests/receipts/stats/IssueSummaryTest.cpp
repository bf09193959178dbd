#include "Database.h"
#include "IssueSummary.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

using Picked = DepartmentTree::Picked;

// Books in use, by the department of their issue record:
//   02   two receipt books (A, B); its ticket book C is written off, not yet returned,
//        and book G's line is in use while the book stands in stock: neither counts;
//   0201 the ticket book D, and receipt book E, returned by 03 and issued again;
//   0101 a book of the custom format ZS01 only;
//   04   an invoice book F only;
//   01 and 03 none (03's only line, E's first, was returned).
// SJ02's only book is in stock.
const char *const Company = R"sql(
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控") VALUES
    ('SJ01', '收据', 0), ('DE05', '定额发票', 0), ('FP01', '发票', 1), ('SJ02', '押金收据', 0);
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "起始编号", "终止编号", "入库时间", "状态") VALUES
    ('A', 1, 'SJ01', '1', '1', '2026-01-05', '领用'), ('B', 1, 'SJ01', '1', '1', '2026-01-05', '领用'),
    ('C', 1, 'DE05', '1', '1', '2026-01-05', '领用'), ('D', 1, 'DE05', '1', '1', '2026-01-05', '领用'),
    ('E', 1, 'SJ01', '1', '1', '2026-01-05', '领用'), ('F', 1, 'FP01', '1', '1', '2026-01-05', '领用'),
    ('G', 1, 'SJ01', '1', '1', '2026-01-05', '在库'), ('H', 1, 'ZS01', '1', '1', '2026-01-05', '领用'),
    ('K', 1, 'SJ02', '1', '1', '2026-01-05', '在库');
INSERT INTO "票据领用记录" ("票据领用记录编号", "领用日期", "领用部门代号") VALUES
    ('PL-1', '2026-01-10', '02'), ('PL-2', '2026-01-10', '0201'), ('PL-3', '2026-01-10', '03'),
    ('PL-4', '2026-03-10', '0201'), ('PL-5', '2026-01-10', '04'), ('PL-6', '2026-01-10', '0101');
INSERT INTO "票据领用清单" ("领用记录编号", "入库单编号", "核销日期", "归还日期") VALUES
    ('PL-1', 'A', NULL, NULL), ('PL-1', 'B', NULL, NULL), ('PL-1', 'C', '2026-02-01', NULL),
    ('PL-1', 'G', NULL, NULL), ('PL-2', 'D', NULL, NULL), ('PL-3', 'E', '2026-02-01', '2026-02-01'),
    ('PL-4', 'E', NULL, NULL), ('PL-5', 'F', NULL, NULL), ('PL-6', 'H', NULL, NULL);
)sql";

const Picked Head{"01", "总公司"}, Finance{"0101", "财务部"}, Jiangnan{"02", "江南花园管理处"},
    Service{"0201", "江南花园客服中心"}, Binjiang{"03", "滨江大厦管理处"}, Cuihu{"04", "翠湖苑管理处"};

} // namespace

class IssueSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void countsBooksInUseByDepartment_data();
    void countsBooksInUseByDepartment();
    void countsInOneStatement();
    void offersStandardTypesInCodeOrder();
    void nothingTickedIsRefused_data();
    void nothingTickedIsRefused();
};

void IssueSummaryTest::countsBooksInUseByDepartment_data()
{
    QTest::addColumn<QList<Picked>>("departments");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QList<QStringList>>("grid");
    // A parent's row holds its own books only; a department without any book in use
    // shows "-", one with books of other types only (even a custom format's) 0.
    QTest::newRow("departments in tree order")
        << QList<Picked>{Head, Finance, Jiangnan, Service, Binjiang, Cuihu} << QStringList{"SJ01", "DE05"}
        << QList<QStringList>{{"1", "总公司", "-", "-"},
                              {"2", "财务部", "0", "0"},
                              {"3", "江南花园管理处", "2", "0"},
                              {"4", "江南花园客服中心", "1", "1"},
                              {"5", "滨江大厦管理处", "-", "-"},
                              {"6", "翠湖苑管理处", "0", "0"},
                              {"", "合计：", "3", "1"}};
    QTest::newRow("one department holding none")
        << QList<Picked>{Binjiang} << QStringList{"SJ01", "DE05"}
        << QList<QStringList>{{"1", "滨江大厦管理处", "-", "-"}, {"", "合计：", "0", "0"}};
    QTest::newRow("a type all in stock, in the order ticked")
        << QList<Picked>{Cuihu, Jiangnan} << QStringList{"SJ02", "FP01"}
        << QList<QStringList>{{"1", "翠湖苑管理处", "0", "1"}, {"2", "江南花园管理处", "0", "0"}, {"", "合计：", "0", "1"}};
}

void IssueSummaryTest::countsBooksInUseByDepartment()
{
    QFETCH(QList<Picked>, departments);
    QFETCH(QStringList, types);
    QFETCH(QList<QStringList>, grid);
    TestDatabase t(QString::fromUtf8(Company));
    QCOMPARE(IssueSummary(t.db()).count(departments, types).gridRows(QStringLiteral("合计：")), grid);
}

void IssueSummaryTest::countsInOneStatement()
{
    TestDatabase t(QString::fromUtf8(Company));
    t.db().failStatementForTest(2);
    QCOMPARE(IssueSummary(t.db()).count({Head, Jiangnan, Service}, {"SJ01", "DE05"}).totals, (QList<qint64>{3, 1}));
}

void IssueSummaryTest::offersStandardTypesInCodeOrder()
{
    TestDatabase t(QString::fromUtf8(Company) + QStringLiteral(R"sql(
        INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES ('ZS01', '装修押金收据', 50, 1);)sql"));
    QStringList texts;
    for (const ReceiptTypes::ReceiptType &type : IssueSummary(t.db()).types())
        texts << type.text() + (type.taxControlled ? QStringLiteral(" 税控") : QString());
    QCOMPARE(texts, (QStringList{"DE05 定额发票", "FP01 发票 税控", "SJ01 收据", "SJ02 押金收据"}));
}

void IssueSummaryTest::nothingTickedIsRefused_data()
{
    QTest::addColumn<int>("departments");
    QTest::addColumn<int>("types");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("no department") << 0 << 2 << "请选择要统计的部门！" << "提示";
    QTest::newRow("neither: the departments first") << 0 << 0 << "请选择要统计的部门！" << "提示";
    QTest::newRow("no type") << 3 << 0 << "请选择收费项目!" << "提示！";
    QTest::newRow("both") << 1 << 1 << "" << "";
}

void IssueSummaryTest::nothingTickedIsRefused()
{
    QFETCH(int, departments);
    QFETCH(int, types);
    QFETCH(QString, text);
    QFETCH(QString, title);
    const auto refusal = IssueSummary::check(departments, types);
    QCOMPARE(refusal.has_value(), !text.isEmpty());
    if (refusal)
        QCOMPARE(*refusal, (Refusal{.message = text, .title = title, .icon = Prompt::Icon::Information}));
}

NORVANE_TEST_CLASS(IssueSummaryTest)
#include "IssueSummaryTest.moc"
