/*
 * Checks how a payment voucher form is written into a page layout and how the filled page is
 * printed. A typical test loads the layout from a test database, hands it with a stored or
 * hand-built form to FillVoucherPage, and compares captions, cell texts, positions and fonts with
 * literal values. Text is measured by a fixed rule, so the expected millimetres can be worked out
 * by hand. The page is changed in place and keeps its cells between fills, which is why some tests
 * fill one page more than once. The last test sends the page to a recording surface in place of a
 * printer.
 */
#include "FixedTextMeasure.h"
#include "PaymentVoucherFixture.h"
#include "PaymentVoucherForms.h"
#include "PaymentVoucherPage.h"
#include "TestDatabase.h"
#include "RecordingSurface.h"
#include "TestRegistry.h"
#include "VoucherLayoutLoader.h"

#include <QTest>

namespace {

// Characters 3 mm wide, lines 4 mm high: h = 4.
const FixedTextMeasure Measure;

VoucherLayout loadedLayout(TestDatabase &t)
{
    const VoucherLayoutLoader::Result loaded = VoucherLayoutLoader(t.db()).load();
    // qFatal ends the whole test program, so the dereference below is reached only when there is a
    // layout.
    if (!loaded.layout)
        qFatal("%s", qPrintable(loaded.refusal));
    return *loaded.layout;
}

// A database and the page loaded from it. db has to stay declared before page: members are
// initialised in the order of declaration, and the initialiser of page reads the layout out of db.
// A test that fills a page makes its own Loaded, so its changes do not reach the next test.
struct Loaded {
    TestDatabase db{QString::fromUtf8(PaymentVoucherCompany) + paymentLayout()};
    VoucherLayout page = loadedLayout(db);
    // The result of read() is dereferenced at once, so id has to be that of a form the fixture
    // holds.
    PaymentVoucherForm form(qint64 id) { return *PaymentVoucherForms(db.db()).read(id); }
};

// Takes the first field with this keyword. The two bracketed results keep a hidden field, an
// absent field and a field with an empty text apart when a comparison fails.
QString fieldText(const VoucherLayout &page, const QString &keyword)
{
    for (const KeywordField &f : page.fields)
        if (f.keyword == keyword)
            return f.visible ? f.text : QStringLiteral("(hidden)");
    return QStringLiteral("(none)");
}

// A shown cell as "name(n) x,y text", or nothing while it is hidden or was never made.
QString shownCell(const VoucherLayout &page, const QString &name, int n = 0)
{
    const PageCell *c = page.findCell(name, n);
    if (!c || !c->visible)
        return {};
    // Coordinates are written in the short general form, 100 without decimals and 110.5 with one,
    // and the expected strings have to follow that. The cell's text goes in last, so a percent
    // sign and digit inside it cannot be taken for a place marker.
    return QStringLiteral("%1(%2) %3,%4 %5").arg(name).arg(n).arg(c->box.left()).arg(c->box.top()).arg(c->text);
}

// Every shown cell, in the page's order of names and numbers.
QStringList shownCells(const VoucherLayout &page)
{
    QStringList out;
    // The outer level is the cell name, the inner one the number. Hidden cells are passed over
    // here, which keeps the empty string that shownCell gives for them out of the list.
    for (const auto &[name, array] : page.cells())
        for (const auto &[number, cell] : array)
            if (cell.visible)
                out << shownCell(page, name, number);
    return out;
}

// A line on the fixed account 6601. Both texts are parsed and dereferenced at once, so they have
// to be valid amounts. With the defaults, n lines have a debit total of n and no tax.
PaymentVoucherLine line(const QString &summary, const char *amount = "1", const char *tax = "0")
{
    return {summary, QStringLiteral("6601"), QStringLiteral("办公费"), *Money::parse(QString::fromUtf8(amount)),
            *Money::parse(QString::fromUtf8(tax))};
}

// Builds a form without reading the database. It is paid in cash (现金), and its lines are counted
// from 1 like the cells they fill: 第2行 goes to txtZY(2). Header values other than the method keep
// their defaults.
PaymentVoucherForm formOf(qsizetype lineCount, const QStringList &approvals = {})
{
    PaymentVoucherForm form;
    form.header.method = QStringLiteral("现金");
    for (qsizetype i = 1; i <= lineCount; ++i)
        form.lines << line(QStringLiteral("第%1行").arg(i));
    form.approvals = approvals;
    return form;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it runs
// first and supplies the rows for the slot of the same name without that ending.
class PaymentVoucherPageTest : public QObject {
    Q_OBJECT
private slots:
    void headerCaptions_data();
    void headerCaptions();
    void attachmentIcon_data();
    void attachmentIcon();
    void detailCellsAndTotals();
    void rowTotalsAddTheAmountsAsShown_data();
    void rowTotalsAddTheAmountsAsShown();
    void textCellTakesTwoLinesWhenItDoesNotFit_data();
    void textCellTakesTwoLinesWhenItDoesNotFit();
    void shorterFormAfterLongerShowsOnlyItsRows();
    void approvalLines_data();
    void approvalLines();
    void approvalTextGoesUnderTheField_data();
    void approvalTextGoesUnderTheField();
    void refusals_data();
    void refusals();
    void clearShowsTheBareLayout();
    void printsThePayeeBlockOfItsForm_data();
    void printsThePayeeBlockOfItsForm();
};

// The four stored forms cover the choice of the payee block. Cash gets the caption 受 款 人 and two
// labels; the other three, among them the form with no method, get 对方单位 and three labels. Two
// labels start half a line above the field's top (30 - 2 = 28, then 32), three start a full line
// above it (30 - 4 = 26, then 30 and 34).
void PaymentVoucherPageTest::headerCaptions_data()
{
    QTest::addColumn<qint64>("form");
    QTest::addColumn<QStringList>("captions"); // 凭证类型 .. 报销人, in the table's order
    QTest::addColumn<QStringList>("sideLabels");
    // The side labels stand at 80 + 30 + 0.5 beside the field at top 30; h = 4.
    QTest::newRow("cash") << qint64(1)
                          << QStringList{"凭证类型:付款凭证", "报销日期:2026-12-02", "凭证编号:o202612000001",
                                         "附件张数:3", "核算单位:财务部", "付款方式:现金", "受 款 人:",
                                         "制单人:赵敏", "报销人:李晓梅"}
                          << QStringList{"lblSKR1(0) 110.5,28 李晓梅", "lblSKR2(0) 110.5,32 6222 0210 0211 3456"};
    // Form 2 has a counterparty name only. Its second and third labels are still visible cells
    // with an empty text, hence the expected strings that end in a space. The line break in the
    // department's name does not appear in the caption.
    QTest::newRow("cheque, department name with a line break")
        << qint64(2)
        << QStringList{"凭证类型:付款凭证", "报销日期:2026-12-05", "凭证编号:o202612000002", "附件张数:",
                       "核算单位:江南花园管理处", "付款方式:银行--支票", "对方单位:", "制单人:王建国", "报销人:王建国"}
        << QStringList{"lblDFDW1(0) 110.5,26 江城建材有限公司", "lblDFDW2(0) 110.5,30 ", "lblDFDW3(0) 110.5,34 "};
    // Attachment records that sum to 0 give 附件张数:0, while form 4, whose record has no count,
    // leaves the number empty.
    QTest::newRow("online") << qint64(3)
                            << QStringList{"凭证类型:付款凭证", "报销日期:2026-12-07", "凭证编号:", "附件张数:0",
                                           "核算单位:财务部", "付款方式:银行-网上银行", "对方单位:",
                                           "制单人:李晓梅", "报销人:李晓梅"}
                            << QStringList{"lblDFDW1(0) 110.5,26 江城办公设备有限公司",
                                           "lblDFDW2(0) 110.5,30 3301 0400 1122 3344",
                                           "lblDFDW3(0) 110.5,34 招商银行江城支行"};
    QTest::newRow("no payment method is not cash")
        << qint64(4)
        << QStringList{"凭证类型:付款凭证", "报销日期:2026-12-08", "凭证编号:", "附件张数:", "核算单位:财务部",
                       "付款方式:", "对方单位:", "制单人:孙立", "报销人:孙立"}
        << QStringList{"lblDFDW1(0) 110.5,26 滨江电梯维保有限公司", "lblDFDW2(0) 110.5,30 1202 0011",
                       "lblDFDW3(0) 110.5,34 工商银行"};
}

void PaymentVoucherPageTest::headerCaptions()
{
    QFETCH(qint64, form);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, sideLabels);
    Loaded l;
    PaymentVoucherPage(Measure).FillVoucherPage(l.page, l.form(form));
    // The keywords as the layout has them. A caption can start with another word than its keyword:
    // 凭证日期 becomes 报销日期, 收/付款方式 becomes 付款方式. The order has to match that of the captions column.
    const QStringList keywords = {"凭证类型", "凭证日期", "凭证编号", "附件张数", "核算单位",
                                  "收/付款方式", "单位(个人)", "制单人", "报销人"};
    QStringList shown;
    for (const QString &k : keywords)
        shown << fieldText(l.page, k);
    QCOMPARE(shown, captions);
    QStringList side;
    // Both blocks are searched whatever the payment method, so a label of the wrong block left
    // visible would add an entry and fail the comparison.
    for (const QStringList &names : {PaymentVoucherPage::payeeCells(), PaymentVoucherPage::counterpartyCells()})
        for (const QString &name : names)
            if (const PageCell *c = l.page.findCell(name); c && c->visible)
                side << QStringLiteral("%1(0) %2,%3 %4").arg(name).arg(c->box.left()).arg(c->box.top()).arg(c->text);
    QCOMPARE(side, sideLabels);
    // The column headings and the credit column keep their keywords.
    for (const char *heading : {"摘要", "科目代码", "科目名称", "借方金额", "贷方金额", "税额", "合计"})
        QCOMPARE(fieldText(l.page, QString::fromUtf8(heading)), QString::fromUtf8(heading));
}

// Records alone do not bring up the icon: forms 3 and 4 have some, but no sheets to count. Where
// no icon is expected the line number is not read, so its 0 is only a filler.
void PaymentVoucherPageTest::attachmentIcon_data()
{
    QTest::addColumn<qint64>("form");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<qint64>("line");
    QTest::newRow("sheets on line 12") << qint64(1) << true << qint64(12);
    QTest::newRow("no records") << qint64(2) << false << qint64(0);
    QTest::newRow("sheets summing to 0") << qint64(3) << false << qint64(0);
    QTest::newRow("a record without a count") << qint64(4) << false << qint64(0);
}

void PaymentVoucherPageTest::attachmentIcon()
{
    QFETCH(qint64, form);
    QFETCH(bool, shown);
    QFETCH(qint64, line);
    Loaded l;
    const std::optional<AttachmentIcon> icon = PaymentVoucherPage(Measure).FillVoucherPage(l.page, l.form(form)).icon;
    QCOMPARE(icon.has_value(), shown);
    // Without an icon the optional is empty and must not be dereferenced below.
    if (!shown)
        return;
    // Right of the 附件张数 field (170 + 25 + 1), a millimetre above it.
    QCOMPARE(icon->topLeft, QPointF(196, 11));
    QCOMPARE(icon->lineId, line);
}

// The expected totals show two ways of adding. Column 4 shows 10.01 twice but totals 20.01,
// because the stored amounts are added first and rounded afterwards. Column 7 adds the row totals
// as shown, 11.02 + 11.02 = 22.04, and so ends 0.02 above 20.01 + 2.01.
void PaymentVoucherPageTest::detailCellsAndTotals()
{
    Loaded l;
    PaymentVoucherPage(Measure).FillVoucherPage(l.page, l.form(1));
    // Rows start at Y = 48, 56, 64. Line 2's account is not in the chart and line 3's
    // summary is blank: those cells are hidden, the rest of their rows shows. Each row
    // total adds the two amounts as shown: 10.01 + 1.01.
    QStringList expected = {
        "lblHEJI(1) 160,50.25 11.02", "lblHEJI(2) 160,58.25 11.02", "lblHEJI(3) 160,66.25 0.00",
        "lblJFJE(1) 100,50.25 10.01", "lblJFJE(2) 100,58.25 10.01", "lblJFJE(3) 100,66.25 0.00",
        "lblSE(1) 140,50.25 1.01",    "lblSE(2) 140,58.25 1.01",    "lblSE(3) 140,66.25 0.00",
        // The totals on the line of 合计(大写): the stored amounts summed in columns 4
        // and 6, the rounded row totals in column 7.
        "lblXX(0) 100,100 20.01",     "lblXXHJ(0) 160,100 22.04",   "lblXXSE(0) 140,100 2.01",
        "lblSKR1(0) 110.5,28 李晓梅", "lblSKR2(0) 110.5,32 6222 0210 0211 3456",
        "txtKMDH(1) 50,50 6601",      "txtKMDH(2) 50,58 9999",      "txtKMDH(3) 50,66 6602",
        "txtKMMC(1) 70,50 办公费",     "txtKMMC(3) 70,66 差旅费",
        "txtZY(1) 11,50 办公用品",     "txtZY(2) 11,58 运费",
        "Label3(0) 10,110 审批:江南花园管理处 王海涛 / 财务部 李建国 / 财务部 陈静",
    };
    // shownCells follows the page's own order, while the expected list is grouped for reading, so
    // both are sorted before they are compared.
    QStringList shown = shownCells(l.page);
    shown.sort();
    expected.sort();
    QCOMPARE(shown, expected);
    // The amount in words follows the total of column 7: 贰拾贰圆零肆分 is 22.04, not the 22.02 that the
    // totals of columns 4 and 6 add up to.
    QCOMPARE(fieldText(l.page, "合计(大写)"), QStringLiteral("合计(大写):贰拾贰圆零肆分"));
    // A text cell is its column less 1.25 mm wide, an amount its column less 1; both in
    // the size of their heading's field.
    const PageCell *summary = l.page.findCell("txtZY", 1);
    // Column 1 is 39 mm wide: 39 - 1.25 = 37.75.
    QCOMPARE(summary->box.width(), 37.75);
    QCOMPARE(summary->font.points, 10.0);
    QCOMPARE(l.page.findCell("lblXXHJ")->box.width(), 19.0);
}

void PaymentVoucherPageTest::rowTotalsAddTheAmountsAsShown_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QStringList>("shown"); // debit, tax, row total; then the three totals of two such lines
    QTest::newRow("halves up") << "10.005" << "1.005" << QStringList{"10.01", "1.01", "11.02", "20.01", "2.01", "22.04"};
    QTest::newRow("below a half") << "0.0049" << "0.0049" << QStringList{"0.00", "0.00", "0.00", "0.01", "0.01", "0.00"};
    // Each amount is shown as -10.01. The stored amounts add up to exactly -20.01, the row totals
    // as shown to -20.02.
    QTest::newRow("a negative half away from zero")
        << "-10.005" << "0" << QStringList{"-10.01", "0.00", "-10.01", "-20.01", "0.00", "-20.02"};
    // Nothing needs rounding here, so both ways of adding agree: 2469.00 + 320.98 = 2789.98.
    QTest::newRow("whole cents") << "1234.5" << "160.49" << QStringList{"1234.50", "160.49", "1394.99", "2469.00",
                                                                        "320.98", "2789.98"};
}

