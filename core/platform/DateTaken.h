#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace fs {

// Whether a file of this name is of a kind that can say when its picture
// or video was taken (JPEG, TIFF, HEIF, PNG, WebP, the common raw formats,
// QuickTime and MP4 videos), by the suffix after its last ".", letter case
// ignored. Only such files are opened for their date.
bool mayHoldDateTaken(QStringView name);

// When the picture in the file `name` of the open folder `dirFd` was taken,
// in seconds since the epoch: its EXIF DateTimeOriginal, else its
// DateTimeDigitized, or a video's creation time. None when the file is not
// a regular file, not of a kind libexiv2 reads, damaged, or silent about
// it. Safe to call from several threads at once.
std::optional<std::int64_t> readDateTaken(int dirFd, const QString &name);

// The moment an EXIF date and time ("YYYY:MM:DD HH:MM:SS") stands for: at
// the offset from UTC `offset` gives ("+09:00"), or, without one, in local
// time, as the camera's clock showed it. None for a date that is blank,
// zero or no calendar date.
std::optional<std::int64_t> momentOfExifDate(QByteArrayView dateTime, QByteArrayView offset);

} // namespace fs
