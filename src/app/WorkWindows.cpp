/*
 * Connects menu names to the code that builds their windows. Registering creates no window: each
 * factory runs only when the main window calls create for its item, with the session passed in at
 * that moment. Every key must equal the name of an OpenWindow entry in the menu table, since the
 * main window enables such an item only when its name is found here.
 */
#include "WindowRegistry.h"

#include "BonusPaymentWindow.h"
#include "BookSharingWindow.h"
#include "IncomeVoucherAuditWindow.h"
#include "IssueSummaryWindow.h"
#include "DepartmentBooksWindow.h"
#include "FreeStandingWindow.h"
#include "IssueWindow.h"
#include "ManagerGroupWindow.h"
#include "PaymentWindow.h"
#include "PaidReimbursementsWindow.h"
#include "PaymentSheetWindow.h"
#include "PaymentVoucherWindow.h"
#include "PeriodClosingWindow.h"
#include "ReceiptUseWindow.h"
#include "SalaryPaymentWindow.h"
#include "StockInWindow.h"
#include "StockStatisticsWindow.h"
#include "TaxCancellationWindow.h"
#include "TaxMachineWindow.h"
#include "VoucherUploadWindow.h"
#include "WriteOffWindow.h"

// Each subsystem's windows are added here, by the menu item that opens them.
void registerWorkWindows(WindowRegistry &registry)
{
    // The factories capture nothing and give the window no parent; the main window takes it over
    // by putting it into a frame. The order of these calls does not matter, but a repeated key
    // would replace the earlier factory.
    registry.add(QStringLiteral("票据管理人员设置"), [](Session &s) { return new ManagerGroupWindow(s); });
    registry.add(QStringLiteral("税控机设置"), [](Session &s) { return new TaxMachineWindow(s); });
    registry.add(QStringLiteral("票据簿共用设置"), [](Session &s) { return new BookSharingWindow(s); });
    registry.add(QStringLiteral("票据入库"), [](Session &s) { return new StockInWindow(s); });
    registry.add(QStringLiteral("票据领用"), [](Session &s) { return new IssueWindow(s); });
    registry.add(QStringLiteral("票据核销"), [](Session &s) { return new WriteOffWindow(s); });
    // A key with a typing error raises no error here; the menu item simply stays disabled.
    registry.add(QStringLiteral("税务注销"), [](Session &s) { return new TaxCancellationWindow(s); });
    registry.add(QStringLiteral("票据库存情况统计"), [](Session &s) { return new StockStatisticsWindow(s); });
    registry.add(QStringLiteral("部门票据领用汇总"), [](Session &s) { return new IssueSummaryWindow(s); });
    registry.add(QStringLiteral("票据使用情况"), [](Session &s) { return new ReceiptUseWindow(s); });
    registry.add(QStringLiteral("管理处现有票据查询"), [](Session &s) { return new DepartmentBooksWindow(s); });
    // Both payment windows print their vouchers through the voucher print window; the
    // payment window's sheet buttons open the same sheet window as the menu.
    registry.add(QStringLiteral("报销支付确认"),
                 [](Session &s) { return new PaymentWindow(s, paymentVoucherPrinting()); });
    registry.add(QStringLiteral("薪资支付确认"), [](Session &s) { return new SalaryPaymentWindow(s); });
    registry.add(QStringLiteral("报销支付清单"), [](Session &s) { return new PaidReimbursementsWindow(s); });
    // This factory hands out the address of a shared instance instead of a new window. It may
    // already sit in a frame because the payment window opened it, which is the case openWindow
    // checks for before adding a frame.
    registry.add(QStringLiteral("支付确认清单查询和打印"),
                 [](Session &s) { return &singleInstance<PaymentSheetWindow>(s, paymentVoucherPrinting()); });
    registry.add(QStringLiteral("收入凭证审核"), [](Session &s) { return new IncomeVoucherAuditWindow(s); });
    registry.add(QStringLiteral("奖金财务处理"), [](Session &s) { return new BonusPaymentWindow(s); });
    registry.add(QStringLiteral("封帐及解封"), [](Session &s) { return new PeriodClosingWindow(s); });
    // A further window needs both a line here and an entry of the same name in the menu table;
    // without the entry nothing in the menu can open it.
    registry.add(QStringLiteral("财务凭证上传"), [](Session &s) { return new VoucherUploadWindow(s); });
}
