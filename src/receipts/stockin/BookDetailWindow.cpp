/*
 * Shows one book's receipts in a list and, beside it, either the invoicing data or the face value
 * of the clicked one. A refresh looks up the typed number, keeps the book found in shown_, lays
 * out the view for its type and fills the list; a click then reads listed_ and shown_ to fill that
 * view. The detail panel runs its own query for the shown book and feeds the export. Reads go
 * through BookDetail inside attempt, while BookDetailLayout decides texts, colours and widths. The
 * view must be laid out for the type before an invoice is filled in, since the summary column's
 * position and minimum width are set there.
 */
#include "BookDetailWindow.h"

#include "BookDetailLayout.h"
#include "Controls.h"
#include "DbErrorBox.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "Prompt.h"
#include "Session.h"
#include "WindowHelpers.h"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using namespace BookDetailLayout;

const QString ExportTitle = QStringLiteral("票据开票明细");

// A legend label: a caption on the colour it stands for.
QLabel *legend(QWidget *parent, const QString &name, const QString &caption, const QColor &colour)
{
    auto *label = named<QLabel>(parent, name, caption);
    // Without this the label would not paint the palette's Window colour, and the legend would
    // show no colour.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
    return label;
}

} // namespace

BookDetailWindow::BookDetailWindow(Session &session, const QString &bookNumber, QWidget *parent)
    : QDialog(parent), session_(session), logic_(session.db())
{
    setObjectName(QStringLiteral("frm票据详细"));
    setWindowTitle(QStringLiteral("票据详细"));
    // Texts are measured in the window's font.
    QFont f = font();
    // Qt tries the families in this order, so a system without the first two falls back to the
    // Noto font.
    f.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")});
    f.setPointSize(9);
    setFont(f);

    // The box only starts with the caller's number; each refresh reads it again, so another book
    // can be typed in.
    number_ = named<QLineEdit>(this, QStringLiteral("Text1"), bookNumber);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("票据本编号"), this));
    top->addWidget(number_);
    top->addStretch(1);

    auto *exit = named<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("退出"));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto *exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(exit);

    // The two views and the detail panel share one place; the panel, when shown, also
    // covers the filters and 退出.
    auto *right = new QGridLayout;
    right->addWidget(buildInvoiceView(), 0, 0);
    right->addWidget(buildFixedAmountView(), 0, 0);
    right->addWidget(buildFilterFrame(), 1, 0);
    right->addLayout(exitRow, 2, 0);
    // Added to row 0 with a span of three rows, so it lies over the views, the filter frame and
    // the exit row at once.
    right->addWidget(buildDetailPanel(), 0, 0, 3, 1);
    right->setRowStretch(0, 1);

    auto *body = new QHBoxLayout;
    body->addWidget(buildListPanel());
    body->addLayout(right, 1);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(body, 1);

    // The builders above set these two pointers, so hiding has to come after them. The invoice
    // view stays visible until the first refresh knows the book's type.
    fixedView_->hide();
    detailPanel_->hide();
    resize(1000, 620);
    CenterInMDIOnFirstShow(this);
}

QWidget *BookDetailWindow::buildListPanel()
{
    auto *panel = new QWidget(this);
    receipts_ = named<FlexGrid>(panel, QStringLiteral("MSFlexGrid3"));
    receipts_->setFormatString(receiptListFormat());
    // The row number is a fixed column, which leaves the receipt number in column 1, the cell that
    // fillList colours.
    receipts_->setFixedCols(1);
    // The slot takes no cell from the signal; it asks the grid for its current row.
    connect(receipts_, &FlexGrid::cellClicked, this, &BookDetailWindow::showInvoice);
    auto *legends = new QHBoxLayout;
    legends->addWidget(new QLabel(QStringLiteral("图例："), panel));
    legends->addWidget(legend(panel, QStringLiteral("Label1(15)"), QStringLiteral("已核销"), writtenOffColour()));
    legends->addWidget(legend(panel, QStringLiteral("Label1(16)"), QStringLiteral("凭证已获取"), voucherDecidedColour()));
    legends->addWidget(legend(panel, QStringLiteral("Label1(17)"), QStringLiteral("票据已作废"), voidedColour()));
    legends->addStretch(1);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("票据列表"), panel));
    layout->addWidget(receipts_, 1);
    layout->addLayout(legends);
    panel->setFixedWidth(280);
    return panel;
}

