/*
 * Keeps one KitFade per hovered key and switches them so that at most one is on. hoverOnly turns
 * the others off, then creates or turns on the key's fade. Each change of a fade goes through
 * settle, which drops the fade once it is off and still, then emits changed so the view repaints.
 * progress reads 0 for a key with no fade.
 */
#include "view/details/folder_row_fades.h"

FolderRowFades::FolderRowFades(QObject *parent)
    : QObject(parent)
{
}

void FolderRowFades::hoverOnly(const QString &key)
{
    // A fade may drop itself while this runs.
    const QHash<QString, KitFade *> fades = m_fades;
    for (auto it = fades.cbegin(); it != fades.cend(); ++it) {
        if (it.key() != key)
            it.value()->setOn(false);
    }
    if (key.isEmpty())
        return;
    KitFade *fade = m_fades.value(key);
    if (!fade) {
        fade = new KitFade(this);
        m_fades.insert(key, fade);
        connect(fade, &KitFade::changed, this, [this, fade] { settle(fade); });
    }
    fade->setOn(true);
}

void FolderRowFades::settle(KitFade *fade)
{
    if (!fade->isOn() && !fade->isRunning()) {
        for (auto it = m_fades.begin(); it != m_fades.end(); ++it) {
            if (it.value() == fade) {
                m_fades.erase(it);
                fade->deleteLater();
                break;
            }
        }
    }
    emit changed();
}

void FolderRowFades::leaveAll()
{
    hoverOnly(QString());
}

qreal FolderRowFades::progress(const QString &key) const
{
    const KitFade *fade = m_fades.value(key);
    return fade ? fade->progress() : 0.0;
}
