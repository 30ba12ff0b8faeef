#pragma once

#include <QWidget>

#include <functional>

// What a record page shows while its listing loads: a few rounded white
// bars under the shimmer, where the rows will stand.
class FolderShimmerRows : public QWidget {
    Q_OBJECT
public:
    struct Rows {
        int count;
        // The height of one row with the space below it.
        int pitch;
        // Where a row's box stands in its item.
        std::function<QRectF(const QRect &item)> boxOf;
        qreal radius;
    };

    explicit FolderShimmerRows(Rows rows, QWidget *parent = nullptr);

    int rowCount() const { return m_rows.count; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Rows m_rows;
};