void PaymentVoucherPageTest::rowTotalsAddTheAmountsAsShown()
{
    QFETCH(QString, amount);
    QFETCH(QString, tax);
    QFETCH(QStringList, shown);
    Loaded l;
    PaymentVoucherForm form = formOf(2);
    for (PaymentVoucherLine &line : form.lines) {
        line.amount = *Money::parse(amount);
        line.tax = *Money::parse(tax);
    }
    PaymentVoucherPage(Measure).FillVoucherPage(l.page, form);
    QStringList texts;
    for (const char *cell : {"lblJFJE", "lblSE", "lblHEJI"})
        texts << l.page.findCell(cell, 1)->text;
    for (const char *cell : {"lblXX", "lblXXSE", "lblXXHJ"})
        texts << l.page.findCell(cell)->text;
    QCOMPARE(texts, shown);
}

void PaymentVoucherPageTest::textCellTakesTwoLinesWhenItDoesNotFit_data()
{
    QTest::addColumn<int>("characters");
    QTest::addColumn<bool>("twoLines");
    // Column 1 is 39 mm: the text and one wide character, 3 mm each, must not exceed it.
    QTest::newRow("12 characters fit") << 12 << false;
    // 13 characters and the spare one take 14 x 3 = 42 mm, while 12 and the spare one take exactly
    // 39 and still fit.
    QTest::newRow("13 characters do not") << 13 << true;
}

