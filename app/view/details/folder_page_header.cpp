/*
 * Lays out a record page's header row: the back button, a two-line title column that takes the
 * spare width, and the action button. The full record name is kept in m_name and shown elided to
 * the label's current width, which is worked out again on each resize, with the whole name as the
 * tooltip.
 */
#include "view/details/folder_page_header.h"

#include "view/details/kit/hover_icon_button.h"
#include "view/details/kit/kit_style.h"
#include "view/details/kit/modern_button.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *plainLabel(const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

FolderPageHeader::FolderPageHeader(const KitStyle &style, const QString &kind, const QIcon &actionIcon,
                                   const QString &actionLabel, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    m_back = new HoverIconButton(style, QIcon(QStringLiteral(":/view/details/icons/arrow_back.svg")),
                                 QStringLiteral("Go Back"), this);
    row->addWidget(m_back, 0, Qt::AlignVCenter);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *kindLabel = plainLabel(KitStyle::font(13, 500), KitColors::slate500, this);
    kindLabel->setText(kind);
    titles->addWidget(kindLabel);
    m_nameLabel = plainLabel(KitStyle::font(28, 700), KitColors::slate900, this);
    // The Ignored policy and a 1 px minimum let the label shrink below its text, so the name is
    // elided instead of widening the header.
    m_nameLabel->setMinimumWidth(1);
    m_nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_nameLabel);
    row->addLayout(titles, 1);

    m_action = new ModernButton(style, actionIcon, actionLabel, this);
    row->addWidget(m_action, 0, Qt::AlignVCenter);
}

void FolderPageHeader::setRecordName(const QString &name)
{
    // It skips only when the name is unchanged and already shown; an empty shown text is elided
    // again, as before the label has been sized.
    if (name == m_name && !m_nameLabel->text().isEmpty())
        return;
    m_name = name;
    m_nameLabel->setToolTip(name);
    elideName();
}

void FolderPageHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elideName();
}

void FolderPageHeader::elideName()
{
    // Before layout the width may be 0; keeping at least 1 px lets elision still run.
    const int width = std::max(1, m_nameLabel->width());
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(m_name, Qt::ElideRight, width));
}
