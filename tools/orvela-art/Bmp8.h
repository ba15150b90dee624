#pragma once
// Writes a picture as an uncompressed 256-colour BMP whose palette holds every
// colour of the picture exactly; more than 256 colours is an error.
#include <QImage>
#include <QString>

namespace art {

// Returns an empty string on success, else what went wrong (with the path).
QString WriteBmp8(const QImage& picture, const QString& path);

} // namespace art
