#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class CompactTabButton;

// The row of two tab buttons of equal width under the compact header. A
// click on a button asks for its tab.
class CompactTabSelector : public QWidget {
    Q_OBJECT
public:
    explicit CompactTabSelector(std::function<void(int tab)> onChoose, QWidget *parent = nullptr);

    void setSelected(int tab);
    const QList<CompactTabButton *> &buttons() const { return m_buttons; }

private:
    QList<CompactTabButton *> m_buttons;
};
