/*
 * Tests the list of receipt books that a department holds at present. DepartmentBooksTest asks the
 * query class directly on a fresh TestDatabase, while DepartmentBooksWindowTest works the window
 * through its combo box, grid and export button. Both read the IssuedBooks fixture and share
 * HeldBy02 as the expected rows of department 02, so a change to those books has to be carried
 * into it. The last window test runs on the demo application's data instead, with expected rows of
 * its own.
 */
#include "AppInfo.h"
#include "DemoApplicationRig.h"
#include "DemoWindowRig.h"
#include "DepartmentBooks.h"
#include "DepartmentBooksWindow.h"
#include "ExportWindow.h"
#include "FlexGrid.h"
#include "IssuedBooks.h"
#include "TestRegistry.h"
#include "Widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// A list's data rows, cells 0 to 6.
QList<QStringList> listed(const QList<DepartmentBooks::Book> &books)
{
    QList<QStringList> out;
    // The running number in cell 0 is no property of a book but its place in the list, handed in
    // from 1: books[0] gives "1". Comparing the cells therefore checks the order too.
    for (qsizetype i = 0; i < books.size(); ++i)
        out << DepartmentBooks::cells(books[i], int(i + 1));
    return out;
}

// Starts below the heading rows and cuts each row to its first seven texts. The grid has an
// eighth, hidden column; with it no row could equal the seven texts of an expected one. A grid of
// headings alone gives an empty list.
QList<QStringList> gridRows(const FlexGrid *grid)
{
    QList<QStringList> out;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        out << grid->rowTexts(r).mid(0, 7);
    return out;
}

// Department 02 holds, by type code and then book number, the ticket book, the invoice
// book issued directly and two receipt books; B-TWICE shows the date of its issue in
// use, not of the one returned. Each shows the size of the book, not its blank receipts.
const QList<QStringList> HeldBy02 = {
    {"1", "停车费定额发票", "B-DE", "2026-03-02", "2026-03-09", "5000001-5000100", "100"},
    {"2", "增值税普通发票", "B-FP", "2026-11-02", "2026-11-02", "03126001-03126002", "2"},
    {"3", "物业服务费收据", "B-IN", "2026-01-08", "2026-01-15", "0100001-0100003", "3"},
    {"4", "物业服务费收据", "B-TWICE", "2024-01-10", "2024-09-01", "0200001-0200002", "2"},
};

} // namespace

// The query without a window: the departments on offer, and the books of one department.
class DepartmentBooksTest : public QObject {
    Q_OBJECT
private slots:
    void receivingDepartmentsInCodeTextOrder();
    void booksHeldAtPresent_data();
    void booksHeldAtPresent();
};

void DepartmentBooksTest::receivingDepartmentsInCodeTextOrder()
{
    TestDatabase t(IssuedBooks);
    const QList<DepartmentTree::Picked> departments = DepartmentBooks(t.db()).departments();
    // 10 before 9 as texts; the closed 9 too; 0101 receives no receipts.
    const QList<DepartmentTree::Picked> expected = {{"02", "江南花园管理处"}, {"03", "滨江大厦管理处"}, {"04", ""},
                                                    {"10", "翠湖苑管理处"},   {"9", "东城广场管理处"}};
    // 04 has no name but is still expected, with an empty text; the window shows it as its code
    // and a blank.
    QCOMPARE(departments, expected);
}

void DepartmentBooksTest::booksHeldAtPresent_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QList<QStringList>>("books");
    // Left out at 02: the custom format B-ZS, B-HALF and B-HALF2 whose lines carry one
    // closing date, and B-STALE, back in stock while its line is still in use.
    QTest::newRow("02") << "02" << HeldBy02;
    // Having no book is an ordinary result: an empty list, the same as for a department code that
    // does not exist.
    QTest::newRow("only returned books") << "03" << QList<QStringList>();
    // The query is given a department and no group, so a book of another group is listed like the
    // rest.
    QTest::newRow("another group's book")
        << "10" << QList<QStringList>{{"1", "物业服务费收据", "B-G2", "2026-02-01", "2026-02-03", "0100001-0100001", "1"}};
    QTest::newRow("no such department") << "99" << QList<QStringList>();
}

