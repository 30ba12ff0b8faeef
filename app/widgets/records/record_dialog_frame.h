#pragma once

#include <QSize>
#include <QWidget>

#include <optional>

// The frame the record dialogs are shown in: a white box with corners of
// radius 24 and no inner margin, holding the dialog at its own size or in a
// box of the given size. The dialog keeps its children clear of the corners
// or paints its own bands inside the same radius.
class RecordDialogFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 24;

    RecordDialogFrame(QWidget *content, std::optional<QSize> box, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_content;
};
