#pragma once

#include <QObject>
#include <QString>
#include <QTest>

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
