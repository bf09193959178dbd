#include "PaymentVoucherPage.h"

#include "AmountInWords.h"
#include "DateText.h"
#include "TextMeasure.h"
#include "VoucherLayout.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <functional>

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

const QString Colon = QStringLiteral(":");
// A text cell fits its column when the text and one more of these does.
const QString WideCharacter = QString::fromUtf8("宽");
// An approval line ends once it is this wide, in millimetres.
constexpr double ApprovalLineWidth = 108;
constexpr int ApprovalLabels = 3;

// The labels the print window designs with their own font: the payee and counterparty
// blocks and the approval lines.
const LayoutFont DesignFont{};

// Every field with the keyword, in field order.
void forEachField(VoucherLayout &page, const QString &keyword, const std::function<void(KeywordField &)> &fill)
{
    for (KeywordField &field : page.fields)
        if (field.keyword == keyword)
            fill(field);
}

bool hasField(const VoucherLayout &layout, const QString &keyword)
{
    return std::any_of(layout.fields.begin(), layout.fields.end(),
                       [&](const KeywordField &f) { return f.keyword == keyword; });
}

// A cell of the size of its placeholder's font, in the table's column.
LayoutFont sizedAs(const KeywordField &field)
{
    LayoutFont font;
    font.points = field.font.points;
    return font;
}

void showLabel(PageCell &cell, const QString &text, const QPointF &topLeft, const LayoutFont &font, double width = 0)
{
    cell.text = text;
    cell.box = QRectF(topLeft, QSizeF(width, 0));
    cell.font = font;
    cell.wraps = false;
    cell.visible = true;
}

// An amount as the page shows it, and as a row total reads it back: to the cent, halves
// away from zero as the shown text rounds them.
Money toCents(Money amount)
{
    constexpr std::int64_t UnitsPerCent = Money::Scale / 100;
    const std::int64_t units = amount.units();
    const std::int64_t half = units >= 0 ? UnitsPerCent / 2 : -UnitsPerCent / 2;
    return Money::fromUnits((units + half) / UnitsPerCent * UnitsPerCent);
}

// Column 5 is the credit column, which a payment voucher leaves empty.
constexpr int DebitColumn = 4;
constexpr int TaxColumn = 6;
constexpr int TotalColumn = 7;

const QStringList &amountKeywords()
{
    static const QStringList keywords = {u8("借方金额"), u8("税额"), u8("合计")};
    return keywords;
}

const QStringList &textKeywords()
{
    static const QStringList keywords = {u8("摘要"), u8("科目代码"), u8("科目名称")};
    return keywords;
}

} // namespace

// The detail cells of a page by column, with their fonts from the heading fields of
// their columns: columns 1 to 3 by 摘要, 科目代码 and 科目名称, the amounts by 借方金额,
// 税额 and 合计. A column without its field gets no cells; of two fields of one keyword
// the later counts. Each column's cells are looked up by name once per fill.
struct PaymentVoucherPage::DetailColumns {
    struct Column {
        std::optional<LayoutFont> font;
        VoucherLayout::CellArray *cells = nullptr;
        // Where the next row's cell is or goes: rows are filled in order, so each is
        // found next to the last one instead of searched for.
        VoucherLayout::CellArray::iterator next;

        PageCell &row(int n)
        {
            const auto at = cells->try_emplace(next, n);
            next = std::next(at);
            return at->second;
        }
    };
    std::array<Column, 3> text, amounts;

    explicit DetailColumns(VoucherLayout &page)
    {
        for (const KeywordField &f : page.fields) {
            if (const qsizetype k = textKeywords().indexOf(f.keyword); k >= 0)
                text[size_t(k)].font = sizedAs(f);
            if (const qsizetype k = amountKeywords().indexOf(f.keyword); k >= 0)
                amounts[size_t(k)].font = sizedAs(f);
        }
        const QString amountCells[] = {debitCell(), taxCell(), totalCell()};
        for (size_t k = 0; k < 3; ++k) {
            if (text[k].font)
                text[k].cells = &page.cellArray(textCellNames().at(qsizetype(k)));
            if (amounts[k].font)
                amounts[k].cells = &page.cellArray(amountCells[k]);
            for (Column *column : {&text[k], &amounts[k]})
                if (column->cells)
                    column->next = column->cells->begin();
        }
    }
};