void DepartmentBooksTest::booksHeldAtPresent()
{
    QFETCH(QString, department);
    QFETCH(QList<QStringList>, books);
    TestDatabase t(IssuedBooks);
    QCOMPARE(listed(DepartmentBooks(t.db()).books(department)), books);
}

namespace {

// Opens the window on the IssuedBooks data and reaches its controls by object name.
struct Rig : DemoWindowRig<DepartmentBooksWindow> {
    Rig() : DemoWindowRig(Fixture{IssuedBooks}) {}

    FlexGrid *grid() { return get<FlexGrid>("MSFlexGrid2"); }
    QComboBox *departments() { return get<QComboBox>("Combo1"); }
    // Picks an entry as a user would. Qt emits activated() only for a user's choice, not for
    // setCurrentIndex(), so it is emitted by hand. The entry must be the full text of the item,
    // code and name, since findText() matches exactly by default.
    void choose(const QString &entry)
    {
        const int i = departments()->findText(entry);
        QVERIFY2(i >= 0, qPrintable(entry));
        departments()->setCurrentIndex(i);
        emit departments()->activated(i);
    }
};

} // namespace

class DepartmentBooksWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheDepartmentsAndAnEmptyList();
    void listsTheChosenDepartmentsBooks();
    void failedReadShowsTheErrorBox();
    void exportOffersTheList();
    void listsADemoOfficesBooksFromTheMenu();
};

void DepartmentBooksWindowTest::opensWithTheDepartmentsAndAnEmptyList()
{
    Rig r;
    QCOMPARE(r.window->windowTitle(), QStringLiteral("管理处现有票据查询"));
    QCOMPARE(itemTexts(r.departments()), (QStringList{"02 江南花园管理处", "03 滨江大厦管理处", "04 ", "10 翠湖苑管理处", "9 东城广场管理处"}));
    // Nothing is chosen at the start, which is why the grid below has no books to show.
    QCOMPARE(r.departments()->currentIndex(), -1);
    FlexGrid *g = r.grid();
    QCOMPARE(g->cols(), 8);
    QCOMPARE(g->fixedCols(), 1);
    QStringList headings = g->rowTexts(0);
    // Blanks around a heading are left out of the comparison; only its words count.
    for (QString &h : headings)
        h = h.trimmed();
    QCOMPARE(headings, (QStringList{"序", "票据类型", "票据本编号", "入库时间", "领用时间", "票据号码范围", "份数", ""}));
    const QList<int> alignments = {FlexGrid::General, FlexGrid::General, FlexGrid::General, FlexGrid::LeftCenter,
                                   FlexGrid::LeftCenter, FlexGrid::CenterCenter, FlexGrid::RightCenter};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(g->colAlignment(c), alignments[c]);
    QCOMPARE(g->colWidthTwips(7), 0);
    // One heading row and one blank row. This differs from a department without books, which
    // leaves the heading row alone.
    QCOMPARE(g->rows(), 2);
    QCOMPARE(g->rowTexts(1).join(QString()), QString());
    QCOMPARE(r.prompt.texts(), QStringList());
}

void DepartmentBooksWindowTest::listsTheChosenDepartmentsBooks()
{
    Rig r;
    FlexGrid *g = r.grid();
    // Read before the choice, so that the width after filling can be held against it.
    const int numberWidth = g->colWidthTwips(2);
    r.choose(QStringLiteral("02 江南花园管理处"));
    QCOMPARE(gridRows(g), HeldBy02);
    // Columns widen to their new texts; the hidden one stays hidden.
    QVERIFY(g->colWidthTwips(5) >= g->textWidthTwips(QStringLiteral("03126001-03126002")) + 90);
    // The book numbers of 02, at most as long as B-TWICE, must neither widen nor narrow this
    // column.
    QCOMPARE(g->colWidthTwips(2), numberWidth);
    QCOMPARE(g->colWidthTwips(7), 0);
    r.choose(QStringLiteral("03 滨江大厦管理处"));
    // The four rows of 02 are gone and no blank row takes their place; an empty list brings no
    // message either.
    QCOMPARE(g->rows(), 1);
    QCOMPARE(r.prompt.texts(), QStringList());
}

