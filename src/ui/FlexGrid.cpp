/*
 * Shows one model in a table view with up to three more views laid over it, so that the fixed
 * rows, the fixed columns and their corner stay put while the rest scrolls. Sizes are kept in
 * twips and turned into pixels for the views. Mouse events from the grid and its overlays meet in
 * pressCell(), dragTo(), releaseOver() and doubleClickCell(), which keep the current cell and the
 * selection and emit the signals. Selection, marks, merging and the totals row are the grid's own
 * state, so row indexes held here must follow when rows come and go.
 */
#include "FlexGrid.h"

#include "FlexGridDelegate.h"
#include "VbRules.h"
#include "WheelRowScroll.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int DefaultColWidthTwips = 960;
// Text stands this far inside a cell's edges; a layout string's heading gets it on
// both sides.
constexpr int CellInsetTwips = 45;
const QString Tick = QStringLiteral("√");

// Text that Money::parse() does not take counts as a default Money, the value the sums start from,
// so such a cell does not stop a sum.
Money cellAmount(const QString &text)
{
    return Money::parse(vbValText(text)).value_or(Money());
}

// The grid and its overlays get the same settings, since their rows and columns must line up to
// the pixel.
void configureView(QTableView *view, QAbstractItemDelegate *delegate)
{
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    // Without this, the header's own minimum size would keep narrow columns wider than asked.
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setShowGrid(false);
    view->setWordWrap(false);
    // The selection lives in row_, col_, rowSel_ and colSel_ rather than in Qt's selection model.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setCornerButtonEnabled(false);
    // Per item, the vertical scroll bar's value is a row number, which topRow() and setTopRow()
    // rely on; across, the value is in pixels, as showCell() needs it.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A view does not take ownership of its delegate, so all the views can share this one.
    view->setItemDelegate(delegate);
}

} // namespace

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent), model_(new FlexGridModel(this)), delegate_(new FlexGridDelegate(this))
{
    backColorFixed_ = palette().color(QPalette::Button);
    // Kept in twips like every other size here: at 96 dpi a text height of 15 gives 19 pixels,
    // stored as 285 twips, and applyRowHeight() gets 19 back.
    rowHeightTwips_ = pixelsToTwips(fontMetrics().height() + 4);
    setModel(model_);
    configureView(this, delegate_);
    setFocusPolicy(Qt::StrongFocus);
    // The wheel moves a clicked grid by whole rows.
    WheelRowScroll::attach(this);
    top_ = makeOverlay(QStringLiteral("fixedRows"));
    left_ = makeOverlay(QStringLiteral("fixedCols"));
    // The corner is made last, because placeOverlays() takes a set corner_ as the sign that all
    // three overlays exist.
    corner_ = makeOverlay(QStringLiteral("fixedCorner"));
    // The fixed rows follow the grid across but not down, the fixed columns down but not across.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, top_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(), &QScrollBar::setValue);
    // An overlay's range can follow a resize later than this view's value.
    connect(top_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value()); });
    connect(left_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { left_->verticalScrollBar()->setValue(verticalScrollBar()->value()); });
    // A cell of a merged run draws the look of the whole run, so a change to one cell
    // repaints its neighbours too.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        // Without merging a cell's look does not depend on its neighbours, and the views' own
        // update of the changed cells is enough.
        if (mergeMode_ == MergeMode::Never)
            return;
        for (int c = from.column(); c <= to.column(); ++c) {
            if (mergeCol(c)) {
                repaintCells();
                return;
            }
        }
    });
    setColCount(2);
    setRowCount(1);
    applyRowHeight();
}

// The overlay is a child of the grid and not of its viewport, so scrolling the viewport does not
// carry it along, and placeOverlays() can use the viewport's geometry as it is.
QTableView *FlexGrid::makeOverlay(const QString &name)
{
    auto *view = new QTableView(this);
    view->setObjectName(name);
    view->setModel(model_);
    configureView(view, delegate_);
    view->setFocusPolicy(Qt::NoFocus);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setAutoScroll(false);
    // Mouse and wheel events go to the viewport of a view, so the filter has to sit there.
    view->viewport()->installEventFilter(this);
    view->hide();
    return view;
}

// --- shape -------------------------------------------------------------------------

void FlexGrid::setRowCount(int rows)
{
    // The fixed rows are part of the row count, so a smaller count is raised to them.
    rows = std::max(rows, fixedRows_);
    model_->resize(rows, cols());
    if (totalsRow_ >= rows)
        totalsRow_ = -1;
    clampCurrent();
    placeOverlays();
}

