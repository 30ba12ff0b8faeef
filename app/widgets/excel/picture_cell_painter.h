#pragma once

#include "controller/sheet_picture_uploads.h"
#include "widgets/excel/sheet_picture_loader.h"

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// What a picture cell shows: its frame coloured by the upload state and,
// inside, the progress, the thumbnail, "Failed" with "Retry", or
// "Add Image".
namespace PictureCellPainter {

inline const QString addImageText = QStringLiteral("Add Image");
inline const QString failedText = QStringLiteral("Failed");
inline const QString retryText = QStringLiteral("Retry");

struct Look {
    QString text;
    SheetPictureUploads::CellUploadStatus upload;
    SheetPictureLoader::State thumbnailState = SheetPictureLoader::State::loading;
    QImage thumbnail;
};

void paint(QPainter *painter, const QRect &cell, const Look &look);
// Where "Retry" lies in a failed cell.
QRect retryRect(const QRect &cell);
// "NN%": the progress truncated to a whole percentage.
QString percentText(double progress);

} // namespace PictureCellPainter