// The widths a text cell's fit is judged by, each distinct text measured once: the
// lines of a form often repeat their account's code and name, and a measure shapes the
// text. A text is measured with one more wide character after it.
class PaymentVoucherPage::CellWidths {
public:
    explicit CellWidths(const TextMeasure &measure) : measure_(measure) {}
    double fitWidth(const QString &text)
    {
        const auto found = widths_.constFind(text);
        if (found != widths_.constEnd())
            return *found;
        return *widths_.insert(text, measure_.width(text + WideCharacter));
    }

private:
    const TextMeasure &measure_;
    QHash<QString, double> widths_;
};

PaymentVoucherPage::PaymentVoucherPage(const TextMeasure &measure) : measure_(measure) {}

const QStringList &PaymentVoucherPage::textCellNames()
{
    static const QStringList names = {QStringLiteral("txtZY"), QStringLiteral("txtKMDH"), QStringLiteral("txtKMMC")};
    return names;
}

const QStringList &PaymentVoucherPage::payeeCells()
{
    static const QStringList names = {QStringLiteral("lblSKR1"), QStringLiteral("lblSKR2")};
    return names;
}

const QStringList &PaymentVoucherPage::counterpartyCells()
{
    static const QStringList names = {QStringLiteral("lblDFDW1"), QStringLiteral("lblDFDW2"),
                                      QStringLiteral("lblDFDW3")};
    return names;
}

const QStringList &PaymentVoucherPage::totalsCells()
{
    static const QStringList names = {QStringLiteral("lblXX"), QStringLiteral("lblXXSE"), QStringLiteral("lblXXHJ")};
    return names;
}

std::optional<QString> PaymentVoucherPage::refusal(const VoucherLayout &layout, const PaymentVoucherForm &form,
                                                   const QStringList &approvalLines) const
{
    if (!form.lines.isEmpty()) {
        // The row totals and the total sum are taken from these cells.
        for (const QString &keyword : amountKeywords())
            if (!hasField(layout, keyword))
                return missingKeywordMessage(keyword);
        // The heading row lies between the first two horizontal lines; each line of the
        // form needs a row between two more.
        const qsizetype rows = std::max<qsizetype>(layout.grid.rowY.size() - 2, 0);
        if (form.lines.size() > rows)
            return tooManyLinesMessage(form.lines.size(), rows);
    }
    if (hasField(layout, u8("审批"))) {
        // The last line is empty when the last entry closed the one before; it loses nothing.
        const qsizetype approvalLineCount = approvalLines.size() - (approvalLines.last().isEmpty() ? 1 : 0);
        if (approvalLineCount > ApprovalLabels)
            return tooManyApprovalLinesMessage(approvalLineCount);
    }
    return std::nullopt;
}

void PaymentVoucherPage::clear(VoucherLayout &page)
{
    for (KeywordField &field : page.fields) {
        field.text = field.keyword;
        field.visible = true;
    }
    page.clearCells();
}

VoucherPrintCells PaymentVoucherPage::printCells(const VoucherLayout &page)
{
    VoucherPrintCells cells;
    cells.ownFontArrays = {approvalCell()};
    for (int k = 0; k < 3; ++k)
        cells.textColumns[size_t(k)] = textCellNames().at(k);
    cells.amountArrays = {debitCell(), taxCell(), totalCell()};
    const PageCell *payee = page.findCell(payeeCells().first());
    for (const QString &name : payee && payee->visible ? payeeCells() : counterpartyCells())
        cells.closingLabels << VoucherLayout::CellKey{name, 0};
    for (const QString &name : totalsCells())
        cells.closingLabels << VoucherLayout::CellKey{name, 0};
    return cells;
}

