#pragma once

#include <QScrollArea>

struct VoucherLayout;

// The paper of a voucher page on screen (objectName "Picture1"): the page model drawn
// at the screen's resolution, a millimetre of the layout a millimetre on screen, with
// the strip under the paper that holds a window's page navigation. Paper and strip are
// centred in the viewport along each side where they fit; along a side where they do
// not, they start at the viewport's edge and that side's scroll bar reaches all of
// them; the strip then stays in view at the viewport's foot. Both scroll bars stay in
// place and are disabled while there is nothing to scroll, so the room the paper gets
// does not change with its size.
class PaperView : public QScrollArea {
    Q_OBJECT
public:
    explicit PaperView(QWidget *parent = nullptr);

    // The page drawn, or none; the view keeps a pointer, so the page outlives it or is
    // replaced first.
    void setPage(const VoucherLayout *page);
    // Draws the page again after a filler changed it.
    void refresh();
    // The panel centred in the strip under the paper; the view takes it over.
    void setStripPanel(QWidget *panel);

    // The paper itself ("Picture2"), as drawn.
    QWidget *paper() const;
    // Screen pixels of one millimetre across and down.
    QPointF pixelsPerMillimetre() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Paper;
    void placeContent();
    void keepStripInView();

    Paper *paper_;
    QWidget *strip_;
    QWidget *panel_ = nullptr;
};
