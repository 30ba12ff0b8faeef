#pragma once

#include <QProxyStyle>

// The look the whole application shares over the platform's style: thin
// rounded scroll bars without arrow buttons on a clear groove, and the
// design's focus ring (a rounded 2-px line in the label's colour at half
// strength) in place of the platform's focus frame on buttons.
class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int scrollBarExtent = 8;
    static constexpr int scrollBarInset = 4;
    static constexpr int sliderMinLength = 32;

    // Over `base`, or over the platform's default style when null; takes
    // ownership of `base`.
    explicit AppStyle(QStyle *base = nullptr);

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
