#include "conditions/BaseGene.h"

#include "conditions/ProgramIdentity.h"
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

QString& moduleFileOverride() {
    static QString name;
    return name;
}

// Anchor for finding the library this form is linked into.
void moduleAnchor() {}

} // namespace

void TfrmBaseGene::SetModuleFileNameOverride(const QString& fileName) {
    moduleFileOverride() = fileName;
}

QString TfrmBaseGene::ModuleFileName() {
    if (!moduleFileOverride().isEmpty())
        return moduleFileOverride();
    return platform::moduleFileName(reinterpret_cast<const void*>(&moduleAnchor));
}

bool TfrmBaseGene::IsStandAlone() {
    return conditions::IsStandAloneModule(ModuleFileName());
}

TfrmBaseGene::TfrmBaseGene(Component* owner) : conversion::TKTForm(owner) {
    createControls();

    FormVersion = QStringLiteral("870401-0.00.00");
    RunKind = QStringLiteral("R");
    OnDateFieldEnter =
        NotifyEvent::bind(this, &TfrmBaseGene::DateFieldEnter, QStringLiteral("DateFieldEnter"));
    OnDateFieldExit = NotifyEvent::bind(this, &TfrmBaseGene::DateFieldExit, QStringLiteral("DateFieldExit"));
    OnRequiredExit = NotifyEvent::bind(this, &TfrmBaseGene::RequiredExit, QStringLiteral("RequiredExit"));
    LastFocused = this;

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget() && widget()->isAncestorOf(now) && activeControl())
            LastFocused = activeControl();
    });

    if (IsStandAlone()) {
        try {
            HostServices = Variant(CreateAutomationObject(QStringLiteral("AnvorWorkCenter.Manager")));
            invoke(HostServices, QStringLiteral("Connect"));
            OpenWithParams(Variant(QList<Variant>{"KT", "SDTest", "SDTest", 0}));
        } catch (...) {
        }
    }

    // Lookup buttons are flat, whatever their resources said.
    for (Component* c : allComponents(this))
        if (auto* b = qobject_cast<controls::TF2Button*>(c))
            b->setFlat(true);
}

TfrmBaseGene::~TfrmBaseGene() = default;