QWidget *BookDetailWindow::buildInvoiceView()
{
    auto *frame = named<QFrame>(this, QStringLiteral("Picture1"));
    frame->setFrameShape(QFrame::StyledPanel);
    invoiceView_ = frame;
    // The captions stand in the order in which fillInvoice lists its values; both are matched to
    // the boxes by index alone.
    static const char16_t *const captions[] = {u"付款人（单位）", u"开票日期", u"合计金额", u"开票部门", u"开票人"};
    auto *boxes = new QGridLayout;
    for (int i = 0; i < int(invoiceBoxes_.size()); ++i) {
        invoiceBoxes_[i] = named<QLineEdit>(invoiceView_, QStringLiteral("Text3(%1)").arg(i));
        invoiceBoxes_[i]->setReadOnly(true);
        // 付款人 across the top, the other four two by two below it.
        const int row = i == 0 ? 0 : 1 + (i - 1) / 2;
        // Labels take the even columns and boxes the odd ones after them: i = 3 gives row 2,
        // column 0 and i = 4 gives row 2, column 2. Box 0 spans columns 1 to 3.
        const int col = i == 0 ? 0 : (i - 1) % 2 * 2;
        boxes->addWidget(new QLabel(QString::fromUtf16(captions[i]), invoiceView_), row, col);
        boxes->addWidget(invoiceBoxes_[i], row, col + 1, 1, i == 0 ? 3 : 1);
    }
    lines_ = named<FlexGrid>(invoiceView_, QStringLiteral("MSFlexGrid1"));
    // The taller rows that wrapSummaries sets are of use only when the grid breaks long texts into
    // lines.
    lines_->setWordWrap(true);
    auto *layout = new QVBoxLayout(invoiceView_);
    layout->addLayout(boxes);
    layout->addWidget(lines_, 1);
    return invoiceView_;
}

QWidget *BookDetailWindow::buildFixedAmountView()
{
    auto *frame = named<QFrame>(this, QStringLiteral("Picture2"));
    frame->setFrameShape(QFrame::StyledPanel);
    fixedView_ = frame;
    // A placeholder for all three labels: showTypeView replaces the first two, and the number's
    // label changes only when a receipt is clicked.
    const QString caption = QStringLiteral("定额");
    fixedCaption_ = named<QLabel>(frame, QStringLiteral("Label1(10)"), caption);
    faceValue_ = named<QLabel>(frame, QStringLiteral("Label1(12)"), caption);
    fixedNumber_ = named<QLabel>(frame, QStringLiteral("Label1(13)"), caption);
    QFont face = faceValue_->font();
    face.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")});
    face.setPointSizeF(14.25);
    face.setBold(true);
    faceValue_->setFont(face);
    auto *layout = new QVBoxLayout(frame);
    layout->addStretch(1);
    for (QLabel *label : {fixedCaption_, faceValue_, fixedNumber_}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return frame;
}

QWidget *BookDetailWindow::buildDetailPanel()
{
    auto *frame = named<QFrame>(this, QStringLiteral("Picture3"));
    frame->setFrameShape(QFrame::StyledPanel);
    // The panel lies over sibling widgets, which would show through it if it did not paint its own
    // background.
    frame->setAutoFillBackground(true);
    detailPanel_ = frame;
    details_ = named<FlexGrid>(frame, QStringLiteral("MSFlexGrid2"));
    details_->setFormatString(detailFormat());
    details_->setFixedCols(2);
    auto *exportButton = named<QPushButton>(frame, QStringLiteral("Command6"), QStringLiteral("输出EXCEL"));
    auto *close = named<QPushButton>(frame, QStringLiteral("Command4"), QStringLiteral("关闭"));
    connect(exportButton, &QPushButton::clicked, this, &BookDetailWindow::exportDetails);
    // Closing only hides the panel; its rows and detailBook_ stay until showDetails fills them
    // again.
    connect(close, &QPushButton::clicked, detailPanel_, &QWidget::hide);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exportButton);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(details_, 1);
    layout->addLayout(buttons);
    return frame;
}

