/*
 * Builds the condition form in code, binds its events and carries it from construction to
 * destruction, with its state kept in the private object d. The constructor creates the controls,
 * starts following the focus and, in a stand-alone run, opens the form itself. Showing the form
 * sets the caption, the first page and the conversion; closing it closes the connection;
 * destroying it drops the service objects. The system page is laid out when it is first shown.
 */
#include "conditions/BaseGenePrivate.h"

#include "conditions/ProgramIdentity.h"
#include "conditions/SocketConnection.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/components/Button.h"
#include "platform/components/Label.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/PageControl.h"
#include "platform/components/Panel.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/TabSheet.h"
#include "platform/components/VirtualKeys.h"
#include "platform/system/SystemInfo.h"

#include <QApplication>

using namespace platform;

namespace {

// A local static is created at first use, so the name can be set at any time, even during static
// initialisation. It is shared by all forms in the module.
QString& moduleFileOverride() {
    static QString name;
    return name;
}

// Anchor for finding the library this form is linked into.
void moduleAnchor() {}

} // namespace

// Affects IsStandAlone as well, so it has to be set before a form is constructed to influence how
// that form opens. An empty name removes the override.
void TfrmBaseGene::SetModuleFileNameOverride(const QString& fileName) {
    moduleFileOverride() = fileName;
}

QString TfrmBaseGene::ModuleFileName() {
    if (!moduleFileOverride().isEmpty())
        return moduleFileOverride();
    // The address of a function compiled here leads to the module holding this code, which need
    // not be the running program when the form sits in a shared library.
    return platform::moduleFileName(reinterpret_cast<const void*>(&moduleAnchor));
}

bool TfrmBaseGene::IsStandAlone() {
    return conditions::IsStandAloneModule(ModuleFileName());
}

TfrmBaseGene::TfrmBaseGene(Component* owner) : conversion::TKTForm(owner), d(std::make_unique<Private>()) {
    // Has to come first: it fills the control pointers in d that the handlers and the stand-alone
    // opening below can reach.
    createControls();

    d->FormVersion = QStringLiteral("870401-0.00.00");
    // The default run kind; PutEnvironment puts it, in upper case, into item 9 of the environment
    // array.
    d->RunKind = QStringLiteral("R");
    OnDateFieldEnter =
        NotifyEvent::bind(this, &TfrmBaseGene::DateFieldEnter, QStringLiteral("DateFieldEnter"));
    OnDateFieldExit = NotifyEvent::bind(this, &TfrmBaseGene::DateFieldExit, QStringLiteral("DateFieldExit"));
    OnRequiredExit = NotifyEvent::bind(this, &TfrmBaseGene::RequiredExit, QStringLiteral("RequiredExit"));
    // Starts as the form itself, so there is a value before any control has had the focus.
    d->LastFocused = this;

    // The signal covers the whole application, so only widgets inside this window count. When the
    // focus goes elsewhere or nowhere, the last control is kept. Passing this as context ends the
    // connection together with the form.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget() && widget()->isAncestorOf(now) && activeControl())
            d->LastFocused = activeControl();
    });

    if (IsStandAlone()) {
        try {
            // The three steps build on each other: if creating the object or connecting throws,
            // the form is not opened with parameters.
            d->HostServices = Variant(CreateAutomationObject(QStringLiteral("AnvorWorkCenter.Manager")));
            invoke(d->HostServices, QStringLiteral("Connect"));
            // During this constructor the call reaches the version of this class, not an override,
            // because the derived part does not exist yet.
            OpenWithParams(Variant(QList<Variant>{"KT", "SDTest", "SDTest", 0}));
        } catch (const std::exception&) {
            // A program of its own without the host: it opens as far as it can.
        }
    }

    // Lookup buttons are flat, whatever their resources said.
    for (Component* c : allComponents(this))
        if (auto* b = qobject_cast<controls::TF2Button*>(c))
            b->setFlat(true);
}

// Defined here because the unique_ptr needs the complete Private type to delete it, and the header
// only declares that type.
TfrmBaseGene::~TfrmBaseGene() = default;

