#pragma once

#include "platform/variant/Variant.h"

#include <QList>
#include <QStringList>

namespace report {

// The print counts a print run asked for, kept until its output is complete: by table and
// counter column in the order asked, each voucher a condition text.
class PrintCountList {
public:
    // One count as UpdatePrintCount takes it: [table, field, condition].
    void add(const platform::Variant& params);
    bool isEmpty() const { return m_size == 0; }
    int size() const { return m_size; }
    void clear();

    // The argument of the server's UpdatePrintCounts: [[table, field, [condition, ...]], ...].
    platform::Variant toVariant() const;
    // Every count as UpdatePrintCount takes it, in the order asked.
    QList<platform::Variant> each() const;

private:
    struct Group {
        QString table;
        QString field;
        QStringList conditions;
    };
    QList<Group> m_groups;
    int m_size = 0;
};

} // namespace report