QGroupBox *BookDetailWindow::buildFilterFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("查询范围设置"), this);
    filters_ = new QButtonGroup(frame);
    static const char16_t *const captions[] = {u"全部", u"全部已开", u"全部未开", u"全部作废", u"全部预开", u"按开票日期"};
    auto *options = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        auto *option = named<QRadioButton>(frame, QStringLiteral("Option1(%1)").arg(i), QString::fromUtf16(captions[i]));
        // The id is the button's index, which chosenFilter casts straight to BookDetail::Filter,
        // so captions, ids and enumerators must keep one order.
        filters_->addButton(option, i);
        options->addWidget(option);
    }
    // The group is exclusive, so with one button checked from the start there is always a checked
    // id to cast.
    filters_->button(0)->setChecked(true);
    from_ = named<QLineEdit>(frame, QStringLiteral("Text2(0)"));
    to_ = named<QLineEdit>(frame, QStringLiteral("Text2(1)"));
    auto *refreshButton = named<QPushButton>(frame, QStringLiteral("Command2"), QStringLiteral("刷新"));
    auto *detailButton = named<QPushButton>(frame, QStringLiteral("Command3"), QStringLiteral("显示票据明细"));
    connect(refreshButton, &QPushButton::clicked, this, &BookDetailWindow::refresh);
    connect(detailButton, &QPushButton::clicked, this, &BookDetailWindow::showDetails);
    auto *days = new QHBoxLayout;
    days->addWidget(new QLabel(QStringLiteral("从"), frame));
    days->addWidget(from_);
    days->addWidget(new QLabel(QStringLiteral("至"), frame));
    days->addWidget(to_);
    days->addStretch(1);
    days->addWidget(refreshButton);
    days->addWidget(detailButton);
    auto *layout = new QVBoxLayout(frame);
    layout->addLayout(options);
    layout->addLayout(days);
    return frame;
}

void BookDetailWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window system's own show (after a minimise) is no new showing.
    if (!event->spontaneous())
        refresh();
}

void BookDetailWindow::refresh()
{
    // The whole refresh runs inside attempt, so an exception from a read skips the steps after it.
    attempt(session_.prompt(), [this] {
        const std::optional<BookDetail::Book> book = logic_.book(number_->text());
        if (!book) {
            // The receipts and the grid's rows are dropped together, so a click finds nothing to
            // show. shown_ is left alone, and showDetails goes on listing the last book found.
            listed_.clear();
            receipts_->clearRows();
            session_.prompt().message(BookDetail::notFoundMessage(), QString(), Prompt::Icon::None);
            return;
        }
        shown_ = book;
        // Comes before the list is filled, so that a later click finds the lines grid with this
        // type's columns.
        showTypeView(book->type);
        if (const std::optional<BookDetail::ReceiptFilter> filter = chosenFilter())
            fillList(logic_.receipts(book->number, *filter));
    });
}

// The two views share one grid cell, so one is hidden and the other raised. That raise would also
// lift the view above an open detail panel, which is why the panel is raised last.
void BookDetailWindow::showTypeView(const ReceiptTypes::ReceiptType &type)
{
    if (type.fixedAmount) {
        fixedCaption_->setText(fixedAmountCaption(type.category));
        faceValue_->setText(faceValueText(type.faceValue));
        invoiceView_->hide();
        fixedView_->show();
        fixedView_->raise();
    } else {
        layOutLines(type.lineFields);
        fixedView_->hide();
        invoiceView_->show();
        invoiceView_->raise();
    }
    // A refresh leaves the detail panel as it was.
    if (detailPanel_->isVisibleTo(this))
        detailPanel_->raise();
}

