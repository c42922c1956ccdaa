/*
 * Offers a mail item to automation callers by registering named properties and methods that work
 * on the item's own fields. The caller fills in the texts and attachments, then calls Send, which
 * gathers them into a MailContent and passes it to deliverMail. The attachment list is shared
 * between the item and its Attachments object, so what Add appends is what Send later copies.
 */
#include "host/delivery/MailItem.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/MailTransport.h"
#include "platform/system/NativePath.h"

#include <QFile>
#include <QFileInfo>

namespace delivery {

namespace {

// The attachments of one item. The file is read when it is added, as a mail client copies it into
// the item: the caller may delete it right after Send.
class MailAttachments : public platform::DispatchObject {
public:
    // Shares ownership of the list, so the list lives on even if a caller keeps this object longer
    // than the mail item.
    explicit MailAttachments(std::shared_ptr<QList<MailAttachment>> list)
        : DispatchObject(QStringLiteral("Attachments")), m_list(std::move(list)) {
        addMethod(QStringLiteral("Add"), [this](platform::VariantArgs& args) {
            add(platform::argAt(args, 0, QStringLiteral("Attachments.Add")).toText());
            return platform::Variant();
        });
        addProperty(QStringLiteral("Count"), [this] { return platform::Variant(qint64(m_list->size())); });
    }

private:
    std::shared_ptr<QList<MailAttachment>> m_list;

    void add(const QString& path) {
        const QString native = platform::nativePath(path);
        const QString name = QFileInfo(native).fileName();
        // Runs before the file is opened, so a name with a line break is refused here and not at
        // Send. The message shows the simplified name to stay on one line.
        checkHeaderText(QStringLiteral("attachment name \"%1\"").arg(name.simplified()), name);
        QFile file(native);
        // A path ending in "/" has an empty file name and is refused without trying to open it.
        if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
            throw MailError(
                QStringLiteral("The attachment %1 cannot be read: %2").arg(path, file.errorString()));
        m_list->append(MailAttachment{name, file.readAll()});
    }
};

} // namespace

MailItem::MailItem(DeliveryInstallation installation)
    : DispatchObject(QStringLiteral("MailItem")), m_installation(std::move(installation)),
      m_attachments(std::make_shared<QList<MailAttachment>>()),
      m_attachmentsObject(std::make_shared<MailAttachments>(m_attachments)) {
    // The accessors keep a pointer to the member, not its value, so Send sees the latest text
    // assigned.
    auto addText = [this](const QString& name, QString* field) {
        addProperty(
            name, [field] { return platform::Variant(*field); },
            [field](const platform::Variant& v) { *field = v.toText(); });
    };
    addText(QStringLiteral("To"), &m_to);
    addText(QStringLiteral("Subject"), &m_subject);
    addText(QStringLiteral("Body"), &m_body);
    addText(QStringLiteral("Reference"), &m_reference);
    addProperty(QStringLiteral("Queued"), [this] { return platform::Variant(m_queued); });
    addProperty(QStringLiteral("Attachments"), [this] { return platform::Variant(m_attachmentsObject); });
    addMethod(QStringLiteral("Send"), [this](platform::VariantArgs&) { return send(); });
    // Sets the flag that send() passes to deliverMail by pointer; this class does not set it back
    // to false.
    addMethod(QStringLiteral("Cancel"), [this](platform::VariantArgs&) {
        m_cancel->store(true);
        return platform::Variant();
    });
}

platform::Variant MailItem::send() {
    if (m_sent)
        throw MailError(QStringLiteral("This mail item has already been sent"));
    MailContent content;
    content.to = parseAddressList(m_to);
    content.subject = m_subject;
    content.body = m_body;
    content.attachments = *m_attachments;
    content.date = QDateTime::currentDateTime();
    const MailDelivery delivery =
        deliverMail(m_installation, std::move(content), m_reference, m_cancel.get());
    // Reached when deliverMail returns. If it throws, m_sent stays false and a later Send gets
    // past the check at the top.
    m_sent = true;
    m_queued = delivery.queued;
    return delivery.report;
}

} // namespace delivery