void FlexGrid::setColCount(int cols)
{
    cols = std::max(cols, 0);
    // When columns are added, their entries exist before the model announces them. Columns that
    // stay keep their width, alignment and merging.
    colWidth_.resize(cols, DefaultColWidthTwips);
    colAlign_.resize(cols, General);
    mergeCol_.resize(cols, false);
    model_->resize(rows(), cols);
    if (keyCol_ >= cols)
        keyCol_ = -1;
    if (markCol_ >= cols)
        markCol_ = -1;
    applyColumns();
    clampCurrent();
    placeOverlays();
}

void FlexGrid::setFixedRows(int n)
{
    fixedRows_ = std::max(n, 0);
    // Setting two fixed rows on a grid of one row makes it a grid of two rows.
    if (rows() < fixedRows_)
        setRowCount(fixedRows_);
    placeOverlays();
    repaintCells();
}

void FlexGrid::setFixedCols(int n)
{
    // Unlike with rows, a number beyond cols() adds no columns; placeOverlays() limits it when it
    // sums the widths.
    fixedCols_ = std::max(n, 0);
    placeOverlays();
    repaintCells();
}

// Rebuilds the columns from headings parted by bars: "<Name|>Total" gives two columns, "Name" to
// the left and "Total" to the right, each as wide as its heading plus 90 twips. An empty format
// still gives one column, since split() returns one empty part.
void FlexGrid::setFormatString(const QString &format)
{
    const QStringList segments = format.split(u'|');
    setColCount(int(segments.size()));
    if (rows() < 1)
        setRowCount(1);
    for (int c = 0; c < int(segments.size()); ++c) {
        QString heading = segments[c];
        int code = General;
        if (heading.startsWith(u'<'))
            code = LeftCenter;
        else if (heading.startsWith(u'^'))
            code = CenterCenter;
        else if (heading.startsWith(u'>'))
            code = RightCenter;
        // One leading sign is taken off, so "<<A" shows as "<A".
        if (code != General)
            heading.remove(0, 1);
        setText(0, c, heading);
        colAlign_[c] = code;
        colWidth_[c] = textWidthTwips(heading) + 2 * CellInsetTwips;
    }
    applyColumns();
    placeOverlays();
    repaintCells();
}

// --- rows --------------------------------------------------------------------------

void FlexGrid::setRows(QList<QStringList> rows)
{
    // The views keep a row's own height through a reset; the new rows start even.
    if (ownRowHeights_) {
        // This has to come before the model changes, since the loop runs over the old row count.
        const int px = verticalHeader()->defaultSectionSize();
        for (QTableView *view : {static_cast<QTableView *>(this), left_})
            for (int r = fixedRows_; r < this->rows(); ++r)
                view->verticalHeader()->resizeSection(r, px);
        ownRowHeights_ = false;
    }
    model_->replaceRows(fixedRows_, std::move(rows));
    // The totals row was among the data rows just replaced.
    totalsRow_ = -1;
    applyColumns(); // a reset forgets the views' column widths
    clampCurrent();
    placeOverlays();
}

int FlexGrid::addRow(const QStringList &cells)
{
    const int at = rows();
    insertRow(at, cells);
    return at;
}

void FlexGrid::insertRow(int at, const QStringList &cells)
{
    // A new row cannot land among the fixed rows, and a position past the end appends it.
    at = std::clamp(at, fixedRows_, rows());
    model_->insertRow(at, cells);
    // A row inserted at the totals row's own place pushes it down: with totals in row 5, inserting
    // at 5 leaves them in row 6.
    if (totalsRow_ >= at)
        ++totalsRow_;
}

void FlexGrid::numberRows(int col, int fromRow)
{
    // The number is the row's index, so below one heading row the first data row gets 1.
    for (int r = std::max(fromRow, fixedRows_); r < rows(); ++r)
        model_->setText(r, col, QString::number(r));
}

void FlexGrid::removeRow(int row)
{
    if (row < fixedRows_ || row >= rows())
        return;
    model_->removeRow(row);
    // Rows below the removed one move up by one, and the totals row with them.
    if (totalsRow_ == row)
        totalsRow_ = -1;
    else if (totalsRow_ > row)
        --totalsRow_;
    clampCurrent();
}

