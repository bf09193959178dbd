/*
 * Writes one page of an income voucher into a VoucherLayout that is reused from page to page.
 * prepare sets the captions and the voucher's two total lines once; fill then does the header, the
 * rows and the totals, finding their places by comparing field keywords with the constants below.
 * Detail cells are placed by the ruled grid, page totals by the 合计(大写) field. prepare must run
 * before the first fill, which moves and shows the total lines but does not write their texts.
 */
#include "ReceiptVoucherPage.h"

#include "AmountInWords.h"
#include "DateText.h"
#include "PaperFontMeasure.h"
#include "TextMeasure.h"

#include <array>
#include <optional>

const QString ReceiptVoucherPage::SummaryCells = QStringLiteral("txtZY");
const QString ReceiptVoucherPage::CodeCells = QStringLiteral("txtKMDH");
const QString ReceiptVoucherPage::NameCells = QStringLiteral("txtKMMC");
const QString ReceiptVoucherPage::DebitCells = QStringLiteral("lblJFJE");
const QString ReceiptVoucherPage::CreditCells = QStringLiteral("lblDFJE");
const QString ReceiptVoucherPage::TotalCells = QStringLiteral("lblHEJI");
const QString ReceiptVoucherPage::DebitTotal = QStringLiteral("lblJFXX");
const QString ReceiptVoucherPage::CreditTotal = QStringLiteral("lblDFXX");
const QString ReceiptVoucherPage::PageTotal = QStringLiteral("lblXXHJ");
const QString ReceiptVoucherPage::TotalLines = QStringLiteral("Label6");

namespace {

// Keywords are compared whole, blanks and case included; the punctuation is ASCII.
const QString TypeKey = QStringLiteral("凭证类型");
const QString DateKey = QStringLiteral("凭证日期");
const QString NumberKey = QStringLiteral("凭证编号");
const QString SheetsKey = QStringLiteral("附件张数");
const QString UnitKey = QStringLiteral("核算单位");
const QString WayKey = QStringLiteral("收/付款方式");
const QString PartyKey = QStringLiteral("单位(个人)");
const QString MakerKey = QStringLiteral("制单人");
const QString ClaimantKey = QStringLiteral("报销人");
const QString ApprovalKey = QStringLiteral("审批");
const QString CapitalsKey = QStringLiteral("合计(大写)");

// The detail columns of the ruled grid, in the order a row is filled.
enum class Value { Summary, Code, Name, Debit, Credit, Total };
struct DetailColumn {
    QString keyword;
    const QString &cells;
    int column;
    Value value;
    QChar fitCharacter; // for a text column: measured ahead of the text
};
const std::array<DetailColumn, 6> &detailColumns()
{
    // Column 6 has no entry, so a row gets no cell there. A null last member marks an amount
    // column, which is never measured or split.
    static const std::array<DetailColumn, 6> columns = {{
        {QStringLiteral("摘要"), ReceiptVoucherPage::SummaryCells, 1, Value::Summary, u'宽'},
        {QStringLiteral("科目代码"), ReceiptVoucherPage::CodeCells, 2, Value::Code, u'款'},
        {QStringLiteral("科目名称"), ReceiptVoucherPage::NameCells, 3, Value::Name, u'宽'},
        {QStringLiteral("借方金额"), ReceiptVoucherPage::DebitCells, 4, Value::Debit, {}},
        {QStringLiteral("贷方金额"), ReceiptVoucherPage::CreditCells, 5, Value::Credit, {}},
        {QStringLiteral("合计"), ReceiptVoucherPage::TotalCells, 7, Value::Total, {}},
    }};
    return columns;
}

// The same column numbers as the amounts in the table above, so that a page total stands under its
// column.
constexpr int DebitColumn = 4, CreditColumn = 5, TotalColumn = 7;

QString withColon(const QString &caption, const QString &value)
{
    return caption + u':' + value;
}

// A row's value; a row without a line has empty texts and amounts, and a total of 0.
QString valueOf(Value value, const VoucherLine *line)
{
    switch (value) {
    case Value::Summary: return line ? line->summary : QString();
    case Value::Code: return line ? line->accountCode : QString();
    case Value::Name: return line ? line->accountName : QString();
    case Value::Debit: return line ? line->debit.toString(2) : QString();
    case Value::Credit: return line ? line->credit.toString(2) : QString();
    case Value::Total: return line ? line->credit.toString(2) : Money().toString(2);
    }
    return {};
}

// Only the size comes from the layout field; name and boldness stay those of the paper font.
LayoutFont cellFont(double points)
{
    LayoutFont font = PaperFontMeasure::font();
    font.points = points;
    return font;
}

} // namespace

