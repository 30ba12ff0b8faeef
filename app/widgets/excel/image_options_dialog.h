#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

// "Image Options" for one picture cell: "View Image" and "Remove Image"
// when the cell holds a picture, "Choose from Computer" and "Enter Image
// URL" always, and "Cancel". Each option closes the dialog with its choice.
class ImageOptionsDialog : public QWidget {
    Q_OBJECT
public:
    enum class Choice { view, chooseFile, enterUrl, remove };

    static constexpr int contentWidth = 350;

    explicit ImageOptionsDialog(bool hasPicture, QWidget *parent = nullptr);

    // Asks in the window of `from`; nothing when cancelled or dismissed.
    static QCoro::Task<std::optional<Choice>> ask(QWidget *from, bool hasPicture);

    // The option rows, in their order.
    const QList<QAbstractButton *> &options() const { return m_options; }
    QAbstractButton *cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAbstractButton *_buildDialogOption(const char *icon, const QString &label, Choice choice, bool isDestructive = false);

    QList<QAbstractButton *> m_options;
    QAbstractButton *m_cancel;
};

// One row of the dialog: an icon on a small tile and the label, lit while
// hovered; red for a destructive choice.
class DialogOptionRow : public QAbstractButton {
    Q_OBJECT
public:
    DialogOptionRow(const char *icon, const QString &label, bool isDestructive, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    const char *m_icon;
    bool m_destructive;
};