void FlexGrid::removeRows(QList<int> rows)
{
    const int count = this->rows();
    // Fixed rows and rows outside the grid are dropped here and duplicates below; the walk over
    // the heights and the search for the totals row need a sorted list without repeats.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int r) { return r < fixedRows_ || r >= count; }),
               rows.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return;
    // The views keep each row's height by its index through the reset: rows of their
    // own height take it along to where they move up to.
    std::vector<int> heights; // of the rows kept from the first removed one on
    if (ownRowHeights_) {
        // With rows 3 and 5 of eight removed, this collects the heights of rows 4, 6 and 7, which
        // become rows 3, 4 and 5.
        auto removed = rows.cbegin();
        for (int r = rows.front(); r < count; ++r) {
            if (removed != rows.cend() && *removed == r)
                ++removed;
            else
                heights.push_back(verticalHeader()->sectionSize(r));
        }
    }
    model_->removeRowsAt(rows);
    for (int i = 0; i < int(heights.size()); ++i)
        for (QTableView *view : {static_cast<QTableView *>(this), left_})
            if (view->verticalHeader()->sectionSize(rows.front() + i) != heights[size_t(i)])
                view->verticalHeader()->resizeSection(rows.front() + i, heights[size_t(i)]);
    if (totalsRow_ >= 0) {
        // The position found is the number of removed rows above the totals row: totals in row 7
        // with rows 3 and 5 removed move to 7 - 2 = 5. If the totals row is itself in the list,
        // there is none afterwards.
        const auto at = std::lower_bound(rows.cbegin(), rows.cend(), totalsRow_);
        totalsRow_ = at != rows.cend() && *at == totalsRow_ ? -1 : totalsRow_ - int(at - rows.cbegin());
    }
    applyColumns(); // a reset forgets the views' column widths
    clampCurrent();
    placeOverlays();
}

// --- geometry ----------------------------------------------------------------------

int FlexGrid::twipsToPixels(int twips) const
{
    // An inch has 1440 twips, so at 96 dpi a pixel is 15 twips and a column of 960 twips is 64
    // pixels wide.
    return qRound(twips * logicalDpiX() / 1440.0);
}

int FlexGrid::pixelsToTwips(int pixels) const
{
    return qRound(pixels * 1440.0 / logicalDpiX());
}

int FlexGrid::colWidthTwips(int col) const
{
    return col >= 0 && col < cols() ? colWidth_[col] : 0;
}

void FlexGrid::setColWidthTwips(int col, int twips)
{
    if (col < 0 || col >= cols())
        return;
    colWidth_[col] = std::max(twips, 0);
    applyColumn(col);
    placeOverlays();
}

void FlexGrid::applyColumn(int col)
{
    const int px = twipsToPixels(colWidth_[col]);
    for (QTableView *view : {static_cast<QTableView *>(this), top_, left_, corner_}) {
        if (!view)
            continue;
        // A width that rounds to no pixels hides the column in all the views: at 96 dpi, 7 twips
        // are 0.47 pixels and count as 0.
        view->setColumnHidden(col, px == 0);
        if (px > 0)
            view->setColumnWidth(col, px);
    }
}

void FlexGrid::applyColumns()
{
    for (int c = 0; c < cols(); ++c)
        applyColumn(c);
}

void FlexGrid::setRowHeightTwips(int twips)
{
    rowHeightTwips_ = std::max(twips, 1);
    applyRowHeight();
}

void FlexGrid::setRowHeightTwips(int row, int twips)
{
    // Fixed rows keep the common height, because placeOverlays() works out their total from the
    // default size.
    if (row < fixedRows_ || row >= rows())
        return;
    const int px = std::max(1, twipsToPixels(twips));
    // The fixed columns' overlay shows the same rows.
    for (QTableView *view : {static_cast<QTableView *>(this), left_})
        view->verticalHeader()->resizeSection(row, px);
    // Tells setRows() to even the heights out again and removeRows() to carry them along.
    ownRowHeights_ = true;
}

void FlexGrid::applyRowHeight()
{
    // At least one pixel, so that a very small height does not make the rows vanish.
    const int px = std::max(1, twipsToPixels(rowHeightTwips_));
    for (QTableView *view : {static_cast<QTableView *>(this), top_, left_, corner_})
        view->verticalHeader()->setDefaultSectionSize(px);
    placeOverlays();
}

int FlexGrid::textWidthTwips(const QString &text) const
{
    // Rounded once, after the conversion: 40.4 pixels at 96 dpi are 606 twips, where rounding to
    // 40 pixels first would give 600.
    return qRound(QFontMetricsF(font(), this).horizontalAdvance(text) * 1440.0 / logicalDpiX());
}

