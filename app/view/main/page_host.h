#pragma once

#include "view/main/page_kind.h"
#include "widgets/main_view_style.h"

#include <QPointer>
#include <QWidget>

class DeferredRefresh;
class DriveProvider;
class QPainter;
class QVBoxLayout;

// The main view's page area: a white rounded card holding the one page that
// DriveProvider's page number selects. A page stays while successive
// numbers select the same kind; another kind replaces it with a fresh page.
// Changes are applied once per event-loop turn, so a page is never removed
// while its own handler runs.
class PageHost : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = MainViewStyle::pageCardRadius;

    explicit PageHost(QWidget *parent = nullptr);

    // The card's soft shadow, for a card at `card`: layers of faint
    // outlines, widest and lowest first, painted by the card's parent under
    // it and by the card over its own corners.
    static void paintShadow(QPainter &painter, const QRectF &card);
    // What the shadow of a card at `card` covers, its antialiased edge
    // included.
    static QRect shadowBounds(const QRect &card);

    QWidget *page() const { return m_page; }
    PageKind pageKind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class CornerCaps;

    void refresh();
    void _jumpToPage(int page, const DriveProvider &drive);

    DriveProvider &m_drive;
    DeferredRefresh *m_refresh;
    QVBoxLayout *m_layout;
    CornerCaps *m_caps;
    QPointer<QWidget> m_page;
    PageKind m_kind = PageKind::home;
};
