#pragma once

#include "model/sheet/column_config.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class ColumnTypeTile;
class QAbstractButton;
class SingleLineEdit;

// The Add New Column and Edit Column dialogs: a name field, the kind as two
// tiles, and Cancel beside the action. The action closes the dialog with
// the new column; Cancel or a click outside with nothing.
class ColumnDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 400;
    static const QString defaultName; // "New Column"

    // Add New Column, or Edit Column for `current`.
    explicit ColumnDialog(std::optional<ColumnConfig> current, QWidget *parent = nullptr);

    // Ask in the window of `from`; nothing when dismissed or without a
    // navigator.
    static QCoro::Task<std::optional<ColumnConfig>> askNew(QWidget *from);
    static QCoro::Task<std::optional<ColumnConfig>> askEdit(QWidget *from, ColumnConfig current);

    // What the action gives now.
    ColumnConfig result() const;
    ColumnType chosenType() const { return m_type; }

    SingleLineEdit *nameField() const { return m_name; }
    ColumnTypeTile *textTile() const { return m_textTile; }
    ColumnTypeTile *imageTile() const { return m_imageTile; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *actionButton() const { return m_action; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static QCoro::Task<std::optional<ColumnConfig>> ask(QWidget *from, std::optional<ColumnConfig> current);
    void choose(ColumnType type);

    std::optional<ColumnConfig> m_current;
    ColumnType m_type;
    SingleLineEdit *m_name;
    ColumnTypeTile *m_textTile;
    ColumnTypeTile *m_imageTile;
    QAbstractButton *m_cancel;
    QAbstractButton *m_action;
};
