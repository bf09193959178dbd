/*
 * Tests the search that tells who was issued a receipt or a book, given its number.
 * HolderQueryTest calls HolderQuery::find() with a table of numbers and groups, and
 * HolderQueryPanelTest runs the same search in the panel of the issue window. There Command9 shows
 * the panel, an option button sets the kind of number, Command10 searches for the text of Text4
 * and Command11 hides the panel. Both use the IssuedBooks fixture and expect department, recipient
 * and date of issue, in that order.
 */
#include "AppInfo.h"
#include "DateText.h"
#include "DemoWindowRig.h"
#include "HolderQuery.h"
#include "IssueWindow.h"
#include "IssuedBooks.h"
#include "ReceiptClerk.h"
#include "TestRegistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using By = HolderQuery::By;
// Makes the enum known to Qt's meta-type system, through which the test table stores and fetches
// its "by" column.
Q_DECLARE_METATYPE(By)

class HolderQueryTest : public QObject {
    Q_OBJECT
private slots:
    void findsTheIssue_data();
    void findsTheIssue();
};

// Each row is one search. An empty holder means that nothing may be found; a holder with an empty
// recipient is still a find.
void HolderQueryTest::findsTheIssue_data()
{
    QTest::addColumn<By>("by");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("holder"); // department, recipient, date; empty for none

    const QStringList atJiangnan = {"江南花园管理处", "孙伟", "2026-01-15 11:00:00"};
    QTest::newRow("receipt issued") << By::Receipt << "0100002" << 1 << atJiangnan;
    QTest::newRow("book issued") << By::Book << "B-IN" << 1 << atJiangnan;
    // The same book that group 1 finds stays hidden from group 2.
    QTest::newRow("another group's view") << By::Book << "B-IN" << 2 << QStringList();
    // Group 0 stands for no choice and finds nothing, rather than the books of all groups.
    QTest::newRow("no group chosen") << By::Book << "B-IN" << 0 << QStringList();
    // The search looks at issues, not at what is held now, so a returned book still names its last
    // holder.
    QTest::newRow("written off and returned")
        << By::Book << "B-BACK" << 1 << QStringList{"滨江大厦管理处", "吴磊", "2025-05-20 09:15:00"};
    QTest::newRow("book never issued") << By::Book << "B-NEW" << 1 << QStringList();
    QTest::newRow("receipt never issued") << By::Receipt << "0300001" << 1 << QStringList();
    // The date is expected without a time of day, unlike in the other rows that find an issue.
    QTest::newRow("direct issue: no recipient")
        << By::Book << "B-FP" << 1 << QStringList{"江南花园管理处", "", "2026-11-02"};
    QTest::newRow("issued again after its return: the latest issue")
        << By::Book << "B-TWICE" << 1 << QStringList{"江南花园管理处", "", "2024-09-01 10:00:00"};
    QTest::newRow("receipt number of two books: the latest issue") << By::Receipt << "0100001" << 1 << atJiangnan;
    // The number found at 江南花园管理处 for group 1 belongs to a different book here: the group decides
    // which issue answers.
    QTest::newRow("receipt number in another group's book")
        << By::Receipt << "0100001" << 2 << QStringList{"翠湖苑管理处", "吴磊", "2026-02-03 14:00:00"};
    // Numbers are compared as texts, so 100002 is not 0100002.
    QTest::newRow("receipt number without its zeros") << By::Receipt << "100002" << 1 << QStringList();
    QTest::newRow("book number is no receipt number") << By::Receipt << "B-IN" << 1 << QStringList();
    // The quote is an ordinary character of the number: nothing is found and no error is raised.
    QTest::newRow("a quote in the number") << By::Book << "B'IN" << 1 << QStringList();
}

void HolderQueryTest::findsTheIssue()
{
    QFETCH(By, by);
    QFETCH(QString, number);
    QFETCH(int, group);
    QFETCH(QStringList, holder);
    TestDatabase t(IssuedBooks);
    const std::optional<HolderQuery::Holder> found = HolderQuery(t.db()).find(by, number, group);
    // Checked first, as a search without a result has no fields to compare; a find where none is
    // expected ends the test here.
    QCOMPARE(found.has_value(), !holder.isEmpty());
    if (found)
        QCOMPARE((QStringList{found->department, found->recipient, DateText::moment(found->issuedAt)}), holder);
}

namespace {

// The issue window opened by a receipt clerk of the given post. With the default post the searches
// find group 1's issues at once; with CW09 no group is chosen at the start.
struct PanelRig : DemoWindowRig<IssueWindow> {
    explicit PanelRig(const char *post = "CW04") : DemoWindowRig(Fixture{IssuedBooks, receiptClerk(post)})
    {
    }

    QString text(const char *label) { return get<QLabel>(label)->text(); }
    // The same order as the holder column of the query test: department, recipient, date.
    QStringList result() { return {text("Label7"), text("Label8"), text("Label9")}; }
    // Sets the kind before the number, then searches. A number left from an earlier search is
    // replaced.
    void query(const char *option, const QString &number)
    {
        get<QRadioButton>(option)->click();
        get<QLineEdit>("Text4")->setText(number);
        click("Command10");
    }
    QWidget *panel() { return get<QGroupBox>("Frame2"); }
    QWidget *issueFrame() { return get<QGroupBox>("Frame1"); }
};

} // namespace

// The query panel inside the issue window.
class HolderQueryPanelTest : public QObject {
    Q_OBJECT
private slots:
    void opensAfreshOverTheIssueFrame();
    void showsTheIssueOfTheChosenKind();
    void findsOnlyTheChosenGroupsIssues();
    void failedQueryShowsTheErrorBox();
};