// Every component takes the form as its owner, while setParentControl or setPageControl separately
// names the container it appears in.
void TfrmBaseGene::createControls() {
    setName(QStringLiteral("frmBaseGene"));
    setBounds(0, 0, 496, 276);
    setPosition(FormPosition::ScreenCenter);
    // Lets the form see keys before the focused control does, which FormKeyDown and FormKeyPress,
    // bound below, depend on.
    setKeyPreview(true);
    Font f(QStringLiteral("新細明體"), 12, CHINESEBIG5_CHARSET);
    // A negative height measures the characters in pixels: 12 points at 96 dots per inch are 12 *
    // 96 / 72 = 16.
    f.setHeight(-16);
    setFont(f);
    setShowHint(true);

    d->USERPAN03 = new Panel(this);
    d->USERPAN03->setName(QStringLiteral("USERPAN03"));
    d->USERPAN03->setParentControl(this);
    d->USERPAN03->setCaption(QString());
    d->USERPAN03->setWidth(188);
    d->USERPAN03->setAlign(Align::Right);
    d->USERPAN03->setVisible(false);

    d->baseGeenPA01 = new Panel(this);
    d->baseGeenPA01->setName(QStringLiteral("baseGeenPA01"));
    d->baseGeenPA01->setParentControl(this);
    d->baseGeenPA01->setCaption(QString());
    d->baseGeenPA01->setAlign(Align::Client);

    d->Panel1 = new Panel(this);
    d->Panel1->setName(QStringLiteral("Panel1"));
    d->Panel1->setParentControl(d->baseGeenPA01);
    d->Panel1->setCaption(QString());
    d->Panel1->setWidth(88);
    d->Panel1->setAlign(Align::Right);
    d->Panel1->setBevelOuter(bvNone);

    d->pgOption = new controls::TExtPageControl(this);
    d->pgOption->setName(QStringLiteral("pgOption"));
    d->pgOption->setParentControl(d->baseGeenPA01);
    d->pgOption->setAlign(Align::Client);
    d->pgOption->setHint(QStringLiteral("請輸入選項條件"));
    d->pgOption->OnChange =
        NotifyEvent::bind(this, &TfrmBaseGene::pgOptionChange, QStringLiteral("pgOptionChange"));
    // Runs before the page turns and can refuse the turn through its allow argument, whereas
    // OnChange runs afterwards.
    d->pgOption->OnChanging =
        ChangingEvent::bind(this, &TfrmBaseGene::pgOptionChanging, QStringLiteral("pgOptionChanging"));

    d->tsOption1 = new TabSheet(this);
    d->tsOption1->setName(QStringLiteral("tsOption1"));
    d->tsOption1->setPageControl(d->pgOption);
    d->tsOption1->setCaption(QStringLiteral("基本選項"));

    d->tsOption2 = new TabSheet(this);
    d->tsOption2->setName(QStringLiteral("tsOption2"));
    d->tsOption2->setPageControl(d->pgOption);
    d->tsOption2->setCaption(QStringLiteral("系統選項"));
    // A copy of the form's font, so face and character set stay the same and only the height
    // differs.
    Font small = font();
    small.setHeight(-12);
    d->tsOption2->setFont(small);
    d->tsOption2->OnShow =
        NotifyEvent::bind(this, &TfrmBaseGene::tsOption2Show, QStringLiteral("tsOption2Show"));

    d->lblToday = new Label(this);
    d->lblToday->setName(QStringLiteral("lblToday"));
    d->lblToday->setParentControl(d->tsOption2);
    d->lblToday->setCaption(QStringLiteral("製表日期"));
    d->lblToday->setLeft(8);
    d->lblToday->setTop(12);

    d->edPrintDate = new MaskEdit(this);
    d->edPrintDate->setName(QStringLiteral("edPrintDate"));
    d->edPrintDate->setParentControl(d->tsOption2);
    d->edPrintDate->setBounds(60, 8, 120, 20);
    d->edPrintDate->setHint(QStringLiteral("[F2]日期快手"));
    d->edPrintDate->setShowHint(true);

    d->btnPrintDate = new controls::TF2Button(this);
    d->btnPrintDate->setName(QStringLiteral("btnPrintDate"));
    d->btnPrintDate->setParentControl(d->tsOption2);
    d->btnPrintDate->setBounds(185, 8, 20, 20);
    d->btnPrintDate->setHint(QStringLiteral("日期快手"));
    d->btnPrintDate->setShowHint(true);
    d->btnPrintDate->setGlyphIndex(9);
    d->btnPrintDate->setF2Control(d->edPrintDate);
    d->btnPrintDate->setGap(2);

    auto button = [this](const QString& name, const QString& caption, int left, int top, int w, int h) {
        auto* b = new Button(this);
        b->setName(name);
        b->setParentControl(d->Panel1);
        b->setCaption(caption);
        b->setBounds(left, top, w, h);
        b->setShowHint(true);
        return b;
    };
    d->btnOk = button(QStringLiteral("btnOk"), QStringLiteral("確定"), 8, 5, 72, 26);
    d->btnOk->OnClick = NotifyEvent::bind(this, &TfrmBaseGene::btnOkClick, QStringLiteral("btnOkClick"));
    d->btnCancel = button(QStringLiteral("btnCancel"), QStringLiteral("取消"), 7, 45, 72, 26);
    d->btnCancel->setCancel(true);
    d->btnCancel->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::btnCancelClick, QStringLiteral("btnCancelClick"));
    d->USERBTN01 = button(QStringLiteral("USERBTN01"), QStringLiteral("自訂"), 7, 84, 72, 28);
    d->USERBTN01->setHint(QStringLiteral("顯示使用者自訂條件式畫面"));
    d->USERBTN01->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERBTN01Click, QStringLiteral("USERBTN01Click"));
    d->USERBTN02 = button(QStringLiteral("USERBTN02"), QStringLiteral("隱藏"), 8, 128, 72, 28);
    d->USERBTN02->setHint(QStringLiteral("隱藏使用者自訂條件式畫面"));
    // Starts hidden, as USERPAN03 does, so that only USERBTN01 is offered at first.
    d->USERBTN02->setVisible(false);
    d->USERBTN02->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERBTN02Click, QStringLiteral("USERBTN02Click"));

    d->MainMidas = new conditions::TSocketConnection(this);
    d->MainMidas->setName(QStringLiteral("MainMidas"));
    d->ObjBroker = new Component(this);
    d->ObjBroker->setName(QStringLiteral("ObjBroker"));
    d->PopupMenu1 = new PopupMenu(this);
    d->PopupMenu1->setName(QStringLiteral("PopupMenu1"));
    createUserDefPanel();

    d->pgOption->setActivePage(d->tsOption1);

    OnKeyDown = KeyEvent::bind(this, &TfrmBaseGene::FormKeyDown, QStringLiteral("FormKeyDown"));
    OnKeyPress = KeyPressEvent::bind(this, &TfrmBaseGene::FormKeyPress, QStringLiteral("FormKeyPress"));
    OnShow = NotifyEvent::bind(this, &TfrmBaseGene::FormShowHandler, QStringLiteral("FormShow"));
    OnClose = CloseEvent::bind(this, &TfrmBaseGene::FormCloseHandler, QStringLiteral("FormClose"));
    OnDestroy = NotifyEvent::bind(this, &TfrmBaseGene::FormDestroyHandler, QStringLiteral("FormDestroy"));

    // lParam must carry a Control pointer exactly, since reinterpret_cast adjusts nothing, and the
    // control must still exist when the message is handled. F2Pressed and F3Pressed are virtual,
    // so a derived form's override receives the request.
    setMessageHandler(WM_F2REQUEST,
                      [this](WindowMessage& m) { F2Pressed(VK_F2, reinterpret_cast<Control*>(m.lParam)); });
    setMessageHandler(controls::WM_LOOKUPREQUEST,
                      [this](WindowMessage& m) { F2Pressed(VK_F2, reinterpret_cast<Control*>(m.lParam)); });
    setMessageHandler(WM_F3REQUEST,
                      [this](WindowMessage& m) { F3Pressed(VK_F3, reinterpret_cast<Control*>(m.lParam)); });
}

