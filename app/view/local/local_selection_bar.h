#pragma once

#include <QWidget>

class ActionButton;
class FlowLayout;
class QHBoxLayout;
class QLabel;
class QVariantAnimation;

// The dark bar of a local page in selection mode: "<n> selected" and the
// actions "Select All", "Download", "Delete" and "Clear". It grows in and
// shrinks out over 300 ms (ease out cubic). Wide, the count and the actions
// share one line; compact, the count stands above the actions, which wrap
// 8 px apart.
class LocalSelectionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int animationMs = 300;

    explicit LocalSelectionBar(QWidget *parent = nullptr);

    void setCount(qsizetype count);
    QString countText() const;
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // Runs the bar in (true) or out.
    void setShown(bool shown);
    bool isShownTarget() const { return m_shown; }
    // 0 when out, 1 when fully in.
    qreal heightFactor() const { return m_factor; }
    ActionButton *action(const QString &title) const;

signals:
    void selectAllTapped();
    void downloadTapped();
    void deleteTapped();
    void clearTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Box;

    void place();

    Box *m_box;
    QLabel *m_count;
    QHBoxLayout *m_line;
    QWidget *m_wrapped;
    FlowLayout *m_flow;
    QList<ActionButton *> m_actions;
    QVariantAnimation *m_animation;
    qreal m_factor = 0;
    bool m_shown = false;
    bool m_compact = false;
};
