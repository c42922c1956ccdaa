/*
 * Implements bands and group bands, mainly the links between a band and its report, controls, and
 * child or parent band. Each of these links is held at both ends, so the setters and the
 * destructor update both sides together. Wrong band types are refused with std::invalid_argument
 * before anything changes. The property tables build on each other, from the component to the band
 * to the group.
 */
#include "platform/report/ReportBand.h"

#include "platform/report/Report.h"
#include "platform/report/ReportControl.h"

#include <stdexcept>

namespace platform {

ReportBand::ReportBand(Component* owner, BandType type, Report* report) : Component(owner), m_type(type) {
    setReport(report);
}

ReportBand::~ReportBand() {
    // Controls, child and parent may live longer than this band, so their pointers to it are
    // cleared here.
    for (ReportControl* c : m_controls)
        c->m_band = nullptr;
    m_controls.clear();
    if (m_child)
        m_child->m_parentBand = nullptr;
    if (m_parentBand)
        m_parentBand->m_child = nullptr;
    // Takes the band off the report's list; if the report went first, m_report is already null and
    // nothing happens.
    setReport(nullptr);
}

void ReportBand::setReport(Report* report) {
    if (report == m_report)
        return;
    // The old report lets go before the new one takes the band, so it is never listed in two
    // reports. A moved band goes to the end of the new list.
    if (m_report)
        m_report->removeBand(this);
    m_report = report;
    if (m_report)
        m_report->addBand(this);
}

void ReportBand::setChildBand(ReportBand* child) {
    if (child == m_child)
        return;
    if (child && (child->bandType() != BandType::Child || child == this))
        throw std::invalid_argument("a child band must be a band of type Child");
    if (m_child)
        m_child->m_parentBand = nullptr;
    m_child = child;
    if (m_child) {
        // A child has one parent. If band A holds it and band B takes it, A's m_child becomes null
        // before the child points to B. The early return above means this old parent is never the
        // band itself.
        if (m_child->m_parentBand)
            m_child->m_parentBand->m_child = nullptr;
        m_child->m_parentBand = this;
    }
}

void ReportBand::addControl(ReportControl* c) {
    // A control is listed once, in the order of adding, so removeOne below is enough to take it
    // out.
    if (!m_controls.contains(c))
        m_controls.append(c);
}

void ReportBand::removeControl(ReportControl* c) {
    m_controls.removeOne(c);
}

const PropertyTable& ReportBand::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TReportBand"), &Component::staticProperties());
        t.add(QStringLiteral("Height"), QStringLiteral("Integer"), &ReportBand::height,
              &ReportBand::setHeight);
        t.add(QStringLiteral("Enabled"), QStringLiteral("Boolean"), &ReportBand::enabled,
              &ReportBand::setEnabled);
        // Registered as BeforePrint, without the On prefix of the member.
        t.addEvent(QStringLiteral("BeforePrint"), QStringLiteral("TReportBandBeforePrintEvent"),
                   &ReportBand::OnBeforePrint);
        return t;
    }();
    return table;
}

ReportGroup::ReportGroup(Component* owner, Report* report)
    : ReportBand(owner, BandType::GroupHeader, report) {}

ReportGroup::~ReportGroup() = default;

void ReportGroup::setExpressionText(const QString& text) {
    // The whole expression object is replaced, so no state of the earlier one remains in it.
    m_expression = GroupExpression(text);
}

void ReportGroup::setFooterBand(ReportBand* footer) {
    if (footer && footer->bandType() != BandType::GroupFooter)
        throw std::invalid_argument("a group's footer must be a band of type GroupFooter");
    // Null takes the footer away. Unlike setChildBand, this link is one-way: nothing is recorded
    // in the footer band.
    m_footer = footer;
}

const PropertyTable& ReportGroup::staticProperties() {
    static const PropertyTable table = [] {
        // With ReportBand's table as parent, Height, Enabled and BeforePrint need no second entry
        // here.
        PropertyTable t(QStringLiteral("TReportGroup"), &ReportBand::staticProperties());
        t.add(QStringLiteral("Expression"), QStringLiteral("string"), &ReportGroup::expressionText,
              &ReportGroup::setExpressionText);
        t.add(QStringLiteral("ReprintOnNewPage"), QStringLiteral("Boolean"), &ReportGroup::reprintOnNewPage,
              &ReportGroup::setReprintOnNewPage);
        t.add(QStringLiteral("ForceNewPage"), QStringLiteral("Boolean"), &ReportGroup::forceNewPage,
              &ReportGroup::setForceNewPage);
        return t;
    }();
    return table;
}

} // namespace platform
