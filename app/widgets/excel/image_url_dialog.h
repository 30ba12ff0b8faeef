#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;
class SingleLineEdit;

// "Image URL": one field holding the cell's address. "Save" closes with
// the text trimmed, unchecked (an empty text empties the cell); "Cancel"
// or a click outside with nothing.
class ImageUrlDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int fieldWidth = 400;
    static const QString hint; // a sample https address of a ".jpg" picture

    explicit ImageUrlDialog(const QString &current, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<QString>> ask(QWidget *from, QString current);

    SingleLineEdit *field() const { return m_field; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *saveButton() const { return m_save; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    SingleLineEdit *m_field;
    QAbstractButton *m_cancel;
    QAbstractButton *m_save;
};