const PropertyTable& TfrmBaseGene::staticProperties() {
    // Built once, at the first call, and shared from then on. The TKTForm table is passed as the
    // parent, so only the events added by this class are listed here.
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TfrmBaseGene"), &conversion::TKTForm::staticProperties());
        t.addEvent(QStringLiteral("OnDateFieldEnter"), QStringLiteral("TNotifyEvent"),
                   &TfrmBaseGene::OnDateFieldEnter);
        t.addEvent(QStringLiteral("OnDateFieldExit"), QStringLiteral("TNotifyEvent"),
                   &TfrmBaseGene::OnDateFieldExit);
        t.addEvent(QStringLiteral("OnRequiredExit"), QStringLiteral("TNotifyEvent"),
                   &TfrmBaseGene::OnRequiredExit);
        return t;
    }();
    return table;
}

void TfrmBaseGene::FormShowHandler(Component*) {
    // A caption "Sales" with the suffix "01" gives "Sales[01]".
    setCaption(d->ProgramCaption + QLatin1Char('[') + d->CaptionSuffix + QLatin1Char(']'));
    // Asks for the first tab rather than naming tsOption1, so the page order at the time of
    // showing decides.
    d->pgOption->setActivePage(d->pgOption->pageForTab(0));
    // Called directly because createControls already made a page active, so setting it again may
    // be no change at all. The first page still gets the handling of a turned page.
    pgOptionChange(d->pgOption);
    ConvertOnce();
    // Read at show time because a derived form can clear the setting only after this base
    // constructor has finished.
    if (!d->UserDefEnabled) {
        d->USERBTN01->setVisible(false);
        d->USERBTN02->setVisible(false);
    }
}

