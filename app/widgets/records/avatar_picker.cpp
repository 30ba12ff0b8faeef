/*
 * Draws the patient's picture as a white-ringed circle, with a focusable edit badge at its lower
 * right and a loading overlay over it. When an address is set, the picker asks the shared
 * AvatarLoader for it. It redraws when the loader reports that address finished, and each paint
 * shows either the cached picture or the placeholder icon. Uploading only toggles the overlay, and
 * the badge is raised above it so it stays visible and clickable.
 */
#include "widgets/records/avatar_picker.h"

#include "widgets/focus_ring.h"
#include "widgets/loading_widget.h"
#include "widgets/records/avatar_loader.h"
#include "widgets/tinted_pixmap.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// Width of the white ring around the picture circle. The widget's side is 2 * radius + 2 * border,
// which is 106 px with radius 50.
constexpr int border = 3;
constexpr int badgeSize = 30;
// Room around the badge for its focus ring.
constexpr int ringRoom = 3;
const QString placeholder = QStringLiteral(":/add/icons/user.svg");

// The round black badge with a white pencil; Tab reaches it, and a ring
// around it shows the focus.
class EditBadge : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The button is badgeSize + 2 * ringRoom square (36 px), so the badge circle fills the
        // inner 30 px and the outer 3 px stay free for the focus ring.
        const QRectF badge = QRectF(rect()).adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(underMouse() ? QColor(0x33, 0x33, 0x33) : Qt::black);
        // Shrinking by 1 px keeps the 2 px white pen inside the badge rectangle, so the
        // antialiased outline is not cut at its edges.
        p.drawEllipse(badge.adjusted(1, 1, -1, -1));
        const int icon = 16;
        p.drawPixmap((width() - icon) / 2, (height() - icon) / 2,
                     tintedPixmap(QStringLiteral(":/add/icons/edit.svg"), Qt::white, icon, devicePixelRatioF()));
        if (hasFocus())
            FocusRing::paint(p, QRectF(rect()).adjusted(-1, -1, 1, 1), width() / 2.0 + 1, Qt::white);
    }
};

} // namespace

AvatarPicker::AvatarPicker(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
    m_badge = new EditBadge(this);
    m_badge->setCursor(Qt::PointingHandCursor);
    m_badge->setToolTip(QStringLiteral("Change picture"));
    m_badge->setFixedSize(badgeSize + 2 * ringRoom, badgeSize + 2 * ringRoom);
    // The ring stays inside the picker: the badge stands 1 px further in.
    const int side = 2 * radius + 2 * border;
    // With side 106, badgeAt is 106 - 30 - 3 - 3 = 70, so the 36 px button covers 70 to 106 on
    // both axes.
    const int badgeAt = side - badgeSize - 3 - ringRoom;
    m_badge->move(badgeAt, badgeAt);
    connect(m_badge, &QAbstractButton::clicked, this, &AvatarPicker::editRequested);

    m_loading = new LoadingWidget(this);
    m_loading->setGeometry(0, 0, side, side);
    // The overlay never takes clicks, so they still reach the picker and its badge while an upload
    // runs.
    m_loading->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loading->hide();

    // Every picker listens to the one loader and so hears about every address; onPictureFinished
    // keeps only its own.
    connect(&AvatarLoader::shared(), &AvatarLoader::finished, this, &AvatarPicker::onPictureFinished);
}

QSize AvatarPicker::sizeHint() const
{
    const int side = 2 * radius + 2 * border;
    return QSize(side, side);
}

void AvatarPicker::setUrl(const QString &url)
{
    m_url = url;
    // An empty address is never requested and shows the placeholder.
    if (!url.isEmpty())
        AvatarLoader::shared().request(url);
    update();
}

void AvatarPicker::setUploading(bool uploading)
{
    m_loading->setVisible(uploading);
    if (uploading)
        m_loading->raise();
    // Raising the badge after the overlay keeps it on top, whether the overlay was just raised or
    // just hidden.
    m_badge->raise();
}

bool AvatarPicker::isUploading() const
{
    return m_loading->isVisible();
}

bool AvatarPicker::showsPlaceholder() const
{
    // True for an empty address and for the unknown, loading and failed states.
    return m_url.isEmpty() || AvatarLoader::shared().state(m_url) != AvatarLoader::State::loaded;
}

void AvatarPicker::onPictureFinished(const QString &url)
{
    // A finish for any other address is ignored, including the one this picker showed before
    // setUrl replaced it.
    if (url == m_url)
        update();
}

void AvatarPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF outer(0, 0, 2 * radius + 2 * border, 2 * radius + 2 * border);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(outer);
    const QRectF circle = outer.adjusted(border, border, -border, -border);
    QPainterPath clip;
    clip.addEllipse(circle);
    p.setClipPath(clip);
    // If the loader hands back a null picture, the placeholder branch below still draws something.
    const QImage picture = showsPlaceholder() ? QImage() : AvatarLoader::shared().picture(m_url);
    if (picture.isNull()) {
        QIcon(placeholder).paint(&p, circle.toRect());
        return;
    }
    // Cover the circle, cropping the longer side.
    const QSizeF scaled = QSizeF(picture.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(circle.center().x() - scaled.width() / 2, circle.center().y() - scaled.height() / 2,
                        scaled.width(), scaled.height());
    p.drawImage(target, picture);
}