// Columns grow here and do not shrink. The margin is added to each text, an empty one included,
// and a negative toCol stands for the last column.
void FlexGrid::widenColumnsToText(int firstRow, int lastRow, int marginTwips, const QFont &font, int fromCol,
                                  int toCol)
{
    const QFontMetricsF metrics(font, this);
    const double twipsPerPixel = 1440.0 / logicalDpiX();
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, rows() - 1);
    toCol = toCol < 0 ? cols() - 1 : std::min(toCol, cols() - 1);
    for (int c = std::max(fromCol, 0); c <= toCol; ++c) {
        if (colWidth_[c] == 0)
            continue; // a hidden column stays hidden
        int width = colWidth_[c];
        for (int r = firstRow; r <= lastRow; ++r)
            width = std::max(width, qRound(metrics.horizontalAdvance(text(r, c)) * twipsPerPixel) + marginTwips);
        if (width != colWidth_[c])
            setColWidthTwips(c, width);
    }
}

namespace {

// Measuring and shortening both use this font, so textFits() and shownText() agree about bold
// cells.
QFont cellFont(const FlexGrid &grid, int row, int col)
{
    QFont font = grid.font();
    font.setBold(grid.cellFontBold(row, col));
    return font;
}

} // namespace

bool FlexGrid::textFits(int row, int col) const
{
    const QString &t = text(row, col);
    // With word wrap on, text counts as fitting and is shown whole.
    if (t.isEmpty() || wordWrap())
        return true;
    // In twips, as a layout string sizes a column to its heading.
    const double advance = QFontMetricsF(cellFont(*this, row, col), this).horizontalAdvance(t);
    // This undoes the sizing in setFormatString(): a plain heading of 606 twips made its column
    // 696 wide, and 696 - 90 leaves exactly 606, so it fits.
    return qRound(advance * 1440.0 / logicalDpiX()) <= colWidthTwips(col) - 2 * CellInsetTwips;
}

QString FlexGrid::shownText(int row, int col) const
{
    if (textFits(row, col))
        return text(row, col);
    // A column narrower than its two insets leaves no room instead of a negative width.
    const int room = std::max(0, twipsToPixels(colWidthTwips(col) - 2 * CellInsetTwips));
    // Qt elides between grapheme clusters, never inside a character.
    return QFontMetrics(cellFont(*this, row, col), this).elidedText(text(row, col), Qt::ElideRight, room);
}

QString FlexGrid::cellToolTip(int row, int col) const
{
    return textFits(row, col) ? QString() : text(row, col);
}

int FlexGrid::fitWidthTwips(int col) const
{
    if (col < 0 || col >= cols())
        return 0;
    // The fixed rows and at most FitRows data rows are measured, so the work does not grow with a
    // long list.
    const int last = std::min(rows(), fixedRows_ + FitRows) - 1;
    const QFontMetricsF plain(font(), this);
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetricsF bold(boldFont, this);
    double widest = 0;
    for (int r = 0; r <= last; ++r) {
        const QString &t = text(r, col);
        if (!t.isEmpty())
            widest = std::max(widest, (cellFontBold(r, col) ? bold : plain).horizontalAdvance(t));
    }
    // Both steps round up, so that the text surely fits: at 96 dpi 40.4 pixels become 41, with two
    // insets of 3 that is 47, or 705 twips. textFits() then has 615 twips for a text of 606.
    const int pixels = int(std::ceil(widest)) + 2 * twipsToPixels(CellInsetTwips);
    const int twips = int(std::ceil(pixels * 1440.0 / logicalDpiX()));
    // Texts wider than the cap leaves room for are shortened by shownText().
    return std::min(twips, FitCapTwips);
}

// Widens a column when the gain is at least one whole pixel; a difference that disappears in
// rounding would change nothing on screen.
void FlexGrid::fitColumnsToTexts(int fromCol, int toCol)
{
    toCol = toCol < 0 ? cols() - 1 : std::min(toCol, cols() - 1);
    for (int c = std::max(fromCol, 0); c <= toCol; ++c)
        if (colWidth_[c] > 0) // a hidden column stays hidden
            if (const int fit = fitWidthTwips(c); twipsToPixels(fit) > twipsToPixels(colWidth_[c]))
                setColWidthTwips(c, fit);
}

void FlexGrid::placeOverlays()
{
    if (!corner_)
        return; // still being built
    const QRect vp = viewport()->geometry();
    // The fixed part is cut off at the viewport's edge, so an overlay does not cover the scroll
    // bars.
    const int fixedHeight = std::min(std::min(fixedRows_, rows()) * verticalHeader()->defaultSectionSize(), vp.height());
    int fixedWidth = 0;
    for (int c = 0; c < std::min(fixedCols_, cols()); ++c)
        if (!isColumnHidden(c))
            fixedWidth += columnWidth(c);
    fixedWidth = std::min(fixedWidth, vp.width());
    // The overlays share the viewport's top left corner, and each shows the model from its first
    // row and column, so fixed cells lie exactly over their counterparts in the grid.
    top_->setGeometry(vp.x(), vp.y(), vp.width(), fixedHeight);
    left_->setGeometry(vp.x(), vp.y(), fixedWidth, vp.height());
    corner_->setGeometry(vp.x(), vp.y(), fixedWidth, fixedHeight);
    top_->setVisible(fixedHeight > 0);
    left_->setVisible(fixedWidth > 0);
    corner_->setVisible(fixedHeight > 0 && fixedWidth > 0);
    // The order matters: top_ and left_ both reach into the corner and each scrolls one way, so
    // corner_ has to end up above them.
    left_->raise();
    top_->raise();
    corner_->raise();
    top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    left_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeOverlays();
}

