#pragma once

#include <QWidget>

class LocalRowList;
class QLabel;
class QStackedLayout;

// The content of a local page: its loading state (a spinner over a text),
// its empty state (an open folder, a title and a hint), or its rows.
class LocalContentArea : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, empty, rows };

    // Takes `rows`.
    LocalContentArea(const QString &loadingText, LocalRowList *rows, QWidget *parent = nullptr);

    void showLoading();
    void showEmpty(const QString &title, const QString &hint);
    void showRows();

    State state() const { return m_state; }
    QString emptyTitle() const;
    QString emptyHint() const;

private:
    QWidget *buildLoading(const QString &text);
    QWidget *buildEmpty();

    QStackedLayout *m_stack;
    LocalRowList *m_rows;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyHint = nullptr;
    State m_state = State::loading;
};
