#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QScrollArea;

// The open list of a drop-down: a transparent layer over the whole window
// with the list panel, white and opaque, at a fixed place. The panel holds
// one row per choice, which scroll; optionally a search field above them
// that hides the rows whose titles do not match it, and a "create" row
// under them, always in view. A tap beside the panel, or Escape, reports
// dismissed(). The open list takes the keyboard: Up and Down move through
// its entries, the create row last, and Return picks the current one, also
// while the search field has the focus; Tab leaves nothing.
class DropDownListLayer : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // The search field and its text; no field without one.
        std::optional<QString> search;
        // The create row's label; no row when empty.
        QString createLabel;
    };

    DropDownListLayer(const QRect &panelGeometry, const QStringList &titles, const Options &options,
                      QWidget *parent = nullptr);

    // Opens a list in the top layer of `box`'s window, just under `boxRect`
    // (the box as drawn, in `box`'s coordinates) and as wide; nothing without
    // a top layer. The list keeps that place whatever moves afterwards.
    static DropDownListLayer *openUnder(QWidget *box, const QRectF &boxRect, int panelHeight,
                                        const QStringList &titles, const Options &options);
    // The panel's height that shows `rows` rows and nothing else.
    static int panelHeightFor(int rows);

    QFrame *panel() const;
    // Nothing without a search field.
    QLineEdit *searchField() const;
    // Nothing without a create row.
    QAbstractButton *createRow() const;
    // The choice rows in list order, shown or not.
    const QList<QAbstractButton *> &rows() const;
    // The titles of the rows the search leaves shown.
    QStringList shownTitles() const;
    // The entry Return picks: a row or the create row; nothing at first.
    QAbstractButton *currentEntry() const;

    // Whether `title` matches `search`: case-insensitive containment.
    static bool matches(const QString &title, const QString &search);

    // Hides the list, which `owner` then hears nothing more from, and lets
    // it go at the next turn (this may be called from its own handlers).
    void release(QObject *owner);

signals:
    // The index of the chosen title.
    void picked(int index);
    void createRequested();
    void dismissed();
    void searchChanged(const QString &search);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *buildContent(const std::optional<QString> &search);
    QLineEdit *buildSearchField(const QString &search, QWidget *parent);
    QAbstractButton *buildCreateRow(const QString &label);
    void applySearch(const QString &search);
    // Up, Down and Return; false for other keys.
    bool answerKey(const QKeyEvent *key);
    void setCurrentEntry(QAbstractButton *entry);

    QStringList m_titles;
    QFrame *m_panel;
    QScrollArea *m_scroll;
    QLineEdit *m_search = nullptr;
    QAbstractButton *m_create = nullptr;
    QList<QAbstractButton *> m_rows;
    QPointer<QAbstractButton> m_current;
};