void PaymentVoucherPageTest::textCellTakesTwoLinesWhenItDoesNotFit()
{
    QFETCH(int, characters);
    QFETCH(bool, twoLines);
    Loaded l;
    PaymentVoucherForm form = formOf(1);
    form.lines[0].summary = QString(characters, u'费');
    PaymentVoucherPage(Measure).FillVoucherPage(l.page, form);
    const PageCell *c = l.page.findCell("txtZY", 1);
    QCOMPARE(c->wraps, twoLines);
    // The row starts at 48. A single line of text stands 2 mm below that, at 50, in a box of
    // height 0. Two lines start 0.5 mm below it, in a box of 2 x 4 = 8 mm and one point smaller.
    QCOMPARE(c->box.top(), twoLines ? 48.5 : 50.0);
    QCOMPARE(c->box.height(), twoLines ? 8.0 : 0.0);
    QCOMPARE(c->font.points, twoLines ? 9.0 : 10.0);
    // The code's column is not affected.
    QCOMPARE(l.page.findCell("txtKMDH", 1)->font.points, 10.0);
}

// Cells made for a longer form stay on the page. Numbers 3 to 5 must still be found after the
// second fill, since the result of findCell is dereferenced, but they must be hidden.
void PaymentVoucherPageTest::shorterFormAfterLongerShowsOnlyItsRows()
{
    Loaded l;
    const PaymentVoucherPage filler(Measure);
    filler.FillVoucherPage(l.page, formOf(5));
    filler.FillVoucherPage(l.page, formOf(2));
    const QStringList afterLonger = shownCells(l.page);
    for (const char *name : {"txtZY", "txtKMDH", "txtKMMC", "lblJFJE", "lblSE", "lblHEJI"}) {
        QVERIFY(l.page.findCell(name, 2)->visible);
        for (int n = 3; n <= 5; ++n)
            QVERIFY2(!l.page.findCell(name, n)->visible, qPrintable(QStringLiteral("%1(%2)").arg(name).arg(n)));
    }
    QCOMPARE(l.page.findCell("lblXX")->text, QStringLiteral("2.00"));
    // The same form again gives the same page; so does a fresh page.
    filler.FillVoucherPage(l.page, formOf(2));
    QCOMPARE(shownCells(l.page), afterLonger);
    Loaded fresh;
    filler.FillVoucherPage(fresh.page, formOf(2));
    QCOMPARE(shownCells(fresh.page), afterLonger);
}

