#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

namespace platform {

class Component;

// What a layout's objects look like as its class designs them, against which a style records
// changes. It is taken the first time the style storage or the designer sees a form (the designer
// does so when it asks its owner to load the stored design, before any style is loaded) and lives
// as long as the form. Objects created after that are not in it; a style keeps all their values.
class StyleBaseline : public QObject {
    Q_OBJECT
public:
    static const StyleBaseline& of(Component* form);

    bool contains(const QString& object) const;
    // The designed value of a property; invalid when the object or property was not recorded.
    QVariant value(const QString& object, const QString& property) const;
    // The designed order of a band's printed objects.
    QStringList controlOrder(const QString& band) const;

private:
    explicit StyleBaseline(Component* form);

    struct ObjectState {
        QHash<QString, QVariant> values; // by lower-case property name
        QStringList order;
    };
    QHash<QString, ObjectState> m_objects; // by lower-case object name
};

} // namespace platform
