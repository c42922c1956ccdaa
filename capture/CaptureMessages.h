#pragma once

#include <QString>

namespace capture {

// The add-on's messages, shown in a plain message box.
inline const QString kInitFailed = QStringLiteral("init發生Exception, 請洽軟體代工群人員! bug number=");
inline const QString kErrorMessage = QStringLiteral(", error message=");
// A line break and a carriage return, in that order.
inline const QString kOnlyOnce = QStringLiteral("擷取功能只能使用一次, 請關閉作業重新擷取,\n\r 謝謝!!");
inline const QString kLibraryNotLoaded = QStringLiteral("DLL載入失敗!, 請洽軟體代工群人員.");
inline const QString kNoClickFunction = QStringLiteral("找不到dll中的click func!");
inline const QString kNoFormList = QStringLiteral("錯誤, form list 為null!");
inline const QString kClickFailed =
    QStringLiteral("MyOnClick發生Exception, 請洽軟體代工群人員! error message=");
inline const QString kCollectFailed = QStringLiteral("get param出現問題, 請洽軟體代工人員! error message=");
inline const QString kRegistryFailed =
    QStringLiteral("GetRegistryValue發生Exception, 請洽軟體代工人員! error message=");

void showCaptureMessage(const QString& text);

} // namespace capture