void TfrmBaseGene::createControls() {
    setName(QStringLiteral("frmBaseGene"));
    setBounds(0, 0, 496, 276);
    setPosition(FormPosition::ScreenCenter);
    setKeyPreview(true);
    Font f(QStringLiteral("新細明體"), 12, CHINESEBIG5_CHARSET);
    f.setHeight(-16);
    setFont(f);
    setShowHint(true);

    USERPAN03 = new Panel(this);
    USERPAN03->setName(QStringLiteral("USERPAN03"));
    USERPAN03->setParentControl(this);
    USERPAN03->setCaption(QString());
    USERPAN03->setWidth(188);
    USERPAN03->setAlign(Align::Right);
    USERPAN03->setVisible(false);

    baseGeenPA01 = new Panel(this);
    baseGeenPA01->setName(QStringLiteral("baseGeenPA01"));
    baseGeenPA01->setParentControl(this);
    baseGeenPA01->setCaption(QString());
    baseGeenPA01->setAlign(Align::Client);

    Panel1 = new Panel(this);
    Panel1->setName(QStringLiteral("Panel1"));
    Panel1->setParentControl(baseGeenPA01);
    Panel1->setCaption(QString());
    Panel1->setWidth(88);
    Panel1->setAlign(Align::Right);
    Panel1->setBevelOuter(bvNone);

    pgOption = new controls::TExtPageControl(this);
    pgOption->setName(QStringLiteral("pgOption"));
    pgOption->setParentControl(baseGeenPA01);
    pgOption->setAlign(Align::Client);
    pgOption->setHint(QStringLiteral("請輸入選項條件"));
    pgOption->OnChange =
        NotifyEvent::bind(this, &TfrmBaseGene::pgOptionChange, QStringLiteral("pgOptionChange"));
    pgOption->OnChanging =
        ChangingEvent::bind(this, &TfrmBaseGene::pgOptionChanging, QStringLiteral("pgOptionChanging"));

    tsOption1 = new TabSheet(this);
    tsOption1->setName(QStringLiteral("tsOption1"));
    tsOption1->setPageControl(pgOption);
    tsOption1->setCaption(QStringLiteral("基本選項"));

    tsOption2 = new TabSheet(this);
    tsOption2->setName(QStringLiteral("tsOption2"));
    tsOption2->setPageControl(pgOption);
    tsOption2->setCaption(QStringLiteral("系統選項"));
    Font small = font();
    small.setHeight(-12);
    tsOption2->setFont(small);
    tsOption2->OnShow =
        NotifyEvent::bind(this, &TfrmBaseGene::tsOption2Show, QStringLiteral("tsOption2Show"));

    lblToday = new Label(this);
    lblToday->setName(QStringLiteral("lblToday"));
    lblToday->setParentControl(tsOption2);
    lblToday->setCaption(QStringLiteral("製表日期"));
    lblToday->setLeft(8);
    lblToday->setTop(12);

    edPrintDate = new MaskEdit(this);
    edPrintDate->setName(QStringLiteral("edPrintDate"));
    edPrintDate->setParentControl(tsOption2);
    edPrintDate->setBounds(60, 8, 120, 20);
    edPrintDate->setHint(QStringLiteral("[F2]日期快手"));
    edPrintDate->setShowHint(true);

    btnPrintDate = new controls::TF2Button(this);
    btnPrintDate->setName(QStringLiteral("btnPrintDate"));
    btnPrintDate->setParentControl(tsOption2);
    btnPrintDate->setBounds(185, 8, 20, 20);
    btnPrintDate->setHint(QStringLiteral("日期快手"));
    btnPrintDate->setShowHint(true);
    btnPrintDate->setGlyphIndex(9);
    btnPrintDate->setF2Control(edPrintDate);
    btnPrintDate->setGap(2);

    auto button = [this](const QString& name, const QString& caption, int left, int top, int w, int h) {
        auto* b = new Button(this);
        b->setName(name);
        b->setParentControl(Panel1);
        b->setCaption(caption);
        b->setBounds(left, top, w, h);
        b->setShowHint(true);
        return b;
    };
    btnOk = button(QStringLiteral("btnOk"), QStringLiteral("確定"), 8, 5, 72, 26);
    btnOk->OnClick = NotifyEvent::bind(this, &TfrmBaseGene::btnOkClick, QStringLiteral("btnOkClick"));
    btnCancel = button(QStringLiteral("btnCancel"), QStringLiteral("取消"), 7, 45, 72, 26);
    btnCancel->setCancel(true);
    btnCancel->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::btnCancelClick, QStringLiteral("btnCancelClick"));
    USERBTN01 = button(QStringLiteral("USERBTN01"), QStringLiteral("自訂"), 7, 84, 72, 28);
    USERBTN01->setHint(QStringLiteral("顯示使用者自訂條件式畫面"));
    USERBTN01->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERBTN01Click, QStringLiteral("USERBTN01Click"));
    USERBTN02 = button(QStringLiteral("USERBTN02"), QStringLiteral("隱藏"), 8, 128, 72, 28);
    USERBTN02->setHint(QStringLiteral("隱藏使用者自訂條件式畫面"));
    USERBTN02->setVisible(false);
    USERBTN02->OnClick =
        NotifyEvent::bind(this, &TfrmBaseGene::USERBTN02Click, QStringLiteral("USERBTN02Click"));

    MainMidas = new conditions::TSocketConnection(this);
    MainMidas->setName(QStringLiteral("MainMidas"));
    ObjBroker = new Component(this);
    ObjBroker->setName(QStringLiteral("ObjBroker"));
    PopupMenu1 = new PopupMenu(this);
    PopupMenu1->setName(QStringLiteral("PopupMenu1"));
    createUserDefPanel();

    pgOption->setActivePage(tsOption1);

    OnKeyDown = KeyEvent::bind(this, &TfrmBaseGene::FormKeyDown, QStringLiteral("FormKeyDown"));
    OnKeyPress = KeyPressEvent::bind(this, &TfrmBaseGene::FormKeyPress, QStringLiteral("FormKeyPress"));
    OnShow = NotifyEvent::bind(this, &TfrmBaseGene::FormShowHandler, QStringLiteral("FormShow"));
    OnClose = CloseEvent::bind(this, &TfrmBaseGene::FormCloseHandler, QStringLiteral("FormClose"));
    OnDestroy = NotifyEvent::bind(this, &TfrmBaseGene::FormDestroyHandler, QStringLiteral("FormDestroy"));

    setMessageHandler(WM_F2REQUEST,
                      [this](WindowMessage& m) { F2Pressed(VK_F2, reinterpret_cast<Control*>(m.lParam)); });
    setMessageHandler(controls::WM_LOOKUPREQUEST,
                      [this](WindowMessage& m) { F2Pressed(VK_F2, reinterpret_cast<Control*>(m.lParam)); });
    setMessageHandler(WM_F3REQUEST,
                      [this](WindowMessage& m) { F3Pressed(VK_F3, reinterpret_cast<Control*>(m.lParam)); });
}

const PropertyTable& TfrmBaseGene::staticProperties() {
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
    setCaption(ProgramCaption + QLatin1Char('[') + CaptionSuffix + QLatin1Char(']'));
    pgOption->setActivePage(pgOption->pageForTab(0));
    pgOptionChange(pgOption);
    ConvertOnce();
    if (!UserDefEnabled) {
        USERBTN01->setVisible(false);
        USERBTN02->setVisible(false);
    }
}

void TfrmBaseGene::FormCloseHandler(Component*, CloseAction& action) {
    try {
        MainMidas->close();
    } catch (...) {
    }
    action = CloseAction::Free;
}

void TfrmBaseGene::FormDestroyHandler(Component*) {
    SysInfo.clear();
    PageEndControls.clear();
    SavedColors.clear();
    SavedDateHandlers.clear();
    SavedButtonHandlers.clear();
    VarManager = F2Window = Validator = Counter = Phrase = DatePicker = Variant();
    if (!LocalServer)
        MainMidas->close();
    AppServer = Variant();
    HostServices = Variant();
}

void TfrmBaseGene::tsOption2Show(Component*) {
    if (SystemPageReady)
        return;
    SystemPageReady = true;
    InitSystemPage();
}

void TfrmBaseGene::InitSystemPage() {
    Font f = font();
    f.setSize(9);
    tsOption2->setFont(f);
    if (height() < 110)
        setHeight(110);
    if (width() < 315)
        setWidth(315);
    lblToday->setLeft(8);
    lblToday->setTop(12);
    lblToday->setAutoSize(true);
    edPrintDate->setBounds(60, 8, 120, edPrintDate->height());
    btnPrintDate->align();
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

Variant TfrmBaseGene::fromDatabaseIfConverted(const Variant& v) {
    return Converted ? fromDatabase(v) : v;
}
