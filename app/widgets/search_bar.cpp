/*
 * Builds the search field as one row: a tinted icon, a frameless transparent line edit that takes
 * the free width, and a clear button hidden until there is text. The bar paints its own white
 * rounded frame behind them. Its textChanged signal relays the editor's, after the clear button's
 * visibility has been matched to the text.
 */
#include "widgets/search_bar.h"

#include "widgets/editor_press_forwarder.h"
#include "widgets/focus_ring.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

SearchBar::SearchBar(QWidget *parent)
    : QWidget(parent)
    , m_editor(new QLineEdit(this))
    , m_clear(new QToolButton(this))
{
    setFixedHeight(56);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 0, 10, 0);
    row->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(tintedPixmap(QStringLiteral(":/widgets/icons/search.svg"), QColor(0x64, 0x74, 0x8B), 22,
                                 devicePixelRatioF()));
    row->addWidget(icon);
    m_editor->setFrame(false);
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #041227; font-size: 15px; }"));
    m_editor->setObjectName(QStringLiteral("homeSearchEditor"));
    row->addWidget(m_editor, 1);
    m_clear->setObjectName(QStringLiteral("homeSearchClear"));
    m_clear->setIcon(QIcon(tintedPixmap(QStringLiteral(":/home/icons/close.svg"), QColor(0x64, 0x74, 0x8B), 18,
                                        devicePixelRatioF())));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setFixedSize(36, 36);
    // Hidden at first because the editor starts empty; only the textChanged handler below shows
    // it.
    m_clear->hide();
    row->addWidget(m_clear);
    new EditorPressForwarder(this, m_editor);
    FocusRing::attach(this, 16, Qt::white, m_editor);
    // Clearing the editor emits its textChanged with an empty string, which hides the button and
    // reaches the bar's own signal.
    connect(m_clear, &QToolButton::clicked, m_editor, &QLineEdit::clear);
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        emit textChanged(text);
    });
}

QString SearchBar::text() const
{
    return m_editor->text();
}

void SearchBar::setHint(const QString &hint)
{
    m_editor->setPlaceholderText(hint);
}

QString SearchBar::hint() const
{
    return m_editor->placeholderText();
}

void SearchBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE2, 0xE8, 0xF0), 1));
    p.setBrush(Qt::white);
    // The half-pixel inset keeps the one-pixel outline inside the widget; radius 16 matches the
    // ring attached in the constructor.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
