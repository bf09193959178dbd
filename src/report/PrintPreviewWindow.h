#pragma once

#include "FreeStandingWindow.h"
#include "PageSurface.h"
#include "PreviewSource.h"
#include "PrintPreview.h"

#include <concepts>

class QScrollBar;
class QToolBar;
class Session;

// frm打印预览: one drawn page of a record list, scrolled vertically, with a print button
// that hands printing back to the record window that drew the page. A request starts
// on a blank page: the record window calls request(), draws on page() and shows the
// window. The page is 210 by 290 mm; what is drawn below it is cut. Free-standing, so
// log-off leaves it open.
class PrintPreviewWindow : public FreeStandingWindow {
    Q_OBJECT
public:
    explicit PrintPreviewWindow(Session &session);

    // The program's one preview window, made on first use; closing it discards it.
    static PrintPreviewWindow &instance(Session &session);

    template <class RecordWindow>
        requires std::derived_from<RecordWindow, QObject> && std::derived_from<RecordWindow, PreviewSource>
    void request(RecordWindow *window, const QString &tag)
    {
        beginRequest(window, window, tag);
    }
    QString tag() const { return logic_.tag(); }
    PageSurface &page() { return surface_; }
    const QImage &pageImage() const { return surface_.image(); }

    // The toolbar's two buttons.
    void print();

    static QSize pageTwips() { return {11906, 16441}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void beginRequest(QObject *owner, PreviewSource *source, const QString &tag);
    void layoutParts();
    void scrollPage(int value);
    int toPixels(int twips) const;
    int toTwips(int pixels) const;

    Session &session_;
    PrintPreview logic_;
    ImageSurface surface_;
    QToolBar *toolbar_;   // Toolbar1
    QWidget *viewport_;   // Picture1
    QWidget *pageView_;   // Picture2
    QScrollBar *scroll_;  // VScroll1
};
