#pragma once

#include <QString>

namespace platform {

// The installed faces that stand in for the Windows Chinese faces the forms name.
inline constexpr const char* kMingFace = "AR PL UMing TW";   // fonts-arphic-uming
inline constexpr const char* kSongFace = "AR PL SungtiL GB"; // fonts-arphic-gbsn00lp

// Maps 細明體, 新細明體, MingLiU, PMingLiU to the Ming face and SimSun, 宋体, 新宋体, NSimSun to
// the Song face through Qt's font substitution. Safe to call any number of times.
void installFontSubstitutes();

} // namespace platform
