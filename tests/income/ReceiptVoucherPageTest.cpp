/*
 * Fills a ruled layout with a voucher's captions, detail lines and totals and checks the text,
 * place, font size and visibility that result. Filled keeps request, lines and layout together:
 * its constructor prepares the layout once, and each fill writes a page into that same layout, so
 * what one page leaves behind can be seen on the next. Fixed character sizes and a grid in steps
 * of 10 mm make the expected coordinates sums that can be worked out by hand. A page takes seven
 * lines.
 */
#include "FixedTextMeasure.h"
#include "ReceiptVoucherPage.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

// Every character 3 mm wide, every line 4 mm high.
const FixedTextMeasure paper;

// The keyword is also the field's first text, so a field whose text still equals its keyword after
// fill was left as it stood.
KeywordField field(const QString &keyword, double left = 10, double top = 5, double points = 10)
{
    return {keyword, keyword, {left, top}, 30, {QStringLiteral("宋体"), points, false}, true};
}

// Nine vertical lines at X = 10, 20, … 90 (eight columns of 10 mm) and ten horizontal
// lines at Y = 10, 20, … 100: detail row i lies below Y = 10 (i + 1).
VoucherLayout ruledLayout(const QList<KeywordField> &fields)
{
    VoucherLayout layout;
    layout.paper = QSizeF(100, 120);
    for (int k = 1; k <= 9; ++k)
        layout.lines << RuledLine{{10.0 * k, 10}, {10.0 * k, 100}, 1};
    for (int i = 1; i <= 10; ++i)
        layout.lines << RuledLine{{10, 10.0 * i}, {90, 10.0 * i}, 1};
    // The grid is worked out from the ruled lines, so they have to be complete before this call.
    layout.grid = LayoutGrid::of(layout.lines);
    layout.fields = fields;
    return layout;
}

QList<KeywordField> detailFields()
{
    QList<KeywordField> fields;
    for (const char *key : {"摘要", "科目代码", "科目名称", "借方金额", "贷方金额", "合计"})
        fields << field(QString::fromUtf8(key), 10, 12, 11);
    // Stands last because the tests reach it as fields.last(). Its top of 95 and its 12 points
    // differ from the other fields and turn up again in the total cells.
    fields << field(QStringLiteral("合计(大写)"), 12, 95, 12);
    return fields;
}

// Debit comes before credit, both in whole yuan; the account code is the same for every line.
VoucherLine line(const QString &summary, qint64 debit, qint64 credit, const QString &name = QStringLiteral("收入"))
{
    return {summary, QStringLiteral("5101"), name, Money::fromYuan(debit), Money::fromYuan(credit)};
}

// `count` lines; line n has the summary "行n", credit n yuan and no debit.
QList<VoucherLine> numberedLines(int count)
{
    QList<VoucherLine> lines;
    for (int n = 1; n <= count; ++n)
        lines << line(QStringLiteral("行%1").arg(n), 0, n);
    return lines;
}

ReceiptVoucherRequest sampleRequest()
{
    ReceiptVoucherRequest r;
    r.voucherId = 7;
    r.number = QStringLiteral("SR-2026-0101");
    r.date = QDate(2026, 12, 5);
    r.department = QStringLiteral("甲管理处");
    r.method = QStringLiteral("现金");
    r.attachedSheets = QStringLiteral("3");
    r.makerLine = QStringLiteral("制单人：吴磊");
    // The two total lines are finished texts. Their amounts are not summed from the lines a test
    // passes, so they show up unchanged or not at all.
    r.creditTotalLine = QStringLiteral("贷方总计：36.00元");
    r.debitTotalLine = QStringLiteral("借方总计：0.00元");
    return r;
}

struct Filled {
    ReceiptVoucherRequest request = sampleRequest();
    VoucherPages pages;
    VoucherLayout layout;

