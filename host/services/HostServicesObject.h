#pragma once

#include "host/services/ServiceContext.h"
#include "platform/automation/AutomationObject.h"

namespace host {

// "AnvorWorkCenter.Manager", the host's services object.
//   Connect() -> true; raises AutomationError naming the file when the database cannot be opened.
//   Com_VarManager, Com_Validator, Com_F2Window, Com_Counter, Com_Phrase -> the service object
//     (the same one on every call).
//   GetMessage(type, id) -> the catalogue's template; for an unknown code a text naming it.
//   CallHelp([prefix, help id]) -> true when the help page (Help/<prefix>/<id>.html or
//     Help/<id>.html below the help folder) was opened; every request is recorded (HelpRequests).
//   SetFormCreateStyle(text) -> empty; the text is kept (FormCreateStyle).
//   BIG5toGB, GBtoBig5 (and Big5ToGB, GBToBig5): forwarded to ConversionService.
class HostServicesObject : public platform::DispatchObject {
public:
    explicit HostServicesObject(ServiceContextPtr context);

private:
    platform::Variant service(platform::AutomationPtr& slot,
                              const std::function<platform::AutomationPtr()>& make);
    platform::Variant getMessage(platform::VariantArgs& args);
    platform::Variant callHelp(platform::VariantArgs& args);

    ServiceContextPtr m_context;
    platform::AutomationPtr m_varManager, m_validator, m_f2Window, m_counter, m_phrase, m_conversion;
};

} // namespace host
