#pragma once

#include "model/response/disease.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class DropDownListLayer;
class EmphasisAnimation;
class QGraphicsDropShadowEffect;

// The disease picker: a box showing the selected disease that opens a
// searchable list in the window's top layer. It reports a choice and a
// request for a new disease; what the box shows stays the caller's choice.
// Tab reaches it and Space opens it; it stands out while open, and while it
// has the focus from the keyboard. When the list closes the box has the
// focus, so Tab goes on from it.
class CustomDropDownWithSearch : public QWidget {
    Q_OBJECT
public:
    // Read at every opening, so diseases added to the caller's list show
    // the next time.
    using Items = std::function<QList<Disease>()>;

    CustomDropDownWithSearch(Items items, std::optional<Disease> selected,
                             std::function<void(const Disease &)> onSelected, std::function<void()> onCreateNew,
                             QWidget *parent = nullptr);
    ~CustomDropDownWithSearch() override;

    const std::optional<Disease> &selected() const;
    void setSelected(std::optional<Disease> selected);
    // The text in the box: the selected title, or the prompt.
    QString label() const;
    bool isShowingPrompt() const;

    bool isOpen() const;
    DropDownListLayer *listLayer() const;
    QString searchText() const;
    qreal scale() const;
    qreal currentBorderWidth() const;
    QColor currentBorderColor() const;

    void openList();
    void closeList();

    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void toggleList();
    void updateEmphasis();
    void pick(const Disease &disease);
    void createNew();
    void updateShadow();

    Items m_items;
    std::optional<Disease> m_selected;
    std::function<void(const Disease &)> m_onSelected;
    std::function<void()> m_onCreateNew;
    QString m_search;
    QPointer<DropDownListLayer> m_layer;
    EmphasisAnimation *m_emphasis;
    QGraphicsDropShadowEffect *m_shadow;
    bool m_pressed = false;
    // The doctor works the box with the keys: its focus shows.
    bool m_keyboardFocus = false;
};
