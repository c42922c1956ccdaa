#include "vouchers/zeze02/Zeze02LayoutClass.h"

#include "runtime/Conditions.h"

TVRLayoutClass Zeze02LayoutClass() {
    return {QStringLiteral("TfrmZeze02Fmt"), nullptr};
}

QString MoldOrderKeyCondition(const QString& type, const QString& number) {
    return QStringLiteral("TA001=") + runtime::QuotedSql(type) + QStringLiteral(" and TA002=") +
           runtime::QuotedSql(number);
}
