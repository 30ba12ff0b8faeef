#pragma once

#include <QScrollArea>
#include <QStringList>

#include <optional>

// The tag colours of the folder dialog: one round swatch per palette
// colour, in palette order, in a row that scrolls sideways. The swatch of
// the chosen colour carries a white check mark; a colour outside the
// palette marks none. Tab reaches the row: a ring marks the swatch the
// keys stand on, which starts at the chosen one; Left and Right move it,
// scrolling the row, and Space chooses it, as a tap on it does.
class FolderColorRow : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int swatchSide = 36;
    static constexpr int swatchGap = 10;

    explicit FolderColorRow(const QStringList &palette, QWidget *parent = nullptr);

    void setSelected(const std::optional<QString> &colour);
    const std::optional<QString> &selected() const { return m_selected; }
    // The palette entry the keys stand on.
    int currentIndex() const { return m_current; }
    // The swatch of the palette entry `index`, in the row's own widget.
    QRect swatchRect(int index) const;
    QWidget *swatches() const { return widget(); }

signals:
    void chosen(const QString &colour);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Swatches;

    void choose(int index);
    void setCurrent(int index);

    QStringList m_palette;
    std::optional<QString> m_selected;
    int m_current = 0;
};