void FlexGrid::updateGeometries()
{
    // The base class goes first, since it settles the viewport's size, from which the overlays are
    // placed.
    QTableView::updateGeometries();
    placeOverlays();
}

// --- alignment, merging, looks -----------------------------------------------------

int FlexGrid::colAlignment(int col) const
{
    return col >= 0 && col < cols() ? colAlign_[col] : General;
}

void FlexGrid::setColAlignment(int col, int code)
{
    if (col < 0 || col >= cols())
        return;
    colAlign_[col] = code;
    repaintCells();
}

int FlexGrid::cellAlignment(int row, int col) const
{
    // A negative alignment means that the cell has none of its own and takes the column's.
    const int own = model_->style(row, col).alignment;
    return own >= 0 ? own : colAlignment(col);
}

void FlexGrid::setCellAlignment(int row, int col, int code)
{
    editStyle(row, col, [code](FlexGridModel::CellStyle &s) { s.alignment = code; });
}

void FlexGrid::setRowAlignment(int row, int code)
{
    model_->editRowStyles(row, [code](FlexGridModel::CellStyle &s) { s.alignment = code; });
}

void FlexGrid::setMergeCells(MergeMode mode)
{
    mergeMode_ = mode;
    repaintCells();
}

bool FlexGrid::mergeCol(int col) const
{
    return col >= 0 && col < cols() && mergeCol_[col];
}

void FlexGrid::setMergeCol(int col, bool on)
{
    if (col < 0 || col >= cols())
        return;
    mergeCol_[col] = on;
    repaintCells();
}

bool FlexGrid::joinsNext(int row, int col) const
{
    if (mergeMode_ == MergeMode::Never || !mergeCol(col) || row < fixedRows_ || row + 1 >= rows())
        return false;
    // Empty cells do not join, even when the one below is empty too.
    const QString &t = model_->text(row, col);
    if (t.isEmpty() || t != model_->text(row + 1, col))
        return false;
    // Here a run also ends where the merged column to its left ends one. If column 0 reads A, B,
    // two equal texts beside them in column 1 stay apart. The calls move left until they meet a
    // column that is not merged, at the latest before column 0.
    if (mergeMode_ == MergeMode::RestrictColumns && mergeCol(col - 1))
        return joinsNext(row, col - 1);
    return true;
}

void FlexGrid::editStyle(int row, int col, const std::function<void(FlexGridModel::CellStyle &)> &edit)
{
    // The style is read, changed and written back whole, so an edit of one property keeps the
    // others.
    FlexGridModel::CellStyle style = model_->style(row, col);
    edit(style);
    model_->setStyle(row, col, style);
}

void FlexGrid::setCellBackColor(int row, int col, const QColor &color)
{
    editStyle(row, col, [&color](FlexGridModel::CellStyle &s) { s.back = color; });
}

void FlexGrid::setRowBackColor(int row, int fromCol, int toCol, const QColor &color)
{
    for (int c = std::max(fromCol, 0); c <= std::min(toCol, cols() - 1); ++c)
        setCellBackColor(row, c, color);
}

void FlexGrid::setCellForeColor(int row, int col, const QColor &color)
{
    editStyle(row, col, [&color](FlexGridModel::CellStyle &s) { s.fore = color; });
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    editStyle(row, col, [bold](FlexGridModel::CellStyle &s) { s.bold = bold; });
}

void FlexGrid::setCellPicture(int row, int col, Picture picture)
{
    editStyle(row, col, [picture](FlexGridModel::CellStyle &s) { s.picture = picture; });
}

void FlexGrid::setBackColorFixed(const QColor &color)
{
    backColorFixed_ = color;
    repaintCells();
}

void FlexGrid::setGridLineColor(const QColor &color)
{
    gridLineColor_ = color;
    repaintCells();
}

// --- current cell and selection ----------------------------------------------------

