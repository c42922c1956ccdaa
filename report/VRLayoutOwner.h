#pragma once

#include "platform/components/Form.h"
#include "platform/variant/Variant.h"

#include <QPointer>
#include <QStringList>

class TfrmVRBaseOpt;

namespace report {

// Every access of the layout form to the report option form that owns it goes through here.
// Without an owner (or with one that is no report option form) the values are empty and the
// calls do nothing.
class TVRLayoutOwner {
public:
    explicit TVRLayoutOwner(platform::Component* owner);

    bool present() const { return m_form != nullptr; }
    platform::Form* form() const { return m_form; }

    // The host's conversion service the owner's converter uses.
    platform::Variant converterService() const;
    // Takes the server object of the owner's socket connection into the owner's application-server
    // variable when the connection is open (an in-process server leaves it unconnected and the
    // variable as it is), and answers the variable.
    platform::Variant takeConnectionServer();
    platform::Variant appServer() const;

    QStringList sysInfo() const;
    QStringList companyLines() const;
    // The caption of the print program and the group of the signed-in user.
    QString programCaption() const;
    QString userGroup() const;
    // The folder of the layout style files the option form lists; empty for the default folder.
    QString styleFolder() const;
    void endDesign();
    // A published property of one of the owner's components (an option the user chose there);
    // invalid when the owner has no such component or property.
    QVariant controlProperty(const QString& component, const QString& property) const;

private:
    TfrmVRBaseOpt* optionForm() const;

    QPointer<platform::Form> m_form;
};

} // namespace report
