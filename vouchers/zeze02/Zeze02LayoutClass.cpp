/*
 * Names the report form that the mold-order layout class is built on, and writes the SQL condition
 * for one order's key.
 */
#include "vouchers/zeze02/Zeze02LayoutClass.h"

#include "vouchers/zeze02/Zeze02FmtF.h"

#include "runtime/Conditions.h"

TVRLayoutClass Zeze02LayoutClass() {
    return TVRLayoutClass::of<TfrmZeze02Fmt>();
}

QString MoldOrderKeyCondition(const QString& type, const QString& number) {
    return QStringLiteral("TA001=") + runtime::QuotedSql(type) + QStringLiteral(" and TA002=") +
           runtime::QuotedSql(number);
}
