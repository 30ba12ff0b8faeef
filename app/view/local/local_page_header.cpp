/*
 * Builds the header's widgets once and places them in a single grid, rebuilding only the grid when
 * the compact flag changes. The constructor creates the back button, folder tile, title, counts
 * label and task chip, and adopts the optional extra widget. It then forwards the two buttons'
 * clicks as the header's signals and calls arrange(). setCompact() calls arrange() again only on a
 * real change, and arrange() empties the grid and re-adds the same widgets in the wide or compact
 * pattern, so the widgets survive every switch. Title and counts pass straight through to their
 * labels.
 */
#include "view/local/local_page_header.h"

#include "utils/colors.h"
#include "view/local/local_page_style.h"
#include "view/local/task_indicator_chip.h"
#include "widgets/elided_label.h"
#include "widgets/icon_tile.h"
#include "widgets/ink_button.h"
#include "widgets/tinted_pixmap.h"

#include <QGridLayout>
#include <QLabel>

using namespace LocalPageStyle;

namespace {

// Makes a plain-text label in the page font with `color` as its WindowText. The Ignored horizontal
// policy and zero minimum width let the grid shrink the label below its text width instead of the
// text widening the header.
QLabel *headerLabel(int size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(LocalPageStyle::font(size, weight));
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

// A square button with the back arrow in its middle.
class LocalPageHeader::BackButton : public InkButton {
public:
    // Centres a 22 px arrow, tinted in the accent at the widget's device pixel ratio, inside a 44
    // px square; the offset is (44 - 22) / 2 = 11 px on each axis.
    explicit BackButton(QWidget *parent)
        : InkButton(surface, 12, {}, parent)
    {
        constexpr int side = 44;
        constexpr int arrow = 22;
        setFixedSize(side, side);
        setAccessibleName(QStringLiteral("Back"));
        auto *symbol = new QLabel(this);
        symbol->setPixmap(tintedPixmap(LocalPageStyle::icon(QStringLiteral("back")), accent, arrow, devicePixelRatioF()));
        symbol->setGeometry((side - arrow) / 2, (side - arrow) / 2, arrow, arrow);
        adoptContent(symbol);
    }
};

// `extra` may be null. Passing `this` to the QGridLayout installs it as the header's layout.
LocalPageHeader::LocalPageHeader(const QString &iconName, QWidget *extra, QWidget *parent)
    : QWidget(parent)
    , m_back(new BackButton(this))
    , m_tile(new IconTile(icon(iconName), {.size = 48,
                                           .iconSize = 24,
                                           .radius = 12,
                                           .fill = withOpacity(accent, 0.08),
                                           .iconColor = accent},
                          this))
    , m_title(new ElidedLabel(1, 24, QFont::Bold, accent, this))
    , m_counts(headerLabel(14, QFont::Normal, slate, this))
    , m_chip(new TaskIndicatorChip(this))
    , m_extra(extra)
    , m_grid(new QGridLayout(this))
{
    // Re-parenting makes the header own `extra`, whatever parent it came with.
    if (m_extra)
        m_extra->setParent(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(14);
    m_grid->setVerticalSpacing(2);
    // Pages connect to the header's signals rather than to its child widgets.
    connect(m_back, &QAbstractButton::clicked, this, &LocalPageHeader::backTapped);
    connect(m_chip, &QAbstractButton::clicked, this, &LocalPageHeader::taskChipTapped);
    // m_compact starts false, so the first arrangement is the wide one.
    arrange();
}

void LocalPageHeader::setTitle(const QString &title)
{
    m_title->setText(title);
}

void LocalPageHeader::setCounts(const QString &counts)
{
    m_counts->setText(counts);
}

QString LocalPageHeader::title() const
{
    return m_title->text();
}

QString LocalPageHeader::counts() const
{
    return m_counts->text();
}

void LocalPageHeader::setCompact(bool compact)
{
    // An unchanged flag is skipped, because arrange() tears down and refills the whole grid.
    if (compact == m_compact)
        return;
    m_compact = compact;
    arrange();
}

// Wide: columns 0 to 4 hold back, tile, title over counts, chip and extra, and only the text
// column stretches. Compact: row 0 holds back and title (title spanning columns 1-2), row 1 the
// counts across three columns, row 2 a 10 px gap, and row 3 the chip across columns 0-1 with the
// extra right-aligned in column 2.
void LocalPageHeader::arrange()
{
    // takeAt() only detaches the layout items; deleting them frees the wrappers and the compact
    // spacer, while the widgets stay children of the header.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    // Stretches from the previous pattern would otherwise linger, for example column 2's stretch
    // from wide mode while compact stretches column 1.
    for (int column = 0; column < 5; ++column)
        m_grid->setColumnStretch(column, 0);
    if (!m_compact) {
        m_tile->show();
        // Wide mode keeps the chip at its own size; compact mode makes it Expanding so it fills
        // its row's free width.
        m_chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_grid->addWidget(m_back, 0, 0, 2, 1, Qt::AlignVCenter);
        m_grid->addWidget(m_tile, 0, 1, 2, 1, Qt::AlignVCenter);
        m_grid->addWidget(m_title, 0, 2, Qt::AlignBottom);
        m_grid->addWidget(m_counts, 1, 2, Qt::AlignTop);
        m_grid->addWidget(m_chip, 0, 3, 2, 1, Qt::AlignVCenter);
        if (m_extra)
            m_grid->addWidget(m_extra, 0, 4, 2, 1, Qt::AlignVCenter);
        m_grid->setColumnStretch(2, 1);
        return;
    }
    // The tile has no cell in compact mode, so it is hidden rather than left painting at its old
    // geometry.
    m_tile->hide();
    m_chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_grid->addWidget(m_back, 0, 0, Qt::AlignVCenter);
    m_grid->addWidget(m_title, 0, 1, 1, 2, Qt::AlignVCenter);
    m_grid->addWidget(m_counts, 1, 0, 1, 3);
    // The grid owns this spacer item, and the next arrange() deletes it along with the other
    // items.
    m_grid->addItem(new QSpacerItem(0, 10), 2, 0);
    m_grid->addWidget(m_chip, 3, 0, 1, 2);
    if (m_extra)
        m_grid->addWidget(m_extra, 3, 2, Qt::AlignRight);
    m_grid->setColumnStretch(1, 1);
}
