#pragma once

#include "platform/variant/Variant.h"

#include <QList>
#include <QString>

#include <functional>

namespace report {

// The print counts a print run asked for, kept until its output is complete: by table and
// counter column in the order asked, the vouchers' conditions of a group packed into one text
// (each its length in UTF-16 units, ":" and the condition), so that a run of many vouchers holds
// little more than their conditions' characters and hands them to the server without a copy.
class PrintCountList {
public:
    // One count as UpdatePrintCount takes it: [table, field, condition].
    void add(const platform::Variant& params);
    bool isEmpty() const { return m_size == 0; }
    int size() const { return m_size; }
    void clear();
    // Gives back the room kept for more counts; done once the run asks for no more.
    void squeeze();

    // The argument of the server's UpdatePrintCounts: [[table, field, packed conditions], ...].
    platform::Variant toVariant() const;
    // Calls `count` for every count as UpdatePrintCount takes it, in the order asked.
    void forEach(const std::function<void(const platform::Variant& params)>& count) const;
    // Calls `condition` for every condition, in the order asked.
    void forEachCondition(const std::function<void(const QString& condition)>& condition) const;

private:
    struct Group {
        QString table;
        QString field;
        QString packed;
    };
    static void forEachIn(const QString& packed, const std::function<void(const QString&)>& condition);
    QList<Group> m_groups;
    int m_size = 0;
};

} // namespace report
