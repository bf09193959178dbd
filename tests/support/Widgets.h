#pragma once

#include "FlexGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// Finds the one child of a window with the given objectName; a missing or repeated
// name fails the test.
template <class T>
T *byName(QObject *root, const QString &name)
{
    const QList<T *> found = root->findChildren<T *>(name);
    if (found.size() != 1) {
        QTest::qFail(qPrintable(QStringLiteral("expected one control named %1, found %2").arg(name).arg(found.size())),
                     __FILE__, __LINE__);
        return nullptr;
    }
    return found.first();
}

// The centre of a cell of a grid or list view, in its viewport's coordinates.
// Clicks the enabled button of that objectName in the window; a missing or disabled
// one fails the test.
inline void clickButton(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name));
    QVERIFY2(button && button->isEnabled(), name);
    button->click();
}

inline QPoint cellCentre(QAbstractItemView *view, int row, int col)
{
    return view->visualRect(view->model()->index(row, col)).center();
}

// A mouse click on a cell of a grid or list view.
inline void clickCell(QAbstractItemView *view, int row, int col, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(view->viewport(), button, modifiers, cellCentre(view, row, col));
}

// The entries of a combo box, in order: their texts or the data of another role.
inline QStringList itemTexts(const QComboBox *box, int role = Qt::DisplayRole)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemData(i, role).toString();
    return out;
}

// Every row of a grid, the fixed ones included, as its cell texts.
inline QList<QStringList> gridTexts(const FlexGrid *grid)
{
    QList<QStringList> out;
    for (int r = 0; r < grid->rows(); ++r)
        out << grid->rowTexts(r);
    return out;
}

// Runs `inspect` on the modal window once it is up, from inside its event loop.
inline QPointer<QTimer> whenModal(const std::function<void(QWidget *)> &inspect)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, inspect] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            inspect(modal);
        }
    });
    timer->start();
    return timer;
}
