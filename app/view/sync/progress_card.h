#pragma once

#include "widgets/rounded_panel.h"

class ElidedLabel;
class QLabel;

// The Wi-Fi tab's card while a sync runs (`_buildProgressCard`): a spinner
// and "Syncing files...", the files done and the total, a bar filled to
// their ratio, and the file last reported on one line.
class ProgressCard : public RoundedPanel {
    Q_OBJECT
public:
    explicit ProgressCard(QWidget *parent = nullptr);

    void setProgress(int done, int total, const QString &fileName);
    QString countText() const;
    // 0 to 1; 0 while the total is below 1.
    qreal fraction() const { return m_fraction; }
    QString fileName() const;

private:
    class Bar;

    QLabel *m_count;
    Bar *m_bar;
    ElidedLabel *m_file;
    qreal m_fraction = 0;
};
