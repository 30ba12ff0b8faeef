#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Makes an input's whole box take the mouse for the text editor inset in
// it: a press beside the editor (above or below its line, in the padding)
// focuses the editor and acts as a press on it at its nearest point, and so
// do the drag and release that follow; the box shows the text cursor.
class EditorPressForwarder : public QObject {
    Q_OBJECT
public:
    // `editor` lies inside `box`: a line edit, or a text area whose
    // viewport takes the mouse (the area may be the box itself, its frame
    // padding the viewport). The forwarder is a child of `box`.
    EditorPressForwarder(QWidget *box, QWidget *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *mouseTarget() const;

    QWidget *m_box;
    QPointer<QWidget> m_editor;
    // Between a press beside the editor and the release of the last button.
    bool m_forwarding = false;
};