void BookDetailWindow::layOutLines(const QStringList &fields)
{
    lines_->clearRows();
    lines_->setFormatString(lineFormat(fields));
    // The format string ends with a bar and so makes one extra, empty column; width 0 hides it.
    lines_->setColWidthTwips(lines_->cols() - 1, 0);
    lines_->setRowAlignment(0, FlexGrid::CenterCenter);
    // The index in fields serves as the grid column, so fields must come in the order lineFormat
    // uses. For 品名, 摘要, 金额 it is 1.
    summaryColumn_ = int(fields.indexOf(QStringLiteral("摘要")));
    // Read before stretchSummary overwrites the width, because the heading's own width is the
    // lower limit for every later stretch.
    summaryHeading_ = summaryColumn_ < 0 ? 0 : lines_->colWidthTwips(summaryColumn_);
    stretchSummary();
}

void BookDetailWindow::stretchSummary()
{
    // A type without 摘要 has no column to stretch.
    if (summaryColumn_ < 0)
        return;
    // The hidden last column adds 0. The sum is taken anew at each call, since fillInvoice widens
    // the other columns to their texts.
    int others = 0;
    for (int c = 0; c < lines_->cols(); ++c)
        if (c != summaryColumn_)
            others += lines_->colWidthTwips(c);
    lines_->setColWidthTwips(summaryColumn_,
                             summaryWidth(lines_->pixelsToTwips(lines_->width()), others, summaryHeading_));
}

void BookDetailWindow::fillList(const QList<DetailReceipt> &receipts)
{
    // The cells are kept until the grid has its rows, because colours can be set only on rows that
    // exist.
    QList<ListCell> cells;
    QList<QStringList> rows;
    for (const DetailReceipt &r : receipts) {
        cells << listCell(r);
        rows << QStringList{QString::number(rows.size() + 1), cells.last().text};
    }
    // Must match the grid row for row: showInvoice takes the receipt of grid row 3 from
    // listed_[2], row 0 being the heading.
    listed_ = receipts;
    receipts_->setRows(rows);
    for (int i = 0; i < int(receipts.size()); ++i) {
        receipts_->setRowData(i + 1, receipts[i].id);
        if (cells[i].back.isValid())
            receipts_->setCellBackColor(i + 1, 1, cells[i].back);
    }
}

void BookDetailWindow::showInvoice()
{
    const int row = receipts_->row();
    // Nothing is looked up for an empty list, for the heading row, or before a first book has been
    // found.
    if (listed_.isEmpty() || row < 1 || !shown_)
        return;
    const DetailReceipt &receipt = listed_[row - 1];
    // A fixed-amount receipt needs no read: its face value belongs to the type and is already on
    // view, so only the number changes.
    if (shown_->type.fixedAmount) {
        fixedNumber_->setText(receipt.number);
        return;
    }
    // Cleared before the read, so that a failed one does not leave the previous receipt's values
    // beside the new selection.
    for (QLineEdit *box : invoiceBoxes_)
        box->clear();
    lines_->clearRows();
    attempt(session_.prompt(), [&] { fillInvoice(logic_.invoice(receipt.id, shown_->type.lineFields)); });
    // rows() counts the heading, so 1 means no line came, from a failed read or an invoice without
    // lines; the grid then gets one blank row.
    if (lines_->rows() == 1)
        lines_->addRow({});
}

void BookDetailWindow::fillInvoice(const BookDetail::Invoice &invoice)
{
    const QString values[] = {invoice.payer, invoice.issued, invoice.total, invoice.department, invoice.issuer};
    for (int i = 0; i < int(invoiceBoxes_.size()); ++i)
        invoiceBoxes_[i]->setText(values[i]);
    // Each line holds its values in the order of lineFields, the same list the columns were laid
    // out from.
    lines_->setRows(invoice.lines);
    const int lastRow = lines_->rows() - 1;
    // Every item column but 摘要 widens to its texts; the empty last one stays hidden.
    for (int c = 0; c < lines_->cols() - 1; ++c)
        if (c != summaryColumn_)
            lines_->widenColumnsToText(1, lastRow, WidenMarginTwips, font(), c, c);
    // The order matters: 摘要 gets what the widened columns leave, and wrapping has to measure
    // against that final width.
    stretchSummary();
    wrapSummaries();
}

