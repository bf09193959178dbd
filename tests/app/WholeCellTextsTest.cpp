#include "Controls.h"
#include "DemoApplicationRig.h"
#include "FlexGrid.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The cells of a grid's shown columns whose texts the grid cuts, in the grid's font
// (its fixed rows and its data rows).
QStringList cutCells(const FlexGrid *grid)
{
    QStringList out;
    for (int r = 0; r < grid->rows(); ++r)
        for (int c = 0; c < grid->cols(); ++c)
            if (grid->colWidthTwips(c) > 0 && !grid->textFits(r, c))
                out << QStringLiteral("%1,%2 %3").arg(r).arg(c).arg(grid->text(r, c));
    return out;
}

} // namespace

// On a 1920 x 1080 screen the windows whose lists cut texts beside empty width show
// their demo rows whole; what cannot fit shows its beginning and, as its tooltip, the
// whole text.
class WholeCellTextsTest : public QObject {
    Q_OBJECT
private slots:
    void taxCancellationColumnsFitTheirTexts();
    void bookDetailListFitsItsTexts();
    void salarySheetLinesShowWhole();
    void voucherSummariesShowFromTheirBeginning();

private:
    std::unique_ptr<DemoApplicationRig> rig_;
    DemoApplicationRig &rig()
    {
        rig_ = std::make_unique<DemoApplicationRig>();
        if (rig_->started)
            rig_->showOnFullHdScreen();
        return *rig_;
    }
};

void WholeCellTextsTest::taxCancellationColumnsFitTheirTexts()
{
    DemoApplicationRig &r = rig();
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("税务注销"));
    QTest::qWait(20); // maximised one event-loop turn after showing
    auto *grid = sub->widget()->findChild<FlexGrid *>(QStringLiteral("MSFlexGrid1"));
    QVERIFY(grid->rows() > 1);
    QCOMPARE(cutCells(grid), QStringList());
    // And they share out the width of the maximised window's grid.
    int total = 0;
    for (int c = 0; c < grid->cols(); ++c)
        total += grid->colWidthTwips(c);
    const int view = grid->pixelsToTwips(grid->viewport()->width());
    QVERIFY2(total > view * 9 / 10, qPrintable(QStringLiteral("columns %1 of %2 twips").arg(total).arg(view)));
}

void WholeCellTextsTest::bookDetailListFitsItsTexts()
{
    DemoApplicationRig &r = rig();
    QVERIFY(r.started);
    QMdiSubWindow *stock = r.open(QStringLiteral("票据入库"));
    clickButton(stock->widget(), "Command7");
    clickButton(stock->widget(), "Command6");
    auto *books = stock->widget()->findChild<FlexGrid *>(QStringLiteral("MSFlexGrid1"));
    QVERIFY(books->rows() > 1);
    int view = -1;
    for (int c = 0; c < books->cols(); ++c)
        if (books->text(0, c).trimmed() == QStringLiteral("查看"))
            view = c;
    QVERIFY(view >= 0);
    QStringList cut;
    bool listed = false;
    QTimer::singleShot(50, [&] {
        QWidget *detail = QApplication::activeModalWidget();
        if (!detail)
            return;
        clickButton(detail, "Command3");
        auto *list = detail->findChild<FlexGrid *>(QStringLiteral("MSFlexGrid2"));
        listed = list->rows() > 1;
        cut = cutCells(list);
        detail->close();
    });
    clickCell(books, 1, view);
    QVERIFY(listed);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void WholeCellTextsTest::salarySheetLinesShowWhole()
{
    DemoApplicationRig &r = rig();
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("薪资支付确认"));
    int lines = 0;
    for (const char *name : {"TreeView1", "TreeView2"}) {
        auto *tree = sub->widget()->findChild<QTreeWidget *>(QString::fromLatin1(name));
        for (int i = 0; i < tree->topLevelItemCount(); ++i, ++lines) {
            QTreeWidgetItem *item = tree->topLevelItem(i);
            QCOMPARE(item->toolTip(0), item->text(0));
        }
        // The window has room for its lines.
        const QAbstractItemView *view = tree;
        QVERIFY2(view->sizeHintForColumn(0) <= tree->viewport()->width(), name);
    }
    QVERIFY(lines > 0);
}

// The demo's three-page voucher has a summary longer than the others: every summary
// shows from its first character, whole where the window has room for it.
void WholeCellTextsTest::voucherSummariesShowFromTheirBeginning()
{
    DemoApplicationRig &r = rig();
    QVERIFY(r.started);
    QMdiSubWindow *audit = r.showAuditedVoucher(QStringLiteral("SR-2026-3000"));
    QVERIFY(audit);
    QTest::qWait(20); // the layout follows the widened column
    const QString longest = QStringLiteral("地下车库十二月停车费（含临时停车）");
    bool seen = false;
    for (int i = 0; i < 7; ++i) {
        auto *box = audit->widget()->findChild<QLineEdit *>(QStringLiteral("Text1(%1)").arg(i));
        seen = seen || box->text() == longest;
        QCOMPARE(box->cursorPosition(), 0);
        QVERIFY2(wholeTextWidth(box, box->text()) <= box->width(), qPrintable(box->text()));
        QCOMPARE(box->toolTip(), QString());
    }
    QVERIFY(seen);

    // Where the window has no room, the beginning shows and the tooltip holds the whole.
    auto *box = audit->widget()->findChild<QLineEdit *>(QStringLiteral("Text1(0)"));
    box->setMinimumWidth(0);
    box->setFixedWidth(60);
    showFromStart(box, longest);
    QCOMPARE(box->cursorPosition(), 0);
    QCOMPARE(box->toolTip(), longest);
}

NORVANE_TEST_CLASS(WholeCellTextsTest)
#include "WholeCellTextsTest.moc"
