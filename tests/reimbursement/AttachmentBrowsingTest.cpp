/*
 * Checks the position logic for paging through attachments and the key filter of a number box,
 * both without a window or database. A browsing object is started with a list of records and then
 * moved with next(), previous() and removeCurrent(), while current(), shown() and counterText()
 * tell where it stands. Positions count from 1, and the one just past the end stands for a record
 * still to be entered.
 */
#include "AttachmentBrowsing.h"
#include "NumberBoxKeys.h"
#include "TestRegistry.h"

#include <QTest>

namespace {

QList<AttachmentRecord> withSheets(const QStringList &sheets)
{
    QList<AttachmentRecord> out;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        AttachmentRecord r;
        // Ids follow the positions, 1 for the first record, so a test can tell by the id which
        // record is shown after a move or a removal.
        r.id = i + 1;
        r.sheets = sheets[i];
        out << r;
    }
    return out;
}

} // namespace

class AttachmentBrowsingTest : public QObject {
    Q_OBJECT
private slots:
    void counterLine_data();
    void counterLine();
    void fixedTexts();
    void deleteShowsTheNeighbour_data();
    void deleteShowsTheNeighbour();
    void nextPastTheLastRecord();
    void previousStopsAtTheFirst();
    void numberBoxKeys_data();
    void numberBoxKeys();
};

void AttachmentBrowsingTest::counterLine_data()
{
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QString>("counter");
    QTest::newRow("one") << QStringList{"4"} << QStringLiteral("第 1 份  共 1 份  票据张数合计：4");
    QTest::newRow("a NULL count counts 0") << QStringList{"2", "", "3"} << QStringLiteral("第 1 份  共 3 份  票据张数合计：5");
    // A text counts with its leading number: 2 + 0 + 10 = 12.
    QTest::newRow("leading number of a text") << QStringList{"2张", "x", "10"}
                                              << QStringLiteral("第 1 份  共 3 份  票据张数合计：12");
}

void AttachmentBrowsingTest::counterLine()
{
    QFETCH(QStringList, sheets);
    QFETCH(QString, counter);
    AttachmentBrowsing b;
    b.start(withSheets(sheets));
    QCOMPARE(b.counterText(), counter);
}

void AttachmentBrowsingTest::fixedTexts()
{
    // The text for an empty list is the cleared counter and the invitation to type, joined by a
    // line break.
    QCOMPARE(AttachmentBrowsing::emptyListText(), QStringLiteral("第 0 份  共 0 份  票据张数合计：0\n您可以输入新的附件内容"));
    QCOMPARE(AttachmentBrowsing::newRecordText(), QStringLiteral("您可以输入新的附件内容"));
    QCOMPARE(AttachmentBrowsing::clearedText(), QStringLiteral("第 0 份  共 0 份  票据张数合计：0"));
}

// After a removal the view steps back one record but not before the first. Removing 2 of 3 shows
// record 1, removing 3 shows record 2, and removing 1 leaves position 1, where record 2 has moved
// up.
void AttachmentBrowsingTest::deleteShowsTheNeighbour_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("shownId"); // 0: none left
    QTest::addColumn<QString>("counter");
    QTest::newRow("first of 3") << 3 << 1 << 2 << QStringLiteral("第 1 份  共 2 份  票据张数合计：2");
    QTest::newRow("middle of 3") << 3 << 2 << 1 << QStringLiteral("第 1 份  共 2 份  票据张数合计：2");
    QTest::newRow("last of 3") << 3 << 3 << 2 << QStringLiteral("第 2 份  共 2 份  票据张数合计：2");
    QTest::newRow("the only one") << 1 << 1 << 0 << QString();
}

void AttachmentBrowsingTest::deleteShowsTheNeighbour()
{
    QFETCH(int, records);
    QFETCH(int, deleted);
    QFETCH(int, shownId);
    QFETCH(QString, counter);
    AttachmentBrowsing b;
    b.start(withSheets(QStringList(records, QStringLiteral("1"))));
    // Browsing starts at position 1, so reaching record 3 takes two steps.
    for (int i = 1; i < deleted; ++i)
        QVERIFY(b.next(true));
    QVERIFY(b.removeCurrent());
    QCOMPARE(b.showsRecord(), shownId != 0);
    // With nothing left the position stays at 1, ready for a new record, and a further removal
    // reports false. There is no record to ask for, hence the early return.
    if (shownId == 0) {
        QVERIFY(b.isEmpty());
        QCOMPARE(b.current(), 1);
        QVERIFY(!b.removeCurrent());
        return;
    }
    QCOMPARE(b.shown().id, shownId);
    QCOMPARE(b.counterText(), counter);
}

void AttachmentBrowsingTest::nextPastTheLastRecord()
{
    AttachmentBrowsing edit;
    edit.start(withSheets({"1", "2"}));
    QVERIFY(edit.next(true));
    // With true, next() may go one step past the end; its result says whether a record is shown
    // there.
    QVERIFY(!edit.next(true));
    QCOMPARE(edit.current(), 3); // the position for a new record
    QVERIFY(!edit.showsRecord());
    // Stepping back from the position for a new record returns to the last existing one.
    edit.previous();
    QCOMPARE(edit.shown().id, 2);

    AttachmentBrowsing review;
    review.start(withSheets({"1", "2"}));
    // With false there is no position for a new record, so the second call stays on record 2 and
    // still reports true.
    QVERIFY(review.next(false));
    QVERIFY(review.next(false)); // the last record stays
    QCOMPARE(review.shown().id, 2);

    AttachmentBrowsing empty;
    empty.start({});
    QVERIFY(!empty.next(true));
    QCOMPARE(empty.current(), 1);
}

void AttachmentBrowsingTest::previousStopsAtTheFirst()
{
    AttachmentBrowsing b;
    b.start(withSheets({"1", "2"}));
    b.previous();
    QCOMPARE(b.current(), 1);
    QCOMPARE(b.shown().id, 1);
}

// The verdict depends on the text already in the box as well as on the key: a point passes once
// and is refused when the box has one. Digits are the plain 0 to 9, so the full-width form is
// refused.
void AttachmentBrowsingTest::numberBoxKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digit") << "" << "7" << true;
    QTest::newRow("zero after digits") << "12" << "0" << true;
    QTest::newRow("first point") << "1" << "." << true;
    QTest::newRow("point into empty box") << "" << "." << true;
    QTest::newRow("second point") << "1.5" << "." << false;
    QTest::newRow("letter") << "1" << "x" << false;
    QTest::newRow("minus") << "" << "-" << false;
    QTest::newRow("comma") << "1" << "," << false;
    QTest::newRow("blank") << "1" << " " << false;
    QTest::newRow("full-width digit") << "" << "１" << false;
}

void AttachmentBrowsingTest::numberBoxKeys()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // Just the first character is passed on, so a row needs a non-empty typed text.
    QCOMPARE(NumberBoxKeys::accepts(text, typed[0]), accepted);
}

NORVANE_TEST_CLASS(AttachmentBrowsingTest)

#include "AttachmentBrowsingTest.moc"
