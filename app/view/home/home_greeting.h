#pragma once

#include <QWidget>

class TextMontserrat;

// The home page's header: "Welcome back!" over the doctor's line, which
// takes its wide form when the width inside the page's side padding allows.
class HomeGreeting : public QWidget {
    Q_OBJECT
public:
    explicit HomeGreeting(QWidget *parent = nullptr);

    // The width inside the page's side padding.
    void setInnerWidth(int width);
    TextMontserrat *userText() const { return m_user; }

private:
    void applyForm(bool wide);

    TextMontserrat *m_user;
    bool m_wide = false;
};
