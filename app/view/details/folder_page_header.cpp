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

FolderPageHeader::FolderPageHeader(QWidget *parent)
    : QWidget(parent)
{
    const KitStyle &style = KitStyle::folders();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    m_back = new HoverIconButton(style, QIcon(QStringLiteral(":/view/details/icons/arrow_back.svg")),
                                 QStringLiteral("Go Back"), this);
    row->addWidget(m_back, 0, Qt::AlignVCenter);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *kind = plainLabel(KitStyle::font(13, 500), KitColors::slate500, this);
    kind->setText(QStringLiteral("Patient Folder"));
    titles->addWidget(kind);
    m_nameLabel = plainLabel(KitStyle::font(28, 700), KitColors::slate900, this);
    m_nameLabel->setMinimumWidth(1);
    m_nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_nameLabel);
    row->addLayout(titles, 1);

    m_newFolder = new ModernButton(style, QIcon(QStringLiteral(":/view/details/icons/create_new_folder.svg")),
                                   QStringLiteral("New Folder"), this);
    row->addWidget(m_newFolder, 0, Qt::AlignVCenter);
}

void FolderPageHeader::setRecordName(const QString &name)
{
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
    const int width = std::max(1, m_nameLabel->width());
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(m_name, Qt::ElideRight, width));
}
