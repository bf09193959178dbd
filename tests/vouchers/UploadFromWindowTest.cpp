/*
 * Runs an upload from the window to the end against a fake interface program in the same process.
 * The vouchers are listed, the connection is made, the entries are sent, and then the peer's
 * messages, the database marks and the window's state are compared. The peer must exist before the
 * Rig, which needs its port. Connecting and sending go through the event loop, so the test waits
 * for a visible result after each.
 */
#include "DemoWindowRig.h"
#include "FakeInterfacePeer.h"
#include "FlexGrid.h"
#include "QueryRows.h"
#include "TestRegistry.h"
#include "VoucherUploadFixture.h"
#include "VoucherUploadWindow.h"

#include <QDateEdit>
#include <QLabel>
#include <QStringDecoder>
#include <QTest>

namespace {

// Two vouchers of 江南花园 in July 2019: 11 in cash with two lines and a bill, 12 by
// bank transfer; the interface program on this machine; the cash account mapped.
const char Upload[] = R"SQL(
INSERT INTO "SystemSetup" ("Code", "Value") VALUES ('财务凭证起始年月', '201907'), ('报销单报批起始年月', '201901'),
    ('财务凭证接口IP', '127.0.0.1');
INSERT INTO "收入凭证" ("ID", "凭证编号", "凭证日期", "收款部门编号", "收款方式", "交审日期", "审批同意", "转帐") VALUES
    (11, 'SR-11', '2019-07-04', '02', '现金', '2019-07-05 10:00:00', 1, 0),
    (12, 'SR-12', '2019-07-08', '02', '银行转账', '2019-07-09 10:00:00', 1, 0);
INSERT INTO "收入凭证明细" ("凭证ID", "摘要", "科目代号", "贷方金额") VALUES
    (11, '物业费', '5101', 100), (11, '增值税额', '222101', 6), (12, '预收物业费', '2203', 2400);
INSERT INTO "收入凭证附件清单" ("ID", "凭证ID", "票据编号") VALUES (1, 11, '0001');
INSERT INTO "财务科目第三方软件对照表" ("科目代号", "MIS部门代号", "第三方科目代号", "第三方科目名称") VALUES
    ('1001', NULL, '1001', '库存现金');
)SQL";

struct Rig : DemoWindowRig<VoucherUploadWindow> {
    explicit Rig(quint16 port) : DemoWindowRig(Fixture{fixture(), login()}, options(port)) {}

    static QString fixture() { return QString::fromUtf8(VoucherMappings) + QString::fromUtf8(Upload); }
    static LoginFields login()
    {
        LoginFields f;
        // This number is expected in 上传人 once the upload is done.
        f.gUserNo = QStringLiteral("1002");
        return f;
    }
    static VoucherUploadClient::Options options(quint16 port)
    {
        VoucherUploadClient::Options o;
        // Only the port is given here; the host comes from the 财务凭证接口IP setting in the fixture.
        o.port = port;
        return o;
    }

    FlexGrid *grid() { return get<FlexGrid>("MSFlexGrid1"); }
    void listJuly()
    {
        QTreeWidget *tree = get<QTreeWidget>("TreeView1");
        // Without a match nothing is ticked, and the row count checked after listing shows it.
        if (QTreeWidgetItem *n = node("TreeView1", QStringLiteral("02 江南花园管理处")))
            tree->model()->setData(tree->indexFromItem(n), Qt::Checked, Qt::CheckStateRole);
        // Both vouchers were submitted in July 2019, on the 5th and the 9th, so this range takes
        // them in.
        get<QDateEdit>("DTPicker1")->setDate(QDate(2019, 7, 1));
        get<QDateEdit>("DTPicker2")->setDate(QDate(2019, 7, 31));
        click("Command1");
    }
};

QStringList fieldsOf(const QByteArray &message)
{
    QStringDecoder decoder("GBK");
    QString text = decoder.decode(message);
    // Drops the keyword and its end character 22. Without that character indexOf gives -1 and
    // nothing is removed.
    text.remove(0, text.indexOf(QChar(22)) + 1);
    // Character 21 ends each field instead of separating two, so the split leaves one empty piece
    // at the end.
    QStringList fields = text.split(QChar(21));
    fields.removeLast(); // after the last field end
    return fields;
}

} // namespace

