#pragma once

#include <QImage>

#include <memory>

namespace controls {

// The shared picture library of the button glyphs: pictures by number, each a horizontal strip of
// square images (normal, disabled). Buttons reach it only through this interface, so another store
// (a real library of pictures) can take the place of the built-in one.
class PictureLibrary {
public:
    virtual ~PictureLibrary() = default;
    virtual int GetMaxBmpID() const = 0;
    // Loads picture `number` into bmp; false when there is no such picture. May raise on a broken store.
    virtual bool LoadBmp(QImage& bmp, int number) const = 0;
};

// The library the buttons use: the built-in pictures unless another one was installed.
PictureLibrary& pictureLibrary();
// Installs a library (nullptr restores the built-in one); returns the one it replaces.
std::shared_ptr<PictureLibrary> setPictureLibrary(std::shared_ptr<PictureLibrary> library);

} // namespace controls
