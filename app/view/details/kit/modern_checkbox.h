#pragma once

#include "view/details/kit/kit_button.h"
#include "view/details/kit/kit_style.h"

class QPainter;

// The kit's checkbox. It does not change itself: a tap emits
// changed(!value) and the owner sets the new value. The check mark wins
// over the partial mark. Rows of a painted list draw the same box with
// paint().
class ModernCheckbox : public KitButton {
    Q_OBJECT
public:
    explicit ModernCheckbox(const KitStyle &style, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    bool isPartial() const { return m_partial; }
    void setValue(bool value);
    void setPartial(bool partial);

    QSize sizeHint() const override;

    // The box at the top left of `box` (style.side square); `checked` runs
    // from 0 (empty or partial) to 1 (ticked).
    static void paint(QPainter &painter, const QRectF &box, const KitStyle::Checkbox &style, qreal checked,
                      bool partial);

signals:
    void changed(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KitStyle::Checkbox m_style;
    bool m_value = false;
    bool m_partial = false;
    KitFade m_checked;
};
