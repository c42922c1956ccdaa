#pragma once

#include "report/LayoutError.h"

#include "platform/automation/AutomationObject.h"
#include "platform/report/DataPacket.h"
#include "platform/report/GroupExpression.h"
#include "platform/variant/Variant.h"

#include <QString>

#include <optional>

namespace report {

// Runs one step of an output a user asked for. A typed error of the services, the data or the
// layout comes back as its message, for the user to read; any other exception is a fault of the
// program and goes on.
template <class F> std::optional<QString> FailureOf(F&& step) {
    try {
        step();
        return std::nullopt;
    } catch (const platform::AutomationError& e) {
        return e.text();
    } catch (const platform::VariantError& e) {
        return QString::fromUtf8(e.what());
    } catch (const platform::DataSetError& e) {
        return e.text();
    } catch (const platform::ExpressionError& e) {
        return e.text();
    } catch (const LayoutError& e) {
        return e.text();
    }
}

} // namespace report
