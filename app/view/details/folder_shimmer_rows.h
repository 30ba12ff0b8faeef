#pragma once

#include <QWidget>

// What the folders page shows while its listing loads: six rounded 80 px
// bars under the shimmer, where the rows will stand.
class FolderShimmerRows : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowCount = 6;

    explicit FolderShimmerRows(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