void FlexGrid::setCurrentCell(int row, int col)
{
    // Both ends of the selection move here, which ends a selected range. The inner max() keeps the
    // bounds in order for an empty grid, where rows() - 1 is -1; the current row is then 0.
    row_ = rowSel_ = std::clamp(row, 0, std::max(rows() - 1, 0));
    col_ = colSel_ = std::clamp(col, 0, std::max(cols() - 1, 0));
    repaintCells();
}

void FlexGrid::setSelectionEnd(int rowSel, int colSel)
{
    // The far end moves and the current cell stays as the anchor, so a later call can grow or
    // shrink the same range.
    rowSel_ = std::clamp(rowSel, 0, std::max(rows() - 1, 0));
    colSel_ = std::clamp(colSel, 0, std::max(cols() - 1, 0));
    repaintCells();
}

bool FlexGrid::isSelected(int row, int col) const
{
    const bool single = row_ == rowSel_ && col_ == colSel_;
    // The anchor may lie on either side of the end: from row 6 back to row 3, rows 3 to 6 are
    // selected.
    if (row < std::min(row_, rowSel_) || row > std::max(row_, rowSel_))
        return false;
    // With row selection the columns do not count, and even a single current cell selects its
    // whole row.
    if (rowSelection_)
        return true;
    // A single cell shows as current only (the focus frame), not as a selection.
    return !single && col >= std::min(col_, colSel_) && col <= std::max(col_, colSel_);
}

void FlexGrid::setRowSelection(bool on)
{
    rowSelection_ = on;
    repaintCells();
}

void FlexGrid::clampCurrent()
{
    // Even when the cell is still inside the grid, this shrinks the selection to it.
    setCurrentCell(row_, col_);
}

void FlexGrid::repaintCells()
{
    for (QTableView *view : {static_cast<QTableView *>(this), top_, left_, corner_})
        if (view)
            view->viewport()->update();
}

int FlexGrid::topRow() const
{
    // The scroll bar's value is the row at the viewport's top edge, where the fixed rows lie over
    // it. With one fixed row and a value of 4, the first row seen below the heading is 5.
    return verticalScrollBar()->value() + fixedRows_;
}

void FlexGrid::setTopRow(int row)
{
    // The scroll bar limits the value, so a row near the end may come to stand lower than the top.
    verticalScrollBar()->setValue(row - fixedRows_);
}

int FlexGrid::bottomRow() const
{
    // A row cut off by the lower edge counts as the bottom row. Below the last row rowAt() gives
    // -1, and the last row is taken.
    const int r = rowAt(viewport()->height() - 1);
    return r < 0 ? rows() - 1 : r;
}

void FlexGrid::showCell(int row, int col)
{
    const int rowPx = verticalHeader()->defaultSectionSize();
    if (row >= fixedRows_ && row < rows()) {
        // Whole rows count here. In 200 pixels with one fixed row and rows of 19, nine fit: with
        // row 1 on top, row 10 is out of view, and the top row becomes 10 - 9 + 1 = 2.
        const int inView = std::max(1, (viewport()->height() - fixedRows_ * rowPx) / rowPx);
        if (row < topRow())
            setTopRow(row);
        else if (row >= topRow() + inView)
            setTopRow(row - inView + 1);
    }
    if (col >= fixedCols_ && col < cols() && !isColumnHidden(col)) {
        int fixedWidth = 0;
        for (int c = 0; c < fixedCols_; ++c)
            if (!isColumnHidden(c))
                fixedWidth += columnWidth(c);
        const int x = columnViewportPosition(col);
        const int right = x + columnWidth(col);
        QScrollBar *bar = horizontalScrollBar();
        // The fixed columns cover the left part of the viewport, so a column that starts under
        // them has to move right. At the other edge, min() stops a column too wide for the free
        // space once its left side meets the fixed columns, so its start stays in view.
        if (x < fixedWidth)
            bar->setValue(bar->value() - (fixedWidth - x));
        else if (right > viewport()->width())
            bar->setValue(bar->value() + std::min(right - viewport()->width(), x - fixedWidth));
    }
}

// --- key column, marks, totals -----------------------------------------------------

void FlexGrid::setKeyColumn(int col)
{
    keyCol_ = col >= 0 && col < cols() ? col : -1;
    // The column is hidden by its width, while findKey() still reads its texts from the model.
    if (keyCol_ >= 0)
        setColWidthTwips(keyCol_, 0);
}

int FlexGrid::findKey(const QString &key) const
{
    if (keyCol_ < 0)
        return -1;
    // The first matching row wins when a key occurs more than once.
    for (int r = fixedRows_; r < rows(); ++r)
        if (model_->text(r, keyCol_) == key)
            return r;
    return -1;
}

