#pragma once

// Photos for the tests, written by libexiv2 itself: JPEG files with the
// EXIF dates a test gives. A suite that includes this links exiv2lib.

#include "core/platform/FileName.h"

#include <QString>

#include <exiv2/exiv2.hpp>

namespace testing {

// What a test photo's EXIF says; empty fields are left out.
struct ExifDates
{
    QString original;
    QString originalOffset;
    QString digitized;
};

// A JPEG written by libexiv2 itself, with the EXIF dates given.
inline void writePhoto(const QString &path, const ExifDates &dates)
{
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::create(Exiv2::ImageType::jpeg, fs::nameBytes(path).toStdString());
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Quillet";
    if (!dates.original.isEmpty())
        exif["Exif.Photo.DateTimeOriginal"] = dates.original.toStdString();
    if (!dates.originalOffset.isEmpty())
        exif["Exif.Photo.OffsetTimeOriginal"] = dates.originalOffset.toStdString();
    if (!dates.digitized.isEmpty())
        exif["Exif.Photo.DateTimeDigitized"] = dates.digitized.toStdString();
    image->setExifData(exif);
    image->writeMetadata();
}

} // namespace testing