// A line is closed by the entry that brings it to 108 mm or more, and that entry stays on it, so a
// line can run past the limit: 20 + 3 + 20 = 43 characters are 129 mm. If the last entry closes a
// line, an empty one follows; no entries at all give one empty line.
void PaymentVoucherPageTest::approvalLines_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("lines");
    // 108 mm are 36 characters.
    const QString a16(16, u'甲'), b17(17, u'乙'), c20(20, u'丙'), d5(5, u'丁'), e40(40, u'戊');
    QTest::newRow("no step") << QStringList() << QStringList{""};
    QTest::newRow("under 108 mm") << QStringList{d5, d5} << QStringList{d5 + " / " + d5};
    // 16 + 3 + 17 = 36 characters are exactly 108 mm, so meeting the limit is enough to close the
    // line.
    QTest::newRow("reaching 108 mm closes the line")
        << QStringList{a16, b17} << QStringList{a16 + " / " + b17, ""};
    QTest::newRow("the next line starts without a separator")
        << QStringList{c20, c20, d5} << QStringList{c20 + " / " + c20, d5};
    QTest::newRow("one entry wider than a line") << QStringList{e40, d5} << QStringList{e40, d5};
}

void PaymentVoucherPageTest::approvalLines()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, lines);
    QCOMPARE(PaymentVoucherPage(Measure).approvalLines(entries), lines);
}

