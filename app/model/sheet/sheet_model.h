#pragma once

#include "model/sheet/sheet_content.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

// The sheet an editor works on: rows and columns with ids that stay theirs
// while other rows and columns come and go, so a late answer (a picture
// upload) finds its cell or learns that it is gone. Always rectangular,
// always at least one row and one column.
//
// Roles: Qt::DisplayRole and Qt::EditRole give a cell's text (EditRole sets
// it); headerData gives, across, the column's name (DisplayRole) and kind
// (ColumnTypeRole, a ColumnType as int) and, down, the row number from 1.
class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ColumnTypeRole = Qt::UserRole + 1, // headerData across: the ColumnType as int
        RowIdRole,                         // data: the cell's row id (quint64)
        ColumnIdRole,                      // data: the cell's column id (quint64)
    };

    // What the limits refuse with.
    static const QString rowRequiredMessage;    // "At least one row is required"
    static const QString columnRequiredMessage; // "At least one column is required"

    explicit SheetModel(QObject *parent = nullptr);

    // Replaces the whole sheet (fresh ids) and marks it clean. A sheet
    // without columns or rows is widened to one empty text column or row.
    void setContent(const SheetContent &content);
    SheetContent content() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Shape. Positions run from 0 to the count (the end). The removals
    // refuse the last row or column (false; show the message above).
    quint64 insertRowAt(int row);
    bool removeRowAt(int row);
    quint64 insertColumnAt(int column, const ColumnConfig &config);
    bool removeColumnAt(int column);
    // A new name or kind; the cells keep their texts.
    void replaceColumn(int column, const ColumnConfig &config);

    const QList<ColumnConfig> &columns() const { return m_columns; }
    const ColumnConfig &column(int column) const { return m_columns.at(column); }
    QString text(int row, int column) const;

    // Ids: a row's or column's id for as long as it lives; -1 / an invalid
    // index once it is gone.
    quint64 rowId(int row) const;
    quint64 columnId(int column) const;
    int rowOf(quint64 rowId) const;
    int columnOf(quint64 columnId) const;
    QModelIndex cellIndex(quint64 rowId, quint64 columnId) const;
    // Sets a cell found by its ids; false when the row or column is gone.
    bool setCellText(quint64 rowId, quint64 columnId, const QString &text);

    // Changed since setContent or the last markClean.
    bool isDirty() const { return m_dirty; }
    // Counts every change; a save compares it with its snapshot's.
    quint64 revision() const { return m_revision; }
    // Clean again when nothing changed since `revision` (a snapshot saved).
    void markClean(quint64 revision);

signals:
    void dirtyChanged(bool dirty);

private:
    struct Row {
        quint64 id;
        QStringList cells;
    };

    void changed();
    void setDirty(bool dirty);

    QList<ColumnConfig> m_columns;
    QList<quint64> m_columnIds;
    QList<Row> m_rows;
    quint64 m_nextId = 1;
    quint64 m_revision = 0;
    bool m_dirty = false;
};