void HolderQueryPanelTest::opensAfreshOverTheIssueFrame()
{
    PanelRig r;
    QVERIFY(r.panel()->isHidden());
    QVERIFY(r.get<QPushButton>("Command9")->isEnabled());
    r.click("Command9");
    QVERIFY(r.panel()->isVisible());
    // The panel takes exactly the place of the issue frame, and so covers it.
    QCOMPARE(r.panel()->geometry(), r.issueFrame()->geometry());
    r.query("Option3", QStringLiteral("B-IN"));
    QCOMPARE(r.result(), (QStringList{"江南花园管理处", "孙伟", "2026-01-15 11:00:00"}));

    // Closing keeps everything; the issue frame is in reach again.
    r.click("Command11");
    QVERIFY(r.panel()->isHidden());
    // Still the caption for book numbers: hiding the panel resets nothing, only showing it again
    // does.
    QCOMPARE(r.text("Label6"), QStringLiteral("票据簿编号"));
    QCOMPARE(r.get<QLineEdit>("Text4")->text(), QStringLiteral("B-IN"));
    QCOMPARE(r.text("Label8"), QStringLiteral("孙伟"));

    // Shown again: by receipt, no number, no result; it follows the frame it covers.
    r.click("Command9");
    QVERIFY(r.get<QRadioButton>("Option2")->isChecked());
    QCOMPARE(r.text("Label6"), QStringLiteral("票据编号"));
    QCOMPARE(r.get<QLineEdit>("Text4")->text(), QString());
    QCOMPARE(r.result(), (QStringList{"", "", ""}));
    r.window->resize(r.window->width() + 120, r.window->height() + 60);
    // The panel may follow the new size only once later events have run, so the comparison is
    // repeated until it holds or times out.
    QTRY_COMPARE(r.panel()->geometry(), r.issueFrame()->geometry());
    QCOMPARE(r.prompt.texts(), QStringList());
}

void HolderQueryPanelTest::showsTheIssueOfTheChosenKind()
{
    PanelRig r;
    r.click("Command9");
    // The first receipt of B-FP, the book issued directly, hence the empty recipient.
    r.query("Option2", QStringLiteral("03126001"));
    QCOMPARE(r.result(), (QStringList{"江南花园管理处", "", "2026-11-02"}));

    // Another kind changes the caption and selects the number; the result stays.
    r.get<QRadioButton>("Option3")->click();
    QCOMPARE(r.text("Label6"), QStringLiteral("票据簿编号"));
    // With the old number selected, typing replaces it.
    QCOMPARE(r.get<QLineEdit>("Text4")->selectedText(), QStringLiteral("03126001"));
    QCOMPARE(r.text("Label7"), QStringLiteral("江南花园管理处"));
    // The receipt number is no book number: nothing found, no message.
    r.click("Command10");
    QCOMPARE(r.result(), (QStringList{"", "", ""}));
    r.query("Option3", QStringLiteral("B-BACK"));
    QCOMPARE(r.result(), (QStringList{"滨江大厦管理处", "吴磊", "2025-05-20 09:15:00"}));
    // Without a number nothing happens.
    r.get<QLineEdit>("Text4")->clear();
    r.click("Command10");
    // The old holder still stands, which shows that no search ran: one that finds nothing would
    // have emptied the labels.
    QCOMPARE(r.text("Label8"), QStringLiteral("吴磊"));
    QCOMPARE(r.prompt.texts(), QStringList());
}

void HolderQueryPanelTest::findsOnlyTheChosenGroupsIssues()
{
    PanelRig r("CW09");
    auto *groups = r.get<QComboBox>("Combo4");
    // Without a group the first search below must come back empty, although both groups tried
    // later know the number 0100001.
    QCOMPARE(groups->currentIndex(), -1);
    r.click("Command9");
    r.query("Option2", QStringLiteral("0100001"));
    QCOMPARE(r.result(), (QStringList{"", "", ""}));
    groups->setCurrentIndex(groups->findText(QStringLiteral("江南花园票据组")));
    // setCurrentIndex() does not emit activated(), so the user's choice is completed by hand.
    emit groups->activated(groups->currentIndex());
    // The number stays in Text4, so only the group differs between the searches.
    r.click("Command10");
    QCOMPARE(r.result(), (QStringList{"翠湖苑管理处", "吴磊", "2026-02-03 14:00:00"}));
    groups->setCurrentIndex(groups->findText(QStringLiteral("财务部票据组")));
    emit groups->activated(groups->currentIndex());
    r.click("Command10");
    QCOMPARE(r.result(), (QStringList{"江南花园管理处", "孙伟", "2026-01-15 11:00:00"}));
}

void HolderQueryPanelTest::failedQueryShowsTheErrorBox()
{
    PanelRig r;
    r.click("Command9");
    // A search that succeeds fills the labels first; otherwise their being empty at the end would
    // prove nothing.
    r.query("Option3", QStringLiteral("B-IN"));
    // Set after that search, so that the failure strikes the one for B-BACK.
    r.session.db().failStatementForTest(1);
    r.query("Option3", QStringLiteral("B-BACK"));
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.shown()[0].text.startsWith(QStringLiteral("测试注入的语句失败")));
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::fileName());
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    // The holder of B-IN must not remain beside the number of B-BACK, for it would read as its
    // answer.
    QCOMPARE(r.result(), (QStringList{"", "", ""}));
    QVERIFY(r.panel()->isVisible());
}

NORVANE_TEST_CLASS(HolderQueryTest)
NORVANE_TEST_CLASS(HolderQueryPanelTest)
#include "HolderQueryTest.moc"