void FlexGrid::setMarkColumn(int col, MarkStyle style, const QColor &markedBack)
{
    markCol_ = col >= 0 && col < cols() ? col : -1;
    markStyle_ = style;
    markedBack_ = markedBack;
}

bool FlexGrid::isMarked(int row) const
{
    if (markCol_ < 0 || row < fixedRows_)
        return false;
    // In the text style the tick is the cell's text, in the picture style it is part of the cell's
    // style and the text is not looked at.
    return markStyle_ == MarkStyle::Text ? model_->text(row, markCol_) == Tick
                                         : model_->style(row, markCol_).picture == Picture::Tick;
}

void FlexGrid::setMarked(int row, bool marked)
{
    // The totals row takes no mark, so setAllMarked() can run over all the data rows.
    if (markCol_ < 0 || row < fixedRows_ || row >= rows() || row == totalsRow_)
        return;
    if (markStyle_ == MarkStyle::Text)
        setText(row, markCol_, marked ? Tick : QString());
    editStyle(row, markCol_, [this, marked](FlexGridModel::CellStyle &s) {
        if (markStyle_ == MarkStyle::Picture)
            s.picture = marked ? Picture::Tick : Picture::Box;
        // Without a valid marked colour the cell's background is left alone; with one, removing
        // the mark clears the background.
        if (markedBack_.isValid())
            s.back = marked ? markedBack_ : QColor();
    });
}

void FlexGrid::setAllMarked(bool marked)
{
    for (int r = fixedRows_; r < rows(); ++r)
        setMarked(r, marked);
}

QList<int> FlexGrid::markedRows() const
{
    QList<int> out;
    for (int r = fixedRows_; r < rows(); ++r)
        if (r != totalsRow_ && isMarked(r))
            out << r;
    return out;
}

Money FlexGrid::markedSum(int col) const
{
    Money sum;
    for (int r : markedRows())
        sum += cellAmount(model_->text(r, col));
    return sum;
}

Money FlexGrid::columnSum(int col) const
{
    // The totals row is left out, or its own figure would be added to the sum.
    Money sum;
    for (int r = fixedRows_; r < rows(); ++r)
        if (r != totalsRow_)
            sum += cellAmount(model_->text(r, col));
    return sum;
}

int FlexGrid::appendTotalsRow(int labelCol, const QString &label, const QList<int> &sumCols, int decimals)
{
    QStringList cells(cols());
    for (int c : sumCols)
        if (c >= 0 && c < cols())
            cells[c] = columnSum(c).toString(decimals);
    // Written after the sums, so in a shared column the label wins.
    if (labelCol >= 0 && labelCol < cols())
        cells[labelCol] = label;
    totalsRow_ = addRow(cells);
    return totalsRow_;
}

// --- mouse and keys ----------------------------------------------------------------

QModelIndex FlexGrid::cellAt(QAbstractItemView *view, const QPoint &pos) const
{
    return view->indexAt(pos);
}

void FlexGrid::pressCell(const QModelIndex &cell, QMouseEvent *event)
{
    mouseRow_ = cell.isValid() ? cell.row() : -1;
    mouseCol_ = cell.isValid() ? cell.column() : -1;
    // The overlays do not take the focus, so a press on any of them gives it to the grid, with any
    // button.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || !cell.isValid())
        return;
    const int r = cell.row();
    const int c = cell.column();
    const bool data = r >= fixedRows_ && c >= fixedCols_;
    if (data) {
        // Set for data cells and not for headings, so a drag that starts on a heading leaves its
        // column selected.
        dragging_ = true;
        if (event->modifiers() & Qt::ShiftModifier)
            setSelectionEnd(r, c);
        else
            setCurrentCell(r, c);
    } else if (r < fixedRows_ && c >= fixedCols_ && rows() > fixedRows_) {
        // A heading picks its column, a fixed column its row.
        setCurrentCell(fixedRows_, c);
        // The current cell has to be set first, as that shrinks the selection. With one fixed row
        // and ten rows in all, a press on a heading selects rows 1 to 9 of its column.
        setSelectionEnd(rows() - 1, c);
    } else if (c < fixedCols_ && r >= fixedRows_ && cols() > fixedCols_) {
        setCurrentCell(r, fixedCols_);
        setSelectionEnd(r, cols() - 1);
    }
}

void FlexGrid::dragTo(const QModelIndex &cell)
{
    // While the pointer is over fixed cells or outside the cells, the selection stays as it last
    // was.
    if (dragging_ && cell.isValid() && cell.row() >= fixedRows_ && cell.column() >= fixedCols_)
        setSelectionEnd(cell.row(), cell.column());
}

