/*
 * Passes a layout form's questions on to the option form that owns it. The constructor keeps the
 * owner in a guarded pointer, which turns null when that form is destroyed, so the pointer is
 * tested at each call and not just once.
 */
#include "report/VRLayoutOwner.h"

#include "report/VRBaseOptF.h"

#include "conditions/SocketConnection.h"

namespace report {

TVRLayoutOwner::TVRLayoutOwner(platform::Component* owner) : m_form(dynamic_cast<TfrmVRBaseOpt*>(owner)) {}

TfrmVRBaseOpt* TVRLayoutOwner::optionForm() const {
    // No check is needed in this cast: m_form only receives the result of the constructor's
    // dynamic_cast to the same type.
    return static_cast<TfrmVRBaseOpt*>(m_form.data());
}

platform::Variant TVRLayoutOwner::converterService() const {
    return m_form ? optionForm()->GetConverterService() : platform::Variant();
}

platform::Variant TVRLayoutOwner::takeConnectionServer() {
    if (!m_form)
        return {};
    // The open connection's server is stored before AppServer() is read below, so the caller gets
    // the one just taken.
    if (optionForm()->MainMidas() && optionForm()->MainMidas()->connected())
        optionForm()->SetAppServer(optionForm()->MainMidas()->appServer());
    return optionForm()->AppServer();
}

platform::Variant TVRLayoutOwner::appServer() const {
    return m_form ? optionForm()->AppServer() : platform::Variant();
}

QStringList TVRLayoutOwner::sysInfo() const {
    return m_form ? optionForm()->SysInfo() : QStringList();
}

QStringList TVRLayoutOwner::companyLines() const {
    return m_form ? optionForm()->CompanyLines() : QStringList();
}

QString TVRLayoutOwner::programCaption() const {
    return m_form ? optionForm()->ProgramCaption() : QString();
}

QString TVRLayoutOwner::userGroup() const {
    return m_form ? optionForm()->UserGroup() : QString();
}

QString TVRLayoutOwner::styleFolder() const {
    return m_form ? optionForm()->RTBuilderDataPath() : QString();
}

void TVRLayoutOwner::endDesign() {
    if (m_form)
        optionForm()->EndDesign();
}

QVariant TVRLayoutOwner::controlProperty(const QString& component, const QString& property) const {
    platform::Component* c = m_form ? m_form->findComponent(component) : nullptr;
    // c is null both without an owner and for an unknown name; the test order keeps hasProperty
    // off a null pointer.
    return c && c->hasProperty(property) ? c->propertyValue(property) : QVariant();
}

} // namespace report
