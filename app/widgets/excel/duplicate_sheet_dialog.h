#pragma once

#include "controller/sheet_duplicate.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class DuplicateModeTile;
class FormMessage;
class QAbstractButton;
class SingleLineEdit;

// The "Duplicate Spreadsheet" dialog: the copy's title, first the source's
// title with " Copy", and whether the copy takes the rows along. "Create
// Copy" closes it with the choice once the title may be used; "Cancel" or
// a click outside closes it with nothing.
class DuplicateSpreadsheetDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 500;

    explicit DuplicateSpreadsheetDialog(QString sourceTitle, QWidget *parent = nullptr);

    // Asks in the window of `from`; nothing when dismissed or without a
    // navigator.
    static QCoro::Task<std::optional<DuplicateSpreadsheetConfig>> _showDuplicateSpreadsheetDialog(QWidget *from,
                                                                                                   QString sourceTitle);

    SpreadsheetDuplicateMode mode() const { return m_mode; }
    std::optional<QString> errorText() const;

    SingleLineEdit *titleField() const { return m_title; }
    DuplicateModeTile *structureOnlyTile() const { return m_structureOnly; }
    DuplicateModeTile *structureAndDataTile() const { return m_structureAndData; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *createButton() const { return m_create; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose(SpreadsheetDuplicateMode mode);
    void setError(const std::optional<QString> &error);
    void createCopy();

    QString m_sourceTitle;
    SpreadsheetDuplicateMode m_mode = SpreadsheetDuplicateMode::structureOnly;
    SingleLineEdit *m_title;
    FormMessage *m_error;
    DuplicateModeTile *m_structureOnly;
    DuplicateModeTile *m_structureAndData;
    QAbstractButton *m_cancel;
    QAbstractButton *m_create;
};
