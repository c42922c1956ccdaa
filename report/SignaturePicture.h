#pragma once

#include <QByteArray>
#include <QImage>

namespace report {

// A signer's signature picture as the sign-off answer carries it: the bytes of a bitmap file, or
// else of a JPEG file. Decoded from memory, so clients sharing an installation never share a
// file. A picture that is damaged, truncated, of another kind or larger than a signature can
// sensibly be (more than 4096 pixels a side or 16 million pixels) gives a null image; the
// header is checked before anything its size is allocated.
QImage DecodeSignaturePicture(const QByteArray& bytes);

} // namespace report
