#pragma once

#include "platform/components/Form.h"
#include "platform/variant/Variant.h"

// The report option form as the module's controller drives it. The condition form and the
// option forms built on it fill these operations in; the controller needs nothing else.
class TfrmVRBaseOpt : public platform::Form {
public:
    explicit TfrmVRBaseOpt(platform::Component* owner) : platform::Form(owner) {}

    // The host's services object; read by the form's service calls.
    platform::Variant HostServices;
    int ReturnCode = 0;
    platform::Variant ReturnValue;

    virtual bool OpenWithParams(const platform::Variant& params) = 0;
    virtual void ApplyRunRequest(const platform::Variant& request) = 0;
    virtual bool PrintByConditions(bool preview) = 0;
    virtual bool PrintVoucher(const platform::Variant& voucherKey, bool preview) = 0;
    virtual bool ExportVoucherPictures(const platform::Variant& voucherKey, int pictureKind, int resolution,
                                       const QString& pathPrefix, const QString& ignored) = 0;
    virtual void EndDesign() = 0;

    virtual QString FormVersion() const = 0;
    virtual QString UserID() const = 0;
    virtual QString CompanyID() const = 0;
    virtual QString ProgramID() const = 0;
    virtual QString ProgramName() const = 0;
};
