#pragma once

#include <QWidget>

class LoadingWidget;
class QAbstractButton;
class ResponsiveWatcher;
class QVBoxLayout;
class TextMontserrat;

// The frame of the catalogue dialogs: a white box 341 wide with corners of
// 12, made of a light grey header band with the title, the body, and a
// light grey footer band with "Cancel" and the confirm button. "Cancel"
// closes the dialog at once, also while busy; while busy a progress
// indicator stands over the middle without taking any click.
class CatalogueDialogFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int frameWidth = 341;
    static constexpr int closeDelayMs = 400;

    CatalogueDialogFrame(const QString &title, const QString &confirmText, int height, QWidget *parent = nullptr);

    TextMontserrat *titleText() const { return m_title; }
    QVBoxLayout *body() const { return m_body; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *confirmButton() const { return m_confirm; }
    LoadingWidget *loadingWidget() const { return m_loading; }
    bool isBusy() const { return m_busy; }
    // The confirm button's fill: black, or navy while the window is narrow
    // for the dialogs that ask for it.
    QColor confirmColor() const;

signals:
    void confirmed();

protected:
    // Fills the confirm button navy instead of black while the window is
    // narrower than 850 logical pixels.
    void useNavyWhenNarrow();
    void setBusy(bool busy);
    // Leaves the dialog's route; nothing when it has left already.
    void closeDialog();
    // Closes the dialog closeDelayMs from now, unless it is gone by then.
    void closeSoon();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void styleConfirm();

    TextMontserrat *m_title;
    QVBoxLayout *m_body;
    QAbstractButton *m_cancel;
    QAbstractButton *m_confirm;
    LoadingWidget *m_loading;
    ResponsiveWatcher *m_narrow = nullptr;
    bool m_busy = false;
};
