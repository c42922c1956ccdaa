#pragma once

#include "platform/components/Component.h"

#include <QStringList>

namespace marks {

// The editor's settings: a list of name=value lines that whoever opens the editor fills in.
class TTemple : public platform::Component {
    Q_OBJECT
public:
    explicit TTemple(platform::Component* owner, const QStringList& values = {});

    QStringList values() const { return m_values; }
    void setValues(const QStringList& values) { m_values = values; }
    // The value of the first line whose name matches (without regard to case); empty when absent.
    QString value(const QString& name) const;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

private:
    QStringList m_values;
};

// "_Filter1": table name | mark file | number | filter text.
struct MarkFilter1 {
    QString tableName;
    QString markFile;
    int number = 256; // 256 when absent or not a number
    QString filterText;
};
MarkFilter1 parseFilter1(const QString& value);

// One entry of "_Filter2": lead text "=" field name.
struct DataFieldEntry {
    QString lead;
    QString field;
    QString entry; // as written
};
// "_Filter2": "|"-separated entries; blank entries are left out.
QList<DataFieldEntry> parseFilter2(const QString& value);
// Splits an entry at its first "=": the lead text before it, the field name after it.
DataFieldEntry splitDataFieldEntry(const QString& entry);

// "Marks.ini" in the folder of "_ExePath" (one trailing separator removed first).
QString marksIniPath(const QString& exePath);

} // namespace marks