void PaymentVoucherPageTest::approvalTextGoesUnderTheField_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("labels");
    const QString c20(20, u'丙'), d5(5, u'丁');
    // Without any approval the first label is still shown, with the caption alone.
    QTest::newRow("no step") << QStringList() << QStringList{"Label3(0) 10,110 审批:"};
    // Each further line 2.8 h lower.
    QTest::newRow("three lines") << QStringList{c20, c20, c20, c20, d5}
                                 << QStringList{"Label3(0) 10,110 审批:" + c20 + " / " + c20,
                                                "Label3(1) 10,121.2 " + c20 + " / " + c20,
                                                "Label3(2) 10,132.4 " + d5};
}

void PaymentVoucherPageTest::approvalTextGoesUnderTheField()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, labels);
    Loaded l;
    PaymentVoucherPage(Measure).FillVoucherPage(l.page, formOf(1, entries));
    // The caption 审批 is now part of Label3(0); with the field still visible it would stand on the
    // page twice.
    QCOMPARE(fieldText(l.page, "审批"), QStringLiteral("(hidden)"));
    QStringList shown;
    for (int j = 0; j < 3; ++j)
        if (const QString s = shownCell(l.page, "Label3", j); !s.isEmpty())
            shown << s;
    QCOMPARE(shown, labels);
}

