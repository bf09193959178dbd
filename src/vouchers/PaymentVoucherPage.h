#pragma once

#include "PaymentVoucherForms.h"
#include "VoucherPagePrint.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

class TextMeasure;
struct VoucherLayout;

// The attachment icon of a page: where it stands on the paper and the line whose
// attachment records it opens.
struct AttachmentIcon {
    QPointF topLeft;
    qint64 lineId = 0;
};

// Fills a voucher layout with the payment voucher of one reimbursement form: the header
// keywords, the payee or counterparty beside 单位(个人), one table row per line with its
// row total, the totals in figures and capitals on the line of 合计(大写), and the
// approval text under 审批. Text is measured in the paper's font through the measure.
// The page's cells are named as the print window's controls: the text cells txtZY,
// txtKMDH and txtKMMC and the amounts lblJFJE, lblSE and lblHEJI by their row, the
// approval lines Label3 by 0 to 2, the single labels by 0.
class PaymentVoucherPage {
public:
    explicit PaymentVoucherPage(const TextMeasure &measure);

    // What a fill shows besides the layout's own fields and the cells.
    struct Filled {
        // Why the form cannot go on the layout: its lines need more table rows than the
        // ruling has, a keyword that the line amounts need is missing, or the approval
        // text has text on more than the three lines there are. Empty when it fits.
        QString refusal;
        // When the form's first line with attachments has sheets and the layout has a
        // 附件张数 field.
        std::optional<AttachmentIcon> icon;
        bool printable() const { return refusal.isEmpty(); }
    };
    // Clears what an earlier fill left, then fills the page for the form when it fits.
    Filled FillVoucherPage(VoucherLayout &page, const PaymentVoucherForm &form) const;

    // The layout as loaded: every field shows its keyword, no cell is shown.
    static void clear(VoucherLayout &page);

    // The cells of a filled page as they print: the approval lines in their own font,
    // the text cells of columns 1 to 3, the debit, tax and row total amounts, then the
    // payee block of a cash form (the one shown) or else the counterparty block, and
    // the totals.
    static VoucherPrintCells printCells(const VoucherLayout &page);

    // The approval entries joined with " / " into lines: a line ends after the entry
    // that makes it 108 mm wide or wider; the last line may be empty.
    QStringList approvalLines(const QStringList &entries) const;

    // A page's detail cells, by their row; the column each belongs to.
    static const QStringList &textCellNames(); // txtZY, txtKMDH, txtKMMC: columns 1 to 3
    static QString debitCell() { return QStringLiteral("lblJFJE"); }
    static QString taxCell() { return QStringLiteral("lblSE"); }
    static QString totalCell() { return QStringLiteral("lblHEJI"); }
    static QString approvalCell() { return QStringLiteral("Label3"); }
    // The payee block of a cash form, and the counterparty block of any other.
    static const QStringList &payeeCells();        // lblSKR1, lblSKR2
    static const QStringList &counterpartyCells(); // lblDFDW1, lblDFDW2, lblDFDW3
    // The form totals of columns 4, 6 and 7.
    static const QStringList &totalsCells(); // lblXX, lblXXSE, lblXXHJ

    static QString notFoundMessage(qint64 formId);
    static QString tooManyLinesMessage(qsizetype lines, qsizetype rows);
    static QString missingKeywordMessage(const QString &keyword);
    static QString tooManyApprovalLinesMessage(qsizetype lines);

private:
    std::optional<QString> refusal(const VoucherLayout &layout, const PaymentVoucherForm &form,
                                   const QStringList &approvalLines) const;
    void fillHeader(VoucherLayout &page, const PaymentVoucherHeader &header, double h,
                    std::optional<AttachmentIcon> &icon) const;
    struct DetailColumns;
    class CellWidths;
    // Fills row n; returns its total.
    Money fillLine(VoucherLayout &page, int n, const PaymentVoucherLine &line, DetailColumns &columns,
                   CellWidths &widths, double h) const;
    void fillApprovals(VoucherLayout &page, const QStringList &lines, double h) const;

    const TextMeasure &measure_;
};
