#include "DemoApplicationRig.h"
#include "FlexGrid.h"
#include "PaymentLists.h"
#include "PaymentVoucherWindow.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// What the voucher print window showed of each form it was turned to.
struct Seen {
    QString counter;
    bool counterShown = false;
    QStringList numbers; // the 凭证编号 caption of each form
    QStringList approvals;
    QList<bool> icons, printable;
};

QString fieldText(const VoucherLayout &page, const QString &keyword)
{
    for (const KeywordField &f : page.fields)
        if (f.keyword == keyword)
            return f.text;
    return {};
}

// Looks at every form of the modal voucher window, turning with ">", then closes it.
QPointer<QTimer> watchVouchers(Seen &seen, int forms)
{
    return whenModal([&seen, forms](QWidget *w) {
        auto *window = qobject_cast<PaymentVoucherWindow *>(w);
        QVERIFY(window);
        QTest::qWait(0); // its preparation
        seen.counter = byName<QLabel>(w, QStringLiteral("Label1"))->text();
        seen.counterShown = byName<QLabel>(w, QStringLiteral("Label1"))->isVisible();
        for (int k = 1; k <= forms; ++k) {
            const VoucherLayout &page = *window->pageOnView();
            seen.numbers << fieldText(page, QStringLiteral("凭证编号"));
            const PageCell *approval = page.findCell(QStringLiteral("Label3"), 0);
            seen.approvals << (approval ? approval->text : QString());
            seen.icons << byName<QToolButton>(w, QStringLiteral("Image1"))->isVisible();
            seen.printable << byName<QPushButton>(w, QStringLiteral("Command1"))->isEnabled();
            QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command4(1)")), Qt::LeftButton);
        }
        QTest::mouseClick(byName<QPushButton>(w, QStringLiteral("Command3")), Qt::LeftButton);
    });
}

} // namespace

class PaymentVoucherDemoTest : public QObject {
    Q_OBJECT
private slots:
    void paymentWindowPrintsTheMarkedCashForms();
    void sheetQueryReprintsOneForm();
};

void PaymentVoucherDemoTest::paymentWindowPrintsTheMarkedCashForms()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QWidget *payments = r.open(QStringLiteral("报销支付确认"))->widget();
    QTest::mouseClick(byName<QCheckBox>(payments, QStringLiteral("Check1")), Qt::LeftButton);
    QTest::mouseClick(byName<QPushButton>(payments, QStringLiteral("Command12")), Qt::LeftButton);
    FlexGrid *cash = byName<FlexGrid>(payments, QStringLiteral("MSFlexGrid1"));
    // Mark forms 5001 and 1 for printing, in that order of clicks; the list keeps its own.
    QList<int> marked;
    for (qint64 form : {5001, 1})
        for (int row = cash->fixedRows(); row < cash->rows(); ++row)
            if (cash->rowData(row) == form) {
                cash->showCell(row, PaymentLists::PrintMark);
                clickCell(cash, row, PaymentLists::PrintMark);
                marked << row;
            }
    QCOMPARE(marked.size(), 2);
    Seen seen;
    const QPointer<QTimer> watch = watchVouchers(seen, 2);
    QTest::mouseClick(byName<QPushButton>(payments, QStringLiteral("Command7")), Qt::LeftButton);
    delete watch.data();
    QCOMPARE(seen.counter, QStringLiteral("第 1 张 共 2 张"));
    QVERIFY(seen.counterShown);
    QCOMPARE(seen.numbers, (QStringList{"凭证编号:o202612000001", "凭证编号:o202612000111"}));
    // The accountant's step of form 1 fell in 赵敏's time, that of form 5001 after it.
    QCOMPARE(seen.approvals,
             (QStringList{"审批:财务部 刘芳 / 财务部 赵敏", "审批:财务部 刘芳 / 财务部 王海涛 / 江南花园管理处 吴磊"}));
    QCOMPARE(seen.icons, (QList<bool>{true, true}));
    QCOMPARE(seen.printable, (QList<bool>{true, true}));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void PaymentVoucherDemoTest::sheetQueryReprintsOneForm()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QWidget *sheets = r.open(QStringLiteral("支付确认清单查询和打印"))->widget();
    byName<QDateEdit>(sheets, QStringLiteral("DTPicker1(0)"))->setDate(QDate(2026, 12, 1));
    byName<QDateEdit>(sheets, QStringLiteral("DTPicker1(1)"))->setDate(QDate(2026, 12, 31));
    QTest::mouseClick(byName<QPushButton>(sheets, QStringLiteral("Command2")), Qt::LeftButton);
    auto *list = byName<QListWidget>(sheets, QStringLiteral("List1"));
    const QList<QListWidgetItem *> found = list->findItems(QStringLiteral("网上银行-2026-00002"), Qt::MatchStartsWith);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    Seen seen;
    const QPointer<QTimer> watch = watchVouchers(seen, 1);
    QTest::mouseClick(byName<QPushButton>(sheets, QStringLiteral("Command4")), Qt::LeftButton);
    delete watch.data();
    QVERIFY(!seen.counterShown);
    QCOMPARE(seen.numbers, QStringList{"凭证编号:o202612000110"});
    QCOMPARE(seen.printable, QList<bool>{true});
    QCOMPARE(r.prompt.texts(), QStringList());
}

NORVANE_TEST_CLASS(PaymentVoucherDemoTest)
#include "PaymentVoucherDemoTest.moc"