PaymentVoucherPage::Filled PaymentVoucherPage::FillVoucherPage(VoucherLayout &page,
                                                               const PaymentVoucherForm &form) const
{
    clear(page);
    const QStringList approvals = approvalLines(form.approvals);
    if (std::optional<QString> refused = refusal(page, form, approvals))
        return {std::move(*refused), std::nullopt};
    const double h = measure_.height(u8("高"));
    std::optional<AttachmentIcon> icon;
    fillHeader(page, form.header, h, icon);

    Money debitSum, taxSum, totalSum;
    DetailColumns columns(page);
    CellWidths widths(measure_);
    for (int n = 1; n <= form.lines.size(); ++n) {
        const PaymentVoucherLine &line = form.lines.at(n - 1);
        totalSum += fillLine(page, n, line, columns, widths, h);
        debitSum += line.amount;
        taxSum += line.tax;
    }

    forEachField(page, u8("合计(大写)"), [&](KeywordField &t) {
        t.text = u8("合计(大写)") + Colon + AmountInWords(totalSum.toString(2));
        const Money sums[] = {debitSum, taxSum, totalSum};
        const int columns[] = {DebitColumn, TaxColumn, TotalColumn};
        for (int i = 0; i < 3; ++i)
            showLabel(page.cell(totalsCells().at(i)), sums[i].toString(2),
                      {page.grid.x(columns[i]) + 1, t.topLeft.y()}, sizedAs(t), page.grid.width(columns[i]) - 1);
    });

    fillApprovals(page, approvals, h);
    return {QString(), icon};
}

void PaymentVoucherPage::fillHeader(VoucherLayout &page, const PaymentVoucherHeader &header, double h,
                                    std::optional<AttachmentIcon> &icon) const
{
    const QString sheets = header.attachments && header.attachments->sheets
                               ? QString::number(*header.attachments->sheets)
                               : QString();
    const QList<std::pair<QString, QString>> captions = {
        {u8("凭证类型"), u8("凭证类型") + Colon + u8("付款凭证")},
        {u8("凭证日期"), u8("报销日期") + Colon + DateText::day(header.claimed.date())},
        {u8("凭证编号"), u8("凭证编号") + Colon + header.voucherNumber},
        {u8("附件张数"), u8("附件张数") + Colon + sheets},
        {u8("核算单位"), u8("核算单位") + Colon + header.departmentName},
        {u8("收/付款方式"), u8("付款方式") + Colon + header.method},
        {u8("单位(个人)"), (header.isCash() ? u8("受 款 人") : u8("对方单位")) + Colon},
        {u8("制单人"), u8("制单人") + Colon + header.maker},
        {u8("报销人"), u8("报销人") + Colon + header.claimant},
    };
    for (const auto &[keyword, caption] : captions)
        forEachField(page, keyword, [&text = caption](KeywordField &f) { f.text = text; });

    forEachField(page, u8("附件张数"), [&](KeywordField &p) {
        if (header.attachments && header.attachments->sheets.value_or(0) != 0)
            icon = AttachmentIcon{{p.topLeft.x() + p.width + 1, p.topLeft.y() - 1}, header.attachments->lineId};
        else
            icon.reset();
    });

    forEachField(page, u8("单位(个人)"), [&](KeywordField &p) {
        const double left = p.topLeft.x() + p.width + 0.5;
        const double top = p.topLeft.y();
        if (header.isCash()) {
            showLabel(page.cell(payeeCells().at(0)), header.claimant, {left, top - h / 2}, DesignFont);
            showLabel(page.cell(payeeCells().at(1)), header.cardNumber, {left, top + h / 2}, DesignFont);
        } else {
            const QString texts[] = {header.counterparty, header.account, header.bank};
            for (int i = 0; i < 3; ++i)
                showLabel(page.cell(counterpartyCells().at(i)), texts[i], {left, top + (i - 1) * h}, DesignFont);
        }
    });
}

