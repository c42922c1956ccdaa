#pragma once

#include "platform/components/Component.h"
#include "platform/components/Event.h"
#include "platform/report/GroupExpression.h"

#include <QList>
#include <QPointer>

namespace platform {

class Report;
class ReportControl;
class ReportBand;

enum class BandType { Title, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, Summary, Child };

// Fired before a band prints: clear the flag to leave the band out (it takes no space), or
// change the band's height for this print.
using BandBeforePrintEvent = Event<ReportBand*, bool& /*print band*/>;

// A horizontal strip of the page. Heights are in 96-dpi pixels; the width is the report's
// printable width. A band may carry a child band that prints right after it, on the same page
// when it fits.
class ReportBand : public Component {
    Q_OBJECT
public:
    ReportBand(Component* owner, BandType type, Report* report = nullptr);
    ~ReportBand() override;

    BandType bandType() const { return m_type; }
    Report* report() const { return m_report; }
    void setReport(Report* report);

    int height() const { return m_height; }
    void setHeight(int h) { m_height = std::max(0, h); }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    ReportBand* childBand() const { return m_child; }
    ReportBand* parentBand() const { return m_parentBand; }
    // Makes child print after this band; child must be a Child band.
    void setChildBand(ReportBand* child);

    QList<ReportControl*> controls() const { return m_controls; }

    BandBeforePrintEvent OnBeforePrint;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    friend class ReportControl;
    friend class Report;
    void addControl(ReportControl* c);
    void removeControl(ReportControl* c);

    BandType m_type;
    Report* m_report = nullptr;
    int m_height = 40;
    bool m_enabled = true;
    ReportBand* m_child = nullptr;
    ReportBand* m_parentBand = nullptr;
    QList<ReportControl*> m_controls;
};

// A group header: prints when the value of its expression changes (and for the first row);
// its footer band prints after the last row of the group.
class ReportGroup : public ReportBand {
    Q_OBJECT
public:
    explicit ReportGroup(Component* owner, Report* report = nullptr);
    ~ReportGroup() override;

    QString expressionText() const { return m_expression.text(); }
    void setExpressionText(const QString& text); // raises ExpressionError on a syntax error
    const GroupExpression& expression() const { return m_expression; }

    ReportBand* footerBand() const { return m_footer; }
    void setFooterBand(ReportBand* footer); // a GroupFooter band or none
    // Printed again at the top of every page of its group.
    bool reprintOnNewPage() const { return m_reprint; }
    void setReprintOnNewPage(bool on) { m_reprint = on; }
    // Every group starts on a page of its own.
    bool forceNewPage() const { return m_forceNewPage; }
    void setForceNewPage(bool on) { m_forceNewPage = on; }

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    GroupExpression m_expression;
    QPointer<ReportBand> m_footer;
    bool m_reprint = false;
    bool m_forceNewPage = false;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::BandBeforePrintEvent)
