/*
 * Wraps a dialog in a fixed-size white rounded box with no margins. A given box fixes both the
 * frame and the content to that size; otherwise the frame takes the content's size hint.
 */
#include "widgets/records/record_dialog_frame.h"

#include <QPainter>
#include <QVBoxLayout>

RecordDialogFrame::RecordDialogFrame(QWidget *content, std::optional<QSize> box, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    if (box)
        content->setFixedSize(*box);
    // The size hint is read once here; the frame does not follow later changes to it.
    setFixedSize(box ? *box : content->sizeHint());
}

void RecordDialogFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), radius, radius);
}
