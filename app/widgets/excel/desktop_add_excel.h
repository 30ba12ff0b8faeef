#pragma once

#include "model/response/list_patients_response_datum.h"
#include "widgets/records/record_dialog.h"

#include <QList>
#include <QSize>

#include <optional>

class ColumnNameRow;
class CustomButton;
class FormMessage;
class QAbstractButton;
class QLineEdit;
class QVBoxLayout;
struct RecordSaveResult;
struct SpreadsheetForm;
class TextMontserrat;

// The dialog that creates a spreadsheet record or edits one: its title and
// the names of the columns the editor starts with while the record has no
// "data.csv". A new title moves the record's folder, pictures included.
class DesktopAddExcel : public RecordDialog {
    Q_OBJECT
public:
    static constexpr QSize boxSize{490, 600};
    static const QString titleMissing;  // "Please enter Spreadsheet Title"
    static const QString columnMissing; // "Please enter at least one column name"

    explicit DesktopAddExcel(std::optional<ListPatientsResponseDatum> record = std::nullopt, QWidget *parent = nullptr);

    bool isEditing() const { return m_record.has_value(); }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> titleMessage() const;
    std::optional<QString> generalMessage() const;

    void saveSpreadsheet();
    void addColumn();
    void removeColumn(int position);

    TextMontserrat *headerText() const { return m_header; }
    QAbstractButton *closeButton() const { return m_close; }
    QLineEdit *titleField() const { return m_title; }
    QAbstractButton *addColumnButton() const { return m_addColumn; }
    const QList<ColumnNameRow *> &columnRows() const { return m_rows; }
    CustomButton *submitButton() const { return m_submit; }
    QWidget *busyLayer() const { return m_busyLayer; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void appendRow(const QString &text);
    void renumber();
    SpreadsheetForm form() const;
    void onSaveEnded(const RecordSaveResult &result);
    void setLoading(bool loading);
    void setTitleMessage(const std::optional<QString> &message);

    std::optional<ListPatientsResponseDatum> m_record;
    bool m_isLoading = false;
    bool m_accepted = false;

    TextMontserrat *m_header;
    QAbstractButton *m_close;
    QLineEdit *m_title;
    FormMessage *m_titleMessage;
    QAbstractButton *m_addColumn;
    QVBoxLayout *m_rowsLayout;
    QList<ColumnNameRow *> m_rows;
    FormMessage *m_generalMessage;
    CustomButton *m_submit;
    QWidget *m_busyLayer;
};
