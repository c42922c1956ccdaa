/*
 * Offers the small part of the Outlook object model that leads to a new mail: application,
 * namespace, inbox, items, mail item. Each step hands out the next object and passes the
 * installation on, down to the mail item, which needs it for delivery. The folder holds no mail;
 * it is only the way to Add.
 */
#include "host/delivery/MailApplication.h"

#include "host/delivery/MailItem.h"

namespace delivery {

namespace {

using platform::AutomationError;
using platform::Variant;
using platform::VariantArgs;

// The number Outlook's object model gives the inbox, olFolderInbox.
constexpr int InboxFolder = 6;

// Add keeps no reference to the item it makes, so the item lives only as long as its caller holds
// it.
class MailItems : public platform::DispatchObject {
public:
    explicit MailItems(DeliveryInstallation installation) : DispatchObject(QStringLiteral("Items")) {
        addMethod(QStringLiteral("Add"), [installation](VariantArgs&) {
            return Variant(platform::AutomationPtr(std::make_shared<MailItem>(installation)));
        });
    }
};

class MailFolder : public platform::DispatchObject {
public:
    explicit MailFolder(const DeliveryInstallation& installation)
        : DispatchObject(QStringLiteral("MAPIFolder")), m_items(std::make_shared<MailItems>(installation)) {
        // The items object is built once per folder, so repeated reads of Items give the same one.
        addProperty(QStringLiteral("Items"), [this] { return Variant(m_items); });
        addProperty(QStringLiteral("Name"), [] { return Variant(QStringLiteral("Inbox")); });
    }

private:
    platform::AutomationPtr m_items;
};

class MailNamespace : public platform::DispatchObject {
public:
    explicit MailNamespace(DeliveryInstallation installation) : DispatchObject(QStringLiteral("NameSpace")) {
        addMethod(QStringLiteral("GetDefaultFolder"), [installation](VariantArgs& args) {
            const qint64 kind = platform::argAt(args, 0, QStringLiteral("GetDefaultFolder")).toInteger();
            if (kind != InboxFolder)
                throw AutomationError(
                    QStringLiteral("GetDefaultFolder: folder %1 is not available").arg(kind));
            return Variant(platform::AutomationPtr(std::make_shared<MailFolder>(installation)));
        });
    }
};

} // namespace

MailApplication::MailApplication(DeliveryInstallation installation)
    : DispatchObject(QStringLiteral("Outlook.Application")), m_installation(std::move(installation)) {
    addMethod(QStringLiteral("GetNamespace"), [this](VariantArgs& args) {
        const QString type = platform::argAt(args, 0, QStringLiteral("GetNamespace")).toText();
        if (type.compare(QLatin1String("MAPI"), Qt::CaseInsensitive) != 0)
            throw AutomationError(QStringLiteral("GetNamespace: unknown namespace \"%1\"").arg(type));
        // The namespace holds its own copy of the installation, so it may outlive the application
        // object.
        return Variant(platform::AutomationPtr(std::make_shared<MailNamespace>(m_installation)));
    });
}

} // namespace delivery
