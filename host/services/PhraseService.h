#pragma once

#include "host/services/ServiceContext.h"
#include "platform/automation/AutomationObject.h"

namespace host {

// GetPhrase(user, database, window handle) -> the user's common phrase: empty when the user has
// none, the phrase itself when there is one, else the one chosen in a lookup window (empty when
// cancelled).
class PhraseService : public platform::DispatchObject {
public:
    explicit PhraseService(ServiceContextPtr context);

private:
    ServiceContextPtr m_context;
};

} // namespace host
