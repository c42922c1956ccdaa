#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Component;
class Form;
} // namespace platform

// The hook for the installation's capture tool. When the tool is installed and its settings switch
// capture on, every registered window gets a red capture button; the first press hands the
// registered windows, their report backgrounds and the rows of their data grids to the tool's
// converter library (see CaptureInterface.h). Without the tool the hook does nothing at all.
namespace capture {

inline constexpr const char* kCaptureButtonName = "PALVENCaptureButton";

// Called once for every window as it is created. Errors are shown in a message box with the
// number of the step reached; the window works on.
void RegisterCaptureForm(platform::Form* window);
// The click handler of every capture button.
void CaptureClick(platform::Component* button);
// Frees the lists; runs when the first registered window is destroyed. The next window that
// registers starts a new set.
void ReleaseCapture();

// Class name, caption, number of child controls and number of owned components, comma-separated;
// the add-on's own button is not counted.
QString WindowKey(const platform::Form* window);

// The registered windows and their keys, in order (what the converter library will be handed).
QList<platform::Form*> RegisteredForms();
QStringList RegisteredKeys();
// Whether the lists exist (between the first registration and ReleaseCapture).
bool HasFormList();
// Whether the capture has been run since the module was loaded.
bool CaptureUsed();

} // namespace capture
