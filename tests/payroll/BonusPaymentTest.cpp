/*
 * Runs BonusPayment's reads against small databases and checks the list the cashier then edits.
 * The tests build their own TestDatabase from BonusFixture SQL, so no data passes from one to the
 * next. Rows read are mostly flattened to joined strings, so one comparison covers content, order
 * and count. The last tests hand those rows to a BonusPaymentList and change cards and banks there
 * in memory, without writing back to the database.
 */
#include "BonusFixture.h"
#include "BonusPayment.h"
#include "ManySheets.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QTest>

class BonusPaymentTest : public QObject {
    Q_OBJECT
private slots:
    void payableSheets_data();
    void payableSheets();
    void listSumsPerEmployeeAndName();
    void listOfManySheetsIsOneRead();
    void listProposesTheFirstStoredCard();
    void sheetsWithoutLinesGiveNoRows();
    void totalAndGridRows();
    void typedCardIsItsDigits_data();
    void typedCardIsItsDigits();
};
NORVANE_TEST_CLASS(BonusPaymentTest)

void BonusPaymentTest::payableSheets_data()
{
    QTest::addColumn<QString>("agreed");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QString>("approved");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("payable");
    // The text columns are SQL literals pasted into the fixture's insert: dates bring their own
    // quotes and NULL stays bare. Each later row changes one value of this payable one.
    QTest::newRow("approved, not paid") << "1" << "0" << "'2026-12-02'" << "NULL" << true;
    QTest::newRow("not agreed") << "0" << "0" << "'2026-12-02'" << "NULL" << false;
    QTest::newRow("returned") << "1" << "1" << "'2026-12-02'" << "NULL" << false;
    QTest::newRow("no approval date") << "1" << "0" << "NULL" << "NULL" << false;
    QTest::newRow("paid") << "1" << "0" << "'2026-12-02'" << "'2026-12-20'" << false;
    // A NULL flag must keep the sheet out just as 0 does.
    QTest::newRow("agreed unknown") << "NULL" << "0" << "'2026-12-02'" << "NULL" << false;
}

void BonusPaymentTest::payableSheets()
{
    QFETCH(QString, agreed);
    QFETCH(QString, returned);
    QFETCH(QString, approved);
    QFETCH(QString, paid);
    QFETCH(bool, payable);
    // A payable sheet besides, numbered so that the order shows.
    TestDatabase t(BonusFixture::sheet("B9", "1", "0", "'2026-12-02'", "NULL")
                   + BonusFixture::sheet("B1", agreed, returned, approved, paid));
    QStringList nodes;
    for (const PayableBonusSheet &s : BonusPayment(t.db()).payableSheets())
        nodes << s.nodeText();
    // B9 is inserted before B1 yet expected after it, so the order comes from the read and not
    // from insertion. B9 also stays when B1 is refused, which rules out a read that returns
    // nothing at all.
    QCOMPARE(nodes, payable ? (QStringList{"B1 [标题B1]", "B9 [标题B9]"}) : QStringList{"B9 [标题B9]"});
}

void BonusPaymentTest::listSumsPerEmployeeAndName()
{
    TestDatabase t(BonusFixture::payableRun());
    const QList<BonusListRow> rows = BonusPayment(t.db()).paymentList({"B1", "B2"});
    QStringList seen;
    for (const BonusListRow &r : rows)
        seen << r.employeeNo + u'|' + r.name + u'|' + r.amount.toString(2);
    // Employee 1002 keeps two rows because the lines carry two names, so number and name together
    // make the group. The 250.75 for 0007 spans both sheets: B2 alone gives 50.50 below, leaving
    // 200.25 from B1.
    QCOMPARE(seen, (QStringList{"0007|陈静|250.75", "1002|王海|1.00", "1002|王海涛|100.10", "1005|赵敏|30.00"}));

    QStringList onlyB2;
    for (const BonusListRow &r : BonusPayment(t.db()).paymentList({"B2"}))
        onlyB2 << r.employeeNo + u'|' + r.amount.toString(2);
    QCOMPARE(onlyB2, (QStringList{"0007|50.50", "1005|30.00"}));
}