class UploadFromWindowTest : public QObject {
    Q_OBJECT
private slots:
    void uploadMarksTheListedVouchersAndEmptiesTheList();
    void uploadOverAnEmptyListDoesNothing();
};

void UploadFromWindowTest::uploadMarksTheListedVouchersAndEmptiesTheList()
{
    FakeInterfacePeer peer;
    Rig rig(peer.port());
    rig.listJuly();
    // The heading and five entries: a debit and two credits for voucher 11, a debit and one credit
    // for voucher 12.
    QCOMPARE(rig.grid()->rows(), 6);
    rig.click("Command3");
    QCOMPARE(rig.prompt.texts(), QStringList{QStringLiteral("请确保第三方财务软件所需会计科目已建立科目对照表！")});
    // While the upload panel is shown, the panel behind it is disabled.
    QVERIFY(rig.get<QWidget>("Picture5")->isVisible());
    QVERIFY(!rig.get<QWidget>("Picture4")->isEnabled());
    rig.click("Command6");
    QVERIFY(QTest::qWaitFor([&] { return rig.get<QLabel>("Text1(2)")->text() == QStringLiteral("凭证接口连接成功!"); },
                            5000));
    // The upload asks before it sends, so the yes must be waiting when the button is clicked.
    rig.prompt.answerQuestion(true);
    rig.click("Command5");
    // The emptied grid is the sign that the upload has ended; the checks below rely on it.
    QVERIFY(QTest::qWaitFor([&] { return rig.grid()->rows() == 1; }, 5000));
    QCOMPARE(rig.window->entries().size(), 0);

    // One message for each of the five entries and one more after them.
    QCOMPARE(peer.messages.size(), 6);
    // Voucher 11's debit line, then its first credit line; voucher 12's debit line.
    const QStringList debit = fieldsOf(peer.messages.at(0));
    QCOMPARE(debit.size(), 18);
    // The date sent is the submission date, 2019-07-05, not the voucher date 2019-07-04.
    QCOMPARE(debit.mid(0, 4), (QStringList{"1", "收入凭证", "SR-11", "2019-07-05"}));
    // The debit line carries the sum of the credits, 100 + 6 = 106, and the 1 counts the voucher's
    // single bill.
    QCOMPARE(debit.mid(5, 11),
             (QStringList{"1001", "库存现金", "106", "0", "02", "江南花园管理处", "1", "BM02", "现金", "1001 库存现金", ""}));
    // 5101 has no row in the mapping table, so the code goes out as it is, with an empty name.
    QCOMPARE(fieldsOf(peer.messages.at(1)).mid(5, 5), (QStringList{"5101", "", "0", "100", "02"}));
    // Voucher 12 has no bill, hence 0. Being a bank transfer, it leaves the cash field empty and
    // puts its account in the field after it.
    QCOMPARE(fieldsOf(peer.messages.at(3)).mid(11, 5), (QStringList{"0", "BM02", "银行转账", "", "100201"}));

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(queryRows(rig.session.db(), QStringLiteral(R"(SELECT "ID", "上传日期", "上传人" FROM "收入凭证" ORDER BY "ID")"), 3),
             (QStringList{"11|" + today + "|1002", "12|" + today + "|1002"}));
    QCOMPARE(rig.prompt.texts().last(), QStringLiteral("凭证上传成功，并且已被保存！"));

    rig.click("Command4");
    QVERIFY(!rig.get<QWidget>("Picture5")->isVisible());
    QVERIFY(rig.get<QWidget>("Picture4")->isEnabled());
    rig.listJuly(); // the uploaded vouchers are no longer listed
    QCOMPARE(rig.grid()->rows(), 1);
}

void UploadFromWindowTest::uploadOverAnEmptyListDoesNothing()
{
    // No peer is started for this port: with nothing listed, the click must stop before any
    // connection.
    Rig rig(5533);
    rig.click("Command3");
    QVERIFY(rig.prompt.shown().isEmpty());
    QVERIFY(!rig.get<QWidget>("Picture5")->isVisible());
    QVERIFY(rig.get<QWidget>("Picture4")->isEnabled());
}

NORVANE_TEST_CLASS(UploadFromWindowTest)
#include "UploadFromWindowTest.moc"
