#pragma once

#include <QWidget>

class ActionButton;
class TextMontserrat;

// The disease list's empty state: a search-off symbol, a title, a line and
// an outlined button, whose texts tell a search without matches from an
// empty library.
class DiseaseEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit DiseaseEmptyState(QWidget *parent = nullptr);

    // `searching`: the search field holds text.
    void setSearching(bool searching);
    bool isSearching() const { return m_searching; }
    QString title() const;
    QString line() const;
    ActionButton *button() const { return m_button; }

signals:
    void clearSearchRequested();
    void addRequested();

private:
    bool m_searching = false;
    TextMontserrat *m_title;
    TextMontserrat *m_line;
    ActionButton *m_button;
};
