#include "DropUpTree.h"
#include "SelectAllOnFocus.h"
#include "TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A window with a stretching space above a box and its arrow button.
struct BoxWindow {
    QWidget window;
    QLineEdit *box = new QLineEdit(&window);
    QPushButton *button = new QPushButton(&window);
    DropUpTree::Opens opens;
    DropUpTree *popup = new DropUpTree(&window, box, button, opens);
    explicit BoxWindow(DropUpTree::Opens o) : opens(o)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addStretch();
        layout->addWidget(box);
        layout->addWidget(button);
        window.resize(400, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The tree's lower edge sits on the box's upper edge (opening downwards, its upper
    // edge on the box's lower edge), their left edges aligned.
    bool onTheBox() const
    {
        const QRect tree = popup->tree()->geometry();
        if (opens == DropUpTree::Opens::Down)
            return tree.left() == box->x() && tree.top() == box->geometry().bottom() + 1;
        return tree.left() == box->x() && tree.bottom() + 1 == box->y();
    }
};

} // namespace

// Text-box helpers: a tree that opens upwards from its box, a box that selects its
// text when it takes the focus.
class TextBoxPopupTest : public QObject {
    Q_OBJECT
private slots:
    void theButtonOpensAndClosesTheTreeOverTheBox_data();
    void theButtonOpensAndClosesTheTreeOverTheBox();
    void theTreeFollowsTheBoxWhenTheWindowResizes_data() { theButtonOpensAndClosesTheTreeOverTheBox_data(); }
    void theTreeFollowsTheBoxWhenTheWindowResizes();
    void aFocusedBoxSelectsItsText();
};

void TextBoxPopupTest::theButtonOpensAndClosesTheTreeOverTheBox_data()
{
    QTest::addColumn<DropUpTree::Opens>("opens");
    QTest::newRow("up") << DropUpTree::Opens::Up;
    QTest::newRow("down") << DropUpTree::Opens::Down;
}

void TextBoxPopupTest::theButtonOpensAndClosesTheTreeOverTheBox()
{
    QFETCH(DropUpTree::Opens, opens);
    BoxWindow w(opens);
    QTreeWidget *tree = w.popup->tree();
    QCOMPARE(tree->objectName(), QStringLiteral("TreeView1"));
    QVERIFY(tree->isHidden());
    w.button->click();
    QVERIFY(tree->isVisible());
    QVERIFY(w.onTheBox());
    QVERIFY(tree->hasFocus());
    w.button->click();
    QVERIFY(tree->isHidden());
}

void TextBoxPopupTest::theTreeFollowsTheBoxWhenTheWindowResizes()
{
    QFETCH(DropUpTree::Opens, opens);
    BoxWindow w(opens);
    w.button->click();
    const int before = w.box->y();
    w.window.resize(400, 700);
    QTRY_VERIFY(w.box->y() > before);
    QVERIFY(w.onTheBox());
}

void TextBoxPopupTest::aFocusedBoxSelectsItsText()
{
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *box = new QLineEdit(QStringLiteral("0100001"), &window);
    selectAllOnFocus(box);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(other);
    layout->addWidget(box);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    box->deselect();
    // A click moves the caret when it gives the focus; the selection comes after it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QTRY_COMPARE(box->selectedText(), QStringLiteral("0100001"));
    // Only on taking the focus: afterwards the box keeps what the user selects.
    box->deselect();
    QTest::qWait(20);
    QCOMPARE(box->selectedText(), QString());
}

NORVANE_TEST_CLASS(TextBoxPopupTest)
#include "TextBoxPopupTest.moc"
