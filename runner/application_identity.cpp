#include "application_identity.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

void applyApplicationIdentity()
{
    // The name of the desktop entry without ".desktop"; on Wayland it is the
    // window's application id.
    QGuiApplication::setDesktopFileName(QStringLiteral(VANDRO_APP_ID));
    // Read by the built-in PNG reader: guessing the format, or an icon made
    // from a file name, would load the image and icon plug-ins at start.
    QImageReader iconFile(QStringLiteral(":/runner/app_icon.png"), "png");
    iconFile.setAutoDetectImageFormat(false);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(iconFile.read())));
}