// Only references are kept, so the request, the pages and the measure must outlive this object.
ReceiptVoucherPage::ReceiptVoucherPage(const ReceiptVoucherRequest &request, const VoucherPages &pages,
                                       const TextMeasure &paper)
    : request_(request), pages_(pages), paper_(paper)
{
}

int ReceiptVoucherPage::pageCount() const
{
    return std::max(1, pages_.pageCount());
}

void ReceiptVoucherPage::prepare(VoucherLayout &layout, const ReceiptVoucherRequest &request)
{
    // Sets text, font and visibility but no box: fillTotals places the three page totals,
    // fillHeader the two lines for the whole voucher.
    const auto label = [&](const QString &name, int number, const QString &text, bool visible) {
        PageCell &cell = layout.cell(name, number);
        cell.text = text;
        cell.font = PaperFontMeasure::font();
        cell.visible = visible;
    };
    // These captions and flags last until fillTotals meets a 合计(大写) field, which puts amounts in
    // their place and shows all three.
    label(DebitTotal, 0, QStringLiteral("借方小写金额"), false);
    label(CreditTotal, 0, QStringLiteral("贷方小写金额"), true);
    label(PageTotal, 0, QStringLiteral("小写合计"), false);
    label(TotalLines, CreditLine, request.creditTotalLine, false);
    label(TotalLines, DebitLine, request.debitTotalLine, false);
}

void ReceiptVoucherPage::fill(VoucherLayout &layout, int page) const
{
    fillHeader(layout, page);
    fillRows(layout, page);
    fillTotals(layout, page);
}

// Compares the keyword, not the text, because the text is overwritten on each page while the
// keyword stays. The 单位(个人) field is captioned 收款方式 and takes the method. Keywords outside the
// chain, such as 摘要, keep their text.
void ReceiptVoucherPage::fillHeader(VoucherLayout &layout, int page) const
{
    const ReceiptVoucherRequest &r = request_;
    const double h = paper_.height(QStringLiteral("高"));
    for (KeywordField &field : layout.fields) {
        const QString &key = field.keyword;
        if (key == TypeKey)
            field.text = withColon(TypeKey, r.transfer ? QStringLiteral("转帐凭证") : QStringLiteral("收款凭证"));
        else if (key == DateKey)
            field.text = withColon(DateKey, DateText::day(r.date));
        else if (key == NumberKey)
            field.text = withColon(NumberKey, VoucherPages::numberText(r.number, page));
        else if (key == SheetsKey)
            field.text = withColon(SheetsKey, r.attachedSheets);
        else if (key == UnitKey)
            field.text = withColon(UnitKey, r.department);
        else if (key == PartyKey)
            field.text = withColon(QStringLiteral("收款方式"), r.method);
        else if (key == MakerKey)
            field.text = r.makerLine;
        else if (key == WayKey || key == ClaimantKey)
            field.visible = false; // only the reimbursement voucher fills them
        else if (key == ApprovalKey) {
            field.text = QStringLiteral("审批:"); // the audit has no approval text to give
            // The voucher's totals under the approval: debit first, credit below it.
            PageCell &debit = layout.cell(TotalLines, DebitLine);
            debit.visible = true;
            // With the field's top at 200 and a text height of 4, the debit line starts at 205 and
            // the credit line at 210. The credit's place is taken from the debit's box, so the
            // debit must be moved first.
            debit.box.moveTopLeft({field.topLeft.x(), field.topLeft.y() + h + 1});
            PageCell &credit = layout.cell(TotalLines, CreditLine);
            credit.visible = true;
            credit.box.moveTopLeft({field.topLeft.x(), debit.box.top() + h + 1});
        }
    }
}