// Lines on the first, a middle and the last of the sheets, in three reads: summed and
// ordered as in one read, the cards proposed over the whole list.
void BonusPaymentTest::listOfManySheetsIsOneRead()
{
    TestDatabase t(BonusFixture::payableRun() + QStringLiteral(R"(
INSERT INTO "奖金单详细" ("奖金单编号", "员工编号", "姓名", "金额") VALUES
    ('M2500', '0007', '陈静', 1), ('M1500', '1005', '赵敏', 2), ('M0001', '0007', '陈静', 4),
    ('M2500', '1002', '王海涛', 8);
)"));
    QStringList seen;
    for (const BonusListRow &r : BonusPayment(t.db()).paymentList(manySheets()))
        seen << r.employeeNo + u'|' + r.name + u'|' + r.amount.toString(2) + u'|' + r.card;
    // The 5.00 for 0007 is 1 from M2500 plus 4 from M0001, sheets at opposite ends of the list, so
    // partial sums must be merged across the reads. The fixture's B1 and B2 are not asked for and
    // add nothing.
    QCOMPARE(seen, (QStringList{"0007|陈静|5.00|6222000000000001", "1002|王海涛|8.00|6228000000000003", "1005|赵敏|2.00|"}));
}

void BonusPaymentTest::listProposesTheFirstStoredCard()
{
    TestDatabase t(BonusFixture::payableRun());
    QStringList seen;
    for (const BonusListRow &r : BonusPayment(t.db()).paymentList({"B1", "B2"}))
        seen << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(r.employeeNo, r.bank, r.card, r.storedCardId ? QString::number(*r.storedCardId) : "-",
                         r.saved ? "saved" : "unsaved");
    // Both rows of 1002 propose the same stored card, 7, since cards belong to the employee number
    // and not to the name. The dash stands for no stored ID, which a plain 0 would hide.
    QCOMPARE(seen, (QStringList{"0007|工商银行|6222000000000001|3|saved", "1002|农业银行|6228000000000003|7|saved",
                                "1002|农业银行|6228000000000003|7|saved", "1005|||-|unsaved"}));
}

void BonusPaymentTest::sheetsWithoutLinesGiveNoRows()
{
    TestDatabase t(BonusFixture::payableRun() + BonusFixture::sheet("B3", "1", "0", "'2026-12-02'", "NULL"));
    QVERIFY(BonusPayment(t.db()).paymentList({"B3"}).isEmpty());
    // An empty selection must also give an empty list, not every sheet.
    QVERIFY(BonusPayment(t.db()).paymentList({}).isEmpty());
}

void BonusPaymentTest::totalAndGridRows()
{
    TestDatabase t(BonusFixture::payableRun());
    BonusPaymentList list;
    // Before rows are set the total is an empty text, not a zero amount.
    QCOMPARE(list.totalText(), QString());
    list.setRows(BonusPayment(t.db()).paymentList({"B1", "B2"}));
    // 250.75 + 1.00 + 100.10 + 30.00 = 381.85.
    QCOMPARE(list.totalText(), QStringLiteral("支付合计：381.85"));
    // Grid rows carry no heading; the first cell is a running number from 1 and the last the
    // stored card's ID, empty where none is stored.
    QCOMPARE(list.gridRows().first(),
             (QStringList{"1", "0007", "陈静", "250.75", "工商银行", "6222000000000001", "3"}));
    QCOMPARE(list.gridRows().last(), (QStringList{"4", "1005", "赵敏", "30.00", "", "", ""}));
    QVERIFY(list.hasBlankCard());
    QVERIFY(list.hasUnsavedCard());

    // Index 3 is 1005, the one row without a card. Typing a number ends the blank state but not
    // the unsaved one, as the card is still not stored.
    list.setCard(3, QStringLiteral("6222999"));
    QVERIFY(!list.hasBlankCard());
    QVERIFY(list.hasUnsavedCard());
    QVERIFY(list.rows()[0].saved);
    // The bank is already this one, so even setting an equal value marks the row unsaved.
    list.setBank(0, QStringLiteral("工商银行"));
    QVERIFY(!list.rows()[0].saved);
}

void BonusPaymentTest::typedCardIsItsDigits_data()
{
    // What the cashier types or pastes into 卡号, and the card paid and stored.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("card");
    QTest::newRow("in groups of four") << "6222 0200 1234 5678" << "6222020012345678";
    QTest::newRow("blanks around, a tab") << "  6222\t020 " << "6222020";
    // Full-width digits are turned into ASCII digits and the ideographic blank is dropped like an
    // ordinary one.
    QTest::newRow("full-width digits and blank") << "６２２２\u3000０２０" << "6222020";
    QTest::newRow("no-break blank") << "6222\u00a0020" << "6222020";
    QTest::newRow("digits only") << "6222020" << "6222020";
    QTest::newRow("blanks only: no card") << " \u3000 " << "";
}

void BonusPaymentTest::typedCardIsItsDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, card);
    TestDatabase t(BonusFixture::payableRun());
    BonusPaymentList list;
    list.setRows(BonusPayment(t.db()).paymentList({"B1", "B2"}));
    // Row 3 starts as the only row without a card, so hasBlankCard below depends on the typed text
    // alone.
    list.setCard(3, typed);
    QCOMPARE(list.rows()[3].card, card);
    QCOMPARE(list.gridRows()[3][BonusPaymentList::Card], card);
    // A card of blanks is no card: the payment by card asks for one.
    QCOMPARE(list.hasBlankCard(), card.isEmpty());
}

#include "BonusPaymentTest.moc"
