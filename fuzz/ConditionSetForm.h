#pragma once

#include "conditions/UserDefCodec.h"

#include "platform/components/Form.h"

#include <QStringList>

// A condition form with one control of each class a saved condition set stores, two of them date
// fields, in the date kind and separator the fuzz input picks.
class ConditionSetForm : public platform::Form {
public:
    ConditionSetForm(int dateKind, const QString& separator);

    static QStringList fieldNames();
    conditions::UserDefDates dates() const { return m_dates; }

private:
    conditions::UserDefDates m_dates;
};
