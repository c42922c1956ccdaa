/*
 * Keeps the one shared library in a function-local static, built on first use.
 */
#include "controls/pictures/PictureLibrary.h"

#include "controls/pictures/BuiltInPictures.h"

namespace controls {

namespace {
std::shared_ptr<PictureLibrary>& installed() {
    static std::shared_ptr<PictureLibrary> library = std::make_shared<BuiltInPictures>();
    return library;
}
} // namespace

PictureLibrary& pictureLibrary() {
    return *installed();
}

std::shared_ptr<PictureLibrary> setPictureLibrary(std::shared_ptr<PictureLibrary> library) {
    // Copied before the slot is overwritten, so the old library lives on while the caller holds
    // the returned pointer.
    std::shared_ptr<PictureLibrary> previous = installed();
    installed() = library ? std::move(library) : std::make_shared<BuiltInPictures>();
    return previous;
}

} // namespace controls