void DepartmentBooksWindowTest::failedReadShowsTheErrorBox()
{
    Rig r;
    // Set only after the window has opened, so that reading the departments does not use it up. It
    // strikes the first statement after this point, the read of the chosen department's books.
    r.session.db().failStatementForTest(1);
    r.choose(QStringLiteral("02 江南花园管理处"));
    QCOMPARE(r.prompt.shown().size(), 1);
    QVERIFY(r.prompt.shown()[0].text.startsWith(QStringLiteral("测试注入的语句失败")));
    QCOMPARE(r.prompt.shown()[0].title, AppInfo::fileName());
    QCOMPARE(r.prompt.shown()[0].icon, Prompt::Icon::Information);
    // The failed read leaves the heading row alone: the blank row of the opening is gone too.
    QCOMPARE(r.grid()->rows(), 1);
    // The next choice reads again.
    r.choose(QStringLiteral("02 江南花园管理处"));
    QCOMPARE(gridRows(r.grid()), HeldBy02);
}

void DepartmentBooksWindowTest::exportOffersTheList()
{
    Rig r;
    r.choose(QStringLiteral("02 江南花园管理处"));
    // Leaves a subtitle in the session's export window beforehand; the empty subtitle expected
    // below shows that the export clears what an earlier one left.
    ExportWindow::instance(r.session).setSubtitle(QStringLiteral("上次的副标题"));
    r.click("Command1");
    ExportWindow &w = ExportWindow::instance(r.session);
    // Turns null by itself should the window be destroyed before the end of the test.
    QPointer<ExportWindow> guard(&w);
    QVERIFY(w.isVisible());
    QCOMPARE(w.subtitle(), QString());
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(1)"))->text(), QStringLiteral("票据信息列表"));
    QCOMPARE(byName<QLineEdit>(&w, QStringLiteral("Text1(2)"))->text(), QStringLiteral("票据信息列表"));
    // Every column with a heading is offered; the hidden one, without, is not.
    FlexGrid *chooser = byName<FlexGrid>(&w, QStringLiteral("Grid1"));
    // The chooser has as many columns as the list, so its index 7 stands for the hidden column.
    // Row 1 holds the headings.
    QCOMPARE(chooser->cols(), 8);
    for (int c = 0; c < 7; ++c)
        QVERIFY(!chooser->text(1, c).isEmpty());
    QCOMPARE(chooser->text(1, 7), QString());
    // The window goes while the rig and its session still exist. If it is gone already the guard
    // is null, and deleting null does nothing.
    delete guard.data();
}

void DepartmentBooksWindowTest::listsADemoOfficesBooksFromTheMenu()
{
    DemoApplicationRig r;
    QVERIFY(r.started);
    QMdiSubWindow *sub = r.open(QStringLiteral("管理处现有票据查询"));
    QVERIFY(sub);
    // The window comes back as a plain widget, so its controls are looked up by name here instead
    // of through Rig.
    QWidget *w = sub->widget();
    QCOMPARE(w->objectName(), QStringLiteral("frm管理处现有票据查询"));
    auto *departments = byName<QComboBox>(w, QStringLiteral("Combo1"));
    const int office = departments->findText(QStringLiteral("02 江南花园管理处"));
    QVERIFY(office >= 0);
    departments->setCurrentIndex(office);
    emit departments->activated(office);
    // The invoice book issued directly and the two receipt books of January's issue; the
    // book written off and returned in 2024 is no longer held.
    const QList<QStringList> held = {
        {"1", "增值税普通发票", "2024-00000004", "2024-09-02", "2024-09-02", "03124001-03124025", "25"},
        {"2", "物业服务费收据", "2026-00000013", "2026-01-08", "2026-01-15", "0100101-0100150", "50"},
        {"3", "物业服务费收据", "2026-00000014", "2026-01-08", "2026-01-15", "0100151-0100200", "50"},
    };
    // The last cell agrees with its range, both ends counted: 0100101-0100150 makes 50,
    // 03124001-03124025 makes 25.
    QCOMPARE(gridRows(byName<FlexGrid>(w, QStringLiteral("MSFlexGrid2"))), held);
    QCOMPARE(r.prompt.texts(), QStringList());
}

// Both classes carry Q_OBJECT and are declared in a .cpp, so the .moc file has to be included
// after them.
NORVANE_TEST_CLASS(DepartmentBooksTest)
NORVANE_TEST_CLASS(DepartmentBooksWindowTest)
#include "DepartmentBooksTest.moc"
