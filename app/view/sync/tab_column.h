#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

// The scrolling column that fills a sync tab, with its 32 px margin.
struct TabColumn {
    QScrollArea *area;
    QVBoxLayout *layout;

    static TabColumn fill(QWidget *tab);
};
