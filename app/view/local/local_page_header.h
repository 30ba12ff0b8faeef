#pragma once

#include <QWidget>

class ElidedLabel;
class InkButton;
class QGridLayout;
class QLabel;
class TaskIndicatorChip;

// The top of a local page: the back button, an open-folder tile, the title
// over a line of counts, the copy jobs' chip and, when given, one more
// button at the right end. Wide, all on one line; compact, the back button
// and the title on the first line, the counts under them, then the chip
// (taking the free width) beside the extra button.
class LocalPageHeader : public QWidget {
    Q_OBJECT
public:
    LocalPageHeader(const QString &icon, QWidget *extra = nullptr, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setCounts(const QString &counts);
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    QString title() const;
    QString counts() const;
    InkButton *backButton() const { return m_back; }
    TaskIndicatorChip *taskChip() const { return m_chip; }

signals:
    void backTapped();
    void taskChipTapped();

private:
    class BackButton;

    void arrange();

    InkButton *m_back;
    QWidget *m_tile;
    ElidedLabel *m_title;
    QLabel *m_counts;
    TaskIndicatorChip *m_chip;
    QWidget *m_extra;
    QGridLayout *m_grid;
    bool m_compact = false;
};