void BookDetailWindow::wrapSummaries()
{
    if (summaryColumn_ < 0)
        return;
    // Wrapping changes texts and row heights but no column width, so one reading serves all rows.
    const int width = lines_->colWidthTwips(summaryColumn_);
    const int lineHeight = lineHeightTwips();
    const auto measure = [this](const QString &text) { return lines_->textWidthTwips(text); };
    for (int r = 1; r < lines_->rows(); ++r) {
        const WrappedSummary wrapped = wrapSummary(lines_->text(r, summaryColumn_), width, lineHeight, measure);
        // Written back even without a new row height, since the commas may have been widened in a
        // text that still fits on one line.
        lines_->setText(r, summaryColumn_, wrapped.text);
        if (wrapped.rowHeight)
            lines_->setRowHeightTwips(r, *wrapped.rowHeight);
    }
}

int BookDetailWindow::lineHeightTwips() const
{
    // A twip is 1/1440 inch, so a font height of 16 pixels at 96 dots per inch gives 240.
    return qRound(QFontMetricsF(font(), this).height() * 1440.0 / logicalDpiY());
}

void BookDetailWindow::showDetails()
{
    // Takes the filter as it is set now, which may differ from the one the receipt list was last
    // filled with.
    const std::optional<BookDetail::ReceiptFilter> filter = chosenFilter();
    if (!filter)
        return;
    // The list holds the book the window shows, whatever has been typed since.
    if (!shown_) {
        session_.prompt().message(BookDetail::notFoundMessage(), QString(), Prompt::Icon::None);
        return;
    }
    attempt(session_.prompt(), [&] {
        // Read before the grid is touched: if this throws, the earlier detail rows and detailBook_
        // stay as they were and still belong together.
        const QList<DetailReceipt> receipts = logic_.receipts(shown_->number, *filter);
        QList<QStringList> rows;
        for (const DetailReceipt &r : receipts)
            rows << detailCells(r, int(rows.size()) + 1);
        details_->setRows(rows);
        details_->fitColumnsToTexts();
        // Noted along with the rows, because a later refresh can change shown_ while the panel
        // still holds this book; the export's subtitle uses this copy.
        detailBook_ = shown_->number;
        detailPanel_->show();
        detailPanel_->raise();
    });
}

void BookDetailWindow::exportDetails()
{
    ExportWindow &w = ExportWindow::instance(session_);
    w.setSubtitle(QStringLiteral("票据本编号") + detailBook_);
    w.setGrid(details_, ExportTitle, ExportTitle);
    // Modal over this modal window, which refreshes once it has gone.
    if (w.isVisible())
        w.hide();
    // Qt applies a changed modality only when a window is next shown, hence the hide just before
    // for one already visible.
    w.setWindowModality(Qt::ApplicationModal);
    // The unique flag keeps repeated exports through the same window from causing one refresh
    // each. The queued flag lets the refresh run from the event loop, after the window's
    // destruction has finished.
    connect(&w, &QObject::destroyed, this, &BookDetailWindow::refresh,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    w.show();
    w.raise();
    w.activateWindow();
}

std::optional<BookDetail::ReceiptFilter> BookDetailWindow::chosenFilter()
{
    // Button 5, for example, becomes IssuedBetween, the one filter for which the texts of the date
    // boxes matter.
    const auto filter = BookDetail::Filter(filters_->checkedId());
    if (const auto refusal = BookDetail::checkFilter(filter, from_->text(), to_->text())) {
        showRefusal(session_.prompt(), *refusal);
        return std::nullopt;
    }
    return BookDetail::readFilter(filter, from_->text(), to_->text());
}
