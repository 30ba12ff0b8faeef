#pragma once

#include "model/response/disease.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QFrame;
class QLineEdit;

// The open list of the disease drop-down: a transparent layer over the whole
// window with the list panel at a fixed place. The panel holds the search
// field and one row per matching disease, which scroll, and under them the
// "Create new Disease" row, always in view; a tap beside the panel reports
// outsideTapped().
class DropDownListLayer : public QWidget {
    Q_OBJECT
public:
    DropDownListLayer(const QRect &panelGeometry, const QList<Disease> &diseases, const QString &search,
                      QWidget *parent = nullptr);

    QFrame *panel() const;
    QLineEdit *searchField() const;
    QAbstractButton *createRow() const;
    // The disease rows in list order, shown or not.
    const QList<QAbstractButton *> &rows() const;
    // The titles of the rows the search leaves shown.
    QStringList shownTitles() const;

    // Whether `title` matches `search`: case-insensitive containment.
    static bool matches(const QString &title, const QString &search);

signals:
    void picked(const Disease &disease);
    void createRequested();
    void outsideTapped();
    void searchChanged(const QString &search);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *buildContent(const QString &search);
    QAbstractButton *buildCreateRow();
    void applySearch(const QString &search);

    QList<Disease> m_diseases;
    QFrame *m_panel;
    QLineEdit *m_search = nullptr;
    QAbstractButton *m_create = nullptr;
    QList<QAbstractButton *> m_rows;
};