    // prepare comes after the members are set, since it needs both the layout with its fields and
    // the request. ruledLayout adds no cells, so the cells that can be read before the first fill
    // come from prepare.
    Filled(QList<VoucherLine> lines, const QList<KeywordField> &fields) : pages(std::move(lines)), layout(ruledLayout(fields))
    {
        ReceiptVoucherPage::prepare(layout, request);
    }
    // Builds a new ReceiptVoucherPage for each call, so a test may still change the request after
    // construction; only the layout carries over from page to page.
    void fill(int page) { ReceiptVoucherPage(request, pages, paper).fill(layout, page); }
    // Dereferences the result of findCell, so it may be asked only for cells the layout has. The
    // reference shows what later fills write; a test that compares two pages takes a copy.
    const PageCell &cell(const QString &name, int number = 0) { return *layout.findCell(name, number); }
};

} // namespace

class ReceiptVoucherPageTest : public QObject {
    Q_OBJECT
private slots:
    void aVoucherHasOnePageAtLeast_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        // The count is lines divided by seven, rounded up, but never below one: 8 lines need 2
        // pages and 15 need 3, and a voucher without lines still gets a page.
        QTest::newRow("no lines") << 0 << 1;
        QTest::newRow("seven") << 7 << 1;
        QTest::newRow("eight") << 8 << 2;
        QTest::newRow("fourteen") << 14 << 2;
        QTest::newRow("fifteen") << 15 << 3;
    }
    void aVoucherHasOnePageAtLeast()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        const ReceiptVoucherRequest request = sampleRequest();
        const VoucherPages voucher(numberedLines(lines));
        QCOMPARE(ReceiptVoucherPage(request, voucher, paper).pageCount(), pages);
    }

    void headerCaptions_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        QTest::newRow("receipt voucher") << "凭证类型" << false << true << "凭证类型:收款凭证" << true;
        QTest::newRow("transfer voucher") << "凭证类型" << true << true << "凭证类型:转帐凭证" << true;
        QTest::newRow("date") << "凭证日期" << false << true << "凭证日期:2026-12-05" << true;
        QTest::newRow("no date") << "凭证日期" << false << false << "凭证日期:" << true;
        QTest::newRow("number with dashes, page 2") << "凭证编号" << false << true << "凭证编号:SR-2026-0101-02" << true;
        QTest::newRow("sheets") << "附件张数" << false << true << "附件张数:3" << true;
        QTest::newRow("department") << "核算单位" << false << true << "核算单位:甲管理处" << true;
        // Here the keyword itself is replaced, not just followed by a value.
        QTest::newRow("party is the method") << "单位(个人)" << false << true << "收款方式:现金" << true;
        // The maker line replaces the field's text whole and brings its own full-width colon,
        // whereas the number or the date is put behind keyword and colon.
        QTest::newRow("maker line as handed over") << "制单人" << false << true << "制单人：吴磊" << true;
        QTest::newRow("approval") << "审批" << false << true << "审批:" << true;
        QTest::newRow("way hidden") << "收/付款方式" << false << true << "收/付款方式" << false;
        QTest::newRow("claimant hidden") << "报销人" << false << true << "报销人" << false;
        // This row and the next two show that keywords must match exactly: an unknown word, a
        // trailing blank or full-width brackets leave the field's text alone and the field
        // visible.
        QTest::newRow("unknown keyword") << "税额" << false << true << "税额" << true;
        QTest::newRow("trailing blank") << "凭证日期 " << false << true << "凭证日期 " << true;
        QTest::newRow("full-width punctuation") << "单位（个人）" << false << true << "单位（个人）" << true;
    }
    void headerCaptions()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, transfer);
        QFETCH(bool, dated);
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        // Eight lines give the voucher a second page, which the number's caption needs for its
        // ending -02.
        Filled f(numberedLines(8), {field(keyword)});
        // Set after prepare has run, so the caption can be right only if fill reads the request
        // itself.
        f.request.transfer = transfer;
        if (!dated)
            f.request.date = QDate();
        f.fill(2);
        QCOMPARE(f.layout.fields[0].text, caption);
        QCOMPARE(f.layout.fields[0].visible, visible);
        QCOMPARE(f.layout.fields[0].topLeft, QPointF(10, 5));
    }

    void totalLinesStandUnderEveryApprovalField()
    {
        // No lines are needed: the empty voucher has one page, and fill(1) still writes the
        // totals.
        Filled f({}, {field(QStringLiteral("审批"), 15, 60)});
        QVERIFY(!f.cell(QStringLiteral("Label6"), ReceiptVoucherPage::DebitLine).visible);
        f.fill(1);
        const PageCell &debit = f.cell(QStringLiteral("Label6"), ReceiptVoucherPage::DebitLine);
        const PageCell &credit = f.cell(QStringLiteral("Label6"), ReceiptVoucherPage::CreditLine);
        QCOMPARE(debit.text, QStringLiteral("借方总计：0.00元"));
        QCOMPARE(credit.text, QStringLiteral("贷方总计：36.00元"));
        QVERIFY(debit.visible && credit.visible);
        QCOMPARE(debit.box.topLeft(), QPointF(15, 65));  // one line and 1 mm below
        QCOMPARE(credit.box.topLeft(), QPointF(15, 70)); // and again below that
        // A second field places them again, under itself.
        Filled two({}, {field(QStringLiteral("审批"), 15, 60), field(QStringLiteral("审批"), 50, 20)});
        two.fill(1);
        // The first field would give 60 + 5 + 5 = 70; the second wins with 20 + 5 + 5 = 30, each
        // step being a line of 4 mm and a gap of 1 mm.
        QCOMPARE(two.cell(QStringLiteral("Label6"), ReceiptVoucherPage::CreditLine).box.topLeft(), QPointF(50, 30));
    }

    void detailCellsArePlacedInTheGrid()
    {
        Filled f({line(QStringLiteral("房租"), 0, 12), line(QString(), 5, 0)}, detailFields());
        f.fill(1);
        const PageCell &summary = f.cell(QStringLiteral("txtZY"), 1);
        QCOMPARE(summary.text, QStringLiteral("房租"));
        // The summary column runs from 10 to 20 mm and row 1 starts at 20: the box is 1 mm in, 2
        // mm down and 1.25 mm narrower than the column. Its height stays 0 while the text needs
        // one line.
        QCOMPARE(summary.box, QRectF(11, 22, 8.75, 0));
        QCOMPARE(summary.font.points, 11.0);
        QVERIFY(summary.visible);
        // "款5101" is 15 mm wide: the code splits, 0.5 below the row line.
        QCOMPARE(f.cell(QStringLiteral("txtKMDH"), 1).box.topLeft(), QPointF(21, 20.5));
        // Row 2 starts at 30. With the fit character 收入 measures 9 mm and stays on one line
        // although its box is 8.75 mm, so the limit is wider than the box.
        QCOMPARE(f.cell(QStringLiteral("txtKMMC"), 2).box.topLeft(), QPointF(31, 32));
        const PageCell &debit = f.cell(QStringLiteral("lblJFJE"), 2);
        QCOMPARE(debit.text, QStringLiteral("5.00"));
        // Amount cells are placed differently from text cells: 2.25 mm below the row line and 9 mm
        // wide.
        QCOMPARE(debit.box, QRectF(41, 32.25, 9, 0));
        QCOMPARE(f.cell(QStringLiteral("lblDFJE"), 1).box.topLeft(), QPointF(51, 22.25));
        QCOMPARE(f.cell(QStringLiteral("lblDFJE"), 1).text, QStringLiteral("12.00"));
        // 合计 belongs to the column from 70 to 80 mm; the one from 60 to 70 gets no cell from these
        // fields.
        QCOMPARE(f.cell(QStringLiteral("lblHEJI"), 1).box.topLeft(), QPointF(71, 22.25));
        // A line without a summary hides its text box.
        QVERIFY(!f.cell(QStringLiteral("txtZY"), 2).visible);
    }

    void theLaterOfTwoFieldsOfAColumnDecidesItsSize()
    {
        Filled f(numberedLines(1), {field(QStringLiteral("摘要"), 10, 12, 14), field(QStringLiteral("摘要"), 60, 12, 8)});
        f.fill(1);
        QCOMPARE(f.cell(QStringLiteral("txtZY"), 1).font.points, 8.0);
        QCOMPARE(f.cell(QStringLiteral("txtZY"), 1).box.left(), 11.0); // the column, not the field, places it
    }

    void rowsWithoutLines()
    {
        Filled f(numberedLines(3), detailFields());
        f.fill(1);
        // Rows 4 to 7 are the rest of the page. Their debit and credit are blank, but the row
        // total still reads 0.00.
        for (int row = 4; row <= 7; ++row) {
            for (const char *text : {"txtZY", "txtKMDH", "txtKMMC"})
                QVERIFY(!f.cell(QString::fromUtf8(text), row).visible);
            QCOMPARE(f.cell(QStringLiteral("lblJFJE"), row).text, QString());
            QCOMPARE(f.cell(QStringLiteral("lblDFJE"), row).text, QString());
            QCOMPARE(f.cell(QStringLiteral("lblHEJI"), row).text, QStringLiteral("0.00"));
        }
        QCOMPARE(f.cell(QStringLiteral("lblHEJI"), 3).text, QStringLiteral("3.00"));
    }

    void aTextTooWideRunsOnTwoLinesAtNinePoints_data()
    {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("splitTop");
        // The column is 10 mm; with the fit character, three characters make 12 mm.
        QTest::newRow("summary") << "txtZY" << 1 << 20.5;
        // Row 2 starts at 30, so a split name begins 0.3 mm below the row line, a split summary
        // 0.5 mm.
        QTest::newRow("account name") << "txtKMMC" << 2 << 30.3;
    }
    void aTextTooWideRunsOnTwoLinesAtNinePoints()
    {
        QFETCH(QString, cells);
        QFETCH(int, row);
        QFETCH(double, splitTop);
        // The order matters: two lines too wide, one that fits and four fillers make up page 1, so
        // the two fitting lines after them land in rows 1 and 2 of page 2, in the very cells that
        // were split.
        QList<VoucherLine> lines = {line(QStringLiteral("物业费"), 0, 1, QStringLiteral("物业费")),
                                    line(QStringLiteral("物业费"), 0, 1, QStringLiteral("物业费"))};
        lines << line(QStringLiteral("房租"), 0, 1, QStringLiteral("房租")) << numberedLines(4);
        lines << line(QStringLiteral("房租"), 0, 1, QStringLiteral("房租")) << line(QStringLiteral("房租"), 0, 1, QStringLiteral("房租"));
        Filled f(lines, detailFields());
        f.fill(1);
        // A copy, because fill(2) below writes into the same cell and the box of page 1 is still
        // needed then.
        const PageCell split = f.cell(cells, row);
        // The height of 8 is two lines of 4 mm.
        QCOMPARE(split.box, QRectF(split.box.left(), splitTop, 8.75, 8));
        QCOMPARE(split.font.points, 9.0);
        const PageCell fitting = f.cell(cells, 3);
        QCOMPARE(fitting.box.top(), 42.0);
        QCOMPARE(fitting.font.points, 11.0);
        // Page 2 fits in the same cell: the field's size and top again, the two-line
        // height kept.
        f.fill(2);
        const PageCell after = f.cell(cells, row);
        QCOMPARE(after.text, QStringLiteral("房租"));
        // The top is back at 22 for row 1 and 32 for row 2, 2 mm below the row line.
        QCOMPARE(after.box, QRectF(split.box.left(), 10.0 * (row + 1) + 2, 8.75, 8));
        QCOMPARE(after.font.points, 11.0);
    }

    void pageTotalsAreThePagesOwn()
    {
        // Fifteen lines: the last page holds line 15 alone.
        QList<VoucherLine> lines = numberedLines(14);
        lines << line(QStringLiteral("末行"), 2, 1234);
        Filled f(lines, detailFields());
        f.fill(1);
        // The capitals give the page's credit, 1 + 2 + … + 7 = 28.
        QCOMPARE(f.layout.fields.last().text, QStringLiteral("合计(大写):贰拾捌圆整"));
        QCOMPARE(f.cell(QStringLiteral("lblDFXX")).text, QStringLiteral("28.00"));
        // Goes straight from page 1 to page 3, so a total carried along from page to page would
        // come out wrong.
        f.fill(3);
        QCOMPARE(f.layout.fields.last().text, QStringLiteral("合计(大写):壹仟贰佰叁拾肆圆整"));
        const PageCell &debit = f.cell(QStringLiteral("lblJFXX"));
        QCOMPARE(debit.text, QStringLiteral("2.00"));
        // The left edge comes from the debit column (40 + 1), the top and the font size from the
        // total field.
        QCOMPARE(debit.box, QRectF(41, 95, 9, 0));
        QCOMPARE(debit.font.points, 12.0);
        QVERIFY(debit.visible);
        QCOMPARE(f.cell(QStringLiteral("lblDFXX")).text, QStringLiteral("1234.00"));
        QCOMPARE(f.cell(QStringLiteral("lblDFXX")).box.left(), 51.0);
        // This total repeats the credit of 1234 and leaves out the debit of 2.
        QCOMPARE(f.cell(QStringLiteral("lblXXHJ")).text, QStringLiteral("1234.00"));
        QCOMPARE(f.cell(QStringLiteral("lblXXHJ")).box.left(), 71.0);
        // The keyword fields of the detail columns keep their keyword.
        QCOMPARE(f.layout.fields[0].text, QStringLiteral("摘要"));
    }

    void aPageWithoutCreditHasNoCapitals()
    {
        Filled f({line(QStringLiteral("借"), 8, 0)}, detailFields());
        f.fill(1);
        // The capitals follow the credit alone: a debit of 8 does not fill them, and a credit of
        // zero leaves nothing after the colon, while the figures below read 0.00.
        QCOMPARE(f.layout.fields.last().text, QStringLiteral("合计(大写):"));
        QCOMPARE(f.cell(QStringLiteral("lblDFXX")).text, QStringLiteral("0.00"));
        QCOMPARE(f.cell(QStringLiteral("lblXXHJ")).text, QStringLiteral("0.00"));
        QCOMPARE(f.cell(QStringLiteral("lblJFXX")).text, QStringLiteral("8.00"));
    }

    void withoutTotalFieldsTheLabelsKeepTheirCaptions()
    {
        Filled f(numberedLines(2), {field(QStringLiteral("摘要"))});
        f.fill(1);
        // Without the field 合计(大写) no page totals are written. The credit label then stays visible
        // with its caption, while the debit label stays hidden.
        QCOMPARE(f.cell(QStringLiteral("lblDFXX")).text, QStringLiteral("贷方小写金额"));
        QVERIFY(f.cell(QStringLiteral("lblDFXX")).visible);
        QCOMPARE(f.cell(QStringLiteral("lblJFXX")).text, QStringLiteral("借方小写金额"));
        QVERIFY(!f.cell(QStringLiteral("lblJFXX")).visible);
        // This layout has no 审批 field under which the total lines could stand.
        QVERIFY(!f.cell(QStringLiteral("Label6"), 0).visible);
        // Only the columns the layout has get cells.
        QVERIFY(!f.layout.findCell(QStringLiteral("lblDFJE"), 1));
    }
};

NORVANE_TEST_CLASS(ReceiptVoucherPageTest)
#include "ReceiptVoucherPageTest.moc"
