#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

// The heading of a section of a sync tab (`_buildSectionTitle`): a grey
// 20 px icon, a 10 px gap and the title at 16 px, semi-bold.
class SectionTitle : public QWidget {
    Q_OBJECT
public:
    SectionTitle(const QString &title, const QIcon &icon, QWidget *parent = nullptr);

    QString title() const;
};
