#pragma once

#include "view/init_screen/branding_copy.h"

#include <QWidget>

class CenteredColumn;
class QSpacerItem;
class TaglinePill;
class TextMontserrat;

// The decorative half beside an account form: a dark gradient with a faint
// grid, the product name, the tagline, a two-line headline, a paragraph and
// three feature rows. It has no controls.
class BrandingPanel : public QWidget {
    Q_OBJECT
public:
    // An adaptive copy is dense when its half is narrower than this or
    // lower than denseBelowHeight.
    static constexpr int denseBelowWidth = 520;
    static constexpr int denseBelowHeight = 760;

    explicit BrandingPanel(BrandingCopy copy, QWidget *parent = nullptr);

    bool isDense() const { return m_dense; }
    // Where the dark panel lies in this half.
    QRect panelRect() const;

    CenteredColumn *content() const { return m_content; }
    TextMontserrat *productName() const { return m_name; }
    TaglinePill *tagline() const { return m_tagline; }
    TextMontserrat *headline() const { return m_headline; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setDense(bool dense);
    void place();

    BrandingCopy m_copy;
    CenteredColumn *m_content;
    TextMontserrat *m_name;
    TaglinePill *m_tagline;
    TextMontserrat *m_headline;
    TextMontserrat *m_paragraph;
    QSpacerItem *m_gapBelowPill;
    QSpacerItem *m_gapBelowHeadline;
    QSpacerItem *m_gapBeforeFeatures;
    bool m_dense = false;
};
