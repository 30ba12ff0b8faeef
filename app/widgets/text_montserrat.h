#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

enum class TextOverflow { Clip, Ellipsis };
// Where lines may break: between words only (a word wider than the line
// stays whole on a line of its own), or inside a word too, for texts such
// as an address that must show whole.
enum class TextWrap { AtWords, Anywhere };

struct TextMontserratStyle {
    std::optional<qreal> size{};
    std::optional<QColor> color{};
    std::optional<int> weight{};
    TextOverflow overflow = TextOverflow::Clip;
    TextWrap wrap = TextWrap::AtWords;
    std::optional<int> lineLimit{};
    std::optional<Qt::Alignment> alignment{};
    // A multiple of the font size.
    std::optional<qreal> lineHeight{};
};

// A text in the Montserrat typeface. Unset style values take the defaults:
// 14 px, weight 400, the palette's text colour, no line limit, start-aligned.
class TextMontserrat : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    using Overflow = TextOverflow;
    using Style = TextMontserratStyle;

    explicit TextMontserrat(const QString &text, const Style &style = {}, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    const Style &style() const;
    void setStyle(const Style &style);
    QColor color() const;
    void setColor(const QColor &color);

    // The lines shown at `width`, after the line limit.
    int lineCountForWidth(int width) const;
    // Whether the text is cut short (by the line limit) at the current width.
    bool isTruncated() const;

    // Montserrat at `pixelSize` and `weight` (100 to 900).
    static QFont montserrat(qreal pixelSize, int weight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Layout;
    Layout layoutFor(int width) const;
    qreal lineBoxHeight() const;
    void applyFont();

    QString m_text;
    Style m_style;
};
