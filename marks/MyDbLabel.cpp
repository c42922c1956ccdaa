/*
 * A label whose text comes from a database field. A FieldDataLink reports changes of data and of
 * open state; DataChange turns them into the caption and ActiveChange into the font colour. The
 * lead text and field name are plain stored values, and they take effect only once SetDataField
 * passes the name on. Creating, editing and loading therefore all bind first and then refresh both
 * caption and colour.
 */
#include "marks/MyDbLabel.h"

#include "marks/CanvasPanel.h"
#include "marks/MarkEditor.h"

#include "platform/localdb/TableError.h"

namespace marks {

using namespace platform;

TMyDbLabel::TMyDbLabel(TCanvasPanel* page) : TMyLabel(page), m_link(new FieldDataLink) {
    SetObjStyle(osDbLabel);
    m_link->OnDataChange = [this] { DataChange(); };
    m_link->OnActiveChange = [this] { ActiveChange(); };
    m_link->setDataSource(Editor()->MainDataSource());
}

TMyDbLabel::~TMyDbLabel() {
    // The callbacks capture this, so they are cleared before the link goes and its teardown cannot
    // call into a label being destroyed.
    m_link->OnDataChange = nullptr;
    m_link->OnActiveChange = nullptr;
    delete m_link;
}

void TMyDbLabel::SetFontColor(TColor c) {
    m_fontColor = c;
    ActiveChange();
}

void TMyDbLabel::DataChange() {
    if (!m_link->hasField()) {
        SetCaptionText(UnboundCaption());
        return;
    }
    QString text;
    try {
        text = m_link->fieldText();
    } catch (const TableError&) {
        // A field that cannot be read shows as two blanks, as the printed mark would.
        text = QStringLiteral("  ");
    }
    SetCaptionText(text);
}

// Silver marks a label without a field. The chosen colour stays in m_fontColor and returns once a
// field is bound.
void TMyDbLabel::ActiveChange() {
    Font f = font();
    f.setColor(m_link->hasField() ? m_fontColor : clSilver);
    setFont(f);
}

void TMyDbLabel::ChooseContent() {
    const QString entry = Editor()->AskDataField(m_leadStr);
    if (!entry.trimmed().isEmpty()) {
        // The entry splits at its first equals sign: "Port=DEST" gives lead text "Port" and field
        // "DEST". Without a sign the whole entry is the lead text and the field name is empty.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        m_leadStr = eq < 0 ? entry : entry.left(eq);
        m_fieldName = eq < 0 ? QString() : entry.mid(eq + 1);
    } else {
        m_leadStr = QStringLiteral("Not Assigned");
        m_fieldName.clear();
    }
    Editor()->MarkModified();
}

void TMyDbLabel::CreateAt(TCanvasPanel* page, int width, int height, int left, int top) {
    m_fieldName.clear();
    m_leadStr.clear();
    TMyLabel::CreateAt(page, width, height, left, top);
    SetObjStyle(osDbLabel);
    m_link->setDataSource(Editor()->MainDataSource());
    SetDataField(m_fieldName);
    // The caption follows the binding: the field's text once the table is open, else the lead text.
    DataChange();
    ActiveChange();
}

void TMyDbLabel::EditCaption() {
    ChooseContent();
    SetDataField(m_fieldName);
    FreeHandles();
    SetEntityState(esWaiting);
    DataChange();
    ActiveChange();
    Editor()->MarkModified();
}

// ActiveChange follows the base call so that it has the last word on the colour: an unbound label
// stays silver whatever the style bar says.
void TMyDbLabel::ApplyFontStyle() {
    TMyLabel::ApplyFontStyle();
    m_fontColor = Editor()->FontColor();
    ActiveChange();
    DataChange();
}

void TMyDbLabel::ShowFontStyle() {
    TMyLabel::ShowFontStyle();
    // The style bar gets the chosen colour, not the font's, which may be silver at the moment.
    Editor()->SetFontColor(m_fontColor);
}

QList<QStringList> TMyDbLabel::StoredLists() const {
    QList<QStringList> lists = TMyLabel::StoredLists();
    lists.append({"LeadStr", "FieldName", "FontColor"});
    return lists;
}

void TMyDbLabel::AfterLoad() {
    TMyLabel::AfterLoad();
    // Loading restores only the field name, so the link is bound here, before the caption and
    // colour are worked out from it.
    SetDataField(m_fieldName);
    DataChange();
    ActiveChange();
}

const PropertyTable& TMyDbLabel::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TMyDbLabel"), &TMyLabel::staticProperties());
        t.add(QStringLiteral("FontColor"), QStringLiteral("TColor"), &TMyDbLabel::FontColor,
              &TMyDbLabel::SetFontColor);
        t.add(QStringLiteral("LeadStr"), QStringLiteral("string"), &TMyDbLabel::LeadStr,
              &TMyDbLabel::SetLeadStr);
        t.add(QStringLiteral("FieldName"), QStringLiteral("string"), &TMyDbLabel::FieldName,
              &TMyDbLabel::SetFieldName);
        t.addObject(QStringLiteral("DataSource"), QStringLiteral("TDataSource"), &TMyDbLabel::DataSource,
                    &TMyDbLabel::SetDataSource);
        t.add(QStringLiteral("DataField"), QStringLiteral("string"), &TMyDbLabel::DataField,
              &TMyDbLabel::SetDataField);
        return t;
    }();
    return table;
}

} // namespace marks
