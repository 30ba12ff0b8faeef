#pragma once

#include <QWidget>

class LoadingWidget;
class QAbstractButton;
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

signals:
    void confirmed();

protected:
    void setBusy(bool busy);
    // Leaves the dialog's route; nothing when it has left already.
    void closeDialog();
    // Closes the dialog closeDelayMs from now, unless it is gone by then.
    void closeSoon();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TextMontserrat *m_title;
    QVBoxLayout *m_body;
    QAbstractButton *m_cancel;
    QAbstractButton *m_confirm;
    LoadingWidget *m_loading;
    bool m_busy = false;
};