Money PaymentVoucherPage::fillLine(VoucherLayout &page, int n, const PaymentVoucherLine &line,
                                   DetailColumns &columns, CellWidths &widths, double h) const
{
    const LayoutGrid &grid = page.grid;
    const double rowTop = grid.y(n + 1);
    const QString *values[] = {&line.summary, &line.accountCode, &line.accountName};
    for (int k = 1; k <= 3; ++k) {
        DetailColumns::Column &column = columns.text[size_t(k - 1)];
        if (!column.font)
            continue;
        PageCell &cell = column.row(n);
        const QString &value = *values[k - 1];
        cell.text = value;
        cell.font = *column.font;
        // The text with one more wide character must fit, or it takes two lines.
        const bool twoLines = widths.fitWidth(value) > grid.width(k);
        if (twoLines) {
            cell.font.points = PageCell::TwoLinePoints;
            cell.box = QRectF(grid.x(k) + 1, rowTop + 0.5, grid.width(k) - 1.25, 2 * h);
        } else {
            cell.box = QRectF(grid.x(k) + 1, rowTop + 2, grid.width(k) - 1.25, 0);
        }
        cell.wraps = twoLines;
        cell.visible = !value.trimmed().isEmpty();
    }

    // The row total adds the two amounts as they show.
    const Money rowTotal = toCents(line.amount) + toCents(line.tax);
    const Money amounts[] = {line.amount, line.tax, rowTotal};
    const int amountColumns[] = {DebitColumn, TaxColumn, TotalColumn};
    for (size_t i = 0; i < 3; ++i) {
        DetailColumns::Column &column = columns.amounts[i];
        if (column.font)
            showLabel(column.row(n), amounts[i].toString(2), {grid.x(amountColumns[i]) + 1, rowTop + 2.25},
                      *column.font, grid.width(amountColumns[i]) - 1);
    }
    return rowTotal;
}

void PaymentVoucherPage::fillApprovals(VoucherLayout &page, const QStringList &lines, double h) const
{
    forEachField(page, u8("审批"), [&](KeywordField &q) {
        q.visible = false;
        for (int j = 0; j < std::min<qsizetype>(lines.size(), ApprovalLabels); ++j)
            showLabel(page.cell(approvalCell(), j), j == 0 ? u8("审批:") + lines.at(j) : lines.at(j),
                      {q.topLeft.x(), q.topLeft.y() + j * h * 2.8}, DesignFont);
    });
}

QStringList PaymentVoucherPage::approvalLines(const QStringList &entries) const
{
    QStringList lines;
    QString acc;
    for (const QString &entry : entries) {
        acc = acc.isEmpty() ? entry : acc + QStringLiteral(" / ") + entry;
        if (measure_.width(acc) >= ApprovalLineWidth) {
            lines << acc;
            acc.clear();
        }
    }
    lines << acc;
    return lines;
}

QString PaymentVoucherPage::notFoundMessage(qint64 formId)
{
    return u8("找不到报销单ID为%1的报销单或它的部门，该凭证不能显示和打印!").arg(formId);
}

QString PaymentVoucherPage::tooManyLinesMessage(qsizetype lines, qsizetype rows)
{
    return u8("该报销单有%1条明细，凭证格式只有%2个明细行，该凭证不能打印!").arg(lines).arg(rows);
}

QString PaymentVoucherPage::missingKeywordMessage(const QString &keyword)
{
    return u8("凭证格式中没有“%1”栏，该报销单的明细无法填入，该凭证不能打印!").arg(keyword);
}

QString PaymentVoucherPage::tooManyApprovalLinesMessage(qsizetype lines)
{
    return u8("该报销单的审批意见有%1行，凭证格式只能容纳3行，该凭证不能打印!").arg(lines);
}
