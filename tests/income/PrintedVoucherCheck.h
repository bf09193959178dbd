#pragma once

#include "RecordingSurface.h"
#include "VoucherLayout.h"

#include <QRectF>
#include <QStringList>

// What a voucher page printed on a RecordingSurface covers: each text's box in
// millimetres, as wide as the text in the font it was printed in and one line of that
// font high, as the voucher's metrics measure a line.
namespace PrintedVoucherCheck {

inline QRectF box(const RecordingSurface::Text &t)
{
    RecordingSurface probe;
    probe.setScaleMode(PageSurface::ScaleMode::Millimetres);
    probe.setOldFaceMetrics(VoucherLayout::OldFaceMetrics);
    probe.setFont(t.fontName, t.fontSize, t.bold);
    return QRectF(t.x, t.y, probe.textWidth(t.text), probe.textHeight(t.text));
}

// Every pair of texts whose boxes overlap, and every text that a ruled line crosses
// or that reaches beyond the paper, described; empty when the page is clear.
inline QStringList faults(const RecordingSurface &s, const QSizeF &paper)
{
    constexpr double Slack = 0.01; // boxes that only touch do not overlap
    QStringList out;
    const QList<RecordingSurface::Text> &texts = s.texts();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QRectF a = box(texts[i]).adjusted(Slack, Slack, -Slack, -Slack);
        if (!QRectF(QPointF(0, 0), paper).contains(a))
            out << QStringLiteral("%1 beyond the paper").arg(texts[i].text);
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (a.intersects(box(texts[j])))
                out << QStringLiteral("%1 over %2").arg(texts[i].text, texts[j].text);
        for (const RecordingSurface::Line &l : s.lines()) {
            // Ruled lines are vertical or horizontal, and as thin as nothing.
            const QRectF line = QRectF(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2)).normalized();
            const bool across = line.left() < a.right() && line.right() > a.left();
            const bool down = line.top() < a.bottom() && line.bottom() > a.top();
            if ((line.width() == 0 && down && a.left() < line.left() && line.left() < a.right())
                || (line.height() == 0 && across && a.top() < line.top() && line.top() < a.bottom()))
                out << QStringLiteral("%1 crossed by the line (%2,%3)-(%4,%5)")
                           .arg(texts[i].text)
                           .arg(l.x1)
                           .arg(l.y1)
                           .arg(l.x2)
                           .arg(l.y2);
        }
    }
    return out;
}

} // namespace PrintedVoucherCheck
