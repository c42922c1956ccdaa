#pragma once

#include "platform/components/Form.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace capture::detail {

// The add-on's state, one set per loaded module.
struct CaptureState {
    bool FirstRegistration = true;
    bool CaptureUsed = false;
    // Registered windows and their keys, same order; absent until the first registration and
    // after ReleaseCapture.
    std::optional<QList<QPointer<platform::Form>>> FormList;
    std::optional<QStringList> FormKeys;
    // Windows registered while they were still being built; their key and button follow once
    // they are complete.
    QList<QPointer<platform::Form>> Pending;
};

CaptureState& state();

// Gives every pending window its key, its entry and its button.
void completePendingRegistrations();

} // namespace capture::detail
