#pragma once

#include <QWidget>

class LoadingWidget;
class QAbstractButton;

// The patient's picture: a circle with a white border showing the picture
// at its address (the placeholder while there is none or it has not
// arrived), a round edit badge at its lower right that asks for a new one,
// and a progress indicator over the circle while one is uploading.
class AvatarPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int radius = 50;

    explicit AvatarPicker(QWidget *parent = nullptr);

    const QString &url() const { return m_url; }
    void setUrl(const QString &url);
    void setUploading(bool uploading);
    bool isUploading() const;
    bool showsPlaceholder() const;
    QAbstractButton *editBadge() const { return m_badge; }

    QSize sizeHint() const override;

signals:
    void editRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onPictureFinished(const QString &url);

    QString m_url;
    QAbstractButton *m_badge;
    LoadingWidget *m_loading;
};