// The approval counts follow from two entries to a line. Five make 2 + 2 + 1, three lines. Six
// fill three lines and leave an empty fourth, which does not count against the form. Seven put
// text on the fourth line and are refused.
void PaymentVoucherPageTest::refusals_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("approvalEntries"); // of 20 characters: two to a line
    QTest::addColumn<QString>("removedField");
    QTest::addColumn<QString>("refusal"); // empty: it fits
    QTest::newRow("as many lines as rows") << 6 << 0 << "" << "";
    QTest::newRow("a line more than rows")
        << 7 << 0 << "" << "该报销单有7条明细，凭证格式只有6个明细行，该凭证不能打印!";
    for (const char *keyword : {"借方金额", "税额", "合计"})
        QTest::addRow("no %s", keyword)
            << 1 << 0 << keyword
            << QStringLiteral("凭证格式中没有“%1”栏，该报销单的明细无法填入，该凭证不能打印!").arg(QString::fromUtf8(keyword));
    // The amount fields are needed only when there is a detail line to write, so a form without
    // lines is accepted even though 合计 is gone.
    QTest::newRow("no amount field, no line") << 0 << 0 << "合计" << "";
    QTest::newRow("three approval lines") << 1 << 5 << "" << "";
    QTest::newRow("three approval lines and an empty fourth") << 1 << 6 << "" << "";
    QTest::newRow("four approval lines")
        << 1 << 7 << "" << "该报销单的审批意见有4行，凭证格式只能容纳3行，该凭证不能打印!";
    // Where the layout has no 审批 field, the number of approval lines no longer leads to a refusal.
    QTest::newRow("four approval lines, no approval field") << 1 << 7 << "审批" << "";
}

