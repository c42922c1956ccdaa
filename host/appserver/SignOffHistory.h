#pragma once

#include "host/appserver/SignOffRequest.h"

#include "platform/variant/Variant.h"

namespace host {

class SqlConnection;

// The sign-off answer for the forms of a request, in request order:
//   [0] the number of form entries m; [1..m] one entry per form:
//   entry [0] program ID, [1] form type, [2] sheet number, [3] parameter 3, [4] parameter 4,
//   [5] the matrix [column 0..13, row] of the voucher's steps in step order (columns 0..12 the
//   texts of the history table, 13 the signer's signature picture bytes, null without one).
// A voucher without history has no matrix, so the client prints the typed sign-in lines.
platform::Variant signOffAnswer(SqlConnection& db, const QList<SignOffForm>& forms);

} // namespace host