void FlexGrid::releaseOver(const QModelIndex &cell, QMouseEvent *event)
{
    mouseRow_ = cell.isValid() ? cell.row() : -1;
    mouseCol_ = cell.isValid() ? cell.column() : -1;
    dragging_ = false;
    // Sent for each release, also the one that ends a double click and one outside the cells,
    // where row and column are -1. The click signals below are more selective.
    emit mouseReleased(mouseRow_, mouseCol_, event->button(), event->modifiers());
    if (afterDoubleClick_) {
        afterDoubleClick_ = false; // the release that ends a double click is no click
        return;
    }
    if (!cell.isValid())
        return;
    if (event->button() == Qt::LeftButton)
        emit cellClicked(mouseRow_, mouseCol_);
    else if (event->button() == Qt::RightButton)
        emit cellRightClicked(mouseRow_, mouseCol_);
}

void FlexGrid::doubleClickCell(const QModelIndex &cell)
{
    // Set even outside the cells, since the release that follows must not count as a click there
    // either.
    afterDoubleClick_ = true;
    mouseRow_ = cell.isValid() ? cell.row() : -1;
    mouseCol_ = cell.isValid() ? cell.column() : -1;
    if (cell.isValid())
        emit cellDoubleClicked(mouseRow_, mouseCol_);
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    // The base class is not called in the mouse handlers, so Qt's own current index and selection
    // do not run beside the grid's.
    pressCell(cellAt(this, event->position().toPoint()), event);
}

void FlexGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        dragTo(cellAt(this, event->position().toPoint()));
}

void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    releaseOver(cellAt(this, event->position().toPoint()), event);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click with another button sets no flag, so its release still counts as a click.
    if (event->button() == Qt::LeftButton)
        doubleClickCell(cellAt(this, event->position().toPoint()));
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    for (QTableView *view : {top_, left_, corner_}) {
        if (watched != view->viewport())
            continue;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The position belongs to the overlay, which scrolls differently from the grid, so the
            // overlay has to look it up. The model is shared, so the row and column found hold for
            // the grid.
            const QModelIndex cell = cellAt(view, mouse->position().toPoint());
            // A move without the left button held falls through to the last test and does nothing
            // there, because button() is NoButton for a move.
            if (event->type() == QEvent::MouseButtonPress)
                pressCell(cell, mouse);
            else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
                dragTo(cell);
            else if (event->type() == QEvent::MouseButtonRelease)
                releaseOver(cell, mouse);
            else if (mouse->button() == Qt::LeftButton)
                doubleClickCell(cell);
            return true;
        }
        case QEvent::Wheel:
            // The overlays follow this view; the wheel scrolls it.
            QCoreApplication::sendEvent(viewport(), event);
            return true;
        default:
            return false;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    // Without a data cell there is nowhere to go, and the limits of the clamps below would be in
    // the wrong order.
    if (rows() <= fixedRows_ || cols() <= fixedCols_) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool far = event->modifiers() & Qt::ControlModifier;
    // With Shift the far end of the selection moves and the anchor stays.
    int r = extend ? rowSel_ : row_;
    int c = extend ? colSel_ : col_;
    // One row less than is seen, so a row of the old page stays in view: with rows 1 to 10
    // showing, a page is 9.
    const int page = std::max(1, bottomRow() - topRow());
    int step = 0; // the direction across, for stepping over hidden columns
    switch (event->key()) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_PageUp: r -= page; break;
    case Qt::Key_PageDown: r += page; break;
    case Qt::Key_Left: --c; step = -1; break;
    case Qt::Key_Right: ++c; step = 1; break;
    // Home and End change the row when Ctrl is held. Their step points inwards, so a hidden first
    // or last column leads to the nearest shown one.
    case Qt::Key_Home: if (far) r = fixedRows_; c = fixedCols_; step = 1; break;
    case Qt::Key_End: if (far) r = rows() - 1; c = cols() - 1; step = -1; break;
    default:
        // Going past QTableView keeps its own cursor keys and keyboard search from acting.
        QWidget::keyPressEvent(event);
        return;
    }
    c = std::clamp(c, fixedCols_, cols() - 1);
    // From column 1, with column 2 hidden, Right goes on to column 3. If no shown column follows,
    // the column stays as it was.
    while (step != 0 && colWidth_[c] == 0) {
        c += step;
        if (c < fixedCols_ || c >= cols()) {
            c = extend ? colSel_ : col_; // no shown column that way
            break;
        }
    }
    r = std::clamp(r, fixedRows_, rows() - 1);
    if (extend)
        setSelectionEnd(r, c);
    else
        setCurrentCell(r, c);
    showCell(r, c);
}