void TfrmBaseGene::FormCloseHandler(Component*, CloseAction& action) {
    try {
        d->MainMidas->close();
    } catch (const std::exception&) {
        // The form closes whatever the connection says on the way out.
    }
    // The form is destroyed once it has closed, so pointers to it must not be used afterwards.
    action = CloseAction::Free;
}

void TfrmBaseGene::FormDestroyHandler(Component*) {
    d->SysInfo.clear();
    d->PageEndControls.clear();
    d->SavedColors.clear();
    d->SavedDateHandlers.clear();
    d->SavedButtonHandlers.clear();
    // Empty Variants drop the references held here. AppServer is released only after the
    // connection is dealt with, and HostServices goes last.
    d->VarManager = d->F2Window = d->Validator = d->Counter = d->Phrase = d->DatePicker = Variant();
    // A form can be destroyed without having been closed, so the connection is closed here too,
    // except when LocalServer is set.
    if (!d->LocalServer)
        d->MainMidas->close();
    d->AppServer = Variant();
    d->HostServices = Variant();
}

void TfrmBaseGene::tsOption2Show(Component*) {
    if (d->SystemPageReady)
        return;
    // Set before the call, so that a further show event raised while the page is being laid out
    // does not start the layout again.
    d->SystemPageReady = true;
    InitSystemPage();
}

void TfrmBaseGene::InitSystemPage() {
    Font f = font();
    // At 96 dots per inch 9 points are 9 * 96 / 72 = 12 pixels, the height createControls gave
    // this page.
    f.setSize(9);
    d->tsOption2->setFont(f);
    // These are minimums: a form 280 wide grows to 315, while one 496 wide stays as it is.
    if (height() < 110)
        setHeight(110);
    if (width() < 315)
        setWidth(315);
    d->lblToday->setLeft(8);
    d->lblToday->setTop(12);
    d->lblToday->setAutoSize(true);
    // Position and width return to their design values, but the height is kept as the field has it
    // now.
    d->edPrintDate->setBounds(60, 8, 120, d->edPrintDate->height());
    d->btnPrintDate->align();
}

void TfrmBaseGene::btnOkClick(Component*) {}

void TfrmBaseGene::btnCancelClick(Component*) {
    close();
}

Variant TfrmBaseGene::toDatabase(const Variant& v) {
    return KtConverter->ToDatabase(v);
}

Variant TfrmBaseGene::fromDatabase(const Variant& v) {
    return KtConverter->FromDatabase(v);
}

// Until Converted is set, the value comes back untouched. toDatabase has no such test and converts
// in either state.
Variant TfrmBaseGene::fromDatabaseIfConverted(const Variant& v) {
    return Converted ? fromDatabase(v) : v;
}
