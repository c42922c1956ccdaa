#include "report/VRLayoutOwner.h"

#include "report/StyleFiles.h"

#include "conditions/BaseGene.h"
#include "conditions/SocketConnection.h"

namespace report {

TVRLayoutOwner::TVRLayoutOwner(platform::Component* owner) : m_form(dynamic_cast<TfrmBaseGene*>(owner)) {}

TfrmBaseGene* TVRLayoutOwner::baseGene() const {
    return static_cast<TfrmBaseGene*>(m_form.data());
}

platform::Variant TVRLayoutOwner::converterService() const {
    TfrmBaseGene* gene = baseGene();
    return gene ? gene->GetConverterService() : platform::Variant();
}

platform::Variant TVRLayoutOwner::takeConnectionServer() {
    TfrmBaseGene* gene = baseGene();
    if (!gene)
        return {};
    if (gene->MainMidas() && gene->MainMidas()->connected())
        gene->SetAppServer(gene->MainMidas()->appServer());
    return gene->AppServer();
}

platform::Variant TVRLayoutOwner::appServer() const {
    TfrmBaseGene* gene = baseGene();
    return gene ? gene->AppServer() : platform::Variant();
}

QStringList TVRLayoutOwner::sysInfo() const {
    TfrmBaseGene* gene = baseGene();
    return gene ? gene->SysInfo() : QStringList();
}

QStringList TVRLayoutOwner::companyLines() const {
    const auto* surface = dynamic_cast<const TVRLayoutOwnerSurface*>(baseGene());
    return surface ? surface->layoutCompanyLines() : QStringList();
}

QString TVRLayoutOwner::programCaption() const {
    TfrmBaseGene* gene = baseGene();
    return gene ? gene->ProgramCaption() : QString();
}

QString TVRLayoutOwner::userGroup() const {
    TfrmBaseGene* gene = baseGene();
    return gene ? gene->UserGroup() : QString();
}

QString TVRLayoutOwner::styleFolder() const {
    return m_form ? ReadRTBuilderDataPath() : QString();
}

void TVRLayoutOwner::endDesign() {
    if (auto* surface = dynamic_cast<TVRLayoutOwnerSurface*>(baseGene()))
        surface->layoutEndDesign();
}

QVariant TVRLayoutOwner::controlProperty(const QString& component, const QString& property) const {
    platform::Component* c = m_form ? m_form->findComponent(component) : nullptr;
    return c && c->hasProperty(property) ? c->propertyValue(property) : QVariant();
}

} // namespace report
