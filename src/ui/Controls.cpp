/*
 * Helpers for toolbar buttons and line edits; showFromStart() uses wholeTextWidth() to decide
 * whether a tooltip is needed.
 */
#include "Controls.h"

#include <QAction>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QToolBar>

#include <cmath>

QAction *namedAction(QToolBar *toolbar, const QString &objectName, const QString &caption, const QString &themeIcon,
                     QStyle::StandardPixmap fallback)
{
    QAction *action = toolbar->addAction(QIcon::fromTheme(themeIcon, toolbar->style()->standardIcon(fallback)), caption);
    action->setObjectName(objectName);
    return action;
}

int wholeTextWidth(const QLineEdit *box, const QString &text)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    // What the box's frame and margins take from its width, its own text inset (two
    // pixels a side) included.
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    // A box 120 wide with contents of 114 and no text margins gives 6 + 4 = 10.
    const int around = box->width() - contents.width() + margins.left() + margins.right() + 4;
    // Rounded up so that a fraction of a pixel still counts as needed width.
    return int(std::ceil(QFontMetricsF(box->font()).horizontalAdvance(text))) + around;
}

void showFromStart(QLineEdit *box, const QString &text)
{
    box->setText(text);
    box->setCursorPosition(0);
    // Judged by the box's width at this call; a text that fits clears the tooltip of an earlier
    // one.
    box->setToolTip(wholeTextWidth(box, text) > box->width() ? text : QString());
}
