#pragma once

#include <QSize>
#include <QWidget>

class LoadingWidget;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ResponsiveWatcher;

// The frame of the folder dialogs: a white box with corners of radius 12,
// a grey title bar (46 px) with the title, the content, and a grey footer
// (55 px) with "Cancel" and the dialog's action button (118 x 37, black,
// #041227 in a narrow window, navy at 60 % while disabled). The content scrolls when the window is
// smaller than the box. The busy indicator can be drawn over the middle.
class FolderDialogFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int titleBarHeight = 46;
    static constexpr int footerHeight = 55;

    FolderDialogFrame(const QString &title, const QString &actionLabel, QWidget *parent = nullptr);

    // The box's size in a wide and in a narrow window.
    void setBoxSizes(QSize wide, QSize narrow);
    QSize boxSize() const;
    // The column between the title bar and the footer.
    QVBoxLayout *body() const { return m_body; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *actionButton() const { return m_action; }
    void setCancelColour(const QColor &colour);
    QString title() const;
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWidth();

    QSize m_wide{400, 500};
    QSize m_narrow{341, 450};
    QScrollArea *m_scroll;
    QWidget *m_content;
    QString m_title;
    QVBoxLayout *m_body;
    QPushButton *m_cancel;
    QPushButton *m_action;
    LoadingWidget *m_loading;
    ResponsiveWatcher *m_responsive;
    bool m_busy = false;
};