void ReceiptVoucherPage::fillRows(VoucherLayout &layout, int page) const
{
    const QList<VoucherLine> lines = pages_.page(page);
    const LayoutGrid &grid = layout.grid;
    const double h = paper_.height(QStringLiteral("高"));
    for (const DetailColumn &c : detailColumns()) {
        // A column's cells take the size of its field's font (of the last, should the
        // layout hold several); a layout without the field fills no cell of it.
        std::optional<double> points;
        for (const KeywordField &field : layout.fields)
            if (field.keyword == c.keyword)
                points = field.font.points;
        if (!points)
            continue;
        VoucherLayout::CellArray &cells = layout.cellArray(c.cells);
        // Runs over the full page even when there are fewer lines: a voucher of ten lines has
        // three on page 2, and rows 4 to 7 are then filled from a null line instead of keeping the
        // texts of page 1.
        for (int row = 1; row <= VoucherPages::LinesPerPage; ++row) {
            const VoucherLine *line = row <= lines.size() ? &lines[row - 1] : nullptr;
            // A layout with a detail field has the rows (its load sees to it).
            const double rowTop = grid.y(row + 1);
            PageCell &cell = cells[row];
            cell.text = valueOf(c.value, line);
            // Set again on each page, which also undoes the two-line size a longer text may have
            // left in this cell.
            cell.font = cellFont(*points);
            if (c.fitCharacter.isNull()) {
                // The left edge moves in by 1 and the width shrinks by 1, so the right edge stays
                // on the column's line: a column at 100 with width 25 gives 101 to 125. Amount
                // cells stay visible even when empty.
                cell.box = QRectF(grid.x(c.column) + 1, rowTop + 2.25, grid.width(c.column) - 1, 0);
                cell.visible = true;
                continue;
            }
            cell.wraps = true;
            // The height stays as the last page left it unless this text splits.
            cell.box = QRectF(grid.x(c.column) + 1, rowTop + 2, grid.width(c.column) - 1.25, cell.box.height());
            // The extra character is a margin: a text of width 28 in a column of 30 still splits
            // if the character adds 3. The top then moves up to make room: with rowTop at 50 and h
            // at 4 the cell runs from 50.5 to 58.5, a name from 50.3 to 58.3.
            if (paper_.width(c.fitCharacter + cell.text) > grid.width(c.column)) {
                cell.box.moveTop(rowTop + (c.value == Value::Name ? 0.3 : 0.5));
                cell.box.setHeight(2 * h);
                cell.font.points = PageCell::TwoLinePoints;
            }
            // Blanks alone count as empty here, so such a text cell is hidden, unlike an amount
            // cell.
            cell.visible = !cell.text.trimmed().isEmpty();
        }
    }
}

// The amounts are this page's, not the voucher's. Should several fields carry the keyword, each
// gets the capitals, but the figures end up beside the last one, as each total has a single cell.
void ReceiptVoucherPage::fillTotals(VoucherLayout &layout, int page) const
{
    const LayoutGrid &grid = layout.grid;
    const Money debit = pages_.pageDebit(page);
    const Money credit = pages_.pageCredit(page);
    // A receipt voucher's page total is its credit side.
    const Money &total = credit;
    for (KeywordField &field : layout.fields) {
        if (field.keyword != CapitalsKey)
            continue;
        field.text = withColon(CapitalsKey, AmountInWords(total.toString(2)));
        const auto place = [&](const QString &name, int column, const Money &amount) {
            PageCell &cell = layout.cell(name);
            cell.visible = true;
            cell.font = cellFont(field.font.points);
            cell.box = QRectF(grid.x(column) + 1, field.topLeft.y(), grid.width(column) - 1, 0);
            cell.text = amount.toString(2);
        };
        place(DebitTotal, DebitColumn, debit);
        place(CreditTotal, CreditColumn, credit);
        place(PageTotal, TotalColumn, total);
    }
}

// The two lines for the whole voucher share one cell name and are told apart by number, 1 for
// debit and 0 for credit; the page totals are single labels numbered 0.
VoucherPrintCells ReceiptVoucherPage::printCells()
{
    VoucherPrintCells cells;
    cells.textColumns = {SummaryCells, CodeCells, NameCells};
    cells.amountArrays = {DebitCells, CreditCells, TotalCells};
    cells.closingLabels = {{DebitTotal, 0}, {CreditTotal, 0}, {PageTotal, 0}, {TotalLines, DebitLine},
                           {TotalLines, CreditLine}};
    return cells;
}
