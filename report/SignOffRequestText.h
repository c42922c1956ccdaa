#pragma once

#include <QString>
#include <QStringList>

namespace report {

// The fields a voucher layout's group expression names, one per part: the expression is cut at
// "+" and each part gives the text after its first "." (a part without one names no field).
// "ClientDataSet1.TA001 + ClientDataSet1.TA002" gives TA001 and TA002; an empty expression none.
QStringList GroupKeyFields(const QString& expression);

// The sign-off request the host's GetTSData reads: the opening, one element per voucher, the
// closing, joined without separators.
inline const QString SignOffRequestOpening = QStringLiteral("<FormSet> ");
inline const QString SignOffRequestClosing = QStringLiteral("</FormSet> ");

// The element of one voucher from its key values (at least two), ending in CR LF:
//  <Form qmProgramID=''  qmFormType='A1'  qmSheetNo ='0001'  qmParameter3=''  qmParameter4='' />
// With three or four keys the third and fourth give qmParameter3 and qmParameter4 and only those
// are written. A quote inside a value is doubled, as the server reads it.
QString SignOffFormElement(const QStringList& keys);

} // namespace report
