// Mark files: reading, writing, and the drawing's name and state.
#include "marks/KtEpsF_01.h"

#include "marks/CanvasPanel.h"
#include "marks/MyDbLabel.h"
#include "marks/MyEntity.h"
#include "marks/MyReader.h"

#include "controls/KtRadioGroup.h"
#include "platform/components/CommonDialogs.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/ProgressBar.h"
#include "platform/components/Ruler.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

namespace marks {

using namespace platform;

namespace {
const QString NoName = QStringLiteral("No Name");

// Blocks the thread, so no paint events are handled meanwhile; ReadDrawing repaints the progress
// bar itself for that reason.
void pause(int ms) {
    if (ms > 0)
        QThread::msleep(ms);
}

// Reads a drawing as loading does, into components that stand aside: what it refuses, the
// editor would refuse when it loads the file. The editor's own lists are only checked, never set.
class ReadBackCheck : public TMyReader {
public:
    ReadBackCheck(const QByteArray& data, const Component* editor) : TMyReader(data), m_editor(editor) {}
    qint64 entityCount() const { return m_count; }

protected:
    void applyProperty(Component& target, const StreamProperty& p) override {
        if (&target != m_editor) {
            TMyReader::applyProperty(target, p);
            return;
        }
        checkRange(target, p);
        if (p.name.compare(QLatin1String("Tag"), Qt::CaseInsensitive) == 0)
            m_count = p.value.integer;
    }

private:
    const Component* m_editor;
    // Stays 0 without a Tag; entities that follow then count as unexpected data.
    qint64 m_count = 0;
};
} // namespace

// This order is the order in the file. ReadDrawing, WriteDrawing and CanReadBack all walk this
// list, so a change here changes the format for the three together.
QList<std::pair<Component*, QStringList>> TfrmKTEpsF_01::PageLists() const {
    auto* self = const_cast<TfrmKTEpsF_01*>(this);
    return {{m_page, MarkLists::PageGeometry()},   {m_page, MarkLists::PageSetup()},
            {rgScaleUnit, MarkLists::ScaleUnit()}, {rlHort, MarkLists::RulerList()},
            {rlVert, MarkLists::RulerList()},      {self, MarkLists::EditorPage()},
            {self, MarkLists::EditorStyle()}};
}

// A StreamError leaves what was read so far in place; LoadMarkFile catches it and keeps that part
// on show.
void TfrmKTEpsF_01::ReadDrawing(TMyReader& reader) {
    reader.readHeader();
    for (const auto& [component, list] : PageLists())
        reader.readListInto(*component, list);
    // The lists set the page's bounds directly, past SetPageSizeCm, so the rulers have to be lined
    // up here.
    RulersFollowPage();

    reader.readListInto(*this, MarkLists::EditorCount());
    // The count arrives through the editor's own Tag property, set by the list just read.
    const int count = tag();
    ProgressBar1->setMin(0);
    // At least 1, so an empty drawing does not give the bar an empty range.
    ProgressBar1->setMax(qMax(1, count));
    ProgressBar1->setPosition(0);
    ProgressBar1->setVisible(true);
    for (int i = 0; i < count; ++i) {
        // The head gives the kind, and the entity has to exist before it can say which lists
        // follow.
        m_page->SetEntityKind(TObjStyle(reader.readEntityHead()));
        TMyEntity* e =
            m_page->CreateEntity(m_page->height() / 2 - 35, m_page->width() / 2 - 35, true, 70, 70);
        for (const QStringList& list : e->StoredLists())
            reader.readListInto(*e, list);
        e->AfterLoad();
        ProgressBar1->stepBy(1);
        if (ProgressBar1->widget())
            ProgressBar1->widget()->repaint();
        pause(m_stepPause);
    }
    // Left-over bytes mean that count and contents disagree, so the file is refused although every
    // counted entity was read.
    if (!reader.atEnd())
        throw StreamError(
            QStringLiteral("Unexpected data after the last entity (at byte %1)").arg(reader.position()),
            reader.position());
}

// The old drawing is deleted even when the file cannot be opened, so unsaved changes must be dealt
// with before the call, as OpenDrawing does.
bool TfrmKTEpsF_01::LoadMarkFile(const QString& fileName) {
    QString error;
    QByteArray data;
    QFile file(nativePath(fileName));
    // The size is checked before reading, so an oversized file is not brought into memory.
    if (!file.open(QIODevice::ReadOnly))
        error = file.errorString();
    else if (file.size() > StreamLimits().maxStreamBytes)
        error = QStringLiteral("The file is larger than %1 bytes").arg(StreamLimits().maxStreamBytes);
    else
        data = file.readAll();

    m_page->DeleteAllEntities();
    if (error.isEmpty()) {
        // The page is drawn once, when it is whole: drawn with every entity, as the progress bar
        // repaints, the loading would paint all entities read so far for each one read.
        QWidget* pageWidget = m_page->widget();
        // Painting is switched back on only if it was on before. The catch below makes sure a
        // failed read gets there too.
        const bool painting = pageWidget && pageWidget->updatesEnabled();
        if (painting)
            pageWidget->setUpdatesEnabled(false);
        TMyReader reader(data);
        try {
            ReadDrawing(reader);
        } catch (const StreamError& e) {
            error = e.text();
        }
        if (painting)
            pageWidget->setUpdatesEnabled(true);
    }
    ProgressBar1->setPosition(ProgressBar1->max());
    pause(m_endPause);
    ProgressBar1->setVisible(false);
    m_page->SetCurrentEntity(nullptr);
    m_page->SetCanvasState(TCanvasPanel::csIdle);
    ApplyScaleUnit();
    RulersFollowPage();

    // A partly read drawing loses its name, so Save cannot quietly overwrite the file it came
    // from. That file's name is kept for the question and as the dialog's suggestion.
    m_loadFailed = !error.isEmpty();
    if (m_loadFailed) {
        m_failedFile = fileName;
        SetDrawingName(NoName);
    } else {
        m_failedFile.clear();
        SetDrawingName(fileName);
    }
    // Building the entities may have marked the drawing as changed, so this comes after reading.
    MarkUnchanged();
    if (m_loadFailed)
        messageDialog(QStringLiteral("檔案開啟失敗! 嘜頭資料檔無法完整讀取:%1\n%2").arg(fileName, error),
                      mtWarning, mbOK);
    return !m_loadFailed;
}

// The whole drawing is put together in memory and read back as a check before the disk is touched.
bool TfrmKTEpsF_01::WriteDrawing(const QString& fileName, QString* error) const {
    const QList<TMyEntity*> entities = m_page->Entities();
    if (entities.size() > TMyReader::MaxEntities) {
        *error = QStringLiteral("A drawing holds at most %1 entities").arg(TMyReader::MaxEntities);
        return false;
    }
    PropertyListWriter w;
    for (const auto& [component, list] : PageLists())
        w.writeList(*component, list);
    // The number of entities is written as Tag, where the reader expects it; the editor's own tag
    // is not used.
    w.writeList({StreamProperty{QStringLiteral("Tag"), StreamValue::ofInteger(entities.size()), 0}});
    for (const TMyEntity* e : entities) {
        w.writeList({StreamProperty{QStringLiteral("ObjStyle"), StreamValue::ofInteger(e->ObjStyle()), 0}});
        for (const QStringList& list : e->StoredLists())
            w.writeList(*e, list);
    }
    if (!CanReadBack(w.data(), error))
        return false;
    // Written beside the file and renamed over it, so a failed save leaves the old file whole;
    // a link is kept and its target replaced.
    const QString path = nativePath(fileName);
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() ? info.canonicalFilePath() : QString();
    // For a link whose target does not exist the canonical path is empty, so the link's stated
    // target is written instead and the link stays.
    const QString target = !info.isSymLink() ? path : resolved.isEmpty() ? info.symLinkTarget() : resolved;
    return writeFileAtomically(target, w.data(), error);
}

// Follows the same steps as ReadDrawing, so a change to one belongs in the other. The error text
// must be empty on entry, because the result is read from it.
bool TfrmKTEpsF_01::CanReadBack(const QByteArray& data, QString* error) const {
    auto* self = const_cast<TfrmKTEpsF_01*>(this);
    const bool modifiedBefore = m_modified;
    {
        // Components of the drawing's kinds for the lists to be read into; one entity of each
        // kind takes the lists of every entity of that kind.
        TCanvasPanel page(nullptr, self);
        controls::TKtRadioGroup scaleUnit(nullptr);
        scaleUnit.setItems(rgScaleUnit->items());
        Ruler ruler(nullptr);
        // Indexed by kind, so a fourth kind needs a larger array. A drawing of 500 texts and 20
        // shapes creates just two entities here.
        TMyEntity* entities[3] = {};
        ReadBackCheck reader(data, this);
        try {
            reader.readHeader();
            for (const auto& [component, list] : PageLists()) {
                Component* into = component == m_page        ? static_cast<Component*>(&page)
                                  : component == rgScaleUnit ? static_cast<Component*>(&scaleUnit)
                                  : component == self        ? component
                                                             : static_cast<Component*>(&ruler);
                reader.readListInto(*into, list);
            }
            reader.readListInto(*self, MarkLists::EditorCount());
            for (qint64 i = 0; i < reader.entityCount(); ++i) {
                const int kind = reader.readEntityHead();
                if (!entities[kind]) {
                    page.SetEntityKind(TObjStyle(kind));
                    entities[kind] = page.CreateEntity(0, 0, true, 1, 1);
                }
                for (const QStringList& list : entities[kind]->StoredLists())
                    reader.readListInto(*entities[kind], list);
            }
            if (!reader.atEnd())
                throw StreamError(QStringLiteral("Unexpected data after the last entity"), reader.position());
        } catch (const StreamError& e) {
            *error = e.text();
        }
    }
    // The entities that stood aside marked the drawing as changed.
    if (!modifiedBefore)
        self->MarkUnchanged();
    return error->isEmpty();
}

// On failure the name and the modified state stay as they were, so the user can try again.
bool TfrmKTEpsF_01::SaveMarkFile(const QString& fileName) {
    QString error;
    if (!WriteDrawing(fileName, &error)) {
        messageDialog(QStringLiteral("檔案儲存失敗! %1\n%2").arg(fileName, error), mtError, mbOK);
        return false;
    }
    // The saved file now holds exactly what is shown, so the drawing no longer counts as partial.
    m_loadFailed = false;
    m_failedFile.clear();
    SetDrawingName(fileName);
    MarkUnchanged();
    return true;
}

bool TfrmKTEpsF_01::ConfirmSavingPartialDrawing() {
    if (!m_loadFailed)
        return true;
    return messageDialog(QStringLiteral("嘜頭資料檔 %1 未能完整讀取, 儲存將只寫入已讀取的部分。是否仍要儲存?")
                             .arg(m_failedFile),
                         mtConfirmation, mbYes | mbNo) == mrYes;
}

bool TfrmKTEpsF_01::AskFileAndSave() {
    // After a failed load the file that failed is suggested; a new drawing suggests nothing.
    SaveDialog1->setFileName(m_drawingName == NoName ? m_failedFile : m_drawingName);
    if (!SaveDialog1->execute())
        return false;
    return SaveMarkFile(SaveDialog1->fileName());
}

bool TfrmKTEpsF_01::Save() {
    if (!ConfirmSavingPartialDrawing())
        return false;
    if (m_drawingName == NoName)
        return AskFileAndSave();
    return SaveMarkFile(m_drawingName);
}

bool TfrmKTEpsF_01::SaveAs() {
    return ConfirmSavingPartialDrawing() && AskFileAndSave();
}

bool TfrmKTEpsF_01::CanDiscardDrawing() {
    if (!m_modified)
        return true;
    switch (
        messageDialog(QStringLiteral("嘜頭圖形已修改, 是否儲存?"), mtConfirmation, mbYes | mbNo | mbCancel)) {
    case mrYes:
        // A cancelled file dialog or a failed write returns false, which keeps the drawing open.
        return Save();
    case mrNo:
        return true;
    default:
        return false;
    }
}

bool TfrmKTEpsF_01::CanDiscardDrawingOnClose() {
    // Once the user gave the drawing up, freeing the editor does not ask again.
    m_discardAgreed = CanDiscardDrawing();
    return m_discardAgreed;
}

void TfrmKTEpsF_01::NewDrawing() {
    if (!CanDiscardDrawing())
        return;
    m_page->DeleteAllEntities();
    SetPageSizeCm(10, 10);
    // Without this, saving the new drawing would still ask about the file that failed earlier.
    m_loadFailed = false;
    m_failedFile.clear();
    SetDrawingName(NoName);
    MarkUnchanged();
}

void TfrmKTEpsF_01::OpenDrawing() {
    if (!CanDiscardDrawing())
        return;
    OpenDialog1->setFileName(m_drawingName == NoName ? QString() : m_drawingName);
    if (OpenDialog1->execute())
        LoadMarkFile(OpenDialog1->fileName());
}

} // namespace marks