void PaymentVoucherPageTest::refusals()
{
    QFETCH(int, lines);
    QFETCH(int, approvalEntries);
    QFETCH(QString, removedField);
    QFETCH(QString, refusal);
    Loaded l;
    // The field has to go before the fill, because the refusal depends on the fields of the page
    // passed in.
    l.page.fields.removeIf([&](const KeywordField &f) { return f.keyword == removedField; });
    const PaymentVoucherForm form = formOf(lines, QStringList(approvalEntries, QString(20, u'丙')));
    const PaymentVoucherPage::Filled filled = PaymentVoucherPage(Measure).FillVoucherPage(l.page, form);
    QCOMPARE(filled.refusal, refusal);
    // A refused form leaves the bare layout.
    QCOMPARE(l.page.fields.first().text, refusal.isEmpty() ? QStringLiteral("凭证类型:付款凭证") : QStringLiteral("凭证类型"));
}

// A fill changes captions and can hide a field, as it does with 审批. clear has to undo both, so
// each field is checked for being visible and for showing its own keyword again.
void PaymentVoucherPageTest::clearShowsTheBareLayout()
{
    Loaded l;
    const PaymentVoucherPage filler(Measure);
    filler.FillVoucherPage(l.page, l.form(1));
    PaymentVoucherPage::clear(l.page);
    QCOMPARE(shownCells(l.page), QStringList());
    for (const KeywordField &f : l.page.fields) {
        QVERIFY(f.visible);
        QCOMPARE(f.text, f.keyword);
    }
}

void PaymentVoucherPageTest::printsThePayeeBlockOfItsForm_data()
{
    QTest::addColumn<QList<qint64>>("filled"); // in turn; the last is printed
    QTest::addColumn<QStringList>("beside");   // the texts printed right of 单位(个人)
    QTest::newRow("cash") << QList<qint64>{1} << QStringList{"110.5,28 李晓梅", "110.5,32 6222 0210 0211 3456"};
    QTest::newRow("online") << QList<qint64>{3}
                            << QStringList{"110.5,26 江城办公设备有限公司", "110.5,30 3301 0400 1122 3344",
                                           "110.5,34 招商银行江城支行"};
    // The labels of the cash form are still on the page when form 2 is filled in. Only the
    // counterparty's name may be printed; the two labels without text are left out by the check
    // below.
    QTest::newRow("cheque after cash") << QList<qint64>{1, 2} << QStringList{"110.5,26 江城建材有限公司"};
    QTest::newRow("cash after online")
        << QList<qint64>{3, 1} << QStringList{"110.5,28 李晓梅", "110.5,32 6222 0210 0211 3456"};
}

void PaymentVoucherPageTest::printsThePayeeBlockOfItsForm()
{
    QFETCH(QList<qint64>, filled);
    QFETCH(QStringList, beside);
    Loaded l;
    for (qint64 form : filled)
        PaymentVoucherPage(Measure).FillVoucherPage(l.page, l.form(form));
    RecordingSurface surface;
    // printCells is given the page and no form, so the printed block depends on what the last fill
    // left there.
    QVERIFY(PrintVoucherPage(surface, l.page, PaymentVoucherPage::printCells(l.page)));
    QCOMPARE(surface.pages(), 1);
    QStringList printedBeside;
    for (const RecordingSurface::Text &t : surface.texts()) {
        // 110.5 is the left edge of the side labels. The strip from 119 to 139 checked below it
        // lies between the debit cells, which start at 100, and the tax cells, which start at 140.
        if (qFuzzyCompare(t.x, 110.5) && !t.text.isEmpty())
            printedBeside << QStringLiteral("%1,%2 %3").arg(t.x).arg(t.y).arg(t.text);
        // Nothing is printed in the credit column below its heading.
        QVERIFY2(!(t.x > 119 && t.x < 139 && t.y > 48 && !t.text.isEmpty()), qPrintable(t.text));
    }
    QCOMPARE(printedBeside, beside);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
NORVANE_TEST_CLASS(PaymentVoucherPageTest)
#include "PaymentVoucherPageTest.moc"
