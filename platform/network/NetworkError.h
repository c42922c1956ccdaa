#pragma once

#include "platform/automation/AutomationObject.h"

namespace platform {

// A failure of the connection to a remote object: it could not be reached, refused the peer, broke
// off or sent what is no frame. Callers of automation objects catch it as an AutomationError.
class NetworkError : public AutomationError {
public:
    using AutomationError::AutomationError;
};

} // namespace platform
