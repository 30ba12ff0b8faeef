/*
 * A QLabel that shows a line icon from the app's resources, tinted in one colour at a fixed square
 * size. It re-renders its pixmap whenever the name or colour changes. The static icon() builds the
 * same tinted pixmap as a QIcon for use outside the label.
 */
#include "widgets/tasks/task_icon_label.h"

#include "widgets/tinted_pixmap.h"

#include <QGuiApplication>
#include <QIcon>

namespace {
QIcon lineIcon(const QString &name)
{
    // Maps a name such as "sync" to its SVG in the resources.
    return QIcon(QStringLiteral(":/widgets/tasks/task_icon_") + name + QStringLiteral(".svg"));
}
} // namespace

TaskIconLabel::TaskIconLabel(const QString &iconName, const QColor &color, int size, QWidget *parent)
    : QLabel(parent)
    , m_iconName(iconName)
    , m_color(color)
    , m_size(size)
{
    // A fixed size keeps the label square at `size`, whatever the layout offers.
    setFixedSize(size, size);
    setAlignment(Qt::AlignCenter);
    render();
}

void TaskIconLabel::setIcon(const QString &iconName, const QColor &color)
{
    // Skips re-tinting when neither value changed.
    if (iconName == m_iconName && color == m_color)
        return;
    m_iconName = iconName;
    m_color = color;
    render();
}

QString TaskIconLabel::iconName() const
{
    return m_iconName;
}

QColor TaskIconLabel::color() const
{
    return m_color;
}

QIcon TaskIconLabel::icon(const QString &iconName, const QColor &color, int size)
{
    return QIcon(tintedPixmap(lineIcon(iconName), color, size, qApp->devicePixelRatio()));
}

void TaskIconLabel::render()
{
    // Drawn for the sharpest screen, so it stays crisp wherever it is shown.
    setPixmap(tintedPixmap(lineIcon(m_iconName), m_color, m_size, qApp->devicePixelRatio()));
}
