#pragma once

#include <QColor>
#include <QSize>
#include <QWidget>

class LoadingWidget;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ResponsiveWatcher;
class TextMontserrat;

// The frame of the small dialogs of the folder, file and catalogue pages: a
// white box with corners of radius 12, a light grey title band (46 px) with
// the title, the body, and a light grey footer (55 px) holding at its right
// "Cancel" and, 20 px further, the action button (118 x 37, corners of 4, a
// white 12 px label on black, or on dark navy #041227 in a narrow window
// where the dialog asks for it; navy at 60 % while disabled). The content
// scrolls when the window is smaller than the box. While busy a progress
// indicator stands over the middle without taking any click. Escape presses
// "Cancel" (nothing while it is disabled), Enter in a one-line field the
// action button, unless the field keeps Enter. Tab reaches both buttons,
// which show the focus ring then; a click leaves the focus where it was.
class DialogFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int titleBarHeight = 46;
    static constexpr int footerHeight = 55;
    static constexpr qreal cornerRadius = 12;
    // The pause between a finished action and the dialog's close.
    static constexpr int closeDelayMs = 400;

    DialogFrame(const QString &title, const QString &actionLabel, QWidget *parent = nullptr);

    // The box's size in a wide and in a narrow window.
    void setBoxSizes(QSize wide, QSize narrow);
    QSize boxSize() const;
    // The column between the title band and the footer.
    QVBoxLayout *body() const { return m_body; }
    TextMontserrat *titleText() const { return m_title; }
    QString title() const;
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *actionButton() const { return m_action; }
    LoadingWidget *loadingWidget() const { return m_loading; }
    void setCancelColour(const QColor &colour);
    // Whether the action button turns navy in a narrow window.
    void setNavyWhenNarrow(bool navy);
    // The action button's fill as it stands.
    QColor actionColor() const;
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWindowWidth();

    QSize m_wide{400, 500};
    QSize m_narrow{341, 450};
    bool m_navyWhenNarrow = true;
    QScrollArea *m_scroll;
    QWidget *m_content;
    TextMontserrat *m_title;
    QVBoxLayout *m_body;
    QPushButton *m_cancel;
    QPushButton *m_action;
    LoadingWidget *m_loading;
    ResponsiveWatcher *m_responsive;
    bool m_busy = false;
};
