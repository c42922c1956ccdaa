#pragma once

#include <QByteArray>

namespace host {

// Small signature pictures (a pen scribble on white) as complete file images, so the sign-off
// history carries real bitmap and JPEG bytes. Deterministic for a given variant.
namespace SignaturePictures {

enum class Format { Bmp, Jpeg };

QByteArray make(int variant, Format format);

} // namespace SignaturePictures
} // namespace host
