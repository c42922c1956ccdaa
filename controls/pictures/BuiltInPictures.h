#pragma once

#include "controls/pictures/PictureLibrary.h"

#include <functional>
#include <map>

class QPainter;

namespace controls {

// Glyph strips drawn in code: 16 x 16 images, the normal one followed by a greyed disabled one.
// Numbered as the forms use them: 4 delete, 8 and 81 lookup, 9 date quick-key, 47 clear, 85 save.
class BuiltInPictures : public PictureLibrary {
public:
    BuiltInPictures();
    int GetMaxBmpID() const override { return kMaxId; }
    bool LoadBmp(QImage& bmp, int number) const override;
    bool has(int number) const { return m_painters.count(number) != 0; }

    static constexpr int kMaxId = 99;
    static constexpr int kSize = 16;

private:
    using Painter = std::function<void(QPainter&)>;
    std::map<int, Painter> m_painters;
};

} // namespace controls
