/*
 * Puts a framed label over a widget on construction and removes it on destruction.
 */
#include "BusyOverlay.h"

#include "Controls.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

BusyOverlay::BusyOverlay(QWidget *over, const QString &objectName, const QString &text, const QString &textName)
    : frame_(named<QFrame>(over, objectName))
{
    frame_->setFrameShape(QFrame::Box);
    frame_->setAutoFillBackground(true);
    auto *label = named<QLabel>(frame_, textName, text);
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(40, 20, 40, 20);
    layout->addWidget(label);
    frame_->adjustSize();
    // Needs the size adjustSize() settled: a 300-pixel frame over 800 pixels starts at 250.
    frame_->move((over->width() - frame_->width()) / 2, (over->height() - frame_->height()) / 2);
    frame_->show();
    frame_->raise();
    frame_->repaint();
}

BusyOverlay::~BusyOverlay()
{
    // The label and layout are the frame's children and go with it.
    delete frame_;
}
