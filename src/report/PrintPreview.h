#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class PreviewSource;

// Where the preview's parts stand for a window's inner size, all in twips: the viewport
// under the toolbar leaving 45 twips at the right and bottom, the page centred across
// it (cut equally when it is narrower) and at its top, the scroll bar along its right
// edge, shown only when the page is taller than the viewport. A window smaller than its
// margins gets an empty viewport.
struct PreviewLayout {
    QRect viewport;
    int pageLeft = 0;
    QRect scrollBar;
    int scrollMax = 0;
    bool scrollVisible = false;

    static PreviewLayout of(const QSize &innerTwips, int viewportTop, const QSize &pageTwips, int scrollBarWidth);
};

// The preview's print button, without widgets: it hands printing to the record window
// that drew the page, and only for the two record lists the preview is made for.
class PrintPreview {
public:
    enum class Outcome { Ignored, SourceClosed, Printed, Failed };

    static QString issueRecordsTag() { return QStringLiteral("票据领用记录"); }
    static QString writeOffRecordsTag() { return QStringLiteral("票据核销记录"); }

    // The record window `owner` (which is `source`) drew the page under its identity.
    void setRequest(const QString &tag, QObject *owner, PreviewSource *source);
    QString tag() const { return tag_; }

    Outcome print();
    // The reason of the last failed print.
    QString failure() const { return failure_; }

private:
    QString tag_;
    QPointer<QObject> owner_;
    PreviewSource *source_ = nullptr;
    QString failure_;
};
